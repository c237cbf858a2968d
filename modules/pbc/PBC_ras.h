#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// calculation over the rows of the table, its report page and its module
// sheet "БСК". No window here: the dialog `pbc` collects the rows, calls
// these functions and shows the messages.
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

// The module's rounding (half away from zero on the fraction).
double round(double x, int n);

struct RowError {
    int row = -1; // 0-based table row
    QString text;
};

struct Result {
    bool ok = false;
    RowError error;          // when !ok
    core::LevelTotals t;     // per-row losses and the sums; on a stop the rows before it
    QVector<double> values;  // the 16 values of resultNames(); empty on a stop
};

// Specific loss of a kind: 0.003 for "БСК", 0.006 for any other text.
double specificLoss(const QString &tip);
Result calculate(const core::Rows &rows);

struct Page {
    QString title;   // "Потери в батареях конденсаторов "
    QString caption; // "май 2024 года"
    QStringList rows;
};
Page reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// Fills the selected sheet "БСК" below its headings.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace bsk
