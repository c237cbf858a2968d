// The ice-melting calculation as a table of cases on the function.
#include "PG_ras.h"

#include <QtTest>

using Row = QStringList;
// core::Rows is used as a QTest data column in stops_data, so it needs a metatype.
Q_DECLARE_METATYPE(core::Rows)

class TstPgRas : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void levels();
    void stops_data();
    void stops();
    void emptyTable();
};

namespace {
// name, wire set, length, ice wall, voltage, W
Row row(const QString &wires, const QString &l, const QString &wall, const QString &u, const QString &w = QString())
{
    // The fields are ordered as the dialog's columns: line name, wire set, length, ice wall,
    // voltage, W.
    return Row{QStringLiteral("ВЛ"), wires, l, wall, u, w};
}
} // namespace

// The expected dw, mn and mx are the first row's loss and its band, rounded to two decimals. Each
// band bound is 0.8 and 1.2 times the loss, for example 0.19671 gives 0.157 → 0.16 and 0.236 →
// 0.24.
void TstPgRas::rows_data()
{
    QTest::addColumn<Row>("r");
    QTest::addColumn<int>("tper");
    QTest::addColumn<double>("dw");
    QTest::addColumn<double>("mn");
    QTest::addColumn<double>("mx");

    // 0.237 x 10 x 8.3 x 0.01 = 0.19671.
    QTest::newRow("May, 3x400, wall 20") << row("3x400", "10", "20", "110") << 5 << 0.2 << 0.16 << 0.24;
    // For the whole year, 0.237 × 10 = 2.37, with a band of 1.896 → 1.9 and 2.844 → 2.84.
    QTest::newRow("year") << row("3x400", "10", "20", "35") << 13 << 2.37 << 1.9 << 2.84;
    // March's share is 8.4 %: 0.237 × 100 × 0.084 = 1.9908 → 1.99.
    QTest::newRow("March share 8.4") << row("3x400", "100", "20", "35") << 3 << 1.99 << 1.59 << 2.39;
    // A row's own W is used as it stands, whatever the period, and needs neither a wire set nor a
    // length.
    QTest::newRow("own W, no wire set or length") << row("", "", "5", "35", "120") << 5 << 120.0 << 96.0 << 144.0;
    QTest::newRow("own W beats the norm") << row("4x600", "10.2", "10", "35", "100") << 5 << 100.0 << 80.0 << 120.0;
    // Both "1x330" select the first column of the norm: 0.036 x 10.
    QTest::newRow("1x330") << row("1x330", "10", "5", "35") << 13 << 0.36 << 0.29 << 0.43;
    // "более 35" selects the last wall column: 0.04 × 10 = 0.4 for 1x35.
    QTest::newRow("wall more than 35") << row("1x35", "10", "более 35", "35") << 13 << 0.4 << 0.32 << 0.48;
    // With a negative W, 0.8 and 1.2 times the loss give -8 and -12, so mn is the larger of the
    // two.
    QTest::newRow("negative W") << row("", "", "5", "35", "-10") << 5 << -10.0 << -8.0 << -12.0;
    // "1e3" is read in exponent form as 1000.
    QTest::newRow("W 1e3") << row("", "", "5", "35", "1e3") << 5 << 1000.0 << 800.0 << 1200.0;
}

void TstPgRas::rows()
{
    QFETCH(Row, r);
    QFETCH(int, tper);
    QFETCH(double, dw);
    QFETCH(double, mn);
    QFETCH(double, mx);
    const line::Result res = ice::PG_ras({r}, tper);
    QVERIFY2(res.ok, qPrintable(res.error.text));
    QCOMPARE(res.dw1v.size(), 1);
    QCOMPARE(res.dw1v.at(0), dw);
    QCOMPARE(res.dwmn1v.at(0), mn);
    QCOMPARE(res.dwmx1v.at(0), mx);
    // One row: the total's band is the row's own (d = 0.1; a negative loss
    // turns it round).
    QCOMPARE(res.values.at(0), dw);
    QCOMPARE(res.values.at(1), qMin(mn, mx));
    QCOMPARE(res.values.at(2), qMax(mn, mx));
}

