// Report page and sheet "Изол.ВЛ" of the insulator-leakage module, built by
// the shared line report from the module's layouts.
#include "PTUVL_ras.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "sheetdump.h"
#include "rowtext.h"
#include "testdir.h"

#include <QtTest>

// Checks the report page and the "Изол.ВЛ" sheet that the shared line report builds from the ptuvl
// layouts, and the same functions with a hand-made five-column layout.
class TstLineReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void page();
    void pageEmptyTable();
    void sheet();
    void sheetShorterSecond();
    void sheetMissing();
    void otherLayout();
    void sheetPinned();
};

namespace {
// The first name needs HTML escaping. The second row uses a comma decimal and 2 days off. The
// third uses "0.0" days, which the sheet does not take as a whole number. The voltages 110, 10 and
// 220 put one row in each of three levels.
const core::Rows kThree{
    {QStringLiteral("ВЛ <1> & \"к\""), "110", "10", "20", "5", "0"},
    {QStringLiteral("ВЛ-2"), "10", "1,5", "0", "0", "2"},
    {QStringLiteral("ВЛ-3"), "220", "1.5", "0", "0", "0.0"},
};
// The name shown in the sheet header; it is also part of the workbook file name.
const QString kNob = QStringLiteral("Южные ЭС");

// The expected form of one value cell in the page rows, as the page builder writes it.
QString cell(const QString &v)
{
    return s3 + v + s2;
}

// Joins the rows with no separator, so a single contains check can span the end of one row and the
// start of the next.
QString joined(const core::ReportPage &p)
{
    return p.rows.join(QString());
}
} // namespace

// Sets up process-wide state once, before the first test slot runs.
void TstLineReport::initTestCase()
{
    core::initProcessGlobals();
}

