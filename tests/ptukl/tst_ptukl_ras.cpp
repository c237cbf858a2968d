// The cable-insulation calculation as a table of cases on the function.
#include "PTUKL_ras.h"
#include "core/numbers.h"
#include "ptukl_desc.h"

#include <QtTest>

using Row = QStringList;
// Registers core::Rows so that stops_data can use it as a QTest column type.
Q_DECLARE_METATYPE(core::Rows)

class TstPtuklRas : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void workedExamples_data();
    void workedExamples();
    void stops_data();
    void stops();
    void levels();
    void emptyTable();
};

namespace {
// Builds a five-column row with a fixed name. The values stay strings so that cases can pass text
// that does not parse as a number.
Row row(const QString &u, const QString &f, const QString &l, const QString &otkl = "0")
{
    return Row{QStringLiteral("КЛ"), u, f, l, otkl};
}

// The 15 result names in the order of Result::values: the total, then the 6, 35, 110 and 220 kV
// levels, each as mean, min and max.
const QStringList kNames = {"ptukl",    "ptuklmn",   "ptuklmx",   "ptukl6",   "ptuklmn6",
                            "ptuklmx6", "ptukl35",   "ptuklmn35", "ptuklmx35", "ptukl110",
                            "ptuklmn110", "ptuklmx110", "ptukl220", "ptuklmn220", "ptuklmx220"};
} // namespace

void TstPtuklRas::rows_data()
{
    QTest::addColumn<Row>("r");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<double>("dw");
    QTest::addColumn<double>("mn");
    QTest::addColumn<double>("mx");

    // 120 x 31 / 365 = 10.19; the spread 5 + 20 / 1 = 25 is above the mean
    // loss, so it is taken as 10 % (without: 15.29 and 5.10).
    QTest::newRow("spread bound") << row("220", "800", "1") << 1 << 2025 << 10.19 << 8.15 << 12.23;
    // 0.33 x 31 x 2.5 / 365 = 0.0700...; spread 5 + 20 / 1.581 = 17.65 > 0.07: 10 %.
    // Off days above the days of the period give a negative loss (kept).
    QTest::newRow("length 2,5") << row("6", "50", "2,5") << 1 << 2025 << 0.07 << 0.06 << 0.08;
    // 31 days off out of January's 31 leave no days, so all three values are 0.
    QTest::newRow("days off = days") << row("110", "150", "25", "31") << 1 << 2025 << 0.0 << 0.0 << 0.0;
    // 27 × (31 − 41) × 25 / 365 = −18.49. The spread 5 + 20 / 5 = 9 is above this negative mean,
    // so 10 is taken and the bounds are ×0.8 and ×1.2, which puts the larger number in mn.
    QTest::newRow("more days off than days") << row("110", "150", "25", "41") << 1 << 2025 << -18.49 << -14.79
                                             << -22.19;
    // 27 x 366 x 100 / 365 = 2707.40; spread 7 %.
    QTest::newRow("year 2024: 366 days") << row("110", "150", "100") << 13 << 2024 << 2707.40 << 2328.36 << 3086.43;
    // 27 × 100 = 2700, and the spread 5 + 20 / 10 = 7 gives ×0.86 and ×1.14.
    QTest::newRow("year 2025: 365 days") << row("110", "150", "100") << 13 << 2025 << 2700.0 << 2322.0 << 3078.0;
    // The 300 mm2 norm of 0.32 is below the 240 mm2 entry of 0.83; this case pins that value.
    QTest::newRow("6 kV 300 mm2 holds 0.32") << row("6", "300", "100") << 13 << 2025 << 32.0 << 27.52 << 36.48;
}

void TstPtuklRas::rows()
{
    QFETCH(Row, r);
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(double, dw);
    QFETCH(double, mn);
    QFETCH(double, mx);
    const line::Result res = kl::calculate({r}, tper, god);
    QVERIFY(res.ok);
    QCOMPARE(res.dw1v, QVector<double>{dw});
    QCOMPARE(res.dwmn1v, QVector<double>{mn});
    QCOMPARE(res.dwmx1v, QVector<double>{mx});
    // A successful run yields one value per name in kNames.
    QCOMPARE(res.values.size(), 15);
}

void TstPtuklRas::workedExamples_data()
{
    QTest::addColumn<Row>("r");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<QVector<double>>("values");

    // 120 × 100 = 12000 goes to both the total and the 220 kV slots, with the 7 % spread giving
    // 10320 and 13680.
    QTest::newRow("220 kV, 800 mm2, 100 km, year")
        << row("220", "800", "100") << 13 << 2025
        << QVector<double>{12000, 10320, 13680, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12000, 10320, 13680};
    // February 2024 has 29 days, so 27 × 25 × 25 / 365 = 46.23. The spread 5 + 20 / 5 = 9 gives
    // ×0.82 and ×1.18, all placed in the 110 kV slots.
    QTest::newRow("110 kV, 150 mm2, 25 km, February 2024, 4 days off")
        << row("110", "150", "25", "4") << 2 << 2024
        << QVector<double>{46.23, 37.91, 54.55, 0, 0, 0, 0, 0, 0, 46.23, 37.91, 54.55, 0, 0, 0};
}

