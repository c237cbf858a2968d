// The compensator reports as plain functions: the page rows and the sheet
// "СК" written into the report workbook template and read back.
#include "PIRM_ras.h"
#include "core/globals.h"
#include "qxlsx.h"
#include "testdir.h"
#include "sheetdump.h"

#include <QtTest>

namespace {

// TX, TIP, SN, TR, WQG, WQP, QM, UNOM2
QStringList row(const char *tx, const char *sn, const char *unom2)
{
    return {QString::fromUtf8(tx), QStringLiteral("СК"), QString::fromUtf8(sn), QStringLiteral("720"),
            QStringLiteral("10000"), QStringLiteral("5000"), QStringLiteral("30"), QString::fromUtf8(unom2)};
}

core::Rows table(int n)
{
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << row("ПС", "50", "110");
    return rows;
}

// Texts of the value cells (s3, text, s2) of the report rows, in order.
QStringList cells(const QStringList &pageRows)
{
    QStringList out;
    for (int k = 0; k + 2 < pageRows.size(); ++k)
        if (pageRows.at(k) == s3 && pageRows.at(k + 2) == s2)
            out << pageRows.at(k + 1);
    return out;
}

const QString kBook = QStringLiteral("book.xlsx");

// Writes the sheet "СК" of kBook (made from the template when missing).
void writeSheet(const core::Rows &rows)
{
    if (!QFile::exists(kBook))
        QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), kBook));
    const irm::Result res = irm::calculate(rows, 1);
    QVERIFY(res.ok);
    QXlsx::Document doc(kBook);
    QVERIFY(doc.selectSheet(irm::sheetName()));
    irm::fillSheet(doc, rows, res);
    QVERIFY(doc.saveAs(kBook));
}

struct Borders {
    bool l, r, t, b;
};
Borders borders(const QXlsx::Document &doc, int row, int col)
{
    const QXlsx::Format f = doc.cellFormat(row, col);
    auto thin = [](QXlsx::Format::BorderStyle s) { return s != QXlsx::Format::BorderNone; };
    return {thin(f.leftBorderStyle()), thin(f.rightBorderStyle()), thin(f.topBorderStyle()),
            thin(f.bottomBorderStyle())};
}

} // namespace

class TstPirmReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void pageOneRow();
    void pageEmpty();
    void sheetOneRow();
    void sheetEmpty();
    void sheetPinned();
    void sheetLongerThenShorter();
};

void TstPirmReport::pageOneRow()
{
    const core::Rows rows{row("ПС <Север> & \"Юг\"", "50,0", "330")};
    const irm::Result res = irm::calculate(rows, 5);
    QVERIFY(res.ok);
    const irm::Page page = irm::reportPage(rows, res, 5, 2024);
    QCOMPARE(page.title, QStringLiteral("Потери электроэнергии в синхронных компенсаторах и генераторах "));
    QCOMPARE(page.caption, QStringLiteral("май 2024 года"));
    QCOMPARE(page.rows.first(),
             QStringLiteral("<th rowspan=\"2\"> N п/п </th><th rowspan=\"2\">Подстанция<br>станция</th>"
                            "<th rowspan=\"2\">Мощность<br>ИРМ,МВА</th><th rowspan=\"2\"> Тип <br> ИРМ </th>"
                            "<th rowspan=\"2\">Число часов<br>работы ИРМ</th>"
                            "<th colspan=\"2\">Реактивная энергия,тыс.кВАР.ч</th>"
                            "<th rowspan=\"2\">Макс.нагрузка<br>мВАР</th><th rowspan=\"2\">U отчета<br>кВ</th>"
                            "<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    QCOMPARE(page.rows.at(1), QStringLiteral("<tr><th>генерация</th><th>потребление</th><th>мин.</th>"
                                             "<th>средн.</th><th>макс.</th>"));
    QCOMPARE(page.rows.at(2), QStringLiteral("<tr>\n"));
    // The table's texts as typed (a decimal comma stays), escaped; "330" in
    // the row and in no level row.
    QCOMPARE(cells(page.rows),
             QStringList({"1", "ПС &lt;Север&gt; &amp; &quot;Юг&quot;", "50,0", "СК", "720", "10000", "5000", "30",
                          "330", "239.36", "299.20", "359.04",  // the row
                          "239.36", "299.20", "359.04",         // total
                          "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00"}));
    QVERIFY(page.rows.contains(QStringLiteral("<tr><th colspan=\"9\"><br> Всего: </th>")));
    QVERIFY(page.rows.contains(QStringLiteral("<tr><th colspan=\"8\" rowspan=\"4\" ><br>В том числе потери, "
                                              "отнесенные к уровню :</th><th colspan=\"1\"><br>6-10 кВ</th>")));
    QVERIFY(page.rows.contains(QStringLiteral("<tr><th colspan=\"1\"><br> 220 кВ </th>")));
}