// Builds the page for January 2024 and checks the title, the caption, both header rows, one data
// row, the total and the level block.
void TstLineReport::page()
{
    const line::Result res = uvl::calculate(kThree, 1, 2024, 2);
    QVERIFY(res.ok);
    // The page is built from the same rows that were calculated, so row values line up with the
    // result by index.
    const core::ReportPage p = line::reportPage(uvl::pageLayout(), kThree, res, 1, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии от токов утечки по изоляторам ВЛ"));
    QCOMPARE(p.caption, QStringLiteral("январь 2024 года"));
    // The first header row spans two rows for the seven input headings, and one cell spans the
    // three loss columns.
    QCOMPARE(p.rows.at(0),
             QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th><th rowspan=\"2\">U "
                            "ном.<br>сети,кВ</th><th rowspan=\"2\">Длина<br>линий,км</th><th "
                            "rowspan=\"2\">Влажные<br>осадки,%</th><th rowspan=\"2\">Туман<br>,%</th><th "
                            "rowspan=\"2\">Откл.<br>дней</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    // The second header row holds only the three sub-headings under the loss columns.
    QCOMPARE(p.rows.at(1), QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>"));
    const QString page = joined(p);
    // A row: number, cells as typed (escaped), min, mean, max.
    QVERIFY(page.contains("<tr>\n" + cell("1") + cell("ВЛ &lt;1&gt; &amp; &quot;к&quot;") + cell("110") + cell("10") +
                          cell("20") + cell("5") + cell("0") + cell("0.89") + cell("1.38") + cell("1.87") + "<tr>"));
    // The second row's length stays "1,5" as typed; it is not reformatted to a point decimal.
    QVERIFY(page.contains(cell("1,5") + cell("0") + cell("0") + cell("2")));
    // Total length 10 + 1.5 + 1.5 = 13.00.
    const QString total = "<tr><th colspan=\"3\"><br> Всего: </th>" + cell("13.00") + "<th colspan=\"3\"> </th>" +
                          cell(QString::number(res.sums.min(), 'f', 2)) + cell(QString::number(res.sums.mean(), 'f', 2)) +
                          cell(QString::number(res.sums.max(), 'f', 2));
    // On failure the whole page is printed, to show where the total row differs.
    QVERIFY2(page.contains(total), qPrintable(page));
    // The level block spans four rows, one per level. The first level takes the 6-10 kV figures,
    // which in kThree come only from the 10 kV line.
    QVERIFY(page.contains("<tr><th colspan=\"5\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
                          "<th colspan=\"2\"><br>6-10 кВ</th>" +
                          cell(QString::number(res.sums.min(1), 'f', 2))));
    // No 35 kV line is in kThree, so that level reads 0.00 three times. The 110 kV level holds
    // only the first row, so its minimum equals that row's 0.89.
    QVERIFY(page.contains("<tr><th colspan=\"2\"><br>             35 кВ           </th>" + cell("0.00") + cell("0.00") +
                          cell("0.00") + "<tr><th colspan=\"2\"><br>           110 кВ           </th>" + cell("0.89")));
    QVERIFY(page.contains("<tr><th colspan=\"2\"><br>           220 кВ            </th>"));
    QVERIFY(page.endsWith("</tr>\n"));
    // Zero rows and empty levels must print as 0.00, never as nan, inf or a negative zero.
    QVERIFY(!page.contains("nan") && !page.contains("inf") && !page.contains("-0.00"));
}

// Month 13 stands for the whole year: the caption becomes "год 2024 года". An empty table gives no
// data rows and a total length of 0.00.
void TstLineReport::pageEmptyTable()
{
    const line::Result res = uvl::calculate({}, 13, 2024, 2);
    const core::ReportPage p = line::reportPage(uvl::pageLayout(), {}, res, 13, 2024);
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    QVERIFY(!joined(p).contains("<tr>\n"));
    QVERIFY(joined(p).contains("<br> Всего: </th>" + cell("0.00")));
}

// Writes the sheet into a workbook made from the copied template, then reads back the cells,
// number types, borders and merges.
void TstLineReport::sheet()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const line::Result res = uvl::calculate(kThree, 5, 2024, 2);
    QVERIFY(res.ok);
    QString book;
    const QString ao = QString::fromUtf8(core::programTitle);
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, ao, 5, 2024, kThree, res, &book), core::SheetWrite::Ok);
    // The workbook name is "Tavel-" plus the name, then "." month "." year and ".xlsx": here month
    // 5 of 2024.
    QCOMPARE(book, QStringLiteral("Tavel-Южные ЭС.5.2024.xlsx"));

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Изол.ВЛ"));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(2, 2).toString(), kNob);
    QCOMPARE(doc.read(2, 3).toString(), ao);
    // The two spaces between the month name and the year are part of the expected text.
    QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("Расчетный период: май  2024"));
    QVERIFY(doc.read(3, 7).toString().startsWith("Дата расчета: "));
    // Table rows from row 7: number as text, voltage and days as whole numbers,
    // length and shares read in single precision and rounded.
    QCOMPARE(doc.read(7, 1), QVariant(QStringLiteral("1")));
    QCOMPARE(doc.read(7, 2).toString(), kThree.at(0).at(0));
    QCOMPARE(doc.read(7, 3).toDouble(), 110.0);
    QCOMPARE(doc.read(8, 4).toDouble(), 1.5);
    QCOMPARE(doc.read(7, 5).toDouble(), 20.0);
    QCOMPARE(doc.read(8, 7).toDouble(), 2.0);
    QCOMPARE(doc.read(9, 7).toDouble(), 0.0); // "0.0" is no whole number
    // Minimum and maximum are compared with the per-row vectors of the result; the mean is checked
    // against the literal 1.38.
    QCOMPARE(doc.read(7, 8).toDouble(), res.dwmn1v.at(0));
    QCOMPARE(doc.read(7, 9).toDouble(), 1.38);
    QCOMPARE(doc.read(7, 10).toDouble(), res.dwmx1v.at(0));
    // Borders: the first data row gets a top border, middle rows only the sides, and the last row
    // a bottom border.
    QCOMPARE(doc.cellFormat(7, 1), F.fmtLRT);
    QCOMPARE(doc.cellFormat(8, 5), F.fmtLR);
    QCOMPARE(doc.cellFormat(9, 10), F.fmtLRB);
    // Total row 10, levels 11 to 14.
    QCOMPARE(doc.read(10, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(10, 4).toDouble(), 13.0);
    QCOMPARE(doc.read(10, 5).toString(), QStringLiteral(" "));
    QCOMPARE(doc.read(10, 9).toDouble(), res.values.at(0));
    QCOMPARE(doc.cellFormat(10, 3), F.fmtLRB);
    // Level rows 11 to 14 have their labels in column 6.
    const QStringList labels{"6-20 кВ", "35-60 кВ", "110-154 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(doc.read(11 + k, 6).toString(), labels.at(k));
        // Each level takes three entries of res.values starting at 3 + 3k, in the order mean, min,
        // max. For example, k = 2 (110-154 kV) reads its mean from index 9 into column 9 and its
        // minimum from index 10 into column 8.
        QCOMPARE(doc.read(11 + k, 8).toDouble(), res.values.at(3 + 3 * k + 1));
        QCOMPARE(doc.read(11 + k, 9).toDouble(), res.values.at(3 + 3 * k));
        // Only the last level row gets the bottom border.
        QCOMPARE(doc.cellFormat(11 + k, 10), k == 3 ? F.fmtLRB : F.fmtLR);
    }
    QCOMPARE(doc.read(11, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // Only the template's heading ranges stay merged.
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 6, qPrintable(m.toString()));
}

// Writes a 40-row table, then a one-row table into the same workbook. Everything the longer table
// left below the shorter one must be cleared, including its merges.
void TstLineReport::sheetShorterSecond()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const QString ao = QString::fromUtf8(core::programTitle);
    // Forty lines at 35 kV, each with length 7.
    const core::Rows many = numberedRows(40, QStringLiteral("ВЛ"), {"35", "7", "0", "0", "0"});
    QString book;
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, ao, 5, 2024, many, uvl::calculate(many, 5, 2024, 2), &book),
             core::SheetWrite::Ok);
    // One row puts its data on row 7, the total on row 8 and the levels on rows 9 to 12.
    const core::Rows one{kThree.at(1)};
    const line::Result res = uvl::calculate(one, 5, 2024, 2);
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, ao, 5, 2024, one, res, &book), core::SheetWrite::Ok);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Изол.ВЛ"));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("ВЛ-2"));
    QCOMPARE(doc.cellFormat(7, 2), F.fmtLRT); // one row: top border only
    QCOMPARE(doc.read(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(9, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // The 40-row write reached row 46 for data, row 47 for the total and rows 48 to 51 for the
    // levels. Checking up to row 52, all ten columns from row 13 on must read as blank.
    for (int r = 13; r <= 7 + 40 + 5; ++r)
        for (int c = 1; c <= 10; ++c)
            QVERIFY2(doc.read(r, c).toString().trimmed().isEmpty(), qPrintable(QString("%1,%2").arg(r).arg(c)));
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 6, qPrintable(m.toString()));
}

// No template is copied, so writeSheet returns TemplateMissing; no workbook-name pointer is
// passed.
void TstLineReport::sheetMissing()
{
    TestDir dir;
    const line::Result res = uvl::calculate(kThree, 5, 2024, 2);
    // The seventh argument is left out here, which is allowed when the book name is not needed.
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, "ao", 5, 2024, kThree, res), core::SheetWrite::TemplateMissing);
}

