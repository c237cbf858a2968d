#pragma once
// The compensator table as data: its eight columns, their item lists and
// texts, the conversions of its number columns on saving, the pieces of its
// files, its 16 result names and its 16 archive names.
#include "core/moduledesc.h"

namespace pirmdesc {

// The description (built once).
const core::ModuleDesc &desc();

// Texts of the dialog's own messages.
extern const char *const zeroCopyFailed;  // results file not created from its template
extern const char *const zeroWriteFailed; // zeros not written

} // namespace pirmdesc
