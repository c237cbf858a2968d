#pragma once
// The loss totals of an enterprise as plain functions, without a window: the
// values of one results file (or results archive), the totals of the current
// period and of a range of files, the rows of the two tables of the totals
// page and the cells of the totals sheet. The current-period totals (f_sum)
// and the period dialog (Period) both print through these.
#include "core/resultsfile.h"
#include "qxlsx.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace totals {

// The ten loss components of the grand total, in the order of the page.
enum Comp { Ptsne, Pirm, Pbc, Pit, Pshr, Ptr, Ptdgr, Ptukl, Ptuvl, Pg, CompCount };
// The reporting levels above 0.4 kV, suffixes 6, 35, 110, 220.
enum Level { L6, L35, L110, L220, LevelCount };
// The kind groups of the instrument-transformer component.
enum Group { Tt, Tn, Ch, Bh, Pn, Rv, Pr, GroupCount };
// A kind group's levels: 0.4 kV (suffix 04), then 6, 35, 110, 220.
enum GroupLevel { G04, G6, G35, G110, G220, GroupLevelCount };

QString compPrefix(Comp c);   // "ptsne", "pirm", ...
QString levelSuffix(Level l); // "6", "35", "110", "220"

// Minimum, mean and maximum of one loss.
struct Triple {
    double mn = 0, sr = 0, mx = 0;
};

struct ComponentValues {
    Triple total;
    Triple level[LevelCount];
};

// What one results file holds for the totals, every value rounded to two
// decimals as read; a missing element or attribute, an empty text or one that
// is no number reads 0.
struct FileValues {
    ComponentValues comp[CompCount];
    Triple pit04;                             // pit04, pitmn04, pitmx04
    double group[GroupCount][GroupLevelCount] = {}; // pittt04 ... pitpr220
    Triple pk, pk110, pk220;                  // corona
    double ssn = 0;                           // PTSNE ssn: auxiliary consumption
    double snesr = 0;                         // SNE snesr: normative auxiliary consumption

    // Squared spread of a component for the grand total: (max - min)^2 when
    // its mean is above 0, else 0.
    double spread(Comp c) const;
    // Squared spread at a level: (max - min)^2 whatever the mean.
    double levelSpread(Comp c, Level l) const;
};

// The values of one parsed document (its root element).
FileValues readValues(const QDomElement &root);
// Parses `fileName` and reads it; on anything but Ok `values` stays all zeros.
core::RezLoad readFile(const QString &fileName, FileValues &values, QString *error = nullptr);
// A message naming the file for a results file that could not be read.
QString loadMessage(const QString &fileName, core::RezLoad r, const QString &error);

// What the page and the sheet print.
struct Totals {
    Triple comp[CompCount];            // each component with its band
    Triple sum;                        // grand total
    Triple sum04;                      // 0.4 kV level
    Triple level[LevelCount];          // 6-20, 35, 110, 220 kV levels
    double ptsnew = 0;                 // auxiliary consumption with the ТСН losses
    double snesr1 = 0;                 // normative auxiliary consumption
    Triple pk, pk110, pk220;           // corona: all lines, 110-154 kV, 220-330 kV
    double compLevel[CompCount][LevelCount] = {}; // component means per level
    double group[GroupCount][GroupLevelCount] = {}; // kind-group means per level
};

// The current period from its one results file: components and the 0.4 kV
// level as read, the grand total's band in double precision, the level bands
// in single precision; corona in no total.
Totals currentTotals(const FileValues &f);
// The sum over a range of files: every total, the components' and the 0.4 kV
// level's too, gets its single-precision band from the summed squared spreads.
Totals rangeTotals(const QVector<FileValues> &files);

// The two tables of the page differ a little between the current period and
// a range (rows 4 and II, III of table 1; the order of the total row's sums).
enum class PageKind { Current, Range };
QStringList pageTable1(const Totals &t, PageKind kind);
QStringList pageTable2(const Totals &t, PageKind kind);
// "Сводная таблица потерь электроэнергии " + enterprise name.
QString currentPageTitle(const QString &nob);

// The first figure of the totals that is no finite number, as the page and
// the sheet would show it: its name and value ("srsum = inf", "ячейка H51 =
// inf"); empty when every figure is finite. Looks at the totals themselves
// and at every sum the page and the sheet form from them.
QString nonFiniteValue(const Totals &t, PageKind kind);
// The message that stops the totals: the files summed, the value; nothing
// is written.
QString nonFiniteMessage(const QStringList &files, const QString &value);

// One cell of the totals sheet (row and column from 1).
struct SheetCell {
    int row = 0, col = 0;
    QVariant value;
};
// C7:E22, D25, D27, C30:E32 and C37:H51: values rounded to two decimals, sums
// of rounded values, G's zeros as the whole number 0.
QVector<SheetCell> sheetCells(const Totals &t);
// A2: enterprise name, 13 blanks, program title. B3: "Расчетный период: ",
// the period words, a blank, the year, 20 blanks, "Дата расчета: ", today.
QString sheetA2(const QString &nob, const QString &ao);
QString sheetB3(const QString &periodWords, int god);
// Writes the two headings and the cell map with empty formats, so that every
// cell keeps the template's format.
void writeSheet(QXlsx::Document &doc, const QString &a2, const QString &b3, const Totals &t);

// The period workbook "Tavel-" + enterprise + "." + year + ".xlsx": the
// template "periodEmpty.xlsx" opened, the headings and the cell map written
// to its active sheet, saved under `name` (temporary file, then rename).
// Nothing is written when the template is missing or does not load, and a
// failed save leaves the old workbook as it was.
// A cell the workbook refuses (CellRefused) stops the save; *refused gets
// the cell and its value. A template that is there but refused
// (TemplateUnreadable: a folder, a special file, too large, damaged) and a
// failed save: *refused gets the reason.
enum class BookWrite { Ok, TemplateMissing, TemplateUnreadable, CellRefused, SaveFailed };
BookWrite writePeriodBook(const QString &name, const QString &a2, const QString &b3, const Totals &t,
                          QString *refused = nullptr);
QString bookWriteMessage(BookWrite r, const QString &name, const QString &refused = QString());
extern const char *const periodTemplate; // "periodEmpty.xlsx"

} // namespace totals
