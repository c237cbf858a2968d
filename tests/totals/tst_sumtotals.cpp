// The totals as plain functions: one results file's values and the totals of
// the current period, the rows of the two page tables and the sheet's cells.
#include "core/globals.h"
#include "sumtotals.h"
#include "testdir.h"

#include <QTest>

using namespace totals;

namespace {

// A results file with the given elements under its root.
QByteArray rezFile(const QString &elements)
{
    // Wraps the given elements in an XML declaration and a REZ root and returns the whole text as
    // UTF-8 bytes.
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n" + elements + "\n</REZ>\n").toUtf8();
}

// Writes the elements as rez3.xml, reads that file with readFile and returns currentTotals of what
// was read. A failed write or read marks the test failed, and the totals of whatever was read are
// still returned.
Totals totalsOf(const QString &elements)
{
    TestDir dir;
    // QVERIFY and QCOMPARE end in a plain return, which cannot stand in a function returning
    // Totals. Inside the lambda, a failure returns only from the lambda.
    [&] { QVERIFY(TestDir::writeAll(QStringLiteral("rez3.xml"), rezFile(elements))); }();
    FileValues f;
    const core::RezLoad r = readFile(QStringLiteral("rez3.xml"), f);
    [&] { QCOMPARE(int(r), int(core::RezLoad::Ok)); }();
    return currentTotals(f);
}

// "sum", "sum.mn", "L6.mx", "pbc", "sum04.mn", "pk110", "ptsnew", "snesr1".
double pick(const Totals &t, const QString &key)
{
    // The text before the first dot names the triple or scalar, and the text after it chooses mn
    // or mx. Any other part, an empty one included, chooses sr; "ptsnew" and "snesr1" are scalars
    // and ignore the part.
    const QString base = key.section(QLatin1Char('.'), 0, 0);
    const QString part = key.section(QLatin1Char('.'), 1, 1);
    if (base == QLatin1String("ptsnew"))
        return t.ptsnew;
    if (base == QLatin1String("snesr1"))
        return t.snesr1;
    // Fixed names are tried first. The two loops then match "L" plus a level suffix, then the
    // component prefixes, and each loop stops once tr is set, so "L6.mx" ends at the level whose
    // suffix is "6".
    const Triple *tr = nullptr;
    if (base == QLatin1String("sum"))
        tr = &t.sum;
    else if (base == QLatin1String("sum04"))
        tr = &t.sum04;
    else if (base == QLatin1String("pk"))
        tr = &t.pk;
    else if (base == QLatin1String("pk110"))
        tr = &t.pk110;
    else if (base == QLatin1String("pk220"))
        tr = &t.pk220;
    for (int l = 0; l < LevelCount && !tr; ++l)
        if (base == QLatin1String("L") + levelSuffix(Level(l)))
            tr = &t.level[l];
    for (int c = 0; c < CompCount && !tr; ++c)
        if (base == compPrefix(Comp(c)))
            tr = &t.comp[c];
    // An unknown key aborts the run with qFatal instead of reading a zero that could pass a check.
    if (!tr)
        qFatal("unknown key %s", qPrintable(key));
    return part == QLatin1String("mn") ? tr->mn : part == QLatin1String("mx") ? tr->mx : tr->sr;
}

// One expected value cell: the text between s3 and s2. cells joins several such cells in order, so
// a row's figures can be written as a list.
QString cell(const QString &text)
{
    return s3 + text + s2;
}
QString cells(const QStringList &texts)
{
    QString s;
    for (const QString &t : texts)
        s += cell(t);
    return s;
}

} // namespace

// Each private slot is a QtTest test function. A slot ending in _data supplies rows, and its
// namesake runs once for each row.
class TstSumTotals : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before any test function.
    void initTestCase() { core::initProcessGlobals(); }
    void totals_data();
    void totals();
    void unreadableFiles();
    void pageTable1();
    void pageTable2();
    void levelOnlyInTable1();
    void range_data();
    void range();
};

