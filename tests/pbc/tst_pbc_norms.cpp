// The capacitor-bank specific losses by kind, reached through the
// calculation: hours x power x specific loss.
#include "PBC_ras.h"
#include "core/globals.h"

#include <QtTest>

class TstPbcNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void everyEntry_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<double>("norm");
        QTest::newRow("БСК") << QStringLiteral("БСК") << 0.003;
        QTest::newRow("СТК") << QStringLiteral("СТК") << 0.006;
        QTest::newRow("empty kind") << QString() << 0.006;
    }

    void everyEntry()
    {
        QFETCH(QString, tip);
        QFETCH(double, norm);
        // 1000 h of 1000 units: the mean is a million times the norm.
        const bsk::Result r =
            bsk::calculate({{QStringLiteral("ПС"), tip, QStringLiteral("1000"), QStringLiteral("1000"), "35"}});
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.sums.mean() - 1e6 * norm) < 1e-6, qPrintable(QString::number(r.sums.mean(), 'g', 12)));
        QCOMPARE(r.dw1v.value(0), 1e6 * norm);
    }
};

QTEST_GUILESS_MAIN(TstPbcNorms)
#include "tst_pbc_norms.moc"
