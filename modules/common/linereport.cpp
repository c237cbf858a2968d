/*
 * Turns the rows and a line::Result into the two outputs of the shared report shape: HTML rows for
 * the report page and a filled module sheet. Both read the per-row losses by row index and the
 * five bands of Sums, index 0 for the total and 1 to 4 for the levels. The layouts supply the
 * texts, spans and columns that differ per module, and writeSheet wraps fillSheet in the shared
 * workbook write.
 */
#include "linereport.h"

#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/tablesheet.h"

namespace line {

namespace {

void addBand(QStringList &out, const Sums &s, int k)
{
    // The order min, mean, max matches the "мин. средн. макс." header columns.
    core::addValue(out, s.min(k));
    core::addValue(out, s.mean(k));
    core::addValue(out, s.max(k));
}

} // namespace

QStringList pageLevelLabels()
{
    return {QStringLiteral("<br>6-10 кВ"), QStringLiteral("<br>             35 кВ           "),
            QStringLiteral("<br>           110 кВ           "), QStringLiteral("<br>           220 кВ            ")};
}

core::ReportPage reportPage(const PageLayout &layout, const core::Rows &rows, const Result &res, int tper, int god)
{
    core::ReportPage page;
    page.title = layout.title;
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    QString head;
    for (const QString &h : layout.headers)
        head += core::thCell("rowspan", 2, h);
    head += core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << head << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    double totalLength = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Without a length function the total length stays 0; a row shorter than lengthColumn
        // passes an empty text.
        if (layout.length)
            totalLength += layout.length(row.value(layout.lengthColumn));
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        for (const QString &text : row)
            core::addCell(out, core::htmlEscape(text));
        // A result shorter than the rows gives 0 for the missing losses, since QVector::value
        // returns a default value out of range.
        core::addValue(out, res.dwmn1v.value(i));
        core::addValue(out, res.dw1v.value(i));
        core::addValue(out, res.dwmx1v.value(i));
    }

    const Sums &s = res.sums;
    out << QStringLiteral("<tr>") << core::thCell("colspan", layout.totalSpan, QStringLiteral("<br> Всего: "));
    core::addValue(out, totalLength);
    out << layout.afterLength;
    addBand(out, s, 0);

    for (int k = 1; k <= 4; ++k) {
        out << QStringLiteral("<tr>");
        // The caption cell spans four rows, so it is written on the first level row only, and the
        // next three rows hold just their label and band.
        if (k == 1)
            out << QStringLiteral("<th colspan=\"%1\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>")
                       .arg(layout.levelSpan);
        out << core::thCell("colspan", 2, layout.levelLabels.value(k - 1));
        addBand(out, s, k);
    }
    out << QStringLiteral("</tr>\n");
    return page;
}

void fillSheet(QXlsx::Document &doc, const SheetLayout &layout, const core::Rows &rows, const Result &res)
{
    core::TableSheet table;
    table.firstLine = layout.firstRow;
    table.columns = layout.columns;
    table.cells = layout.cells;
    table.clearFirst = true;
    table.clearLines = 14;
    table.totalColumn = layout.lengthColumn;
    table.rowTotal = layout.rowLength;
    table.labelColumn = layout.labelColumn;
    table.labelBordered = layout.labelBordered;

    const Sums &s = res.sums;
    core::SheetSums sums;
    sums.total = {QString(), core::roundFrac(s.min(0), 2), core::roundFrac(s.mean(0), 2), core::roundFrac(s.max(0), 2)};
    for (int k = 1; k <= 4; ++k) {
        // A missing roundLevel entry counts as rounded; the total row is rounded in every case.
        const bool rnd = layout.roundLevel.value(k - 1, true);
        auto v = [rnd](double x) { return rnd ? core::roundFrac(x, 2) : x; };
        sums.levels << core::LevelRow{layout.levelLabels.value(k - 1), v(s.min(k)), v(s.mean(k)), v(s.max(k))};
    }
    core::fillTableSheet(doc, table, rows, res, sums);

    // The range around the levels' caption is merged and unmerged again, so
    // no merge remains.
    const int first = layout.firstRow + rows.size() + 1;
    const QXlsx::CellRange labelRange(first, 1, first, layout.labelMergeLast);
    doc.mergeCells(labelRange, QXlsx::Format());
    doc.unmergeCells(labelRange);
}

core::SheetWrite writeSheet(const SheetLayout &layout, const QString &nob, const QString &ao, int tper, int god,
                            const core::Rows &rows, const Result &res, QString *workbookName)
{
    return core::writeModuleSheet(nob, ao, tper, god, layout.sheet, core::SheetHeader::Table,
                                  [&](QXlsx::Document &doc) { fillSheet(doc, layout, rows, res); }, workbookName);
}

} // namespace line
