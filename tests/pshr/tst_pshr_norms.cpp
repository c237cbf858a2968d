// The shunt-reactor loss powers by nominal voltage, reached through the
// calculation, and the refusals of a row at their edges.
#include "PSHR_ras.h"
#include "core/globals.h"

#include <QtTest>

namespace {

QStringList row(const QString &groups, const QString &unom, const QString &hours = QStringLiteral("1000"))
{
    return {QStringLiteral("ПС"), groups, QStringLiteral("10"), unom, hours, QStringLiteral("110")};
}

} // namespace

class TstPshrNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Loss power in kW by the nominal voltage the table offers; 1000 h give
    // the loss power itself in thousand kWh.
    void everyEntry_data()
    {
        QTest::addColumn<QString>("unom");
        QTest::addColumn<double>("dp");
        QTest::newRow("6-20 (three-phase 6-10 kV group)") << "6-20" << 10.5;
        QTest::newRow("35") << "35" << 6.0;
        QTest::newRow("110") << "110" << 5.4;
        QTest::newRow("220") << "220" << 4.7;
        QTest::newRow("330 (as 220)") << "330" << 4.7;
    }

    void everyEntry()
    {
        QFETCH(QString, unom);
        QFETCH(double, dp);
        const shr::Result r = shr::calculate({row(QStringLiteral("1"), unom)});
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.sums.mean() - static_cast<double>(1000.0f * static_cast<float>(dp)) * 0.001) < 1e-9,
                 qPrintable(QString::number(r.sums.mean(), 'g', 12)));
        QCOMPARE(r.dw1v.value(0), dp);
    }

    // The group count: 1 is the last accepted, 0 the first refused, and the
    // refusal names the group count, not the input in general.
    void groupCount_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("not a whole number") << "1.5" << false;
    }

    void groupCount()
    {
        QFETCH(QString, groups);
        QFETCH(bool, accepted);
        const shr::Result r = shr::calculate({row(QStringLiteral("4"), QStringLiteral("110")), row(groups, "110")});
        QCOMPARE(r.ok, accepted);
        if (accepted) {
            QCOMPARE(r.dw1v.size(), 2);
            // One group: the row's band is +-12 %.
            QCOMPARE(r.dwmx1v.value(1), 6.05);
            QCOMPARE(r.dwmn1v.value(1), 4.75);
        } else {
            QCOMPARE(r.error.row, 1);
            QCOMPARE(r.error.text, QStringLiteral("Число 3-фазных групп в строке 2 должно быть целым числом "
                                                  "не меньше 1. Расчет не выполнен."));
        }
    }

    // A nominal voltage outside the table is refused with its own message.
    void unknownVoltage()
    {
        for (const QString &u : {QString(), QStringLiteral("10"), QStringLiteral("6-10(1ф)")}) {
            const shr::Result r = shr::calculate({row(QStringLiteral("1"), u)});
            QVERIFY(!r.ok);
            QCOMPARE(r.error.text,
                     QStringLiteral("Не выбрано номинальное напряжение сети в строке 1. Расчет не выполнен."));
        }
    }
};

QTEST_GUILESS_MAIN(TstPshrNorms)
#include "tst_pshr_norms.moc"
