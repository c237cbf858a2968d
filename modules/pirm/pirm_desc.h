#pragma once
// The compensator table as data: its eight columns, their item lists and
// texts, the conversions of its number columns on saving, the pieces of its
// files, its 16 result names and its 16 archive names.
#include "core/moduledesc.h"

namespace pirmdesc {

// The description (built once).
const core::ModuleDesc &desc();

} // namespace pirmdesc
