#pragma once
// Input tables of N rows that the benchmarks share: corona lines and
// auxiliary transformers, with values varied row by row.
#include "core/tablefile.h"

#include <QString>
#include <QStringList>

namespace bench {

// Corona lines over six types and voltages, some with weather shares.
inline core::Rows pkRows(int n)
{
    const QStringList types = {"110ст", "110жб", "154", "220ст", "220жб/2ц", "330/2пр"};
    const QStringList volts = {"110", "115", "154", "220", "230", "330"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ВЛ %1").arg(i + 1), volts.at(i % 6), QString::number(120 + i % 200),
                            QString::number(1 + i % 90), QString::number(1 + i % 3), i % 3 ? "0" : "12.5",
                            i % 2 ? "0" : "3", "0", QString::number(i % 4), types.at(i % 6)};
    return rows;
}

// Auxiliary transformers of four types in the starter book, over four levels.
inline core::Rows ptsneRows(int n)
{
    const QStringList types = {QStringLiteral("ТМ 100/10"), QStringLiteral("ТМ 400/10"), QStringLiteral("ТМ 630/10"),
                               QStringLiteral("TM-1000")};
    const QStringList levels = {QStringLiteral("6-20"), QStringLiteral("35"), QStringLiteral("110"),
                                QStringLiteral("220")};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i), QStringLiteral("10"), types.at(i % types.size()),
                            i % 3 ? QStringLiteral("НН") : QStringLiteral("ВН"), QStringLiteral("0.7"),
                            QStringLiteral("0.5"), QStringLiteral("20"), levels.at(i % levels.size()),
                            QString::number(i % 5)};
    return rows;
}

} // namespace bench
