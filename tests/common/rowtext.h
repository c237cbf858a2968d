#pragma once
// Compact table fixtures for calculation tests: rows separated by ";", cells
// by "|" ("Новая|БСК|100|100|35;А|СТК|200|50|110"); an empty text is a table
// without rows. Figures compared as two-decimal texts.
#include "core/numbers.h"
#include "core/tablefile.h"

#include <QStringList>
#include <QVector>

// n rows of the same cells, named "<name> 0", "<name> 1", ...
inline core::Rows numberedRows(int n, const QString &name, const QStringList &rest)
{
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << (QStringList{name + QLatin1Char(' ') + QString::number(i)} + rest);
    return rows;
}

inline core::Rows rowsOf(const QString &text)
{
    core::Rows rows;
    if (text.isEmpty())
        return rows;
    for (const QString &r : text.split(QLatin1Char(';')))
        rows << r.split(QLatin1Char('|'));
    return rows;
}

inline QString fixedList(const QVector<double> &v)
{
    QStringList out;
    for (double x : v)
        out << core::fixed2(x);
    return out.join(QLatin1Char(' '));
}

// Mean, minimum and maximum of every row, in row order.
inline QString perRowText(const QVector<double> &dw, const QVector<double> &dwmn, const QVector<double> &dwmx)
{
    QStringList out;
    for (int i = 0; i < dw.size(); ++i)
        out << fixedList({dw.at(i), dwmn.value(i), dwmx.value(i)});
    return out.join(QLatin1Char(' '));
}