// Each row gives the elements of one results file and the figures expected from currentTotals. The
// figures are space-separated key=value pairs, with keys as pick reads them.
void TstSumTotals::totals_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("expected"); // key=value ...

    // The grand band is formed from the spreads of components with a positive mean:
    // sqrt((102-98)^2)/(4*100) = 0.01 gives 98 and 102. L6 stays 0 because only 6 kV attributes
    // feed it.
    QTest::newRow("PBC alone") << "<PBC pbc='100' pbcmn='98' pbcmx='102'/>"
                               << "sum=100 sum.mn=98 sum.mx=102 pbc=100 pbc.mn=98 pbc.mx=102 L6=0 L6.mn=0";
    // Level bands use float factors. a = 4/(4*100) = 0.01 as a float, and (1.0f - 2.0f*a) times
    // 100 gives 98.00000190734863 rather than 98.
    QTest::newRow("PBC at 6-20 kV: single-precision factors")
        << "<PBC pbc6='100' pbcmn6='98' pbcmx6='102'/>"
        << "L6=100 L6.mn=98.00000190734863 L6.mx=101.99999809265137 sum=0 sum.mn=0 sum.mx=0 L35.mn=0";
    // PIRM's mean is 0, so its -50..50 spread leaves the grand band at PBC's 98..102. Its 6 kV
    // spread of 4 still enters L6, and with PBC's zero 6 kV spread this gives the same 98.0000019
    // band.
    QTest::newRow("mean 0 with min != max widens the level band only")
        << "<PBC pbc='100' pbcmn='98' pbcmx='102' pbc6='100' pbcmn6='100' pbcmx6='100'/>"
           "<PIRM pirm='0' pirmmn='-50' pirmmx='50' pirm6='0' pirmmn6='0' pirmmx6='4'/>"
        << "sum=100 sum.mn=98 sum.mx=102 L6=100 L6.mn=98.00000190734863 L6.mx=101.99999809265137";
    // PTSNE's spread of 16 is dropped because its mean is 0, so PG's spread alone makes 98..102.
    QTest::newRow("PTSNE mean 0 leaves the grand band as the others make it")
        << "<PTSNE ptsne='0' ptsnemn='-7' ptsnemx='9'/><PG pg='100' pgmn='98' pgmx='102'/>"
        << "sum=100 sum.mn=98 sum.mx=102";
    // Corona figures stay apart: the grand total and the levels remain 0, and pk, pk110 and pk220
    // are the triples as read.
    QTest::newRow("corona in no total")
        << "<PK pk='900' pkmn='800' pkmx='1000' pk110='300' pkmn110='250' pkmx110='350' pk220='600' "
           "pkmn220='550' pkmx220='650'/>"
        << "sum=0 sum.mn=0 sum.mx=0 L110=0 L220=0 L220.mx=0 pk=900 pk.mn=800 pk.mx=1000 pk110=300 "
           "pk110.mn=250 pk220.mx=650";
    // The 35 kV level adds 5 and -5 to 0. A total that is not above 0 forms no band, so min and
    // max equal the total.
    QTest::newRow("a level summing to 0 keeps min = max = 0")
        << "<PSHR pshr35='5' pshrmn35='1' pshrmx35='9'/><PTR ptr35='-5' ptrmn35='-9' ptrmx35='-1'/>"
        << "L35=0 L35.mn=0 L35.mx=0";
    // -5 is not above 0, so the band collapses onto the total although the read spread is 8.
    QTest::newRow("a negative level total keeps min = max = the total")
        << "<PTR ptr110='-5' ptrmn110='-9' ptrmx110='-1'/>" << "L110=-5 L110.mn=-5 L110.mx=-5";
    // sum04 is pit04's min, mean and max as read, untouched by the 6 kV PBC values. PIT's own mean
    // of 20 still makes the grand total.
    QTest::newRow("0.4 kV is pit04's band as read")
        << "<PIT pit='20' pitmn='15' pitmx='25' pit04='10' pitmn04='7' pitmx04='15'/>"
           "<PBC pbc6='3' pbcmn6='1' pbcmx6='5'/>"
        << "sum04=10 sum04.mn=7 sum04.mx=15 sum=20 pit.mn=15";
    // 12.3456 is read as 12.35, and the grand total adds that rounded value. An empty text, "1,5"
    // and "abc" each read as 0, as does the absent pirmmx.
    QTest::newRow("texts: rounded, empty, decimal comma, missing")
        << "<PBC pbc='12.3456' pbcmn='' pbcmx='1,5'/><PIRM pirm='abc'/>"
        << "pbc=12.35 pbc.mn=0 pbc.mx=0 pirm=0 pirm.mx=0 sum=12.35";
    // ptsnew comes from PTSNE's ssn and snesr1 from SNE's snesr, each at two decimals. The grand
    // total holds only ptsne's mean of 1, so ssn adds nothing to it.
    QTest::newRow("ssn and snesr") << "<PTSNE ptsne='1' ssn='55.556'/><SNE snesr='44.444' wo='9'/>"
                                   << "ptsnew=55.56 snesr1=44.44 sum=1";
    // When an element repeats, the first one is read: pbc and sum are 1, not 2 or 3.
    QTest::newRow("first of two elements counts")
        << "<PBC pbc='1'/><PBC pbc='2'/>" << "pbc=1 sum=1";
}

