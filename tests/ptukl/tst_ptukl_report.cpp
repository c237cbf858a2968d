// Report page and sheet "КЛ" of the cable-insulation module.
#include "PTUKL_ras.h"
#include "core/globals.h"
#include "core/htmlrows.h"
#include "core/reportbook.h"
#include "sheetdump.h"
#include "rowtext.h"
#include "testdir.h"

#include <QtTest>

// Runs line::reportPage and line::writeSheet with the module's page and sheet layouts on kThree,
// on an empty table, and on rewrites of one book with tables of other lengths.
class TstPtuklReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void page();
    void pageEmptyTable();
    void sheet();
    void sheetOneRowThenShorter();
    void sheetPinned();
};

namespace {
// May 2024: 31 days. 10 kV 240 mm2, 110 kV 150 mm2 (2 days off), 220 kV 800 mm2.
const core::Rows kThree{
    {QStringLiteral("КЛ <1> & \"к\""), "10", "240", "1.5", "0"},
    {QStringLiteral("КЛ-2"), "110", "150", "1.5", "2"},
    {QStringLiteral("КЛ-3"), "220", "800", "2,25", "0"},
};
// Network name the sheet header is expected to carry in row 2, column 2.
const QString kNob = QStringLiteral("Южные ЭС");

QString cell(const QString &v)
{
    // Wraps a value in s3 and s2, the strings the page writer puts around each data cell.
    return s3 + v + s2;
}

QString joined(const core::ReportPage &p)
{
    // Joins the page rows with no separator, so that one contains() can span several rows.
    return p.rows.join(QString());
}

QString fixed(double v)
{
    return QString::number(v, 'f', 2);
}

core::SheetWrite write(const core::Rows &rows, const line::Result &res, QString *book)
{
    // Writes the КЛ sheet for May 2024 under kNob and the program title; book receives the output
    // file name.
    return line::writeSheet(kl::sheetLayout(), kNob, QString::fromUtf8(core::programTitle), 5, 2024, rows, res, book);
}
} // namespace

// The first name carries <, >, & and a quote to check HTML escaping. The third length has a
// decimal comma, which the page keeps as written.
void TstPtuklReport::page()
{
    const line::Result res = kl::calculate(kThree, 5, 2024);
    QVERIFY(res.ok);
    const core::ReportPage p = line::reportPage(kl::pageLayout(), kThree, res, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии в изоляции кабельных линий "));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));
    QCOMPARE(p.rows.at(0),
             QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th><th rowspan=\"2\">U "
                            "ном.<br>сети,кВ</th><th rowspan=\"2\">Сечение<br>мм в кв.</th><th "
                            "rowspan=\"2\">Длина<br>линий,км</th><th rowspan=\"2\">Откл.<br>дней</th><th "
                            "colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    QCOMPARE(p.rows.at(1), QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>"));
    const QString page = joined(p);
    // Row 1, 10 kV 240 mm2, gives 1.67 × 31 × 1.5 / 365 = 0.21. Its spread 5 + 20 / √1.5 ≈ 21.3 is
    // above 0.21, so 10 is taken and the band is 0.17 to 0.26.
    QVERIFY2(page.contains("<tr>\n" + cell("1") + cell("КЛ &lt;1&gt; &amp; &quot;к&quot;") + cell("10") +
                               cell("240") + cell("1.5") + cell("0") + cell("0.17") + cell("0.21") + cell("0.26") +
                               "<tr>\n" + cell("2")),
             qPrintable(page));
    // Row 3 is 22.93 with spread 5 + 20 / 1.5 ≈ 18.33. That is below the mean and so kept, giving
    // ×0.633 and ×1.367, that is 14.52 and 31.34.
    QVERIFY(page.contains(cell("3") + cell("КЛ-3") + cell("220") + cell("800") + cell("2,25") + cell("0") +
                          cell("14.52") + cell("22.93") + cell("31.34") + "<tr>"));
    // Total length 1.5 + 1.5 + 2,25 = 5.25.
    QVERIFY2(page.contains("<tr><th colspan=\"4\"><br> Всего: </th>" + cell("5.25") + "<th> </th>" + cell("17.93") +
                           cell("26.36") + cell("34.79")),
             qPrintable(page));
    // The total minimum 17.93 is 26.36 − √(0.04² + 0.64² + 8.41²), not the sum of the row
    // minimums. The 35 kV level shows 0.00 because no row is at 35 kV.
    QVERIFY(page.contains("<tr><th colspan=\"4\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
                          "<th colspan=\"2\"><br>6-10 кВ</th>" +
                          cell("0.17") + cell("0.21") + cell("0.26") +
                          "<tr><th colspan=\"2\"><br>             35 кВ           </th>" + cell("0.00") +
                          cell("0.00") + cell("0.00") + "<tr><th colspan=\"2\"><br>           110 кВ           </th>" +
                          cell("2.57") + cell("3.22") + cell("3.86") +
                          "<tr><th colspan=\"2\"><br>           220 кВ            </th>" + cell("14.52") +
                          cell("22.93") + cell("31.34") + "</tr>\n"));
    QVERIFY(page.endsWith("</tr>\n"));
    // The page ends with the last level row, and no figure is printed as nan, inf or -0.00.
    QVERIFY(!page.contains("nan") && !page.contains("inf") && !page.contains("-0.00"));
}

