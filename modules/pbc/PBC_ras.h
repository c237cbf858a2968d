#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// calculation over the rows of the table, its report page and its module
// sheet "БСК". No window here: the dialog `pbc` collects the rows, calls
// these functions and shows the messages.
#include "core/calcresult.h"
#include "core/levelreport.h"
#include "core/losslevels.h"
#include "core/tablefile.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace bsk {

// Cells of one table row, in column order.
enum Col { NAMES = 0, TIP, SN, T, UNOM2, ColumnCount };

// The 16 attributes of the results element "PBC": pbc, pbcmn, pbcmx, the
// same with 6, 35, 110, 220, then ssn.
QStringList resultNames();

// Per-row losses, the 16 values, the sums, or the row that stops it.
using Result = core::LevelResult;

// Specific loss of a kind: 0.003 for "БСК", 0.006 for any other text.
double specificLoss(const QString &tip);
Result calculate(const core::Rows &rows);

using Page = core::ReportPage;
Page reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// Fills the selected sheet "БСК" below its headings.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace bsk