void TstSumTotals::totals()
{
    QFETCH(QString, elements);
    QFETCH(QString, expected);
    const Totals t = totalsOf(elements);
    // QVERIFY2 returns on the first failing pair, so the message names the first differing key in
    // the order written.
    for (const QString &pair : expected.split(QLatin1Char(' '))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const double want = pair.section(QLatin1Char('='), 1).toDouble();
        const double got = pick(t, key);
        // Both comparisons must hold. Adding 1.0 lets qFuzzyCompare handle a value of 0, which it
        // cannot compare directly, and adding 1e6 bounds the absolute difference near 1e-6.
        // Seventeen significant digits show the float-factor bands in full.
        QVERIFY2(qFuzzyCompare(1.0 + got, 1.0 + want) && qFuzzyCompare(got + 1e6, want + 1e6),
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(key).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17)));
    }
}

// readFile is fed a missing file, XML whose root is never closed, and a directory where the file
// should be. The same FileValues is reused across the three calls.
void TstSumTotals::unreadableFiles()
{
    TestDir dir;
    FileValues f;
    // ssn is set before the read to show that a failed read still leaves the values at 0.
    f.ssn = 5;
    QString error;
    QCOMPARE(int(readFile(QStringLiteral("rez3.xml"), f, &error)), int(core::RezLoad::Missing));
    QCOMPARE(f.ssn, 0.0);
    QVERIFY(loadMessage(QStringLiteral("rez3.xml"), core::RezLoad::Missing, error).contains(QLatin1String("rez3.xml")));

    // The REZ root is left open, so the XML is malformed although a PBC element with pbc=5 comes
    // first. That 5 must not remain in f.
    QVERIFY(TestDir::writeAll(QStringLiteral("rez3.xml"), "<REZ><PBC pbc='5'/>"));
    QCOMPARE(int(readFile(QStringLiteral("rez3.xml"), f, &error)), int(core::RezLoad::Malformed));
    QCOMPARE(f.comp[Pbc].total.sr, 0.0);
    QVERIFY(!error.isEmpty());

    // A directory named like a results file cannot be read as one, and readFile reports it as
    // Unreadable.
    QVERIFY(QDir().mkdir(QStringLiteral("rez4.xml")));
    QCOMPARE(int(readFile(QStringLiteral("rez4.xml"), f, &error)), int(core::RezLoad::Unreadable));
}

