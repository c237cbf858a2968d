// Every entry of the auxiliary-needs norm tables, coefficients and monthly
// shares, reached through the calculation: one count set to 1 in an empty
// form, in the climate zone and period that select the entry.
#include "SNE_ras.h"
#include "core/globals.h"
#include "core/snelist.h"

#include <QtTest>

#include <functional>

namespace {

// Yearly norms per substation voltage class: 35, 110/6-10, 110/35/6, 220 kV.
const double dwt[4] = {4.2, 9.3, 21.9, 0};
// wobt is the control-system norm expected in wupr7 when only the N count is set. dwt replaces it
// when the matching NPER count is also set. nperAttr has no 220 kV entry, so the 220 kV dwt value
// of 0 is never probed.
const double wobt[4] = {6.7, 13.6, 29.4, 78.7};
// wt1 is expected in wopu7 when the NOPU count of the class is set as well; wt2 is expected when
// it is not. Both are probed in zone 5, where kt1 is 1, so the table value comes through unscaled.
const double wt1[4] = {14.3, 20.2, 0, 14.4};
const double wt2[4] = {7, 11, 18, 0};
// wv and wv1 both land in wo7. A month takes wv by that month's km3 share and wv1 by the month's
// days out of 365.
const double wv[4] = {0.4, 1.5, 3, 6};
const double wv1[4] = {2.2, 2.2, 3.3, 7.1};
// The name arrays follow the column order of the tables above, so index v names the count whose
// norm is entry v.
const char *const nAttr[4] = {"N35", "N110_10", "N110_35", "N220"};
const char *const nopuAttr[4] = {"NOPU35", "NOPU110_10", "NOPU110_35", "NOPU220"};
const char *const nperAttr[3] = {"NPER35", "NPER110_10", "NPER110_35"};

// Per equipment voltage class: 35, 110, 220 kV.
const double wot2[3] = {1.1, 1.1, 1.8};
// wp has only two classes, matching the two NPN counts; no 220 kV drive norm is probed.
const double wp[2] = {2.4, 3.5};
const double wek[3] = {4.5, 7.5, 9};
const char *const nmAttr[3] = {"NM35", "NM110", "NM220"};
const char *const npnAttr[2] = {"NPN35", "NPN110"};
const char *const nbAttr[3] = {"NB35", "NB110", "NB220"};
const char *const nkzAttr[3] = {"NKZ35", "NKZ110", "NKZ220"};

// Breaker heating per class and climate zone 1..8.
const double wmt[3][8] = {{12, 5, 0.7, 0.5, 0.02, 0.2, 0, 0.01},
                          {50, 18, 2.2, 1.4, 0.06, 0.45, 0, 0.02},
                          {180, 70, 10, 6, 0.3, 2, 0, 0.1}};
// wbt is probed alone in wb7 for the year. Each month of it is tested through km2 on the 35 kV row
// only.
const double wbt[3][8] = {{13, 10, 9, 8.2, 6, 8.2, 5.3, 4.2},
                          {14, 10.5, 9, 8.2, 6, 8.2, 5.3, 4.2},
                          {17, 15, 12, 10, 8, 10, 6, 6}};

// Per climate zone.
const double kt1[8] = {1.7, 1.5, 1.25, 1.2, 1, 1.2, 0.5, 0.8};
// kt2 scales drive heating. It is probed through NKZ35, whose wot2 norm is 1.1, so the expected
// value is 1.1 times the coefficient; in zone 7 that is 1.1 * 0.3 = 0.33.
const double kt2[8] = {1.8, 1.7, 1.5, 1.4, 1, 1.4, 0.3, 0.7};
// One row per zone, one column per krunAttr count. Every zone 8 entry is 0, so all four of its
// probes expect wz7 to be 0.
const double krun[8][4] = {{2.0, 0.9, 1.5, 3.3}, {1.2, 0.4, 0.6, 1.7}, {1.2, 0.45, 0.7, 1.8}, {0.7, 0.2, 0.35, 1.0},
                           {0.3, 0.1, 0.2, 0.6},  {0.7, 0.2, 0.35, 1.0}, {0.3, 0.1, 0.2, 0.5}, {0, 0, 0, 0}};
const char *const krunAttr[4] = {"NKP", "NKRZ", "NKS", "NKB"};

// Monthly shares, January..December.
const double km3[12] = {0.12, 0.11, 0.10, 0.07, 0.05, 0.05, 0.05, 0.05, 0.06, 0.10, 0.12, 0.12};
// Row z-1 holds the January..December shares of zone z. A month's result is the yearly figure
// times the share; zone 5 in January gives wt2 * 0.19.
const double km1[8][12] = {
    {0.112, 0.101, 0.112, 0.108, 0.111, 0.008, 0, 0.008, 0.108, 0.112, 0.108, 0.112},
    {0.127, 0.115, 0.127, 0.123, 0.065, 0, 0, 0, 0.066, 0.127, 0.123, 0.127},
    {0.152, 0.137, 0.152, 0.13, 0, 0, 0, 0, 0, 0.13, 0.147, 0.152},
    {0.159, 0.143, 0.159, 0.113, 0, 0, 0, 0, 0, 0.113, 0.154, 0.159},
    {0.19, 0.172, 0.19, 0.037, 0, 0, 0, 0, 0, 0.037, 0.184, 0.19},
    {0.159, 0.143, 0.159, 0.113, 0, 0, 0, 0, 0, 0.113, 0.154, 0.159},
    {0.36, 0.14, 0, 0, 0, 0, 0, 0, 0, 0, 0.14, 0.36},
    {0.238, 0.215, 0.04, 0, 0, 0, 0, 0, 0, 0.039, 0.23, 0.238}};
// km2 spreads breaker heating over the months. The month probes multiply it by wbt of the 35 kV
// class.
const double km2[8][12] = {
    {0.135, 0.122, 0.135, 0.1, 0.018, 0, 0, 0, 0.09, 0.135, 0.13, 0.135},
    {0.15, 0.136, 0.15, 0.078, 0, 0, 0, 0, 0.04, 0.15, 0.146, 0.15},
    {0.171, 0.154, 0.15, 0.02, 0, 0, 0, 0, 0.009, 0.16, 0.165, 0.171},
    {0.183, 0.165, 0.17, 0.013, 0, 0, 0, 0, 0, 0.109, 0.177, 0.183},
    {0.256, 0.23, 0.01, 0, 0, 0, 0, 0, 0, 0.008, 0.24, 0.256},
    {0.183, 0.165, 0.17, 0.013, 0, 0, 0, 0, 0, 0.109, 0.177, 0.183},
    {0.43, 0.07, 0, 0, 0, 0, 0, 0, 0, 0, 0.07, 0.43},
    {0.34, 0.16, 0, 0, 0, 0, 0, 0, 0, 0, 0.16, 0.34}};

// 2023 is not a leap year, so the days of the months add up to the 365 days of period 13. January
// takes 31/365 of wv1.
const int days2023[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

using Component = double SneResult::*;

// One calculation to run and the single result field it must produce.
struct Probe {
    QString name;
    QMap<QString, QString> cells;
    int zona;
    int tper; // year 2023: period 13 has 365 days
    // A pointer to a SneResult member, read back with .*, so that one test body can check any of
    // the components.
    Component component;
    double expected;
};

// Fills one text per input attribute, in the order core::sneInputAttrs gives. An attribute missing
// from cells gets an empty string through QMap::value. The year is always 2023, so days2023
// applies.
SneResult run(const Probe &p)
{
    SneInput in;
    const QStringList attrs = core::sneInputAttrs();
    for (const QString &a : attrs)
        in.texts << p.cells.value(a);
    in.tper = p.tper;
    in.god = 2023;
    in.zona = p.zona;
    return SNE_ras(in);
}

// Builds the list again on each call. The order is fixed by the loops, so an index taken in
// everyEntry_data picks the same probe in everyEntry.
QVector<Probe> probes()
{
    QVector<Probe> out;
    auto add = [&out](const QString &name, QMap<QString, QString> cells, int zona, int tper, Component c, double e) {
        out.append({name, cells, zona, tper, c, e});
    };
    // Period 13 is the whole year; periods 1..12 are the months.
    const int Y = 13;
    for (int v = 0; v < 4; ++v) {
        const QString n = QString::fromLatin1(nAttr[v]);
        // Control system: a substation with alternating operating current,
        // then one without.
        if (v < 3)
            add(QStringLiteral("dwt %1").arg(n), {{n, "1"}, {nperAttr[v], "1"}}, 2, Y, &SneResult::wupr7, dwt[v]);
        // No NPER count here, so the substation counts as one without alternating operating
        // current.
        add(QStringLiteral("wobt %1").arg(n), {{n, "1"}}, 2, Y, &SneResult::wupr7, wobt[v]);
        // Room heating with and without a control building (zone 5: kt1 1).
        add(QStringLiteral("wt1 %1").arg(n), {{n, "1"}, {nopuAttr[v], "1"}}, 5, Y, &SneResult::wopu7, wt1[v]);
        // No NOPU count, so the wt2 heating applies.
        add(QStringLiteral("wt2 %1").arg(n), {{n, "1"}}, 5, Y, &SneResult::wopu7, wt2[v]);
        // General component without room heating, in January and for the
        // year: wv by the share of the month, wv1 by days.
        for (int m = 0; m < 12; ++m)
            add(QStringLiteral("wv wv1 %1 month %2").arg(n).arg(m + 1), {{n, "1"}}, 5, m + 1, &SneResult::wo7,
                wv[v] * km3[m] + days2023[m] * wv1[v] / 365 + wt2[v] * kt1[4] * km1[4][m]);
        // No NOPU count is set, so wt2 heating shows up in wo7 too, spread by km1 of zone 5.
        // Example for 35 kV in January: 0.4*0.12 + 31*2.2/365 + 7*1*0.19 ≈ 1.5648. For the year
        // the shares and days add up to the whole norms.
        add(QStringLiteral("wv wv1 %1 year").arg(n), {{n, "1"}}, 5, Y, &SneResult::wo7, wv[v] + wv1[v] + wt2[v]);
    }
    for (int e = 0; e < 3; ++e) {
        // Drive heating (zone 5: kt2 1).
        add(QStringLiteral("wot2 %1").arg(nkzAttr[e]), {{nkzAttr[e], "1"}}, 5, Y, &SneResult::wot7, wot2[e]);
        // Only the 35 and 110 kV classes have an NPN count.
        if (e < 2)
            add(QStringLiteral("wp %1").arg(npnAttr[e]), {{npnAttr[e], "1"}}, 2, Y, &SneResult::wbb7, wp[e]);
        add(QStringLiteral("wek %1").arg(nbAttr[e]), {{nbAttr[e], "1"}}, 2, Y, &SneResult::wbb7, wek[e]);
        // The breaker norms wmt and wbt both end up in wb7. Each probe sets only one of the two
        // counts, so each entry is seen on its own.
        for (int z = 0; z < 8; ++z) {
            add(QStringLiteral("wmt %1 zone %2").arg(nmAttr[e]).arg(z + 1), {{nmAttr[e], "1"}}, z + 1, Y,
                &SneResult::wb7, wmt[e][z]);
            add(QStringLiteral("wbt %1 zone %2").arg(nbAttr[e]).arg(z + 1), {{nbAttr[e], "1"}}, z + 1, Y,
                &SneResult::wb7, wbt[e][z]);
        }
    }
    for (int z = 0; z < 8; ++z) {
        const int zona = z + 1;
        // A single NPB count has the yearly norm 15 in wbb7, scaled by kt1; zone 1 expects 15 *
        // 1.7 = 25.5.
        add(QStringLiteral("kt1 zone %1").arg(zona), {{"NPB", "1"}}, zona, Y, &SneResult::wbb7, 15 * kt1[z]);
        add(QStringLiteral("kt2 zone %1").arg(zona), {{"NKZ35", "1"}}, zona, Y, &SneResult::wot7, 1.1 * kt2[z]);
        for (int k = 0; k < 4; ++k)
            add(QStringLiteral("krun %1 zone %2").arg(krunAttr[k]).arg(zona), {{krunAttr[k], "1"}}, zona, Y,
                &SneResult::wz7, krun[z][k]);
        for (int m = 0; m < 12; ++m) {
            // The same NPB norm for one month: for example, zone 7 in January gives 0.5 * 15 *
            // 0.36 = 2.7.
            add(QStringLiteral("km1 zone %1 month %2").arg(zona).arg(m + 1), {{"NPB", "1"}}, zona, m + 1,
                &SneResult::wbb7, kt1[z] * 15 * km1[z][m]);
            // Zone 1 in May: 0.018 * 13 = 0.234.
            add(QStringLiteral("km2 zone %1 month %2").arg(zona).arg(m + 1), {{"NB35", "1"}}, zona, m + 1,
                &SneResult::wb7, km2[z][m] * wbt[0][z]);
        }
    }
    // The fixed factors of the formulas, for the year in zone 5.
    add("SPL", {{"SPL", "1"}}, 5, Y, &SneResult::wopu7, 143);
    add("NPZ", {{"NPZ", "1"}}, 5, Y, &SneResult::wopu7, 4);
    // Each count is set alone in zone 5 for the year, so the expected value is that count's factor
    // in its own component.
    add("NTD", {{"NTD", "1"}}, 5, Y, &SneResult::wtr7, 7);
    add("STD7", {{"STD7", "1"}}, 5, Y, &SneResult::wtr7, 0.28);
    add("NTS", {{"NTS", "1"}}, 5, Y, &SneResult::wtr7, 75);
    add("STS", {{"STS", "1"}}, 5, Y, &SneResult::wtr7, 1.3);
    add("NSK", {{"NSK", "1"}}, 5, Y, &SneResult::wsk7, 40);
    add("SSK", {{"SSK", "1"}}, 5, Y, &SneResult::wsk7, 2.7);
    add("NPSK", {{"NPSK", "1"}}, 5, Y, &SneResult::wsk7, 39);
    add("NPSK2", {{"NPSK2", "1"}}, 5, Y, &SneResult::wsk7, 54);
    return out;
}

} // namespace

// Test class that drives one data row per probe through the calculation.
class TstSneNorms : public QObject
{
    Q_OBJECT
private slots:
    // Process globals are set up once, before any calculation runs.
    void initTestCase() { core::initProcessGlobals(); }

