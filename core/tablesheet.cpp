/*
 * Fills a module sheet's table from a TableSheet layout. writeTableRows clears what an earlier
 * write left in the module's columns and writes one numbered line per row, with the row's own
 * cells and the three figures from CalcResult at the right edge. fillTableSheet calls it, then
 * writes the total line on the line it returns and the level lines below that. Both take their
 * formats from one sheetFormats() call.
 */
#include "tablesheet.h"

namespace core {

int writeTableRows(QXlsx::Document &doc, const TableSheet &layout, const Rows &rows, const CalcResult &res)
{
    const SheetFormats F = sheetFormats();
    const int n = rows.size();
    const int first = layout.firstLine;
    const int ncol = layout.columns;
    const int total = first + n;
    const SheetArea area{first, 1, ncol};

    // What an earlier write left in the module's area goes: its merged
    // ranges, and its figures down to the sheet's last used line.
    removeMergedRanges(doc, area);
    // With clearFirst, the clearing runs before the rows are written, from firstLine to total +
    // clearLines (9 + 12 = 21 in the example above), so the rows then overwrite it. Otherwise it
    // runs after the rows, from the total line down.
    if (layout.clearFirst)
        clearColumns(doc, area, first, total + layout.clearLines, layout.clearText, F.fmtNB);

    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int line = first + i;
        const QXlsx::Format &fm = dataRowFormat(F, i, n);
        doc.write(line, 1, QString::number(i + 1), fm);
        const QVariantList cells = layout.cells ? layout.cells(row) : QVariantList();
        // The row's cells may only reach column ncol - 3, so they never overwrite the three figure
        // columns. With 10 columns they fill columns 2 to 7, and any further cells are dropped.
        for (int c = 0; c < cells.size() && c + 2 <= ncol - 3; ++c)
            doc.write(line, c + 2, cells.at(c), fm);
        doc.write(line, ncol - 2, res.dwmn1v.value(i), fm);
        doc.write(line, ncol - 1, res.dw1v.value(i), fm);
        doc.write(line, ncol, res.dwmx1v.value(i), fm);
    }

    if (!layout.clearFirst)
        clearColumns(doc, area, total, total + layout.clearLines, layout.clearText, F.fmtNB);
    return total;
}

void fillTableSheet(QXlsx::Document &doc, const TableSheet &layout, const Rows &rows, const CalcResult &res,
                    const SheetSums &sums)
{
    const SheetFormats F = sheetFormats();
    const int ncol = layout.columns;
    const int total = writeTableRows(doc, layout, rows, res);

    double sum = 0;
    if (layout.rowTotal)
        for (const QStringList &row : rows)
            sum += layout.rowTotal(row);
    // Column 2 is tested first, so a totalColumn of 2 gets the label and not the sum.
    for (int c = 1; c <= ncol - 3; ++c) {
        if (c == 2)
            doc.write(total, c, QStringLiteral("Всего:"), F.fmtLRB);
        else if (c == layout.totalColumn)
            doc.write(total, c, sum, F.fmtLRB);
        else
            doc.write(total, c, QStringLiteral(" "), F.fmtLRB);
    }
    doc.write(total, ncol - 2, sums.total.mn, F.fmtLRB);
    doc.write(total, ncol - 1, sums.total.mean, F.fmtLRB);
    doc.write(total, ncol, sums.total.mx, F.fmtLRB);

    // Level lines start directly under the total line. Their last column is ncol - 2, the column
    // of the minimum.
    writeLevelRows(doc, F, total + 1, layout.labelColumn, ncol - 2, sums.levels, layout.labelBordered);
}

} // namespace core
