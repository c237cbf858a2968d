// The sheets and report pages of the two modules with level totals, the
// capacitor banks (sheet "БСК") and the shunt reactors (sheet "ШР"), written
// from the calculation's result: cells, formats, the power total, the
// clearing of an earlier, longer table, and the level labels of each.
#include "PBC_ras.h"
#include "PSHR_ras.h"
#include "core/globals.h"
#include "levelsheet.h"
#include "rowtext.h"
#include "sheetdump.h"
#include "testdir.h"

#include <QtTest>

namespace {

// One module: its sheet, its calculation and sheet fill, its table width.
struct Module {
    // Name of the worksheet the module writes into, also passed to SheetRead to read it back.
    QString sheet;
    // Computes the module's result from the rows; it is handed with fill to writeLevelSheet, which
    // writes that result into the sheet.
    LevelCalc calc;
    LevelFill fill;
    // Number of table columns (9 for БСК, 10 for ШР). It is the last column in the border loops,
    // the width of the cleared-area search and the width of the dump.
    int columns;
};

const Module pbcModule{QStringLiteral("БСК"), &bsk::calculate, &bsk::fillSheet, 9};
const Module pshrModule{QStringLiteral("ШР"), &shr::calculate, &shr::fillSheet, 10};

const Module &module(const QString &name)
{
    // Any name other than "pbc" selects the shunt-reactor module, so a misspelt data tag quietly
    // tests ШР.
    return name == QLatin1String("pbc") ? pbcModule : pshrModule;
}

void writeSheet(const Module &m, const core::Rows &rows)
{
    // Each call rewrites the sheet in the current test directory, so a second call must replace
    // whatever the first left.
    writeLevelSheet(m.sheet, m.calc, m.fill, rows);
}

// A cell and the value it must hold: a text, or a number.
struct Cell {
    // Positions as taken by SheetRead::at; the value's type picks the comparison in checkCells.
    int row, column;
    QVariant value;
};

void checkCells(const SheetRead &s, const QList<Cell> &cells)
{
    for (const Cell &c : cells) {
        // Row and column, printed on failure to say which cell differed.
        const QString where = QStringLiteral("%1,%2").arg(c.row).arg(c.column);
        if (c.value.type() == QVariant::String)
            QVERIFY2(s.at(c.row, c.column).toString() == c.value.toString(), qPrintable(where));
        else
            QVERIFY2(s.at(c.row, c.column).toDouble() == c.value.toDouble(), qPrintable(where));
    }
}

// Text heading the level block under the total row, in column 1 of its first line.
const QString kLevelLead = QStringLiteral("В том числе потери, отнесенные к уровню :");

} // namespace

// Registers the list type so QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(QList<Cell>)

class TstLevelReport : public QObject
{
    Q_OBJECT
private slots:
    // Sets up process-wide state once, before any test writes a sheet.
    void initTestCase() { core::initProcessGlobals(); }
    void pbcOneRow();
    void pshrTwoRows();
    void singleRowBorders_data();
    void singleRowBorders();
    void emptyTable_data();
    void emptyTable();
    void shorterTableClears_data();
    void shorterTableClears();
    void sheetPinned_data();
    void sheetPinned();
    void pbcPage();
    void pshrPage();
};

