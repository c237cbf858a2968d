// The shunt-reactor sheet "ШР" and report page, written from the
// calculation's result: cells, formats, the power total, the clearing of an
// earlier, longer table, and the level labels of each.
#include "PSHR_ras.h"
#include "core/globals.h"
#include "levelsheet.h"
#include "rowtext.h"
#include "testdir.h"
#include "sheetdump.h"

#include <QtTest>

namespace {

// Routes the rows through shr::calculate and shr::fillSheet onto the sheet "ШР".
void writeSheet(const core::Rows &rows)
{
    writeLevelSheet(QStringLiteral("ШР"), &shr::calculate, &shr::fillSheet, rows);
}

// Reads the "ШР" sheet as it stands when constructed, so it is built only after writeSheet has
// run.
struct Sheet : SheetRead {
    Sheet() : SheetRead(QStringLiteral("ШР")) {}
};

} // namespace

class TstPshrReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void twoRows();
    void singleRowBorders();
    void emptyTable();
    void shorterTableClears();
    void page();
    void sheetPinned();
};

// Data start at row 6 in ten columns: number, name, groups, power, UNOM, hours, UNOM2, then
// minimum, mean and maximum. The total row follows the last data row, and four level rows come
// after it.
void TstPshrReport::twoRows()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(rowsOf(QStringLiteral("А|1|100|110|8760|110;Б|1|12.5|330|744|330")));
    Sheet s;
    const QVariantList row6 = {QStringLiteral("1"), QStringLiteral("А"), 1, 100.0, QStringLiteral("110"), 8760,
                               QStringLiteral("110"), 41.63, 47.30, 52.98};
    for (int c = 1; c <= 10; ++c) {
        QCOMPARE(s.at(6, c), row6.at(c - 1));
        // The border flags match the dump letters L, R, T, B. The first data row has a top border
        // and no bottom one, while the last data row and the total row each have a bottom border.
        QVERIFY(s.borders(6, c, true, true, true, false));
        QVERIFY(s.borders(7, c, true, true, false, true));
        QVERIFY(s.borders(8, c, true, true, false, true));
    }
    QCOMPARE(s.at(7, 4).toDouble(), 12.5);
    QCOMPARE(s.at(7, 7).toString(), QStringLiteral("330"));
    QCOMPARE(s.at(8, 2).toString(), QStringLiteral("Всего:"));
    // The power total 100 + 12.5 sits in column 4, and the total row's UNOM2 cell holds a single
    // space.
    QCOMPARE(s.at(8, 4).toDouble(), 112.5);
    QCOMPARE(s.at(8, 7).toString(), QStringLiteral(" "));
    QCOMPARE(s.at(9, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    const QStringList labels = {"6-20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(s.at(9 + k, 6).toString(), labels.at(k));
    // The 110 row gives 47.304 and the 330 row gives 4.7 kW × 744 h = 3.4968; together they make
    // 50.80.
    QCOMPARE(s.at(11, 9).toDouble(), 50.80); // "330" counts in the 110 kV level
    QCOMPARE(s.at(12, 9).toDouble(), 0.0);
    QVERIFY(s.borders(11, 10, true, true, false, false));
    QVERIFY(s.borders(12, 10, true, true, false, true));
}

// With one data row, that row gets the top border but no bottom, and the total row directly below
// closes the table.
void TstPshrReport::singleRowBorders()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet(rowsOf(QStringLiteral("А|1|100|110|8760|110")));
    Sheet s;
    for (int c = 1; c <= 10; ++c) {
        QVERIFY(s.borders(6, c, true, true, true, false));
        QVERIFY(s.borders(7, c, true, true, false, true));
    }
}

// With no rows the total moves up to row 6, and the level labels occupy rows 7 to 10.
void TstPshrReport::emptyTable()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    writeSheet({});
    Sheet s;
    QCOMPARE(s.at(6, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(s.at(6, 4).toDouble(), 0.0);
    QCOMPARE(s.at(7, 6).toString(), QStringLiteral("6-20 кВ"));
    QCOMPARE(s.at(10, 6).toString(), QStringLiteral("220-330 кВ"));
}

// Writes 150 rows and then 2 onto the same sheet, so the second write must leave nothing of the
// first below its own block.
void TstPshrReport::shorterTableClears()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("ПС %1|2|%2|35|744|35").arg(i).arg(i + 1);
    writeSheet(rowsOf(many.join(QLatin1Char(';'))));
    writeSheet(rowsOf(QStringLiteral("А|1|100|110|8760|110;Б|1|100|110|8760|110")));
    Sheet s;
    QCOMPARE(s.at(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(s.at(8, 9).toDouble(), 94.61);
    QCOMPARE(s.at(12, 6).toString(), QStringLiteral("220-330 кВ"));
    // Rows 13 to 161 (6 + 150 rows + the total and four level rows) must be empty across ten
    // columns.
    QCOMPARE(s.firstFilled(13, 6 + 150 + 5, 10), QString());
    // The merged ranges of the old, lower level block must be gone as well.
    QCOMPARE(s.mergedBelowHeadings(), 0);
}

void TstPshrReport::page()
{
    // The '&' in the name checks HTML escaping. Row A's UNOM2 of 6-20 and row B's 330 feed the
    // level lines.
    const core::Rows rows = rowsOf(QStringLiteral("А&Б|1|100|110|8760|6-20;Б|1|12.5|330|744|330"));
    const shr::Result r = shr::calculate(rows);
    QVERIFY(r.ok);
    // Month 5 and year 2024 become the caption "май 2024 года".
    const core::ReportPage p = shr::reportPage(rows, r, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии в шунтирующих реакторах "));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));
    const QString all = p.rows.join(QString());
    QVERIFY(p.rows.first().contains(QStringLiteral("<th rowspan=\"2\">Мощность реакторов<br>или группы,МВА</th>")));
    QVERIFY(all.contains(QStringLiteral("А&amp;Б")));
    // The power total is the decimal sum, with two decimals.
    QVERIFY(all.contains(QStringLiteral("<tr><th colspan=\"3\"><br> Всего: </th>") + s3 + QStringLiteral("112.50") +
                         s2 + QStringLiteral("<th> </th> <th> </th> <th> </th>")));
    // The page labels the first level 6-10 кВ, where the sheet uses 6-20 кВ.
    QVERIFY(all.contains(QStringLiteral("<th colspan=\"5\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :"
                                        "</th><th colspan=\"2\"><br>6-10 кВ</th>")));
    QVERIFY(all.contains(QStringLiteral("<br>           110 кВ         </th>")));
    QVERIFY(all.contains(s3 + QStringLiteral("330") + s2));
}

void TstPshrReport::sheetPinned()
{
    // Every cell the writer leaves, after a longer table.
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    core::Rows longRows;
    for (int i = 0; i < 20; ++i)
        longRows << QStringList{QStringLiteral("ПС %1").arg(i), "1", "50", "35", "200", "35"};
    writeSheet(longRows);
    // Row A: 5.4 kW × 100 h = 0.54, with a two-group band of 0.49 to 0.59. Row B: 6 kW × 200 h =
    // 1.2, band 1.06 to 1.34. Row C: 4.7 kW × 10 h = 0.047, shown as 0.05. The power "2,5" is
    // written as 0, so the power total is 100.5 + 50 = 150.5.
    writeSheet(rowsOf(QStringLiteral("А|2|100.5|110|100|110;Б|1|50|35|200|6-20;В|3|2,5|220|10|330")));
    Sheet s;
    // Row C's UNOM2 of 330 joins the 110 kV level (0.54 + 0.047 gives 0.59) and leaves 220-330 kV
    // at zero. The total minimum keeps the unrounded double sum. Rows 14 to 40 are the emptied
    // tail of the 20-row table.
    const QStringList expected = {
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
    // Dumps from row 6 to one row past the last used row, across 11 columns.
    QVERIFY(sameDump(sheetDump(s.doc, 6, s.doc.lastUsedRow() + 1, 11), expected));
}

QTEST_MAIN(TstPshrReport)
#include "tst_pshr_report.moc"