// The result holds 15 values: the total's loss, low and high, then one such triple for each of the
// 6-20, 35, 110 and 220 kV levels.
void TstPgRas::levels()
{
    const core::Rows rows{row("3x400", "10", "20", "6-20"), row("", "", "5", "35", "10"),
                          row("", "", "5", "110", "20"),    row("", "", "5", "220", "30"),
                          row("", "", "5", "330", "40")};
    const line::Result res = ice::PG_ras(rows, 5);
    QVERIFY(res.ok);
    const QVector<double> &v = res.values;
    QCOMPARE(v.size(), 15);
    // The "330" row counts in the total only.
    QCOMPARE(v.at(0), 100.2);
    QCOMPARE(v.at(3), 0.2);
    QCOMPARE(v.at(4), 0.16);
    QCOMPARE(v.at(5), 0.24);
    QCOMPARE(v.at(6), 10.0);
    QCOMPARE(v.at(9), 20.0);
    QCOMPARE(v.at(12), 30.0);
    QCOMPARE(v.at(13), 24.0);
    QCOMPARE(v.at(14), 36.0);
    // Total band: d = sqrt(0.0393^2 + 4^2 + 8^2 + 12^2 + 16^2) / (4 x 100.19671).
    const double q = 0.4 * 0.19671 * 0.4 * 0.19671 + 16 + 64 + 144 + 256;
    const double d = std::sqrt(q) / (4 * 100.19671);
    QCOMPARE(v.at(1), std::round((1 - 2 * d) * 100.19671 * 100) / 100);
}

// kept is the number of rows whose loss was stored before the failing row stopped the calculation.
void TstPgRas::stops_data()
{
    QTest::addColumn<core::Rows>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");

    const Row ok = row("3x400", "10", "20", "35");
    QTest::newRow("ice wall, row 1") << core::Rows{row("", "", "", "35", "120")} << "Задайте стенку гололеда в 1 строке"
                                     << 0;
    QTest::newRow("no wire set, row 2") << core::Rows{ok, row("", "10", "20", "35")}
                                        << "Проверьте исходные данные в 2 строке" << 1;
    QTest::newRow("no length") << core::Rows{row("3x400", "", "20", "35")} << "Проверьте исходные данные в 1 строке"
                               << 0;
    // A comma decimal reads as zero, and a zero length is refused like a missing one.
    QTest::newRow("10,5 reads 0") << core::Rows{row("3x400", "10,5", "20", "35")}
                                  << "Проверьте исходные данные в 1 строке" << 0;
    QTest::newRow("W 1,5 reads 0") << core::Rows{row("", "", "5", "35", "1,5")}
                                   << "Проверьте исходные данные в 1 строке" << 0;
    QTest::newRow("nan W") << core::Rows{ok, ok, row("", "", "5", "35", "nan")} << "Проверьте исходные данные в 3 строке"
                           << 2;
    QTest::newRow("inf length") << core::Rows{row("3x400", "inf", "20", "35")} << "Проверьте исходные данные в 1 строке"
                                << 0;
    // Each 1e308 is finite, but their sum is not, and the message then names row 1.
    QTest::newRow("total not finite") << core::Rows{row("", "", "5", "35", "1e308"), row("", "", "5", "35", "1e308")}
                                      << "Проверьте исходные данные в 1 строке" << 0;
}

void TstPgRas::stops()
{
    QFETCH(core::Rows, rows);
    QFETCH(QString, text);
    QFETCH(int, kept);
    const line::Result res = ice::PG_ras(rows, 5);
    QVERIFY(!res.ok);
    QCOMPARE(res.error.text, text);
    QCOMPARE(res.dw1v.size(), kept);
    // A refused table leaves no totals or level values.
    QVERIFY(res.values.isEmpty());
}

void TstPgRas::emptyTable()
{
    const line::Result res = ice::PG_ras({}, 5);
    QVERIFY(res.ok);
    // An empty table succeeds with exact zeros, not values that only round to zero.
    QCOMPARE(res.values, QVector<double>(15, 0.0)); // exact zeros
}

QTEST_GUILESS_MAIN(TstPgRas)
#include "tst_pg_ras.moc"
