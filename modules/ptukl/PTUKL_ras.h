#pragma once
// Losses in the insulation of cable lines: the calculation over the table
// rows (cell texts in the column order of ptukldesc::Col), and the layouts of
// its report page and sheet "КЛ" (line::reportPage, line::writeSheet). No
// window here: the dialog collects the rows and shows the row message.
#include "core/tablefile.h"
#include "linecalc.h"
#include "linereport.h"

namespace kl {

// Annual loss in the insulation of one km of cable, thousand kWh per km and
// year, for a nominal voltage in kV and a conductor section in mm²; 0 where
// the norm table has none or the voltage or section is not one of its own.
double norm(int unom, int section);
// Reporting level of a nominal voltage (none for a voltage outside the list).
line::Level levelOf(int unom);

// The loss of every row and the fifteen results of PTUKL for period tper
// (1..13) of year god. The first row that cannot be calculated stops it with
// its message, the row counted from 1: "Проверьте исходные данные в строке "
// for a length that is zero, negative or no finite number, an empty or
// unknown section or voltage, or figures that are not finite; "Кабель строки
// " ... " в справочнике отсутствует." when the norm table has no norm.
line::Result calculate(const core::Rows &rows, int tper, int god);

const line::PageLayout &pageLayout();
const line::SheetLayout &sheetLayout();

} // namespace kl
