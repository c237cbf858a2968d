#pragma once
// The capacitor-bank table as data: its five columns, their item lists and
// texts, the pieces of its files, its results and archive names and texts.
#include "core/moduledesc.h"

namespace pbcdesc {

// Column indexes of the table (the calculation's bsk::Col).
enum Column { NAMES = 0, TIP, SN, T, UNOM2, ColumnCount };

const core::ModuleDesc &desc();

} // namespace pbcdesc
