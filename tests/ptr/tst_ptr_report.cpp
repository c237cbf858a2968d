// The report page and the module sheet "ТР" of the current-limiting-reactor
// module as plain functions over rows and a calculation result.
#include "PTR_ras.h"

#include "core/globals.h"
#include "qxlsx.h"
#include "reportcheck.h"
#include "testdir.h"
#include "sheetdump.h"

#include <QtTest>

namespace {

// Only P, the groups, KZ and the level vary. Every row has the type "РБА-10", U 10, I 50, X 0.6,
// tg 0.5 and W 200, and these appear as fixed cells in the expected page and sheet.
QStringList row(const QString &name, const char *dp, const char *n, const char *kz, const char *level)
{
    return {name, QStringLiteral("РБА-10"), QStringLiteral("10"), QStringLiteral("50"), QString::fromUtf8(dp),
            QStringLiteral("0.6"), QString::fromUtf8(n), QString::fromUtf8(kz), QStringLiteral("0.5"),
            QStringLiteral("200"), QString::fromUtf8(level)};
}

// Rows are named "ПС 1" to "ПС n". Even indices get level 6-20 and odd ones 35, so manyRows(2)
// puts "ПС 2" at level 35 in the second row.
core::Rows manyRows(int n)
{
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << row(QStringLiteral("ПС %1").arg(i + 1), "100", "2", "0.7", i % 2 ? "35" : "6-20");
    return rows;
}

QString v(const QString &text)
{
    return valueCell(text);
}

// Builds book.xlsx with the module sheet filled from rows and res. The tests read it back from the
// current directory, so each call writes over what the previous one left.
void writeBook(const core::Rows &rows, const reactor::Result &res)
{
    fillSheetOfBook(reactor::sheetName(), [&](QXlsx::Document &doc) { reactor::fillSheet(doc, rows, res); });
}

} // namespace

class TestPtrReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void page();
    void pageEmpty();
    void sheetCells();
    void sheetLongThenShort();
    void sheetEmpty();
    void sheetPinned();
};

// Row 1 has "x" in its groups, so only row 0 is calculated and row 1's losses are appended by
// hand. The page shows those hand-set figures, so it takes each row's losses from the per-row
// vectors by index.
void TestPtrReport::page()
{
    const core::Rows rows = {row(QStringLiteral("ПС <Южная>"), "100", "2", "0.70", "35"),
                             row(QStringLiteral("ПС 2"), "100", "x", "0.7", "330")};
    // Only row 0 goes through the calculation, so the totals and level figures on the page come
    // from it alone.
    reactor::Result res = reactor::calculate({rows.at(0)}, 5, 2024);
    QVERIFY(res.ok);
    res.dw1v << 1.5;
    res.dwmn1v << 1.25;
    res.dwmx1v << 1.75;
    // Month 5 gives the caption "май 2024 года".
    const core::ReportPage p = reactor::reportPage(rows, res, 5, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии в токоограничивающих реакторах"));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));

    // Per-row cells run min, average, max. The name is escaped for HTML, KZ is shown as typed
    // ("0.70"), and the level lines on the page read 6-10, 35, 110 and 220 кВ.
    const QString expected =
        QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th>"
                       "<th rowspan=\"2\">Тип<br>реактора</th><th rowspan=\"2\">U ном.,<br>кВ</th>"
                       "<th rowspan=\"2\">  Ток,А  </th><th rowspan=\"2\">Р ном.<br>кВт/фаз.</th>"
                       "<th rowspan=\"2\">Число 3-фазных<br>групп</th><th rowspan=\"2\">КЗ<br>граф.</th>"
                       "<th rowspan=\"2\">tg фи</th><th rowspan=\"2\">Uотчета<br>кВ</th>"
                       "<th rowspan=\"2\">W тыс.<br>кВт</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"
                       "<tr><th>мин.</th><th>средн.</th><th>макс.</th>") +
        "<tr>\n" + v("1") + v("ПС &lt;Южная&gt;") + v("РБА-10") + v("10") + v("50") + v("100") + v("2") + v("0.70") +
        v("0.5") + v("35") + v("200") + v("12.85") + v("15.37") + v("17.90") + "<tr>\n" + v("2") + v("ПС 2") +
        v("РБА-10") + v("10") + v("50") + v("100") + v("x") + v("0.7") + v("0.5") + v("330") + v("200") + v("1.25") +
        v("1.50") + v("1.75") +
        // the groups of the rows as whole numbers ("x" reads 0)
        "<tr><th colspan=\"6\"><br> Всего: </th>" + v("   2    ") + "<th> </th> <th> </th> <th> </th> <th> </th>" +
        v("12.85") + v("15.37") + v("17.90") +
        "<tr><th colspan=\"9\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
        "<th colspan=\"2\"><br>6-10 кВ</th>" +
        v("0.00") + v("0.00") + v("0.00") + "<tr><th colspan=\"2\"><br>           35 кВ          </th>" + v("12.85") +
        v("15.37") + v("17.90") + "<tr><th colspan=\"2\"><br>           110 кВ         </th>" + v("0.00") + v("0.00") +
        v("0.00") + "<tr><th colspan=\"2\"><br>           220 кВ          </th>" + v("0.00") + v("0.00") + v("0.00") +
        "</tr>\n";
    QCOMPARE(p.rows.join(QString()), expected);
}