void TstLevelReport::pbcOneRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // Power "2,5" has a comma and hours "100.5" a fraction; the calculation gives zero losses for
    // both, as the row checks below show.
    writeSheet(pbcModule, rowsOf(QStringLiteral("Новая|БСК|2,5|100.5|35")));
    SheetRead s(pbcModule.sheet);
    // The table row: texts, the hours as a whole number, the losses.
    const QVariantList row6 = {QStringLiteral("1"), QStringLiteral("Новая"), QStringLiteral("БСК"),
                               QStringLiteral("2,5"), 0, QStringLiteral("35"), 0.0, 0.0, 0.0};
    // Row 6 holds the only table row: number, name, kind, power as typed, hours, level as text,
    // then minimum, mean and maximum loss.
    for (int c = 1; c <= 9; ++c)
        QCOMPARE(s.at(6, c), row6.at(c - 1));
    // Row 7 is the total row, whose unused cells hold a single space rather than staying empty.
    QCOMPARE(s.at(7, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(s.at(7, 1).toString(), QStringLiteral(" "));
    // Rows 8 to 11 form the level block, with the four level labels in column 5.
    QCOMPARE(s.at(8, 1).toString(), kLevelLead);
    const QStringList labels = {"6-10 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.at(8 + k, 5).toString(), labels.at(k));
    // Border arguments are left, right, top, bottom. Inner level rows have side borders only, and
    // only the last level row closes the block at the bottom.
    QVERIFY(s.borders(10, 8, true, true, false, false));
    QVERIFY(s.borders(11, 8, true, true, false, true));
    // No merged range remains below the headings after writing.
    QCOMPARE(s.mergedBelowHeadings(), 0);
}

void TstLevelReport::pshrTwoRows()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // Row Б is 12.5 at level "330"; both rows land in the levels checked below.
    writeSheet(pshrModule, rowsOf(QStringLiteral("А|1|100|110|8760|110;Б|1|12.5|330|744|330")));
    SheetRead s(pshrModule.sheet);
    const QVariantList row6 = {QStringLiteral("1"), QStringLiteral("А"), 1, 100.0, QStringLiteral("110"), 8760,
                               QStringLiteral("110"), 41.63, 47.30, 52.98};
    for (int c = 1; c <= 10; ++c) {
        QCOMPARE(s.at(6, c), row6.at(c - 1));
        // Top border on the first table row only; the second table row and the total row each end
        // with a bottom border.
        QVERIFY(s.borders(6, c, true, true, true, false));
        QVERIFY(s.borders(7, c, true, true, false, true));
        QVERIFY(s.borders(8, c, true, true, false, true));
    }
    QCOMPARE(s.at(7, 4).toDouble(), 12.5);
    QCOMPARE(s.at(7, 7).toString(), QStringLiteral("330"));
    QCOMPARE(s.at(8, 2).toString(), QStringLiteral("Всего:"));
    // Power total 100 + 12.5 = 112.5, written as a number in the power column.
    QCOMPARE(s.at(8, 4).toDouble(), 112.5);
    // The level column of the total row holds a single space.
    QCOMPARE(s.at(8, 7).toString(), QStringLiteral(" "));
    QCOMPARE(s.at(9, 1).toString(), kLevelLead);
    // ШР labels its lowest level 6-20 кВ where БСК uses 6-10 кВ, and puts the labels in column 6
    // instead of 5.
    const QStringList labels = {"6-20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.at(9 + k, 6).toString(), labels.at(k));
    QCOMPARE(s.at(11, 9).toDouble(), 50.80); // "330" counts in the 110 kV level
    QCOMPARE(s.at(12, 9).toDouble(), 0.0);
    // Level rows have side borders, with the bottom border only on the block's last row, 12.
    QVERIFY(s.borders(11, 10, true, true, false, false));
    QVERIFY(s.borders(12, 10, true, true, false, true));
}

// A single row keeps its top border only; the total row closes the table.
void TstLevelReport::singleRowBorders_data()
{
    // Each data row gives a module key for module() and one table row in that module's field
    // order.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("row");
    QTest::newRow("pbc") << "pbc" << "Новая|БСК|2,5|100.5|35";
    QTest::newRow("pshr") << "pshr" << "А|1|100|110|8760|110";
}

void TstLevelReport::singleRowBorders()
{
    QFETCH(QString, module);
    QFETCH(QString, row);
    const Module &m = ::module(module);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(m, rowsOf(row));
    SheetRead s(m.sheet);
    // Every column up to the module's width is checked on both rows.
    for (int c = 1; c <= m.columns; ++c) {
        // Row 6 is the single table row, row 7 the total row.
        QVERIFY(s.borders(6, c, true, true, true, false));
        QVERIFY(s.borders(7, c, true, true, false, true));
    }
}

void TstLevelReport::emptyTable_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QList<Cell>>("cells");
    // With no rows, the total row moves up to row 6 and the level block starts at row 7, running
    // to row 10; БСК labels sit in column 5.
    QTest::newRow("pbc") << "pbc"
                         << QList<Cell>{{6, 2, QStringLiteral("Всего:")},
                                        {6, 4, 0.0},
                                        {7, 1, kLevelLead},
                                        {10, 5, QStringLiteral("220-330 кВ")},
                                        {10, 8, 0.0}};
    // ШР's labels are in column 6, with 6-20 кВ as the first level.
    QTest::newRow("pshr") << "pshr"
                          << QList<Cell>{{6, 2, QStringLiteral("Всего:")},
                                         {6, 4, 0.0},
                                         {7, 6, QStringLiteral("6-20 кВ")},
                                         {10, 6, QStringLiteral("220-330 кВ")}};
}

void TstLevelReport::emptyTable()
{
    QFETCH(QString, module);
    QFETCH(QList<Cell>, cells);
    const Module &m = ::module(module);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // An empty row list, so the sheet holds only the total row and the level block.
    writeSheet(m, {});
    checkCells(SheetRead(m.sheet), cells);
}

void TstLevelReport::shorterTableClears_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("manyRow"); // %1 the row's number, %2 a power
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<Cell>>("cells");
    // After the 150 rows, А gives 100.1234 × 100 × 0.003 ≈ 30.04 and Б gives 200 × 50 × 0.006 =
    // 60, so the mean total in column 8 is 90.04. The level block then ends at row 12.
    QTest::newRow("pbc") << "pbc" << "ПС %1|СТК|%2|100|110" << "А|БСК|100.1234|100|35;Б|СТК|200|50|110"
                         << QList<Cell>{{7, 2, QStringLiteral("Б")},
                                        {8, 2, QStringLiteral("Всего:")},
                                        {8, 4, 300.1234}, // the power sum, not rounded
                                        {8, 8, 90.04},
                                        {12, 5, QStringLiteral("220-330 кВ")}};
    // Two identical rows. The total mean 94.61 in column 9 is not twice the row value 47.30 shown
    // in pshrTwoRows (94.60).
    QTest::newRow("pshr") << "pshr" << "ПС %1|2|%2|35|744|35" << "А|1|100|110|8760|110;Б|1|100|110|8760|110"
                          << QList<Cell>{{8, 2, QStringLiteral("Всего:")},
                                         {8, 9, 94.61},
                                         {12, 6, QStringLiteral("220-330 кВ")}};
}

