#pragma once
// Pieces of the report pages: every value cell is s3 + text + s2, every text
// that comes from the user or from a file is HTML-escaped.
#include <QString>
#include <QStringList>
#include <QVector>

#include "calcresult.h"

namespace core {
QString htmlEscape(const QString &text);
// Appends s3, text, s2 as three entries of the report rows. The text goes in
// as given: escape user and file texts with htmlEscape first.
void addCell(QStringList &rows, const QString &text);
// The same with the value in fixed two decimals (never "-0.00").
void addValue(QStringList &rows, double value);
// The first value cell of `rows` whose text is a number that is not finite
// ("inf", "-inf", "nan", as a sum beyond the range of numbers prints);
// empty when there is none.
QString nonFiniteCell(const QStringList &rows);
// A header cell: <th attr="value">text</th> (text as given).
QString thCell(const QString &attr, const QString &value, const QString &text);
QString thCell(const char *attr, int value, const QString &text);
// A header cell with two span attributes in the order given:
// <th a="1" b="2">text</th>; `beforeClose` goes just before the ">" (a page
// may have a blank there).
QString thCell(const char *attr1, int value1, const char *attr2, int value2, const QString &text,
               const QString &beforeClose = QString());
// The level rows closing a module page: "<tr>", a header cell over
// `captionColumns` columns and as many rows as there are levels with
// "<br>В том числе потери, отнесенные к уровню :", then for each level a
// header cell over two columns with its label (as given) and its minimum,
// mean and maximum; the next level starts with "<tr>", the last is closed by
// "</tr>\n".
void addLevelRows(QStringList &rows, int captionColumns, const QVector<LevelRow> &levels);
} // namespace core
