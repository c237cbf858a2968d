#pragma once
// The current-limiting-reactor table as data: its eleven columns, their
// texts, the pieces of its files and its result names.
#include "core/moduledesc.h"

namespace ptrdesc {

// The description (built once).
const core::ModuleDesc &desc();

// The energy exchange workbook of the W column.
extern const char *const energyBook; // "enerptr.xlsx"

} // namespace ptrdesc
