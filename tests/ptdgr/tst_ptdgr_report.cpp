// The report page and the module sheet "Дуг.Р" of the arc-suppression-reactor
// transformer module as plain functions over rows and a calculation result.
#include "PTDGR_ras.h"

#include "core/globals.h"
#include "qxlsx.h"
#include "reportcheck.h"
#include "testdir.h"
#include "sheetdump.h"

#include <QtTest>

namespace {

// Two types only: TM-100 at 10 kV with PX 0.45 and TM-250 at 35 kV with PX 1.9. init writes this
// as kat_tr.xml into every test's fresh directory, so every calc call below looks up these two
// entries.
const QByteArray kBook = "<katalog_obm_tr>"
                         "<Obm_tr name=\"TM-100\" S=\"100\" R=\"1\" PX=\"0.45\" Unom=\"10\"/>"
                         "<Obm_tr name=\"TM-250\" S=\"250\" R=\"1\" PX=\"1.9\" Unom=\"35\"/>"
                         "</katalog_obm_tr>";

// NAME, UNOM, TIP, K, OTKL, UNOM2
QStringList row(const QString &name, const char *u, const char *tip, const char *k, const char *level)
{
    // OTKL is fixed at "0", so every row here counts the whole period. K is passed as text and
    // stays as typed; the report shows it that way.
    return {name, QString::fromUtf8(u), QString::fromUtf8(tip), QString::fromUtf8(k), QStringLiteral("0"),
            QString::fromUtf8(level)};
}

// Rows are named ДГР 1 to ДГР n, and each is TM-100 at 10 kV with K 2. Odd indices report at 35 kV
// and even ones at 6-20, so two of the four level rows get sums.
core::Rows manyRows(int n)
{
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << row(QStringLiteral("ДГР %1").arg(i + 1), "10", "TM-100", "2", i % 2 ? "35" : "6-20");
    return rows;
}

// Month 1 of 2024. A new lookup is taken on each call, so it reads whatever kat_tr.xml is in the
// current directory at that moment.
dgr::Result calc(const core::Rows &rows)
{
    return dgr::calculate(rows, 1, 2024, core::trBookLookup());
}

// This is the cell markup that reportcheck expects around one value of the report page.
QString v(const QString &text)
{
    return valueCell(text);
}

// The module sheet is filled inside the shared workbook that the tests then open as book.xlsx.
// Repeated calls rewrite the same sheet, which is what the long-then-short and pinned tests rely
// on.
void writeBook(const core::Rows &rows, const dgr::Result &res)
{
    fillSheetOfBook(dgr::sheetName(), [&](QXlsx::Document &doc) { dgr::fillSheet(doc, rows, res); });
}

} // namespace

class TestPtdgrReport : public QObject
{
    Q_OBJECT
private slots:
    // Process globals are set once, before any slot runs.
    void initTestCase() { core::initProcessGlobals(); }
    // Each test gets a fresh directory before the book is written into it. cleanup drops that
    // directory again, so no files carry over from one test to the next.
    void init()
    {
        m_dir.reset(new TestDir);
        QVERIFY(TestDir::writeAll("kat_tr.xml", kBook));
    }
    void cleanup() { m_dir.reset(); }
    void page();
    void pageEmpty();
    void sheetCells();
    void sheetLongThenShort();
    void sheetEmpty();
    void sheetPinned();

private:
    std::unique_ptr<TestDir> m_dir;
};