// Distinct values in every triple show which field each cell prints. Every figure is printed with
// two decimals, e.g. 2.334 as 2.33, 103.996 as 104.00 and 0.004 as 0.00.
void TstSumTotals::pageTable1()
{
    Totals t;
    for (int c = 0; c < CompCount; ++c)
        t.comp[c] = {c + 0.111, c + 1.222, c + 2.334};
    t.sum = {101.5, 102.004, 103.996};
    t.sum04 = {-1.5, 0.004, 2};
    t.level[L6] = {6.1, 6.2, 6.3};
    t.level[L220] = {22.1, 22.2, 22.3};
    t.ptsnew = 55.556;
    t.snesr1 = 44.444;
    t.pk110 = {1.1, 1.2, 1.3};
    t.pk220 = {2.1, 2.2, 2.3};
    t.pk = {3.1, 3.2, 3.3};

    // The current and range forms are checked against the same header and the same rows below. Row
    // 4 and sections II and III are checked separately for each form.
    const QString cur = totals::pageTable1(t, PageKind::Current).join(QString());
    const QString range = totals::pageTable1(t, PageKind::Range).join(QString());
    const QString head = "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\"> Составляющая потерь электроэнергии </th>"
                         "<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th><tr><th>мин.</th><th>средн.</th>"
                         "<th>макс.</th><tr><th align='left' colspan=\"5\"><br>I. Потери электроэнергии в "
                         "оборудовании сетей и подстанций</th><tr><td>1.</td><td>В трансформаторах собственных "
                         "нужд</td>" + cells({"0.11", "1.22", "2.33"}) + "</tr>";
    QVERIFY(cur.startsWith(head));
    QVERIFY(range.startsWith(head));

    // The unset 35 and 110 kV levels print 0.00. Both Всего rows print the stored total, not a sum
    // of the rows above: corona shows t.pk's 3.10, not 1.10 + 2.10.
    const QStringList rows = {
        "<tr><td>2.</td><td>В синхронных компенсаторах и генераторах                       </td>" +
            cells({"1.11", "2.22", "3.33"}) + "</tr>",
        "<tr><td>3.</td><td>В батареях конденсаторов</td>" + cells({"2.11", "3.22", "4.33"}) + "</tr>",
        "<tr><td>5.</td><td>В шунтирующих реакторах </td>" + cells({"4.11", "5.22", "6.33"}) + "</tr>",
        "<tr><td>6.</td><td>В токоограничивающих реакторах </td>" + cells({"5.11", "6.22", "7.33"}) + "</tr>",
        "<tr><td>7.</td><td>В трансфор-рах дугогасящих реакторов *</td>" + cells({"6.11", "7.22", "8.33"}) + "</tr>",
        "<tr><td>8.</td><td>В изоляции кабельных линий *</td>" + cells({"7.11", "8.22", "9.33"}) + "</tr>",
        "<tr><td>9.</td><td>От  токов утечки по изоляторам ВЛ *</td>" + cells({"8.11", "9.22", "10.33"}) + "</tr>",
        "<tr><td>10.</td><td>Расход на плавку гололеда *</td>" + cells({"9.11", "10.22", "11.33"}) + "</tr>"
            "<tr><td colspan=\"2\">Всего: </td>" + cells({"101.50", "102.00", "104.00"}) +
            "<tr><td colspan=\"2\">Суммарные потери:            0.4 кВ</td>" + cells({"-1.50", "0.00", "2.00"}) +
            "<tr><td colspan=\"2\">                                      6-20 кВ </td>" + cells({"6.10", "6.20", "6.30"}) +
            "<tr><td colspan=\"2\">                                         35 кВ </td>" + cells({"0.00", "0.00", "0.00"}) +
            "<tr><td colspan=\"2\">                                        110 кВ </td>" + cells({"0.00", "0.00", "0.00"}) +
            "<tr><td colspan=\"2\">                                        220 кВ </td>" +
            cells({"22.10", "22.20", "22.30"}) + "</tr>\n",
        "<tr><th align='left' colspan=\"5\"><br>IV. Потери электроэнергии на корону, тыс.кВтч</th>"
        "<tr><td>1.</td><td> В линиях 110-154 кВ:</td>" + cells({"1.10", "1.20", "1.30"}) + "</tr>"
        "<tr><td>2.</td><td> В линиях 220-330 кВ:</td>" + cells({"2.10", "2.20", "2.30"}) + "</tr>"
        "<tr><td colspan=\"2\">Всего: </td>" + cells({"3.10", "3.20", "3.30"}) + "</tr>"
        "<tr><th align='left' colspan=\"5\" ><br>V. Структура технических потерь по уровням напряжения,"
        "тыс.кВт.ч</th></tr>",
    };
    for (const QString &r : rows) {
        QVERIFY2(cur.contains(r), qPrintable(r));
        QVERIFY2(range.contains(r), qPrintable(r));
    }
    // The current form ends with the section V heading.
    QVERIFY(cur.endsWith(rows.last()));

    // Row 4, II and III: the current period's and a range's forms.
    const QString row4 = "<tr><td>4.</td><td>В ТТ, ТН, счетчиках, УПВЧ, ОПН, РВ, СППС</td>";
    // Row 4 prints comp 3. The range form puts 152 spaces and a closing </td> after the label.
    QVERIFY(cur.contains(row4 + cells({"3.11", "4.22", "5.33"}) + "</tr>"));
    QVERIFY(range.contains(row4 + QString(152, ' ') + "</td>" + cells({"3.11", "4.22", "5.33"}) + "</tr>"));
    const QString two = "<br>II. Расход на собств. нужды ПС  ( с учетом потерь в ТСН ) </th>";
    const QString three = "<br>III. Нормативный расход на собственные нужды ПС  </th>";
    // In the current form, sections II and III span three columns and are followed by the value
    // and an empty cell. In the range form they span two columns, with a blank cell before the
    // value.
    QVERIFY(cur.contains("</tr>\n<tr><th align='left' colspan=\"3\">" + two + cells({"55.56", ""}) +
                         "<tr><th align='left' colspan=\"3\">" + three + cells({"44.44", ""}) + "<tr><th"));
    QVERIFY(range.contains("</tr>\n<tr><th align='left' colspan=\"2\">" + two + "<td> </td>" + cell("55.56") +
                           "<tr><th align='left' colspan=\"2\">" + three + "<td> </td>" + cell("44.44") + "<tr><th"));
}

