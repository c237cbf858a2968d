#pragma once
// Insulator leakage of overhead lines: input table, results element PTUVL, archive.
#include "linedesc.h"

namespace ptuvldesc {

// Columns of the table, in file order.
enum Col { NAMES = 0, UNOM, K, TD, TS, OTKL, ColumnCount };

const core::ModuleDesc &desc();

} // namespace ptuvldesc