    // Each row carries only the probe's index. The test rebuilds the list and looks the probe up
    // by that index, and the row name gives the entry that failed.
    void everyEntry_data()
    {
        QTest::addColumn<int>("index");
        const QVector<Probe> all = probes();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all.at(i).name)) << i;
    }

    void everyEntry()
    {
        QFETCH(int, index);
        const Probe p = probes().at(index);
        const SneResult r = run(p);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Reads whichever component the probe names.
        const double got = r.*p.component;
        // An absolute tolerance of 1e-9 allows for the floating-point order of the products
        // without hiding a wrong table entry.
        QVERIFY2(qAbs(got - p.expected) < 1e-9,
                 qPrintable(QStringLiteral("%1, expected %2").arg(got, 0, 'g', 12).arg(p.expected, 0, 'g', 12)));
    }

    // The shares of every month sum to one, so the twelve months of a year
    // give the year's figure.
    void monthsMakeTheYear()
    {
        for (int zona = 1; zona <= 8; ++zona) {
            double sum = 0;
            // The monthly runs also set NPB and N35, which must not change wb7, because the yearly
            // run sets only NB35. The twelve km2 shares times wbt must add up to wbt.
            for (int m = 1; m <= 12; ++m)
                sum += run({QString(), {{"NPB", "1"}, {"NB35", "1"}, {"N35", "1"}}, zona, m, &SneResult::wb7, 0}).wb7;
            const double year = run({QString(), {{"NB35", "1"}}, zona, 13, &SneResult::wb7, 0}).wb7;
            QVERIFY2(qAbs(sum - year) < 1e-9, qPrintable(QStringLiteral("zone %1: %2 vs %3").arg(zona).arg(sum).arg(year)));
        }
    }
};

QTEST_GUILESS_MAIN(TstSneNorms)
#include "tst_sne_norms.moc"
