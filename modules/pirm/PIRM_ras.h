#pragma once
// Losses in synchronous compensators and in generators run as compensators
// (СК): the calculation over the rows of the table, its report page and its
// module sheet "СК". No window here: the dialog `pirm` collects the rows,
// calls these functions and shows the messages.
#include "core/calcresult.h"
#include "core/numbers.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "core/tablesheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace irm {

// Cells of one table row, in column order.
enum Col { TX = 0, TIP, SN, TR, WQG, WQP, QM, UNOM2, ColumnCount };

// The 16 attributes of the results element "PIRM", in the order written:
// pirm, pirmmn, pirmmx, the same per level 6, 35, 110, 220, then ssn.
QStringList resultNames();
// The 15 loss attributes the zeroing sets to "0" (ssn is kept).
QStringList zeroNames();

// The module's rounding: i = trunc(x) (64-bit), f = x - i,
// i + trunc(10^n f + 0.5 k) / 10^n with k = -1 for x < 0 else 1.
double round(double x, int n);

// One table row as the calculation reads it (GetFromPIRM): SN, WQG, WQP and
// QM in single precision with a decimal comma read as a point, TR a whole
// number; a text that does not convert reads 0.
struct RowInput {
    QString tx, tip, unom2;
    float sn = 0, wqg = 0, wqp = 0, qm = 0;
    int tr = 0;
};
RowInput readRow(const QStringList &row);

// Highest rated power of the loss table, MVA.
constexpr float snLimit = 320.0f;
// Loss power dp (MW) at rated power sn (MVA): the table entry, or linear
// interpolation between its neighbours (below 5 MVA the first segment
// extended). Only for 0 < sn <= snLimit.
float lossPower(float sn);
// The machine-type coefficient; 0 for a type not in the list.
float typeFactor(const QString &tip);

using Sum = core::SumF; // s, mn, mx, q

// dw1v, dwmn1v, dwmx1v per row, round(x, 2); values: the 16 values of
// resultNames(), round(x, 2), empty on a stop. A row error is an information
// box titled " " without parent.
struct Result : core::CalcResult {
    float dw1 = 0, dwmn1 = 0, dwmx1 = 0; // the last row calculated
    Sum total;
    Sum level[4];  // 6-20, 35, 110, 220 kV
    float ssn = 0; // sum of the rated powers, MVA
};

// The calculation over the table rows for period tper (13: the year).
Result calculate(const core::Rows &rows, int tper);

// Texts of the results-file failures of the calculation.
QString copyRezFailedText();  // "Ошибка копирования файла результата в PIRM_ras"
QString writeRezFailedText(); // "Ошибка записи файла результата расчета в xml-файл результата (PIRM_ras)"

// The report page: title "Потери электроэнергии в синхронных компенсаторах и
// генераторах ", caption "май 2024 года" and the rows for HtmlView::HtmlBody.
using Page = core::ReportPage;
Page reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// The sheet's name: "СК".
QString sheetName();
// The sheet's table: the row cells as the calculation reads them, the level
// labels' column.
const core::TableSheet &sheetLayout();
// Fills the selected sheet: the rows from line 6, the total row and the four
// level rows below them; merged ranges and older lines below line 6 in
// columns 1 to 12 are removed first.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace irm