void TstPtuklRas::workedExamples()
{
    QFETCH(Row, r);
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(QVector<double>, values);
    const line::Result res = kl::calculate({r}, tper, god);
    QVERIFY(res.ok);
    QCOMPARE(res.values, values);
    QCOMPARE(ptukldesc::desc().resultNames, kNames);
    QCOMPARE(ptukldesc::desc().element, QStringLiteral("PTUKL"));
}

void TstPtuklRas::stops_data()
{
    QTest::addColumn<core::Rows>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    const Row good = row("10", "50", "3");
    const QString check = QStringLiteral("Проверьте исходные данные в строке ");
    // The row column is the 0-based index the result reports, while the text uses the 1-based
    // number.
    QTest::newRow("zero length in row 1") << core::Rows{row("10", "50", "0"), good} << 0 << check + "1";
    QTest::newRow("length no number") << core::Rows{good, row("10", "50", "км")} << 1 << check + "2";
    QTest::newRow("10 mm2 at 20 kV in row 3")
        << core::Rows{good, good, row("20", "10", "1")} << 2
        << QStringLiteral("Кабель строки 3 в справочнике отсутствует.");
    QTest::newRow("400 mm2 at 6 kV") << core::Rows{row("6", "400", "1")} << 0
                                     << QStringLiteral("Кабель строки 1 в справочнике отсутствует.");
    QTest::newRow("stored section 15") << core::Rows{good, row("10", "15", "1")} << 1 << check + "2";
    QTest::newRow("empty section") << core::Rows{row("10", "", "1")} << 0 << check + "1";
    QTest::newRow("empty voltage") << core::Rows{good, row("", "50", "1")} << 1 << check + "2";
    QTest::newRow("voltage 15 kV") << core::Rows{row("15", "50", "1")} << 0 << check + "1";
    QTest::newRow("negative length") << core::Rows{good, row("10", "50", "-4")} << 1 << check + "2";
    // A length of nan, inf or an overflowing size is refused with the general check text, like a
    // zero or negative one.
    QTest::newRow("length nan") << core::Rows{good, good, row("10", "50", "nan")} << 2 << check + "3";
    QTest::newRow("length inf") << core::Rows{row("10", "50", "inf")} << 0 << check + "1";
    QTest::newRow("length 1e38 overflows") << core::Rows{good, row("220", "800", "1e38")} << 1 << check + "2";
}

void TstPtuklRas::stops()
{
    QFETCH(core::Rows, rows);
    QFETCH(int, row);
    QFETCH(QString, text);
    const line::Result res = kl::calculate(rows, 5, 2024);
    QVERIFY(!res.ok);
    QCOMPARE(res.error.row, row);
    QCOMPARE(res.error.text, text);
    QCOMPARE(res.error.title, QStringLiteral(" "));
    QCOMPARE(res.error.box, core::RowError::Information);
    QVERIFY(!res.error.parentless);
    // dw1v keeps the losses of the rows before the stopping row, so its size equals that row's
    // 0-based index, while values stays empty.
    QCOMPARE(res.dw1v.size(), row); // the rows before the stop
    QVERIFY(res.values.isEmpty());
}

void TstPtuklRas::levels()
{
    // One row per voltage, January 2025 (31 days), 4 km each: every voltage
    // reaches its level; 6, 10 and 20 kV share the first.
    const core::Rows rows{row("6", "240", "4"),   row("10", "240", "4"),  row("20", "240", "4"),
                          row("35", "240", "4"),  row("110", "240", "4"), row("220", "300", "4")};
    const line::Result res = kl::calculate(rows, 1, 2025);
    QVERIFY(res.ok);
    // k is days × length / 365 for January's 31 days and 4 km. The 6, 10 and 20 kV rows add their
    // 240 mm2 norms into one level slot.
    const double k = 31.0 * 4 / 365;
    const double l6 = (0.83 + 1.67 + 2.80) * k;
    QCOMPARE(res.values.at(3), core::roundFrac(l6, 2));
    QCOMPARE(res.values.at(6), core::roundFrac(7.12 * k, 2));
    QCOMPARE(res.values.at(9), core::roundFrac(32.4 * k, 2));
    QCOMPARE(res.values.at(12), core::roundFrac(80.0 * k, 2));
    // The total is rounded from the unrounded sum, not added up from the rounded level values.
    QCOMPARE(res.values.at(0), core::roundFrac(res.sums.mean(0), 2));
    QVERIFY(qAbs(res.sums.mean(0) - (l6 + (7.12 + 32.4 + 80.0) * k)) < 1e-9);
    // The band of a level comes from its own squared spreads.
    QVERIFY(res.sums.min(1) < res.sums.mean(1) && res.sums.mean(1) < res.sums.max(1));
    QCOMPARE(res.dw1v.size(), 6);
}

void TstPtuklRas::emptyTable()
{
    // An empty table is not an error: the result is 15 zeros and no per-row losses.
    const line::Result res = kl::calculate({}, 5, 2024);
    QVERIFY(res.ok);
    QCOMPARE(res.values, QVector<double>(15, 0.0));
    QVERIFY(res.dw1v.isEmpty());
}

QTEST_GUILESS_MAIN(TstPtuklRas)
#include "tst_ptukl_ras.moc"
