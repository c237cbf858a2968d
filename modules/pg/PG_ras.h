#pragma once
// Energy spent on melting ice off the wires of overhead lines: the
// calculation over the table rows (cell texts in the column order of
// pgdesc::Col). No window here: the dialog collects the rows, calls PG_ras()
// and shows the row message; the report page and the sheet "Пл.гол" are
// line::reportPage and line::writeSheet with the layouts below.
#include "core/tablefile.h"
#include "linecalc.h"
#include "linereport.h"

namespace ice {

// Reporting level of the voltage cell ("6-20", "35", "110", "220"); none for
// "330" or an empty cell.
line::Level levelOf(const QString &unom2);

// The loss of every row and the fifteen results of PG for period tper
// (1..13). A row's own W replaces the norm; every row has a band of ±20 %.
// The first row that cannot be calculated stops it, the row counted from 1:
// "Проверьте исходные данные в N строке" (no W and no wire set or length, or
// figures that are not finite numbers), "Задайте стенку гололеда в N строке"
// (no ice-wall class).
line::Result PG_ras(const core::Rows &rows, int tper);

// The yearly ice-melting norm per km, thousand kWh, of wire set j (1..17,
// the position in the wire-set list) and ice-wall class k (1..8); 0 outside.
double meltNorm(int j, int k);

// The page and sheet layouts of the module.
const line::PageLayout &pageLayout();
const line::SheetLayout &sheetLayout();

} // namespace ice
