#pragma once
// Writing and reading the hand-written XML files (input tables, archives) and
// the one way every file of the program reaches the disk.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace core {

// Attribute value text: & < ' become &amp; &lt; &apos;; a tab, CR or LF
// becomes its numeric reference (so it reads back unchanged), other control
// characters are dropped (XML forbids them); the rest is unchanged.
QString escapeAttr(const QString &value);

// Lines joined with CR LF after every line (the last one included), encoded
// in windows-1251 whatever the locale codec is. A character the code page
// lacks is written as a numeric character reference (&#937;), which is valid
// wherever it can occur (attribute values) and reads back unchanged.
QByteArray cp1251Lines(const QStringList &lines);

// Writes bytes to a temporary file beside `name` and renames it over `name`
// (QSaveFile). On failure the old file is untouched, false is returned and
// *error (if given) gets the reason in Russian (see fileerror.h), without the
// file's name.
bool saveFileAtomic(const QString &name, const QByteArray &bytes, QString *error = nullptr);
// Reads what is left of an opened file into *bytes and closes it; false with
// the reason (in Russian, naming no file) when the read fails.
bool readRest(QFile &file, QByteArray *bytes, QString *reason = nullptr);

enum class Backup {
    Copied,   // `backup` now holds the bytes of `source`
    NoSource, // there is no `source`: `backup` is left as it was
    Failed    // `source` unreadable or the copy not written: `backup` is left as it was
};
// Replaces `backup` by a byte copy of `source`, written whole beside it and
// renamed over it, so that an old backup goes only when the new one is
// complete. *error (if given) gets the reason of a failure.
Backup copyBackup(const QString &source, const QString &backup, QString *error = nullptr);

} // namespace core
