#pragma once
// The auxiliary-consumption table as data: its nine columns, their item
// lists and texts, the pieces of its files and its 31 result names.
#include "core/moduledesc.h"

namespace ptsnedesc {

// Column indexes of the table.
enum Column { NAME = 0, UNOM, TIP, ST, KZ, TG, W, UNOM2, OTKL, ColumnCount };

// The description (built once). The type column's lists are empty here: the
// dialog takes them from the transformer reference book.
const core::ModuleDesc &desc();

// The 31 attributes of the results element PTSNE, in calculation order; the
// archive's REZ element carries the same names.
const QStringList &resultNames();

} // namespace ptsnedesc