// The second row uses K 2.5 and level 330. A K that is not a whole number counts as 0 losses, and
// 330 enters no level row. Only the first row, at 35 kV, reaches the total and the 35 kV row. The
// quotes in the first name must come out as &quot;.
void TestPtdgrReport::page()
{
    const core::Rows rows = {row(QStringLiteral("ДГР \"1\""), "10", "TM-100", "3", "35"),
                             row(QStringLiteral("ДГР 2"), "35", "TM-250", "2.5", "330")};
    const dgr::Result res = calc(rows);
    QVERIFY(res.ok);
    // With month 1 and year 2024 the caption is "январь 2024 года". The title keeps its trailing
    // blank.
    const core::ReportPage p = dgr::reportPage(rows, res, 1, 2024);
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии в тр-рах дугогасящих реакторов "));
    QCOMPARE(p.caption, QStringLiteral("январь 2024 года"));
    const QString expected =
        QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>"
                       "<th rowspan=\"2\">Тип тр-ра,<br>кВА</th><th rowspan=\"2\">U ном.<br>тр-ра,кВ</th>"
                       "<th rowspan=\"2\">Число<br>тр-ов</th><th rowspan=\"2\">Число<br>откл.дней</th>"
                       "<th rowspan=\"2\">U отчета<br>кВ</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"
                       "<tr><th>мин.</th><th>средн.</th><th>макс.</th>") +
        // the type before the nominal voltage; K 2.5 shown as typed
        "<tr>\n" + v("1") + v("ДГР &quot;1&quot;") + v("TM-100") + v("10") + v("3") + v("0") + v("35") + v("0.97") +
        v("1.00") + v("1.03") + "<tr>\n" + v("2") + v("ДГР 2") + v("TM-250") + v("35") + v("2.5") + v("0") + v("330") +
        v("0.00") + v("0.00") + v("0.00") + "<tr><th colspan=\"4\"><br> Всего: </th>" + v("3") +
        "<th colspan=\"2\"> </th>" + v("0.97") + v("1.00") + v("1.03") +
        "<tr><th colspan=\"5\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
        "<th colspan=\"2\"><br>6-10 кВ</th>" +
        v("0.00") + v("0.00") + v("0.00") + "<tr><th colspan=\"2\"><br>             35 кВ           </th>" + v("0.97") +
        v("1.00") + v("1.03") + "<tr><th colspan=\"2\"><br>           110 кВ           </th>" + v("0.00") +
        v("0.00") + v("0.00") + "<tr><th colspan=\"2\"><br>           220 кВ            </th>" + v("0.00") +
        v("0.00") + v("0.00") + "</tr>\n";
    // The whole table body is compared as one string: header cells, one block per data row, the
    // total and the four level rows.
    QCOMPARE(p.rows.join(QString()), expected);
}

// Every data row opens with "<tr>\n", so none may appear here. The total K is 0. The 15 zero cells
// are the 3 totals plus 4 levels times 3.
void TestPtdgrReport::pageEmpty()
{
    const core::ReportPage p = dgr::reportPage({}, calc({}), 2, 2025);
    QCOMPARE(p.caption, QStringLiteral("февраль 2025 года"));
    const QString all = p.rows.join(QString());
    QVERIFY(!all.contains(QStringLiteral("<tr>\n")));
    QVERIFY(all.contains(QStringLiteral("<br> Всего: </th>") + v("0")));
    QCOMPARE(all.count(v("0.00")), 15);
}

// Row 4 holds the header and data starts at row 6, so three rows fill rows 6 to 8. The total
// follows at row 9 and the four level rows at 10 to 13. Column 9 holds the mean, so level k reads
// values index 3 + 3k. The total K is 4, from 3 + 0 + 1.
void TestPtdgrReport::sheetCells()
{
    const core::Rows rows = {row("A", "10", "TM-100", "3", "35"), row("B", "35", "TM-250", "2.5", "110"),
                             row("C", "10", "TM-100", "1", "6-20")};
    const dgr::Result res = calc(rows);
    QVERIFY(res.ok);
    writeBook(rows, res);
    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("Дуг.Р")));
    QCOMPARE(doc.read(4, 1).toString(), QStringLiteral("N п/п"));
    QCOMPARE(doc.read(6, 1).toString(), QStringLiteral("1"));
    QCOMPARE(doc.read(6, 3).toString(), QStringLiteral("10"));
    QCOMPARE(doc.read(6, 4).toString(), QStringLiteral("TM-100"));
    QCOMPARE(doc.read(6, 5).toDouble(), 3.0);
    QCOMPARE(doc.read(6, 6).toDouble(), 0.0);
    QCOMPARE(doc.read(6, 7).toString(), QStringLiteral("35"));
    QCOMPARE(doc.read(6, 8).toDouble(), 0.97);
    QCOMPARE(doc.read(6, 9).toDouble(), 1.0);
    QCOMPARE(doc.read(6, 10).toDouble(), 1.03);
    // K 2.5 reaches the sheet as 0, the same as in the calculation.
    QCOMPARE(doc.read(7, 5).toDouble(), 0.0); // 2.5 is no whole number
    // The first data row carries the thin top border and the last data row the thin bottom one.
    QCOMPARE(doc.cellFormat(6, 2).topBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(doc.cellFormat(8, 2).bottomBorderStyle(), QXlsx::Format::BorderThin);
    QCOMPARE(doc.read(9, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(9, 5).toDouble(), 4.0);
    QCOMPARE(doc.read(9, 9).toDouble(), res.values.at(0));
    QCOMPARE(doc.read(10, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    const char *labels[] = {"6,10,20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(doc.read(10 + k, 6).toString(), QString::fromUtf8(labels[k]));
        QCOMPARE(doc.read(10 + k, 9).toDouble(), res.values.at(3 + 3 * k));
    }
    QCOMPARE(doc.cellFormat(13, 8).bottomBorderStyle(), QXlsx::Format::BorderThin);
    // No cell below the header may stay merged after the sheet is written.
    QCOMPARE(mergedBelowHeader(doc), 0);
}

// 150 rows are written twice and then only 2. Every cell the long table used must be cleared.
void TestPtdgrReport::sheetLongThenShort()
{
    const core::Rows longRows = manyRows(150);
    writeBook(longRows, calc(longRows));
    writeBook(longRows, calc(longRows));
    const core::Rows shortRows = manyRows(2);
    writeBook(shortRows, calc(shortRows));

    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("Дуг.Р")));
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("ДГР 2"));
    QCOMPARE(doc.read(8, 2).toString(), QStringLiteral("Всего:"));
    // The bound 6 + 150 + 14 runs past the long table's last data row and its trailing total and
    // level block. Only the short table's total at row 8, its level cells at rows 9 to 12 and the
    // caption at 9,1 may hold values.
    for (int r = 8; r <= 6 + 150 + 14; ++r) {
        for (int c = 1; c <= 11; ++c) {
            const bool total = r == 8 && c <= 10;
            const bool level = r >= 9 && r <= 12 && (c == 6 || c >= 8) && c <= 10;
            const bool caption = r == 9 && c == 1;
            if (!total && !level && !caption)
                QVERIFY2(!doc.read(r, c).isValid(), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        }
    }
    QCOMPARE(mergedBelowHeader(doc), 0);
}

// With no rows the total moves up to row 6 and the level rows to 7 to 10.
void TestPtdgrReport::sheetEmpty()
{
    writeBook({}, calc({}));
    QXlsx::Document doc(QStringLiteral("book.xlsx"));
    QVERIFY(doc.selectSheet(QStringLiteral("Дуг.Р")));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(6, 5).toDouble(), 0.0);
    QCOMPARE(doc.read(7, 6).toString(), QStringLiteral("6,10,20 кВ"));
    QCOMPARE(doc.read(10, 6).toString(), QStringLiteral("220-330 кВ"));
}

