#pragma once
// Hand-made archive files: ROW elements with the given attributes and one
// REZ element, written in windows-1251 as the modules write them.
#include "core/archiveview.h"

#include <QFile>
#include <QPair>
#include <QTextCodec>
#include <QVector>

using Attrs = QVector<QPair<QString, QString>>;

inline QByteArray arxBytes(const QVector<Attrs> &rows, const Attrs *rez)
{
    QString t = QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n");
    int n = 0;
    for (const Attrs &r : rows) {
        t += QStringLiteral(" <ROW NOM= '3'");
        for (const auto &a : r)
            t += QLatin1Char(' ') + a.first + QStringLiteral("= '") + a.second + QLatin1Char('\'');
        t += QStringLiteral("> ") + QString::number(++n) + QStringLiteral("</ROW>\r\n");
    }
    if (rez) {
        t += QStringLiteral(" <REZ ");
        for (const auto &a : *rez)
            t += QLatin1Char(' ') + a.first + QStringLiteral("= '") + a.second + QLatin1Char('\'');
        t += QStringLiteral(" />\r\n");
    }
    t += QStringLiteral("</ROOT>\r\n");
    return QTextCodec::codecForName("windows-1251")->fromUnicode(t);
}

inline bool writeArx(const QString &name, const QVector<Attrs> &rows, const Attrs *rez)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(arxBytes(rows, rez)) >= 0;
}

// A REZ with mean, minimum and maximum of the period and ssn; every level
// (6-20 kV .. 220 kV, and 0.4 kV when with04) gets the same three values.
inline Attrs rezOf(const QString &mn, const QString &sr, const QString &mx, const QString &ssn, bool with04 = false)
{
    Attrs a{{"sdw", sr}, {"sdwmn", mn}, {"sdwmx", mx}};
    for (int k = with04 ? 1 : 2; k <= 5; ++k)
        a << qMakePair(QStringLiteral("sdw%1").arg(k), sr) << qMakePair(QStringLiteral("sdwmn%1").arg(k), mn)
          << qMakePair(QStringLiteral("sdwmx%1").arg(k), mx);
    a << qMakePair(QStringLiteral("ssn"), ssn);
    return a;
}
