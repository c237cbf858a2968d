#pragma once
// The current-limiting-reactor table as data: its eleven columns (numeric
// ones converted on saving), the pieces of its files, its result, archive and
// zeroing names, its texts and its energy exchange workbook "enerptr.xlsx".
#include "core/moduledesc.h"

namespace ptrdesc {

// The description (built once).
const core::ModuleDesc &desc();

} // namespace ptrdesc
