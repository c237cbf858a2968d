#pragma once
// Losses in shunt reactors: the calculation over the rows of the table (a
// loss power by nominal voltage, the hours of work, a band narrowing with the
// number of three-phase groups), its report page and its module sheet "ШР",
// on the shared level sums and reports of modules/common. No window here: the
// dialog `pshr` collects the rows and calls these functions.
#include "core/calcresult.h"
#include "core/tablefile.h"
#include "linecalc.h"
#include "qxlsx.h"

#include <QString>
#include <QStringList>

namespace shr {

// Cells of one table row, in column order.
enum Col { NAMES = 0, NR, SN, UNOM, TR, UNOM2, ColumnCount };

// The 16 attributes of the results element "PSHR": pshr, pshrmn, pshrmx, the
// same with 6, 35, 110, 220, then ssn.
QStringList resultNames();

// Loss power of a reactor group in kW by the nominal voltage of its network,
// one for every item of the voltage list ("6-20" 10.5, "35" 6, "110" 5.4,
// "220" and "330" 4.7); false for any other text.
bool lossPower(const QString &unom, double *dp);

// Per-row losses, the 16 values and the sums, or the row that stops it.
using Result = line::Result;
Result calculate(const core::Rows &rows);

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// Fills the selected sheet "ШР" below its headings.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace shr