void TstPirmReport::pageEmpty()
{
    const irm::Result res = irm::calculate({}, 13);
    const irm::Page page = irm::reportPage({}, res, 13, 2025);
    QCOMPARE(page.caption, QStringLiteral("год 2025 года"));
    // Two header rows, the total row and four level rows, 3 values each.
    QCOMPARE(page.rows.size(), 2 + 5 * (1 + 3 * 3));
    QCOMPARE(cells(page.rows), QVector<QString>(15, QStringLiteral("0.00")).toList());
}

void TstPirmReport::sheetOneRow()
{
    TestDir dir;
    const core::Rows rows{row("ПС-1", "50,5", "110")};
    writeSheet(rows);
    QXlsx::Document doc(kBook);
    QVERIFY(doc.selectSheet(QStringLiteral("СК")));
    // The template's headings stay.
    QCOMPARE(doc.read(4, 10).toString(), QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    // The row: SN typed with a comma is a number; TR a whole number; the row
    // has left, right and top borders.
    QCOMPARE(doc.read(6, 1).toString(), QStringLiteral("1"));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("ПС-1"));
    QCOMPARE(doc.read(6, 3).toDouble(), 50.5);
    QCOMPARE(doc.read(6, 4).toString(), QStringLiteral("СК"));
    QCOMPARE(doc.read(6, 5).toInt(), 720);
    QCOMPARE(doc.read(6, 6).toDouble(), 10000.0);
    QCOMPARE(doc.read(6, 9).toString(), QStringLiteral("110"));
    const irm::Result res = irm::calculate(rows, 1);
    QCOMPARE(doc.read(6, 10).toDouble(), res.dwmn1v.at(0));
    QCOMPARE(doc.read(6, 11).toDouble(), res.dw1v.at(0));
    QCOMPARE(doc.read(6, 12).toDouble(), res.dwmx1v.at(0));
    for (int c = 1; c <= 12; ++c) {
        const Borders b = borders(doc, 6, c);
        QVERIFY(b.l && b.r && b.t && !b.b);
    }
    // The total row closes the table.
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(7, 1).toString(), QStringLiteral(" "));
    QCOMPARE(doc.read(7, 11).toDouble(), res.values.at(0));
    for (int c = 1; c <= 12; ++c) {
        const Borders b = borders(doc, 7, c);
        QVERIFY(b.l && b.r && b.b);
    }
    // Level rows 8 to 11: 110 kV holds the row.
    QCOMPARE(doc.read(8, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню :"));
    QCOMPARE(doc.read(8, 6).toString(), QStringLiteral("6,10,20 кВ"));
    QCOMPARE(doc.read(10, 6).toString(), QStringLiteral("110 кВ"));
    QCOMPARE(doc.read(11, 6).toString(), QStringLiteral("220 кВ"));
    QCOMPARE(doc.read(10, 11).toDouble(), res.values.at(9));
    QCOMPARE(doc.read(8, 11).toDouble(), 0.0);
    QVERIFY(!borders(doc, 10, 12).b);
    QVERIFY(borders(doc, 11, 12).b);
}

void TstPirmReport::sheetEmpty()
{
    TestDir dir;
    writeSheet({});
    QXlsx::Document doc(kBook);
    QVERIFY(doc.selectSheet(QStringLiteral("СК")));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(7, 6).toString(), QStringLiteral("6,10,20 кВ"));
    QCOMPARE(doc.read(10, 6).toString(), QStringLiteral("220 кВ"));
    QCOMPARE(doc.read(10, 12).toDouble(), 0.0);
}

