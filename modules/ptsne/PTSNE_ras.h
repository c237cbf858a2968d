#pragma once
// Losses in the auxiliary transformers of the substations (ТСН) and the
// actual auxiliary consumption: the calculation over the rows of the table,
// its report page and its module sheet "ТСН". No window here: the dialog
// `ptsne` collects the rows, calls these functions and shows the messages.
//
// ptsne::on_ptsne_ras_clicked() runs them on the road of "Расчет"
// (TableModule::calculate): tsn::calculate on the rows, then fillSheet
// (sheet "ТСН") and reportPage. The archive (wrToXMLArx) writes the rows,
// res.dw1v/dwmn1v/dwmx1v and the 31 values read back from "PTSNE" under
// tsn::resultNames().
#include "core/calcresult.h"
#include "core/reportbook.h"
#include "core/tablefile.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace tsn {

// Cells of one table row, in column order.
enum Col { NAME = 0, UNOM, TIP, ST, KZ, TG, W, UNOM2, OTKL, ColumnCount };

// The 31 attributes of the results element "PTSNE", in the order written;
// the archive's REZ line carries the same names in the same order.
QStringList resultNames();

// The module's rounding: i = trunc(x) (64-bit), f = x - i,
// i + trunc(10^n f + 0.5 k) / 10^n with k = -1 for x < 0 else 1.
double round(double x, int n);

// Type name normalisation for the look-up: every blank removed
// ("TM 630 10" -> "TM63010", "TM 1000/10" -> "TM1000/10").
QString delProb(const QString &tips);
// Cyrillic "Т" as first and "М" as second letter become the Latin T and M.
QString latinTM(const QString &tip);
// Both sides of the comparison: delProb(latinTM(name)).
QString typeKey(const QString &tip);

// Transformer parameters from the reference book.
struct TrParams {
    double r = 0;   // R, Ohm
    double pxx = 0; // PX, kW
    int s = 0;      // S, kVA
};
struct TrLookup {
    enum Status { Found, CannotOpen, XmlError, NotFound };
    Status status = NotFound;
    TrParams p;
    QString message; // Russian text of the box when not Found
};
// (row's nominal-voltage text, row's type) -> parameters; the last matching
// entry of the book wins.
using TrLookupFn = std::function<TrLookup(const QString &unom, const QString &tip)>;
// Reads the book file (default "kat_tr.xml" in the working directory) at its
// first call and keeps it; make a new look-up for every calculation.
TrLookupFn bookLookup(const QString &fileName = QStringLiteral("kat_tr.xml"));

// The first row that stops the calculation.
using RowError = core::RowError;

// Sums of the calculation, in thousand kWh. The float members are kept in
// single precision (updated in double, stored back); the level sums over all
// rows (sdw2 ... sdwmx5) are double.
struct Totals {
    float sdw = 0, sdwmn = 0, sdwmx = 0, ssn = 0;
    float ssn1 = 0, sdw11 = 0, sdwmn11 = 0, sdwmx11 = 0;
    float ssn2 = 0, sdw21 = 0, sdwmn21 = 0, sdwmx21 = 0;
    float ssn_6 = 0, ssn_35 = 0, ssn_110 = 0, ssn_220 = 0;
    // rows metered on "НН", per level 6-20, 35, 110, 220
    float sdw2n = 0, sdwmn2n = 0, sdwmx2n = 0;
    float sdw3n = 0, sdwmn3n = 0, sdwmx3n = 0;
    float sdw4n = 0, sdwmn4n = 0, sdwmx4n = 0;
    float sdw5n = 0, sdwmn5n = 0, sdwmx5n = 0;
    // all rows of a level
    double sdw2 = 0, sdwmn2 = 0, sdwmx2 = 0;
    double sdw3 = 0, sdwmn3 = 0, sdwmx3 = 0;
    double sdw4 = 0, sdwmn4 = 0, sdwmx4 = 0;
    double sdw5 = 0, sdwmn5 = 0, sdwmx5 = 0;
};

// dw1v, dwmn1v, dwmx1v per row, round(x, 2); values: the 31 values of
// resultNames(), round(x, 2), empty on a stop.
struct Result : core::CalcResult {
    int days = 0;             // days of the period
    Totals t;
};

// The calculation over the table rows for period tper (1..13) of year god.
Result calculate(const core::Rows &rows, int tper, int god, const TrLookupFn &lookup);

// Texts of the two results-file failures of the calculation.
QString copyRezFailedText();  // "Ошибка копирования файла результата в ptsne_ras"
QString writeRezFailedText(); // "Ошибка записи файла результата расчета в xml-файл результата (ptsne_ras)"

// The report page: title "Потери в трансформаторах собственных нужд ",
// caption "май 2024 года" and the rows for HtmlView::HtmlBody.
using Page = core::ReportPage;
Page reportPage(const core::Rows &rows, const Result &res, int tper, int god);

// The sheet's name: "ТСН".
QString sheetName();
// Fills the selected sheet (data rows from row 6, the eight summary rows,
// old rows cleared, merged ranges of earlier runs removed).
void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res);
// The whole sheet write: workbook from com_xls, sheet "ТСН", header cells,
// fillSheet, save. The dialog reports nothing on failure.
core::SheetWrite writeSheet(const QString &nob, const QString &ao, int tper, int god, const core::Rows &rows,
                            const Result &res, QString *workbookName = nullptr);

} // namespace tsn
