// The loss sum kept in single precision by the compensator and reactor
// calculations: each row is added in double precision and the sum is then
// held in single precision, never a row rounded to single precision first.
#include "core/numbers.h"

#include <QtTest>

#include <cmath>

class TstSumF : public QObject
{
    Q_OBJECT
private slots:
    void addsInDoubleThenHolds()
    {
        // 2^17 holds in single precision with a step of 1/64. The second row,
        // a hair above half that step, is 1/128 when rounded to single
        // precision on its own: added that way the sum stays 131072.00 (a tie
        // kept even); added in double it reaches the next step, 131072.02.
        const double row2 = std::ldexp(1.0, -7) + std::ldexp(1.0, -32);
        core::SumF sum;
        sum.add(131072.0, 0.0f);
        sum.add(row2, 0.0f);
        QCOMPARE(sum.s, 131072.015625f);
        QCOMPARE(core::roundFrac(static_cast<double>(sum.s), 2), 131072.02);
        // Without spread the band is the sum itself.
        QCOMPARE(sum.mn, sum.s);
        QCOMPARE(sum.mx, sum.s);
        QCOMPARE(sum.q, 0.0f);

        // The same figures through a single-precision level total.
        core::SumF level;
        level.add(row2, 0.0f);
        level.add(131072.0, 0.0f);
        QCOMPARE(level.s, 131072.0f); // 1/128 first, then the big row: a tie again
    }

    // The band follows the sum held in single precision: S 100 with Q 16
    // gives d 0.01, so 98 and 102.
    void bandFromHeldSum()
    {
        core::SumF sum;
        sum.add(60.0, 9.0f);
        sum.add(40.0, 7.0f);
        QCOMPARE(sum.s, 100.0f);
        QCOMPARE(sum.q, 16.0f);
        QCOMPARE(core::roundFrac(static_cast<double>(sum.mn), 2), 98.0);
        QCOMPARE(core::roundFrac(static_cast<double>(sum.mx), 2), 102.0);
    }
};

QTEST_GUILESS_MAIN(TstSumF)
#include "tst_sumf.moc"
