// The auxiliary-transformer calculation at the edges it names: the maximum
// load factor at 1.101, the fill factor where the first load spread changes
// formula, the off days at the length of the period, and the fixed no-load
// spread of 3 %.
#include "PTSNE_ras.h"
#include "core/globals.h"
#include "periodrows.h"

#include <QtTest>

#include <cmath>

namespace {

tsn::TrLookupFn book(double r, double pxx, int s)
{
    return [=](const QString &, const QString &) {
        tsn::TrLookup k;
        k.status = tsn::TrLookup::Found;
        k.p.r = r;
        k.p.pxx = pxx;
        k.p.s = s;
        return k;
    };
}

// name, unom, type, side, kz, tg, W, level, off days
QStringList row(const QString &kz, const QString &w, const QString &otkl = QStringLiteral("0"))
{
    return {QStringLiteral("ПС"), QStringLiteral("10"), QStringLiteral("TM-1000"), QStringLiteral("НН"), kz,
            QStringLiteral("0"), w, QStringLiteral("35"), otkl};
}

// The load loss's row maximum (no no-load loss) with the first spread from
// the given formula: January, U 10 kV, R 0.1 Ohm.
double loadMax(float kz, double w, bool steep)
{
    const double k = kz;
    const double kf = static_cast<float>((1 + 2 * k) / (3 * k));
    const double dwn = w * w * kf * 0.1 / (744 * 100.0);
    const double d1 = steep ? 25 - 20 * k : 53.3 * (1 - k);
    const double d2 = 9 / (1 + 2 * k);
    return dwn * (1 + std::sqrt(d1 * d1 + d2 * d2) / 100);
}

} // namespace

class TstPtsneEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // S 1000 kVA, fill factor 1, tg 0, January: the load factor is W / 744.
    void loadFactorLimit_data()
    {
        QTest::addColumn<QString>("w");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1.1") << "818.4" << true;
        QTest::newRow("1.101") << "819.144" << true;
        QTest::newRow("just above 1.101") << "819.145" << false;
        QTest::newRow("1.12") << "833.28" << false;
    }

    void loadFactorLimit()
    {
        QFETCH(QString, w);
        QFETCH(bool, accepted);
        const tsn::Result r =
            tsn::calculate({row("1", "10"), row("1", w)}, 1, 2023, book(1.5, 2.1, 1000));
        QCOMPARE(r.ok, accepted);
        if (!accepted) {
            QCOMPARE(r.error.row, 1);
            QVERIFY2(r.error.text.startsWith(QStringLiteral("Ошибка. Коэф.макс. загрузки трансформатора в строке 2 "
                                                            "равен 1.1")),
                     qPrintable(r.error.text));
        }
    }

    // Below 0.85 the first load spread is 25 - 20 Kz, from 0.85 as typed on
    // 53.3 (1 - Kz). A load of 50000 thousand kWh on 100 MVA makes the two
    // formulas differ by more than a hundredth.
    void spreadBranch_data()
    {
        QTest::addColumn<QString>("kz");
        QTest::addColumn<bool>("steep");
        QTest::newRow("0.84") << "0.84" << true;
        QTest::newRow("0.849") << "0.849" << true;
        QTest::newRow("0.85") << "0.85" << false;
        QTest::newRow("0.86") << "0.86" << false;
    }

    void spreadBranch()
    {
        QFETCH(QString, kz);
        QFETCH(bool, steep);
        const tsn::Result r = tsn::calculate({row(kz, "50000")}, 1, 2023, book(0.1, 0, 100000));
        QVERIFY2(r.ok, qPrintable(r.error.text));
        const float k = kz.toFloat();
        const double mine = loadMax(k, 50000, steep), other = loadMax(k, 50000, !steep);
        QVERIFY2(qAbs(mine - other) > 0.1, qPrintable(QString::number(mine - other)));
        QVERIFY2(qAbs(r.dwmx1v.value(0) - mine) < 0.02,
                 qPrintable(QStringLiteral("%1 vs %2 (other formula %3)").arg(r.dwmx1v.value(0), 0, 'f', 4)
                                .arg(mine, 0, 'f', 4).arg(other, 0, 'f', 4)));
    }

    // No load: the row is the no-load loss with its band of +-3 %.
    void noLoadSpread()
    {
        // 100 kW over 30 of 31 days: 72 thousand kWh, 69.84 to 74.16.
        const tsn::Result r = tsn::calculate({row("1", "0", "1")}, 1, 2023, book(1.5, 100, 1000));
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QCOMPARE(r.dw1v.value(0), 72.0);
        QCOMPARE(r.dwmx1v.value(0), 74.16);
        QCOMPARE(r.dwmn1v.value(0), 69.84);
    }

    // Off days up to the length of the period are accepted (the whole period
    // off gives no loss); one day more is refused.
    void offDays_data()
    {
        addOffDayEdges();
        QTest::newRow("January 0") << 1 << 2023 << 0 << true;
        QTest::newRow("January -1") << 1 << 2023 << -1 << false;
    }

    void offDays()
    {
        QFETCH(int, tper);
        QFETCH(int, god);
        QFETCH(int, otkl);
        QFETCH(bool, accepted);
        const tsn::Result r =
            tsn::calculate({row("0.7", "200", QString::number(otkl))}, tper, god, book(1.5, 2.1, 1000));
        QCOMPARE(r.ok, accepted);
        if (accepted && otkl > 0) {
            QCOMPARE(r.dw1v.value(0), 0.0);
            QCOMPARE(r.dwmx1v.value(0), 0.0);
        } else if (!accepted) {
            QVERIFY2(r.error.text.startsWith(QStringLiteral("Ошибка. Число дней отключения в строке 1")),
                     qPrintable(r.error.text));
        }
    }

    // The fill factor must be above 0: 0 is refused with its own message,
    // the smallest positive value typed is accepted.
    void fillFactorAboveZero()
    {
        const tsn::Result zero = tsn::calculate({row("0.7", "200"), row("0", "0")}, 1, 2023, book(1.5, 2.1, 1000));
        QVERIFY(!zero.ok);
        QCOMPARE(zero.error.row, 1);
        QCOMPARE(zero.error.text,
                 QStringLiteral("Ошибка. Коэф. заполнения графика (Кз.граф.) в строке 2 должен быть больше 0"));
        const tsn::Result small = tsn::calculate({row("0.01", "1")}, 1, 2023, book(1.5, 2.1, 1000));
        QVERIFY2(small.ok, qPrintable(small.error.text));
    }

    // The book's rated power and the row's nominal voltage must be above 0:
    // 0 is refused with its own message, 1 accepted.
    void powerAndVoltageAboveZero()
    {
        const tsn::Result s0 = tsn::calculate({row("0.7", "0")}, 1, 2023, book(1.5, 2.1, 0));
        QVERIFY(!s0.ok);
        QVERIFY2(s0.error.text.startsWith(QStringLiteral("Ошибка. Номинальная мощность трансформатора TM-1000 "
                                                         "(UNOM 10) в справочнике равна 0")),
                 qPrintable(s0.error.text));
        QVERIFY(tsn::calculate({row("0.7", "0")}, 1, 2023, book(1.5, 2.1, 1)).ok);

        QStringList r0 = row("0.7", "0"), r1 = row("0.7", "0");
        r0[tsn::UNOM] = QStringLiteral("0");
        r1[tsn::UNOM] = QStringLiteral("1");
        const tsn::Result u0 = tsn::calculate({r0}, 1, 2023, book(1.5, 2.1, 1000));
        QVERIFY(!u0.ok);
        QCOMPARE(u0.error.text, QStringLiteral("Ошибка. Номинальное напряжение в строке 1 должно быть больше 0"));
        QVERIFY(tsn::calculate({r1}, 1, 2023, book(1.5, 2.1, 1000)).ok);
    }
};

QTEST_GUILESS_MAIN(TstPtsneEdges)
#include "tst_ptsne_edges.moc"
