#pragma once
// The arc-suppression-reactor transformer table as data: its six columns,
// their item lists and texts, the pieces of its files and its result names.
#include "core/moduledesc.h"

namespace ptdgrdesc {

// The description (built once). The type column's lists are empty here: the
// dialog takes them from the transformer reference book.
const core::ModuleDesc &desc();

} // namespace ptdgrdesc