// The same report functions with the layout of a five-column module (the
// cable-insulation shape): other spans, a sheet from row 6, labels in
// column 5, unrounded level values.
void TstLineReport::otherLayout()
{
    // totalSpan sets the colspan of the "Всего" heading, afterLength is inserted right after the
    // total length cell, and levelSpan sets the colspan of the level heading.
    line::PageLayout pl;
    pl.title = QStringLiteral("T");
    pl.headers = QStringList{"N п/п", "Наименование", "U", "F", "L", "Откл."};
    pl.totalSpan = 4;
    pl.afterLength = QStringLiteral("<th> </th>");
    pl.levelSpan = 4;
    pl.levelLabels = QStringList{"<br>a", "<br>b", "<br>c", "<br>d"};
    pl.lengthColumn = 3;
    // toNumber takes both "2,25" and "1.5", so the total length is 2.25 + 1.5 = 3.75.
    pl.length = [](const QString &t) { return core::toNumber(t); };

    // Nine sheet columns: the number, five input cells, then minimum, mean and maximum. firstRow 6
    // moves the data up one row compared with the ptuvl sheet.
    line::SheetLayout sl;
    sl.sheet = QStringLiteral("КЛ");
    sl.firstRow = 6;
    sl.columns = 9;
    // Maps one input row to the five sheet cells: the name, whole-number voltage and
    // cross-section, a decimal length, and whole-number days.
    sl.cells = [](const QStringList &row) {
        return QVariantList{row.value(0), core::wholeNumber(row.value(1)), core::wholeNumber(row.value(2)),
                            core::toNumber(row.value(3)), core::wholeNumber(row.value(4))};
    };
    sl.lengthColumn = 5;
    sl.rowLength = [](const QStringList &row) { return core::toNumber(row.value(3)); };
    sl.labelColumn = 5;
    sl.levelLabels = QStringList{"6,10,20 кВ", "35-60 кВ", "110-154 кВ", "220-330 кВ"};
    // Only the first level is rounded; the 35 kV value below must appear unrounded as 1.234567.
    sl.roundLevel = {true, false, false, false};
    sl.labelMergeLast = 4;

    const core::Rows rows{{"КЛ-1", "35", "70", "2,25", "0"}, {"КЛ-2", "10", "50", "1.5", "0"}};
    line::Result res;
    // The arguments after the level are mean, min and max: the page shows КЛ-1 as 1.00, 1.23 and
    // 1.50, in the order min, mean, max.
    QVERIFY(line::addRow(res, 0, line::L35, 1.234567, 1.0, 1.5));
    QVERIFY(line::addRow(res, 1, line::L6, 2.0, 1.8, 2.2));
    // No calculate call is made, so the result's values and ok flag are set by hand from the
    // summed rows.
    res.values = res.sums.values();
    res.ok = true;

    // The page takes its lengths through pl.length, giving the total cell 3.75.
    const QString page = line::reportPage(pl, rows, res, 5, 2024).rows.join(QString());
    QVERIFY(page.contains("<tr><th colspan=\"4\"><br> Всего: </th>" + cell("3.75") + "<th> </th>"));
    QVERIFY(page.contains("<th colspan=\"4\" rowspan=\"4\" ><br>В том числе"));
    QVERIFY(page.contains(cell("КЛ-1") + cell("35") + cell("70") + cell("2,25") + cell("0") + cell("1.00") +
                          cell("1.23") + cell("1.50")));

    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString book;
    // Reuses the same template as the ptuvl sheet but writes to the sheet named by the layout.
    QCOMPARE(line::writeSheet(sl, kNob, "ao", 5, 2024, rows, res, &book), core::SheetWrite::Ok);
    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("КЛ"));
    QCOMPARE(doc.read(6, 4).toDouble(), 70.0);
    QCOMPARE(doc.read(7, 5).toDouble(), 1.5);
    QCOMPARE(doc.read(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(8, 5).toDouble(), 3.75);
    QCOMPARE(doc.read(9, 5).toString(), QStringLiteral("6,10,20 кВ"));
    QCOMPARE(doc.read(9, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    QCOMPARE(doc.read(9, 8).toDouble(), 2.0);
    QCOMPARE(doc.read(10, 8).toDouble(), 1.234567); // not rounded
    QCOMPARE(doc.read(12, 5).toString(), QStringLiteral("220-330 кВ"));
    QVERIFY(doc.read(8, 10).toString().isEmpty()); // nothing beyond the module's columns
    // The data starts on row 6, so no merge may reach below the heading rows 1 to 5.
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

// Compares every written cell and format against a pinned listing after a longer table was written
// first.
void TstLineReport::sheetPinned()
{
    // Every cell the shared line writer leaves in "Изол.ВЛ", after a longer
    // table: the cells as the layout gives them, the length total, the level
    // lines and their formats, and no merged range.
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // Twenty rows first, so that rows below the later three-row table held data before the second
    // write.
    const core::Rows many = numberedRows(20, QStringLiteral("ВЛ"), {"35", "7", "0", "0", "0"});
    const QString ao = QStringLiteral("ao");
    QString book;
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, ao, 5, 2024, many, uvl::calculate(many, 5, 2024, 2), &book),
             core::SheetWrite::Ok);
    const line::Result res = uvl::calculate(kThree, 5, 2024, 2);
    QVERIFY(res.ok);
    QCOMPARE(line::writeSheet(uvl::sheetLayout(), kNob, ao, 5, 2024, kThree, res, &book), core::SheetWrite::Ok);
    // Each entry lists a row's cells with their format names. In the level rows the labels carry
    // no format and only the value columns are bordered; the 220-330 kV row closes with a bottom
    // border. "merged: " with nothing after it means no merged range is left.
    const QStringList expected = {
        "7: '1'{LRTc} 'ВЛ <1> & \"к\"'{LRTc} 110{LRTc} 10{LRTc} 20{LRTc} 5{LRTc} 0{LRTc} 0.89{LRTc} 1.38{LRTc} 1.87{LRTc} ~",
        "8: '2'{LRc} 'ВЛ-2'{LRc} 10{LRc} 1.5{LRc} 0{LRc} 0{LRc} 2{LRc} 0.01{LRc} 0.04{LRc} 0.07{LRc} ~",
        "9: '3'{LRBc} 'ВЛ-3'{LRBc} 220{LRBc} 1.5{LRBc} 0{LRBc} 0{LRBc} 0{LRBc} 0.04{LRBc} 0.18{LRBc} 0.31{LRBc} ~",
        "10: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} 13{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 1.09{LRBc} 1.6{LRBc} 2.11{LRBc} ~",
        "11: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} '6-20 кВ'{} {} 0.01{LRc} 0.04{LRc} 0.07{LRc} ~",
        "12: {} {} {} {} {} '35-60 кВ'{} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "13: {} {} {} {} {} '110-154 кВ'{} {} 0.89{LRc} 1.38{LRc} 1.87{LRc} ~",
        "14: {} {} {} {} {} '220-330 кВ'{} {} 0.04{LRBc} 0.18{LRBc} 0.31{LRBc} ~",
        "15-41: {} {} {} {} {} {} {} {} {} {} ~",
        "42: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    // uvl::sheetLayout().sheet gives the sheet name, so the check follows the layout instead of
    // repeating "Изол.ВЛ".
    QVERIFY(sheetIsPinned(book, uvl::sheetLayout().sheet, 7, 11, expected));
}

// Builds the workbook without a GUI application object.
QTEST_GUILESS_MAIN(TstLineReport)
#include "tst_linereport.moc"
