// The arc-suppression-reactor transformer calculation as a plain function:
// PX from the book, the off-days check, +-3 % rows, single-precision sums per
// level, and every stop. Expected figures come from a separate model of the
// formulas, not from the program's code.
#include "PTDGR_ras.h"

#include "core/numbers.h"
#include "reportcheck.h"
#include "testdir.h"

#include <QtTest>

using Table = QList<QStringList>;
Q_DECLARE_METATYPE(Table)

namespace {

// "ТМ 100/10" is written with the Cyrillic letters Т and М; TM-250 at 35 kV
// twice, the later entry counts. One day of TM-BIG loses 131072 thousand kWh
// (2^17), one day of TM-SMALL a hair above 1/128.
const QByteArray kBook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<katalog_obm_tr created=\"01.01.2025 00:00:00\" modeling_authority=\"KVARO\">\n"
    "  <Obm_tr name=\"TM-100\" S=\"100\" R=\"1\" X=\"0\" PX=\"0.45\" QX=\"0\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"\xd0\xa2\xd0\x9c 100/10\" S=\"100\" R=\"1\" X=\"0\" PX=\"1.9\" QX=\"0\" Unom=\"6\"/>\n"
    "  <Obm_tr name=\"TM-250\" S=\"250\" R=\"1\" X=\"0\" PX=\"9.9\" QX=\"0\" Unom=\"35\"/>\n"
    "  <Obm_tr name=\"TM-40\" S=\"40\" R=\"1\" X=\"0\" PX=\"0.8\" QX=\"0\" Unom=\"20\"/>\n"
    "  <Obm_tr name=\"TM-250\" S=\"250\" R=\"1\" X=\"0\" PX=\"3.1\" QX=\"0\" Unom=\"35\"/>\n"
    "  <Obm_tr name=\"TM-HUGE\" S=\"1\" R=\"1\" X=\"0\" PX=\"1e306\" QX=\"0\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"TM-BIG\" S=\"1\" R=\"1\" X=\"0\" PX=\"5461333.333333333\" QX=\"0\" Unom=\"10\"/>\n"
    "  <Obm_tr name=\"TM-SMALL\" S=\"1\" R=\"1\" X=\"0\" PX=\"0.32552084\" QX=\"0\" Unom=\"10\"/>\n"
    "</katalog_obm_tr>\n";

// NAME, UNOM, TIP, K, OTKL, UNOM2
QStringList row(const char *u, const char *tip, const char *k, const char *otkl, const char *level)
{
    return {QStringLiteral("ПС Лесная"), QString::fromUtf8(u), QString::fromUtf8(tip), QString::fromUtf8(k),
            QString::fromUtf8(otkl), QString::fromUtf8(level)};
}

core::Rows rowsOf(const Table &t)
{
    return core::Rows(t.begin(), t.end());
}

const char *const zeros15 = "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00";

} // namespace

class TestPtdgrRas : public QObject
{
    Q_OBJECT
private slots:
    void names();
    void calculate_data();
    void calculate();
    void stops_data();
    void stops();
    void bookReadOnce();
};

void TestPtdgrRas::names()
{
    const QStringList n = dgr::resultNames();
    QCOMPARE(n.size(), 16);
    QCOMPARE(n.first(), QStringLiteral("ptdgr"));
    QCOMPARE(n.at(5), QStringLiteral("ptdgrmx6"));
    QCOMPARE(n.at(14), QStringLiteral("ptdgrmx220"));
    QCOMPARE(n.last(), QStringLiteral("ssk"));
    QCOMPARE(dgr::zeroNames(), n.mid(0, 15));
    QCOMPARE(dgr::archiveNames().last(), QStringLiteral("ssn"));
}

void TestPtdgrRas::calculate_data()
{
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("tper");
    QTest::addColumn<QString>("perRow");
    QTest::addColumn<QString>("values");

    QTest::newRow("K 3, PX 0.45, 31 days") << Table{row("10", "TM-100", "3", "0", "35")} << 1 << "1.00/0.97/1.03"
                                           << "1.00 0.97 1.03 0.00 0.00 0.00 1.00 0.97 1.03 0.00 0.00 0.00 0.00 0.00 "
                                              "0.00 3.00";
    QTest::newRow("off days = days of the period") << Table{row("10", "TM-100", "3", "31", "35")} << 1
                                                   << "0.00/0.00/0.00" << QString(zeros15) + " 3.00";
    // Cyrillic book name against Cyrillic and Latin row types; the later of
    // two TM-250 wins; 330 counts in the total only; a negative OTKL adds days.
    QTest::newRow("six rows, June") << Table{row("10", "TM-100", "3", "0", "6-20"),
                                             row("6", "ТМ 100/10", "2", "5", "35"),
                                             row("10", "TM-100", "1", "0", "330"),
                                             row("35", "TM-250", "4", "-2", "110"),
                                             row("20", "TM-40", "2", "0", "220"),
                                             row("6", "TM 100/10", "1", "30", "35")}
                                    << 6
                                    << "0.97/0.94/1.00 2.28/2.21/2.35 0.32/0.31/0.33 9.52/9.24/9.81 1.15/1.12/1.19 "
                                       "0.00/0.00/0.00"
                                    << "14.25 13.95 14.55 0.97 0.94 1.00 2.28 2.21 2.35 9.52 9.24 9.81 1.15 1.12 1.19 "
                                       "13.00";
    // The sums are held in single precision, where 2^17 has a step of 1/64.
    // The second row, 0.00781250016, rounds to 1/128 on its own: added as
    // such the sum would stay 131072 (a tie kept even); added in double and
    // then held, it reaches the next step, 131072.015625. Its band: Q =
    // (0.06 * 131072)^2 + a trifle, d = sqrt(Q) / (4 S), (1 -/+ 2d) S held in
    // single precision: 127139.859375 and 135004.171875.
    QTest::newRow("a row just over half a single-precision step")
        << Table{row("10", "TM-BIG", "1", "30", "35"), row("10", "TM-SMALL", "1", "30", "35")} << 1
        << "131072.00/127139.84/135004.16 0.01/0.01/0.01"
        << "131072.02 127139.86 135004.17 0.00 0.00 0.00 131072.02 127139.86 135004.17 0.00 0.00 0.00 0.00 0.00 "
           "0.00 2.00";
    QTest::newRow("K 2.5 counts 0") << Table{row("10", "TM-100", "2.5", "0", "35")} << 1 << "0.00/0.00/0.00"
                                    << QString(zeros15) + " 0.00";
    QTest::newRow("empty table") << Table{} << 13 << "" << QString(zeros15) + " 0.00";
}

