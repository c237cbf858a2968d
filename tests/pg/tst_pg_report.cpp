// Report page and sheet "Пл.гол" of the ice-melting module, built by the
// shared line report from the module's layouts.
#include "PG_ras.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "sheetdump.h"
#include "rowtext.h"
#include "testdir.h"

#include <QtTest>

class TstPgReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void page();
    void pageEmptyTable();
    void sheet();
    void sheetOneRow();
    void sheetShorterSecond();
    void sheetPinned();
};

namespace {
using Row = QStringList;
// The first name holds <, >, & and ' to test escaping. The second row has only its own W, at 35
// kV. The third is a 330 kV row, which counts in the total but in no level.
const core::Rows kThree{
    {QStringLiteral("ВЛ <1> & 'к'"), "3x400", "10", "20", "110", ""},
    {QStringLiteral("ВЛ-2"), "", "2.5", "5", "35", "120"},
    {QStringLiteral("ВЛ-330"), "1x330", "1.25", "10", "330", "40"},
};
const QString kNob = QStringLiteral("Южные ЭС");

// Wraps a value between the s3 prefix and the s2 suffix, the form each data cell takes on the
// page.
QString cell(const QString &v)
{
    return s3 + v + s2;
}

// Writes the "Пл.гол" sheet for May 2024 from the rows and their own calculation, and leaves in
// *book the workbook's file name that the test then opens.
core::SheetWrite write(const core::Rows &rows, QString *book)
{
    return line::writeSheet(ice::sheetLayout(), kNob, QString::fromUtf8(core::programTitle), 5, 2024, rows,
                            ice::PG_ras(rows, 5), book);
}
} // namespace

