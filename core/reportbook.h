#pragma once
// The report workbook "Tavel-<enterprise>.<period>.<year>.xlsx" and the frame
// every module sheet is written in.
#include "calcresult.h"
#include "fileerror.h"
#include "qxlsx.h"

#include <QString>
#include <functional>

namespace core {

// A name with Cyrillic text as it must go to QFile: on the "linux" path the
// UTF-8 bytes are read back through the locale code page (windows-1251), so
// that the file system receives UTF-8; otherwise unchanged.
QString diskName(const QString &name);
// The reverse, for messages: a name made by diskName as the user reads it.
QString displayName(const QString &disk);

// Why the workbook `name` (as on disk) did not load (op Read) or save (op
// Write) in `doc`: in Russian, without the name.
QString workbookReason(const QXlsx::Document &doc, const QString &name, FileOp op);

// "Tavel-%1.%2.%3.xlsx" (enterprise name, period, year), through diskName.
QString reportWorkbookName(const QString &nob, int tper, int god);

// The cell formats of the module sheets (thin borders on the sides the name
// gives; "o" = bold or left-aligned as noted).
struct SheetFormats {
    QXlsx::Format fmtR, fmtL, fmtLR, fmtLRB, fmtLRBT, fmtLRT, fmtT, fmtB, fmtA, fmtHA, fmtNB;
    QXlsx::Format fmtLo;     // left border, left-aligned
    QXlsx::Format fmtRB;     // right and bottom borders
    QXlsx::Format fmtLB;     // left and bottom borders, alignment not set
    QXlsx::Format fmtLBLeft; // left and bottom borders, left-aligned ("ТСН")
    QXlsx::Format fmtLBo;    // left border, bold, alignment not set
    QXlsx::Format fmtLRBo;   // left and right borders, centred, bold
};
SheetFormats sheetFormats();

// A module's part of its sheet: lines `firstLine` down, columns firstColumn
// to lastColumn. The template's headings above it are never touched.
struct SheetArea {
    int firstLine = 6;
    int firstColumn = 1;
    int lastColumn = 1;
};
// Removes every merged range that meets the area (an earlier write's); returns
// how many were removed.
int removeMergedRanges(QXlsx::Document &doc, const SheetArea &area);
// Writes `text` with `format` into the area's columns from line `from` down to
// the sheet's last used line, and at least to `minLast`, so that nothing of an
// earlier, longer write is left. Returns the last line written.
int clearColumns(QXlsx::Document &doc, const SheetArea &area, int from, int minLast, const QString &text,
                 const QXlsx::Format &format);

// The format of data row i of the n rows of a module sheet's table: fmtLRT on
// the first (also when it is the only one), fmtLRB on the last of several,
// fmtLR between.
const QXlsx::Format &dataRowFormat(const SheetFormats &f, int i, int n);

// The level rows under a module sheet's total, one line per level from
// `firstLine` down: the label in `labelColumn` with fmtNB (with its line's
// format when `labelBordered`), the minimum, mean and maximum (as given) in
// the three columns from `valueColumn` with fmtLR (fmtLRB on the last line),
// and in column 1 of the first line the caption "В том числе потери,
// отнесенные к уровню :" with fmtNB.
void writeLevelRows(QXlsx::Document &doc, const SheetFormats &f, int firstLine, int labelColumn, int valueColumn,
                    const QVector<LevelRow> &levels, bool labelBordered = false);

// Makes sure the report workbook exists (a copy of "Tavel-sostav.xlsx") and
// returns its name. *templateMissing is set to whether it had to be copied and
// could not (false otherwise).
// When the template is there but the copy cannot be made (a read-only or
// full working directory), *templateMissing stays false and *createError
// gets the reason.
QString com_xls(const QString &nob, int tper, int god, bool *templateMissing = nullptr,
                QString *createError = nullptr);

// Header cells: table-module sheets (B2, C2, B3, G3) and the sheet "СНЕ" (A2, B3).
void writeTableSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god);
void writeSneSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god);

enum class SheetWrite { Ok, TemplateMissing, CreateFailed, LoadFailed, NoSheet, CellRefused, SaveFailed };
// The frame: name = com_xls, open, select `sheet`, header (table modules or
// "СНЕ"), `fill`, save under the same name. Nothing is written and nothing
// saved when the template is missing (TemplateMissing), the workbook does not
// load (LoadFailed) or it lacks `sheet` (NoSheet); `fill` is then not called.
// *workbookName gets the name (as on disk) in every case.
enum class SheetHeader { Table, Sne, None };
// A cell that the workbook refuses while `fill` runs (CellRefused) stops the
// save: the workbook stays as it was; *refused gets the cell and its value.
// A workbook that cannot be created from the template (CreateFailed), read
// (LoadFailed) or saved (SaveFailed): *refused gets the reason.
SheetWrite writeModuleSheet(const QString &nob, const QString &ao, int tper, int god, const QString &sheet,
                            SheetHeader header, const std::function<void(QXlsx::Document &)> &fill,
                            QString *workbookName = nullptr, QString *refused = nullptr);
// "C7 (inf)": the first refused cell of `doc` and its value; empty when none.
QString refusedCellText(const QXlsx::Document &doc);
// A Russian message for a failed sheet write (empty for Ok); `refused` as
// writeModuleSheet gave it.
QString sheetWriteMessage(SheetWrite r, const QString &workbookName, const QString &sheet,
                          const QString &refused = QString());

} // namespace core
