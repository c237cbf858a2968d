#pragma once
// Losses in instrument transformers, meters, HF-coupling devices, arresters
// and substation wires and buses: the calculation over the rows of the table
// (PIT_ras), its report page and its module sheet "ТТ,ТН,Сч и пр.". No window
// here: the dialog `pit` runs them on the road of "Расчет"
// (TableModule::calculate).
#include "core/calcresult.h"
#include "core/tablefile.h"
#include "core/tablesheet.h"

#include <QString>
#include <QStringList>

namespace QXlsx { class Document; }

namespace pitras {

// Cells of one table row, in column order.
enum Col { NAMES = 0, TIP, K, UNOM, UNOM2, ColumnCount };

// Item lists of the combo columns.
QStringList kinds();        // "ТТ", "ТН", "СОИ", "СОЭ", "УПВЧ", "ОПН", "РВ", "СТИ", "СТЭ", "СППС"
QStringList voltages();     // "0.4", "6", "10", "15", "20", "35", "60", "110", "154", "220", "330"
QStringList levelTexts();   // "0.4", "6-20", "35", "110", "220", "330"

// Kind groups, in the order of the results element and the reports, and the
// total after them.
enum Group { TT = 0, TH, Ch, Bh, Pn, Rv, PR, All, GroupCount };
// Reporting voltage levels: 0 = all levels, 1 = 0.4 kV ... 5 = 220 kV.
enum { LevelCount = 6 };

// The kind group of a kind text (trimmed), -1 when unknown.
int kindGroup(const QString &kind);
// The level of a reporting-voltage text: "0.4" 1, "6-20" 2, "35" 3, "110" 4,
// "220" and "330" 5; 0 for any other text (the row is in no level).
int levelOf(const QString &unom2);
// Specific loss (thousand kWh per unit and year) of a kind at a nominal
// voltage; false when either is not in its list.
bool specificLoss(const QString &kind, const QString &unom, double *norm);

// The module's rounding: half away from zero on the fraction.
double round(double x, int n);

struct Band {
    double mean = 0, min = 0, max = 0;
};

struct Result : core::CalcResult {
    int days = 0;
    double ssn = 0;                      // the counts of all rows
    Band g[GroupCount][LevelCount];      // g[group][level], unrounded
    // dw1v, dwmn1v, dwmx1v per row; values: the 61 of resultNames()
};

// The 61 attributes of the results element "PIT", in the order written.
QStringList resultNames();
// The 19 the archive reads back (pit ... pitmx220, ssn) and their REZ names.
QStringList archiveNames();
QStringList rezNames();

// The calculation over the table rows for period tper (1..13) of year god.
// Stops at the first row without a kind or a nominal voltage, with a
// negative count or with losses that are no number.
Result PIT_ras(const core::Rows &rows, int tper, int god);

// The report page.
core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god);
// Summary block of the page: label, then minimum, mean, maximum of the group
// and of each level 1..5.
void pechHTML(QStringList &out, const QString &nm, const Band (&levels)[LevelCount]);

// The sheet's name: "ТТ,ТН,Сч и пр.".
QString sheetName();
// The sheet's table rows: their cells, the blanking of the area below them.
const core::TableSheet &sheetLayout();
// Fills the selected sheet: table lines from line 6, the area below blanked,
// the eight summary blocks; merged ranges of earlier writes removed first.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace pitras
