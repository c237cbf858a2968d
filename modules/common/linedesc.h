#pragma once
// What the four line modules (ptuvl, ptukl, pk, pg) keep as data besides the
// table-module description: the names their calculation and their zeroing
// write, and the texts of their results-file failures. The description's
// resultNames are the fifteen names the archive reads back, paired by
// position with the generic REZ names sdw ... sdwmx5 (no ssn).
#include "core/moduledesc.h"

#include <QString>
#include <QStringList>

namespace line {

// Level suffixes of the results element: 6-20, 35, 110 and 220 kV.
QStringList levels();
// The fifteen result attributes of prefix X: X, Xmn, Xmx, X6, Xmn6, Xmx6, ...
// X220, Xmn220, Xmx220.
QStringList resultNames(const QString &prefix);
// sdw, sdwmn, sdwmx, sdw2 ... sdwmx5.
QStringList archiveNames();

struct Desc {
    core::ModuleDesc file;  // files, table, results read back, archive names
    QStringList calcNames;  // what the calculation writes (pk: nine)
    QStringList zeroNames;  // what zeroing writes "0" into (pk: the same nine)
    QString copyRezFailed;  // "Ошибка копирования файла результата в ptuvl_ras"
    QString writeRezFailed; // "Ошибка записи файла результата расчета в xml-файл результата (ptuvl_ras)"
    QString zeroCopyFailed; // zeroing: results file not created from its template
    QString zeroWriteFailed;// zeroing: the element could not be written
};

// The common part of a line description: prefix, element (prefix in
// capitals), label, the lower-case declaration, closing piece, the fifteen
// names read back and written, the archive names, the read-error lead
// " Ошибка <prefix> Error READ XML : ", the sheet and the message texts.
Desc makeDesc(const QString &prefix, const QString &sheet, const QVector<core::ColumnDesc> &columns,
              const QString &closing = QStringLiteral("'> "));

// Column builders for the descriptions.
core::ColumnDesc textColumn(const char *attr, const char *lead, const char *header, int width,
                            const char *defaultText, const char *insertText);
// A combo column with one item list for filling, inserting and duplicating;
// an inserted row shows `insertItem` (empty: the first item).
core::ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width,
                             const char *defaultText, const QStringList &items, const char *insertItem = "");

} // namespace line
