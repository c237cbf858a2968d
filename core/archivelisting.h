#pragma once
// Listing the archives of the working directory and their period labels:
// shared by the archive browser and the period dialog.
#include <QString>
#include <QStringList>

namespace core {

// Plain files of the working directory whose names match one of the
// wildcard `filters` in any case, sorted by name without regard to case,
// comparing character codes (so "…10…" comes before "…2…").
QStringList listWorkingFiles(const QStringList &filters);

// The archive period label of a file name: the text after the first "_" (the
// whole name without one), less its last four characters, every "." made a
// "/": rez3_2024.5.xml -> 2024/5, ptsne3_2024.13A.xml -> 2024/13A, rez3.xml -> rez3.
QString archiveLabel(const QString &fileName);

// The results archives of an enterprise and year, named exactly
// "rez" + nom + "_" + god + "." + q + ".xml" with q 1 to 13 without leading
// zeros (case included), in listing order; whatever else the wildcard
// "rez<nom>_<god>.*.xml" catches is left out.
QStringList listResultsArchives(int nom, int god);
// The period q of such a name; 0 for any other name.
int resultsArchivePeriod(const QString &fileName, int nom, int god);

} // namespace core
