// Report page and sheet "Корона" of the corona module.
#include "PK_ras.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "rowtext.h"
#include "testdir.h"

#include <QRegularExpression>
#include <QtTest>

class TstPkReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void page();
    void pageEmptyTable();
    void sheet();
    void sheetOneRow();
    void sheetShorterSecond();
};

namespace {
using Row = QStringList;
// The name carries <, >, & and quotes to check HTML escaping on the page.
const Row kFirst{QStringLiteral("ВЛ <1> & \"к\""), "110", "120", "10", "1", "0", "0", "0", "0", "110ст"};
const Row k220{QStringLiteral("ВЛ-220"), "220", "300", "50", "2", "0", "0", "0", "1", "220ст"};
// 130 kV falls in no band. Commas, a dot and a blank type are kept as typed on the page, and the
// loss is zero.
const Row kNoClass{QStringLiteral("ВЛ-130"), "130", "120,5", "0,1", "3", "10.5", "2", "1", "4", ""};
const core::Rows kThree{kFirst, k220, kNoClass};
// This text heads the sheet and is read back from cell B2.
const QString kNob = QStringLiteral("Южные ЭС");

QString cell(const QString &v)
{
    return s3 + v + s2;
}

QString joined(const core::ReportPage &p)
{
    // Rows are joined with no separator so that one search can span rows.
    return p.rows.join(QString());
}

// No cell opened with <td is closed with </th> (a value cell ends with s2,
// the next cell or row closes it).
bool noTdClosedByTh(const QString &html)
{
    // This matches the first closing tag, or the next opening td, th or tr, found after a "<td".
    const QRegularExpression next(QStringLiteral("</th>|</td>|<t[dhr][ >]"));
    int pos = 0;
    while ((pos = html.indexOf(QLatin1String("<td"), pos)) >= 0) {
        // The search starts past "<td" so that it does not find the td itself.
        const QRegularExpressionMatch m = next.match(html, pos + 3);
        // If the first tag after a td is </th>, that td is closed by a th, and the check fails.
        if (m.hasMatch() && m.captured() == QLatin1String("</th>"))
            return false;
        pos += 3;
    }
    return true;
}

core::SheetWrite write(const core::Rows &rows, const corona::Result &res, QString *book)
{
    // The period is fixed at May 2024. *book receives the written workbook, which a later call can
    // reuse.
    return corona::writeSheet(kNob, QString::fromUtf8(core::programTitle), 5, 2024, rows, res, book);
}
} // namespace

