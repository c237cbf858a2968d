/*
 * Computes the normative auxiliary consumption of substations from 41 input texts, without any
 * window. SNE_ras() first checks the text count, the period, the year and the zone. It then looks
 * up every input by attribute name in core::sneInputAttrs(), so the texts must follow that order.
 * The norm tables are indexed by voltage class, by zone z = zona - 1 and by period j = tper - 1,
 * with column 12 standing for the whole year. The result keeps ten unrounded components and their
 * total, and values() rounds them in the order of sneResultNames().
 */
#include "SNE_ras.h"

#include "core/numbers.h"
#include "core/periods.h"
#include "core/snelist.h"

#include <QHash>

namespace {

// Per substation voltage class: 35, 110/6-10, 110/35/6, 220 kV.
const double dwt[4] = {4.2, 9.3, 21.9, 0};
const double wobt[4] = {6.7, 13.6, 29.4, 78.7};
const double wt1[4] = {14.3, 20.2, 0, 14.4};
const double wt2[4] = {7, 11, 18, 0};
const double wv[4] = {0.4, 1.5, 3, 6};
const double wv1[4] = {2.2, 2.2, 3.3, 7.1};

// Per equipment voltage class: 35, 110, 220 kV.
const double wot2[3] = {1.1, 1.1, 1.8};
const double wp[3] = {2.4, 3.5, 0};
const double wek[3] = {4.5, 7.5, 9};

// Breaker heating per oil (wmt) and air-blast (wbt) breaker, by equipment
// voltage class and climate zone.
const double wmt[3][8] = {
    {12, 5, 0.7, 0.5, 0.02, 0.2, 0, 0.01},
    {50, 18, 2.2, 1.4, 0.06, 0.45, 0, 0.02},
    {180, 70, 10, 6, 0.3, 2, 0, 0.1},
};
const double wbt[3][8] = {
    {13, 10, 9, 8.2, 6, 8.2, 5.3, 4.2},
    {14, 10.5, 9, 8.2, 6, 8.2, 5.3, 4.2},
    {17, 15, 12, 10, 8, 10, 6, 6},
};

// Zone coefficients and the heating norm of a КРУН cell (full, relay
// protection only, meters only, breakers only).
const double kt1[8] = {1.7, 1.5, 1.25, 1.2, 1, 1.2, 0.5, 0.8};
const double kt2[8] = {1.8, 1.7, 1.5, 1.4, 1, 1.4, 0.3, 0.7};
const double krun[8][4] = {
    {2.0, 0.9, 1.5, 3.3}, {1.2, 0.4, 0.6, 1.7}, {1.2, 0.45, 0.7, 1.8}, {0.7, 0.2, 0.35, 1.0},
    {0.3, 0.1, 0.2, 0.6}, {0.7, 0.2, 0.35, 1.0}, {0.3, 0.1, 0.2, 0.5}, {0, 0, 0, 0},
};

// Monthly shares; index 12 is the whole year.
const double km3[13] = {0.12, 0.11, 0.10, 0.07, 0.05, 0.05, 0.05, 0.05, 0.06, 0.10, 0.12, 0.12, 1};
const double km1[8][13] = {
    {0.112, 0.101, 0.112, 0.108, 0.111, 0.008, 0, 0.008, 0.108, 0.112, 0.108, 0.112, 1},
    {0.127, 0.115, 0.127, 0.123, 0.065, 0, 0, 0, 0.066, 0.127, 0.123, 0.127, 1},
    {0.152, 0.137, 0.152, 0.13, 0, 0, 0, 0, 0, 0.13, 0.147, 0.152, 1},
    {0.159, 0.143, 0.159, 0.113, 0, 0, 0, 0, 0, 0.113, 0.154, 0.159, 1},
    {0.19, 0.172, 0.19, 0.037, 0, 0, 0, 0, 0, 0.037, 0.184, 0.19, 1},
    {0.159, 0.143, 0.159, 0.113, 0, 0, 0, 0, 0, 0.113, 0.154, 0.159, 1},
    {0.36, 0.14, 0, 0, 0, 0, 0, 0, 0, 0, 0.14, 0.36, 1},
    {0.238, 0.215, 0.04, 0, 0, 0, 0, 0, 0, 0.039, 0.23, 0.238, 1},
};
const double km2[8][13] = {
    {0.135, 0.122, 0.135, 0.1, 0.018, 0, 0, 0, 0.09, 0.135, 0.13, 0.135, 1},
    {0.15, 0.136, 0.15, 0.078, 0, 0, 0, 0, 0.04, 0.15, 0.146, 0.15, 1},
    {0.171, 0.154, 0.15, 0.02, 0, 0, 0, 0, 0.009, 0.16, 0.165, 0.171, 1},
    {0.183, 0.165, 0.17, 0.013, 0, 0, 0, 0, 0, 0.109, 0.177, 0.183, 1},
    {0.256, 0.23, 0.01, 0, 0, 0, 0, 0, 0, 0.008, 0.24, 0.256, 1},
    {0.183, 0.165, 0.17, 0.013, 0, 0, 0, 0, 0, 0.109, 0.177, 0.183, 1},
    {0.43, 0.07, 0, 0, 0, 0, 0, 0, 0, 0, 0.07, 0.43, 1},
    {0.34, 0.16, 0, 0, 0, 0, 0, 0, 0, 0, 0.16, 0.34, 1},
};

// The required number of input texts; SNE_ras() rejects any other count before it reads a cell.
const int kInputs = 41;

} // namespace

