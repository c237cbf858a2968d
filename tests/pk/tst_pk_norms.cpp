// Every entry of the corona tables (specific powers by weather and reference
// sections, annual losses by climate zone, monthly shares), reached through
// the calculation of one row; the voltage class bands and the row checks at
// their edges.
#include "PK_ras.h"
#include "core/globals.h"
#include "periodrows.h"

#include <QtTest>

namespace {

const char *const kTypes[12] = {"110ст", "110ст/2ц", "110жб", "110жб/2ц", "154", "154/2ц",
                                "220ст", "220ст/2ц", "220жб", "220жб/2ц", "220/3пр", "330/2пр"};

// kW per km: good weather, humidity, snow, hoarfrost; reference section, mm2.
struct TypeNorm {
    double wx, wd, wc, wi, ss;
};
const TypeNorm kNorms[12] = {
    {0.013, 0.17, 0.04, 0.69, 120},  {0.008, 0.13, 0.025, 0.47, 120}, {0.018, 0.3, 0.06, 1.1, 120},
    {0.01, 0.17, 0.035, 0.61, 120},  {0.12, 1.2, 0.35, 4.2, 185},     {0.09, 0.87, 0.26, 3.06, 185},
    {0.3, 5.4, 1.5, 16.5, 300},      {0.3, 5.0, 1.4, 15.4, 300},      {0.4, 8.1, 2.0, 24.5, 300},
    {0.4, 6.2, 1.8, 20.5, 300},      {0.02, 0.27, 0.05, 0.98, 1500},  {0.8, 11.0, 3.3, 33.5, 800}};

// Annual losses, thousand kWh per km, climate zones 1..7 by type.
const double kAnnual[7][12] = {
    {1.07, 0.71, 1.71, 0.93, 7.2, 5.2, 19.4, 18.0, 28.1, 24.0, 1.3, 50.1},
    {0.92, 0.61, 1.46, 0.8, 6.3, 4.6, 16.8, 15.6, 24.4, 20.7, 1.1, 44.3},
    {0.8, 0.54, 1.28, 0.7, 5.5, 4.0, 14.8, 13.8, 21.5, 18.3, 1.0, 39.9},
    {0.72, 0.48, 1.15, 0.63, 4.9, 3.6, 13.3, 12.4, 19.3, 16.5, 0.9, 35.2},
    {0.66, 0.44, 1.06, 0.57, 4.6, 3.4, 12.2, 11.8, 17.7, 15.1, 0.8, 32.1},
    {0.55, 0.37, 0.88, 0.48, 3.9, 2.9, 10.4, 9.7, 15.1, 12.9, 0.7, 27.5},
    {0.85, 0.57, 1.36, 0.74, 5.7, 4.2, 15.3, 14.3, 22.2, 19.0, 1.0, 39.8}};

// Share of the year by period, the year last.
const double kShare[13] = {0.1, 0.102, 0.067, 0.067, 0.067, 0.067, 0.093, 0.067, 0.067, 0.101, 0.101, 0.101, 1.0};

// A row at 110 kV (voltage factor 1), section 100 mm2, 100 km, one line.
QStringList row(const QString &type, const QString &td = "0", const QString &ts = "0", const QString &ti = "0",
                const QString &unom = "110", const QString &nl = "1", const QString &sf = "100")
{
    return {QStringLiteral("ВЛ"), unom, sf, QStringLiteral("100"), nl, td, ts, ti, QStringLiteral("0"), type};
}

bool near(double got, double expected)
{
    return qAbs(got - expected) <= 1e-6 * qMax(1.0, qAbs(expected));
}

} // namespace

class TstPkNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // The year 2023: A = 365 * ss * 100 / 100, so each weather kind alone
    // gives 0.024 * 365 * ss * its power (a share of 100 %).
    void weatherPowers_data()
    {
        QTest::addColumn<int>("c");
        QTest::addColumn<QStringList>("r");
        QTest::addColumn<double>("expected");
        for (int c = 0; c < 12; ++c) {
            const TypeNorm &n = kNorms[c];
            const QString t = QString::fromUtf8(kTypes[c]);
            const double base = 0.024 * 365 * n.ss;
            QTest::addRow("%s humidity", kTypes[c]) << c << row(t, "100") << base * n.wd;
            QTest::addRow("%s snow", kTypes[c]) << c << row(t, "0", "100") << base * n.wc;
            QTest::addRow("%s hoarfrost", kTypes[c]) << c << row(t, "0", "0", "100") << base * n.wi;
            QTest::addRow("%s good and humidity", kTypes[c]) << c << row(t, "50") << base * (n.wx + n.wd) / 2;
        }
    }

    void weatherPowers()
    {
        QFETCH(QStringList, r);
        QFETCH(double, expected);
        const corona::Result res = corona::PK_ras({r}, 13, 2023, 2);
        QVERIFY2(res.base.ok, qPrintable(res.base.error.text));
        QVERIFY2(near(res.sums.sdw[0], expected),
                 qPrintable(QStringLiteral("%1 vs %2").arg(res.sums.sdw[0], 0, 'g', 9).arg(expected, 0, 'g', 9)));
        QCOMPARE(res.sums.sdw[1], res.sums.sdw[0]); // 110 kV level
    }

    // No weather shares: the zone's annual loss times the section factor.
    void annualByZone_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("c");
        for (int z = 1; z <= 7; ++z)
            for (int c = 0; c < 12; ++c)
                QTest::addRow("zone %d %s", z, kTypes[c]) << z << c;
    }

    void annualByZone()
    {
        QFETCH(int, zone);
        QFETCH(int, c);
        const corona::Result res = corona::PK_ras({row(QString::fromUtf8(kTypes[c]))}, 13, 2023, zone);
        QVERIFY2(res.base.ok, qPrintable(res.base.error.text));
        const double expected = kAnnual[zone - 1][c] * kNorms[c].ss;
        QVERIFY2(near(res.sums.sdw[0], expected),
                 qPrintable(QStringLiteral("%1 vs %2").arg(res.sums.sdw[0], 0, 'g', 9).arg(expected, 0, 'g', 9)));
    }

    void monthlyShare_data()
    {
        addEveryPeriod();
    }

    void monthlyShare()
    {
        QFETCH(int, tper);
        const corona::Result res = corona::PK_ras({row(QStringLiteral("110ст"))}, tper, 2023, 2);
        QVERIFY2(res.base.ok, qPrintable(res.base.error.text));
        const double expected = 0.92 * 120 * kShare[tper - 1];
        QVERIFY2(near(res.sums.sdw[0], expected),
                 qPrintable(QStringLiteral("%1 vs %2").arg(res.sums.sdw[0], 0, 'g', 9).arg(expected, 0, 'g', 9)));
    }

    // Class bands: Uc / 1.18 < U < 1.18 Uc. A voltage in no band gives no
    // loss and no level; a voltage in a band carries its voltage factor.
    void voltageClass_data()
    {
        QTest::addColumn<int>("unom");
        QTest::addColumn<int>("uc");
        const int cases[][2] = {{70, 0},    {93, 0},    {94, 110},  {110, 110}, {129, 110}, {130, 0},
                                {131, 154}, {181, 154}, {182, 0},   {186, 0},   {187, 220}, {259, 220},
                                {260, 0},   {279, 0},   {280, 330}, {389, 330}, {390, 0}};
        for (const auto &c : cases)
            QTest::addRow("%d kV", c[0]) << c[0] << c[1];
    }

    void voltageClass()
    {
        QFETCH(int, unom);
        QFETCH(int, uc);
        const corona::Result res = corona::PK_ras(
            {row(QStringLiteral("110ст"), "0", "0", "0", QString::number(unom))}, 13, 2023, 2);
        QVERIFY2(res.base.ok, qPrintable(res.base.error.text));
        if (uc == 0) {
            QCOMPARE(res.sums.sdw[0], 0.0f);
            QCOMPARE(res.base.dw1v.value(0), 0.0);
            return;
        }
        const double k = double(unom) / uc;
        const double ku = static_cast<float>(6.88 * k * k - 5.88 * k);
        const double expected = ku * 0.92 * 120;
        QVERIFY2(near(res.sums.sdw[0], expected),
                 qPrintable(QStringLiteral("%1 vs %2").arg(res.sums.sdw[0], 0, 'g', 9).arg(expected, 0, 'g', 9)));
        const int level = uc <= 154 ? 1 : 2;
        QCOMPARE(res.sums.sdw[level], res.sums.sdw[0]);
        QCOMPARE(res.sums.sdw[3 - level], 0.0f);
    }

    // Each check at its first refused value, with its own message, and at the
    // last accepted one.
    void rowChecks_data()
    {
        QTest::addColumn<QStringList>("r");
        QTest::addColumn<QString>("message");
        const QString t = QStringLiteral("110ст");
        QTest::newRow("voltage 70") << row(t, "0", "0", "0", "70") << QString();
        QTest::newRow("voltage 69") << row(t, "0", "0", "0", "69") << "Неверное напряжениет в строке 2";
        QTest::newRow("lines 1") << row(t, "0", "0", "0", "110", "1") << QString();
        QTest::newRow("lines 0") << row(t, "0", "0", "0", "110", "0") << "Нулевое кол-во линий в строке 2";
        QTest::newRow("section 1") << row(t, "0", "0", "0", "110", "1", "1") << QString();
        QTest::newRow("section 0.99") << row(t, "0", "0", "0", "110", "1", "0.99") << "Нулевое сечение фазы  в строке 2";
    }

    void rowChecks()
    {
        QFETCH(QStringList, r);
        QFETCH(QString, message);
        const corona::Result res = corona::PK_ras({row(QStringLiteral("110ст")), r}, 5, 2023, 2);
        QCOMPARE(res.base.ok, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(res.base.error.row, 1);
            QCOMPARE(res.base.error.text, message);
        }
    }
};

QTEST_GUILESS_MAIN(TstPkNorms)
#include "tst_pk_norms.moc"
