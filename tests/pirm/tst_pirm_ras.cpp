// The compensator calculation as a plain function: a table of cases with the
// row losses and the 16 values of the results element, the loss table and
// the stops. The figures come from a separate model of the formulas in single
// precision, not from the program's code.
#include "PIRM_ras.h"
#include "core/globals.h"
#include "core/numbers.h"

#include <QtTest>

using Table = QList<QStringList>;
Q_DECLARE_METATYPE(Table)

namespace {

// TX, TIP, SN, TR, WQG, WQP, QM, UNOM2
QStringList row(const char *tip, const char *sn, const char *tr, const char *wqg, const char *wqp, const char *qm,
                const char *unom2)
{
    return {QStringLiteral("ПС"),    QString::fromUtf8(tip), QString::fromUtf8(sn),
            QString::fromUtf8(tr),   QString::fromUtf8(wqg), QString::fromUtf8(wqp),
            QString::fromUtf8(qm),   QString::fromUtf8(unom2)};
}

QStringList partRow(const char *unom2 = "110")
{
    return row("СК", "50", "720", "10000", "5000", "30", unom2);
}

QStringList texts(const QVector<double> &v)
{
    QStringList out;
    for (double x : v)
        out << core::fixed2(x);
    return out;
}

// The 16 values: total, 6-20, 35, 110, 220 (mean, minimum, maximum), ssn.
QStringList values(const char *total, const char *l6, const char *l35, const char *l110, const char *l220,
                   const char *ssn)
{
    QStringList out;
    for (const char *g : {total, l6, l35, l110, l220})
        out << QString::fromLatin1(g).split(QLatin1Char(' '));
    out << QString::fromLatin1(ssn);
    return out;
}

const char *const kZero = "0.00 0.00 0.00";

} // namespace

class TstPirmRas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void names();
    void lossPower_data();
    void lossPower();
    void calculate_data();
    void calculate();
    void stops_data();
    void stops();
};

void TstPirmRas::names()
{
    const QStringList names = irm::resultNames();
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.mid(0, 6), QStringList({"pirm", "pirmmn", "pirmmx", "pirm6", "pirmmn6", "pirmmx6"}));
    QCOMPARE(names.mid(12), QStringList({"pirm220", "pirmmn220", "pirmmx220", "ssn"}));
    QCOMPARE(irm::zeroNames(), names.mid(0, 15));
}

void TstPirmRas::lossPower_data()
{
    QTest::addColumn<float>("sn");
    QTest::addColumn<double>("dp");
    QTest::newRow("2.5 below the table") << 2.5f << 0.10;
    QTest::newRow("5") << 5.0f << 0.15;
    QTest::newRow("7.5 entry") << 7.5f << 0.2;
    QTest::newRow("40 between 30 and 50") << 40.0f << 0.69;
    QTest::newRow("50 entry") << 50.0f << 0.8;
    QTest::newRow("240") << 240.0f << 2.775;
    QTest::newRow("320 last entry") << 320.0f << 3.8;
}

void TstPirmRas::lossPower()
{
    QFETCH(float, sn);
    QFETCH(double, dp);
    QCOMPARE(irm::lossPower(sn), float(dp));
}

