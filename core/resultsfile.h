#pragma once
// The results file "rez" + N + ".xml": one results element per module.
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

namespace core {

QString resultsFileName(int nom); // "rez3.xml"
// The results archive of a period: "rez3_2024.5.xml", "rez3_2024.13.xml".
QString resultsArchiveName(int nom, int god, int tper);

// Parses a whole results file (or a results archive) into `doc`.
enum class RezLoad {
    Ok,
    Missing,    // no such file
    Unreadable, // exists but cannot be opened for reading
    Malformed   // not well-formed XML, or no root element
};
// *error (if given) gets the reader's or the parser's reason.
RezLoad parseResults(const QString &flRez, QDomDocument &doc, QString *error = nullptr);
// The same from an open device (left at its start): false where the file
// would be Malformed.
bool parseResultsFrom(QIODevice *device, QDomDocument &doc, QString *error = nullptr);
// The results file's reader as a rule (XmlRule): the check of its template.
bool resultsRule(QIODevice *device, QString *error);

// 0 when the file exists or was copied from "rezEmpty.xml"; 1 otherwise, with
// *reason naming the template or the file and why (templateCopyText). The
// template is checked first (a regular XML file within kXmlFileSizeLimit).
int copyRez(const QString &flRez, QString *reason = nullptr);

enum class RezWrite {
    Ok,
    Unreadable,   // file missing, unreadable, not well-formed, nested deeper than a
                  // root and its elements, or holding a value beyond the range of
                  // a double: left untouched
    WriteFailed   // the new file could not be written: old file untouched
};
// Sets the attributes `names` of `element` (created under the root when
// missing) to two-decimal texts (prNull != 0; a missing value is 0.00) or "0"
// (prNull == 0) and writes the document whole in UTF-8 with an indent of 5
// (temporary file, then rename). Other elements and attributes are kept.
RezWrite wrAtribRez(const QString &flRez, const QString &element, const QStringList &names,
                    const QVector<double> &values, int prNull, QString *error = nullptr);

// One value per name from `element` under `root`; a missing element or
// attribute and a text that is no number read as 0; each value rounded to two
// decimals with `round2`. False (that value 0, *error naming it) when a value
// is a number beyond the range of a double: the file is damaged.
using RoundFn = double (*)(double, int);
bool rdAtribRez(const QString &element, const QDomElement &root, const QStringList &names,
                QVector<double> &values, RoundFn round2, QString *error = nullptr);
// Opens and parses the file itself; a missing file gives zeros. A file that is
// there but unreadable, not well-formed, nested deeper than a root and its
// elements, or holding a value beyond the range of a double also gives zeros
// and sets *error (left empty otherwise).
QVector<double> readResults(const QString &flRez, const QString &element, const QStringList &names,
                            RoundFn round2, QString *error = nullptr);

// A damaged results file: "Файл результатов <name> поврежден: <reason>".
QString damagedResultsMessage(const QString &flRez, const QString &reason);

// The message texts the modules show.
QString rezWriteMessage(const QString &flRez, const QString &sourceWord, RezWrite r, const QString &error);

} // namespace core
