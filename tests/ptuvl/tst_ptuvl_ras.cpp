// The insulator-leakage calculation as a table of cases on the function.
#include "PTUVL_ras.h"

#include <QtTest>

using Row = QStringList;
Q_DECLARE_METATYPE(core::Rows)

class TstPtuvlRas : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void stops_data();
    void stops();
    void levelsAndTotals();
    void emptyTable();
};

namespace {
Row row(const QString &u, const QString &l, const QString &td = "0", const QString &ts = "0",
        const QString &otkl = "0")
{
    return Row{QStringLiteral("ВЛ"), u, l, td, ts, otkl};
}
} // namespace

void TstPtuvlRas::rows_data()
{
    QTest::addColumn<Row>("r");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("zone");
    QTest::addColumn<double>("dw");
    QTest::addColumn<double>("mn");
    QTest::addColumn<double>("mx");

    // 1.15 x 10 x 8.3 x 0.01 = 0.9545; spread 5 + 40 / sqrt(10) = 17.649 %.
    QTest::newRow("zone annual, January") << row("110", "10") << 1 << 2 << 0.95 << 0.62 << 1.29;
    QTest::newRow("zone annual, year") << row("110", "10") << 13 << 2 << 11.50 << 7.44 << 15.56;
    QTest::newRow("weather shares, January") << row("110", "10", "20", "5") << 1 << 2 << 1.38 << 0.89 << 1.87;
    QTest::newRow("shares below 0.005 count as 0") << row("110", "10", "0.004", "0.004") << 1 << 2 << 0.95 << 0.62
                                                   << 1.29;
    QTest::newRow("share typed 0,0") << row("110", "10", "0,0", "0,0") << 1 << 2 << 0.95 << 0.62 << 1.29;
    // 1.15 x 1.5 x 8.3 x 0.01 = 0.143175; spread 5 + 40 / sqrt(1.5) = 37.66 %.
    QTest::newRow("length 1,5") << row("110", "1,5") << 1 << 2 << 0.14 << 0.04 << 0.25;
    QTest::newRow("days off = days, zone annual") << row("110", "10", "0", "0", "31") << 1 << 2 << 0.0 << 0.0 << 0.0;
    QTest::newRow("days off = days, weather") << row("110", "10", "20", "5", "31") << 1 << 2 << 0.0 << 0.0 << 0.0;
    // Zone 8 is zone 1: 1.08 x 10 x 8.3 x 0.01 = 0.8964.
    QTest::newRow("zone 8 is zone 1") << row("110", "10") << 1 << 8 << 0.90 << 0.58 << 1.21;
    // 330 kV is in the index table though not in the voltage list: 2.15 x 10 x 100 x 0.01.
    QTest::newRow("330 kV, year") << row("330", "10") << 13 << 2 << 21.5 << 13.91 << 29.09;
    // Days off "0.0" is no whole number: 0 days off.
    QTest::newRow("days off 0.0") << row("6", "50", "0.0", "0.0", "0.0") << 1 << 2 << 0.91 << 0.72 << 1.11;
}

void TstPtuvlRas::rows()
{
    QFETCH(Row, r);
    QFETCH(int, tper);
    QFETCH(int, zone);
    QFETCH(double, dw);
    QFETCH(double, mn);
    QFETCH(double, mx);
    const line::Result res = uvl::calculate({r}, tper, 2024, zone);
    QVERIFY2(res.ok, qPrintable(res.error.text));
    QCOMPARE(res.dw1v.size(), 1);
    QCOMPARE(res.dw1v.at(0), dw);
    QCOMPARE(res.dwmn1v.at(0), mn);
    QCOMPARE(res.dwmx1v.at(0), mx);
    // One row: the total carries the row's own band.
    QCOMPARE(res.values.size(), 15);
    QCOMPARE(res.values.at(0), dw);
}