void TstLevelReport::shorterTableClears()
{
    QFETCH(QString, module);
    QFETCH(QString, manyRow);
    QFETCH(QString, rows);
    QFETCH(QList<Cell>, cells);
    const Module &m = ::module(module);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QStringList many;
    // 150 rows: row i is named with i and given power i + 1.
    for (int i = 0; i < 150; ++i)
        many << manyRow.arg(i).arg(i + 1);
    // First a long table, then the short one over it; the second write must clear what the first
    // left.
    writeSheet(m, rowsOf(many.join(QLatin1Char(';'))));
    writeSheet(m, rowsOf(rows));
    SheetRead s(m.sheet);
    checkCells(s, cells);
    // The long table used rows 6 to 155, its total row 156 and its level block 157 to 160. Rows 13
    // (after the short table's last level row) to 161 (6 + 150 + 5) must hold nothing across the
    // table width.
    QCOMPARE(s.firstFilled(13, 6 + 150 + 5, m.columns), QString());
    QCOMPARE(s.mergedBelowHeadings(), 0);
}

void TstLevelReport::sheetPinned_data()
{
    // Every cell, format and merged range the writer leaves after a longer
    // table (20 rows of manyRow) followed by a short one.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("manyRow"); // %1 the row's number, %2 a power
    QTest::addColumn<QString>("rows");
    // Each line gives a row number, then each cell's value ('text' or number) with its format
    // letters in braces; a range such as 14-40 stands for identical rows, and ~ marks cells past
    // the used area.
    QTest::addColumn<QStringList>("expected");
    // Row А at level 220 goes to the 220-330 кВ line and Б at 110 to the 110 кВ line. The 35 кВ
    // row Новая has zero losses from its 100.5 hours, so 35 кВ stays 0.
    QTest::newRow("pbc") << "pbc" << "ПС %1|СТК|%2|100|110"
        << "Новая|БСК|2,5|100.5|35;А|БСК|100.1234|100|220;Б|СТК|200|50|110"
        << QStringList{
        "6: '1'{LRTc} 'Новая'{LRTc} 'БСК'{LRTc} '2,5'{LRTc} 0{LRTc} '35'{LRTc} 0{LRTc} 0{LRTc} 0{LRTc} ~",
        "7: '2'{LRc} 'А'{LRc} 'БСК'{LRc} '100.1234'{LRc} 100{LRc} '220'{LRc} 26.43{LRc} 30.04{LRc} 33.64{LRc} ~",
        "8: '3'{LRBc} 'Б'{LRBc} 'СТК'{LRBc} '200'{LRBc} 50{LRBc} '110'{LRBc} 52.8{LRBc} 60{LRBc} 67.2{LRBc} ~",
        "9: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} 300.1234{LRBc} ' '{LRBc} ' '{LRBc} 81.99{LRBc} 90.04{LRBc} 98.09{LRBc} ~",
        "10: 'В том числе потери, отнесенные к уровню :'{} {} {} {} '6-10 кВ'{} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "11: {} {} {} {} '35 кВ'{} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "12: {} {} {} {} '110 кВ'{} {} 52.8{LRc} 60{LRc} 67.2{LRc} ~",
        "13: {} {} {} {} '220-330 кВ'{} {} 26.43{LRBc} 30.04{LRBc} 33.64{LRBc} ~",
        "14-40: {} {} {} {} {} {} {} {} {} ~",
        "41: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    // This manyRow has no %2, so the 20 long-table rows differ only by name. Row Б with level text
    // "6-20" feeds the 6-20 кВ line, and row В with power "2,5" is written with power 0.
    QTest::newRow("pshr") << "pshr" << "ПС %1|1|50|35|200|35"
        << "А|2|100.5|110|100|110;Б|1|50|35|200|6-20;В|3|2,5|220|10|330"
        << QStringList{
        "6: '1'{LRTc} 'А'{LRTc} 2{LRTc} 100.5{LRTc} '110'{LRTc} 100{LRTc} '110'{LRTc} 0.49{LRTc} 0.54{LRTc} 0.59{LRTc} ~",
        "7: '2'{LRc} 'Б'{LRc} 1{LRc} 50{LRc} '35'{LRc} 200{LRc} '6-20'{LRc} 1.06{LRc} 1.2{LRc} 1.34{LRc} ~",
        "8: '3'{LRBc} 'В'{LRBc} 3{LRBc} 0{LRBc} '220'{LRBc} 10{LRBc} '330'{LRBc} 0.04{LRBc} 0.05{LRBc} 0.05{LRBc} ~",
        "9: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} 150.5{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 1.6400000000000001{LRBc} 1.79{LRBc} 1.94{LRBc} ~",
        "10: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} '6-20 кВ'{} {} 1.06{LRc} 1.2{LRc} 1.34{LRc} ~",
        "11: {} {} {} {} {} '35 кВ'{} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "12: {} {} {} {} {} '110 кВ'{} {} 0.54{LRc} 0.59{LRc} 0.63{LRc} ~",
        "13: {} {} {} {} {} '220-330 кВ'{} {} 0{LRBc} 0{LRBc} 0{LRBc} ~",
        "14-40: {} {} {} {} {} {} {} {} {} {} ~",
        "41: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
}

void TstLevelReport::sheetPinned()
{
    QFETCH(QString, module);
    QFETCH(QString, manyRow);
    QFETCH(QString, rows);
    QFETCH(QStringList, expected);
    const Module &m = ::module(module);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << (manyRow.contains(QLatin1String("%2")) ? manyRow.arg(i).arg(i + 1) : manyRow.arg(i));
    writeSheet(m, rowsOf(many.join(QLatin1Char(';'))));
    writeSheet(m, rowsOf(rows));
    SheetRead s(m.sheet);
    // Dumps from row 6 to one row past the last used one and one column past the table, so
    // leftovers just beyond the new table would show.
    QVERIFY(sameDump(sheetDump(s.doc, 6, s.doc.lastUsedRow() + 1, m.columns + 1), expected));
}

void TstLevelReport::pbcPage()
{
    // The name in angle brackets checks HTML escaping; hours 100.5 and power 2,5 check that typed
    // text is reported unchanged.
    const core::Rows rows = rowsOf(QStringLiteral("<ПС>|БСК|100.1234|100.5|35;Б|СТК|2,5|50|220"));
    const bsk::Result r = bsk::calculate(rows);
    QVERIFY(r.ok);
    // Month 13 yields the caption "год 2024 года", while month 5 in pshrPage yields "май".
    const core::ReportPage p = bsk::reportPage(rows, r, 13, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери в батареях конденсаторов "));
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    // The rows are joined so that a check can span row boundaries.
    const QString all = p.rows.join(QString());
    QVERIFY(p.rows.first().startsWith(QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th>")));
    QVERIFY(all.contains(QStringLiteral("&lt;ПС&gt;")));
    QVERIFY(all.contains(QStringLiteral("100.5"))); // hours as typed
    QVERIFY(all.contains(QStringLiteral("2,5")));
    // The power sum in two decimals under the power column, then the two empty cells.
    QVERIFY(all.contains(QStringLiteral("<tr><th colspan=\"3\"><br> Всего: </th>") + s3 + QStringLiteral("100.12") +
                         s2 + QStringLiteral("<th> </th> <th> </th>")));
    // БСК's level lead spans 4 columns and 4 rows, one row per level; its lowest level reads 6-10
    // кВ.
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"4\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :"
                                        "</th><th colspan=\"2\"><br>6-10 кВ</th>")));
    // On the page the highest БСК level is labelled 220 кВ, never 220-330 as on the sheet.
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"2\"><br>           220 кВ          </th>")));
    QVERIFY(!all.contains(QStringLiteral("220-330")));
    QVERIFY(all.endsWith(QStringLiteral("</tr>\n")));
}

