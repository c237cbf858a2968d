// Every entry of the cable-insulation norm table, reached through the
// calculation of one row: a dash refuses the row, every other entry gives
// its annual loss per km.
#include "PTUKL_ras.h"
#include "core/globals.h"

#include <QtTest>

namespace {

const int kVolts[6] = {6, 10, 20, 35, 110, 220};
const int kSections[16] = {10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300, 400, 500, 625, 800};
const double N = 0; // no norm (a dash)

// Thousand kWh per km and year; rows by section, columns by voltage.
const double kNorms[16][6] = {
    {0.14, 0.33, N, N, N, N},          // 10
    {0.17, 0.37, N, N, N, N},          // 16
    {0.26, 0.55, 1.18, N, N, N},       // 25
    {0.29, 0.68, 1.32, N, N, N},       // 35
    {0.33, 0.75, 1.52, N, N, N},       // 50
    {0.42, 0.86, 1.72, 4.04, N, N},    // 70
    {0.55, 0.99, 1.92, 4.45, N, N},    // 95
    {0.60, 1.08, 2.05, 4.66, 26.6, N}, // 120
    {0.67, 1.17, 2.25, 5.26, 27.0, N}, // 150
    {0.74, 1.28, 2.44, 5.46, 29.1, N}, // 185
    {0.83, 1.67, 2.80, 7.12, 32.4, N}, // 240
    {0.32, 1.39, N, N, 35.2, 80.0},    // 300
    {N, N, N, N, 37.4, 90.0},          // 400
    {N, N, N, N, 44.4, 100.0},         // 500
    {N, N, N, N, 49.3, 108.0},         // 625
    {N, N, N, N, 58.2, 120.0},         // 800
};

QStringList row(int unom, int f, const QString &len = QStringLiteral("100"), const QString &otkl = "0")
{
    return {QStringLiteral("КЛ"), QString::number(unom), QString::number(f), len, otkl};
}

} // namespace

class TstPtuklNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void everyEntry_data()
    {
        QTest::addColumn<int>("unom");
        QTest::addColumn<int>("f");
        QTest::addColumn<double>("norm");
        QTest::addColumn<int>("level");
        for (int s = 0; s < 16; ++s)
            for (int v = 0; v < 6; ++v)
                QTest::addRow("%d mm2 %d kV", kSections[s], kVolts[v])
                    << kVolts[v] << kSections[s] << kNorms[s][v] << (v < 3 ? 1 : v - 1);
    }

    void everyEntry()
    {
        QFETCH(int, unom);
        QFETCH(int, f);
        QFETCH(double, norm);
        QFETCH(int, level);
        // A good row first, so that a refusal names the second row.
        const line::Result r = kl::calculate({row(110, 800), row(unom, f)}, 13, 2023);
        if (norm == 0) {
            QVERIFY(!r.ok);
            QCOMPARE(r.error.row, 1);
            QCOMPARE(r.error.text, QStringLiteral("Кабель строки 2 в справочнике отсутствует."));
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.error.text));
        // 100 km over the 365 days of 2023: a hundred times the norm.
        QVERIFY2(qAbs(r.sums.mean() - 5820 - 100 * norm) < 1e-9, qPrintable(QString::number(r.sums.mean(), 'g', 12)));
        const double levelMean = r.sums.mean(level) - (level == 3 ? 5820 : 0);
        QVERIFY2(qAbs(levelMean - 100 * norm) < 1e-9, qPrintable(QString::number(levelMean, 'g', 12)));
    }

    // Length 0 and section 0 are refused with the general message; the
    // smallest length is accepted.
    void rowCheck()
    {
        for (const QStringList &bad : {row(10, 50, "0"), row(10, 0)}) {
            const line::Result r = kl::calculate({row(10, 50), bad}, 1, 2023);
            QVERIFY(!r.ok);
            QCOMPARE(r.error.text, QStringLiteral("Проверьте исходные данные в строке 2"));
        }
        QVERIFY(kl::calculate({row(10, 50, "0.01")}, 1, 2023).ok);
    }

    // The row spread 5 + 20 / sqrt(L) is replaced by 10 when it is above the
    // row's mean: 1 km of 6 kV 10 mm2 for the year (0.14, spread 25) takes
    // +-20 %, 100 km (14, spread 7) keeps +-14 %.
    void spreadBound()
    {
        const line::Result small = kl::calculate({row(6, 10, "1")}, 13, 2023);
        QVERIFY(small.ok);
        QCOMPARE(small.dw1v.value(0), 0.14);
        QCOMPARE(small.dwmx1v.value(0), 0.17);
        QCOMPARE(small.dwmn1v.value(0), 0.11);
        const line::Result large = kl::calculate({row(6, 10, "100")}, 13, 2023);
        QVERIFY(large.ok);
        QCOMPARE(large.dw1v.value(0), 14.0);
        QCOMPARE(large.dwmx1v.value(0), 15.96);
        QCOMPARE(large.dwmn1v.value(0), 12.04);
    }
};

QTEST_GUILESS_MAIN(TstPtuklNorms)
#include "tst_ptukl_norms.moc"
