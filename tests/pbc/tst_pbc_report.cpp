// The capacitor-bank sheet "БСК" and report page, written from the
// calculation's result: cells, formats, the clearing of an earlier, longer
// table, and the level labels of each.
#include "PBC_ras.h"
#include "levelsheet.h"
#include "rowtext.h"
#include "testdir.h"
#include "sheetdump.h"
#include "core/globals.h"

#include <QtTest>

namespace {

// Every test in this file writes the "БСК" sheet only through this helper, and the Sheet reader
// below opens the same sheet name, so the two names must stay the same.
void writeSheet(const core::Rows &rows)
{
    writeLevelSheet(QStringLiteral("БСК"), &bsk::calculate, &bsk::fillSheet, rows);
}

// Reads the "БСК" sheet back from the book in the current test directory; tests build it after
// writeSheet so it sees the last write.
struct Sheet : SheetRead {
    Sheet() : SheetRead(QStringLiteral("БСК")) {}
};

// Builds n rows joined by ';', each row's fields split by '|'; row i is named "ПС i" with power i
// + 1, so many(2) gives "ПС 0|СТК|1|100|110;ПС 1|СТК|2|100|110". The tests use it to leave a long
// table on the sheet before writing a short one.
QString many(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("ПС %1|СТК|%2|100|110").arg(i).arg(i + 1);
    return rows.join(QLatin1Char(';'));
}

} // namespace

class TstPbcReport : public QObject
{
    Q_OBJECT
private slots:
    // Process-wide settings are set once, before any test slot writes or reads a book.
    void initTestCase() { core::initProcessGlobals(); }
    void oneRow();
    void emptyTable();
    void shorterTableClears();
    void page();
    void sheetPinned();
};

// With one input row, the table row is 6, the total is row 7 and the four level rows are 8 to 11.
void TstPbcReport::oneRow()
{
    TestDir dir;
    // Each test copies a fresh template into its own directory, so no sheet content carries over
    // from another test.
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(rowsOf(QStringLiteral("Новая|БСК|2,5|100.5|35")));
    Sheet s;
    // The table row: texts, the hours as a whole number, the losses.
    const QVariantList row6 = {QStringLiteral("1"), QStringLiteral("Новая"), QStringLiteral("БСК"),
                               QStringLiteral("2,5"), 0, QStringLiteral("35"), 0.0, 0.0, 0.0};
    // Columns 1 to 9 are compared against row6 at index c - 1.
    for (int c = 1; c <= 9; ++c) {
        QCOMPARE(s.at(6, c), row6.at(c - 1));
        QVERIFY(s.borders(6, c, true, true, true, false)); // a single row keeps its top border only
        QVERIFY(s.borders(7, c, true, true, false, true)); // the total row closes the table
    }
    QCOMPARE(s.at(7, 2).toString(), QStringLiteral("Всего:"));
    // The total row's number cell holds a single space, not an empty value.
    QCOMPARE(s.at(7, 1).toString(), QStringLiteral(" "));
    QCOMPARE(s.at(8, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // The level labels stand in column 5, one per row from 8 to 11, in this order.
    const QStringList labels = {"6-10 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.at(8 + k, 5).toString(), labels.at(k));
    // Among the level rows, only the last, 11, has the fourth border flag set, like the total row
    // in the loop above.
    QVERIFY(s.borders(10, 8, true, true, false, false));
    QVERIFY(s.borders(11, 8, true, true, false, true));
    // No merged ranges may be left below the heading rows.
    QCOMPARE(s.mergedBelowHeadings(), 0);
}

// With no rows, the total moves up to row 6 and the level rows to 7 to 10.
void TstPbcReport::emptyTable()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet({});
    Sheet s;
    QCOMPARE(s.at(6, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(s.at(6, 4).toDouble(), 0.0);
    QCOMPARE(s.at(7, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    QCOMPARE(s.at(10, 5).toString(), QStringLiteral("220-330 кВ"));
    QCOMPARE(s.at(10, 8).toDouble(), 0.0);
}

// A 150-row table is written first, then a 2-row table into the same book, and the second write
// must clear everything the first left below its own end.
void TstPbcReport::shorterTableClears()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(rowsOf(many(150)));
    writeSheet(rowsOf(QStringLiteral("А|БСК|100.1234|100|35;Б|СТК|200|50|110")));
    Sheet s;
    // Two rows fill 6 and 7, so the total is row 8 and the levels are rows 9 to 12.
    QCOMPARE(s.at(7, 2).toString(), QStringLiteral("Б"));
    QCOMPARE(s.at(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(s.at(8, 4).toDouble(), 300.1234); // the power sum, not rounded
    // Column 8 of the total row holds the sum of the rows' values in that column, compared
    // exactly.
    QCOMPARE(s.at(8, 8).toDouble(), 90.04);
    QCOMPARE(s.at(12, 5).toString(), QStringLiteral("220-330 кВ"));
    // The 150-row table ran from row 6 to 155, with its total on 156 and its levels on 157 to 160,
    // so the range from row 13 to 6 + 150 + 5 = 161 covers all of it; nothing may remain there.
    QCOMPARE(s.firstFilled(13, 6 + 150 + 5, 9), QString());
    QCOMPARE(s.mergedBelowHeadings(), 0);
}

void TstPbcReport::page()
{
    // The name "<ПС>" checks HTML escaping and "2,5" checks a comma power kept as typed; the 220
    // row puts a loss at that level.
    const core::Rows rows = rowsOf(QStringLiteral("<ПС>|БСК|100.1234|100.5|35;Б|СТК|2,5|50|220"));
    const bsk::Result r = bsk::calculate(rows);
    QVERIFY(r.ok);
    // Period 13 is the whole year, which gives the caption "год 2024 года".
    const core::ReportPage p = bsk::reportPage(rows, r, 13, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери в батареях конденсаторов "));
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    const QString all = p.rows.join(QString());
    QVERIFY(p.rows.first().startsWith(QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th>")));
    QVERIFY(all.contains(QStringLiteral("&lt;ПС&gt;")));
    QVERIFY(all.contains(QStringLiteral("100.5"))); // hours as typed
    QVERIFY(all.contains(QStringLiteral("2,5")));
    // The power sum in two decimals under the power column, then the two empty cells.
    QVERIFY(all.contains(QStringLiteral("<tr><th colspan=\"3\"><br> Всего: </th>") + s3 + QStringLiteral("100.12") +
                         s2 + QStringLiteral("<th> </th> <th> </th>")));
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"4\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :"
                                        "</th><th colspan=\"2\"><br>6-10 кВ</th>")));
    // The page labels the last level "220 кВ", while the sheet uses "220-330 кВ", as the next
    // check confirms.
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"2\"><br>           220 кВ          </th>")));
    QVERIFY(!all.contains(QStringLiteral("220-330")));
    QVERIFY(all.endsWith(QStringLiteral("</tr>\n")));
}

void TstPbcReport::sheetPinned()
{
    // Every cell the writer leaves, after a longer table.
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(rowsOf(many(20)));
    writeSheet(rowsOf(QStringLiteral("Новая|БСК|2,5|100.5|35;А|БСК|100.1234|100|220;Б|СТК|200|50|110")));
    Sheet s;
    const QStringList expected = {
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
    // The dump runs from row 6 to one row past the last used row and covers 10 columns, so both
    // the leftover formatted rows and the first untouched row are pinned.
    QVERIFY(sameDump(sheetDump(s.doc, 6, s.doc.lastUsedRow() + 1, 10), expected));
}

QTEST_MAIN(TstPbcReport)
#include "tst_pbc_report.moc"