// The rows go in after a 20-row table, so the dump also shows what the shorter write leaves
// behind.
void TestPtdgrReport::sheetPinned()
{
    // Every cell the writer leaves, after a longer table.
    const core::Rows longRows = manyRows(20);
    writeBook(longRows, calc(longRows));
    const core::Rows rows = {row("A", "10", "TM-100", "3", "35"), row("B<&>", "35", "TM-250", "2.5", "110"),
                             row("C", "10", "TM-100", "1", "6-20"), row("D", "35", "TM-250", "7", "220")};
    const dgr::Result res = calc(rows);
    QVERIFY(res.ok);
    writeBook(rows, res);
    const QStringList expected = {
        "6: '1'{LRTc} 'A'{LRTc} '10'{LRTc} 'TM-100'{LRTc} 3{LRTc} 0{LRTc} '35'{LRTc} 0.97{LRTc} 1{LRTc} 1.03{LRTc} ~",
        "7: '2'{LRc} 'B<&>'{LRc} '35'{LRc} 'TM-250'{LRc} 0{LRc} 0{LRc} '110'{LRc} 0{LRc} 0{LRc} 0{LRc} ~",
        "8: '3'{LRc} 'C'{LRc} '10'{LRc} 'TM-100'{LRc} 1{LRc} 0{LRc} '6-20'{LRc} 0.32{LRc} 0.33{LRc} 0.34{LRc} ~",
        "9: '4'{LRBc} 'D'{LRBc} '35'{LRBc} 'TM-250'{LRBc} 7{LRBc} 0{LRBc} '220'{LRBc} 9.6{LRBc} 9.9{LRBc} 10.19{LRBc} ~",
        "10: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} ' '{LRBc} 11{LRBc} ' '{LRBc} ' '{LRBc} 10.94{LRBc} 11.23{LRBc} 11.53{LRBc} ~",
        "11: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} '6,10,20 кВ'{} {} 0.32{LRc} 0.33{LRc} 0.34{LRc} ~",
        "12: {} {} {} {} {} '35 кВ'{} {} 0.97{LRc} 1{LRc} 1.03{LRc} ~",
        "13: {} {} {} {} {} '110 кВ'{} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "14: {} {} {} {} {} '220-330 кВ'{} {} 9.6{LRBc} 9.9{LRBc} 10.19{LRBc} ~",
        "15-39: {} {} {} {} {} {} {} {} {} {} ~",
        "40: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    // The dump starts at row 6 and covers 11 columns.
    QVERIFY(sheetIsPinned(QStringLiteral("book.xlsx"), QStringLiteral("Дуг.Р"), 6, 11, expected));
}

QTEST_MAIN(TestPtdgrReport)
#include "tst_ptdgr_report.moc"
