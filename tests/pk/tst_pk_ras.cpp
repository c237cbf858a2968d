// The corona calculation as a table of cases on the function (May, zone 2
// unless a case says otherwise).
#include "PK_ras.h"

#include <QtTest>

using Row = QStringList;
// Registers the row list with Qt's meta-type system so that stops_data can hold a whole table in
// one QTest column; Row needs no registration of its own.
Q_DECLARE_METATYPE(core::Rows)

class TstPkRas : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot fills a table that QTest runs its partner slot over, once per named row,
    // and QFETCH reads the columns by name.
    void rows_data();
    void rows();
    void twoRows();
    void stops_data();
    void stops();
    void classes();
    void emptyTable();
};

namespace {
// name, working voltage, section, length, lines, humidity, snow, hoarfrost, off days, type
Row row(const QString &u, const QString &sf, const QString &l, const QString &nl, const QString &td = "0",
        const QString &ts = "0", const QString &ti = "0", const QString &otkl = "0",
        const QString &konstr = QStringLiteral("110ст"))
{
    // The name is always "ВЛ". Fields left out default to no weather shares, no off days and type
    // 110ст.
    return Row{QStringLiteral("ВЛ"), u, sf, l, nl, td, ts, ti, otkl, konstr};
}
// 110 kV, 120 mm2, 10 km, one line. Its May loss of 0.62 also shows up in twoRows as the 110-154
// kV level.
const Row kFirst = row("110", "120", "10", "1");
// 220 kV, 300 mm2, 50 km, two lines, one off day. Its May loss of 54.46 is the 220-330 kV level in
// twoRows.
const Row k220 = row("220", "300", "50", "2", "0", "0", "0", "1", QStringLiteral("220ст"));
} // namespace

void TstPkRas::rows_data()
{
    QTest::addColumn<Row>("r");
    QTest::addColumn<int>("tper");
    QTest::addColumn<double>("dw");
    QTest::addColumn<double>("mn");
    QTest::addColumn<double>("mx");
    QTest::addColumn<int>("level"); // 1: 110 kV, 2: 220 kV, 0: none

    // 0.92 x 0.067 x 310 / 31 = 0.6164, spread 25 %.
    QTest::newRow("zone annual") << kFirst << 5 << 0.62 << 0.31 << 0.92 << 1;
    // 0.024 x 0.01 x 310 x 4.359 = 0.3243, spread 15 / 2 = 7.5 %.
    QTest::newRow("weather shares") << row("110", "120", "10", "4", "10", "5", "2") << 5 << 0.32 << 0.28 << 0.37 << 1;
    // A comma is read as a decimal point, so "10,0" and "2,0" give the same 0.32 as the row above.
    QTest::newRow("shares typed with commas") << row("110", "120", "10", "4", "10,0", "5", "2,0") << 5 << 0.32 << 0.28
                                              << 0.37 << 1;
    // k = 100 / 110, KU = 0.3405.
    QTest::newRow("working voltage 100") << row("100", "120", "10", "1") << 5 << 0.21 << 0.10 << 0.31 << 1;
    // With two lines the section counts as 600 mm2, the figure that the blank-type case uses.
    QTest::newRow("220 kV row") << k220 << 5 << 54.46 << 35.21 << 73.72 << 2;
    // A blank type is type 1 (110ст): 0.92 x 0.067 x 600 / 31.
    QTest::newRow("blank type") << row("220", "300", "50", "2", "0", "0", "0", "1", "") << 5 << 1.19 << 0.77 << 1.61
                                << 2;
    // An unknown type name falls back to type 1, just as a blank one does, so it gives the same
    // 1.19.
    QTest::newRow("type not in the list") << row("220", "300", "50", "2", "0", "0", "0", "1", "220x") << 5 << 1.19
                                          << 0.77 << 1.61 << 2;
    // The comma rule also holds for the section field.
    QTest::newRow("section 120,0") << row("110", "120,0", "10", "1") << 5 << 0.62 << 0.31 << 0.92 << 1;
    // The year: the whole annual norm, 0.92 x 3660 / 366.
    QTest::newRow("year") << kFirst << 13 << 9.2 << 4.6 << 13.8 << 1;
    // When the off days equal May's 31 days, nothing is left in service and the loss is 0.
    QTest::newRow("off days = days") << row("110", "120", "10", "1", "0", "0", "0", "31") << 5 << 0.0 << 0.0 << 0.0
                                     << 1;
    // Weather shares do not bring back a loss once every day is off.
    QTest::newRow("off days = days, weather")
        << row("110", "120", "10", "1", "10", "0", "0", "31") << 5 << 0.0 << 0.0 << 0.0 << 1;
    // 32 off days in May: -1 day in service.
    QTest::newRow("off days above days") << row("110", "120", "10", "1", "0", "0", "0", "32") << 5 << -0.02 << -0.01
                                         << -0.03 << 1;
    // The length reads 0, so the loss is 0. The row is still accepted, which shows that unreadable
    // numbers are not refusals.
    QTest::newRow("nan and inf read 0") << row("110", "120", "nan", "1", "inf", "nan") << 5 << 0.0 << 0.0 << 0.0 << 1;
    // A voltage outside every band gives level 0, so only the total carries the row, and with a
    // zero loss.
    QTest::newRow("no class (130 kV)") << row("130", "120", "10", "1") << 5 << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("no class (70 kV)") << row("70", "120", "10", "1") << 5 << 0.0 << 0.0 << 0.0 << 0;
    // Level 1 covers the 110 and 154 kV classes, as the page label "110-154 кВ" says.
    QTest::newRow("154 kV is the 110 kV level") << row("154", "185", "10", "1", "0", "0", "0", "0", "154") << 5
                                                << 4.22 << 2.11 << 6.33 << 1;
    // Level 2 covers the 220 and 330 kV classes.
    QTest::newRow("330 kV is the 220 kV level") << row("330", "800", "10", "1", "0", "0", "0", "0", "330/2пр") << 5
                                                << 29.68 << 14.84 << 44.52 << 2;
}

