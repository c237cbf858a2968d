#pragma once
// Small helpers of the workbook layer: cell references, XML escaping and the
// "_xHHHH_" escapes that spreadsheet files use for characters XML cannot hold.

#include <QString>

namespace QXlsx {
namespace detail {

QString columnName(int column);                        // 1 -> "A", 28 -> "AB"
bool parseCellRef(const QString &ref, int *row, int *column); // "B12", "$B$12"
QString cellRef(int row, int column);

// Escapes &, <, > (and " in attribute values).
void appendEscaped(QString &out, const QString &text, bool attribute);
// Text for a <t> element: characters XML 1.0 cannot carry (control
// characters, a carriage return, unpaired surrogates) become _xHHHH_, and an
// "_x" that would read as such an escape is protected with _x005F_.
QString encodeCellText(const QString &text);
QString decodeCellText(const QString &text);
// True when a <t> element needs xml:space="preserve" to keep its blanks.
bool needsPreserve(const QString &text);

} // namespace detail
} // namespace QXlsx
