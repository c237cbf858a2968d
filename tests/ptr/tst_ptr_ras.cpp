// The current-limiting-reactor calculation as a plain function: row losses,
// single-precision sums per level, the row checks; the saving conversions of
// the numeric columns. Expected figures come from a separate model of the
// formulas in single precision, not from the program's code.
#include "PTR_ras.h"
#include "ptr_desc.h"

#include "core/numbers.h"
#include "reportcheck.h"

#include <QtTest>

using Table = QList<QStringList>;
// Registers the Table alias with the meta-type system, so that a whole list of input rows can be
// one cell of a QTest data column; addColumn<Table> and QFETCH(Table, …) both need it.
Q_DECLARE_METATYPE(Table)

namespace {

// NAMES, TIP, IM, IN, DP, X, NF, KZ, TGF, W, UNOM2
QStringList row(const char *u, const char *i, const char *p, const char *n, const char *k, const char *t,
                const char *w, const char *level)
{
    // The eight arguments fill the third column, then the fifth to the eleventh, in order, so
    // "10.5 in U" below puts 10.5 into IM. The name, the type and X ("0.6") are the same in every
    // row, and each text is taken as UTF-8 exactly as typed, commas and minus signs included.
    return {QStringLiteral("ПС Восток"), QStringLiteral("РБА"), QString::fromUtf8(u), QString::fromUtf8(i),
            QString::fromUtf8(p), QStringLiteral("0.6"), QString::fromUtf8(n), QString::fromUtf8(k),
            QString::fromUtf8(t), QString::fromUtf8(w), QString::fromUtf8(level)};
}

// Copies the rows through the iterator-range constructor; an empty table gives empty Rows, which
// the "empty table" case passes to the calculation.
core::Rows rowsOf(const Table &t)
{
    return core::Rows(t.begin(), t.end());
}

// Fifteen zero loss figures as the values text writes them; each case appends the sixteenth
// figure, the sum of the groups, itself.
const char *const zeros15 = "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";

} // namespace

class TestPtrRas : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void calculate_data();
    void calculate();
    void refused_data();
    void refused();
    void saveConversion_data();
    void saveConversion();
};

// The result list has 16 names, and its first 15 are exactly the zeroed ones; the archive list
// also has 16 and ends with the same last name.
void TestPtrRas::names()
{
    const QStringList n = reactor::resultNames();
    QCOMPARE(n.size(), 16);
    QCOMPARE(n.first(), QStringLiteral("ptr"));
    QCOMPARE(n.at(3), QStringLiteral("ptr6"));
    QCOMPARE(n.at(14), QStringLiteral("ptrmx220"));
    QCOMPARE(n.last(), QStringLiteral("ssn"));
    QCOMPARE(reactor::zeroNames(), n.mid(0, 15));
    QCOMPARE(reactor::archiveNames().size(), 16);
    QCOMPARE(reactor::archiveNames().at(4), QStringLiteral("sdwmn2"));
    QCOMPARE(reactor::archiveNames().last(), QStringLiteral("ssn"));
}