void TstPirmRas::calculate_data()
{
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("tper");
    QTest::addColumn<QStringList>("perRow"); // "mean min max" of each row
    QTest::addColumn<QStringList>("values");

    QTest::newRow("empty table") << Table() << 5 << QStringList()
                                 << values(kZero, kZero, kZero, kZero, kZero, "0.00");
    // The worked row: dp 0.8, km 0.6, kz 0.6944; a single row's band is +-20 %.
    QTest::newRow("one row at 110") << Table{partRow()} << 1 << QStringList{"299.20 239.36 359.04"}
                                    << values("299.20 239.36 359.04", kZero, kZero, "299.20 239.36 359.04", kZero,
                                              "50.00");
    // dp 0.69 interpolated, km = kz = 0.5; the squared spreads add, so the
    // total's band is narrower than +-20 %.
    QTest::newRow("second row at 35")
        << Table{partRow(), row("ТБТ", "40", "300", "2000", "1000", "20", "35")} << 1
        << QStringList{"299.20 239.36 359.04", "167.67 134.14 201.20"}
        << values("466.87 398.27 535.47", kZero, "167.67 134.14 201.20", "299.20 239.36 359.04", kZero, "90.00");
    // A decimal comma reads as a point; blanks at the ends are ignored.
    QTest::newRow("decimal comma, blanks")
        << Table{row("СК", " 50,0 ", " 720 ", "10000,0", "5000,0", "30,0", "110")} << 1
        << QStringList{"299.20 239.36 359.04"}
        << values("299.20 239.36 359.04", kZero, kZero, "299.20 239.36 359.04", kZero, "50.00");
    // Below 5 MVA the first segment is extended: dp 0.10.
    QTest::newRow("SN 2.5") << Table{row("СК", "2.5", "720", "1000", "500", "3", "6-20")} << 3
                            << QStringList{"63.20 50.56 75.84"}
                            << values("63.20 50.56 75.84", "63.20 50.56 75.84", kZero, kZero, kZero, "2.50");
    QTest::newRow("SN 320") << Table{row("ГТХ", "320", "744", "10000", "5000", "30", "220")} << 2
                            << QStringList{"12184.18 9747.35 14621.02"}
                            << values("12184.18 9747.35 14621.02", kZero, kZero, kZero, "12184.18 9747.35 14621.02",
                                      "320.00");
    // "330" counts in the total and in ssn only; the year allows 8784 h.
    QTest::newRow("three types, 330, the year")
        << Table{row("ТВП", "123.4", "8784", "100000", "5000", "30", "6-20"),
                 row("ТТХ", "7.3", "555", "1234.5", "5000", "10", "330"),
                 row("ГЗА", "16", "1", "1", "1", "1", "220")}
        << 13 << QStringList{"21073.42 16858.74 25288.10", "1308.37 1046.69 1570.04", "0.42 0.34 0.51"}
        << values("22382.21 18159.41 26605.01", "21073.42 16858.74 25288.11", kZero, kZero, "0.42 0.34 0.51",
                  "146.70");
    QTest::newRow("TR 744 in February") << Table{row("СК", "50", "744", "0", "0", "30", "110")} << 2
                                        << QStringList{"238.08 190.46 285.70"}
                                        << values("238.08 190.46 285.70", kZero, kZero, "238.08 190.46 285.70",
                                                  kZero, "50.00");
    QTest::newRow("TR 745 in the year") << Table{row("СК", "50", "745", "0", "0", "30", "110")} << 13
                                        << QStringList{"238.40 190.72 286.08"}
                                        << values("238.40 190.72 286.08", kZero, kZero, "238.40 190.72 286.08",
                                                  kZero, "50.00");
    // No running time: no energy check, no loss; SN still adds to ssn. A
    // fraction in TR reads as 0 hours.
    QTest::newRow("TR 0") << Table{row("СК", "50", "0", "99999", "0", "30", "110")} << 1
                          << QStringList{"0.00 0.00 0.00"} << values(kZero, kZero, kZero, kZero, kZero, "50.00");
    QTest::newRow("TR 100.5") << Table{row("СК", "50", "100.5", "99999", "0", "30", "")} << 1
                              << QStringList{"0.00 0.00 0.00"} << values(kZero, kZero, kZero, kZero, kZero, "50.00");
    // max(WQG, WQP) / QM equal to TR passes: kz = 1, km = 0.2.
    QTest::newRow("energy check at equality")
        << Table{row("СК", "50", "720", "7200", "0", "10", "35")} << 1 << QStringList{"244.22 195.38 293.07"}
        << values("244.22 195.38 293.07", kZero, "244.22 195.38 293.07", kZero, kZero, "50.00");
}

