// Where every figure of the totals comes from: results files in which every
// attribute of every element holds its own value, so that each value cell of
// the totals page, of the sheet "Суммарные" and of the period workbook can
// come from one attribute (or one sum of attributes) only. The expected
// figures are formed here from the attribute names, for the current period
// and for a range of two periods.
#include "core/globals.h"
#include "core/numbers.h"
#include "qxlsx.h"
#include "sumtotals.h"
#include "testdir.h"

#include <QTest>

#include <cmath>

using namespace totals;

namespace {

using Values = QMap<QString, double>; // "PBC.pbcmn6" -> value

// These elements follow the fifteen-name pattern; layout builds PTSNE and PIT separately.
const char *const kStd[] = {"PBC", "PIRM", "PG", "PSHR", "PTR", "PTDGR", "PTUVL", "PTUKL"};
const char *const kLv[] = {"6", "35", "110", "220"};
// Each group combined with each group level forms PIT's pit<group><level> attributes, with 04
// standing for 0.4 kV.
const char *const kGroups[] = {"tt", "tn", "ch", "bh", "pn", "rv", "pr"};
const char *const kGroupLv[] = {"04", "6", "35", "110", "220"};
// The components in the order of the page and the sheet.
const char *const kComp[] = {"ptsne", "pirm", "pbc", "pit", "pshr", "ptr", "ptdgr", "ptukl", "ptuvl", "pg"};

// The names are mean, min and max, then the same three with each level suffix: 3 + 4*3 = 15, e.g.
// pbc, pbcmn, pbcmx, pbc6, pbcmn6, pbcmx6.
QStringList fifteen(const QString &p)
{
    QStringList n{p, p + "mn", p + "mx"};
    for (const char *l : kLv)
        n << p + l << p + "mn" + l << p + "mx" + l;
    return n;
}

// Every attribute each module writes into its results element, and a few
// the totals must never read.
QMap<QString, QStringList> layout()
{
    // Every kStd element also carries ssn; the expected figures read ssn only from PTSNE.
    QMap<QString, QStringList> m;
    for (const char *e : kStd)
        m[e] = fifteen(QString::fromLatin1(e).toLower()) << "ssn";
    m["PTSNE"] = fifteen("ptsne") << "ssn" << "sdw" << "sdwmx" << "sdwmn" << "ssn1" << "sdw11" << "ssn2"
                                  << "sdw21" << "ssn_6" << "ssn_35" << "ssn_110" << "ssn_220";
    // PIT has a whole triple, its 0.4 kV triple and four level triples, plus for each group a
    // total and five per-level values. That makes 3 + 3 + 12 + 7*6 = 60 names, plus ssn.
    QStringList pit{"pit", "pitmn", "pitmx", "pit04", "pitmn04", "pitmx04"};
    for (const char *l : kLv)
        pit << QString("pit%1").arg(l) << QString("pitmn%1").arg(l) << QString("pitmx%1").arg(l);
    for (const char *g : kGroups) {
        pit << QString("pit%1").arg(g);
        for (const char *l : kGroupLv)
            pit << QString("pit%1%2").arg(g, l);
    }
    m["PIT"] = pit << "ssn";
    m["PK"] = QStringList{"pk", "pkmn", "pkmx", "pk110", "pkmn110", "pkmx110", "pk220", "pkmn220", "pkmx220"};
    m["SNE"] = QStringList{"wo", "wopu", "wtr", "wb", "wot", "wz", "wob", "wbb", "wsk", "wupr", "snesr"};
    return m;
}

// A results file whose attributes hold distinct values from `start` on, in
// hundredths; the values go into `v`.
QByteArray rezFile(int start, Values &v)
{
    // k runs over all attributes of all elements, so attribute k holds start + 107k hundredths.
    // QMap visits keys in sorted order, so for start 1001 the first element, PBC, gets pbc =
    // 10.01, pbcmn = 11.08 and pbcmx = 12.15.
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n");
    const QMap<QString, QStringList> m = layout();
    int k = 0;
    for (auto it = m.begin(); it != m.end(); ++it) {
        t += "     <" + it.key();
        for (const QString &a : it.value()) {
            const int cents = start + 107 * k++;
            const double x = cents / 100.0;
            v[it.key() + "." + a] = x;
            t += " " + a + "=\"" + QString::number(x, 'f', 2) + "\"";
        }
        t += "/>\n";
    }
    return (t + "</REZ>\n").toUtf8();
}

// A min, mean and max triple, in that order for brace initialisation.
struct T3 {
    double mn = 0, sr = 0, mx = 0;
};

// What the page, the sheet and the workbook show.
struct Expected {
    // comp follows kComp and level follows kLv. compLevel and group hold the structure table's
    // per-level values.
    T3 comp[10], sum, sum04, level[4], pk, pk110, pk220;
    double ptsnew = 0, snesr1 = 0;
    double compLevel[10][4] = {}; // by kComp and kLv
    double group[7][5] = {};      // by kGroups and kGroupLv
};

// An element name is the upper-cased attribute prefix: pbc gives PBC, sne gives SNE and pit gives
// PIT.
QString elem(const QString &comp)
{
    return comp.toUpper();
}

// An absent attribute aborts the run with qFatal, so a mistyped name cannot read as 0.
double val(const Values &v, const QString &comp, const QString &attr)
{
    const QString key = elem(comp) + "." + attr;
    if (!v.contains(key))
        qFatal("no attribute %s", qPrintable(key));
    return v.value(key);
}

double sq(double x)
{
    return x * x;
}

// The band with the single-precision factors.
T3 bandF(double s, double q)
{
    // A total not above 0 keeps min = max = s. Otherwise a = sqrt(q)/(4s), the factors 1 ∓ 2a are
    // computed in float and then multiplied by s in double. For s = 10 and q = 4, a = 0.05f and mn
    // = 8.999999761581421.
    T3 t{s, s, s};
    if (s > 0) {
        const float a = static_cast<float>(std::sqrt(q) / (4 * s));
        t.mn = static_cast<double>(1.0f - 2.0f * a) * s;
        t.mx = static_cast<double>(1.0f + 2.0f * a) * s;
    }
    return t;
}

// For one file, the component, 0.4 kV and corona triples are taken as read. Only the grand total
// and the levels get computed bands.
Expected currentExpected(const Values &v)
{
    Expected e;
    double q = 0;
    for (int c = 0; c < 10; ++c) {
        const QString p = kComp[c];
        e.comp[c] = {val(v, p, p + "mn"), val(v, p, p), val(v, p, p + "mx")};
        e.sum.sr += e.comp[c].sr;
        // Only components with a positive mean add their spread to the grand band.
        if (e.comp[c].sr > 0)
            q += sq(e.comp[c].mx - e.comp[c].mn);
        for (int l = 0; l < 4; ++l)
            e.compLevel[c][l] = val(v, p, p + kLv[l]);
    }
    // The grand band here uses double factors, not bandF's float ones.
    const double d = std::sqrt(q) / (4 * e.sum.sr);
    e.sum.mn = (1 - 2 * d) * e.sum.sr;
    e.sum.mx = (1 + 2 * d) * e.sum.sr;
    e.sum04 = {val(v, "pit", "pitmn04"), val(v, "pit", "pit04"), val(v, "pit", "pitmx04")};
    for (int l = 0; l < 4; ++l) {
        double s = 0, ql = 0;
        for (const char *c : kComp) {
            const QString p = c;
            s += val(v, p, p + kLv[l]);
            // Level spreads count for every component whatever its mean, so ptsne and pit levels
            // enter as well.
            ql += sq(val(v, p, p + "mx" + kLv[l]) - val(v, p, p + "mn" + kLv[l]));
        }
        e.level[l] = bandF(s, ql);
    }
    e.ptsnew = val(v, "ptsne", "ssn");
    e.snesr1 = val(v, "sne", "snesr");
    // In the current period, pk is the pk attribute's own triple.
    e.pk = {val(v, "pk", "pkmn"), val(v, "pk", "pk"), val(v, "pk", "pkmx")};
    e.pk110 = {val(v, "pk", "pkmn110"), val(v, "pk", "pk110"), val(v, "pk", "pkmx110")};
    e.pk220 = {val(v, "pk", "pkmn220"), val(v, "pk", "pk220"), val(v, "pk", "pkmx220")};
    for (int g = 0; g < 7; ++g)
        for (int l = 0; l < 5; ++l)
            e.group[g][l] = val(v, "pit", QString("pit%1%2").arg(kGroups[g], kGroupLv[l]));
    return e;
}

// Means and squared spreads are first summed over the files, and bandF then makes every band from
// those sums.
Expected rangeExpected(const QVector<Values> &files)
{
    Expected e;
    double sc[10] = {}, qc[10] = {}, sl[4] = {}, ql[4] = {};
    double s04 = 0, q04 = 0, spk = 0, qpk = 0, s110 = 0, q110 = 0, s220 = 0, q220 = 0;
    for (const Values &v : files) {
        for (int c = 0; c < 10; ++c) {
            const QString p = kComp[c];
            const double m = val(v, p, p);
            sc[c] += m;
            // A component's spread counts only from files where its mean is above 0, whereas level
            // spreads always count.
            if (m > 0)
                qc[c] += sq(val(v, p, p + "mx") - val(v, p, p + "mn"));
            for (int l = 0; l < 4; ++l) {
                sl[l] += val(v, p, p + kLv[l]);
                ql[l] += sq(val(v, p, p + "mx" + kLv[l]) - val(v, p, p + "mn" + kLv[l]));
                e.compLevel[c][l] += val(v, p, p + kLv[l]);
            }
        }
        if (val(v, "pit", "pit04") > 0)
            q04 += sq(val(v, "pit", "pitmx04") - val(v, "pit", "pitmn04"));
        s04 += val(v, "pit", "pit04");
        // The corona total's mean is the summed pk110 + pk220. The pk attribute only decides, file
        // by file, whether pk's spread is added.
        const double pk110 = val(v, "pk", "pk110"), pk220 = val(v, "pk", "pk220");
        spk += pk110 + pk220;
        if (val(v, "pk", "pk") > 0)
            qpk += sq(val(v, "pk", "pkmx") - val(v, "pk", "pkmn"));
        s110 += pk110;
        if (pk110 > 0)
            q110 += sq(val(v, "pk", "pkmx110") - val(v, "pk", "pkmn110"));
        s220 += pk220;
        if (pk220 > 0)
            q220 += sq(val(v, "pk", "pkmx220") - val(v, "pk", "pkmn220"));
        e.ptsnew += val(v, "ptsne", "ssn");
        e.snesr1 += val(v, "sne", "snesr");
        for (int g = 0; g < 7; ++g)
            for (int l = 0; l < 5; ++l)
                e.group[g][l] += val(v, "pit", QString("pit%1%2").arg(kGroups[g], kGroupLv[l]));
    }
    double s = 0, q = 0;
    for (int c = 0; c < 10; ++c) {
        // The grand band adds the component sums, so it carries exactly the spreads that the
        // components counted.
        e.comp[c] = bandF(sc[c], qc[c]);
        s += sc[c];
        q += qc[c];
    }
    e.sum = bandF(s, q);
    for (int l = 0; l < 4; ++l)
        e.level[l] = bandF(sl[l], ql[l]);
    e.sum04 = bandF(s04, q04);
    e.pk = bandF(spk, qpk);
    e.pk110 = bandF(s110, q110);
    e.pk220 = bandF(s220, q220);
    return e;
}

// Rounds with core::roundFrac to two digits; t2 then prints the result with two decimals.
double r2(double x)
{
    return core::roundFrac(x, 2);
}

QString t2(double x)
{
    return QString::number(r2(x), 'f', 2);
}

using Cells = QMap<QPair<int, int>, double>;

// The sheet "Суммарные" and the period workbook share one layout.
Cells expectedCells(const Expected &e)
{
    // Rows 7-16 hold the components in kComp order, 17 the grand total, 18 0.4 kV and 19-22 the
    // levels 6, 35, 110 and 220. Row 25 holds ptsnew and row 27 snesr1, both in column 4, and rows
    // 30-32 pk, pk110 and pk220. Columns 3-5 hold min, mean and max.
    Cells m;
    auto triple = [&m](int row, const T3 &t) {
        m[{row, 3}] = r2(t.mn);
        m[{row, 4}] = r2(t.sr);
        m[{row, 5}] = r2(t.mx);
    };
    for (int c = 0; c < 10; ++c)
        triple(7 + c, e.comp[c]);
    triple(17, e.sum);
    triple(18, e.sum04);
    for (int l = 0; l < 4; ++l)
        triple(19 + l, e.level[l]);
    m[{25, 4}] = r2(e.ptsnew);
    m[{27, 4}] = r2(e.snesr1);
    triple(30, e.pk);
    triple(31, e.pk110);
    triple(32, e.pk220);
    // Structure: columns C..F are the levels 220, 110, 35, 6; G 0.4 kV.
    const int lvCol[4] = {6, 5, 4, 3}; // by kLv index
    double col[8] = {};
    // Each structure row gets four level cells, 0.4 kV in column 7 and the row total in 8. The
    // row's values are also added into the column sums, which here add the rounded cell values.
    auto put = [&](int row, const double (&lv)[4], double g04) {
        double h = 0;
        for (int l = 0; l < 4; ++l) {
            m[{row, lvCol[l]}] = lv[l];
            col[lvCol[l]] += lv[l];
            h += lv[l];
        }
        m[{row, 7}] = g04;
        col[7] += g04;
        m[{row, 8}] = h + g04;
    };
    double lv[4];
    // Row 37 joins pbc (kComp 2) and pirm (1), rounding each before adding.
    for (int l = 0; l < 4; ++l)
        lv[l] = r2(e.compLevel[2][l]) + r2(e.compLevel[1][l]); // pbc + pirm
    put(37, lv, 0);
    const int single1[3] = {4, 5, 6}; // pshr, ptr, ptdgr
    for (int i = 0; i < 3; ++i) {
        for (int l = 0; l < 4; ++l)
            lv[l] = r2(e.compLevel[single1[i]][l]);
        put(38 + i, lv, 0);
    }
    // Group level index 0 is 0.4 kV and goes to column 7, so the four level columns take indexes
    // l+1.
    for (int g = 0; g < 7; ++g) {
        for (int l = 0; l < 4; ++l)
            lv[l] = r2(e.group[g][l + 1]);
        put(41 + g, lv, r2(e.group[g][0]));
    }
    // Rows 48-50 are ptuvl, pg and ptukl. Neither ptsne nor pit has a component row; pit appears
    // through its groups.
    const int single2[3] = {8, 9, 7}; // ptuvl, pg, ptukl
    for (int i = 0; i < 3; ++i) {
        for (int l = 0; l < 4; ++l)
            lv[l] = r2(e.compLevel[single2[i]][l]);
        put(48 + i, lv, 0);
    }
    // Row 51 holds the column totals of C to G and their sum in H.
    double all = 0;
    for (int c = 3; c <= 7; ++c) {
        m[{51, c}] = col[c];
        all += col[c];
    }
    m[{51, 8}] = all;
    return m;
}

// The value texts of the two page tables, in page order.
QStringList expectedTable1(const Expected &e, bool range)
{
    // Sixteen triples come first, then sections II and III. A range has two texts there; the
    // current form has four, with an empty cell after each value. pk110, pk220 and pk follow.
    QStringList t;
    auto triple = [&t](const T3 &x) { t << t2(x.mn) << t2(x.sr) << t2(x.mx); };
    for (const T3 &c : e.comp)
        triple(c);
    triple(e.sum);
    triple(e.sum04);
    for (const T3 &l : e.level)
        triple(l);
    if (range)
        t << t2(e.ptsnew) << t2(e.snesr1);
    else
        t << t2(e.ptsnew) << QString() << t2(e.snesr1) << QString();
    triple(e.pk110);
    triple(e.pk220);
    triple(e.pk);
    return t;
}

QStringList expectedTable2(const Expected &e)
{
    QStringList t;
    double colSum[5] = {};
    // Each row prints four levels, then 0.4 kV (a literal 0 for component rows), then the row
    // total. colSum collects the same values for the Итого row.
    auto row = [&](const double (&lv)[4], double g04, bool zero04) {
        double h = 0;
        for (int i = 0; i < 4; ++i) {
            t << t2(lv[i]);
            colSum[i] += lv[i];
            h += lv[i];
        }
        t << (zero04 ? QStringLiteral("0") : t2(g04));
        colSum[4] += g04;
        t << t2(h + g04);
    };
    // Page columns run in the reverse of kLv.
    const int order[4] = {3, 2, 1, 0}; // 220, 110, 35, 6
    double lv[4];
    // Row 1 rounds pbc and pirm before adding them; the later rows pass their values unrounded.
    for (int i = 0; i < 4; ++i)
        lv[i] = r2(e.compLevel[2][order[i]]) + r2(e.compLevel[1][order[i]]);
    row(lv, 0, true);
    for (int c : {4, 5, 6}) {
        for (int i = 0; i < 4; ++i)
            lv[i] = e.compLevel[c][order[i]];
        row(lv, 0, true);
    }
    for (int g = 0; g < 7; ++g) {
        for (int i = 0; i < 4; ++i)
            lv[i] = e.group[g][order[i] + 1];
        row(lv, e.group[g][0], false);
    }
    for (int c : {8, 9, 7}) {
        for (int i = 0; i < 4; ++i)
            lv[i] = e.compLevel[c][order[i]];
        row(lv, 0, true);
    }
    double all = 0;
    for (double s : colSum) {
        t << t2(s);
        all += s;
    }
    t << t2(all);
    return t;
}

// Collects the text between each s3 and the next s2 in the joined fragments, in order. The texts
// can then be compared position by position with the expected lists.
QStringList valueTexts(const QStringList &fragments)
{
    const QString page = fragments.join(QString());
    QStringList out;
    int at = 0;
    while ((at = page.indexOf(s3, at)) >= 0) {
        at += s3.size();
        const int end = page.indexOf(s2, at);
        out << page.mid(at, end - at);
        at = end + s2.size();
    }
    return out;
}

Cells readCells(const QString &book, const QString &sheet)
{
    // An empty sheet name leaves the Document's current sheet selected.
    QXlsx::Document doc(book);
    if (!sheet.isEmpty())
        doc.selectSheet(sheet);
    Cells out;
    for (int r = 7; r <= 51; ++r)
        for (int c = 3; c <= 8; ++c) {
            const QVariant v = doc.read(r, c);
            // Empty or invalid cells are left out, so an unfilled cell fails as "no cell" in
            // compareCells.
            if (v.isValid() && !v.toString().isEmpty())
                out[{r, c}] = v.toDouble();
        }
    return out;
}

void compareCells(const Cells &got, const Cells &want)
{
    // Only the expected cells are checked; other filled cells in the range are not compared.
    for (auto it = want.begin(); it != want.end(); ++it) {
        QVERIFY2(got.contains(it.key()), qPrintable(QString("no cell %1,%2").arg(it.key().first).arg(it.key().second)));
        const double g = got.value(it.key());
        QVERIFY2(qAbs(g - it.value()) < 1e-6, qPrintable(QString("cell %1,%2: %3, expected %4")
                                                             .arg(it.key().first)
                                                             .arg(it.key().second)
                                                             .arg(g, 0, 'f', 4)
                                                             .arg(it.value(), 0, 'f', 4)));
    }
}

void compareTexts(const QStringList &got, const QStringList &want)
{
    // QCOMPARE returns on a size mismatch, so the loop never indexes past either list.
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QVERIFY2(got.at(i) == want.at(i),
                 qPrintable(QString("value cell %1: %2, expected %3").arg(i + 1).arg(got.at(i), want.at(i))));
}

// The lambda lets the test macros, which return void, run in a function that returns FileValues.
FileValues readValuesOf(const QString &name, const QByteArray &bytes)
{
    FileValues f;
    [&] {
        QVERIFY(TestDir::writeAll(name, bytes));
        QCOMPARE(int(readFile(name, f)), int(core::RezLoad::Ok));
    }();
    return f;
}

} // namespace

