// The capacitor-bank calculation as a function of the table rows: per-row
// losses, the 16 values of the results element, and the rows that stop it.
#include "PBC_ras.h"
#include "pbc.h"
#include "rowtext.h"

#include <QtTest>

class TstPbcRas : public QObject
{
    Q_OBJECT
private slots:
    void calculate_data();
    void calculate();
    void stops_data();
    void stops();
    void names();
    void rounding_data();
    void rounding();
};

void TstPbcRas::calculate_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("perRow"); // mean, minimum, maximum of each row
    QTest::addColumn<QString>("values"); // total, 6-20, 35, 110, 220 (mean min max), ssn

    // 100 × 100 h × 0.003 = 30.00, with minimum and maximum 0.88 and 1.12 of it; level 35 fills
    // the second triple after the total.
    QTest::newRow("default row") << "Новая|БСК|100|100|35" << "30.00 26.40 33.60"
                                 << "30.00 26.40 33.60 0.00 0.00 0.00 30.00 26.40 33.60 0.00 0.00 0.00 "
                                    "0.00 0.00 0.00 100.00";
    QTest::newRow("two rows") << "А|БСК|100|100|35;Б|СТК|200|50|110" << "30.00 26.40 33.60 60.00 52.80 67.20"
                              << "90.00 81.95 98.05 0.00 0.00 0.00 30.00 26.40 33.60 60.00 52.80 67.20 "
                                 "0.00 0.00 0.00 300.00";
    // Fractional hours give zero losses, yet the power still enters ssn.
    QTest::newRow("hours 100.5") << "А|БСК|100|100.5|35" << "0.00 0.00 0.00"
                                 << "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                    "0.00 0.00 0.00 100.00";
    // Hours in exponent form and empty hours both give zero losses, but ssn still adds both
    // powers, 200.
    QTest::newRow("hours 1e3 and empty") << "А|БСК|100|1e3|35;Б|БСК|100||35" << "0.00 0.00 0.00 0.00 0.00 0.00"
                                         << "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                            "0.00 0.00 0.00 200.00";
    // A power with a decimal comma reads as 0, both in the losses and in ssn.
    QTest::newRow("power 2,5") << "А|БСК|2,5|100|35" << "0.00 0.00 0.00"
                               << "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                  "0.00 0.00 0.00 0.00";
    // An empty kind uses the СТК norm, 100 × 100 × 0.006 = 60, and 6-20 fills the first level.
    QTest::newRow("empty type at 6-20") << "А||100|100|6-20" << "60.00 52.80 67.20"
                                        << "60.00 52.80 67.20 60.00 52.80 67.20 0.00 0.00 0.00 0.00 0.00 0.00 "
                                           "0.00 0.00 0.00 100.00";
    // A row with no level counts in the total but in no level.
    QTest::newRow("empty level") << "А|БСК|100|100|" << "30.00 26.40 33.60"
                                 << "30.00 26.40 33.60 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                    "0.00 0.00 0.00 100.00";
    // 330 matches none of the four levels, so only the total grows.
    QTest::newRow("330 is no level") << "А|БСК|100|100|330" << "30.00 26.40 33.60"
                                     << "30.00 26.40 33.60 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                        "0.00 0.00 0.00 100.00";
    // 10 × 744 × 0.006 = 44.64, in the 220 level.
    QTest::newRow("СТК at 220") << "А|СТК|10|744|220" << "44.64 39.28 50.00"
                                << "44.64 39.28 50.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                   "44.64 39.28 50.00 10.00";
    // With no rows there are no per-row values, and all 16 results are 0.
    QTest::newRow("empty table") << "" << ""
                                 << "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                    "0.00 0.00 0.00 0.00";
}

void TstPbcRas::calculate()
{
    QFETCH(QString, rows);
    QFETCH(QString, perRow);
    QFETCH(QString, values);
    const bsk::Result r = bsk::calculate(rowsOf(rows));
    QVERIFY(r.ok);
    QCOMPARE(perRowText(r.dw1v, r.dwmn1v, r.dwmx1v), perRow);
    QCOMPARE(fixedList(r.values), values);
}

void TstPbcRas::stops_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("row"); // counted from 1

    // An infinite power stops at its own row; the rows before it still have results.
    QTest::newRow("power inf") << "А|БСК|100|100|35;Б|БСК|inf|100|35" << 2;
    QTest::newRow("power nan") << "А|СТК|nan|100|35" << 1;
    // 1e308 × 1000 hours overflows to infinity at row 3.
    QTest::newRow("1e308 at 1000 hours") << "А|БСК|100|100|35;Б|БСК|100|100|35;В|БСК|1e308|1000|110" << 3;
    // An infinite power stops even at 0 hours with an empty level.
    QTest::newRow("inf at 0 hours") << "А|БСК|-inf|0|" << 1;
    // Each row's loss is 0 at 0 hours, but 1.7e308 + 1.7e308 overflows the power sum at row 2.
    QTest::newRow("power sum overflows") << "А|БСК|1.7e308|0|35;Б|БСК|1.7e308|0|35" << 2;
}

void TstPbcRas::stops()
{
    QFETCH(QString, rows);
    QFETCH(int, row);
    const bsk::Result r = bsk::calculate(rowsOf(rows));
    QVERIFY(!r.ok);
    // error.row counts from 0 while the message counts from 1.
    QCOMPARE(r.error.row, row - 1);
    QVERIFY2(r.error.text.endsWith(QStringLiteral("строке %1").arg(row)), qPrintable(r.error.text));
    QVERIFY(r.values.isEmpty());
    // Per-row values hold only the rows calculated before the failing one.
    QCOMPARE(r.dw1v.size(), row - 1); // the rows before it
}

void TstPbcRas::names()
{
    const QStringList n = bsk::resultNames();
    // 16 names, one for each entry of r.values, matched by position.
    QCOMPARE(n.size(), 16);
    QCOMPARE(n.join(QLatin1Char(' ')), QStringLiteral("pbc pbcmn pbcmx pbc6 pbcmn6 pbcmx6 pbc35 pbcmn35 pbcmx35 "
                                                      "pbc110 pbcmn110 pbcmx110 pbc220 pbcmn220 pbcmx220 ssn"));
}

void TstPbcRas::rounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    // Halves round away from zero for both signs.
    QTest::newRow("0.125") << 0.125 << 0.13;
    QTest::newRow("-0.125") << -0.125 << -0.13;
    // 2.675 has no exact double and is stored slightly below it, so it rounds down to 2.67.
    QTest::newRow("2.675") << 2.675 << 2.67;
}

void TstPbcRas::rounding()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(pbc::round(x, 2), expected);
}

QTEST_GUILESS_MAIN(TstPbcRas)
#include "tst_pbc_ras.moc"