// Month 13 gives the caption "год 2024 года". With no rows there is no "<tr>\n" data line and the
// groups read 0; 15 zero cells remain: three totals and three for each of the four levels.
void TestPtrReport::pageEmpty()
{
    const reactor::Result res = reactor::calculate({}, 13, 2024);
    const core::ReportPage p = reactor::reportPage({}, res, 13, 2024);
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    const QString all = p.rows.join(QString());
    QVERIFY(!all.contains(QStringLiteral("<tr>\n")));
    QVERIFY(all.contains(QStringLiteral("<br> Всего: </th>") + v("   0    ")));
    QCOMPARE(all.count(v("0.00")), 15);
    QVERIFY(all.endsWith(QStringLiteral("</tr>\n")));
}

// Three rows at levels 35, 110 and 330. The data fill rows 6 to 8 under the template headings of
// rows 4 and 5, the total goes in row 9 and the four level rows in rows 10 to 13.
void TestPtrReport::sheetCells()
{
    TestDir dir;
    const core::Rows rows = {row("A", "100.456", "2", "0.705", "35"), row("B", "100", "3", "0.7", "110"),
                             row("C", "100", "1", "0.7", "330")};
    const reactor::Result res = reactor::calculate(rows, 5, 2024);
    QVERIFY(res.ok);
    writeBook(rows, res);

    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("ТР")));
    // template headings stay
    QCOMPARE(doc.read(4, 1).toString(), QStringLiteral("N п/п"));
    QCOMPARE(doc.read(5, 14).toString(), QStringLiteral("макс."));
    // first row: P rounded, KZ as its single-precision value, unrounded
    QCOMPARE(doc.read(6, 1).toString(), QStringLiteral("1"));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("A"));
    QCOMPARE(doc.read(6, 4).toDouble(), 10.0);
    // 100.456 is written rounded to two decimals, 100.46. Column 13 holds a row's average; in the
    // total row, columns 12 and 14 hold the min and max.
    QCOMPARE(doc.read(6, 6).toDouble(), 100.46);
    QCOMPARE(doc.read(6, 7).toDouble(), 2.0);
    QCOMPARE(doc.read(6, 8).toDouble(), 0.705);
    QCOMPARE(doc.read(6, 10).toString(), QStringLiteral("35"));
    QCOMPARE(doc.read(6, 11).toDouble(), 200.0);
    QCOMPARE(doc.read(6, 13).toDouble(), res.dw1v.at(0));
    QVERIFY(!doc.read(6, 15).isValid());
    // borders: top on the first row, bottom on the last
    QCOMPARE(doc.cellFormat(6, 5).topBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(doc.cellFormat(7, 5).topBorderStyle(), QXlsx::Format::BorderNone);
    QCOMPARE(doc.cellFormat(7, 5).bottomBorderStyle(), QXlsx::Format::BorderNone);
    QCOMPARE(doc.cellFormat(8, 5).bottomBorderStyle(), QXlsx::Format::BorderThin);
    // total row
    QCOMPARE(doc.read(9, 2).toString(), QStringLiteral("Всего:"));
    // 2+3+1 = 6 groups in the total row.
    QCOMPARE(doc.read(9, 7).toDouble(), 6.0);
    QCOMPARE(doc.read(9, 13).toDouble(), res.values.at(0));
    QCOMPARE(doc.read(9, 12).toDouble(), res.values.at(1));
    QCOMPARE(doc.read(9, 14).toDouble(), res.values.at(2));
    QCOMPARE(doc.cellFormat(9, 3).bottomBorderStyle(), QXlsx::Format::BorderThin);
    // levels, the caption beside them
    QCOMPARE(doc.read(10, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    // The label of level k sits in column 6 of row 10+k and its average in column 13, taken from
    // figure 3+3k. For example, k = 1 (35 кВ) reads figure 6, the losses of row A, hence > 0.
    const char *labels[] = {"6-20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(doc.read(10 + k, 6).toString(), QString::fromUtf8(labels[k]));
        QCOMPARE(doc.read(10 + k, 13).toDouble(), res.values.at(3 + 3 * k));
    }
    QCOMPARE(doc.read(11, 13).toDouble(), res.values.at(6));
    QVERIFY(doc.read(11, 13).toDouble() > 0);
    // The level block closes with a bottom border on its last row, 13, and has none on row 12.
    QCOMPARE(doc.cellFormat(13, 12).bottomBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(doc.cellFormat(12, 12).bottomBorderStyle(), QXlsx::Format::BorderNone);
    // No range below the headings is merged.
    QCOMPARE(mergedBelowHeader(doc), 0);
}

// A 150-row table is written twice, then a 2-row one: rows 6 and 7, the total at 8, the levels at
// 9 to 12. Every other cell the long table used must now read empty.
void TestPtrReport::sheetLongThenShort()
{
    TestDir dir;
    const core::Rows longRows = manyRows(150);
    writeBook(longRows, reactor::calculate(longRows, 5, 2024));
    writeBook(longRows, reactor::calculate(longRows, 5, 2024)); // written twice: nothing stored twice
    const core::Rows shortRows = manyRows(2);
    const reactor::Result res = reactor::calculate(shortRows, 5, 2024);
    writeBook(shortRows, res);

    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("ТР")));
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("ПС 2"));
    QCOMPARE(doc.read(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(12, 6).toString(), QStringLiteral("220-330 кВ"));
    // below the new blocks nothing of the long table is left
    for (int r = 8; r <= 6 + 150 + 14; ++r) {
        for (int c = 1; c <= 15; ++c) {
            // The only cells allowed to hold values: total row 8 up to column 14, the level labels
            // in column 6, their figures in columns 12 to 14, and the caption at row 9, column 1.
            const bool total = r == 8 && c != 15;
            const bool level = r >= 9 && r <= 12 && (c == 6 || (c >= 12 && c <= 14) || (r == 9 && c == 1));
            if (!total && !level)
                QVERIFY2(!doc.read(r, c).isValid(), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        }
    }
    QCOMPARE(mergedBelowHeader(doc), 0);
}

// With no rows the total takes row 6, straight under the headings, the levels take rows 7 to 10,
// and row 11 stays empty.
void TestPtrReport::sheetEmpty()
{
    TestDir dir;
    writeBook({}, reactor::calculate({}, 5, 2024));
    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("ТР")));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(6, 7).toDouble(), 0.0);
    QCOMPARE(doc.read(6, 13).toDouble(), 0.0);
    QCOMPARE(doc.read(7, 6).toString(), QStringLiteral("6-20 кВ"));
    QCOMPARE(doc.read(10, 6).toString(), QStringLiteral("220-330 кВ"));
    QVERIFY(!doc.read(11, 6).isValid());
}