void TstPkReport::page()
{
    const corona::Result res = corona::PK_ras(kThree, 5, 2024, 2);
    QVERIFY(res.base.ok);
    const core::ReportPage p = corona::reportPage(kThree, res, 5, 2024);
    // The title keeps its trailing space.
    QCOMPARE(p.title, QStringLiteral("Потери электроэнергии на корону ВЛ "));
    QCOMPARE(p.caption, QStringLiteral("май 2024 года"));
    // The first header row has no leading <tr>, while the second opens its own.
    QCOMPARE(p.rows.at(0),
             QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">   Линия   </th><th "
                            "rowspan=\"2\">Uраб.сети,<br>кВ</th><th rowspan=\"2\">Сечение<br>сумм.,мм</th><th "
                            "rowspan=\"2\">Длина<br>линий,км</th><th rowspan=\"2\">Кол-во<br>линий</th><th "
                            "rowspan=\"2\">Влажность,<br>%</th><th rowspan=\"2\">Снег,<br>%</th><th "
                            "rowspan=\"2\">Изморозь,<br>%</th><th rowspan=\"2\">Конструк-<br>ция</th><th "
                            "rowspan=\"2\">Откл.<br>дней</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
    // On the page, each row's losses run min, mean, max, unlike the mean-first order of values.
    QCOMPARE(p.rows.at(1), QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>"));
    const QString page = joined(p);
    // The construction type stands before the off days; the name is escaped.
    QVERIFY2(page.contains("<tr>\n" + cell("1") + cell("ВЛ &lt;1&gt; &amp; &quot;к&quot;") + cell("110") + cell("120") +
                           cell("10") + cell("1") + cell("0") + cell("0") + cell("0") + cell("110ст") + cell("0") +
                           cell("0.31") + cell("0.62") + cell("0.92") + "<tr>\n"),
             qPrintable(page));
    QVERIFY(page.contains(cell("3") + cell("ВЛ-130") + cell("130") + cell("120,5") + cell("0,1") + cell("3") +
                          cell("10.5") + cell("2") + cell("1") + cell("") + cell("4") + cell("0.00") + cell("0.00") +
                          cell("0.00")));
    // Each totals row is labelled by one th spanning the eleven input columns, followed by its
    // three value cells.
    QVERIFY(page.contains("<tr><th colspan=\"11\"><br> Всего: </th>" + cell("35.82") + cell("55.08") + cell("74.34") +
                          "<tr><th colspan=\"11\"><br> В линиях 110-154 кВ: </th>" + cell("0.31") + cell("0.62") +
                          cell("0.92") + "<tr><th colspan=\"11\"><br> В линиях 220-330 кВ: </th>" + cell("35.21") +
                          cell("54.46") + cell("73.72") + "</tr>\n"));
    QVERIFY(page.endsWith("</tr>\n"));
    QVERIFY(noTdClosedByTh(page));
    // Totals labels use th, so no td spans columns.
    QVERIFY(!page.contains("<td colspan"));
}

void TstPkReport::pageEmptyTable()
{
    const corona::Result res = corona::PK_ras({}, 13, 2024, 2);
    const core::ReportPage p = corona::reportPage({}, res, 13, 2024);
    // Period 13 is captioned as the year.
    QCOMPARE(p.caption, QStringLiteral("год 2024 года"));
    const QString page = joined(p);
    QVERIFY(!page.contains("<tr>\n"));
    // With no data rows, the three totals rows still show three "0.00" cells each.
    QCOMPARE(page.count(cell("0.00")), 9);
    QVERIFY(noTdClosedByTh(page));
}

void TstPkReport::sheet()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const corona::Result res = corona::PK_ras(kThree, 5, 2024, 2);
    QString book;
    // The sheet is written into the copied template.
    QCOMPARE(write(kThree, res, &book), core::SheetWrite::Ok);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Корона"));
    const core::SheetFormats F = core::sheetFormats();
    QCOMPARE(doc.read(2, 2).toString(), kNob);
    QCOMPARE(doc.read(3, 2).toString(), QStringLiteral("Расчетный период: май  2024"));
    // The date changes from run to run, so only its prefix is checked.
    QVERIFY(doc.read(3, 7).toString().startsWith("Дата расчета: "));
    // Table rows 6 to 8.
    const QVariantList first{QStringLiteral("1"), kFirst.at(0), 110, 120, 10, 1, 0, 0, 0, 0, QStringLiteral("110ст"),
                             0.31, 0.62, 0.92};
    for (int c = 1; c <= 14; ++c) {
        // Columns 1, 2 and 11 are text; all the others are written as numbers.
        if (c <= 2 || c == 11)
            QCOMPARE(doc.read(6, c).toString(), first.at(c - 1).toString());
        else
            QCOMPARE(doc.read(6, c).toDouble(), first.at(c - 1).toDouble());
        // The first data row gets a top border and the last a bottom one, with plain side borders
        // between them.
        QCOMPARE(doc.cellFormat(6, c), F.fmtLRT);
        QCOMPARE(doc.cellFormat(7, c), F.fmtLR);
        QCOMPARE(doc.cellFormat(8, c), F.fmtLRB);
    }
    // Input typed with a comma still reaches the sheet as a number.
    QCOMPARE(doc.read(8, 4).toDouble(), 120.5); // section with a comma, as read
    QCOMPARE(doc.read(8, 5).toDouble(), 0.1);
    QCOMPARE(doc.read(8, 7).toDouble(), 10.5);
    QCOMPARE(doc.read(8, 10).toDouble(), 4.0);
    // A blank type stays an empty cell.
    QCOMPARE(doc.read(8, 11).toString(), QString());
    // Column 13 holds the mean, with min in column 12 and max in column 14.
    QCOMPARE(doc.read(7, 13).toDouble(), 54.46);
    // "ИТОГО:" in row 9, the levels in rows 10 and 11.
    QCOMPARE(doc.read(9, 1).toString(), QStringLiteral("ИТОГО:"));
    QCOMPARE(doc.cellFormat(9, 1), F.fmtL);
    QCOMPARE(doc.read(9, 12).toDouble(), 35.82);
    QCOMPARE(doc.read(9, 13).toDouble(), 55.08);
    QCOMPARE(doc.read(9, 14).toDouble(), 74.34);
    QCOMPARE(doc.cellFormat(9, 13), F.fmtLR);
    QCOMPARE(doc.read(10, 1).toString(), QStringLiteral("В линиях 110-154 кВ:"));
    QCOMPARE(doc.cellFormat(10, 1), F.fmtLo);
    QCOMPARE(doc.read(10, 13).toDouble(), 0.62);
    QCOMPARE(doc.cellFormat(10, 14), F.fmtLR);
    QCOMPARE(doc.read(11, 1).toString(), QStringLiteral("В линиях 220-330 кВ:"));
    QCOMPARE(doc.cellFormat(11, 1), F.fmtLB);
    QCOMPARE(doc.cellFormat(11, 5), F.fmtB);
    QCOMPARE(doc.read(11, 12).toDouble(), 35.21);
    QCOMPARE(doc.cellFormat(11, 12), F.fmtLRB);
    // Row 12, just below the totals, gets the fmtNB format.
    QCOMPARE(doc.cellFormat(12, 3), F.fmtNB);
    // Merged cells stay within the header rows 1 to 5, so none reach into the table.
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

void TstPkReport::sheetOneRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const core::Rows one{kFirst};
    QString book;
    QCOMPARE(write(one, corona::PK_ras(one, 5, 2024, 2), &book), core::SheetWrite::Ok);
    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Корона"));
    const core::SheetFormats F = core::sheetFormats();
    // A single data row takes the first-row format.
    QCOMPARE(doc.cellFormat(6, 14), F.fmtLRT);
    // With one row, the totals move up to start at row 7.
    QCOMPARE(doc.read(7, 1).toString(), QStringLiteral("ИТОГО:"));
    // Row 9 is then the 220-330 kV level, which is zero for a 110 kV row.
    QCOMPARE(doc.read(9, 12).toDouble(), 0.0);
}

void TstPkReport::sheetShorterSecond()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const core::Rows many =
        numberedRows(40, QStringLiteral("ВЛ"), {"220", "300", "50", "2", "1", "1", "1", "0", "220жб"});
    QString book;
    QCOMPARE(write(many, corona::PK_ras(many, 5, 2024, 2), &book), core::SheetWrite::Ok);
    const core::Rows one{k220};
    // Writing a shorter table into the same workbook must clear the rows left by the longer one.
    QCOMPARE(write(one, corona::PK_ras(one, 5, 2024, 2), &book), core::SheetWrite::Ok);

    QXlsx::Document doc(book);
    QVERIFY(doc.selectSheet("Корона"));
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("ВЛ-220"));
    QCOMPARE(doc.read(7, 1).toString(), QStringLiteral("ИТОГО:"));
    QCOMPARE(doc.read(9, 1).toString(), QStringLiteral("В линиях 220-330 кВ:"));
    // This range covers the 40 old data rows and the totals below them.
    for (int r = 10; r <= 6 + 40 + 5; ++r)
        for (int c = 1; c <= 14; ++c)
            QVERIFY2(doc.read(r, c).toString().trimmed().isEmpty(), qPrintable(QString("%1,%2").arg(r).arg(c)));
    for (const QXlsx::CellRange &m : doc.mergedCells())
        QVERIFY2(m.lastRow() <= 5, qPrintable(m.toString()));
}

QTEST_GUILESS_MAIN(TstPkReport)
#include "tst_pk_report.moc"
