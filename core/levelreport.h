#pragma once
// Report page rows and module sheet of a module whose calculation leaves
// level totals (core/losslevels.h): one line per table row with its inputs
// and its minimum, mean and maximum loss, a total line and four level lines.
// The module gives its own headings, its cells and this layout.
#include "losslevels.h"
#include "qxlsx.h"
#include "tablefile.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

struct LevelLayout {
    // Report page.
    int pageTotalBlanks = 2; // "<th> </th>" cells between the power total and the losses
    int pageCaptionSpan = 4; // columns the caption "В том числе ..." spans
    // Module sheet: the table's number column, the row cells from column 2,
    // the losses in the last three columns.
    int sheetColumns = 9;     // last column
    int sheetPowerColumn = 4; // the power sum of the total row
    int sheetLabelColumn = 5; // the level labels
    QStringList sheetLabels;  // the four level labels, 6-20 kV first
};

// Page rows: the first header row (`headers`, each spanning two rows, then
// "Потери электроэнергии, тыс. кВтч" over three columns), the second
// ("мин.", "средн.", "макс."), one row per table row (addLevelTableRow with
// its first `columns` cells) and the total and level rows.
QStringList levelPageRows(const QStringList &headers, const Rows &rows, int columns, const LevelResult &r,
                          const LevelLayout &l);
// Page: "<tr>\n", the number i + 1, the row's cells (escaped) and its minimum,
// mean and maximum in two decimals.
void addLevelTableRow(QStringList &out, int i, const QStringList &cells, double mn, double mean, double mx);
// Page: the total row (power sum and losses in two decimals), the four level
// rows ("6-10 кВ", "35 кВ", "110 кВ", "220 кВ") and the closing "</tr>\n".
void addLevelTotalRows(QStringList &out, const LevelTotals &t, const LevelLayout &l);

// How a row cell goes into the sheet.
enum class SheetCell {
    Text,  // as typed
    Whole, // a whole number (wholeNumber)
    Number // a number with a decimal point (toPointNumber), not rounded
};
// Sheet: from row 6 one line per table row (number as text, the cells by
// `kinds`, the row's losses), `fmtLRT` / `fmtLR` / `fmtLRB`; then the lines
// below them cleared in every column of the layout down to the last line an
// earlier table used, merged ranges from line 6 down removed; the total line
// (`fmtLRB`) and the four level lines.
void fillLevelSheet(QXlsx::Document &doc, const Rows &rows, const QVector<SheetCell> &kinds, const LevelResult &r,
                    const LevelLayout &l);

} // namespace core