QStringList sneResultNames()
{
    return {QStringLiteral("wo"),  QStringLiteral("wopu"), QStringLiteral("wtr"), QStringLiteral("wb"),
            QStringLiteral("wot"), QStringLiteral("wz"),   QStringLiteral("wob"), QStringLiteral("wbb"),
            QStringLiteral("wsk"), QStringLiteral("wupr"), QStringLiteral("snesr")};
}

QVector<double> SneResult::values() const
{
    // The order here must match sneResultNames(); each value is rounded to two decimals by
    // core::roundHalf.
    const double v[11] = {wo7, wopu7, wtr7, wb7, wot7, wz7, wob7, wbb7, wsk7, wupr7, total};
    QVector<double> out;
    out.reserve(11);
    for (double x : v)
        out << core::roundHalf(x, 2);
    return out;
}

int sneCount(const QString &text)
{
    bool ok = false;
    // Only a whole decimal number counts: "12.5", "abc", an empty cell and a value too large for
    // int all give 0.
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

double sneDecimal(const QString &text)
{
    return core::toNumber(text);
}

SneResult SNE_ras(const SneInput &in)
{
    SneResult r;
    if (in.texts.size() != kInputs) {
        r.error = QStringLiteral("Неверное число исходных данных: %1 вместо %2 (sne)")
                      .arg(in.texts.size())
                      .arg(kInputs);
        return r;
    }
    if (in.tper < 1 || in.tper > 13) {
        r.error = QStringLiteral("Неверный расчетный период: %1 (допустимо от 1 до 13) (sne)").arg(in.tper);
        return r;
    }
    if (in.god < 1 || in.god > 9999) {
        r.error = QStringLiteral("Неверный год расчета: %1 (sne)").arg(in.god);
        return r;
    }
    if (in.zona < 1 || in.zona > 8) {
        r.error = QStringLiteral("Климатическая зона %1 отсутствует в таблицах норм (допустимо от 1 до 8) (sne)")
                      .arg(in.zona);
        return r;
    }

    // The list is built once per process; a name not in it gives an empty text, which reads as 0.
    static const QStringList attrs = core::sneInputAttrs();
    auto text = [&](const char *name) -> QString {
        const int i = attrs.indexOf(QLatin1String(name));
        return i >= 0 && i < in.texts.size() ? in.texts.at(i) : QString();
    };
    auto cnt = [&](const char *name) { return sneCount(text(name)); };
    auto dec = [&](const char *name) { return sneDecimal(text(name)); };

    const int z = in.zona - 1;
    const int j = in.tper - 1;
    // D is the day count core::k_day gives for the period and year; daily norms are scaled by D /
    // 365.
    const double D = core::k_day(in.tper, in.god);
    const double Y = 365;

    // Inputs, in form order.
    const int N[4] = {cnt("N35"), cnt("N110_10"), cnt("N110_35"), cnt("N220")};
    const int NOPU[4] = {cnt("NOPU35"), cnt("NOPU110_10"), cnt("NOPU110_35"), cnt("NOPU220")};
    const int NPER[4] = {cnt("NPER35"), cnt("NPER110_10"), cnt("NPER110_35"), 0}; // NPER220 takes no part
    const int NM[3] = {cnt("NM35"), cnt("NM110"), cnt("NM220")};
    const int NPN[3] = {cnt("NPN35"), cnt("NPN110"), 0}; // NPN220 takes no part
    const int NB[3] = {cnt("NB35"), cnt("NB110"), cnt("NB220")};
    const int NKZ[3] = {cnt("NKZ35"), cnt("NKZ110"), cnt("NKZ220")};
    const int NPB = cnt("NPB"), NPZ = cnt("NPZ");
    const int NKP = cnt("NKP"), NKRZ = cnt("NKRZ"), NKS = cnt("NKS"), NKB = cnt("NKB");
    const int NPSK = cnt("NPSK"), NPSK2 = cnt("NPSK2"), NSK = cnt("NSK");
    const double SSK = dec("SSK");
    const int NTD = cnt("NTD");
    const double STD7 = dec("STD7");
    const int NTS = cnt("NTS");
    const double STS = dec("STS"), SPL = dec("SPL"), OXTR = dec("OXTR"), OXB = dec("OXB");

    double wo7 = 0, wopu7 = 0, wupr7 = 0;
    // One pass over the four substation classes. For example, at 35 kV with N 2, NPER 1 and D 31,
    // the control system adds 31 * (4.2 * 1 + 1 * 6.7) / 365, about 0.93.
    for (int v = 0; v < 4; ++v) {
        wupr7 += D * (dwt[v] * NPER[v] + (N[v] - NPER[v]) * wobt[v]) / Y;
        wo7 += wv[v] * N[v] * km3[j] + D * wv1[v] * N[v] / Y;
        wopu7 += ((N[v] - NOPU[v]) * wt2[v] + wt1[v] * NOPU[v]) * kt1[z] * km1[z][j];
    }
    wopu7 += km1[z][j] * (143 * SPL + 4 * NPZ) * kt1[z];
    // The general substation figure includes the building heating, so the total below does not add
    // wopu7 again.
    wo7 = wopu7 + wo7;

    double WB = 0, WOT = 0, WP = 0, WEK = 0;
    // One pass over the three equipment classes; only breaker heating takes the zone column here,
    // and the drive sum is scaled by zone after the loop.
    for (int e = 0; e < 3; ++e) {
        WB += NM[e] * wmt[e][z] + NB[e] * wbt[e][z];
        WOT += NKZ[e] * wot2[e];
        WP += D * wp[e] * NPN[e] / Y;
        WEK += D * wek[e] * NB[e] / Y;
    }

    double wb7 = km2[z][j] * WB;
    // A given total replaces the computed breaker heating before wob7 is formed, so it also flows
    // into wob7 and into the total.
    if (in.ch2)
        wb7 = OXB;
    const double wot7 = km2[z][j] * kt2[z] * WOT;
    const double wbb7 = WP + WEK + kt1[z] * 15 * NPB * km1[z][j];
    const double wz7 = km2[z][j] * (krun[z][0] * NKP + krun[z][1] * NKRZ + krun[z][2] * NKS + krun[z][3] * NKB);
    // wob7 groups three components that the total counts separately, so wob7 itself is not added
    // to the total.
    const double wob7 = wot7 + wz7 + wb7;
    double wtr7 = D * (7 * NTD + 0.28 * STD7 + 75 * NTS + 1.3 * STS) / Y;
    // A given total replaces the computed cooling; OXTR is read as a decimal cell.
    if (in.ch1)
        wtr7 = OXTR;
    const double wsk7 = D * (40 * NSK + 2.7 * SSK) / Y + (39 * NPSK + 54 * NPSK2) * kt1[z] * km1[z][j];

    r.wo7 = wo7;
    r.wopu7 = wopu7;
    r.wtr7 = wtr7;
    r.wb7 = wb7;
    r.wot7 = wot7;
    r.wz7 = wz7;
    r.wob7 = wob7;
    r.wbb7 = wbb7;
    r.wsk7 = wsk7;
    r.wupr7 = wupr7;
    // Each of the eight separate components is added once; wopu7 is inside wo7, and wob7 is the
    // sum of wb7, wot7 and wz7.
    r.total = wupr7 + wo7 + wtr7 + wb7 + wz7 + wsk7 + wot7 + wbb7;
    r.ok = true;
    return r;
}
