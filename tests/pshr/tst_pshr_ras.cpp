// The shunt-reactor calculation as a function of the table rows: per-row
// losses, the 16 values of the results element, and the rows that stop it.
// The figures come from a model of the formulas with the product of hours and
// loss power in single precision.
#include "PSHR_ras.h"
#include "rowtext.h"

#include <QtTest>

// Each case hands shr::calculate a table written as text and checks its result fields. Rows are
// split on ';' and cells on '|', as the data strings show.
class TstPshrRas : public QObject
{
    Q_OBJECT
private slots:
    void calculate_data();
    void calculate();
    void stops_data();
    void stops();
    void names();
};

namespace {
// This is the mean, minimum and maximum of a level that no row reaches.
const char *const zero3 = "0.00 0.00 0.00";
// Joins the six groups in the order of shr::resultNames: the total, the four levels, then ssn.
// Together they give the 16 numbers the values column expects.
QString values(const char *total, const char *l6, const char *l35, const char *l110, const char *l220, const char *ssn)
{
    return QStringList{QString::fromUtf8(total), QString::fromUtf8(l6), QString::fromUtf8(l35),
                       QString::fromUtf8(l110), QString::fromUtf8(l220), QString::fromUtf8(ssn)}
        .join(QLatin1Char(' '));
}
} // namespace

// At 744 h the 6-20 row gives 10.5 kW × 744 h = 7812 kWh, shown as 7.81. A single group has a band
// of ±12 %, so 7.812 × 0.88 = 6.87 and 7.812 × 1.12 = 8.75.
void TstPshrRas::calculate_data()
{
    QTest::addColumn<QString>("rows"); // NAMES|NR|SN|UNOM|TR|UNOM2
    QTest::addColumn<QString>("perRow"); // mean, minimum, maximum of each row
    QTest::addColumn<QString>("values"); // total, 6-20, 35, 110, 220 (mean min max), ssn

    // Each item of the nominal-voltage list at 744 hours and one group.
    QTest::newRow("6-20") << "А|1|100|6-20|744|6-20" << "7.81 6.87 8.75"
                          << values("7.81 6.87 8.75", "7.81 6.87 8.75", zero3, zero3, zero3, "100.00");
    QTest::newRow("35") << "А|1|100|35|744|35" << "4.46 3.93 5.00"
                        << values("4.46 3.93 5.00", zero3, "4.46 3.93 5.00", zero3, zero3, "100.00");
    QTest::newRow("110") << "А|1|100|110|744|110" << "4.02 3.54 4.50"
                         << values("4.02 3.54 4.50", zero3, zero3, "4.02 3.54 4.50", zero3, "100.00");
    QTest::newRow("220") << "А|1|100|220|744|220" << "3.50 3.08 3.92"
                         << values("3.50 3.08 3.92", zero3, zero3, zero3, "3.50 3.08 3.92", "100.00");
    // UNOM 330 takes the 220 norm of 4.7 kW (4.7 × 744 = 3496.8, shown as 3.50). Its UNOM2 of 330
    // still lands in the 110 kV level, not the 220 one.
    QTest::newRow("330 in the 110 kV level") << "А|1|100|330|744|330" << "3.50 3.08 3.92"
                                             << values("3.50 3.08 3.92", zero3, zero3, "3.50 3.08 3.92", zero3,
                                                       "100.00");
    QTest::newRow("a year at 110") << "А|1|100|110|8760|110" << "47.30 41.63 52.98"
                                   << values("47.30 41.63 52.98", zero3, zero3, "47.30 41.63 52.98", zero3,
                                             "100.00");
    // Four groups narrow the band to ±6 %: 47.304 × 0.94 = 44.47 and × 1.06 = 50.14. This fits 12
    // % divided by the square root of the group count.
    QTest::newRow("four groups") << "А|4|100|110|8760|110" << "47.30 44.47 50.14"
                                 << values("47.30 44.47 50.14", zero3, zero3, "47.30 44.47 50.14", zero3, "100.00");
    // Each row deviates by 5.68, but the total's deviation is 8.03, the root of the sum of their
    // squares, not 11.35. That gives 94.61 ± 8.03, and ssn adds both powers: 100 + 12.5.
    QTest::newRow("two rows") << "А|1|100|110|8760|110;Б|1|12.5|110|8760|110"
                              << "47.30 41.63 52.98 47.30 41.63 52.98"
                              << values("94.61 86.58 102.64", zero3, zero3, "94.61 86.58 102.64", zero3, "112.50");
    // A non-whole hour count is accepted yet yields zero loss, while the row's power still counts
    // in ssn.
    QTest::newRow("hours 100.5") << "А|1|100|110|100.5|110" << "0.00 0.00 0.00"
                                 << values(zero3, zero3, zero3, zero3, zero3, "100.00");
    // With UNOM2 empty, the row's loss enters the total but no level, and its power stays out of
    // ssn.
    QTest::newRow("power 12,5") << "А|1|12,5|110|744|" << "4.02 3.54 4.50"
                                << values("4.02 3.54 4.50", zero3, zero3, zero3, zero3, "0.00");
    // An empty table is a success with every value zero.
    QTest::newRow("empty table") << "" << "" << values(zero3, zero3, zero3, zero3, zero3, "0.00");
}

