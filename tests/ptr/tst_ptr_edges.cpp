// The current-limiting reactor at the edges its calculation names: the
// fill factor where the first part of the row spread changes formula, and
// the row check of each input at the first value refused.
#include "PTR_ras.h"
#include "core/globals.h"

#include <QtTest>

#include <cmath>

namespace {

// U 10 kV, I 50 A, P 100 kW, N 1, tg 0, W 4200 thousand kWh at 110 kV.
QStringList row(const QString &k, const QString &u = "10", const QString &i = "50", const QString &p = "100",
                const QString &n = "1")
{
    return {QStringLiteral("Р"), QStringLiteral("РБ"), u, i, p, QStringLiteral("0.1"), n, k, QStringLiteral("0"),
            QStringLiteral("4200"), QStringLiteral("110")};
}

// The row maximum with the first part of the spread from the given formula;
// D 31 days.
double rowMax(float K, bool steepBranch)
{
    const double k = K;
    const double dw = 100 * 13.9 * 4200.0 * 4200.0 * (1 + 2 * k) / (100.0 * 2500.0 * k * 31);
    const double d1 = steepBranch ? 25 - 20 * k : 53.3 * (1 - k);
    const double d2 = 9 / (2 * k + 1);
    const double delta = std::sqrt(d1 * d1 + d2 * d2);
    return (1 + 0.02 * delta) * dw;
}

} // namespace

class TstPtrEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Below 0.85 the first part of the spread is 25 - 20 K; from 0.85 on,
    // as typed, 53.3 (1 - K).
    void spreadBranch_data()
    {
        QTest::addColumn<QString>("k");
        QTest::addColumn<bool>("steep");
        QTest::newRow("0.8") << "0.8" << true;
        QTest::newRow("0.84") << "0.84" << true;
        QTest::newRow("0.849") << "0.849" << true;
        QTest::newRow("0.85") << "0.85" << false;
        QTest::newRow("0.86") << "0.86" << false;
    }

    void spreadBranch()
    {
        QFETCH(QString, k);
        QFETCH(bool, steep);
        const reactor::Result r = reactor::calculate({row(k)}, 1, 2023);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        const float K = k.toFloat();
        const double mine = rowMax(K, steep), other = rowMax(K, !steep);
        // The two formulas lie far enough apart to tell at the hundredth.
        QVERIFY2(qAbs(mine - other) > 0.5, qPrintable(QString::number(mine - other)));
        QVERIFY2(qAbs(r.dwmx1v.value(0) - mine) < 0.02,
                 qPrintable(QStringLiteral("%1 vs %2 (other formula %3)").arg(r.dwmx1v.value(0), 0, 'f', 4)
                                .arg(mine, 0, 'f', 4).arg(other, 0, 'f', 4)));
    }

    // Each of I, U, N, K and P refused at 0, accepted at the smallest value
    // above it; the message names the row from 1.
    void rowCheck_data()
    {
        QTest::addColumn<QStringList>("r");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all set") << row("0.7") << true;
        QTest::newRow("U 1") << row("0.7", "1") << true;
        QTest::newRow("U 0") << row("0.7", "0") << false;
        QTest::newRow("I 1") << row("0.7", "10", "1") << true;
        QTest::newRow("I 0") << row("0.7", "10", "0") << false;
        QTest::newRow("P 0.01") << row("0.7", "10", "50", "0.01") << true;
        QTest::newRow("P 0") << row("0.7", "10", "50", "0") << false;
        QTest::newRow("N 1") << row("0.7", "10", "50", "100", "1") << true;
        QTest::newRow("N 0") << row("0.7", "10", "50", "100", "0") << false;
        QTest::newRow("K 0.01") << row("0.01") << true;
        QTest::newRow("K 0") << row("0") << false;
    }

    void rowCheck()
    {
        QFETCH(QStringList, r);
        QFETCH(bool, accepted);
        const reactor::Result res = reactor::calculate({row("0.7"), r}, 1, 2023);
        QCOMPARE(res.ok, accepted);
        if (!accepted) {
            QCOMPARE(res.error.row, 1);
            QCOMPARE(res.error.text, QStringLiteral("Проверьте исходные данные в строке 2"));
            QCOMPARE(res.dw1v.size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TstPtrEdges)
#include "tst_ptr_edges.moc"