void TstPirmRas::calculate()
{
    QFETCH(Table, rows);
    QFETCH(int, tper);
    QFETCH(QStringList, perRow);
    QFETCH(QStringList, values);

    const irm::Result res = irm::calculate(core::Rows(rows.toVector()), tper);
    QVERIFY2(res.ok, qPrintable(res.error.text));
    QCOMPARE(res.dw1v.size(), rows.size());
    QCOMPARE(res.dwmn1v.size(), rows.size());
    QCOMPARE(res.dwmx1v.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString got = QStringList{core::fixed2(res.dw1v.at(i)), core::fixed2(res.dwmn1v.at(i)),
                                        core::fixed2(res.dwmx1v.at(i))}
                                .join(QLatin1Char(' '));
        QCOMPARE(got, perRow.at(i));
    }
    QCOMPARE(texts(res.values), values);
}

void TstPirmRas::stops_data()
{
    QTest::addColumn<Table>("rows");
    QTest::addColumn<int>("tper");
    QTest::addColumn<QString>("text");

    const Table two{partRow(), row("ТБТ", "40", "300", "2000", "1000", "20", "35")};
    const QString check1 = QStringLiteral("Проверьте исходные данные в строке 3");
    QTest::newRow("SN 0 in row 3") << (Table(two) << row("СК", "0", "1", "1", "1", "1", "35")) << 1 << check1;
    QTest::newRow("SN text in row 3") << (Table(two) << row("СК", "abc", "1", "1", "1", "1", "35")) << 1 << check1;
    QTest::newRow("SN negative in row 3") << (Table(two) << row("СК", "-2.5", "1", "1", "1", "1", "35")) << 1
                                          << check1;
    QTest::newRow("QM 0 in row 3") << (Table(two) << row("СК", "10", "1", "1", "1", "0", "35")) << 1 << check1;
    QTest::newRow("no type in row 3") << (Table(two) << row("", "10", "1", "1", "1", "1", "35")) << 1 << check1;
    QTest::newRow("SN 320.5 in row 3")
        << (Table(two) << row("СК", "320.5", "1", "1", "1", "1", "35")) << 1
        << QStringLiteral("Мощность ИРМ больше 320 МВА (предел таблицы потерь) в строке 3");
    // Check 1 comes before the table's limit and before the running time.
    QTest::newRow("SN 400 and QM 0") << Table{row("СК", "400", "800", "1", "1", "0", "35")} << 1
                                     << QStringLiteral("Проверьте исходные данные в строке 1");
    const QString check2 = QStringLiteral("Время работы устройства больше расчетного периода в строке 3");
    QTest::newRow("TR 745 in February") << (Table(two) << row("СК", "10", "745", "1", "1", "1", "35")) << 2
                                        << check2;
    QTest::newRow("TR 8785 in the year") << (Table(two) << row("СК", "10", "8785", "1", "1", "1", "35")) << 13
                                         << check2;
    QTest::newRow("energy over TR") << (Table(two) << row("СК", "50", "720", "7201", "0", "10", "35")) << 1
                                    << QStringLiteral("'Энергия/Макс.мощность больше Tраб. в строке 3");
    // Energies too large for single precision: kz is not a number.
    QTest::newRow("overflow") << (Table(two) << row("СК", "50", "1", "3e38", "3e38", "3e38", "35")) << 1
                              << QStringLiteral("Ошибка. Потери в строке 3 не являются числом");
}

void TstPirmRas::stops()
{
    QFETCH(Table, rows);
    QFETCH(int, tper);
    QFETCH(QString, text);

    const irm::Result res = irm::calculate(core::Rows(rows.toVector()), tper);
    QVERIFY(!res.ok);
    QCOMPARE(res.error.text, text);
    QCOMPARE(res.error.row, rows.size() - 1);
    // An information box titled " " without parent.
    QCOMPARE(res.error.box, core::RowError::Information);
    QCOMPARE(res.error.title, QStringLiteral(" "));
    QVERIFY(res.error.parentless);
    QVERIFY(res.values.isEmpty());
    // The rows before the stop keep their losses, so the archive is refused.
    QCOMPARE(res.dw1v.size(), rows.size() - 1);
}

QTEST_GUILESS_MAIN(TstPirmRas)
#include "tst_pirm_ras.moc"