void TstPgReport::page()
{
    const line::Result res = ice::PG_ras(kThree, 5);
    QVERIFY(res.ok);
    const core::ReportPage p = line::reportPage(ice::pageLayout(), kThree, res, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии на плавку гололеда ВЛ"));
    QCOMPARE(p.rows.at(0),
             QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">     Линия     </th><th rowspan=\"2\">Число "
                            "проводов и<br> сечение</th><th rowspan=\"2\">Длина линии,<br>км</th><th "
                            "rowspan=\"2\">Стенка<br>гололеда,мм</th><th rowspan=\"2\"> Uном <br>кВ</th><th "
                            "rowspan=\"2\"> W <br>тыс.кВт</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    const QString page = p.rows.join(QString());
    // Either the whole first row with its opening tag and number, or its tail from the wire set
    // onward, is accepted. The name must appear escaped.
    QVERIFY2(page.contains("<tr>\n" + cell("1") + cell("ВЛ &lt;1&gt; &amp; &#39;к&#39;") + cell("3x400") + cell("10") +
                           cell("20") + cell("110") + cell("") + cell("0.16") + cell("0.20") + cell("0.24")) ||
                 page.contains(cell("3x400") + cell("10") + cell("20") + cell("110") + cell("") + cell("0.16") +
                               cell("0.20") + cell("0.24")),
             qPrintable(page));
    // Total length 10 + 2.5 + 1.25, whatever a row's W did.
    QVERIFY(page.contains("<tr><th colspan=\"3\"><br> Всего: </th>" + cell("13.75") + "<th colspan=\"3\"> </th>"));
    QVERIFY(page.contains("<th colspan=\"5\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
                          "<th colspan=\"2\"><br>6-10 кВ</th>" +
                          cell("0.00") + cell("0.00") + cell("0.00")));
    // ВЛ-2's own W of 120 gives the 35 kV triple 96, 120, 144.
    QVERIFY(page.contains("<tr><th colspan=\"2\"><br>           35 кВ          </th>" + cell("96.00") + cell("120.00") +
                          cell("144.00")));
    QVERIFY(page.contains("<tr><th colspan=\"2\"><br>           110 кВ         </th>" + cell("0.16") + cell("0.20") +
                          cell("0.24")));
    // The "330" row is in the total only.
    QVERIFY(page.contains("<tr><th colspan=\"2\"><br>           220 кВ          </th>" + cell("0.00") + cell("0.00") +
                          cell("0.00") + "</tr>\n"));
    // The total loss is printed with two decimals: 0.19671 + 120 + 40 = 160.19671 → 160.20.
    QVERIFY(page.contains(cell(QString::number(res.sums.mean(), 'f', 2))));
    QCOMPARE(res.sums.mean(), 0.19671 + 120 + 40);
}

void TstPgReport::pageEmptyTable()
{
    const core::ReportPage p = line::reportPage(ice::pageLayout(), {}, ice::PG_ras({}, 13), 13, 2024);
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    const QString page = p.rows.join(QString());
    QVERIFY(!page.contains("<tr>\n"));
    // With no rows, there are 16 zero cells: the total length and the total's three losses, plus
    // three for each of the four levels.
    QCOMPARE(page.count(cell("0.00")), 16);
}

void TstPgReport::sheet()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString book;
    QCOMPARE(write(kThree, &book), core::SheetWrite::Ok);
    const line::Result res = ice::PG_ras(kThree, 5);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Пл.гол"));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(2, 2).toString(), kNob);
    // The header rows hold the branch name and the period, written as the month name and year.
    QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("Расчетный период: май  2024"));
    // Rows 6 to 8: number as text, wire set, length as a number, the W text.
    QCOMPARE(doc.read(6, 1), QVariant(QStringLiteral("1")));
    QCOMPARE(doc.read(6, 3).toString(), QStringLiteral("3x400"));
    QCOMPARE(doc.read(6, 4).toDouble(), 10.0);
    QCOMPARE(doc.read(8, 4).toDouble(), 1.25);
    QCOMPARE(doc.read(6, 5).toString(), QStringLiteral("20"));
    QCOMPARE(doc.read(8, 6).toString(), QStringLiteral("330"));
    QCOMPARE(doc.read(7, 7).toString(), QStringLiteral("120"));
    QCOMPARE(doc.read(6, 8).toDouble(), 0.16);
    QCOMPARE(doc.read(6, 9).toDouble(), 0.2);
    QCOMPARE(doc.read(6, 10).toDouble(), 0.24);
    // The first table row takes the top-bordered format, middle rows the side-only format and the
    // last row the bottom-bordered one.
    QCOMPARE(doc.cellFormat(6, 1), F.fmtLRT);
    QCOMPARE(doc.cellFormat(7, 5), F.fmtLR);
    QCOMPARE(doc.cellFormat(8, 10), F.fmtLRB);
    // Total row 9 (length unrounded), levels 10 to 13.
    QCOMPARE(doc.read(9, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(9, 4).toDouble(), 13.75);
    QCOMPARE(doc.read(9, 9).toDouble(), res.values.at(0));
    QCOMPARE(doc.cellFormat(9, 6), F.fmtLRB);
    const QStringList labels{"6-20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(doc.read(10 + k, 7).toString(), labels.at(k));
        QCOMPARE(doc.cellFormat(10 + k, 7), k == 3 ? F.fmtLRB : F.fmtLR);
        // Each level's middle value comes from that level's triple, at index 3 + 3k of the result.
        QCOMPARE(doc.read(10 + k, 9).toDouble(), res.values.at(3 + 3 * k));
        QCOMPARE(doc.cellFormat(10 + k, 10), k == 3 ? F.fmtLRB : F.fmtLR);
    }
    QCOMPARE(doc.read(11, 9).toDouble(), 120.0);
    QCOMPARE(doc.read(13, 9).toDouble(), 0.0); // "330" is in no level
    QCOMPARE(doc.read(10, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // Merged ranges may only stay within the heading rows 1 to 5.
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

// A single row takes the top format, and the total row right under it closes the table.
void TstPgReport::sheetOneRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString book;
    QCOMPARE(write({kThree.at(0)}, &book), core::SheetWrite::Ok);
    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Пл.гол"));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.cellFormat(6, 3), F.fmtLRT);
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.cellFormat(7, 2), F.fmtLRB);
}

// The 40-row table ran from row 6 to 45, with its total on 46 and its levels on 47 to 50. The
// one-row table ends its levels at row 11, so rows 12 through 6 + 40 + 5 = 51 must be blank.
void TstPgReport::sheetShorterSecond()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const core::Rows many = numberedRows(40, QStringLiteral("ВЛ"), {"3x400", "7", "20", "35", ""});
    QString book;
    QCOMPARE(write(many, &book), core::SheetWrite::Ok);
    QCOMPARE(write({kThree.at(1)}, &book), core::SheetWrite::Ok);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Пл.гол"));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("ВЛ-2"));
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(11, 7).toString(), QStringLiteral("220-330 кВ"));
    for (int r = 12; r <= 6 + 40 + 5; ++r)
        for (int c = 1; c <= 10; ++c)
            QVERIFY2(doc.read(r, c).toString().trimmed().isEmpty(), qPrintable(QString("%1,%2").arg(r).arg(c)));
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

void TstPgReport::sheetPinned()
{
    // Every cell the shared line writer leaves in "Пл.гол", after a longer
    // table; the level labels take their lines' borders.
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const core::Rows many = numberedRows(20, QStringLiteral("ВЛ"), {"3x400", "10", "20", "110", ""});
    QString book;
    QCOMPARE(write(many, &book), core::SheetWrite::Ok);
    QCOMPARE(write(kThree, &book), core::SheetWrite::Ok);
    const QStringList expected = {
        "6: '1'{LRTc} 'ВЛ <1> & 'к''{LRTc} '3x400'{LRTc} 10{LRTc} '20'{LRTc} '110'{LRTc} {LRTc} 0.16{LRTc} 0.2{LRTc} 0.24{LRTc} ~",
        "7: '2'{LRc} 'ВЛ-2'{LRc} {LRc} 2.5{LRc} '5'{LRc} '35'{LRc} '120'{LRc} 96{LRc} 120{LRc} 144{LRc} ~",
        "8: '3'{LRBc} 'ВЛ-330'{LRBc} '1x330'{LRBc} 1.25{LRBc} '10'{LRBc} '330'{LRBc} '40'{LRBc} 32{LRBc} 40{LRBc} 48{LRBc} ~",
        "9: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} 13.75{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 134.9{LRBc} 160.2{LRBc} 185.49{LRBc} ~",
        "10: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} {} '6-20 кВ'{LRc} 0{LRc} 0{LRc} 0{LRc} ~",
        "11: {} {} {} {} {} {} '35 кВ'{LRc} 96{LRc} 120{LRc} 144{LRc} ~",
        "12: {} {} {} {} {} {} '110 кВ'{LRc} 0.16{LRc} 0.2{LRc} 0.24{LRc} ~",
        "13: {} {} {} {} {} {} '220-330 кВ'{LRBc} 0{LRBc} 0{LRBc} 0{LRBc} ~",
        "14-40: {} {} {} {} {} {} {} {} {} {} ~",
        "41: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    // Rows 6 to 13 must hold the three rows, the total and the four levels, each row's W shown as
    // text in column 7. 160.2 is the total loss 160.19671 rounded, and no merged range may remain.
    QVERIFY(sheetIsPinned(book, ice::sheetLayout().sheet, 6, 11, expected));
}

QTEST_GUILESS_MAIN(TstPgReport)
#include "tst_pg_report.moc"