// values holds 16 figures: three for the total, three for each of the levels 6-20, 35, 110 and
// 220, and then the sum of the groups. perRow holds one "average/min/max" triple per row,
// separated by blanks.
void TestPtrRas::calculate_data()
{
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<QString>("perRow");
    QTest::addColumn<QString>("values");

    // One row at level 35: its triple is the total and also fills figures 6 to 8, and its two
    // groups give the last figure, 2.00.
    QTest::newRow("worked row, May") << Table{row("10", "50", "100", "2", "0.7", "0.5", "200", "35")} << 5 << 2024
                                     << "15.37/12.85/17.90"
                                     << "15.37 12.85 17.90 0.00 0.00 0.00 15.37 12.85 17.90 0.00 0.00 0.00 0.00 "
                                        "0.00 0.00 2.00";
    // 0.85 in single precision lies above 0.85: delta1 = 53.3 (1 - K) = 7.995, not 8.
    QTest::newRow("K 0.85, second branch") << Table{row("10", "50", "100", "2", "0.85", "0.5", "2000", "110")} << 1
                                           << 2024 << "1424.29/1249.81/1598.76"
                                           << "1424.29 1249.81 1598.76 0.00 0.00 0.00 0.00 0.00 0.00 1424.29 "
                                              "1249.81 1598.76 0.00 0.00 0.00 2.00";
    // The 330 row (14.72) and the row with an empty level (0.07) add to the total and to the
    // groups, 2+2+3+1+2 = 10, but to no level triple; the 220 row fills figures 12 to 14.
    QTest::newRow("levels, 330 and empty in the total only")
        << Table{row("10", "50", "100", "2", "0.7", "0.5", "200", "35"),
                 row("10", "50", "100", "2", "0.85", "0.5", "200", "330"),
                 row("6", "1000", "20", "3", "0.5", "0.3", "5000", "6-20"),
                 row("110", "400", "50.5", "1", "0.9", "0.4", "1234.5", ""),
                 row("35", "630", "35", "2", "0.6", "0", "800", "220")}
        << 6 << 2024 << "15.89/13.27/18.50 14.72/12.91/16.52 9.35/7.66/11.04 0.07/0.06/0.07 0.04/0.03/0.05"
        << "40.06 36.47 43.66 9.35 7.66 11.04 15.89 13.27 18.50 0.00 0.00 0.00 0.04 0.03 0.05 10.00";
    // The same row as in May, but with tper 13: 15.37 becomes 1.30, the case the row name ties to
    // the 366 days of 2024.
    QTest::newRow("the year 2024, 366 days") << Table{row("10", "50", "100", "2", "0.7", "0.5", "200", "35")} << 13
                                             << 2024 << "1.30/1.09/1.52"
                                             << "1.30 1.09 1.52 0.00 0.00 0.00 1.30 1.09 1.52 0.00 0.00 0.00 0.00 "
                                                "0.00 0.00 2.00";
    // A minus sign in the first numeric column leaves every figure equal to the May case: the row
    // passes the checks and its losses do not change.
    QTest::newRow("negative voltage passes") << Table{row("-10", "50", "100", "2", "0.7", "0.5", "200", "35")} << 5
                                             << 2024 << "15.37/12.85/17.90"
                                             << "15.37 12.85 17.90 0.00 0.00 0.00 15.37 12.85 17.90 0.00 0.00 0.00 "
                                                "0.00 0.00 0.00 2.00";
    // A comma in TGF is read as 0 and the row is kept, unlike a comma in KZ or DP in refused_data;
    // level 6-20 puts the triple in figures 3 to 5.
    QTest::newRow("0,5 in TGF reads 0") << Table{row("10", "50", "100", "2", "0.7", "0,5", "200", "6-20")} << 1 << 2024
                                        << "12.30/10.28/14.32"
                                        << "12.30 10.28 14.32 12.30 10.28 14.32 0.00 0.00 0.00 0.00 0.00 0.00 0.00 "
                                           "0.00 0.00 2.00";
    // An empty W gives zero losses without refusing the row, and its two groups still reach the
    // last figure.
    QTest::newRow("empty W: no loss, the groups count")
        << Table{row("10", "50", "100", "2", "0.7", "0.5", "", "6-20")} << 1 << 2024 << "0.00/0.00/0.00"
        << QString(zeros15) + " 2.00";
    // delta1 and delta2 squared in single precision: the total maximum is 7035.79,
    // squares taken in double give 7035.80.
    QTest::newRow("squares of the spread in single precision")
        << Table{row("10", "630", "26.1", "1", "0.64", "0.92", "53732.456", "6-20")} << 5 << 2030 << "5599.72/4163.65/7035.80"
        << "5599.72 4163.65 7035.79 5599.72 4163.65 7035.79 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1.00";
    // No rows: no per-row text, every loss zero and no groups.
    QTest::newRow("empty table") << Table{} << 5 << 2024 << "" << QString(zeros15) + " 0.00";
}

void TestPtrRas::calculate()
{
    QFETCH(Table, rows);
    QFETCH(int, tper);
    QFETCH(int, god);
    // tper and god go straight to the calculation; ok must hold, and if it does not, the error
    // text is printed.
    const reactor::Result r = reactor::calculate(rowsOf(rows), tper, god);
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QTEST(perRowText(r), "perRow");
    QTEST(valuesText(r), "values");
}

