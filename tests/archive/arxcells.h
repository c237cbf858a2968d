#pragma once
// Reading page rows back: the cells after a fragment, totals as a hash.
#include "arxfixture.h"
#include "core/globals.h"

#include <QHash>
#include <QStringList>

// The texts of the value cells that follow fragment `at` (the first fragment
// starting with it), up to the next fragment that is no cell; an empty cell
// fragment ("<td> </td>", "<td></td>" or a pair of them) reads "|".
inline QStringList cellsAfter(const QStringList &rows, const QString &at)
{
    QStringList out;
    int i = 0;
    while (i < rows.size() && !rows.at(i).startsWith(at))
        ++i;
    for (++i; i + 2 < rows.size();) {
        if (rows.at(i) == s3) {
            out << rows.at(i + 1);
            i += 3;
        } else if (rows.at(i).startsWith(QLatin1String("<td>"))) {
            out << QStringLiteral("|");
            ++i;
        } else {
            break;
        }
    }
    return out;
}

inline QHash<QString, QString> hashOf(const Attrs &a)
{
    QHash<QString, QString> h;
    for (const auto &p : a)
        h.insert(p.first, p.second);
    return h;
}