// The structure table takes its per-level values from compLevel and group. In these rows,
// component rows print a bare 0 in the 0.4 kV column, and only group rows carry a value there.
void TstSumTotals::pageTable2()
{
    Totals t;
    // Row 1 rounds each level's Pbc and Pirm before adding them. Its Всего rounds the unrounded
    // 1.004 + 2.004 + 0.5 = 3.508 to 3.51.
    t.compLevel[Pbc][L220] = 1.004;
    t.compLevel[Pirm][L220] = 2.004; // 1.00 + 2.00 shown, Всего of the unrounded 3.008
    t.compLevel[Pbc][L6] = 0.5;
    // 0.004 prints as 0.00 in its row but still counts in the 220-330 Итого.
    t.compLevel[Pshr][L220] = 0.004;
    t.compLevel[Ptr][L220] = 0.004;
    t.compLevel[Ptr][L35] = 7;
    t.compLevel[Ptukl][L220] = 12;
    t.compLevel[Pg][L110] = 3.25;
    t.compLevel[Ptuvl][L6] = -1.5;
    // Tt lands in row 5 with 1.50 at 220 kV and 0.25 at 0.4 kV, totalling 1.75. Ch lands in row 7,
    // and Pr in row 11 at 0.4 kV.
    t.group[Tt][G04] = 0.25;
    t.group[Tt][G220] = 1.5;
    t.group[Pr][G04] = 0.75;
    t.group[Ch][G35] = 0.333;

    const QString page = totals::pageTable2(t, PageKind::Current).join(QString());
    const QString header = "<tr><th>Nп/п</th><th>Оборудование / Напряжение сети,кВ </th><th>220-330</th>"
                           "<th>110-150</th><th>27-60</th><th>1-20</th><th> 0.4 </th><th>Всего</th></tr>";
    // The other Итого cells: 110-150 is 3.25, 27-60 is 7 + 0.333 = 7.333, 1-20 is 0.5 - 1.5 =
    // -1.00 and 0.4 is 0.25 + 0.75 = 1.00. The whole is 16.516 + 3.25 + 7.333 - 1 + 1 = 27.099,
    // printed as 27.10.
    const QString expected =
        header + "<tr><td>1.</td><td>Компенсирующие устройства </td>" +
        cells({"3.00", "0.00", "0.00", "0.50", "0", "3.51"}) +
        "<tr><td>2.</td><td>Шунтирующие реакторы </td>" + cells({"0.00", "0.00", "0.00", "0.00", "0", "0.00"}) +
        "<tr><td>3.</td><td>Токоограничивающие реакторы </td>" + cells({"0.00", "0.00", "7.00", "0.00", "0", "7.00"}) +
        "<tr><td>4.</td><td>Трансформаторы дугогасящих реакторов </td>" +
        cells({"0.00", "0.00", "0.00", "0.00", "0", "0.00"}) +
        "<tr><td>5.</td><td>Измерительные трансформаторы тока </td>" +
        cells({"1.50", "0.00", "0.00", "0.00", "0.25", "1.75"}) +
        "<tr><td>6.</td><td>Измерительные трансформаторы напряжения </td>" +
        cells({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}) +
        "<tr><td>7.</td><td>Счетчики прямого включения </td>" +
        cells({"0.00", "0.00", "0.33", "0.00", "0.00", "0.33"}) +
        "<tr><td>8.</td><td>УПВЧ </td>" + cells({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}) +
        "<tr><td>9.</td><td>ОПН </td>" + cells({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}) +
        "<tr><td>10.</td><td>РВ </td>" + cells({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}) +
        "<tr><td>11.</td><td>СППС </td>" + cells({"0.00", "0.00", "0.00", "0.00", "0.75", "0.75"}) +
        "<tr><td>12.</td><td>Токи утечки по изоляторам ВЛ </td>" +
        cells({"0.00", "0.00", "0.00", "-1.50", "0", "-1.50"}) +
        "<tr><td>13.</td><td>Расход на плавку гололеда </td>" + cells({"0.00", "3.25", "0.00", "0.00", "0", "3.25"}) +
        "<tr><td>14.</td><td>Потери в изоляции кабельных линий </td>" +
        cells({"12.00", "0.00", "0.00", "0.00", "0", "12.00"}) +
        // Итого adds unrounded values: 220-330 is 1.004 + 2.004 + 0.004 + 0.004 + 12 + 1.5 = 16.52, while
        // the printed cells of that column add up to 16.50.
        "<tr><th colspan=\"2\">Итого </th>" + cells({"16.52", "3.25", "7.33", "-1.00", "1.00", "27.10"});
    QCOMPARE(page, expected);
    // The range form of table 2 must match the current form exactly.
    QCOMPARE(totals::pageTable2(t, PageKind::Range).join(QString()), expected);
}