void TstPirmReport::sheetLongerThenShorter()
{
    TestDir dir;
    writeSheet(table(150));
    {
        // Ranges merged by an earlier write: in the module's columns, and
        // beside them.
        QXlsx::Document doc(kBook);
        QVERIFY(doc.selectSheet(QStringLiteral("СК")));
        QVERIFY(doc.mergeCells(QXlsx::CellRange(30, 1, 30, 5)));
        QVERIFY(doc.mergeCells(QXlsx::CellRange(40, 12, 41, 14)));
        QVERIFY(doc.mergeCells(QXlsx::CellRange(50, 13, 50, 14)));
        QVERIFY(doc.saveAs(kBook));
    }
    writeSheet(table(2));
    QXlsx::Document doc(kBook);
    QVERIFY(doc.selectSheet(QStringLiteral("СК")));
    QCOMPARE(doc.read(7, 1).toString(), QStringLiteral("2"));
    QCOMPARE(doc.read(8, 2).toString(), QStringLiteral("Всего:"));
    QCOMPARE(doc.read(12, 6).toString(), QStringLiteral("220 кВ"));
    // Nothing of the longer table is left, to its last line.
    for (int r = 13; r <= 160; ++r)
        for (int c = 1; c <= 12; ++c)
            QVERIFY2(doc.read(r, c).toString().isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
    // No merged range from line 6 down in columns 1 to 12; the headings'
    // ranges and the one beside the area stay.
    int headings = 0;
    for (const QXlsx::CellRange &m : doc.mergedCells()) {
        if (m.lastRow() < 6)
            ++headings;
        else
            QCOMPARE(m, QXlsx::CellRange(50, 13, 50, 14));
    }
    QCOMPARE(headings, 9);
    QCOMPARE(doc.mergedCells().size(), 10);
}

void TstPirmReport::sheetPinned()
{
    // Every cell the writer leaves, after a longer table: SN as its
    // single-precision text, the energies and the load rounded.
    TestDir dir;
    writeSheet(table(20));
    core::Rows rows{row("ПС-1", "50,5", "110"), row("ПС <2>", "70.25", "35"), row("ПС-3", "300", "330")};
    rows[1][irm::WQG] = QStringLiteral("10000.125");
    rows[1][irm::WQP] = QStringLiteral("5000,555");
    rows[2][irm::QM] = QStringLiteral("30.005");
    writeSheet(rows);
    const QStringList expected = {
        "6: '1'{LRTc} 'ПС-1'{LRTc} 50.5{LRTc} 'СК'{LRTc} 720{LRTc} 10000{LRTc} 5000{LRTc} 30{LRTc} '110'{LRTc} 239.91{LRTc} 299.89{LRTc} 359.87{LRTc} ~",
        "7: '2'{LRc} 'ПС <2>'{LRc} 70.25{LRc} 'СК'{LRc} 720{LRc} 10000.13{LRc} 5000.56{LRc} 30{LRc} '35'{LRc} 271.29{LRc} 339.11{LRc} 406.93{LRc} ~",
        "8: '3'{LRBc} 'ПС-3'{LRBc} 300{LRBc} 'СК'{LRBc} 720{LRBc} 10000{LRBc} 5000{LRBc} 30{LRBc} '330'{LRBc} 823.25{LRBc} 1029.07{LRBc} 1234.88{LRBc} ~",
        "9: ' '{LRBc} 'Всего:'{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} ' '{LRBc} 1443.22{LRBc} 1668.07{LRBc} 1892.92{LRBc} ~",
        "10: 'В том числе потери, отнесенные к уровню :'{} {} {} {} {} '6,10,20 кВ'{} {} {} {} 0{LRc} 0{LRc} 0{LRc} ~",
        "11: {} {} {} {} {} '35 кВ'{} {} {} {} 271.29{LRc} 339.11{LRc} 406.93{LRc} ~",
        "12: {} {} {} {} {} '110 кВ'{} {} {} {} 239.91{LRc} 299.89{LRc} 359.87{LRc} ~",
        "13: {} {} {} {} {} '220 кВ'{} {} {} {} 0{LRBc} 0{LRBc} 0{LRBc} ~",
        "14-124: {} {} {} {} {} {} {} {} {} {} {} {} ~",
        "125: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
        "merged: "};
    QVERIFY(sheetIsPinned(kBook, QStringLiteral("СК"), 6, 13, expected));
}

QTEST_MAIN(TstPirmReport)
#include "tst_pirm_report.moc"
