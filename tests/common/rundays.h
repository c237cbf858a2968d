#pragma once
// The date a sheet is stamped with: "Дата расчета: " and today's date in the
// short format of the default locale. A test that runs over midnight finds
// the day it started or a later one, so the days are taken from a RunDays
// made before the write up to the check.
#include <QDate>
#include <QLocale>
#include <QString>

class RunDays
{
public:
    // Whether `text` is `head` followed by one of the days since this object
    // was made.
    bool stamped(const QString &text, const QString &head) const
    {
        for (QDate d = m_first; d <= QDate::currentDate(); d = d.addDays(1))
            if (text == head + QLocale().toString(d, QLocale::ShortFormat))
                return true;
        return false;
    }

private:
    QDate m_first = QDate::currentDate();
};
