#pragma once
// The shunt-reactor table as data: its six columns, their item lists and
// texts, the pieces of its files, its results and archive names and texts.
#include "core/moduledesc.h"

namespace pshrdesc {

// Column indexes of the table (the calculation's shr::Col).
enum Column { NAMES = 0, NR, SN, UNOM, TR, UNOM2, ColumnCount };

const core::ModuleDesc &desc();

} // namespace pshrdesc
