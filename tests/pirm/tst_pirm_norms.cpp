// Every entry of the synchronous-compensator loss-power table and of the
// machine-type coefficients, reached through the calculation; the limits of
// the running-time and energy checks on both sides.
#include "PIRM_ras.h"
#include "core/globals.h"

#include <QtTest>

namespace {

// One machine loaded so that the bracket of the loss formula is 1: QM = SN
// and the generated energy equal to TR * QM. The loss is then akt * TR * dp.
QStringList fullLoad(const QString &tip, const QString &sn, int tr, const char *level = "110")
{
    const double s = sn.toDouble();
    return {QStringLiteral("ПС"), tip, sn, QString::number(tr), QString::number(tr * s, 'f', 4),
            QStringLiteral("0"), sn, QString::fromLatin1(level)};
}

} // namespace

class TstPirmNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Rated power (MVA) -> loss power (MW).
    void lossPowerEntries_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<double>("dp");
        const char *sn[10] = {"5", "7.5", "10", "15", "16", "30", "50", "100", "160", "320"};
        const double dp[10] = {0.15, 0.2, 0.25, 0.36, 0.37, 0.58, 0.8, 1.35, 1.75, 3.8};
        for (int j = 0; j < 10; ++j)
            QTest::addRow("SN %s", sn[j]) << QString::fromLatin1(sn[j]) << dp[j];
    }

    void lossPowerEntries()
    {
        QFETCH(QString, sn);
        QFETCH(double, dp);
        const irm::Result r = irm::calculate({fullLoad(QStringLiteral("СК"), sn, 100)}, 1);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QCOMPARE(r.dw1v.value(0), irm::round(100 * dp, 2));
    }

    // Machine type -> coefficient, at SN 50 MVA (dp 0.8) and 100 h.
    void typeFactorEntries_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<double>("akt");
        QTest::newRow("СК") << QStringLiteral("СК") << 1.0;
        QTest::newRow("ТБТ") << QStringLiteral("ТБТ") << 1.8;
        QTest::newRow("ТВП") << QStringLiteral("ТВП") << 3.9;
        QTest::newRow("ТТХ") << QStringLiteral("ТТХ") << 6.8;
        QTest::newRow("ГЗА") << QStringLiteral("ГЗА") << 2.8;
        QTest::newRow("ГТХ") << QStringLiteral("ГТХ") << 10.7;
    }

    void typeFactorEntries()
    {
        QFETCH(QString, tip);
        QFETCH(double, akt);
        const irm::Result r = irm::calculate({fullLoad(tip, QStringLiteral("50"), 100)}, 1);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QCOMPARE(r.dw1v.value(0), irm::round(akt * 100 * 0.8, 2));
    }

    // The loss-power table ends at 320 MVA: 320 is its last entry, anything
    // above is refused with its own message.
    void ratedPowerLimit()
    {
        const irm::Result last = irm::calculate({fullLoad(QStringLiteral("СК"), QStringLiteral("320"), 100)}, 1);
        QVERIFY2(last.ok, qPrintable(last.error.text));
        const irm::Result above = irm::calculate(
            {fullLoad(QStringLiteral("СК"), QStringLiteral("50"), 100),
             fullLoad(QStringLiteral("СК"), QStringLiteral("320.01"), 100)}, 1);
        QVERIFY(!above.ok);
        QCOMPARE(above.error.row, 1);
        QCOMPARE(above.error.text,
                 QStringLiteral("Мощность ИРМ больше 320 МВА (предел таблицы потерь) в строке 2"));
    }

    // Below 5 MVA the first segment goes on downward: 2.5 MVA gives 0.1 MW.
    void belowFirstEntry()
    {
        const irm::Result r = irm::calculate({fullLoad(QStringLiteral("СК"), QStringLiteral("2.5"), 100)}, 1);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QCOMPARE(r.dw1v.value(0), 10.0);
    }

    // Running hours against the period: the last accepted and the first
    // refused value, for a month (any month) and for the year.
    void runningTimeLimit_data()
    {
        QTest::addColumn<int>("tper");
        QTest::addColumn<int>("tr");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("January 744") << 1 << 744 << true;
        QTest::newRow("January 745") << 1 << 745 << false;
        QTest::newRow("February 744") << 2 << 744 << true;
        QTest::newRow("February 745") << 2 << 745 << false;
        QTest::newRow("year 745") << 13 << 745 << true;
        QTest::newRow("year 8784") << 13 << 8784 << true;
        QTest::newRow("year 8785") << 13 << 8785 << false;
    }

    void runningTimeLimit()
    {
        QFETCH(int, tper);
        QFETCH(int, tr);
        QFETCH(bool, accepted);
        // Energy well inside TR * QM, so only the running-time check can refuse.
        const core::Rows rows{
            {QStringLiteral("ПС"), QStringLiteral("СК"), QStringLiteral("50"), QString::number(tr),
             QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("110")},
            {QStringLiteral("ПС"), QStringLiteral("СК"), QStringLiteral("50"), QString::number(tr),
             QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("110")}};
        const irm::Result r = irm::calculate(rows, tper);
        QCOMPARE(r.ok, accepted);
        if (!accepted) {
            QCOMPARE(r.error.row, 0);
            QCOMPARE(r.error.text, QStringLiteral("Время работы устройства больше расчетного периода в строке 1"));
        }
    }

    // Energy over maximum power against the running hours: equal passes, a
    // hair above is refused with its own message.
    void energyLimit_data()
    {
        QTest::addColumn<QString>("wqg");
        QTest::addColumn<QString>("wqp");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("generated equal") << "3000" << "0" << true;
        QTest::newRow("generated above") << "3001" << "0" << false;
        QTest::newRow("consumed equal") << "0" << "3000" << true;
        QTest::newRow("consumed above") << "0" << "3001" << false;
    }

    void energyLimit()
    {
        QFETCH(QString, wqg);
        QFETCH(QString, wqp);
        QFETCH(bool, accepted);
        // TR 100 h, QM 30 Mvar: 3000 thousand kvar·h is exactly TR * QM.
        const core::Rows rows{{QStringLiteral("ПС"), QStringLiteral("СК"), QStringLiteral("50"),
                               QStringLiteral("100"), wqg, wqp, QStringLiteral("30"), QStringLiteral("110")}};
        const irm::Result r = irm::calculate(rows, 1);
        QCOMPARE(r.ok, accepted);
        if (!accepted)
            QCOMPARE(r.error.text, QStringLiteral("'Энергия/Макс.мощность больше Tраб. в строке 1"));
    }

    // Check 1: rated power, maximum power and type, each at its first refused
    // value, and the generic message.
    void inputCheck_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("qm");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all set") << "СК" << "0.01" << "0.01" << true;
        QTest::newRow("SN 0") << "СК" << "0" << "30" << false;
        QTest::newRow("QM 0") << "СК" << "50" << "0" << false;
        QTest::newRow("no type") << "" << "50" << "30" << false;
    }

    void inputCheck()
    {
        QFETCH(QString, tip);
        QFETCH(QString, sn);
        QFETCH(QString, qm);
        QFETCH(bool, accepted);
        const core::Rows rows{{QStringLiteral("ПС"), tip, sn, QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("0"), qm, QStringLiteral("110")}};
        const irm::Result r = irm::calculate(rows, 1);
        QCOMPARE(r.ok, accepted);
        if (!accepted)
            QCOMPARE(r.error.text, QStringLiteral("Проверьте исходные данные в строке 1"));
    }
};

QTEST_GUILESS_MAIN(TstPirmNorms)
#include "tst_pirm_norms.moc"
