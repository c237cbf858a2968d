#pragma once
// The input table file, its backup and legacy names, and the archive file,
// written from a module description. A row is the list of its cell texts in
// column order.
#include "moduledesc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

using Rows = QVector<QStringList>;

// The rows as the files get them: each cell through its column's SaveKind.
Rows savedRows(const ModuleDesc &m, const Rows &rows);

QString inputFileName(const QString &stem);   // stem + ".xml"
QString backupFileName(const QString &stem);  // stem + "B.xml"
QString legacyFileName(const QString &prefix);// prefix + ".xml"
QString archiveStem(const QString &stem, int god, int tper); // "ptsne3_2024.5A"

// The " <ROW NOM= ... GOD= 'year" pieces of one row, up to the year's value;
// the column attributes in m.fileColumns() order. `cells` are in column order
// and written as they are (convert them with savedRows() first).
QString rowHead(const ModuleDesc &m, int nom, const QStringList &cells, int tper, int god);

// The whole input table file text.
QByteArray inputFileBytes(const ModuleDesc &m, int nom, int tper, int god, const Rows &rows);

// Saves the input table file: the old file is copied to the backup (no old
// file: the backup stays as it is), then the new text is written whole and
// renamed over it. False on failure, with the reason in *error: when the
// backup cannot be made nothing is written, the old file and the old backup
// stay. BackupStep::Skip writes without taking a backup (the caller took it
// or the user agreed to go without).
enum class BackupStep { Take, Skip };
bool writeInputFile(const ModuleDesc &m, const QString &stem, int nom, int tper, int god,
                    const Rows &rows, QString *error = nullptr, BackupStep backup = BackupStep::Take);
// The reason why the backup of `input` was not made, as writeInputFile and
// the save question give it.
QString backupFailedText(const QString &input, const QString &backup, const QString &reason);
// The message of a failed save of the input table file `input`; `error` as
// writeInputFile gives it.
QString inputWriteFailedText(const QString &input, const QString &error);

struct ReadResult {
    Rows rows;           // one entry per ROW, cells in column order
    QStringList nom;     // NOM of each ROW
    bool opened = false;     // false: missing or unopenable file
    bool unopenable = false; // the file exists but cannot be read (openError says why)
    QString openError;
    QString xmlError;        // non-empty: the reader stopped on this error
    // The file is there but was not read whole: it must not be replaced unasked.
    bool damaged() const { return unopenable || !xmlError.isEmpty(); }
};
// Reads by attribute name; the encoding is taken from the file's declaration.
// Rows read before an XML error are kept; xmlError then holds the reader's
// text. A ROW nested deeper than under the root is such an error.
ReadResult readInputFile(const ModuleDesc &m, const QString &fileName);

// Legacy move: when stem.xml is missing and prefix.xml exists, rename it.
enum class LegacyMove { NotNeeded, Moved, Failed };
// *reason gets why a move Failed.
LegacyMove moveLegacyFile(const QString &prefix, const QString &stem, QString *reason = nullptr);
// "<label> - Ошибка при переименовании файла <legacy>в <input> \n Возможны проблемы с диском"
// (then the reason, when given, on a line of its own).
QString legacyMoveMessage(const ModuleDesc &m, const QString &stem, const QString &reason = QString());
// The same for a dialog without a module description (its label, its prefix).
QString legacyMoveMessage(const QString &label, const QString &prefix, const QString &stem,
                          const QString &reason = QString());

// The archive file text: the lower-case declaration "...encoding='windows-1251'?>"
// (whatever m.declaration is), "<ROOT>", each row's head + "' " + DW1, DWMN1,
// DWMX1 (two decimals) + "'> " + number + "</ROW>", the REZ line in m.rezStyle
// with m.archiveRezNames() paired by position
// with rezValues (a missing value is 0) in the shortest2 form, "</ROOT>".
// A row without its losses (dw shorter than rows) gets 0.00.
QByteArray archiveFileBytes(const ModuleDesc &m, int nom, int tper, int god, const Rows &rows,
                            const QVector<double> &dw, const QVector<double> &dwmn,
                            const QVector<double> &dwmx, const QVector<double> &rezValues);
// Writes archiveStem + ".xml" whole (temporary file, then rename).
bool writeArchiveFile(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);
// The message of a failed archive write; `error` as writeArchiveFile gives it.
QString archiveWriteFailedText(const QString &fileName, const QString &error);

} // namespace core