void TstPtuklReport::pageEmptyTable()
{
    // Period 13 is captioned as the whole year. With no rows the page has no data row, and its
    // totals are 0.00.
    const line::Result res = kl::calculate({}, 13, 2024);
    const core::ReportPage p = line::reportPage(kl::pageLayout(), {}, res, 13, 2024);
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    QVERIFY(!joined(p).contains("<tr>\n"));
    QVERIFY(joined(p).contains("<br> Всего: </th>" + cell("0.00") + "<th> </th>" + cell("0.00")));
}

void TstPtuklReport::sheet()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const line::Result res = kl::calculate(kThree, 5, 2024);
    QVERIFY(res.ok);
    QString book;
    QCOMPARE(write(kThree, res, &book), core::SheetWrite::Ok);
    // The returned name contains kNob, the month and the year.
    QCOMPARE(book, QStringLiteral("Tavel-Южные ЭС.5.2024.xlsx"));

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet(QStringLiteral("КЛ")));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(2, 2).toString(), kNob);
    QCOMPARE(doc.read(2, 3).toString(), QString::fromUtf8(core::programTitle));
    QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("Расчетный период: май  2024"));
    // Only the prefix is checked, because the rest is the date of the run.
    QVERIFY(doc.read(3, 7).toString().startsWith("Дата расчета: "));
    // Table rows 6 to 8: number as text, voltage, section and days whole, length rounded.
    QCOMPARE(doc.read(6, 1), QVariant(QStringLiteral("1")));
    QCOMPARE(doc.read(7, 1), QVariant(QStringLiteral("2")));
    QCOMPARE(doc.read(6, 2).toString(), kThree.at(0).at(0));
    QCOMPARE(doc.read(7, 3), QVariant(110));
    QCOMPARE(doc.read(7, 4), QVariant(150));
    QCOMPARE(doc.read(7, 6), QVariant(2));
    QCOMPARE(doc.read(6, 5).toDouble(), 1.5);
    QCOMPARE(doc.read(7, 5).toDouble(), 1.5);
    QCOMPARE(doc.read(8, 5).toDouble(), 2.25);
    QCOMPARE(doc.read(8, 7).toDouble(), 14.52);
    QCOMPARE(doc.read(8, 8).toDouble(), 22.93);
    QCOMPARE(doc.read(8, 9).toDouble(), 31.34);
    // The first table row has a top border, middle rows have side borders only, and the last row
    // also has a bottom border.
    QCOMPARE(doc.cellFormat(6, 1), F.fmtLRT);
    QCOMPARE(doc.cellFormat(7, 5), F.fmtLR);
    QCOMPARE(doc.cellFormat(8, 9), F.fmtLRB);
    // Total row 9.
    QCOMPARE(doc.read(9, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(9, 5).toDouble(), 5.25);
    // The total row's columns that are not summed hold a single space.
    for (int c : {1, 3, 4, 6})
        QCOMPARE(doc.read(9, c).toString(), QStringLiteral(" "));
    QCOMPARE(doc.read(9, 7).toDouble(), 17.93);
    QCOMPARE(doc.read(9, 8).toDouble(), 26.36);
    QCOMPARE(doc.read(9, 9).toDouble(), 34.79);
    QCOMPARE(doc.cellFormat(9, 6), F.fmtLRB);
    // Levels 10 to 13: only the first rounded.
    const QStringList labels{"6,10,20 кВ", "35-60 кВ", "110-154 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(doc.read(10 + k, 5).toString(), labels.at(k));
        QCOMPARE(doc.cellFormat(10 + k, 5), F.fmtNB);
        // The level labels sit in column 5 without borders, and only the last level row closes
        // column 9 with a bottom border.
        QCOMPARE(doc.cellFormat(10 + k, 9), k == 3 ? F.fmtLRB : F.fmtLR);
    }
    QCOMPARE(doc.read(10, 8).toDouble(), 0.21);
    // The 110-154 kV level is written unrounded, so its cell equals sums.mean(3), 3.2178..., not
    // the 3.22 of the page.
    QVERIFY(qAbs(doc.read(12, 8).toDouble() - res.sums.mean(3)) < 1e-12);
    QVERIFY(doc.read(12, 8).toDouble() != 3.22); // not rounded
    QCOMPARE(doc.read(11, 8).toDouble(), 0.0);
    QVERIFY(qAbs(doc.read(13, 9).toDouble() - res.sums.max(4)) < 1e-12);
    QCOMPARE(doc.read(10, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // No merged range reaches below header row 5.
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

void TstPtuklReport::sheetOneRowThenShorter()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString book;
    // The same book is written twice, first with three rows and then with one, so the second write
    // has to replace the longer table.
    QCOMPARE(write(kThree, kl::calculate(kThree, 5, 2024), &book), core::SheetWrite::Ok);
    const core::Rows one{kThree.at(1)};
    const line::Result res = kl::calculate(one, 5, 2024);
    QCOMPARE(write(one, res, &book), core::SheetWrite::Ok);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet(QStringLiteral("КЛ")));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("КЛ-2"));
    for (int c = 1; c <= 9; ++c)
        QCOMPARE(doc.cellFormat(6, c), F.fmtLRT); // one row: top border only
    // With one row, the total moves up to row 7 and the level rows to rows 8 through 11.
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(7, 5).toDouble(), 1.5);
    QCOMPARE(doc.read(8, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    QCOMPARE(doc.read(11, 5).toString(), QStringLiteral("220-330 кВ"));
    // The 220-330 kV level is 0 because the single row is at 110 kV.
    QCOMPARE(doc.read(11, 8).toDouble(), 0.0);
    // Nothing of the longer table below the new level rows.
    for (int r = 12; r <= 20; ++r)
        for (int c = 1; c <= 9; ++c)
            QVERIFY2(doc.read(r, c).toString().trimmed().isEmpty(), qPrintable(QString("%1,%2").arg(r).arg(c)));
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

void TstPtuklReport::sheetPinned()
{
    // Every cell the shared line writer leaves in "КЛ", after a longer table;
    // only the 6-20 kV level is rounded. A fourth row puts figures into the
    // 35 kV level: 35 kV 240 mm2, 100 km, 1 day off gives 7.12 * 30 * 100 /
    // 365 = 58.5205..., row spread 5 + 20 / 10 = 7 %, so 0.86 and 1.14 of it.
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // Twenty numbered rows are written first, so the later four-row table has to clear a longer
    // stale region.
    const core::Rows many = numberedRows(20, QStringLiteral("КЛ"), {"10", "240", "1.5", "0"});
    QString book;
    QCOMPARE(write(many, kl::calculate(many, 5, 2024), &book), core::SheetWrite::Ok);
    const core::Rows four = kThree + core::Rows{{QStringLiteral("КЛ-4"), "35", "240", "100", "1"}};
    const line::Result res = kl::calculate(four, 5, 2024);
    QVERIFY(res.ok);
    // 105.25 km is 1.5 + 1.5 + 2.25 + 100, and 84.88 is 26.36 + 58.52. 73.13 is 84.88 − √(8.43² +
    // 8.19²), where 8.19 is 14 % of 58.52.
    QCOMPARE(write(four, res, &book), core::SheetWrite::Ok);
    const QStringList expected = {
        "6: '1'{LRTc} 'КЛ <1> & \"к\"'{LRTc} 10{LRTc} 240{LRTc} 1.5{LRTc} 0{LRTc} 0.17{LRTc} 0.21{LRTc} 0.26{LRTc} ~",
        "7: '2'{LRc} 'КЛ-2'{LRc} 110{LRc} 150{LRc} 1.5{LRc} 2{LRc} 2.57{LRc} 3.22{LRc} 3.86{LRc} ~",
        "8: '3'{LRc} 'КЛ-3'{LRc} 220{LRc} 800{LRc} 2.25{LRc} 0{LRc} 14.52{LRc} 22.93{LRc} 31.34{LRc} ~",
        "9: '4'{LRBc} 'КЛ-4'{LRBc} 35{LRBc} 240{LRBc} 100{LRBc} 1{LRBc} 50.33{LRBc} 58.52{LRBc} 66.71{LRBc} ~",
        "10: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} ' '{LRBc} 105.25{LRBc} ' '{LRBc} 73.13{LRBc} 84.88{LRBc} 96.64{LRBc} ~",
        "11: 'В том числе потери, отнесенные к уровню :'{} {} {} {} '6,10,20 кВ'{} {} 0.17{LRc} 0.21{LRc} 0.26{LRc} ~",
        "12: {} {} {} {} '35-60 кВ'{} {} 50.32767123287671{LRc} 58.52054794520548{LRc} 66.71342465753425{LRc} ~",
        "13: {} {} {} {} '110-154 кВ'{} {} 2.5742465753424657{LRc} 3.217808219178082{LRc} 3.8613698630136986{LRc} ~",
        "14: {} {} {} {} '220-330 кВ'{} {} 14.523287671232875{LRBc} 22.931506849315067{LRBc} 31.33972602739726{LRBc} ~",
        "15-40: {} {} {} {} {} {} {} {} {} ~",
        "41: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    QVERIFY(sheetIsPinned(book, kl::sheetLayout().sheet, 6, 10, expected));
}

QTEST_GUILESS_MAIN(TstPtuklReport)
#include "tst_ptukl_report.moc"