void TstLevelReport::pshrPage()
{
    // "А&Б" checks ampersand escaping; the level texts 6-20 and 330 are given as typed.
    const core::Rows rows = rowsOf(QStringLiteral("А&Б|1|100|110|8760|6-20;Б|1|12.5|330|744|330"));
    const shr::Result r = shr::calculate(rows);
    QVERIFY(r.ok);
    const core::ReportPage p = shr::reportPage(rows, r, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии в шунтирующих реакторах "));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));
    const QString all = p.rows.join(QString());
    QVERIFY(p.rows.first().contains(QStringLiteral("<th rowspan=\"2\">Мощность реакторов<br>или группы,МВА</th>")));
    QVERIFY(all.contains(QStringLiteral("А&amp;Б")));
    // The power total is the decimal sum, with two decimals.
    QVERIFY(all.contains(QStringLiteral("<tr><th colspan=\"3\"><br> Всего: </th>") + s3 + QStringLiteral("112.50") +
                         s2 + QStringLiteral("<th> </th> <th> </th> <th> </th>")));
    // ШР's level lead spans 5 columns; the page labels its lowest level 6-10 кВ although its sheet
    // shows 6-20 кВ.
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"5\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :"
                                        "</th><th colspan=\"2\"><br>6-10 кВ</th>")));
    QVERIFY(all.contains(QStringLiteral("<br>           110 кВ         </th>")));
    // Row Б's level text 330 appears as typed.
    QVERIFY(all.contains(s3 + QStringLiteral("330") + s2));
}

QTEST_MAIN(TstLevelReport)
#include "tst_levelreport.moc"
