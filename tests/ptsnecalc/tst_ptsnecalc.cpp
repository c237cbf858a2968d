// Losses in the auxiliary transformers: the calculation over table rows, its
// report page rows and the sheet "ТСН", without the dialog.
#include "PTSNE_ras.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/resultsfile.h"
#include "testdir.h"

#include <QtTest>

using core::Rows;

namespace {

// The transformer book of the cases below, in the book's own file form.
const char *const kBook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<katalog_obm_tr created=\"01.01.2024 10:00:00\" modeling_authority=\"KVARO\">\n"
    "  <Obm_tr name=\"TM-1000\" S=\"1000\" R=\"9.9\" X=\"5\" PX=\"9.9\" QX=\"1\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"TM-1000\" S=\"1000\" R=\"1.5\" X=\"5\" PX=\"2.1\" QX=\"1\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"ТМ-400\" S=\"400\" R=\"4.2\" X=\"5\" PX=\"0.95\" QX=\"1\" Unom=\"6\"/>\n"
    "  <Obm_tr name=\"TM 1000 10\" S=\"1000\" R=\"1.1\" X=\"5\" PX=\"3.3\" QX=\"1\" Unom=\"35\"/>\n"
    "  <Obm_tr name=\"TM 630 10\" S=\"630\" R=\"9.8\" X=\"5\" PX=\"1.6\" QX=\"1\" Unom=\"35\"/>\n"
    "  <Obm_tr name=\"TM-2500\" S=\"2500\" R=\"30.1\" X=\"5\" PX=\"4.5\" QX=\"1\" Unom=\"110\"/>\n"
    "  <Obm_tr name=\"TM-160\" S=\"160\" R=\"12.5\" X=\"5\" PX=\"0.51\" QX=\"1\" Unom=\"20\"/>\n"
    "  <Obm_tr name=\"TM-630\" S=\"630\" R=\"2\" X=\"5\" PX=\"1\" QX=\"1\" Unom=\"10.0\"/>\n"
    "  <Obm_tr name=\"TM-0\" S=\"1000.5\" R=\"2\" X=\"5\" PX=\"1\" QX=\"1\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"TM-X\" S=\"100\" R=\"2\" X=\"5\" PX=\"1\" QX=\"1\" Unom=\"\"/>\n"
    "  <group><Obm_tr name=\"TM-1600\" S=\"1600\" R=\"1\" X=\"5\" PX=\"1\" QX=\"1\" Unom=\"10\"/></group>\n"
    "</katalog_obm_tr>\n";

// Builds a row in the table's column order: name, nominal voltage, type, meter side, fill factor,
// tg, W, report level, off days.
QStringList row(const QString &name, const QString &unom, const QString &tip, const QString &st, const QString &kz,
                const QString &tg, const QString &w, const QString &unom2, const QString &otkl)
{
    return {name, unom, tip, st, kz, tg, w, unom2, otkl};
}

// The defaults give the worked example. TM-1000 at 10 kV resolves to R 1.5, PX 2.1 and S 1000 (the
// book's later entry), with W 200, fill factor 0.7, tg 0.5, level 35 and no days off.
QStringList workedRow(const QString &st = QStringLiteral("НН"), const QString &kz = QStringLiteral("0.7"))
{
    return row(QStringLiteral("ПС Южная"), QStringLiteral("10"), QStringLiteral("TM-1000"), st, kz,
               QStringLiteral("0.5"), QStringLiteral("200"), QStringLiteral("35"), QStringLiteral("0"));
}

// Two decimals with a point, so rounded sums compare as text.
QString fx(double x)
{
    return core::fixed2(x);
}

QString joinValues(const QVector<double> &v)
{
    QStringList out;
    for (double x : v)
        out << fx(x);
    return out.join(QLatin1Char(' '));
}

// One "mean/min/max" group per row, taken from dw1v, dwmn1v and dwmx1v in that order.
QString joinRows(const tsn::Result &r)
{
    QStringList out;
    for (int i = 0; i < r.dw1v.size(); ++i)
        out << fx(r.dw1v.at(i)) + QLatin1Char('/') + fx(r.dwmn1v.at(i)) + QLatin1Char('/') + fx(r.dwmx1v.at(i));
    return out.join(QLatin1Char(' '));
}

// The twelve "НН" bands, mean/min/max for each of the levels 2n to 5n. The data show that they
// follow 6-20, 35, 110 and 220: in the month case ПС-3 at 6-20 gives the first band 1.37 and ПС-1
// at 35 gives the second 2.71.
QString levelsNN(const tsn::Totals &t)
{
    QStringList out;
    for (float x : {t.sdw2n, t.sdwmn2n, t.sdwmx2n, t.sdw3n, t.sdwmn3n, t.sdwmx3n, t.sdw4n, t.sdwmn4n, t.sdwmx4n,
                    t.sdw5n, t.sdwmn5n, t.sdwmx5n})
        out << fx(tsn::round(x, 2));
    return out.join(QLatin1Char(' '));
}

// The report rows split into table lines: a value cell (s3, text, s2) gives
// its text, every other element itself; an element starting "<tr" starts a
// new line ("<tr>\n" itself is left out).
QVector<QStringList> pageLines(const QStringList &rows)
{
    QVector<QStringList> lines;
    for (int i = 0; i < rows.size(); ++i) {
        const QString &e = rows.at(i);
        // The first header row starts with "<th", not "<tr", so it still needs a line opened here.
        if (lines.isEmpty() || e.startsWith(QLatin1String("<tr")))
            lines.append(QStringList());
        if (e == QLatin1String("<tr>\n"))
            continue;
        // A value cell is folded to its text only when s2 stands two places on. A lone s3 near the
        // end is kept as an element.
        if (e == s3 && i + 2 < rows.size() && rows.at(i + 2) == s2) {
            lines.last() << rows.at(i + 1);
            i += 2;
            continue;
        }
        lines.last() << e;
    }
    return lines;
}

// Cells written as text show the decimal comma ("2,71"); numeric cells come back as doubles
// through read().
QString cellText(const QXlsx::Document &d, int r, int c)
{
    return d.read(r, c).toString();
}

} // namespace

// Covers the auxiliary-transformer calculation: name and book look-up, the per-row bands and the
// 31 totals, the refusals, the HTML report page and the sheet writer, both on a bare document and
// through the workbook.
class TestPtsneCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rounding_data();
    void rounding();
    void typeNames();
    void lookup();
    void workedExample();
    void decimalComma();
    void cases_data();
    void cases();
    void switchedOffWholePeriod();
    void emptyTable();
    void singlePrecisionSums();
    void hugeFillFactor();
    void betaThreshold_data();
    void betaThreshold();
    void stops_data();
    void stops();
    void bookFileFaults();

    void pageWorkedExample();
    void pageSides();
    void pageEmptyAndEscaping();
    void pageLevels();

    void sheetOneRow();
    void sheetThreeRowsAndRerun();
    void sheetLongerEarlierTable();
    void sheetEmptyAndClamp();
    void sheetThroughWorkbook();

