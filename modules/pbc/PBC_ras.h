#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// calculation over the rows of the table, its report page and its module
// sheet "БСК", on the shared level sums and reports of modules/common. No
// window here: the dialog `pbc` collects the rows and calls these functions.
#include "core/calcresult.h"
#include "core/tablefile.h"
#include "linecalc.h"
#include "qxlsx.h"

#include <QString>
#include <QStringList>

namespace bsk {

// Cells of one table row, in column order.
enum Col { NAMES = 0, TIP, SN, T, UNOM2, ColumnCount };

// The 16 attributes of the results element "PBC": pbc, pbcmn, pbcmx, the
// same with 6, 35, 110, 220, then ssn.
QStringList resultNames();

// Specific loss of a kind: 0.003 for "БСК", 0.006 for any other text.
double specificLoss(const QString &tip);

// Per-row losses, the 16 values and the sums, or the row that stops it.
using Result = line::Result;
Result calculate(const core::Rows &rows);

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// Fills the selected sheet "БСК" below its headings.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace bsk