class TstTotalsMap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Table 1, table 2 and the sheet are checked in turn. Each later step returns once an earlier
    // one has failed, so only the first mismatch is reported.
    void currentPeriod()
    {
        TestDir dir;
        Values v;
        const FileValues f = readValuesOf("rez3.xml", rezFile(1001, v));
        const Totals t = currentTotals(f);
        const Expected e = currentExpected(v);

        compareTexts(valueTexts(pageTable1(t, PageKind::Current)), expectedTable1(e, false));
        if (QTest::currentTestFailed())
            return;
        compareTexts(valueTexts(pageTable2(t, PageKind::Current)), expectedTable2(e));
        if (QTest::currentTestFailed())
            return;

        // The sheet, written into the report workbook and read back.
        QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), "book.xlsx"));
        {
            // The Document lives only in this block, so it is gone before readCells opens the
            // saved file.
            QXlsx::Document doc("book.xlsx");
            QVERIFY(doc.selectSheet(QStringLiteral("Суммарные")));
            writeSheet(doc, "a2", "b3", t);
            QVERIFY(doc.saveAs("book.xlsx"));
        }
        compareCells(readCells("book.xlsx", QStringLiteral("Суммарные")), expectedCells(e));
    }

    void rangeOfTwoPeriods()
    {
        TestDir dir;
        Values v1, v2;
        const FileValues f1 = readValuesOf("rez3_2024.1.xml", rezFile(1001, v1));
        // The second file starts at 50003 hundredths. With 236 attributes, the first file tops out
        // at 1001 + 107*235 = 26146, so no value repeats across the two files.
        const FileValues f2 = readValuesOf("rez3_2024.2.xml", rezFile(50003, v2));
        const Totals t = rangeTotals({f1, f2});
        const Expected e = rangeExpected({v1, v2});

        compareTexts(valueTexts(pageTable1(t, PageKind::Range)), expectedTable1(e, true));
        if (QTest::currentTestFailed())
            return;
        compareTexts(valueTexts(pageTable2(t, PageKind::Range)), expectedTable2(e));
        if (QTest::currentTestFailed())
            return;

        // writePeriodBook is called with the template copied into the working directory under its
        // own name.
        QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + QString::fromLatin1(periodTemplate),
                            QString::fromLatin1(periodTemplate)));
        QCOMPARE(int(writePeriodBook("period.xlsx", "a2", "b3", t)), int(BookWrite::Ok));
        // The period workbook is read on its opening sheet and must match the cell layout of
        // Суммарные.
        compareCells(readCells("period.xlsx", QString()), expectedCells(e));
    }
};

QTEST_MAIN(TstTotalsMap)
#include "tst_totalsmap.moc"
