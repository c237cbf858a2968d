#pragma once
// Leakage over the insulators of overhead lines: the calculation over the
// table rows (cell texts in the column order of ptuvldesc::Col). No window
// here: the dialog collects the rows, calls calculate() and shows the row
// message; the report page and the sheet are line::reportPage and
// line::writeSheet with the ptuvl layouts below.
#include "core/tablefile.h"
#include "linecalc.h"
#include "linereport.h"

namespace uvl {

// Voltage index 1..10 of a nominal voltage in kV (6 ... 330); 0 for any other.
int voltageIndex(int unom);
// Reporting level of a voltage index (none for 0).
line::Level levelOf(int index);

// The loss of every row and the fifteen results of PTUVL, for period tper
// (1..13) of year god in climate zone `zone` (above 7 taken as 1). The first
// row that cannot be calculated stops it with the row message (counted from 1):
// zero or negative length, a voltage outside the index table, a zone below 1,
// or figures that are not finite.
line::Result calculate(const core::Rows &rows, int tper, int god, int zone);

// The page and sheet layouts of the module.
const line::PageLayout &pageLayout();
const line::SheetLayout &sheetLayout();

} // namespace uvl
