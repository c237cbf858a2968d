// The normative calculation without a window: a table of cases with each of
// the eleven values, the order in which the components are rounded, and the
// inputs the calculation refuses.
#include "SNE_ras.h"
#include "cases.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/snelist.h"

#include <QtTest>

namespace {
// Returns one slot per input attribute, in core::sneInputAttrs order. Slots are empty unless
// sneInputPairs names them, and a name not in the attribute list trips the assertion.
QStringList texts(const QString &inputs)
{
    const QStringList attrs = core::sneInputAttrs();
    QStringList t;
    for (int i = 0; i < attrs.size(); ++i)
        t << QString();
    for (const auto &p : sneInputPairs(inputs)) {
        const int i = attrs.indexOf(p.first);
        Q_ASSERT(i >= 0);
        t[i] = p.second;
    }
    return t;
}

// Formats each value with two decimals, separated by spaces, so a case's expected string is
// compared as exact text.
QString joined(const QVector<double> &v)
{
    QStringList s;
    for (double x : v)
        s << core::fixed2(x);
    return s.join(QLatin1Char(' '));
}
} // namespace

class tst_sne_ras : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void values_data()
    {
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<int>("tper");
        QTest::addColumn<int>("god");
        QTest::addColumn<bool>("ch1");
        QTest::addColumn<bool>("ch2");
        QTest::addColumn<QString>("expected");
        for (const SneCase &c : sneCases())
            QTest::newRow(c.name) << c.inputs << c.tper << c.god << c.ch1 << c.ch2 << c.expected;
    }
    void values()
    {
        QFETCH(QString, inputs);
        QFETCH(int, tper);
        QFETCH(int, god);
        QFETCH(bool, ch1);
        QFETCH(bool, ch2);
        QFETCH(QString, expected);
        SneInput in;
        in.texts = texts(inputs);
        in.tper = tper;
        in.god = god;
        in.ch1 = ch1;
        in.ch2 = ch2;
        // Every table case is calculated in climate zone 2.
        in.zona = 2;
        const SneResult r = SNE_ras(in);
        QVERIFY2(r.ok, qUtf8Printable(r.error));
        QCOMPARE(joined(r.values()), expected);
        // Equipment heating is the sum of its three parts, unrounded.
        QCOMPARE(r.wob7, r.wot7 + r.wz7 + r.wb7);
    }

    void resultNamesInOrder()
    {
        // Index i of values() is the i-th name here: wo is 0 and snesr is 10. The total test below
        // relies on these positions.
        QCOMPARE(sneResultNames().join(QLatin1Char(' ')),
                 QStringLiteral("wo wopu wtr wb wot wz wob wbb wsk wupr snesr"));
        // 41 input texts; refusedInputs shows that 40 are refused.
        QCOMPARE(core::sneInputAttrs().size(), 41);
    }

    // The total is rounded from the unrounded sum, not summed from the
    // rounded components.
    void totalRoundedFromUnroundedSum()
    {
        SneInput in;
        in.texts = texts(sneRich());
        in.tper = 13;
        in.god = 2024;
        const SneResult r = SNE_ras(in);
        QVERIFY(r.ok);
        const QVector<double> v = r.values();
        // The six components the total is made of: wo, wtr, wob, wbb, wsk and wupr. Adding their
        // two-decimal values gives 2052.60, one cent more than the rounded total of 2052.59.
        const double fromRounded = v[0] + v[2] + v[6] + v[7] + v[8] + v[9];
        QCOMPARE(core::fixed2(v[10]), QStringLiteral("2052.59"));
        QCOMPARE(core::fixed2(fromRounded), QStringLiteral("2052.60"));
    }

    // The climate zone selects the rows of the zone tables.
    void otherClimateZone()
    {
        SneInput in;
        in.texts = texts(sneBase());
        in.tper = 1;
        in.god = 2023;
        // Zone 5 instead of the zone 2 of the table, with the January shares.
        in.zona = 5;
        const SneResult r = SNE_ras(in);
        QVERIFY(r.ok);
        // zone 5, January: km1 0.19, km2 0.256, kt1 1, kt2 1
        // wopu = (6*7 + 14.3*4)*1*0.19 + 0.19*(143*0.5 + 4)*1
        QCOMPARE(core::fixed2(r.values()[1]), QStringLiteral("33.19"));
        // wb = 0.256 * (3*0.02 + 2*6)
        QCOMPARE(core::fixed2(r.values()[3]), QStringLiteral("3.09"));
    }

    // sneCount takes only whole numbers, so "2.5" counts as 0. sneDecimal takes either a point or
    // a comma. Trailing letters or an empty text give 0 for both.
    void countsAndDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("decimal");
        QTest::newRow("integer") << "12" << 12 << 12.0;
        QTest::newRow("negative") << "-3" << -3 << -3.0;
        QTest::newRow("point") << "2.5" << 0 << 2.5;
        QTest::newRow("comma") << "2,5" << 0 << 2.5;
        QTest::newRow("letters") << "5a" << 0 << 0.0;
        QTest::newRow("empty") << "" << 0 << 0.0;
    }
    void countsAndDecimals()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(double, decimal);
        QCOMPARE(sneCount(text), count);
        QCOMPARE(sneDecimal(text), decimal);
    }

    // Each row breaks one rule: one text too few, a period outside 1..13, or a zone outside 1..8.
    void refusedInputs_data()
    {
        QTest::addColumn<int>("ntexts");
        QTest::addColumn<int>("tper");
        QTest::addColumn<int>("zona");
        QTest::newRow("40 texts") << 40 << 1 << 2;
        QTest::newRow("period 0") << 41 << 0 << 2;
        QTest::newRow("period 14") << 41 << 14 << 2;
        QTest::newRow("zone 0") << 41 << 1 << 0;
        QTest::newRow("zone 9") << 41 << 1 << 9;
    }
    void refusedInputs()
    {
        QFETCH(int, ntexts);
        QFETCH(int, tper);
        QFETCH(int, zona);
        SneInput in;
        // Every text is a valid "1", so the field set by the row is the only reason for the
        // refusal.
        for (int i = 0; i < ntexts; ++i)
            in.texts << QStringLiteral("1");
        in.tper = tper;
        in.zona = zona;
        const SneResult r = SNE_ras(in);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_sne_ras)
#include "tst_sne_ras.moc"
