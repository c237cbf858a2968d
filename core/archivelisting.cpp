/*
 * Lists the working directory's files by wildcard, makes a period label from a file name, and
 * keeps the results archives named exactly rez<nom>_<god>.<q>.xml with q from 1 to 13.
 */
#include "archivelisting.h"

#include <QDir>
#include <QRegularExpression>

namespace core {

QStringList listWorkingFiles(const QStringList &filters)
{
    // An empty path makes QDir use the current directory.
    QDir dir(QString{});
    dir.setNameFilters(filters);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

QString archiveLabel(const QString &fileName)
{
    const int u = fileName.indexOf(QLatin1Char('_'));
    QString s = u >= 0 ? fileName.mid(u + 1) : fileName;
    // Any last four characters are dropped, whatever the extension.
    s.chop(4);
    s.replace(QLatin1Char('.'), QLatin1Char('/'));
    return s;
}

int resultsArchivePeriod(const QString &fileName, int nom, int god)
{
    // Example: ".5." and ".13." match, ".05." and ".14." do not.
    static const QRegularExpression name(QStringLiteral("^rez(\\d+)_(\\d+)\\.(1[0-3]|[1-9])\\.xml$"));
    const QRegularExpressionMatch m = name.match(fileName);
    // The captured digits are compared as text, so "rez03_..." does not match nom 3.
    if (!m.hasMatch() || m.captured(1) != QString::number(nom) || m.captured(2) != QString::number(god))
        return 0;
    return m.captured(3).toInt();
}

QStringList listResultsArchives(int nom, int god)
{
    QStringList out;
    const QString filter = QStringLiteral("rez%1_%2.*.xml").arg(nom).arg(god);
    for (const QString &fl : listWorkingFiles({filter}))
        if (resultsArchivePeriod(fl, nom, god) > 0)
            out << fl;
    return out;
}

} // namespace core
