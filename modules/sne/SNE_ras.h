#pragma once
// Normative auxiliary consumption of substations: the norm tables and the
// calculation, free of any window. The dialog hands in the texts of its 41
// value cells and gets the ten components and their total back.
#include <QString>
#include <QStringList>
#include <QVector>

struct SneInput {
    QStringList texts;   // the 41 cell texts in file order (core::sneInputAttrs())
    bool ch1 = false;    // given total for transformer cooling (OXTR) replaces wtr
    bool ch2 = false;    // given total for breaker heating (OXB) replaces wb
    int tper = 1;        // 1..12 months, 13 the whole year
    int god = 2024;
    int zona = 2;        // climate zone 1..8
};

struct SneResult {
    bool ok = false;
    QString error;       // Russian text when the input cannot be calculated
    // thousand kWh, not rounded
    double wo7 = 0, wopu7 = 0, wtr7 = 0, wb7 = 0, wot7 = 0, wz7 = 0, wob7 = 0, wbb7 = 0, wsk7 = 0, wupr7 = 0;
    double total = 0;    // wupr + wo + wtr + wb + wz + wsk + wot + wbb, unrounded
    // The eleven values in the order of sneResultNames(), rounded to two decimals.
    QVector<double> values() const;
};

// wo wopu wtr wb wot wz wob wbb wsk wupr snesr: the attributes of the results
// element SNE (the substation row keeps them in upper case).
QStringList sneResultNames();

// A count cell: a decimal integer, anything else 0.
int sneCount(const QString &text);
// A decimal cell: commas taken as points, not a number 0.
double sneDecimal(const QString &text);

SneResult SNE_ras(const SneInput &in);
