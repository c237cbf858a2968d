#pragma once
// The instrument-transformer table as data: its five columns, their item
// lists and texts, its 61 result names, the 19 the archive reads and its texts.
#include "core/moduledesc.h"

namespace pitdesc {

// The description (built once).
const core::ModuleDesc &desc();

} // namespace pitdesc