void TstPkRas::rows()
{
    QFETCH(Row, r);
    QFETCH(int, tper);
    QFETCH(double, dw);
    QFETCH(double, mn);
    QFETCH(double, mx);
    QFETCH(int, level);
    // 2024 is a leap year, which is why the "year" case divides by 366.
    const corona::Result res = corona::PK_ras({r}, tper, 2024, 2);
    QVERIFY2(res.base.ok, qPrintable(res.base.error.text));
    QCOMPARE(res.base.dw1v.size(), 1);
    QCOMPARE(res.base.dw1v.at(0), dw);
    QCOMPARE(res.base.dwmn1v.at(0), mn);
    QCOMPARE(res.base.dwmx1v.at(0), mx);
    // One row: the total and its level carry the row's own band (a negative
    // loss turns it round).
    const QVector<double> &v = res.base.values;
    // Nine values form three triples of (mean, min, max): the total, then the 110-154 kV level,
    // then the 220-330 kV level.
    QCOMPARE(v.size(), 9);
    for (int k = 0; k <= 2; ++k) {
        // A row with level 0 fills only the first triple.
        const bool in = k == 0 || k == level;
        QCOMPARE(v.at(3 * k), in ? dw : 0.0);
        // qMin and qMax are used because a negative loss gives mn above mx. The stored triple is
        // ordered even though the per-row vectors are not.
        QCOMPARE(v.at(3 * k + 1), in ? qMin(mn, mx) : 0.0);
        QCOMPARE(v.at(3 * k + 2), in ? qMax(mn, mx) : 0.0);
    }
}

void TstPkRas::twoRows()
{
    const corona::Result res = corona::PK_ras({kFirst, k220}, 5, 2024, 2);
    QVERIFY(res.base.ok);
    QCOMPARE(res.base.dw1v.size(), 2);
    QCOMPARE(res.base.dw1v.at(1), 54.46);
    // The mean total is the sum of the row means, 0.62 + 54.46 = 55.08. Each level triple equals
    // its one row's own triple.
    const QVector<double> want{55.08, 35.82, 74.34, 0.62, 0.31, 0.92, 54.46, 35.21, 73.72};
    QCOMPARE(res.base.values.size(), 9);
    for (int k = 0; k < 9; ++k)
        QCOMPARE(res.base.values.at(k), want.at(k));
    // The sums are kept in single precision.
    QCOMPARE(res.sums.sdw[0], 0.6164f + static_cast<float>(16.8 * 0.067 * 1500 / 31));
}

