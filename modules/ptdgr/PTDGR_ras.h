#pragma once
// No-load losses in the transformers of arc-suppression reactors: the
// calculation over the rows of the table with the no-load loss of each type
// from the transformer reference book, its report page and its module sheet
// "Дуг.Р". No window here: the dialog `ptdgr` collects the rows, calls these
// functions and shows the messages.
#include "core/calcresult.h"
#include "core/katalog.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "core/tablesheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace dgr {

// Cells of one table row, in column order.
enum Col { NAME = 0, UNOM, TIP, K, OTKL, UNOM2, ColumnCount };

// The 16 attributes of the results element "PTDGR": ptdgr ... ptdgrmx220, ssk.
QStringList resultNames();
// The 15 losses zeroed by "Обнулить результаты" (ssk is kept).
QStringList zeroNames();
// The archive's REZ names, by position: sdw ... sdwmx5, ssn (ssk is archived as ssn).
QStringList archiveNames();

double round(double x, int n);

// Sums of the calculation, kept in single precision (sdw ... sdwmx5).
struct Totals : core::LevelTotalsF {
    int ssk = 0; // transformers of all rows
};

// Per-row losses, the 16 values of resultNames() (empty on a stop) or the
// first row that stops the calculation: the book's warnings (dialog as
// parent, empty title), the off-days box and a loss that is no finite number
// (information, no parent, title " "); each names the row counted from 1.
struct Result : core::CalcResult {
    Totals t;
};

// The calculation over the table rows for period tper of year god; `lookup`
// gives the no-load loss PX of a (nominal voltage, type) pair from the book.
// K and OTKL are whole numbers; anything else reads 0.
Result calculate(const core::Rows &rows, int tper, int god, const core::TrLookupFn &lookup);

// The lead of the type list's warning when the book is not well-formed.
QString listErrorLead();

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// The sheet's name: "Дуг.Р".
QString sheetName();
// The sheet's table: the row cells, the transformers' total, the level labels' column.
const core::TableSheet &sheetLayout();
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace dgr
