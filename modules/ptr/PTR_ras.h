#pragma once
// Load losses in current-limiting reactors: the calculation over the rows of
// the table, its report page and its module sheet "ТР". No window here: the
// dialog `ptr` collects the rows, calls these functions and shows the
// messages.
#include "core/calcresult.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "core/tablesheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reactor {

// Cells of one table row, in column order.
enum Col { NAMES = 0, TIP, IM, IN, DP, X, NF, KZ, TGF, W, UNOM2, ColumnCount };

// The 16 attributes of the results element "PTR": ptr ... ptrmx220, ssn.
QStringList resultNames();
// The 15 losses zeroed by "Обнулить результаты" (ssn is kept).
QStringList zeroNames();
// The archive's REZ names, by position: sdw ... sdwmx5, ssn.
QStringList archiveNames();

// The module's rounding (half away from zero on the fraction).
double round(double x, int n);

// Sums of the calculation, kept in single precision (sdw ... sdwmx5).
struct Totals : core::LevelTotalsF {
    float snf = 0; // three-phase groups of all rows
};

// Per-row losses, the 16 values of resultNames() (empty on a stop) or the
// first row that stops the calculation: an information box without parent,
// title " ", "Проверьте исходные данные в строке " + the row counted from 1.
struct Result : core::CalcResult {
    Totals t;
};

// The calculation over the table rows for period tper (1..13) of year god.
// Whole-number cells (U, I, N) and single-precision cells (P, K, tg, W) are
// read with a point only; a text that is no number of its kind reads 0.
Result calculate(const core::Rows &rows, int tper, int god);

// The report page: title, period caption and the rows for HtmlView::HtmlBody.
core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// The sheet's name: "ТР".
QString sheetName();
// The sheet's table: the row cells, the groups' total, the level labels' column.
const core::TableSheet &sheetLayout();
// Fills the selected sheet: data rows from row 6, the total and four level
// rows; what an earlier, longer table left below is cleared.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace reactor
