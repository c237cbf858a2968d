#pragma once
// Cable insulation: input table, results element PTUKL, archive.
#include "linedesc.h"

namespace ptukldesc {

// Columns of the table, in file order.
enum Col { NAMES = 0, UNOM, F, L, OTKL, ColumnCount };

const core::ModuleDesc &desc();

} // namespace ptukldesc
