/*
 * Sorts rows into voltage levels and, for each row, adds its loss and the square of its spread to
 * a total and to the row's level, recomputing each sum's loss band. A row whose values or sums are
 * not finite sets the result's error for that row and is not added to the per-row lists.
 */
#include "linecalc.h"

#include <cmath>

namespace line {

Level levelOf(const QString &unom2, bool with330In110)
{
    // "330" counts as 110 only when with330In110 is set; any other text gives NoLevel.
    if (unom2 == QLatin1String("6-20"))
        return L6;
    if (unom2 == QLatin1String("35"))
        return L35;
    if (unom2 == QLatin1String("110") || (with330In110 && unom2 == QLatin1String("330")))
        return L110;
    if (unom2 == QLatin1String("220"))
        return L220;
    return NoLevel;
}

void Sums::add(Level level, double dw, double q)
{
    // Slot 0 is the total; a level whose number is outside 1..4 counts only in the total.
    const int k = static_cast<int>(level);
    m_s[0] += dw;
    m_q[0] += q;
    m_b[0] = core::lossBand(m_s[0], m_q[0]);
    if (k > 0 && k < 5) {
        m_s[k] += dw;
        m_q[k] += q;
        m_b[k] = core::lossBand(m_s[k], m_q[k]);
    }
}

bool Sums::finite() const
{
    for (int k = 0; k < 5; ++k)
        if (!std::isfinite(m_s[k]) || !std::isfinite(m_q[k]) || !std::isfinite(m_b[k].min) ||
            !std::isfinite(m_b[k].max))
            return false;
    return true;
}

QVector<double> Sums::values() const
{
    // Fifteen values: for each of the five slots, starting with the total, the sum, the band
    // minimum and the band maximum, each rounded to 2 decimals.
    QVector<double> out;
    out.reserve(15);
    for (int k = 0; k < 5; ++k)
        out << core::roundFrac(m_s[k], 2) << core::roundFrac(m_b[k].min, 2) << core::roundFrac(m_b[k].max, 2);
    return out;
}

core::RowError checkRow(int row)
{
    // Rows are shown counted from 1: row 0 gives "Проверьте исходные данные в строке 1".
    core::RowError e = core::rowError(row, QStringLiteral("Проверьте исходные данные в строке ") + QString::number(row + 1));
    e.parentless = true;
    return e;
}

bool addRow(Result &res, int row, Level level, double dw, double dwmn, double dwmx)
{
    // With dwmn 2 and dwmx 5 the spread is 3 and q is 9; q is checked too, since squaring a finite
    // spread can overflow.
    const double spread = dwmx - dwmn;
    const double q = spread * spread;
    if (!std::isfinite(dw) || !std::isfinite(dwmn) || !std::isfinite(dwmx) || !std::isfinite(q)) {
        res.error = checkRow(row);
        return false;
    }
    res.sums.add(level, dw, q);
    // The sums already hold this row when it fails, and the per-row lists do not.
    if (!res.sums.finite()) {
        res.error = checkRow(row);
        return false;
    }
    res.dw1v << core::roundFrac(dw, 2);
    res.dwmx1v << core::roundFrac(dwmx, 2);
    res.dwmn1v << core::roundFrac(dwmn, 2);
    return true;
}

bool addRow(Result &res, int row, Level level, double dw, double dwmn, double dwmx, double power, double &ssn)
{
    // ssn takes the row's power only after the row is accepted; on any failure it keeps its
    // earlier value.
    const double sn = ssn + power;
    if (!std::isfinite(sn)) {
        res.error = checkRow(row);
        return false;
    }
    if (!addRow(res, row, level, dw, dwmn, dwmx))
        return false;
    ssn = sn;
    return true;
}

} // namespace line