private:
    // The default period is May 2024 (tper 5, 31 days). Each call reads kat_tr.xml afresh from the
    // current directory.
    tsn::Result calc(const Rows &rows, int tper = 5, int god = 2024);
    // Owned by the test. init creates one per test function and cleanup deletes it.
    TestDir *m_dir = nullptr;
};

void TestPtsneCalc::initTestCase()
{
    core::initProcessGlobals();
}

// A fresh directory and book before every test function, so bookFileFaults may delete or break the
// book without touching the others.
void TestPtsneCalc::init()
{
    m_dir = new TestDir;
    QVERIFY(TestDir::writeAll(QStringLiteral("kat_tr.xml"), QByteArray(kBook)));
}

void TestPtsneCalc::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

tsn::Result TestPtsneCalc::calc(const Rows &rows, int tper, int god)
{
    return tsn::calculate(rows, tper, god, tsn::bookLookup());
}

void TestPtsneCalc::rounding_data()
{
    // Rounding is half away from zero on the stored double: 0.125 is exact and goes to ±0.13,
    // while 2.675 and 1.005 are stored just below the half and go down.
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.125") << 0.125 << 0.13;
    QTest::newRow("-0.125") << -0.125 << -0.13;
    QTest::newRow("2.345") << 2.345 << 2.35;
    QTest::newRow("2.675 below the half") << 2.675 << 2.67;
    QTest::newRow("1.005 below the half") << 1.005 << 1.0;
    QTest::newRow("12.3456") << 12.3456 << 12.35;
}

void TestPtsneCalc::rounding()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(tsn::round(x, 2), expected);
}

// delProb removes only spaces, at the ends too, so "TM\t1" keeps its tab and "TM 630 10" and "TM
// 1000 10" still differ. latinTM changes only Т in the first place and М in the second, each on
// its own, so "АМ" gives "АM". typeKey applies both.
void TestPtsneCalc::typeNames()
{
    // Every blank goes, so names of three words stay apart.
    QCOMPARE(tsn::delProb(QStringLiteral("TM 630 10")), QStringLiteral("TM63010"));
    QVERIFY(tsn::delProb(QStringLiteral("TM 630 10")) != tsn::delProb(QStringLiteral("TM 1000 10")));
    QCOMPARE(tsn::delProb(QStringLiteral("TM 1000/10")), QStringLiteral("TM1000/10"));
    QCOMPARE(tsn::delProb(QStringLiteral(" TM")), QStringLiteral("TM"));
    QCOMPARE(tsn::delProb(QStringLiteral("TM ")), QStringLiteral("TM"));
    QCOMPARE(tsn::delProb(QStringLiteral("TM\t1")), QStringLiteral("TM\t1"));
    QCOMPARE(tsn::delProb(QStringLiteral("TM-1000")), QStringLiteral("TM-1000"));
    // Cyrillic Т first and М second become Latin; other letters stay.
    QCOMPARE(tsn::latinTM(QStringLiteral("ТМ-400")), QStringLiteral("TM-400"));
    QCOMPARE(tsn::latinTM(QStringLiteral("ТМН")), QStringLiteral("TMН"));
    QCOMPARE(tsn::latinTM(QStringLiteral("АМ")), QStringLiteral("АM"));
    QCOMPARE(tsn::latinTM(QStringLiteral("Т")), QStringLiteral("T"));
    QCOMPARE(tsn::latinTM(QString()), QString());
    QCOMPARE(tsn::typeKey(QStringLiteral("ТМ 630 10")), QStringLiteral("TM63010"));
}

// The book holds two TM-1000 entries at 10 kV (R 9.9 and R 1.5). The look-up returns the later
// one.
void TestPtsneCalc::lookup()
{
    const tsn::TrLookupFn lk = tsn::bookLookup();
    // The last matching entry wins.
    tsn::TrLookup r = lk(QStringLiteral("10"), QStringLiteral("TM-1000"));
    QCOMPARE(r.status, tsn::TrLookup::Found);
    QCOMPARE(r.p.r, 1.5);
    QCOMPARE(r.p.pxx, 2.1);
    QCOMPARE(r.p.s, 1000);
    // A Cyrillic book name is found by the Latin row type, and by itself.
    QCOMPARE(lk(QStringLiteral("6"), QStringLiteral("TM-400")).p.s, 400);
    QCOMPARE(lk(QStringLiteral("6"), QStringLiteral("ТМ-400")).p.s, 400);
    // A Cyrillic row type finds a Latin book name.
    QCOMPARE(lk(QStringLiteral("10"), QStringLiteral("ТМ-1000")).p.r, 1.5);
    // Three-word names stay apart.
    QCOMPARE(lk(QStringLiteral("35"), QStringLiteral("TM 630 10")).p.s, 630);
    QCOMPARE(lk(QStringLiteral("35"), QStringLiteral("TM 1000 10")).p.s, 1000);
    // Nested entries count; the voltage is compared as text.
    QCOMPARE(lk(QStringLiteral("10"), QStringLiteral("TM-1600")).p.s, 1600);
    // The book's TM-630 has Unom "10.0", which as text is not "10". The message keeps two spaces
    // after UNOM.
    r = lk(QStringLiteral("10"), QStringLiteral("TM-630"));
    QCOMPARE(r.status, tsn::TrLookup::NotFound);
    QCOMPARE(r.message, QStringLiteral("В справочнике тр-ов с UNOM  10 нет тр-ра TM-630"));
    // Type names are matched case-sensitively.
    QCOMPARE(lk(QStringLiteral("10"), QStringLiteral("tm-1000")).status, tsn::TrLookup::NotFound);
    // S written with decimals is no integer: 0.
    QCOMPARE(lk(QStringLiteral("10"), QStringLiteral("TM-0")).p.s, 0);
}

