#pragma once
// The table of a module sheet as data: which row value goes to which column,
// how the lines of an earlier, longer write are cleared, the total line and
// the level lines under it. One writer fills every sheet of this shape.
#include "calcresult.h"
#include "reportbook.h"
#include "tablefile.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace core {

struct TableSheet {
    int firstLine = 6;          // sheet line of the first table row
    int columns = 10;           // the module's columns; the last three hold min, mean, max
    // Cells of columns 2 .. columns - 3 of a table row, in column order (column
    // 1 is the row's number as text). A QString is a text cell, a number
    // (int, double, float) a number cell.
    std::function<QVariantList(const QStringList &row)> cells;

    // Every merged range from firstLine down in the module's columns is
    // removed first. Those columns are then written with clearText (no
    // borders) down to the sheet's last used line and at least clearLines
    // below the total line: before the rows from firstLine (clearFirst), or
    // after them from the total line.
    bool clearFirst = false;
    QString clearText;
    int clearLines = 12;

    // The total line: "Всего:" in column 2, the sum of rowTotal over the rows
    // in totalColumn (0: none), a blank in every other column before the
    // three sums.
    int totalColumn = 0;
    std::function<double(const QStringList &row)> rowTotal;

    // The level lines under the total: the label in labelColumn, bordered as
    // its line when labelBordered, else without borders.
    int labelColumn = 6;
    bool labelBordered = false;
};

// The figures under the table as they are written: the total line's minimum,
// mean and maximum (its label unused) and the level lines.
struct SheetSums {
    LevelRow total;
    QVector<LevelRow> levels;
};

// Removes the merged ranges, clears and writes the table rows (fmtLRT on the
// first, fmtLRB on the last, fmtLR between); returns the line after the last
// row. For a sheet that writes its own figures below the table.
int writeTableRows(QXlsx::Document &doc, const TableSheet &layout, const Rows &rows, const CalcResult &res);

// writeTableRows, the total line (fmtLRB) and the level lines (writeLevelRows).
void fillTableSheet(QXlsx::Document &doc, const TableSheet &layout, const Rows &rows, const CalcResult &res,
                    const SheetSums &sums);

} // namespace core
