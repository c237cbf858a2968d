#pragma once
// Corona losses of overhead lines of 110 to 330 kV: the calculation over the
// table rows (cell texts in the column order of pkdesc::Col), its report page
// and its sheet "Корона". No window here: the dialog collects the rows,
// calls PK_ras() and shows the row message.
//
// The row losses and every sum are single-precision numbers, the squared
// spreads are summed in double precision.
#include "core/calcresult.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "linecalc.h"
#include "linereport.h"

#include <QString>

namespace corona {

// A table row as the calculation and the sheet read it.
struct RowData {
    QString name;
    QString konstr;  // construction type ("" for a blank combo)
    double unom = 0; // working voltage, kV (a whole number, else 0)
    double sf = 0;   // total phase section, read in single precision (a comma is a point)
    double l = 0;    // length, km, likewise
    int nl = 0;      // number of lines (whole)
    double td = 0;   // humidity, snow and hoarfrost shares, percent
    double ts = 0;
    double ti = 0;
    int otkl = 0;    // days out of service (whole)
};
RowData readRow(const QStringList &row);

// Position 1..12 of a construction text among the twelve types; 1 when the
// text is blank or not among them.
int typeNumber(const QString &konstr);
// Voltage class 110, 154, 220 or 330 of a working voltage (Uc / 1.18 < U <
// 1.18 Uc); 0 when it lies in no class band.
int voltageClass(double unom);

// Totals of all rows (0), of the 110 kV level (1: classes 110 and 154) and
// of the 220 kV level (2: classes 220 and 330).
struct Sums {
    float sdw[3] = {0, 0, 0};
    float sdwmn[3] = {0, 0, 0};
    float sdwmx[3] = {0, 0, 0};
};

struct Result {
    line::Result base; // per-row losses, the row error, the nine values of PK
    Sums sums;
};

// The losses of every row and the nine results of PK (pk, pkmn, pkmx, then
// the 110 kV and the 220 kV level) for period tper (1..13) of year god in
// climate zone `zona` (1..7). The first row that cannot be calculated stops
// it with its message, the row counted from 1: a working voltage below 70
// (an information box over the dialog), fewer than one line, a section below
// 1, or figures that are not finite numbers (boxes without a parent).
Result PK_ras(const core::Rows &rows, int tper, int god, int zona);

// The report page of the last calculation.
core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// Fills the selected sheet "Корона" (table rows from line 6, "ИТОГО:" and
// the two level rows below them). Every merged range from line 6 down in
// columns 1 to 14 is removed first and those columns are emptied down to the
// sheet's last used line.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);
// The whole sheet write: workbook from com_xls, header cells, fillSheet, save.
core::SheetWrite writeSheet(const QString &nob, const QString &ao, int tper, int god, const core::Rows &rows,
                            const Result &res, QString *workbookName = nullptr);

} // namespace corona