// May 2024, one "НН" row. ssn2 is W plus the loss, 200 + 2.714474. The maximum lies 0.141857 above
// the mean. values follows resultNames, 31 entries.
void TestPtsneCalc::workedExample()
{
    const tsn::Result r = calc({workedRow()});
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QCOMPARE(r.days, 31);
    QCOMPARE(r.dw1v, QVector<double>({2.71}));
    QCOMPARE(r.dwmx1v, QVector<double>({2.86}));
    QCOMPARE(r.dwmn1v, QVector<double>({2.57}));
    // The unrounded sums of the single row.
    QVERIFY(qAbs(r.t.ssn2 - 202.714474f) < 1e-4f);
    QVERIFY(qAbs(r.t.ssn_35 - 202.714474f) < 1e-4f);
    QVERIFY(qAbs(r.t.sdw21 - 2.714474f) < 1e-5f);
    QVERIFY(qAbs(r.t.sdw3n - 2.714474f) < 1e-5f);
    QVERIFY(qAbs(r.t.sdw3 - 2.714474) < 1e-5);
    QVERIFY(qAbs((r.t.sdwmx21 - r.t.sdw21) - 0.141857f) < 1e-5f);
    QCOMPARE(tsn::resultNames().size(), 31);
    QCOMPARE(joinValues(r.values), QStringLiteral("2.71 2.57 2.86 0.00 0.00 0.00 2.71 2.57 2.86 0.00 0.00 0.00 "
                                                  "0.00 0.00 0.00 202.71 2.71 2.86 2.57 0.00 0.00 0.00 0.00 "
                                                  "202.71 2.71 2.57 2.86 0.00 202.71 0.00 0.00"));
    QCOMPARE(tsn::resultNames().join(QLatin1Char(' ')),
             QStringLiteral("ptsne ptsnemn ptsnemx ptsne6 ptsnemn6 ptsnemx6 ptsne35 ptsnemn35 ptsnemx35 ptsne110 "
                            "ptsnemn110 ptsnemx110 ptsne220 ptsnemn220 ptsnemx220 ssn sdw sdwmx sdwmn ssn1 sdw11 "
                            "sdwmn11 sdwmx11 ssn2 sdw21 sdwmn21 sdwmx21 ssn_6 ssn_35 ssn_110 ssn_220"));

    // The same row metered on the high-voltage side: W alone in the level's
    // consumption, the loss in the level but not in its "НН" part.
    const tsn::Result v = calc({workedRow(QStringLiteral("ВН"))});
    QVERIFY(v.ok);
    QCOMPARE(joinValues(v.values), QStringLiteral("2.71 2.57 2.86 0.00 0.00 0.00 2.71 2.57 2.86 0.00 0.00 0.00 "
                                                  "0.00 0.00 0.00 200.00 2.71 2.86 2.57 200.00 2.71 2.57 2.86 "
                                                  "0.00 0.00 0.00 0.00 0.00 200.00 0.00 0.00"));
    QCOMPARE(levelsNN(v.t), QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
}

// A fill factor typed "0,7" must give results equal to "0.7" in every value.
void TestPtsneCalc::decimalComma()
{
    const tsn::Result a = calc({workedRow()});
    const tsn::Result b = calc({workedRow(QStringLiteral("НН"), QStringLiteral("0,7"))});
    QVERIFY(a.ok && b.ok);
    QCOMPARE(b.values, a.values);
    QCOMPARE(b.dw1v, a.dw1v);
}

void TestPtsneCalc::cases_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("perRow"); // mean/min/max per row
    QTest::addColumn<QString>("values"); // the 31 values
    QTest::addColumn<QString>("levels"); // the "НН" level bands

    // Tper 13 is the whole year: 366 days in 2024, 365 in 2023. Row B is at 330, which is no
    // level: its W 3000 is in ssn and ssn1 but in none of ssn_6 to ssn_220.
    const Rows yearRows = {
        row("A", "20", "TM-160", "НН", "0.5", "0.4", "600", "220", "10"),
        row("B", "10", "TM-1000", "ВН", "0.75", "0.5", "3000", "330", "0"),
        row("C", "110", "TM-2500", "НН", "0.95", "0.2", "9000", "110", "0"),
    };
    // X is off 28 days. Leap February 2024 leaves it one day on; February 2023 turns it off the
    // whole period and gives it no loss.
    const Rows febRows = {
        row("X", "10", "TM-1000", "НН", "0.7", "0.5", "5", "6-20", "28"),
        row("Y", "6", "TM-400", "ВН", "0.85", "0.1", "50", "220", "0"),
    };

    // Commas in the fill factor and W ("0,8", "120,5") are read as decimal points.
    QTest::newRow("month, both sides, two levels")
        << Rows{row("ПС-1", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"),
                row("ПС-2", "6", "TM-400", "ВН", "0.6", "0.45", "80", "6-20", "3"),
                row("ПС-3", "35", "TM 630 10", "НН", "0,8", "0.3", "120,5", "6-20", "0"),
                row("ПС-4", "110", "TM-2500", "ВН", "0.9", "0.6", "500", "35", "5")}
        << 5 << 2024 << 31 << "2.71/2.57/2.86 2.27/2.05/2.49 1.37/1.33/1.41 4.21/4.09/4.34"
        << "10.57 10.28 10.87 3.65 3.42 3.87 6.93 6.74 7.11 0.00 0.00 0.00 0.00 0.00 0.00 904.59 10.57 10.87 "
           "10.28 580.00 6.49 6.23 6.74 324.59 4.09 3.94 4.24 201.87 702.71 0.00 0.00"
        << "1.37 1.33 1.41 2.71 2.57 2.86 0.00 0.00 0.00 0.00 0.00 0.00";
    QTest::newRow("year 2024 (366 days), a row at 330")
        << yearRows << 13 << 2024 << 366 << "6.39/6.05/6.74 39.79/37.46/42.13 63.80/62.26/65.35"
        << "109.99 107.17 112.81 0.00 0.00 0.00 0.00 0.00 0.00 63.80 62.26 65.35 6.39 6.05 6.74 12670.20 "
           "109.99 112.81 107.17 3000.00 39.79 37.46 42.13 9670.20 70.20 68.61 71.78 0.00 0.00 9063.80 606.39"
        << "0.00 0.00 0.00 0.00 0.00 0.00 63.80 62.26 65.35 6.39 6.05 6.74";
    QTest::newRow("year 2023 (365 days)")
        << yearRows << 13 << 2023 << 365 << "6.39/6.04/6.73 39.80/37.46/42.14 63.76/62.22/65.31"
        << "109.95 107.12 112.78 0.00 0.00 0.00 0.00 0.00 0.00 63.76 62.22 65.31 6.39 6.04 6.73 12670.15 "
           "109.95 112.78 107.12 3000.00 39.80 37.46 42.14 9670.15 70.15 68.56 71.73 0.00 0.00 9063.76 606.39"
        << "0.00 0.00 0.00 0.00 0.00 0.00 63.76 62.22 65.31 6.39 6.04 6.73";
    QTest::newRow("leap February, one day on")
        << febRows << 2 << 2024 << 29 << "0.07/0.07/0.08 1.11/1.07/1.15"
        << "1.18 1.14 1.23 0.07 0.07 0.08 0.00 0.00 0.00 0.00 0.00 0.00 1.11 1.07 1.15 55.07 1.18 1.23 1.14 "
           "50.00 1.11 1.07 1.15 5.07 0.07 0.07 0.08 5.07 0.00 0.00 50.00"
        << "0.07 0.07 0.08 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";
    QTest::newRow("February 2023, off all days")
        << febRows << 2 << 2023 << 28 << "0.00/0.00/0.00 1.10/1.06/1.15"
        << "1.10 1.06 1.15 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1.10 1.06 1.15 55.00 1.10 1.15 1.06 "
           "50.00 1.10 1.06 1.15 5.00 0.00 0.00 0.00 5.00 0.00 0.00 50.00"
        << "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";
}

// Runs each row set and compares days, per-row bands, all 31 values and the "НН" bands.
void TestPtsneCalc::cases()
{
    QFETCH(Rows, rows);
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(int, days);
    QFETCH(QString, perRow);
    QFETCH(QString, values);
    QFETCH(QString, levels);
    const tsn::Result r = calc(rows, tper, god);
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QCOMPARE(r.days, days);
    QCOMPARE(joinRows(r), perRow);
    QCOMPARE(joinValues(r.values), values);
    QCOMPARE(levelsNN(r.t), levels);
    // sdw, sdwmx, sdwmn repeat ptsne, ptsnemx, ptsnemn; ssn = ssn1 + ssn2.
    QCOMPARE(r.values.at(16), r.values.at(0));
    QCOMPARE(r.values.at(17), r.values.at(2));
    QCOMPARE(r.values.at(18), r.values.at(1));
    // ssn and its two parts are each rounded on their own, so their sum may differ by a rounding
    // step.
    QVERIFY(qAbs(r.values.at(15) - (r.values.at(19) + r.values.at(23))) <= 0.011);
}

// Off all 31 days the row has no loss and skips the load-factor check (W 100000 would fail it),
// yet its W still goes into ssn1 and ssn_6.
void TestPtsneCalc::switchedOffWholePeriod()
{
    // Off all 31 days of May: no loss, no load check, W still counted.
    const tsn::Result r = calc({row("P", "10", "TM-1000", "ВН", "0.7", "0.5", "100000", "6-20", "31")});
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QCOMPARE(joinRows(r), QStringLiteral("0.00/0.00/0.00"));
    QCOMPARE(fx(r.t.ssn1), QStringLiteral("100000.00"));
    QCOMPARE(fx(r.t.ssn_6), QStringLiteral("100000.00"));
    // W = 0: no load loss, but the no-load loss stays.
    const tsn::Result z = calc({row("P", "10", "TM-1000", "НН", "0.7", "0.5", "нет", "35", "0")});
    QVERIFY(z.ok);
    QCOMPARE(joinRows(z), QStringLiteral("1.56/1.52/1.61"));
}

// A transformer of the test's own: 1 Ohm, no no-load loss and a rated power
// so large that any consumption passes the load check.
tsn::TrLookupFn bigTransformer()
{
    return [](const QString &, const QString &) {
        tsn::TrLookup l;
        l.status = tsn::TrLookup::Found;
        l.p.r = 1;
        l.p.pxx = 0;
        l.p.s = 10000000;
        return l;
    };
}

// The float sums are updated in double and stored back as float. Two "ВН"
// rows whose losses (6144.3935158... and 6208.4613528...) sum to a value on
// a rounding edge: added as float + float(x) the total would be 12352.855469
// and show 12352.86; added in double it is 12352.854492 and shows 12352.85.
void TestPtsneCalc::singlePrecisionSums()
{
    const Rows rows{row("A", "10", "T", QStringLiteral("ВН"), "0.7", "0", "20000", "6-20", "0"),
                    row("B", "10", "T", QStringLiteral("ВН"), "0.7", "0", "20104", "6-20", "0")};
    const tsn::Result r = tsn::calculate(rows, 5, 2024, bigTransformer());
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QVERIFY(r.t.sdw11 == 12352.854492f); // exactly, not QCOMPARE's fuzzy float compare
    QVERIFY(r.t.sdw == 12352.854492f);
    QVERIFY(r.t.ssn1 == 40104.0f);

    // At two decimals in the results file.
    QVERIFY(TestDir::writeAll(QStringLiteral("rez1.xml"), "<REZ><PTSNE/></REZ>"));
    // Writes the 31 values into the PTSNE element with two decimals. Three of them are then read
    // back rounded with tsn::round.
    QCOMPARE(core::wrAtribRez(QStringLiteral("rez1.xml"), QStringLiteral("PTSNE"), tsn::resultNames(), r.values, 1),
             core::RezWrite::Ok);
    QString error;
    const QVector<double> back = core::readResults(QStringLiteral("rez1.xml"), QStringLiteral("PTSNE"),
                                                   {QStringLiteral("sdw11"), QStringLiteral("sdw"),
                                                    QStringLiteral("ptsne")},
                                                   tsn::round, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(fx(back.at(0)), QStringLiteral("12352.85"));
    QCOMPARE(fx(back.at(1)), QStringLiteral("12352.85"));
    QCOMPARE(fx(back.at(2)), QStringLiteral("12352.85"));
    QVERIFY(TestDir::readAll(QStringLiteral("rez1.xml")).contains("sdw11=\"12352.85\""));
}

// A fill factor of 1e23 gives huge but finite figures: rounded without an
// integer overflow, never an infinity in the values.
void TestPtsneCalc::hugeFillFactor()
{
    const tsn::Result r = calc({workedRow(QStringLiteral("ВН"), QStringLiteral("1e23"))});
    if (!r.ok) {
        QCOMPARE(r.error.row, 0);
        QVERIFY(r.error.text.contains(QLatin1Char('1')));
        QVERIFY(r.values.isEmpty());
        return;
    }
    QCOMPARE(r.values.size(), 31);
    for (double v : r.values)
        QVERIFY(std::isfinite(v));
    for (double v : r.dwmx1v + r.dwmn1v + r.dw1v)
        QVERIFY(std::isfinite(v));
    QVERIFY(std::fabs(r.dwmx1v.at(0)) > 1e20); // beyond a 64-bit integer
}

// No rows still give all 31 values, each 0.00, and empty per-row vectors.
void TestPtsneCalc::emptyTable()
{
    const tsn::Result r = calc({});
    QVERIFY(r.ok);
    QCOMPARE(r.values.size(), 31);
    for (double v : r.values)
        QCOMPARE(fx(v), QStringLiteral("0.00"));
    QVERIFY(r.dw1v.isEmpty());
}

// In June, 396.36 / 360 = 1.101 is allowed. 396.4 / 360 = 1.10111 is refused and shown with two
// decimals as "1.10". 403.2 / 360 = 1.12.
void TestPtsneCalc::betaThreshold_data()
{
    QTest::addColumn<QString>("w");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("shown");
    // S 1000, Кз 0.5, tg 0, June (30 days): beta = W / 360.
    QTest::newRow("beta 1.101 passes") << "396.36" << true << "";
    QTest::newRow("beta 1.1011 stops") << "396.4" << false << "1.10";
    QTest::newRow("beta 1.12 stops") << "403.2" << false << "1.12";
}

void TestPtsneCalc::betaThreshold()
{
    QFETCH(QString, w);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    const tsn::Result r = calc({row("Б", "10", "TM-1000", "НН", "0.5", "0", w, "35", "0")}, 6, 2024);
    QCOMPARE(r.ok, ok);
    if (!ok)
        QCOMPARE(r.error.text, QStringLiteral("Ошибка. Коэф.макс. загрузки трансформатора в строке 1 равен ") + shown);
}

// errRow is zero-based, while the message counts rows from 1. Each case puts the failing row after
// zero or more good rows.
void TestPtsneCalc::stops_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("errRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning"); // warning box with the dialog as parent and an empty title
    const QStringList good = workedRow();

    // Book look-up failures are the warning cases. The other stops are row checks shown as
    // information.
    QTest::newRow("type not in the book")
        << Rows{good, row("Н", "10", "TM-999", "НН", "0.7", "0.5", "200", "35", "0")} << 1
        << "В справочнике тр-ов с UNOM  10 нет тр-ра TM-999" << true;
    QTest::newRow("book voltage 10.0 is not 10")
        << Rows{row("Н", "10", "TM-630", "НН", "0.7", "0.5", "200", "35", "0")} << 0
        << "В справочнике тр-ов с UNOM  10 нет тр-ра TM-630" << true;
    QTest::newRow("load factor 1.12 (S 400, Кз 0.5, tg 0.4, W 150, 1 day off)")
        << Rows{good, good, row("Б", "6", "TM-400", "ВН", "0.5", "0.4", "150", "6-20", "1")} << 2
        << "Ошибка. Коэф.макс. загрузки трансформатора в строке 3 равен 1.12" << false;
    QTest::newRow("meter side 100 of the default row")
        << Rows{good, row("Новая", "10", "TM-1000", "100", "0.7", "0.5", "200", "35", "0")} << 1
        << "Ошибка. В строке 2 не выбран учет на ВН или НН" << false;
    QTest::newRow("meter side empty")
        << Rows{row("Н", "10", "TM-1000", "", "0.7", "0.5", "200", "35", "0")} << 0
        << "Ошибка. В строке 1 не выбран учет на ВН или НН" << false;
    QTest::newRow("fill factor 0")
        << Rows{row("Н", "10", "TM-1000", "НН", "0", "0.5", "0", "35", "0")} << 0
        << "Ошибка. Коэф. заполнения графика (Кз.граф.) в строке 1 должен быть больше 0" << false;
    // The fill factor is checked even for a row off the whole month; "abc" counts as not above 0.
    QTest::newRow("fill factor no number, row switched off")
        << Rows{row("Н", "10", "TM-1000", "НН", "abc", "0.5", "200", "35", "31")} << 0
        << "Ошибка. Коэф. заполнения графика (Кз.граф.) в строке 1 должен быть больше 0" << false;
    QTest::newRow("fill factor -0.5")
        << Rows{row("Н", "10", "TM-1000", "НН", "-0.5", "0.5", "200", "35", "0")} << 0
        << "Ошибка. Коэф. заполнения графика (Кз.граф.) в строке 1 должен быть больше 0" << false;
    QTest::newRow("days off -1")
        << Rows{row("Н", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "-1")} << 0
        << "Ошибка. Число дней отключения в строке 1 равно -1, а должно быть от 0 до 31" << false;
    // In May the allowed off days run from 0 to 31, so 32 is refused with the range in the
    // message.
    QTest::newRow("days off above the month")
        << Rows{good, row("Н", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "32")} << 1
        << "Ошибка. Число дней отключения в строке 2 равно 32, а должно быть от 0 до 31" << false;
    QTest::newRow("rated power no integer in the book")
        << Rows{row("Н", "10", "TM-0", "НН", "0.7", "0.5", "200", "35", "0")} << 0
        << "Ошибка. Номинальная мощность трансформатора TM-0 (UNOM 10) в справочнике равна 0, строка 1" << false;
    QTest::newRow("voltage empty")
        << Rows{row("Н", "", "TM-X", "НН", "0.7", "0.5", "200", "35", "0")} << 0
        << "Ошибка. Номинальное напряжение в строке 1 должно быть больше 0" << false;
}

// On a stop, values stays empty while dw1v keeps the bands of the rows already passed, so its size
// equals errRow.
void TestPtsneCalc::stops()
{
    QFETCH(Rows, rows);
    QFETCH(int, errRow);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    const tsn::Result r = calc(rows);
    QVERIFY(!r.ok);
    QCOMPARE(r.error.row, errRow);
    QCOMPARE(r.error.text, text);
    QVERIFY(r.values.isEmpty());
    QCOMPARE(r.dw1v.size(), errRow); // the rows before the failing one
    // Look-up failures give a Warning with an empty title, parented to the dialog. Row checks give
    // an Information box titled " " with no parent.
    if (warning) {
        QCOMPARE(r.error.box, tsn::RowError::Warning);
        QCOMPARE(r.error.title, QString());
        QVERIFY(!r.error.parentless);
    } else {
        QCOMPARE(r.error.box, tsn::RowError::Information);
        QCOMPARE(r.error.title, QStringLiteral(" "));
        QVERIFY(r.error.parentless);
    }
}

// A missing book is a warning naming kat_tr.xml, not a type not found.
void TestPtsneCalc::bookFileFaults()
{
    const Rows rows = {workedRow()};
    QVERIFY(QFile::remove(QStringLiteral("kat_tr.xml")));
    tsn::Result r = calc(rows);
    QVERIFY(!r.ok);
    QCOMPARE(r.error.box, tsn::RowError::Warning);
    QVERIFY(r.error.text.contains(QStringLiteral("kat_tr.xml")));

    // A book broken after the matching entry still fails.
    QByteArray broken(kBook);
    // Swapping the closing tag for an unclosed element breaks the XML after every matching entry,
    // so the read fails although TM-1000 comes first. The message adds the reader's detail after
    // its fixed opening.
    broken.replace("</katalog_obm_tr>", "<Obm_tr name=\"x\"");
    QVERIFY(TestDir::writeAll(QStringLiteral("kat_tr.xml"), broken));
    r = calc(rows);
    QVERIFY(!r.ok);
    QCOMPARE(r.error.box, tsn::RowError::Warning);
    QVERIFY(r.error.text.startsWith(QStringLiteral("Ошибка при чтении справочника тр-ов (ptsne)")));
    QVERIFY(r.error.text.size() > QStringLiteral("Ошибка при чтении справочника тр-ов (ptsne)").size());

    // A null look-up is a type not found, not a crash.
    r = tsn::calculate(rows, 5, 2024, tsn::TrLookupFn());
    QVERIFY(!r.ok);
    QCOMPARE(r.error.row, 0);
}

// ---------------------------------------------------------------- report page

void TestPtsneCalc::pageWorkedExample()
{
    const Rows rows = {workedRow()};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    // The caption comes from tper and god: 5 and 2024 give "май 2024 года".
    const tsn::Page p = tsn::reportPage(rows, r, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери в трансформаторах собственных нужд "));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));
    QCOMPARE(p.rows.at(0),
             QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th>"
                            "<th rowspan=\"2\">U ном.ТСН<br>кВ</th><th rowspan=\"2\">Трансформатор</th>"
                            "<th rowspan=\"2\">Учет<br>на:</th><th rowspan=\"2\">tg_фи</th>"
                            "<th rowspan=\"2\">Кзап.</th><th colspan=\"3\">Расход на с/н, тыс.кВт.ч</th>"
                            "<th rowspan=\"2\">U отчета<br>кВ</th><th rowspan=\"2\">Откл.<br>дней</th>"
                            "<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    QCOMPARE(p.rows.at(1), QStringLiteral("<tr><th>по счетч.</th><th>с уч. ТСН</th><th>без ТСН.</th>"
                                          "<th>мин.</th><th>средн.</th><th>макс.</th>"));
    QCOMPARE(p.rows.at(2), QStringLiteral("<tr>\n"));
    const QVector<QStringList> lines = pageLines(p.rows);
    // Two header lines, one data line, three total lines, one consumption line and four level
    // lines.
    QCOMPARE(lines.size(), 2 + 1 + 3 + 1 + 4);
    // tg before the fill factor; W as typed, then with and without the loss.
    QCOMPARE(lines.at(2), QStringList({"1", "ПС Южная", "10", "TM-1000", "НН", "0.5", "0.7", "200", "202.71",
                                       "200.00", "35", "0", "2.57", "2.71", "2.86"}));
    const QString blank = QStringLiteral("<td> </td>");
    QCOMPARE(lines.at(3),
             QStringList({"<tr><td colspan=\"5\" ><br>Сумм. расход на с/нужды и суммарые потери в ТСН :</td>", blank,
                          blank, "200.00", "202.71", "200.00", "<td> </td><td> </td>", "2.57", "2.71", "2.86"}));
    QCOMPARE(lines.at(4), QStringList({"<tr><td colspan=\"5\"><br>В том числе:     по ТСН со счетчиками на ВН(ТСН-ВН)</td>",
                                       blank, blank, "0.00", "0.00", "0.00", "<td> </td><td> </td>", "0.00", "0.00",
                                       "0.00"}));
    // The "НН" total line is indented by 23 spaces and, unlike the "ВН" line, has empty cells
    // without a blank in the gap.
    QCOMPARE(lines.at(5), QStringList({"<tr><td colspan=\"5\"><br>" + QString(23, QLatin1Char(' ')) +
                                           "по ТСН со счетчиками на НН(ТСН-НН)</td>",
                                       blank, blank, "200.00", "202.71", "200.00", "<td></td><td></td>", "2.57",
                                       "2.71", "2.86"}));
    QCOMPARE(lines.at(6),
             QStringList({"<tr><td colspan=\"5\"><br>Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.</td>", blank,
                          blank, blank, "202.71", blank, blank, blank, blank, blank, blank}));
    QCOMPARE(lines.at(7), QStringList({"<tr><td colspan=\"5\" rowspan=\"4\" ><br> - отнесенный к напряжению </td>"
                                       "<td><br>6-10 кВ</td>",
                                       blank, blank, "0.00", blank, blank, blank, "0.00", "0.00", "0.00"}));
    QCOMPARE(lines.at(8), QStringList({"<tr><td><br> 35 кВ </td>", blank, blank, "202.71", blank, blank, blank,
                                       "2.57", "2.71", "2.86"}));
    QCOMPARE(lines.at(9).first(), QStringLiteral("<tr><td><br> 110 кВ </td>"));
    QCOMPARE(lines.at(10).first(), QStringLiteral("<tr><td><br> 220 кВ </td>"));
    // No row is closed.
    for (const QString &e : p.rows)
        QVERIFY(!e.contains(QLatin1String("</tr>")));
}

// Year 2024. The two rows test how the side decides the "with" and "without" columns.
void TestPtsneCalc::pageSides()
{
    // The same row on the high-voltage side, and W typed with a comma.
    const Rows rows = {workedRow(QStringLiteral("ВН")),
                       row("К", "10", "TM-1000", "НН", "0.7", "0.5", "200,5", "6-20", "0")};
    const tsn::Result r = calc(rows, 13, 2024);
    QVERIFY(r.ok);
    const tsn::Page p = tsn::reportPage(rows, r, 13, 2024);
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    const QVector<QStringList> lines = pageLines(p.rows);
    const double dw0 = r.dw1v.at(0), dw1 = r.dw1v.at(1);
    // For a "ВН" row, "with" is W itself and "without" is W minus its loss.
    QCOMPARE(lines.at(2).mid(7, 3), QStringList({"200", "200.00", fx(200 - dw0)}));
    // For an "НН" row, "with" is W plus its loss, "without" is W, and the typed "200,5" is shown
    // unchanged.
    QCOMPARE(lines.at(3).mid(7, 3), QStringList({"200,5", fx(200.5 + dw1), "200.50"}));
}

void TestPtsneCalc::pageEmptyAndEscaping()
{
    const tsn::Result empty = calc({});
    const tsn::Page p = tsn::reportPage({}, empty, 2, 2024);
    const QVector<QStringList> lines = pageLines(p.rows);
    // No data line, so 2 + 3 + 1 + 4 lines. Every cell that starts with a digit must read 0.00.
    QCOMPARE(lines.size(), 2 + 3 + 1 + 4);
    for (int i = 2; i < lines.size(); ++i)
        for (const QString &c : lines.at(i))
            QVERIFY2(!c.at(0).isDigit() || c == QLatin1String("0.00"), qPrintable(c));

    const Rows rows = {row("<b>A&B's</b>", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0")};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    const QVector<QStringList> l2 = pageLines(tsn::reportPage(rows, r, 5, 2024).rows);
    // <, >, & and the apostrophe in a station name become entities on the page.
    QCOMPARE(l2.at(2).at(1), QStringLiteral("&lt;b&gt;A&amp;B&#39;s&lt;/b&gt;"));
}

void TestPtsneCalc::pageLevels()
{
    // The level rows carry only the "НН" rows' losses; a row at 330 is in no level.
    const Rows rows = {row("1", "10", "TM-1000", "НН", "0.7", "0.5", "200", "6-20", "0"),
                       row("2", "10", "TM-1000", "ВН", "0.7", "0.5", "300", "6-20", "0"),
                       row("3", "10", "TM-1000", "НН", "0.7", "0.5", "100", "330", "0")};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    const QVector<QStringList> lines = pageLines(tsn::reportPage(rows, r, 5, 2024).rows);
    QCOMPARE(lines.size(), 2 + 3 + 3 + 1 + 4);
    const QStringList lv6 = lines.at(9);
    // The 6-20 level's consumption adds the "НН" row's W with its loss and the "ВН" row's W: 200 +
    // loss + 300. Its loss column holds only the "НН" row's loss.
    QCOMPARE(lv6.at(3), fx(200 + r.dw1v.at(0) + 300));
    QCOMPARE(lv6.at(8), fx(r.dw1v.at(0)));
    // the total holds all three rows
    QCOMPARE(lines.at(5).at(8), fx(tsn::round(r.t.sdw, 2)));
    // Row 3 at 330 is in the total sdw but in no level, so the total exceeds the 6-20 band.
    QVERIFY(r.t.sdw > r.t.sdw2n + 1);
}

// ---------------------------------------------------------------- module sheet

void TestPtsneCalc::sheetOneRow()
{
    const Rows rows = {workedRow()};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    {
        QXlsx::Document doc;
        tsn::fillSheet(doc, rows, r);
        // Saving and reopening checks the cell types as they are written to the file, not only as
        // held in memory.
        QVERIFY(doc.saveAs(QStringLiteral("one.xlsx")));
    }
    QXlsx::Document d(QStringLiteral("one.xlsx"));
    QVERIFY(!d.loadFailed());
    // The first data row is sheet row 6. Numbers go in as doubles, and the three loss columns as
    // text with a decimal comma.
    QCOMPARE(d.read(6, 1), QVariant(QStringLiteral("1")));
    QCOMPARE(cellText(d, 6, 2), QStringLiteral("ПС Южная"));
    QCOMPARE(cellText(d, 6, 3), QStringLiteral("TM-1000"));
    QCOMPARE(cellText(d, 6, 4), QStringLiteral("10"));
    QCOMPARE(cellText(d, 6, 5), QStringLiteral("НН"));
    QCOMPARE(d.read(6, 6).toDouble(), 0.5);
    QCOMPARE(d.read(6, 7).type(), QVariant::Double);
    QCOMPARE(float(d.read(6, 7).toDouble()), 0.7f); // the fill factor as the calculation read it
    QCOMPARE(d.read(6, 8).type(), QVariant::Double);
    QCOMPARE(d.read(6, 8).toDouble(), 200.0);
    QCOMPARE(fx(d.read(6, 9).toDouble()), QStringLiteral("202.71"));
    QCOMPARE(d.read(6, 10).toDouble(), 200.0);
    QCOMPARE(cellText(d, 6, 11), QStringLiteral("35"));
    QCOMPARE(d.read(6, 12).toDouble(), 0.0);
    QCOMPARE(cellText(d, 6, 13), QStringLiteral("2,57"));
    QCOMPARE(cellText(d, 6, 14), QStringLiteral("2,71"));
    QCOMPARE(cellText(d, 6, 15), QStringLiteral("2,86"));
    // the first-row form: left, right and top borders
    const QXlsx::Format f6 = d.cellFormat(6, 8);
    QCOMPARE(f6.topBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(f6.leftBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(f6.bottomBorderStyle(), QXlsx::Format::BorderNone);
    // summary rows 7 to 14
    QCOMPARE(cellText(d, 7, 1), QStringLiteral("В том числе потери, отнесенные к уровню"));
    QCOMPARE(cellText(d, 7, 8), QStringLiteral("200,00"));
    QCOMPARE(cellText(d, 7, 9), QStringLiteral("202,71"));
    QCOMPARE(cellText(d, 7, 10), QStringLiteral("200,00"));
    QCOMPARE(cellText(d, 7, 13), QStringLiteral("2,57"));
    QCOMPARE(cellText(d, 8, 1), QStringLiteral("в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)"));
    QCOMPARE(cellText(d, 8, 9), QStringLiteral("0,00"));
    QCOMPARE(cellText(d, 9, 1), QString(13, QLatin1Char(' ')) + QStringLiteral("по ТСН со счетчиками на НН(ТСН-НН)"));
    QCOMPARE(cellText(d, 9, 8), QStringLiteral("200,00"));
    QCOMPARE(cellText(d, 9, 15), QStringLiteral("2,86"));
    QCOMPARE(cellText(d, 10, 1), QStringLiteral("Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:"));
    QCOMPARE(cellText(d, 10, 9), QStringLiteral("202,71"));
    QCOMPARE(d.cellFormat(10, 12).rightBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(cellText(d, 11, 1), QStringLiteral(" - отнесенный к напряжению "));
    QCOMPARE(cellText(d, 11, 6), QStringLiteral("6-20 кВ"));
    QCOMPARE(cellText(d, 11, 9), QStringLiteral("0,00"));
    QCOMPARE(cellText(d, 12, 6), QStringLiteral("35 кВ"));
    QCOMPARE(cellText(d, 12, 9), QStringLiteral("202,71"));
    QCOMPARE(cellText(d, 12, 13), QStringLiteral("2,57"));
    QCOMPARE(cellText(d, 12, 14), QStringLiteral("2,71"));
    QCOMPARE(cellText(d, 12, 15), QStringLiteral("2,86"));
    QCOMPARE(cellText(d, 13, 6), QStringLiteral("110 кВ"));
    QCOMPARE(cellText(d, 14, 6), QStringLiteral("220 кВ"));
    QCOMPARE(d.cellFormat(14, 13).bottomBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(d.cellFormat(7, 1).leftBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(d.cellFormat(7, 1).horizontalAlignment(), QXlsx::Format::AlignLeft);
    QVERIFY(cellText(d, 15, 1).isEmpty());
}

void TestPtsneCalc::sheetThreeRowsAndRerun()
{
    const Rows rows = {workedRow(), workedRow(QStringLiteral("ВН")),
                       row("Третья", "6", "TM-400", "НН", "0.6", "0.45", "80", "6-20", "3")};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    QXlsx::Document doc;
    // an earlier figure in a column the clearing must reach
    doc.write(20, 15, QStringLiteral("старое"));
    doc.write(20, 14, 12.5);
    tsn::fillSheet(doc, rows, r);
    QCOMPARE(doc.read(7, 8).toDouble(), 200.0);          // middle row: numbers
    QCOMPARE(cellText(doc, 8, 8), QStringLiteral("80,00")); // last row: texts
    QCOMPARE(cellText(doc, 8, 9), core::roundsText(80 + r.dw1v.at(2), 2));
    QCOMPARE(cellText(doc, 8, 10), QStringLiteral("80,00"));
    QCOMPARE(doc.cellFormat(8, 1).bottomBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(doc.cellFormat(7, 1).topBorderStyle(), QXlsx::Format::BorderNone);
    QCOMPARE(cellText(doc, 9, 1), QStringLiteral("В том числе потери, отнесенные к уровню"));
    QCOMPARE(cellText(doc, 16, 6), QStringLiteral("220 кВ"));
    QVERIFY(!doc.read(20, 15).isValid() || cellText(doc, 20, 15).isEmpty());
    QVERIFY(cellText(doc, 20, 14).isEmpty());

    // With data rows 6 to 8 the summary starts at row 9. The consumption row 12 merges columns 1
    // to 6, and the four level rows 13 to 16 merge columns 1 to 3.
    const QList<QXlsx::CellRange> expected = {QXlsx::CellRange(12, 1, 12, 6), QXlsx::CellRange(13, 1, 13, 3),
                                              QXlsx::CellRange(14, 1, 14, 3), QXlsx::CellRange(15, 1, 15, 3),
                                              QXlsx::CellRange(16, 1, 16, 3)};
    auto sorted = [](QList<QXlsx::CellRange> l) {
        std::sort(l.begin(), l.end(), [](const QXlsx::CellRange &a, const QXlsx::CellRange &b) {
            return a.firstRow() < b.firstRow();
        });
        return l;
    };
    QCOMPARE(sorted(doc.mergedCells()), expected);
    // The same run again stores every range once.
    tsn::fillSheet(doc, rows, r);
    QCOMPARE(sorted(doc.mergedCells()), expected);

    // A second run with one row: the old rows below are empty in all 15
    // columns, the old merged ranges are gone.
    const Rows one = {workedRow()};
    const tsn::Result r1 = calc(one);
    // A one-row fill moves the summary up to rows 7 to 14 and replaces the five ranges. Rows 15 to
    // 46 must then be empty in all 15 columns.
    tsn::fillSheet(doc, one, r1);
    QCOMPARE(sorted(doc.mergedCells()),
             QList<QXlsx::CellRange>({QXlsx::CellRange(10, 1, 10, 6), QXlsx::CellRange(11, 1, 11, 3),
                                      QXlsx::CellRange(12, 1, 12, 3), QXlsx::CellRange(13, 1, 13, 3),
                                      QXlsx::CellRange(14, 1, 14, 3)}));
    QCOMPARE(cellText(doc, 14, 6), QStringLiteral("220 кВ"));
    for (int rr = 15; rr <= 46; ++rr)
        for (int c = 1; c <= 15; ++c)
            QVERIFY2(cellText(doc, rr, c).isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(rr).arg(c)));
}

void TestPtsneCalc::sheetLongerEarlierTable()
{
    Rows many;
    for (int i = 0; i < 60; ++i)
        many << row(QStringLiteral("ПС %1").arg(i), "10", "TM-1000", i % 2 ? "ВН" : "НН", "0.7", "0.5", "20", "35",
                    "0");
    const tsn::Result rm = calc(many);
    QVERIFY(rm.ok);
    QXlsx::Document doc;
    tsn::fillSheet(doc, many, rm);
    // Sixty rows take sheet rows 6 to 65. The summary ends eight rows lower, with "220 кВ" at row
    // 73.
    QCOMPARE(cellText(doc, 65, 1), QStringLiteral("60"));
    QCOMPARE(cellText(doc, 73, 6), QStringLiteral("220 кВ"));

    const Rows two = {workedRow(), workedRow(QStringLiteral("ВН"))};
    const tsn::Result r2 = calc(two);
    tsn::fillSheet(doc, two, r2);
    // Two rows put the last level at row 15. Every row of the longer table below it must be
    // cleared, up to row 80.
    QCOMPARE(cellText(doc, 15, 6), QStringLiteral("220 кВ"));
    // Nothing of the 60-row table remains, also beyond 40 rows below.
    for (int rr = 16; rr <= 80; ++rr)
        for (int c = 1; c <= 15; ++c)
            QVERIFY2(cellText(doc, rr, c).isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(rr).arg(c)));
    QCOMPARE(doc.mergedCells().size(), 5);
}

void TestPtsneCalc::sheetEmptyAndClamp()
{
    QXlsx::Document doc;
    const tsn::Result e = calc({});
    // With no rows the summary starts at row 6 and every figure shows 0,00.
    tsn::fillSheet(doc, {}, e);
    QCOMPARE(cellText(doc, 6, 1), QStringLiteral("В том числе потери, отнесенные к уровню"));
    for (int c : {8, 9, 10, 13, 14, 15})
        QCOMPARE(cellText(doc, 6, c), QStringLiteral("0,00"));
    QCOMPARE(cellText(doc, 13, 6), QStringLiteral("220 кВ"));
    QCOMPARE(cellText(doc, 13, 15), QStringLiteral("0,00"));

    // A row on the high-voltage side whose loss exceeds its W.
    const Rows rows = {row("М", "10", "TM-1000", "ВН", "0.7", "0.5", "1", "35", "0")};
    const tsn::Result r = calc(rows);
    QVERIFY(r.ok);
    QXlsx::Document d2;
    tsn::fillSheet(d2, rows, r);
    // A "ВН" row with W 1 has a loss above W. Its W-minus-loss cell is held at 0, while the total
    // in row 7 shows ssn − sdw and is negative.
    QCOMPARE(d2.read(6, 10).toDouble(), 0.0);
    QCOMPARE(cellText(d2, 7, 10), core::roundsText(double(r.t.ssn - r.t.sdw), 2));
    QVERIFY(cellText(d2, 7, 10).startsWith(QLatin1Char('-')));
    const Rows rows2 = {workedRow(), rows.first()};
    const tsn::Result r2 = calc(rows2);
    QXlsx::Document d3;
    tsn::fillSheet(d3, rows2, r2);
    // With the "НН" worked row added, the total in row 7, column 10, must read 0,00.
    QCOMPARE(cellText(d3, 7, 10), QStringLiteral("0,00"));

    // Only the difference W - loss of a high-voltage row is held at 0: a row
    // metered on the low-voltage side shows its W in column 10 as it is, a
    // negative correction included.
    const Rows neg = {row("Н", "10", "TM-1000", "НН", "0.7", "0.5", "-5", "35", "0"),
                      row("Н", "10", "TM-1000", "НН", "0.7", "0.5", "-5", "35", "0")};
    const tsn::Result rn = calc(neg);
    QVERIFY(rn.ok);
    QXlsx::Document d4;
    tsn::fillSheet(d4, neg, rn);
    // Two "НН" rows with W −5 keep −5 in column 10, and their total shows −5,00.
    QCOMPARE(d4.read(6, 10).toDouble(), -5.0);
    QCOMPARE(cellText(d4, 7, 10), QStringLiteral("-5,00"));
}

void TestPtsneCalc::sheetThroughWorkbook()
{
    // Skipped when the workbook template is not in the templates directory.
    if (!QFile::exists(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx")))
        QSKIP("the workbook template is not built");
    QVERIFY(m_dir->copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const Rows rows = {workedRow()};
    const tsn::Result r = calc(rows);
    QString name;
    const QString nob = QStringLiteral("Южные ЭС");
    // writeSheet fills the template's "ТСН" sheet and returns the file name through name. The
    // enterprise name goes to cell B2.
    QCOMPARE(tsn::writeSheet(nob, QString::fromUtf8(core::programTitle), 13, 2024, rows, r, &name),
             core::SheetWrite::Ok);
    QXlsx::Document d(name);
    QVERIFY(!d.loadFailed());
    QVERIFY(d.selectSheet(QStringLiteral("ТСН")));
    QCOMPARE(cellText(d, 2, 2), nob);
    QCOMPARE(cellText(d, 6, 14), QStringLiteral("2,71"));
    QCOMPARE(cellText(d, 12, 6), QStringLiteral("35 кВ"));
    const QList<QXlsx::CellRange> first = d.mergedCells();
    // The template's own merged ranges, such as A4:A5, must survive the fill.
    QVERIFY(first.contains(QXlsx::CellRange(QStringLiteral("A4:A5")))); // the template's head

    // Two more runs of three rows: the head's ranges stay, ours are stored once.
    const Rows three = {workedRow(), workedRow(QStringLiteral("ВН")), workedRow()};
    const tsn::Result r3 = calc(three, 13, 2024);
    for (int k = 0; k < 2; ++k)
        QCOMPARE(tsn::writeSheet(nob, QString::fromUtf8(core::programTitle), 13, 2024, three, r3, &name),
                 core::SheetWrite::Ok);
    QXlsx::Document d3(name);
    QVERIFY(d3.selectSheet(QStringLiteral("ТСН")));
    const QList<QXlsx::CellRange> again = d3.mergedCells();
    // After two three-row runs the count matches the one-row run: the template's ranges stay, ours
    // move to row 12 and are stored once, and the one-row range at row 10 is gone.
    QCOMPARE(again.size(), first.size());
    QVERIFY(again.contains(QXlsx::CellRange(QStringLiteral("A4:A5"))));
    QVERIFY(again.contains(QXlsx::CellRange(12, 1, 12, 6)));
    QVERIFY(!again.contains(QXlsx::CellRange(10, 1, 10, 6)));
    QCOMPARE(cellText(d3, 4, 1), QStringLiteral("N п/п"));
}

QTEST_MAIN(TestPtsneCalc)
#include "tst_ptsnecalc.moc"
