// Every entry of the insulator-leakage tables (leakage power by weather,
// annual loss by climate zone, monthly shares), reached through the
// calculation of one row, and the edges the calculation names.
#include "PTUVL_ras.h"
#include "core/globals.h"
#include "periodrows.h"

#include <QtTest>

namespace {

const int kVolts[10] = {6, 10, 15, 20, 35, 60, 110, 154, 220, 330};

// Leakage power, kW per km: good weather, wet precipitation, fog.
const double kPower[3][10] = {
    {0.011, 0.017, 0.025, 0.033, 0.035, 0.044, 0.055, 0.063, 0.069, 0.103},
    {0.094, 0.153, 0.227, 0.302, 0.324, 0.408, 0.51, 0.587, 0.637, 0.953},
    {0.154, 0.255, 0.376, 0.507, 0.543, 0.68, 0.85, 0.978, 1.061, 1.587}};

// Annual loss, thousand kWh per km and year, climate zones 1..7.
const double kAnnual[7][10] = {
    {0.21, 0.33, 0.48, 0.64, 0.69, 0.86, 1.08, 1.24, 1.35, 2.01},
    {0.22, 0.35, 0.52, 0.68, 0.73, 0.92, 1.15, 1.32, 1.44, 2.15},
    {0.28, 0.45, 0.67, 0.88, 0.95, 1.19, 1.49, 1.71, 1.86, 2.78},
    {0.31, 0.51, 0.75, 1.0, 1.07, 1.34, 1.68, 1.93, 2.1, 3.14},
    {0.27, 0.44, 0.65, 0.87, 0.92, 1.17, 1.46, 1.68, 1.82, 2.72},
    {0.22, 0.35, 0.52, 0.68, 0.73, 0.92, 1.15, 1.32, 1.44, 2.15},
    {0.16, 0.26, 0.39, 0.51, 0.55, 0.69, 0.86, 0.99, 1.08, 1.61}};

// Monthly share of the annual value, percent; the year 100.
const float kShare[13] = {8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 100.0f};

QStringList row(int unom, const QString &len, const QString &td, const QString &ts, const QString &otkl = "0")
{
    return {QStringLiteral("ВЛ"), QString::number(unom), len, td, ts, otkl};
}

// Level of a voltage: 6-20, 35-60, 110-154, 220-330 kV.
int levelOfVolt(int j)
{
    return j < 4 ? 1 : j < 6 ? 2 : j < 8 ? 3 : 4;
}

} // namespace

class TstPtuvlNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Weather shares for the year 2023 (8760 h), 100 km: dw = 100 * 0.01 *
    // (good * G + wet * TD + fog * TS) * 8.76.
    void leakagePower_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<QString>("td");
        QTest::addColumn<QString>("ts");
        QTest::addColumn<double>("expected");
        for (int j = 0; j < 10; ++j) {
            QTest::addRow("wet %d kV", kVolts[j]) << j << "100" << "0" << kPower[1][j] * 100 * 8.76;
            QTest::addRow("fog %d kV", kVolts[j]) << j << "0" << "100" << kPower[2][j] * 100 * 8.76;
            QTest::addRow("good and wet %d kV", kVolts[j])
                << j << "10" << "0" << (kPower[0][j] * 90 + kPower[1][j] * 10) * 8.76;
        }
    }

    void leakagePower()
    {
        QFETCH(int, j);
        QFETCH(QString, td);
        QFETCH(QString, ts);
        QFETCH(double, expected);
        const line::Result r = uvl::calculate({row(kVolts[j], "100", td, ts)}, 13, 2023, 2);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.sums.mean() - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(r.sums.mean(), 0, 'g', 12).arg(expected, 0, 'g', 12)));
        // The row's level, by its voltage.
        QCOMPARE(r.sums.mean(levelOfVolt(j)), r.sums.mean());
    }

    // No weather shares: the annual loss of the zone for the year, 100 km.
    void annualByZone_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("j");
        QTest::addColumn<double>("expected");
        for (int z = 0; z < 7; ++z)
            for (int j = 0; j < 10; ++j)
                QTest::addRow("zone %d, %d kV", z + 1, kVolts[j]) << z + 1 << j << kAnnual[z][j] * 100;
        // A zone above 7 takes the first zone's values.
        for (int j = 0; j < 10; ++j)
            QTest::addRow("zone 8, %d kV", kVolts[j]) << 8 << j << kAnnual[0][j] * 100;
    }

    void annualByZone()
    {
        QFETCH(int, zone);
        QFETCH(int, j);
        QFETCH(double, expected);
        const line::Result r = uvl::calculate({row(kVolts[j], "100", "0", "0")}, 13, 2023, zone);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.sums.mean() - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(r.sums.mean(), 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    // The share of each period: 110 kV, zone 2, 100 km (115 a year).
    void monthlyShare_data()
    {
        addEveryPeriod();
    }

    void monthlyShare()
    {
        QFETCH(int, tper);
        const line::Result r = uvl::calculate({row(110, "100", "0", "0")}, tper, 2023, 2);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        const double expected = 1.15 * 100 * static_cast<double>(kShare[tper - 1]) * 0.01;
        QVERIFY2(qAbs(r.sums.mean() - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(r.sums.mean(), 0, 'g', 12).arg(expected, 0, 'g', 12)));
    }

    // Shares are rounded to the hundredth before the method is chosen: below
    // 0.005 each the row keeps the annual table, from 0.005 the weather.
    void methodEdge()
    {
        const line::Result annual = uvl::calculate({row(110, "100", "0.004", "0.004")}, 13, 2023, 2);
        QVERIFY(annual.ok);
        QVERIFY(qAbs(annual.sums.mean() - 115) < 1e-9);
        const line::Result weather = uvl::calculate({row(110, "100", "0.005", "0")}, 13, 2023, 2);
        QVERIFY(weather.ok);
        const double expected = (0.055 * 99.99 + 0.51 * 0.01) * 8.76;
        QVERIFY2(qAbs(weather.sums.mean() - expected) < 1e-6, qPrintable(QString::number(weather.sums.mean())));
    }

    // Length 0 is refused with the general message, the smallest length
    // accepted; days off up to the whole period give no loss.
    void rowEdges()
    {
        const line::Result zero = uvl::calculate({row(110, "10", "0", "0"), row(110, "0", "0", "0")}, 1, 2023, 2);
        QVERIFY(!zero.ok);
        QCOMPARE(zero.error.row, 1);
        QCOMPARE(zero.error.text, QStringLiteral("Проверьте исходные данные в строке 2"));
        const line::Result tiny = uvl::calculate({row(110, "0.01", "0", "0")}, 1, 2023, 2);
        QVERIFY(tiny.ok);
        const line::Result off = uvl::calculate({row(110, "100", "0", "0", "31")}, 1, 2023, 2);
        QVERIFY(off.ok);
        QCOMPARE(off.sums.mean(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstPtuvlNorms)
#include "tst_ptuvl_norms.moc"
