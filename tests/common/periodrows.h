#pragma once
// Data rows over the calculation periods: every period (the twelve months,
// then 13 for the year), and the days off at the edge of a period's length.
#include <QtTest>

// Column "tper": the periods 1 to 13, one row each.
inline void addEveryPeriod()
{
    QTest::addColumn<int>("tper");
    for (int p = 1; p <= 13; ++p)
        QTest::addRow("period %d", p) << p;
}

// Columns "tper", "god", "otkl" (days off) and "accepted": the length of
// January, of a leap February and of a common year accepted, one day more
// refused. A test adds its own rows after these.
inline void addOffDayEdges()
{
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<int>("otkl");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("January 31") << 1 << 2023 << 31 << true;
    QTest::newRow("January 32") << 1 << 2023 << 32 << false;
    QTest::newRow("February 2024 29") << 2 << 2024 << 29 << true;
    QTest::newRow("February 2024 30") << 2 << 2024 << 30 << false;
    QTest::newRow("year 2023 365") << 13 << 2023 << 365 << true;
    QTest::newRow("year 2023 366") << 13 << 2023 << 366 << false;
}