void TstSumTotals::levelOnlyInTable1()
{
    // The auxiliary transformers' level losses enter the level totals of
    // table 1; the structure table has no row for them.
    const Totals t = totalsOf("<PTSNE ptsne='7.25' ptsnemn='7' ptsnemx='7.5' ptsne6='7.25' ptsnemn6='7' "
                              "ptsnemx6='7.5'/>");
    // For the 6 kV band, s = 7.25, the spread is 0.5 and a = 0.5/29. 7.25*(1 ∓ 2a) is then 7.25 ∓
    // 0.25, printed as 7.00 and 7.50.
    const QString t1 = totals::pageTable1(t, PageKind::Current).join(QString());
    QVERIFY(t1.contains("6-20 кВ </td>" + cell("7.00") + cell("7.25") + cell("7.50")));
    const QString t2 = totals::pageTable2(t, PageKind::Current).join(QString());
    // Table 2 shows none of it, so its Итого row is all zeros.
    QVERIFY(!t2.contains("7.25"));
    QVERIFY(t2.endsWith(cells({"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"})));
}

// Each row lists one or more results files and the figures expected from rangeTotals over them.
void TstSumTotals::range_data()
{
    QTest::addColumn<QString>("files"); // the elements of each file, files separated by "|"
    QTest::addColumn<QString>("expected");

    // In a range, even one period gets a computed band. A spread of 2 gives a = 2/(4*10) = 0.05 as
    // a float, and (1 - 0.1f)*10 is 8.999999761581421, not the 9 read.
    QTest::newRow("one period 10/9/11")
        << "<PBC pbc='10' pbcmn='9' pbcmx='11'/>"
        << "pbc=10 pbc.mn=8.999999761581421 pbc.mx=11.00000023841858 sum.mn=8.999999761581421 sum.mx=11.00000023841858";
    // The means add to 40 and the squared spreads to 4 + 4 = 8. a = sqrt(8)/160 ≈ 0.0177, so 40*(1
    // ∓ 2a) ≈ 38.5858 and 41.4142.
    QTest::newRow("two files add, spreads too")
        << "<PBC pbc='10' pbcmn='9' pbcmx='11'/>|<PBC pbc='30' pbcmn='29' pbcmx='31'/>"
        << "pbc=40 sum=40 pbc.mn=38.585786819458008 pbc.mx=41.414213180541992";
    // A file with mean 0 adds no spread of its own, so the band is the first file's alone.
    QTest::newRow("a later PTSNE mean 0 adds no spread")
        << "<PTSNE ptsne='10' ptsnemn='9' ptsnemx='11'/>|<PTSNE ptsne='0' ptsnemn='-5' ptsnemx='5'/>"
        << "ptsne=10 ptsne.mn=8.999999761581421 ptsne.mx=11.00000023841858 sum.mn=8.999999761581421";
    // The same holds for pk110. pk is pk110 + pk220 = 5, and corona stays out of the grand total.
    QTest::newRow("pk110 0 adds no 110 kV spread")
        << "<PK pk110='5' pkmn110='5' pkmx110='5'/>|<PK pk110='0' pkmn110='-3' pkmx110='3'/>"
        << "pk110=5 pk110.mn=5 pk110.mx=5 pk=5 sum=0";
    // In a range, pk is pk110 + pk220 = 10, not the pk attribute's 999. Its band uses pk's spread
    // of 4: a = 4/40 = 0.1, so (1 - 0.2f)*10 = 8.0000001192092896. pk220 has no spread and stays
    // 6..6.
    QTest::newRow("corona total: the two classes, band of its own spread")
        << "<PK pk='999' pkmn='8' pkmx='12' pk110='4' pk220='6'/>"
        << "pk=10 pk.mn=8.0000001192092896 pk.mx=12.000000476837158 pk220=6 pk220.mn=6";
    // Level spreads count whatever the mean. PIRM's 6 kV spread of 4 with mean 0 widens L6 to
    // 98.0000019..101.9999981.
    QTest::newRow("level spread at mean 0 still counts")
        << "<PBC pbc6='100' pbcmn6='100' pbcmx6='100'/>|<PIRM pirm6='0' pirmmn6='-2' pirmmx6='2'/>"
        << "L6=100 L6.mn=98.00000190734863 L6.mx=101.99999809265137";
    // 0.4 kV gets a band from pit04's spread, by the same float factors.
    QTest::newRow("0.4 kV gets its own band")
        << "<PIT pit04='10' pitmn04='9' pitmx04='11'/>"
        << "sum04=10 sum04.mn=8.999999761581421 sum04.mx=11.00000023841858";
    // Each file's 1.005 is read as 1, so two files give 2.
    QTest::newRow("1.005 reads 1.0") << "<PBC pbc='1.005'/>|<PBC pbc='1.005'/>" << "pbc=2 sum=2";
    // ssn and snesr are summed over the files: ssn gives 1.25 + 3 = 4.25. The second file has no
    // SNE and adds 0.
    QTest::newRow("auxiliary consumption and norms summed")
        << "<PTSNE ssn='1.25'/><SNE snesr='2.5'/>|<PTSNE ssn='3'/>" << "ptsnew=4.25 snesr1=2.5 sum=0";
    // A summed total that is not above 0 gets no band.
    QTest::newRow("a negative total keeps min = max") << "<PTR ptr='-1.5' ptrmn='-2' ptrmx='-1'/>"
                                                      << "ptr=-1.5 ptr.mn=-1.5 ptr.mx=-1.5 sum=-1.5 sum.mn=-1.5";
    // An empty string means no file at all, so every figure is 0.
    QTest::newRow("no file") << "" << "sum=0 sum.mn=0 pk=0 L220=0";
}

