#pragma once
// Corona: input table, results element PK (nine attributes written, fifteen read back), archive.
#include "linedesc.h"

namespace pkdesc {

// Columns of the table, in file order.
enum Col { NAME = 0, UNOM, SF, L, NL, TD, TS, TI, OTKL, KONSTR, ColumnCount };

const core::ModuleDesc &desc();

} // namespace pkdesc