void TstPtuvlRas::stops_data()
{
    QTest::addColumn<core::Rows>("rows");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("stopRow"); // counted from 1

    const Row good = row("110", "10");
    QTest::newRow("empty length, first row") << core::Rows{row("110", "")} << 2 << 1;
    QTest::newRow("length 0, second row") << core::Rows{good, row("110", "0")} << 2 << 2;
    QTest::newRow("negative length") << core::Rows{good, good, row("35", "-4")} << 2 << 3;
    QTest::newRow("empty voltage, third row") << core::Rows{good, good, row("", "10")} << 2 << 3;
    QTest::newRow("voltage not in the index table") << core::Rows{row("25", "10")} << 2 << 1;
    QTest::newRow("zone 0") << core::Rows{good} << 0 << 1;
    QTest::newRow("negative zone") << core::Rows{good} << -3 << 1;
    QTest::newRow("length inf") << core::Rows{good, row("110", "inf")} << 2 << 2;
    QTest::newRow("share nan counts 0, length nan stops") << core::Rows{row("110", "10", "nan"), row("110", "nan")}
                                                         << 2 << 2;
    QTest::newRow("figures overflow") << core::Rows{good, row("110", "1e200", "1e200")} << 2 << 2;
    QTest::newRow("row spread overflows") << core::Rows{row("110", "1e306", "50")} << 2 << 1;
    // Each row's squared spread is finite, their sum is not.
    QTest::newRow("total overflows") << core::Rows{row("110", "5.3e155"), row("110", "5.3e155")} << 2 << 2;
}

void TstPtuvlRas::stops()
{
    QFETCH(core::Rows, rows);
    QFETCH(int, zone);
    QFETCH(int, stopRow);
    const line::Result res = uvl::calculate(rows, 1, 2024, zone);
    QVERIFY(!res.ok);
    QCOMPARE(res.error.row, stopRow - 1);
    QCOMPARE(res.error.text, QStringLiteral("Проверьте исходные данные в строке ") + QString::number(stopRow));
    QVERIFY(res.values.isEmpty());
    QCOMPARE(res.dw1v.size(), stopRow - 1); // the rows above it
}

void TstPtuvlRas::levelsAndTotals()
{
    // 10 kV and 20 kV go to 6-20, 60 to 35, 154 to 110, 220 to 220; the year.
    const core::Rows rows{row("10", "100"), row("20", "25"), row("60", "16"), row("154", "4"), row("220", "1")};
    const line::Result res = uvl::calculate(rows, 13, 2023, 2);
    QVERIFY(res.ok);
    const QVector<double> dw{35.0, 17.0, 14.72, 5.28, 1.44};
    QCOMPARE(res.dw1v, dw);
    const QVector<double> &v = res.values;
    QCOMPARE(v.size(), 15);
    QCOMPARE(v.at(0), 73.44);
    QCOMPARE(v.at(3), 52.0);  // ptuvl6
    QCOMPARE(v.at(6), 14.72); // ptuvl35
    QCOMPARE(v.at(9), 5.28);  // ptuvl110
    QCOMPARE(v.at(12), 1.44); // ptuvl220
    // Each band from its own sums: d = sqrt(Q) / (4 S).
    for (int k = 0; k < 5; ++k) {
        QVERIFY(v.at(3 * k + 1) < v.at(3 * k));
        QVERIFY(v.at(3 * k + 2) > v.at(3 * k));
    }
    // 220: one row of 1 km, spread 45 %: 1.44 x 0.1 .. 1.44 x 1.9.
    QCOMPARE(v.at(13), 0.14);
    QCOMPARE(v.at(14), 2.74);
    // The total band is narrower than the sum of the level bands.
    QVERIFY(v.at(2) - v.at(0) < (v.at(5) - v.at(3)) + (v.at(8) - v.at(6)) + (v.at(11) - v.at(9)) + (v.at(14) - v.at(12)));
}

void TstPtuvlRas::emptyTable()
{
    const line::Result res = uvl::calculate({}, 5, 2024, 0);
    QVERIFY(res.ok);
    QCOMPARE(res.values, QVector<double>(15, 0.0));
}

QTEST_APPLESS_MAIN(TstPtuvlRas)
#include "tst_ptuvl_ras.moc"
