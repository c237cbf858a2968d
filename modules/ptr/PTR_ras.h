#pragma once
// Load losses in current-limiting reactors: the calculation over the rows of
// the table, its report page and its module sheet "ТР". No window here: the
// dialog `ptr` collects the rows, calls these functions and shows the
// messages.
#include "core/reportbook.h"
#include "core/tablefile.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reactor {

// Cells of one table row, in column order.
enum Col { NAMES = 0, TIP, IM, IN, DP, X, NF, KZ, TGF, W, UNOM2, ColumnCount };

// The 16 attributes of the results element "PTR": ptr ... ptrmx220, ssn.
QStringList resultNames();
// The 15 losses zeroed by "Обнулить результаты" (ssn is kept).
QStringList zeroNames();
// The archive's REZ names, by position: sdw ... sdwmx5, ssn.
QStringList archiveNames();

// The module's rounding (half away from zero on the fraction).
double round(double x, int n);

// Cell readers of the calculation and the sheet: only a point is a decimal
// separator; a text that is not a number of the kind reads 0.
int wholeNumber(const QString &text);
float singleNumber(const QString &text);

// How the numeric columns are saved: a whole number in decimal, a single-
// precision number in the text stream's default form (0.70 -> 0.7,
// 123.4567 -> 123.457, 0.00001 -> 1e-05); a text that does not convert stays
// as typed.
QString saveWhole(const QString &text);
QString saveSingle(const QString &text);

struct RowError {
    int row = -1;   // 0-based table row
    QString text;   // "Проверьте исходные данные в строке 3"
};

// Sums of the calculation, kept in single precision.
struct Totals {
    float sdw = 0, sdwmn = 0, sdwmx = 0;
    float sdw2 = 0, sdwmn2 = 0, sdwmx2 = 0;
    float sdw3 = 0, sdwmn3 = 0, sdwmx3 = 0;
    float sdw4 = 0, sdwmn4 = 0, sdwmx4 = 0;
    float sdw5 = 0, sdwmn5 = 0, sdwmx5 = 0;
    float snf = 0;
};

struct Result {
    bool ok = false;
    RowError error;       // when !ok
    // per row, in table order, round(x, 2); on a stop only the rows before it
    QVector<double> dw1v, dwmn1v, dwmx1v;
    Totals t;
    QVector<double> values; // the 16 values of resultNames(); empty on a stop
};

// The calculation over the table rows for period tper (1..13) of year god.
Result calculate(const core::Rows &rows, int tper, int god);

// Texts of the two results-file failures of the calculation and of zeroing.
QString copyRezFailedText();
QString writeRezFailedText();
QString zeroCopyFailedText();
QString zeroWriteFailedText();

// The report page: title, period caption and the rows for HtmlView::HtmlBody.
struct Page {
    QString title;
    QString caption;
    QStringList rows;
};
Page reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// The sheet's name: "ТР".
QString sheetName();
// Fills the selected sheet: data rows from row 6, the total and four level
// rows; what an earlier, longer table left below is cleared.
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);

} // namespace reactor
