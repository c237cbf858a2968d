/*
 * Builds the level sums of a loss calculation. rowBand turns a row's mean loss and spread into a
 * band. LevelResult::addRow adds that band to the total, to the row's reporting level and to the
 * power sum, and keeps the row's rounded mean, maximum and minimum. finish turns the sums into the
 * results values, and stop records a row error and clears them. A row is committed only when every
 * sum it enters stays finite, so a refused row leaves the totals untouched.
 */
#include "losslevels.h"

#include "moduledesc.h"

#include <cmath>

namespace core {

namespace {

QStringList levelSuffixes()
{
    return {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"), QStringLiteral("220")};
}

} // namespace

QStringList levelResultNames(const QString &prefix)
{
    return genericResultNames(prefix, levelSuffixes(), {QStringLiteral("ssn")});
}

QStringList levelArchiveNames()
{
    return genericArchiveNames(levelSuffixes(), true);
}

ReportLevel reportLevel(const QString &unom2, bool with330In110)
{
    // Exact text match: a blank cell or any other spelling gives NoLevel.
    if (unom2 == QLatin1String("6-20"))
        return Level6_20;
    if (unom2 == QLatin1String("35"))
        return Level35;
    if (unom2 == QLatin1String("110") || (with330In110 && unom2 == QLatin1String("330")))
        return Level110;
    if (unom2 == QLatin1String("220"))
        return Level220;
    return NoLevel;
}

RowBand rowBand(double dw, double d)
{
    RowBand b;
    b.mean = dw;
    // Example: dw = 100, d = 5 gives max 110, min 90, sq (110 - 90)^2 = 400.
    b.max = (1 + 0.02 * d) * dw;
    b.min = (1 - 0.02 * d) * dw;
    b.sq = (b.max - b.min) * (b.max - b.min);
    return b;
}

namespace {

// The band is checked as well, because lossBand divides sqrt(q) by 4s and can overflow even when s
// and q are finite.
bool finite(const LossSum &s)
{
    const Band b = s.band();
    return std::isfinite(s.s) && std::isfinite(s.q) && std::isfinite(b.min) && std::isfinite(b.max);
}

} // namespace

bool LevelResult::addRow(const RowBand &b, ReportLevel lv, double power)
{
    if (!std::isfinite(b.mean) || !std::isfinite(b.min) || !std::isfinite(b.max) || !std::isfinite(b.sq) ||
        !std::isfinite(power))
        return false;
    // Total, power sum and level are each tried on copies; nothing is stored until all three pass.
    LossSum sum = t.total;
    sum.add(b);
    const double sn = t.ssn + power;
    if (!finite(sum) || !std::isfinite(sn))
        return false;
    if (lv != NoLevel) {
        LossSum l = t.level[lv];
        l.add(b);
        if (!finite(l))
            return false;
        t.level[lv] = l;
    }
    t.total = sum;
    t.ssn = sn;
    // The per-row lists grow only for accepted rows, so their index matches the accepted row
    // count.
    dw1v.append(roundFrac(b.mean, 2));
    dwmx1v.append(roundFrac(b.max, 2));
    dwmn1v.append(roundFrac(b.min, 2));
    return true;
}

void LevelResult::stop(int i, const QString &text)
{
    ok = false;
    error = rowError(i, text);
    values.clear();
}

void LevelResult::finish()
{
    values = t.values();
    ok = true;
}

QVector<double> LevelTotals::values() const
{
    QVector<double> v;
    // Three values for the total and for each of the four levels, plus the power sum: 16.
    v.reserve(3 * (LevelCount + 1) + 1);
    auto put = [&](const LossSum &s) {
        const Band b = s.band();
        v << roundFrac(b.mean, 2) << roundFrac(b.min, 2) << roundFrac(b.max, 2);
    };
    put(total);
    for (const LossSum &l : level)
        put(l);
    v << roundFrac(ssn, 2);
    return v;
}

QString nonFiniteRowText(int row1)
{
    return QStringLiteral("Потери в строке %1 не являются числом. Проверьте исходные данные. Расчет не выполнен.")
        .arg(row1);
}

} // namespace core
