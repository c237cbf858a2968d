/*
 * Maps period numbers 1 to 13 to Russian names and builds the captions that reports and dialogs
 * show, each joining one or two period names with the same year tail. k_day turns a period into
 * its length in days. Every caption goes through periodName, so a number outside 1..13 adds an
 * empty name rather than failing.
 */
#include "periods.h"

#include <QDate>

namespace core {

QStringList periodNames()
{
    return {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
            QStringLiteral("Апрель"), QStringLiteral("Май"),     QStringLiteral("Июнь"),
            QStringLiteral("Июль"),   QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
            QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь"),
            QStringLiteral("Год")};
}

QString periodName(int tper)
{
    if (tper < 1 || tper > 13)
        return QString();
    // After the range check, tper - 1 is a valid index: 13 picks the last entry, "Год".
    return periodNames().at(tper - 1);
}

QString periodNameLower(int tper)
{
    return periodName(tper).toLower();
}

static QString yearTail(int god)
{
    return QLatin1Char(' ') + QString::number(god) + QStringLiteral(" года");
}

QString periodCaption(int tper, int god)
{
    return periodNameLower(tper) + yearTail(god);
}

QString rangeCaptionArchive(int from, int to, int god)
{
    return periodNameLower(from) + QStringLiteral(" - ") + periodNameLower(to) + yearTail(god);
}

QString rangeCaptionPeriod(int from, int to, int god)
{
    if (from == to)
        return periodName(to) + yearTail(god);
    return periodName(from) + QLatin1Char('-') + periodName(to) + yearTail(god);
}

int k_day(int tper, int god)
{
    if (tper >= 1 && tper <= 12)
        return QDate(god, tper, 1).daysInMonth();
    if (tper == 13) {
        // The year's last two digits decide, so 2100 counts as a leap year.
        const int tail = QString::number(god).right(2).toInt();
        // For example, god 2024 gives tail 24 and so 366; god 2023 gives 23 and so 365.
        return tail % 4 == 0 ? 366 : 365;
    }
    return 0;
}

} // namespace core