void TstPkRas::stops_data()
{
    QTest::addColumn<core::Rows>("rows");
    QTest::addColumn<QString>("text");
    // After a stop, the row vectors keep the rows done so far, while values stays empty.
    QTest::addColumn<int>("kept"); // rows calculated before the stop

    // 10 kV is below the lowest accepted voltage, so the default row fails the voltage check.
    const Row dflt{QStringLiteral("Новая"), "10", "50", "10", "200", "0", "0", "0", "0", QStringLiteral("110ст")};
    QTest::newRow("default row") << core::Rows{dflt} << "Неверное напряжениет в строке 1" << 0;
    // A voltage with a fraction reads as 0 and then fails the voltage check.
    QTest::newRow("110.5 reads 0") << core::Rows{row("110.5", "120", "10", "1")} << "Неверное напряжениет в строке 1"
                                   << 0;
    QTest::newRow("no lines in row 2") << core::Rows{kFirst, row("110", "120", "10", "0")}
                                       << "Нулевое кол-во линий в строке 2" << 1;
    // 0.5 mm2 is below the 1 mm2 the section check accepts.
    QTest::newRow("section 0.5") << core::Rows{row("110", "0,5", "10", "1")} << "Нулевое сечение фазы  в строке 1" << 0;
    // Only the first refusal is reported. The fourth row is never checked, and two rows are kept.
    QTest::newRow("only the first stop") << core::Rows{kFirst, kFirst, row("110", "120", "10", "0"), dflt}
                                         << "Нулевое кол-во линий в строке 3" << 2;
    // "nan" and "inf" are no numbers: they read 0.
    QTest::newRow("nan section") << core::Rows{row("110", "nan", "10", "1")} << "Нулевое сечение фазы  в строке 1"
                                 << 0;
    // A loss beyond single precision; two rows whose sum is.
    QTest::newRow("loss not finite") << core::Rows{row("330", "1", "1e38", "1", "0", "0", "0", "0", "330/2пр")}
                                     << "Проверьте исходные данные в строке 1" << 0;
    // Each big row's loss fits in a float but their sum does not. So the first row is kept and the
    // stop names row 2.
    const Row big = row("330", "800", "6.7e37", "1", "0", "0", "0", "0", QStringLiteral("330/2пр"));
    QTest::newRow("total not finite") << core::Rows{big, big} << "Проверьте исходные данные в строке 2" << 1;
}

void TstPkRas::stops()
{
    QFETCH(core::Rows, rows);
    QFETCH(QString, text);
    QFETCH(int, kept);
    // Row numbers in messages count from 1.
    const corona::Result res = corona::PK_ras(rows, 5, 2024, 2);
    QVERIFY(!res.base.ok);
    QCOMPARE(res.base.error.text, text);
    QCOMPARE(res.base.dw1v.size(), kept);
    QVERIFY(res.base.values.isEmpty());
}

void TstPkRas::classes()
{
    // These are the band edges: a voltage fits a class when it is above Uc / 1.18 and below 1.18
    // Uc.
    QCOMPARE(corona::voltageClass(94), 110);
    QCOMPARE(corona::voltageClass(129), 110);
    QCOMPARE(corona::voltageClass(130), 0);
    QCOMPARE(corona::voltageClass(131), 154);
    QCOMPARE(corona::voltageClass(181), 154);
    QCOMPARE(corona::voltageClass(186), 0);
    QCOMPARE(corona::voltageClass(187), 220);
    QCOMPARE(corona::voltageClass(260), 0);
    QCOMPARE(corona::voltageClass(280), 330);
    QCOMPARE(corona::voltageClass(389), 330);
    QCOMPARE(corona::voltageClass(390), 0);
    // Type numbers count from 1 in list order, and an empty name maps to 1.
    QCOMPARE(corona::typeNumber(QStringLiteral("330/2пр")), 12);
    QCOMPARE(corona::typeNumber(QString()), 1);
}

void TstPkRas::emptyTable()
{
    const corona::Result res = corona::PK_ras({}, 5, 2024, 2);
    QVERIFY(res.base.ok);
    // An empty table is not a refusal. All nine totals come back zero.
    QCOMPARE(res.base.values, QVector<double>(9, 0.0));
}

QTEST_GUILESS_MAIN(TstPkRas)
#include "tst_pk_ras.moc"
