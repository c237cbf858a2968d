#pragma once
// What the calculations of the line modules share: the sums of the row
// losses in total and per reporting level with their loss bands, the result
// of a calculation and its row message.
#include "core/calcresult.h"
#include "core/numbers.h"

#include <QString>
#include <QVector>

namespace line {

// Reporting levels: 0 none (the row counts in the total only), then 6-20 kV,
// 35 kV, 110 kV and 220 kV.
enum Level { NoLevel = 0, L6, L35, L110, L220 };

// A row's level by the exact text of its reporting voltage: "6-20", "35",
// "110", "220"; with `with330In110` also "330" in the 110 kV level. Any other
// text (an empty cell) is no level.
Level levelOf(const QString &unom2, bool with330In110 = false);

// Means, squared spreads and bands of all rows (index 0) and of each level
// (1 to 4), in double precision. Each band follows the loss-band rule from
// its own sums: d = sqrt(Q) / (4 S), 0 when S is 0; min (1 - 2d) S, max (1 + 2d) S.
class Sums
{
public:
    // Adds a row's mean loss and squared spread to the total and its level.
    void add(Level level, double dw, double q);
    double mean(int k = 0) const { return m_s[k]; }
    double min(int k = 0) const { return m_b[k].min; }
    double max(int k = 0) const { return m_b[k].max; }
    // False when a sum or a band is no longer a finite number.
    bool finite() const;
    // The fifteen values in result order (X, Xmn, Xmx, then per level), each
    // rounded to two decimals.
    QVector<double> values() const;

private:
    double m_s[5] = {0, 0, 0, 0, 0};
    double m_q[5] = {0, 0, 0, 0, 0};
    core::Band m_b[5];
};

// "Проверьте исходные данные в строке " + the row counted from 1, in an
// information box titled " " without a parent window.
core::RowError checkRow(int row);

// A calculation's result (per-row losses, values or the row that stopped it)
// with the sums the sheet and the page show.
struct Result : core::CalcResult {
    Sums sums;
};

// Appends a row's mean, minimum and maximum (rounded to two decimals) to the
// result; false, with the row message, when one of them or a sum is not a
// finite number.
bool addRow(Result &res, int row, Level level, double dw, double dwmn, double dwmx);
// The same for a module that also sums a power column beside its losses
// (`ssn`, the last of its values): `power` is added to `ssn`, and a sum that
// is not a finite number stops at this row too.
bool addRow(Result &res, int row, Level level, double dw, double dwmn, double dwmx, double power, double &ssn);

} // namespace line