// A 20-row table comes first, so the dump also covers rows the short table no longer uses. Rows 6
// to 9 are the four data rows, row 10 the total with 2+3+1+1 = 7 groups, rows 11 to 14 the levels.
void TestPtrReport::sheetPinned()
{
    // Every cell the writer leaves, after a longer table: the number cells
    // as read (P rounded, K, tg and W as their single-precision text), the
    // whole-number cells, the texts, every format and no merged range.
    TestDir dir;
    const core::Rows longRows = manyRows(20);
    writeBook(longRows, reactor::calculate(longRows, 5, 2024));
    // "1e3" lands in the P column as 1000, and "B<&>" is stored as plain text, not escaped as on
    // the page.
    const core::Rows rows = {row("A", "100.456", "2", "0.705", "35"), row("B<&>", "12.5", "3", "0.7", "110"),
                             row("C", "1e3", "1", "0.9", "330"), row("D", "100", "1", "0.33", "6-20")};
    const reactor::Result res = reactor::calculate(rows, 5, 2024);
    QVERIFY(res.ok);
    writeBook(rows, res);
    // Row C at 330 adds to the total average (15.4+1.28+279+45.11 = 340.79), yet the "220-330 кВ"
    // row holds 0 in all three figures. Rows 15 to 39 are pinned as well, so anything left over
    // from the 20-row table is caught.
    const QStringList expected = {
        "6: '1'{LRTc} 'A'{LRTc} 'РБА-10'{LRTc} 10{LRTc} 50{LRTc} 100.46{LRTc} 2{LRTc} 0.705{LRTc} 0.5{LRTc} '35'{LRTc} 200{LRTc} 12.89{LRTc} 15.4{LRTc} 17.91{LRTc} ~",
        "7: '2'{LRc} 'B<&>'{LRc} 'РБА-10'{LRc} 10{LRc} 50{LRc} 12.5{LRc} 3{LRc} 0.7{LRc} 0.5{LRc} '110'{LRc} 200{LRc} 1.11{LRc} 1.28{LRc} 1.45{LRc} ~",
        "8: '3'{LRc} 'C'{LRc} 'РБА-10'{LRc} 10{LRc} 50{LRc} 1000{LRc} 1{LRc} 0.9{LRc} 0.5{LRc} '330'{LRc} 200{LRc} 244.27{LRc} 279{LRc} 313.73{LRc} ~",
        "9: '4'{LRBc} 'D'{LRBc} 'РБА-10'{LRBc} 10{LRBc} 50{LRBc} 100{LRBc} 1{LRBc} 0.33{LRBc} 0.5{LRBc} '6-20'{LRBc} 200{LRBc} 27.8{LRBc} 45.11{LRBc} 62.42{LRBc} ~",
        "10: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 7{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 301.9{LRBc} 340.79{LRBc} 379.67{LRBc} ~",
        "11: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} '6-20 кВ'{} {} {} {} {} {} 27.8{LRc} 45.11{LRc} 62.42{LRc} ~",
        "12: {} {} {} {} {} '35 кВ'{} {} {} {} {} {} 12.89{LRc} 15.4{LRc} 17.91{LRc} ~",
        "13: {} {} {} {} {} '110 кВ'{} {} {} {} {} {} 1.11{LRc} 1.28{LRc} 1.45{LRc} ~",
        "14: {} {} {} {} {} '220-330 кВ'{} {} {} {} {} {} 0{LRBc} 0{LRBc} 0{LRBc} ~",
        "15-38: {} {} {} {} {} {} {} {} {} {} {} {} {} {} ~",
        "39: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    QVERIFY(sheetIsPinned(QStringLiteral("book.xlsx"), QStringLiteral("ТР"), 6, 15, expected));
}

QTEST_MAIN(TestPtrReport)
#include "tst_ptr_report.moc"