// errorRow is the 0-based index of the refused row, and kept is the number of rows whose losses
// stay in the per-row vectors. In every case kept equals errorRow, because the rows before the
// refused one keep their losses.
void TestPtrRas::refused_data()
{
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("errorRow");
    QTest::addColumn<int>("kept");

    const QStringList good = row("10", "50", "100", "2", "0.7", "0.5", "200", "35");
    // The comma that TGF tolerates refuses the row in KZ, so row 0 fails before any loss is kept.
    QTest::newRow("0,7 in KZ") << Table{row("10", "50", "100", "2", "0,7", "0.5", "200", "35")} << 0 << 0;
    // A fraction in the whole-number column is refused only in the second row, so the first row's
    // losses stay.
    QTest::newRow("10.5 in U") << Table{good, row("10.5", "50", "100", "2", "0.7", "0.5", "200", "35")} << 1 << 1;
    QTest::newRow("0,5 in DP") << Table{row("10", "50", "0,5", "2", "0.7", "0.5", "200", "35")} << 0 << 0;
    QTest::newRow("empty I") << Table{row("10", "", "100", "2", "0.7", "0.5", "200", "35")} << 0 << 0;
    QTest::newRow("N 0") << Table{row("10", "50", "100", "0", "0.7", "0.5", "200", "35")} << 0 << 0;
    QTest::newRow("N -1: no square root") << Table{row("10", "50", "100", "-1", "0.7", "0.5", "200", "35")} << 0 << 0;
    QTest::newRow("K -0.5: 9 / 0") << Table{good, row("10", "50", "100", "2", "-0.5", "0.5", "200", "35")} << 1 << 1;
    // 3e38 in both P and W lies near the largest single-precision value, about 3.4e38; the row is
    // refused rather than calculated.
    QTest::newRow("overflow") << Table{row("1", "1", "3e38", "1", "0.7", "0.5", "3e38", "35")} << 0 << 0;
    // The empty KZ in row 2 stops the run: the fourth row, a valid one, is never reached, so only
    // two rows stay.
    QTest::newRow("third row fails") << Table{good, good, row("10", "50", "100", "2", "", "0.5", "200", "35"), good}
                                     << 2 << 2;
}

// Every refusal runs for May 2024. The message ends in the 1-based row number, e.g. errorRow 2
// gives "…в строке 3", and no totals are made.
void TestPtrRas::refused()
{
    QFETCH(Table, rows);
    QFETCH(int, errorRow);
    QFETCH(int, kept);
    const reactor::Result r = reactor::calculate(rowsOf(rows), 5, 2024);
    QVERIFY(!r.ok);
    QCOMPARE(r.error.row, errorRow);
    QCOMPARE(r.error.text, QStringLiteral("Проверьте исходные данные в строке ") + QString::number(errorRow + 1));
    QCOMPARE(r.dw1v.size(), kept);
    QCOMPARE(r.dwmn1v.size(), kept);
    QCOMPARE(r.dwmx1v.size(), kept);
    QVERIFY(r.values.isEmpty());
}

// How the description saves the numeric columns: U, I, N as whole numbers,
// P, X, K, tg, W as single-precision numbers read with a point only; a text
// that does not convert stays as typed.
void TestPtrRas::saveConversion_data()
{
    // whole picks which set of columns is checked: IM, IN and NF, or DP, X, KZ, TGF and W.
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::newRow("whole 10") << true << "10" << "10";
    // The whole-number conversion drops a plus sign and leading zeros; "10.5" is not cut to 10 but
    // saved as typed.
    QTest::newRow("whole +010") << true << "+010" << "10";
    QTest::newRow("whole -3") << true << "-3" << "-3";
    QTest::newRow("whole 10.5 as typed") << true << "10.5" << "10.5";
    QTest::newRow("whole empty") << true << "" << "";
    QTest::newRow("whole text") << true << "abc" << "abc";
    QTest::newRow("0.70") << false << "0.70" << "0.7";
    // Single-precision text keeps six significant digits: 123.4567 becomes 123.457, 1234567 goes
    // to exponent form, 0.00001 is written 1e-05, and "-0" is saved as 0.
    QTest::newRow("123.4567") << false << "123.4567" << "123.457";
    QTest::newRow("0.00001") << false << "0.00001" << "1e-05";
    QTest::newRow("1234567") << false << "1234567" << "1.23457e+06";
    QTest::newRow("200") << false << "200" << "200";
    QTest::newRow("-0") << false << "-0" << "0";
    QTest::newRow("0,5 as typed") << false << "0,5" << "0,5";
    QTest::newRow("text as typed") << false << "много" << "много";
    QTest::newRow("empty") << false << "" << "";
}

void TestPtrRas::saveConversion()
{
    QFETCH(bool, whole);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    const QVector<core::ColumnDesc> &cols = ptrdesc::desc().columns;
    // IM, IN and NF take the whole-number conversion; DP, X, KZ, TGF and W take the
    // single-precision one.
    const QList<int> columns = whole ? QList<int>{reactor::IM, reactor::IN, reactor::NF}
                                     : QList<int>{reactor::DP, reactor::X, reactor::KZ, reactor::TGF, reactor::W};
    for (int c : columns)
        QCOMPARE(core::savedText(cols.at(c).save, typed), saved);
    // The text columns save any input unchanged, even "+010" or "0.70", which the numeric columns
    // would rewrite.
    for (int c : {reactor::NAMES, reactor::TIP, reactor::UNOM2})
        QCOMPARE(core::savedText(cols.at(c).save, typed), typed);
}

QTEST_APPLESS_MAIN(TestPtrRas)
#include "tst_ptr_ras.moc"
