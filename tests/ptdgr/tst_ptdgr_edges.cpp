// The arc-suppression-reactor transformers at the edges of the off-days
// check, and the fixed row band of +-3 %.
#include "PTDGR_ras.h"
#include "core/globals.h"
#include "periodrows.h"

#include <QtTest>

namespace {

// A book of one transformer: PX 0.5 kW.
core::TrLookup book(const QString &, const QString &)
{
    core::TrLookup k;
    k.status = core::TrLookup::Found;
    k.params.pxx = 0.5;
    k.matches = 1;
    return k;
}

QStringList row(const QString &otkl, const QString &k = QStringLiteral("10"))
{
    return {QStringLiteral("ПС"), QStringLiteral("10"), QStringLiteral("TM-100"), k, otkl, QStringLiteral("35")};
}

} // namespace

class TstPtdgrEdges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void offDays_data()
    {
        addOffDayEdges();
        QTest::newRow("February 2023 28") << 2 << 2023 << 28 << true;
        QTest::newRow("February 2023 29") << 2 << 2023 << 29 << false;
        QTest::newRow("year 2024 366") << 13 << 2024 << 366 << true;
        QTest::newRow("year 2024 367") << 13 << 2024 << 367 << false;
    }

    void offDays()
    {
        QFETCH(int, tper);
        QFETCH(int, god);
        QFETCH(int, otkl);
        QFETCH(bool, accepted);
        const dgr::Result r = dgr::calculate({row("0"), row(QString::number(otkl))}, tper, god, book);
        QCOMPARE(r.ok, accepted);
        if (accepted) {
            // All days off: no loss for that row.
            QCOMPARE(r.dw1v.value(1), 0.0);
            QCOMPARE(r.dwmx1v.value(1), 0.0);
        } else {
            QCOMPARE(r.error.row, 1);
            QVERIFY2(r.error.text.startsWith(QStringLiteral("Число отключенных дней не может быть")),
                     qPrintable(r.error.text));
            QVERIFY2(r.error.text.endsWith(QStringLiteral("расчетного периода в строке 2")), qPrintable(r.error.text));
        }
    }

    // Ten transformers of 0.5 kW over 30 of 31 days: 3.6 thousand kWh, band
    // +-3 % (3.708 / 3.492).
    void rowBand()
    {
        const dgr::Result r = dgr::calculate({row("1")}, 1, 2023, book);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QCOMPARE(r.dw1v.value(0), 3.6);
        QCOMPARE(r.dwmx1v.value(0), 3.71);
        QCOMPARE(r.dwmn1v.value(0), 3.49);
        // 100 rows: the total's band narrows to +-0.3 %.
        core::Rows many;
        for (int i = 0; i < 100; ++i)
            many << row("1");
        const dgr::Result m = dgr::calculate(many, 1, 2023, book);
        QVERIFY(m.ok);
        QCOMPARE(m.values.value(0), 360.0);
        QCOMPARE(m.values.value(1), 358.92);
        QCOMPARE(m.values.value(2), 361.08);
    }
};

QTEST_GUILESS_MAIN(TstPtdgrEdges)
#include "tst_ptdgr_edges.moc"