void TstPshrRas::calculate()
{
    QFETCH(QString, rows);
    QFETCH(QString, perRow);
    QFETCH(QString, values);
    const shr::Result r = shr::calculate(rowsOf(rows));
    QVERIFY2(r.ok, qPrintable(r.error.text));
    // perRowText gives mean, minimum and maximum for each row in table order, matching the perRow
    // strings.
    QCOMPARE(perRowText(r.dw1v, r.dwmn1v, r.dwmx1v), perRow);
    QCOMPARE(fixedList(r.values), values);
}

void TstPshrRas::stops_data()
{
    // Each entry makes only the third row fail after two rows that pass, so the refusal must point
    // at the third row.
    QTest::addColumn<QString>("third"); // the third row; the first two are sound
    QTest::newRow("empty nominal voltage") << "В|1|100||744|110";
    QTest::newRow("stored 10") << "В|1|100|10|744|110";
    QTest::newRow("stored 6-10(3ф)") << "В|1|100|6-10(3ф)|744|110";
    QTest::newRow("0 groups") << "В|0|100|110|744|110";
    QTest::newRow("-1 groups") << "В|-1|100|110|744|110";
    QTest::newRow("2.5 groups") << "В|2.5|100|110|744|110";
    QTest::newRow("power inf") << "В|1|inf|110|744|110";
}

void TstPshrRas::stops()
{
    QFETCH(QString, third);
    const shr::Result r = shr::calculate(rowsOf(QStringLiteral("А|1|100|110|744|110;Б|2|50|35|744|35;") + third));
    QVERIFY(!r.ok);
    // error.row counts from 0 while the message counts from 1, hence 2 here and "строке 3" below.
    QCOMPARE(r.error.row, 2);
    QVERIFY2(r.error.text.contains(QStringLiteral("строке 3")), qPrintable(r.error.text));
    // A refused calculation leaves values empty, with no partial results.
    QVERIFY(r.values.isEmpty());
}

void TstPshrRas::names()
{
    // The 16 names fix the order of values: total, 6, 35, 110 and 220, each as mean, minimum and
    // maximum, then ssn.
    QCOMPARE(shr::resultNames().join(QLatin1Char(' ')),
             QStringLiteral("pshr pshrmn pshrmx pshr6 pshrmn6 pshrmx6 pshr35 pshrmn35 pshrmx35 "
                            "pshr110 pshrmn110 pshrmx110 pshr220 pshrmn220 pshrmx220 ssn"));
}

QTEST_GUILESS_MAIN(TstPshrRas)
#include "tst_pshr_ras.moc"