void TstSumTotals::range()
{
    QFETCH(QString, files);
    QFETCH(QString, expected);
    QVector<FileValues> values;
    TestDir dir;
    // Splitting an empty string yields one empty part, which would write a file with no elements.
    // The check keeps "no file" an empty vector.
    if (!files.isEmpty()) {
        for (const QString &elements : files.split(QLatin1Char('|'))) {
            // Every file reuses the name rez.xml. Each one is read before the next overwrites it,
            // and its values are appended in order.
            QVERIFY(TestDir::writeAll(QStringLiteral("rez.xml"), rezFile(elements)));
            FileValues f;
            QCOMPARE(int(readFile(QStringLiteral("rez.xml"), f)), int(core::RezLoad::Ok));
            values << f;
        }
    }
    const Totals t = rangeTotals(values);
    for (const QString &pair : expected.split(QLatin1Char(' '))) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const double want = pair.section(QLatin1Char('='), 1).toDouble();
        const double got = pick(t, key);
        // The tolerance is 1e-12 relative, and 1e-12 absolute when the expected value is under 1
        // in magnitude.
        QVERIFY2(qAbs(got - want) < 1e-12 * qMax(1.0, qAbs(want)),
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(key).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17)));
    }
}

QTEST_MAIN(TstSumTotals)
#include "tst_sumtotals.moc"
