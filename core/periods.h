#pragma once
// Calculation periods: 1..12 are the months, 13 the whole year.
#include <QString>
#include <QStringList>

namespace core {
QStringList periodNames();                // "Январь" ... "Декабрь", "Год"
QString periodName(int tper);             // capitalised; empty outside 1..13
QString periodNameLower(int tper);        // "январь" ... "год"
QString periodCaption(int tper, int god); // "май 2024 года"
// Range captions: archive browser "январь - март 2024 года";
// period dialog "Январь-Март 2024 года" (one name when from == to).
QString rangeCaptionArchive(int from, int to, int god);
QString rangeCaptionPeriod(int from, int to, int god);
// Days in the period: the month's length in that year; for 13, 366 when the
// last two digits of the year divide by 4, else 365 (2100 too: 366); 0 for
// a period outside 1..13.
int k_day(int tper, int god);
} // namespace core
