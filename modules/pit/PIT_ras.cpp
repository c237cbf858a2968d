/*
 * Calculates the losses of station equipment of ten kinds over the table rows. Each row's loss is
 * its count times a per-unit yearly norm, scaled by the period's days over 365, with a band of
 * ±0.4/√count. PIT_ras adds each row to a grid of kind group by level. Each cell keeps its mean
 * and a squared-spread sum, and its min and max are recomputed through core::lossBand. The grid is
 * then flattened into values, with resultNames, archiveNames and rezNames giving the matching
 * attribute names.
 */
#include "PIT_ras.h"

#include "core/numbers.h"
#include "core/periods.h"

#include <cmath>

namespace pitras {

namespace {

// A missing cell reads as empty, which the row check then refuses.
QString cell(const QStringList &row, int c)
{
    return c < row.size() ? row.at(c) : QString();
}

// Specific losses per kind at the eleven nominal voltages, thousand kWh per
// unit and year.
const double dp1[11] = {0.05, 0.06, 0.1, 0.15, 0.2, 0.4, 0.6, 1.1, 1.5, 2.2, 3.3};           // ТТ
// Each table is indexed by the position in voltages(); these four, dp7 and dp10 hold 0 at "0.4".
const double dp2[11] = {0, 1.54, 1.9, 2.35, 2.7, 3.6, 6.2, 11, 11.8, 13.1, 18.4};             // ТН
const double dp5[11] = {0, 0.01, 0.01, 0.01, 0.02, 0.02, 0.12, 0.22, 0.3, 0.43, 2.12};        // УПВЧ
const double dp6[11] = {0, 0.001, 0.001, 0.002, 0.004, 0.013, 0.1, 0.22, 0.4, 0.74, 1.8};     // ОПН
const double dp7[11] = {0, 0.009, 0.021, 0.033, 0.047, 0.091, 0.27, 0.6, 1.05, 1.59, 3.32};   // РВ
const double dp10[11] = {0, 1.3, 1.3, 1.3, 1.3, 3, 6, 11, 18, 31.1, 99.1};                     // СППС

// Attribute suffixes of the kind groups and of the levels.
const char *const groupSuffix[PR + 1] = {"tt", "tn", "ch", "bh", "pn", "rv", "pr"};
const QStringList &levelSuffixes()
{
    static const QStringList s = {"04", "6", "35", "110", "220"};
    return s;
}

} // namespace

QStringList kinds()
{
    return {QStringLiteral("ТТ"),  QStringLiteral("ТН"),  QStringLiteral("СОИ"), QStringLiteral("СОЭ"),
            QStringLiteral("УПВЧ"), QStringLiteral("ОПН"), QStringLiteral("РВ"),  QStringLiteral("СТИ"),
            QStringLiteral("СТЭ"), QStringLiteral("СППС")};
}

QStringList voltages()
{
    return {"0.4", "6", "10", "15", "20", "35", "60", "110", "154", "220", "330"};
}

QStringList levelTexts()
{
    return {"0.4", "6-20", "35", "110", "220", "330"};
}

int kindGroup(const QString &kind)
{
    static const QStringList k = kinds();
    // The four meter kinds (positions 2, 3, 7, 8) share the group Ch; a kind outside the list
    // gives -1.
    switch (k.indexOf(kind)) {
    case 0: return TT;
    case 1: return TH;
    case 2: case 3: case 7: case 8: return Ch;
    case 4: return Bh;
    case 5: return Pn;
    case 6: return Rv;
    case 9: return PR;
    default: return -1;
    }
}

int levelOf(const QString &unom2)
{
    static const QStringList l = levelTexts();
    const int k = l.indexOf(unom2);
    if (k < 0)
        return 0;
    // "0.4" gives 1 up to "220" gives 5. 0 means no level; grid index 0 holds the unsplit sum.
    return k == 5 ? 5 : k + 1; // "330" counts at 220 kV
}

bool specificLoss(const QString &kind, const QString &unom, double *norm)
{
    static const QStringList k = kinds();
    static const QStringList u = voltages();
    // The voltage is checked first, so even kinds with one fixed norm fail on a voltage outside
    // the list.
    const int j = u.indexOf(unom);
    if (j < 0)
        return false;
    double v = 0;
    switch (k.indexOf(kind)) {
    case 0: v = dp1[j]; break;
    case 1: v = dp2[j]; break;
    case 2: v = 0.0184; break; // СОИ: meters, the same at every voltage
    case 3: v = 0.0219; break; // СОЭ
    case 4: v = dp5[j]; break;
    case 5: v = dp6[j]; break;
    case 6: v = dp7[j]; break;
    case 7: v = 0.092; break;  // СТИ
    case 8: v = 0.0736; break; // СТЭ
    case 9: v = dp10[j]; break;
    default: return false;
    }
    *norm = v;
    return true;
}

double round(double x, int n)
{
    return core::roundFrac(x, n);
}

QStringList resultNames()
{
    const QString p = QStringLiteral("pit");
    QStringList out = core::genericResultNames(p, levelSuffixes());
    for (const char *g : groupSuffix) {
        const QString base = p + QLatin1String(g);
        out << base;
        for (const QString &lv : levelSuffixes())
            out << base + lv;
    }
    out << QStringLiteral("ssn");
    return out;
}

QStringList archiveNames()
{
    return core::genericResultNames(QStringLiteral("pit"), levelSuffixes(), {QStringLiteral("ssn")});
}

QStringList rezNames()
{
    return core::genericArchiveNames(levelSuffixes(), true);
}

Result PIT_ras(const core::Rows &rows, int tper, int god)
{
    Result res;
    double q[GroupCount][LevelCount] = {}; // squared-spread sums
    // Days in the period; a non-positive count stops before any row, with no row named.
    const int D = core::k_day(tper, god);
    res.days = D;
    if (D <= 0) {
        res.error = core::rowError(-1, QStringLiteral("Ошибка. Неверный расчетный период: %1").arg(tper));
        return res;
    }

    // mean accumulates the losses and q the squared spreads; min and max are recomputed from both
    // after every addition.
    auto add = [&](int g, int lv, double dw1, double sq) {
        Band &b = res.g[g][lv];
        b.mean += dw1;
        q[g][lv] += sq;
        const core::Band band = core::lossBand(b.mean, q[g][lv]);
        b.min = band.min;
        b.max = band.max;
    };

    const int n = rows.size();
    res.dw1v.reserve(n);
    res.dwmn1v.reserve(n);
    res.dwmx1v.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int nr = i + 1;
        const QString tip = cell(row, TIP).trimmed();
        const int k1 = core::wholeNumber(cell(row, K));
        const QString unz1s = cell(row, UNOM);
        const QString unom2 = cell(row, UNOM2);

        // The count enters ssn before the checks; a stop discards it along with the rest.
        res.ssn += k1;
        double norm = 0;
        const int g = kindGroup(tip);
        // A row needs a listed kind and a voltage in voltages(); an empty text fails here as well.
        if (unz1s.isEmpty() || tip.isEmpty() || g < 0 || !specificLoss(tip, unz1s, &norm)) {
            res.error = core::rowError(i, QStringLiteral("Проверьте исходные данные в строке ") + QString::number(nr));
            return res;
        }
        if (k1 < 0) {
            res.error = core::rowError(
                i, QStringLiteral("Число оборудования в строке %1 меньше нуля (%2). Расчет не выполнен").arg(nr).arg(k1));
            return res;
        }

        const double K1 = k1;
        // Example: 4 units of "ТТ" at "110" (norm 1.1) over 31 days give 4 × 1.1 × 31 / 365 ≈
        // 0.3737.
        const double dw1 = K1 * (norm * D) / 365;
        // 20/√4 = 10, so the band is ±20 %: 0.2990 to 0.4484, squared spread ≈ 0.02234. A zero
        // count gets no band, avoiding division by zero.
        const double delta = k1 == 0 ? 0.0 : 20 / std::sqrt(K1);
        const double dwmx1 = (1 + 0.02 * delta) * dw1;
        const double dwmn1 = (1 - 0.02 * delta) * dw1;
        const double sq = (dwmx1 - dwmn1) * (dwmx1 - dwmn1);
        if (!std::isfinite(dw1) || !std::isfinite(dwmx1) || !std::isfinite(dwmn1) || !std::isfinite(sq)) {
            res.error = core::rowError(
                i, QStringLiteral("Потери в строке %1 не являются числом. Расчет не выполнен").arg(nr));
            return res;
        }

        const int lv = levelOf(unom2);
        // Every row goes into the total and its group at index 0, and again at its level when
        // levelOf found one.
        add(All, 0, dw1, sq);
        add(g, 0, dw1, sq);
        if (lv > 0) {
            add(All, lv, dw1, sq);
            add(g, lv, dw1, sq);
        }

        res.dw1v.append(round(dw1, 2));
        res.dwmx1v.append(round(dwmx1, 2));
        res.dwmn1v.append(round(dwmn1, 2));
    }

    // The results element: the total and its levels (mean, minimum, maximum),
    // the kind groups' means in total and per level, the count.
    QVector<double> &v = res.values;
    v.reserve(61);
    for (int lv = 0; lv < LevelCount; ++lv) {
        const Band &b = res.g[All][lv];
        v << round(b.mean, 2) << round(b.min, 2) << round(b.max, 2);
    }
    for (int g = TT; g <= PR; ++g)
        for (int lv = 0; lv < LevelCount; ++lv)
            v << round(res.g[g][lv].mean, 2);
    // The count goes in unrounded.
    v << res.ssn;
    // The grid is checked only after values are built, so a failure clears them.
    for (int g = 0; g < GroupCount; ++g) {
        for (int lv = 0; lv < LevelCount; ++lv) {
            const Band &b = res.g[g][lv];
            if (!std::isfinite(b.mean) || !std::isfinite(b.min) || !std::isfinite(b.max)) {
                res.error = core::rowError(-1, QStringLiteral("Итоги расчета не являются числом. Расчет не выполнен"));
                res.values.clear();
                return res;
            }
        }
    }
    res.ok = true;
    return res;
}

} // namespace pitras
