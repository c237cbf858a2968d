#pragma once
// The report workbook "Tavel-<enterprise>.<period>.<year>.xlsx" and the frame
// every module sheet is written in.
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

// "Tavel-%1.%2.%3.xlsx" (enterprise name, period, year), through diskName.
QString reportWorkbookName(const QString &nob, int tper, int god);

// The cell formats of the module sheets.
struct SheetFormats {
    QXlsx::Format fmtR, fmtL, fmtLR, fmtLRB, fmtLRBT, fmtLRT, fmtT, fmtB, fmtA, fmtHA, fmtNB;
    QXlsx::Format fmtLo, fmtRB, fmtLB; // the auxiliary-consumption sheet's own
};
SheetFormats sheetFormats();

// Makes sure the report workbook exists (a copy of "Tavel-sostav.xlsx") and
// returns its name. *templateMissing is set to whether it had to be copied and
// could not (false otherwise).
QString com_xls(const QString &nob, int tper, int god, bool *templateMissing = nullptr);

// Header cells: table-module sheets (B2, C2, B3, G3) and the sheet "СНЕ" (A2, B3).
void writeTableSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god);
void writeSneSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god);

enum class SheetWrite { Ok, TemplateMissing, LoadFailed, NoSheet, SaveFailed };
// The frame: name = com_xls, open, select `sheet`, header (table modules or
// "СНЕ"), `fill`, save under the same name. Nothing is written and nothing
// saved when the template is missing (TemplateMissing), the workbook does not
// load (LoadFailed) or it lacks `sheet` (NoSheet); `fill` is then not called.
// *workbookName gets the name (as on disk) in every case.
enum class SheetHeader { Table, Sne, None };
SheetWrite writeModuleSheet(const QString &nob, const QString &ao, int tper, int god, const QString &sheet,
                            SheetHeader header, const std::function<void(QXlsx::Document &)> &fill,
                            QString *workbookName = nullptr);
// A Russian message for a failed sheet write (empty for Ok).
QString sheetWriteMessage(SheetWrite r, const QString &workbookName, const QString &sheet);

} // namespace core
