/*
 * Builds the parts of a calculation result: it widens the single-precision loss sums to double for
 * the results element and for the level rows under a total, maps a row's level text to one of the
 * four reporting levels, makes a row error with its default box, and checks that every per-row
 * loss and every value is finite.
 */
#include "calcresult.h"

#include <cmath>

namespace core {

QVector<double> LevelTotalsF::values() const
{
    const float v[] = {sdw,  sdwmn,  sdwmx,  sdw2, sdwmn2, sdwmx2, sdw3, sdwmn3,
                       sdwmx3, sdw4, sdwmn4, sdwmx4, sdw5, sdwmn5, sdwmx5};
    QVector<double> out;
    out.reserve(15);
    for (float x : v)
        out << static_cast<double>(x);
    return out;
}

QVector<LevelRow> LevelTotalsF::levelRows(const QStringList &labels, double (*round)(double, int)) const
{
    // With no rounding function given, each sum is only widened. Each level row takes its labels
    // by index, so a short label list gives empty labels, not a failure.
    auto g = [round](float x) { return round ? round(static_cast<double>(x), 2) : static_cast<double>(x); };
    return {{labels.value(0), g(sdwmn2), g(sdw2), g(sdwmx2)},
            {labels.value(1), g(sdwmn3), g(sdw3), g(sdwmx3)},
            {labels.value(2), g(sdwmn4), g(sdw4), g(sdwmx4)},
            {labels.value(3), g(sdwmn5), g(sdw5), g(sdwmx5)}};
}

int reportLevel(const QString &text)
{
    static const char *const levels[] = {"6-20", "35", "110", "220"};
    for (int k = 0; k < 4; ++k)
        if (text == QLatin1String(levels[k]))
            return k;
    return -1;
}

RowError rowError(int row, const QString &text)
{
    RowError e;
    e.row = row;
    e.text = text;
    e.title = QStringLiteral(" ");
    return e;
}

bool allFinite(const CalcResult &r)
{
    // Each vector is checked in turn, and the first NaN or infinity ends the check; empty vectors
    // pass.
    for (const QVector<double> *v : {&r.dw1v, &r.dwmn1v, &r.dwmx1v, &r.values})
        for (double x : *v)
            if (!std::isfinite(x))
                return false;
    return true;
}

} // namespace core
