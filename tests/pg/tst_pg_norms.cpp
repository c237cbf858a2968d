// Every entry of the ice-melting norm table and the monthly shares, reached
// through the calculation where a wire-set text selects it (the second
// "1x330" never does, so its column is read from the table itself), and the
// row checks at their edges.
#include "PG_ras.h"
#include "core/globals.h"
#include "periodrows.h"

#include <QtTest>

namespace {

const char *const kWires[17] = {"4x600", "8x300", "3x500", "5x240", "3x400", "2x400", "2x300", "1x330", "1x330",
                                "1x240", "1x185", "1x150", "1x120", "1x95",  "1x70",  "1x50",  "1x35"};
const char *const kWalls[8] = {"5", "10", "15", "20", "25", "30", "35", "более 35"};

// Thousand kWh per km and year; rows by wire set, columns by ice wall.
const double kNorms[17][8] = {
    {0.171, 0.236, 0.3, 0.36, 0.415, 0.465, 0.51, 0.555},
    {0.28, 0.381, 0.479, 0.571, 0.656, 0.736, 0.811, 0.882},
    {0.122, 0.167, 0.212, 0.253, 0.293, 0.33, 0.364, 0.391},
    {0.164, 0.223, 0.28, 0.336, 0.391, 0.439, 0.483, 0.525},
    {0.114, 0.156, 0.197, 0.237, 0.276, 0.313, 0.348, 0.381},
    {0.076, 0.104, 0.131, 0.158, 0.184, 0.209, 0.233, 0.256},
    {0.07, 0.095, 0.12, 0.143, 0.165, 0.186, 0.205, 0.223},
    {0.036, 0.05, 0.062, 0.074, 0.085, 0.095, 0.105, 0.114},
    {0.035, 0.047, 0.06, 0.071, 0.081, 0.09, 0.099, 0.108},
    {0.033, 0.046, 0.056, 0.067, 0.077, 0.086, 0.095, 0.104},
    {0.03, 0.041, 0.051, 0.061, 0.07, 0.079, 0.087, 0.095},
    {0.028, 0.039, 0.053, 0.064, 0.075, 0.085, 0.094, 0.103},
    {0.027, 0.037, 0.046, 0.054, 0.061, 0.068, 0.075, 0.081},
    {0.024, 0.031, 0.038, 0.044, 0.05, 0.055, 0.059, 0.063},
    {0.021, 0.027, 0.034, 0.064, 0.045, 0.05, 0.054, 0.058},
    {0.018, 0.023, 0.028, 0.054, 0.037, 0.041, 0.045, 0.048},
    {0.016, 0.02, 0.024, 0.044, 0.031, 0.034, 0.037, 0.04}};

// Percent of the year by period, the year last.
const double kShare[13] = {8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 100};

QStringList row(const QString &wire, const QString &wall, const QString &len = "100", const QString &w = "")
{
    return {QStringLiteral("ВЛ"), wire, len, wall, QStringLiteral("110"), w};
}

} // namespace

class TstPgNorms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void everyEntry_data()
    {
        QTest::addColumn<int>("j");
        QTest::addColumn<int>("k");
        for (int j = 0; j < 17; ++j)
            for (int k = 0; k < 8; ++k)
                QTest::addRow("%d %s wall %s", j + 1, kWires[j], kWalls[k]) << j << k;
    }

    void everyEntry()
    {
        QFETCH(int, j);
        QFETCH(int, k);
        const double norm = kNorms[j][k];
        QCOMPARE(ice::meltNorm(j + 1, k + 1), norm);
        if (j == 8)
            return; // the second "1x330" selects the first one's column
        // 100 km for the year: a hundred times the norm.
        const line::Result r =
            ice::PG_ras({row(QString::fromUtf8(kWires[j]), QString::fromUtf8(kWalls[k]))}, 13);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QVERIFY2(qAbs(r.sums.mean() - 100 * norm) < 1e-9, qPrintable(QString::number(r.sums.mean(), 'g', 12)));
        QCOMPARE(r.sums.mean(line::L110), r.sums.mean());
    }

    void secondTwinWire()
    {
        const line::Result r = ice::PG_ras({row(QStringLiteral("1x330"), QStringLiteral("5"))}, 13);
        QVERIFY(r.ok);
        QVERIFY(qAbs(r.sums.mean() - 3.6) < 1e-9);
    }

    // "3x400", wall 20, 100 km: 23.7 a year, the share of each period.
    void monthlyShare_data()
    {
        addEveryPeriod();
    }

    void monthlyShare()
    {
        QFETCH(int, tper);
        const line::Result r = ice::PG_ras({row(QStringLiteral("3x400"), QStringLiteral("20"))}, tper);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        const double expected = 0.237 * 100 * kShare[tper - 1] * 0.01;
        QVERIFY2(qAbs(r.sums.mean() - expected) < 1e-9, qPrintable(QString::number(r.sums.mean(), 'g', 12)));
    }

    // The row checks: no W needs a wire set and a length; every row needs a
    // known ice wall. Each refusal names its cause.
    void rowChecks_data()
    {
        QTest::addColumn<QStringList>("r");
        QTest::addColumn<QString>("message");
        QTest::newRow("length 0.01") << row("3x400", "20", "0.01") << QString();
        QTest::newRow("length 0") << row("3x400", "20", "0") << "Проверьте исходные данные в 2 строке";
        QTest::newRow("no wire set") << row("", "20") << "Проверьте исходные данные в 2 строке";
        QTest::newRow("W without wire set and length") << row("", "20", "0", "0.01") << QString();
        QTest::newRow("no ice wall") << row("3x400", "") << "Задайте стенку гололеда в 2 строке";
        QTest::newRow("no ice wall with W") << row("3x400", "", "0", "120") << "Задайте стенку гололеда в 2 строке";
        QTest::newRow("last ice wall") << row("3x400", "более 35") << QString();
    }

    void rowChecks()
    {
        QFETCH(QStringList, r);
        QFETCH(QString, message);
        const line::Result res = ice::PG_ras({row("3x400", "20"), r}, 5);
        QCOMPARE(res.ok, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(res.error.row, 1);
            QCOMPARE(res.error.text, message);
        }
    }
};

QTEST_GUILESS_MAIN(TstPgNorms)
#include "tst_pg_norms.moc"
