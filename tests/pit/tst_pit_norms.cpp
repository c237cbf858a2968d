// Every entry of the instrument-transformer specific-loss tables, reached
// through the calculation: one row of one unit over a 365-day year has the
// table's value as its mean loss.
#include "PIT_ras.h"
#include "core/globals.h"

#include <QtTest>

namespace {

const char *const kVoltages[11] = {"0.4", "6", "10", "15", "20", "35", "60", "110", "154", "220", "330"};

struct KindNorms {
    const char *kind;
    double v[11];
};

// Thousand kWh per unit and year, by nominal voltage.
const KindNorms kTables[] = {
    {"ТТ", {0.05, 0.06, 0.1, 0.15, 0.2, 0.4, 0.6, 1.1, 1.5, 2.2, 3.3}},
    {"ТН", {0, 1.54, 1.9, 2.35, 2.7, 3.6, 6.2, 11, 11.8, 13.1, 18.4}},
    {"УПВЧ", {0, 0.01, 0.01, 0.01, 0.02, 0.02, 0.12, 0.22, 0.3, 0.43, 2.12}},
    {"ОПН", {0, 0.001, 0.001, 0.002, 0.004, 0.013, 0.1, 0.22, 0.4, 0.74, 1.8}},
    {"РВ", {0, 0.009, 0.021, 0.033, 0.047, 0.091, 0.27, 0.6, 1.05, 1.59, 3.32}},
    {"СППС", {0, 1.3, 1.3, 1.3, 1.3, 3, 6, 11, 18, 31.1, 99.1}},
    // Meters: one norm at every nominal voltage.
    {"СОИ", {0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184, 0.0184}},
    {"СОЭ", {0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219, 0.0219}},
    {"СТИ", {0.092, 0.092, 0.092, 0.092, 0.092, 0.092, 0.092, 0.092, 0.092, 0.092, 0.092}},
    {"СТЭ", {0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736, 0.0736}},
};

} // namespace

class TstPitNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void everyEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unom");
        QTest::addColumn<double>("norm");
        for (const KindNorms &t : kTables)
            for (int j = 0; j < 11; ++j)
                QTest::addRow("%s at %s", t.kind, kVoltages[j])
                    << QString::fromUtf8(t.kind) << QString::fromLatin1(kVoltages[j]) << t.v[j];
    }

    void everyEntry()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unom);
        QFETCH(double, norm);
        // Year 2023: 365 days, so the mean of one unit is the norm itself.
        const core::Rows rows{{QStringLiteral("П"), kind, QStringLiteral("1"), unom, QStringLiteral("110")}};
        const pitras::Result r = pitras::PIT_ras(rows, 13, 2023);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.g[pitras::All][0].mean - norm) < 1e-9,
                 qPrintable(QString::number(r.g[pitras::All][0].mean, 'g', 12)));
        // A thousand units carry the norm to the hundredth in the written total.
        const core::Rows many{{QStringLiteral("П"), kind, QStringLiteral("1000"), unom, QStringLiteral("110")}};
        const pitras::Result m = pitras::PIT_ras(many, 13, 2023);
        QVERIFY(m.ok);
        QCOMPARE(m.values.value(0), pitras::round(1000 * norm, 2));
    }

    // A count of 0 is the last accepted (no loss, no spread), -1 the first
    // refused, with the message about the count; an empty kind or nominal
    // voltage gets the general message.
    void rowChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("unom");
        QTest::addColumn<QString>("message");
        QTest::newRow("count 0") << "ТТ" << "0" << "110" << QString();
        QTest::newRow("count -1") << "ТТ" << "-1" << "110"
                                  << "Число оборудования в строке 2 меньше нуля (-1). Расчет не выполнен";
        QTest::newRow("no kind") << "" << "1" << "110" << "Проверьте исходные данные в строке 2";
        QTest::newRow("no voltage") << "СОИ" << "1" << "" << "Проверьте исходные данные в строке 2";
    }

    void rowChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, count);
        QFETCH(QString, unom);
        QFETCH(QString, message);
        const core::Rows rows{{QStringLiteral("П"), QStringLiteral("ТТ"), QStringLiteral("4"), QStringLiteral("110"),
                               QStringLiteral("110")},
                              {QStringLiteral("П"), kind, count, unom, QStringLiteral("110")}};
        const pitras::Result r = pitras::PIT_ras(rows, 1, 2023);
        QCOMPARE(r.ok, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(r.dw1v.value(1), 0.0);
            QCOMPARE(r.dwmx1v.value(1), 0.0);
            QCOMPARE(r.ssn, 4.0);
        } else {
            QCOMPARE(r.error.row, 1);
            QCOMPARE(r.error.text, message);
        }
    }
};

QTEST_GUILESS_MAIN(TstPitNorms)
#include "tst_pit_norms.moc"
