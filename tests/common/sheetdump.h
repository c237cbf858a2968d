#pragma once
// A module sheet's lines as compact text, for tests that pin every cell a
// writer leaves: "6: '1'{LRTc} 'A'{LRTc} 100.46{LRTc} ...". Text is quoted,
// a number bare, an empty cell shows only its format; {} is a format without
// borders, no braces a cell without a format of its own, ~ a missing cell.
// Borders L, R, T, B (thin), then c centred, l left, and b bold. A run of
// equal lines is shown once as "first-last: ...".
#include "qxlsx.h"

#include <QString>
#include <QStringList>
#include <QDebug>
#include <QLocale>

inline QString sheetCellText(const QXlsx::Document &doc, int r, int c)
{
    const QVariant v = doc.read(r, c);
    QString out;
    if (v.type() == QVariant::String)
        out = QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    else if (v.isValid())
        out = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    const QXlsx::Format f = doc.cellFormat(r, c);
    if (f.isValid()) {
        using F = QXlsx::Format;
        QString code;
        if (f.leftBorderStyle() == F::BorderThin)
            code += QLatin1Char('L');
        if (f.rightBorderStyle() == F::BorderThin)
            code += QLatin1Char('R');
        if (f.topBorderStyle() == F::BorderThin)
            code += QLatin1Char('T');
        if (f.bottomBorderStyle() == F::BorderThin)
            code += QLatin1Char('B');
        if (f.horizontalAlignment() == F::AlignHCenter)
            code += QLatin1Char('c');
        else if (f.horizontalAlignment() == F::AlignLeft)
            code += QLatin1Char('l');
        if (f.fontBold())
            code += QLatin1Char('b');
        out += QLatin1Char('{') + code + QLatin1Char('}');
    }
    return out.isEmpty() ? QStringLiteral("~") : out;
}

// Lines from..to, columns 1..columns, one text line per sheet line (runs of
// equal lines joined), then the merged ranges that reach line `from`.
inline QStringList sheetDump(const QXlsx::Document &doc, int from, int to, int columns)
{
    QStringList out;
    QString prev;
    int runStart = from;
    auto flush = [&](int last) {
        const QString lines = runStart == last ? QString::number(last) : QStringLiteral("%1-%2").arg(runStart).arg(last);
        out << lines + QStringLiteral(": ") + prev;
    };
    for (int r = from; r <= to; ++r) {
        QStringList cells;
        for (int c = 1; c <= columns; ++c)
            cells << sheetCellText(doc, r, c);
        const QString line = cells.join(QLatin1Char(' '));
        if (r > from && line != prev) {
            flush(r - 1);
            runStart = r;
        }
        prev = line;
    }
    if (to >= from)
        flush(to);
    QStringList merged;
    for (const QXlsx::CellRange &m : doc.mergedCells())
        if (m.lastRow() >= from)
            merged << m.toString();
    out << QStringLiteral("merged: ") + merged.join(QLatin1Char(' '));
    return out;
}

// True when the dump is as expected; otherwise prints the actual lines as
// string literals, ready to compare by eye.
inline bool sameDump(const QStringList &actual, const QStringList &expected)
{
    if (actual == expected)
        return true;
    for (const QString &l : actual) {
        QString q = l;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        qInfo().noquote() << QLatin1Char('"') + q + QStringLiteral("\",");
    }
    return false;
}

// The book's sheet from line `from` to the line after its last used one,
// columns 1..columns, as the expected dump (a missing sheet is a failure).
inline bool sheetIsPinned(const QString &book, const QString &sheet, int from, int columns,
                          const QStringList &expected)
{
    QXlsx::Document doc(book);
    if (!doc.selectSheet(sheet)) {
        qWarning().noquote() << "no sheet" << sheet;
        return false;
    }
    return sameDump(sheetDump(doc, from, doc.lastUsedRow() + 1, columns), expected);
}