void TestPtdgrRas::calculate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", kBook));
    QFETCH(Table, rows);
    QFETCH(int, tper);
    const dgr::Result r = dgr::calculate(rowsOf(rows), tper, 2024, core::trBookLookup());
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QTEST(perRowText(r), "perRow");
    QTEST(valuesText(r), "values");
}

void TestPtdgrRas::stops_data()
{
    QTest::addColumn<QByteArray>("book"); // empty: no book file
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("errorRow");
    QTest::addColumn<QString>("text"); // its start
    QTest::addColumn<bool>("warning");

    const QStringList good = row("10", "TM-100", "3", "0", "35");
    QTest::newRow("off days one above the period")
        << kBook << Table{good, row("10", "TM-100", "3", "32", "35")} << 1
        << "Число отключенных дней не может быть \n больше расчетного периода в строке 2" << false;
    QTest::newRow("type missing at that voltage")
        << kBook << Table{good, good, row("35", "TM-100", "2.5", "0", "35")} << 2
        << "В справочнике отсутствует тр-р TM-100 на напряжении 35 кВ в строке 3" << true;
    QTest::newRow("empty type") << kBook << Table{row("10", "", "1", "0", "35")} << 0
                                << "В справочнике отсутствует тр-р  на напряжении 10 кВ в строке 1" << true;
    QTest::newRow("PX gives no finite loss") << kBook << Table{good, row("10", "TM-HUGE", "1000", "0", "35")} << 1
                                             << "Потери в строке 2 не являются конечным числом" << false;
    QTest::newRow("no book") << QByteArray() << Table{good} << 0
                             << "Невозможно прочитать справочник трансформаторов kat_tr.xml (ptdgr): " << true;
    QTest::newRow("malformed book after a match")
        << QByteArray("<katalog_obm_tr><Obm_tr name=\"TM-100\" PX=\"0.45\" Unom=\"10\"/><Obm_tr") << Table{good} << 0
        << "Ошибка чтения справочника kat_tr.xml (ptdgr) " << true;
}

void TestPtdgrRas::stops()
{
    TestDir dir;
    QFETCH(QByteArray, book);
    if (!book.isEmpty())
        QVERIFY(TestDir::writeAll("kat_tr.xml", book));
    QFETCH(Table, rows);
    QFETCH(int, errorRow);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    const dgr::Result r = dgr::calculate(rowsOf(rows), 1, 2024, core::trBookLookup());
    QVERIFY(!r.ok);
    QCOMPARE(r.error.row, errorRow);
    QVERIFY2(r.error.text.startsWith(text), qPrintable(r.error.text));
    QCOMPARE(r.error.box == core::RowError::Warning, warning);
    // Warnings of the book have the dialog as parent and an empty title; the
    // off-days box has none and the title " ".
    QCOMPARE(r.error.parentless, !warning);
    QCOMPARE(r.error.title, warning ? QString() : QStringLiteral(" "));
    QCOMPARE(r.dw1v.size(), errorRow);
    QVERIFY(r.values.isEmpty());
}

void TestPtdgrRas::bookReadOnce()
{
    // One look-up reads the book once: a book changed after the first row
    // does not change the second.
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", kBook));
    const core::TrLookupFn lookup = core::trBookLookup();
    QCOMPARE(lookup("10", "TM-100").params.pxx, 0.45);
    QVERIFY(QFile::remove("kat_tr.xml"));
    QCOMPARE(lookup("20", "TM-40").params.pxx, 0.8);
    QCOMPARE(core::trBookLookup()("20", "TM-40").status, core::TrLookup::NotOpened);
}

QTEST_APPLESS_MAIN(TestPtdgrRas)
#include "tst_ptdgr_ras.moc"
