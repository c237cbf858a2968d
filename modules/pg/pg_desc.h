#pragma once
// Ice melting: input table (" K=" and the closing "' >"), results element PG, archive.
#include "linedesc.h"

namespace pgdesc {

// Columns of the table, in file order.
enum Col { NAMES = 0, UNOM, K, TIP, UNOM2, W, ColumnCount };

const core::ModuleDesc &desc();

} // namespace pgdesc
