#pragma once
// The report page and the module sheet of the line modules whose reports
// share one shape (ptuvl, ptukl, pg): the table rows with their three losses,
// a total row with the total length, and four level rows. Each module gives
// its layout as data: titles, texts, spans and the columns of its sheet.
#include "core/calcresult.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "linecalc.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace line {

struct PageLayout {
    QString title;              // report title (also the page file's name)
    QStringList headers;        // header cells spanning both header rows, before the loss columns
    int totalSpan = 3;          // colspan of "<br> Всего: "
    QString afterLength;        // the header cell(s) between the total length and the totals
    int levelSpan = 5;          // colspan of "<br>В том числе потери, отнесенные к уровню :"
    QStringList levelLabels;    // the four level cells' texts, "<br>6-10 кВ" ...
    int lengthColumn = 2;       // table column holding the length
    std::function<double(const QString &)> length; // a length text as a number (no number: 0)
};

// The four level cells of the page, the same in every module of this shape:
// "<br>6-10 кВ", then 35, 110 and 220 кВ padded with blanks.
QStringList pageLevelLabels();

// Every table row shows its number, each cell's text as typed (escaped) and
// the row's minimum, mean and maximum; then the total and the four levels.
core::ReportPage reportPage(const PageLayout &layout, const core::Rows &rows, const Result &res, int tper, int god);

struct SheetLayout {
    QString sheet;              // "Изол.ВЛ"
    int firstRow = 6;           // sheet row of the first table row
    int columns = 10;           // the module's columns; the last three hold min, mean, max
    // Cells of columns 2 .. columns - 3 of a table row (column 1 is its number as text).
    std::function<QVariantList(const QStringList &row)> cells;
    int lengthColumn = 4;       // sheet column of the length in the total row
    std::function<double(const QStringList &row)> rowLength; // a row's length as summed for the total
    int labelColumn = 6;        // sheet column of the level labels
    QStringList levelLabels;    // "6-20 кВ", "35-60 кВ", ...
    bool labelBordered = false; // the labels take their row's borders (else no border)
    QVector<bool> roundLevel = {true, true, true, true}; // level values rounded to two decimals
    int labelMergeLast = 5;     // the row of the first level is merged from column 1 to this column
                                // around its label, then unmerged
};

// Fills the selected sheet through the shared table writer
// (core::fillTableSheet). First every merged range from firstRow down in the
// module's columns is removed and those columns are emptied down to the
// sheet's last used row, so nothing of an earlier, longer table remains.
void fillSheet(QXlsx::Document &doc, const SheetLayout &layout, const core::Rows &rows, const Result &res);
// The whole sheet write: workbook from com_xls, the layout's sheet, header
// cells, fillSheet, save.
core::SheetWrite writeSheet(const SheetLayout &layout, const QString &nob, const QString &ao, int tper, int god,
                            const core::Rows &rows, const Result &res, QString *workbookName = nullptr);

} // namespace line
