#pragma once
// What a module's calculation hands back to the road of "Расчет"
// (TableModule::calculate): per-row losses, the values of its results
// element, or the first row that stops it; and its report page.
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

// The first row that stops a calculation, and how its box looks.
struct RowError {
    enum Box { Information, Warning };
    int row = -1;            // 0-based table row; -1: none
    QString text;            // the message
    Box box = Information;
    QString title;           // window title: "" or " "
    bool parentless = false; // true: the box has no parent window
};

struct CalcResult {
    bool ok = false;
    RowError error;           // when !ok
    // per row, in table order, rounded to two decimals; on a stop only the
    // rows before it
    QVector<double> dw1v, dwmn1v, dwmx1v;
    QVector<double> values;   // the results element's values, in its names' order
};

// One reporting voltage level as a page or a sheet shows it under the total:
// its label and its minimum, mean and maximum.
struct LevelRow {
    QString label;
    double mn = 0, mean = 0, mx = 0;
};

// Loss sums kept in single precision: the total and the four reporting
// levels 6-20 kV (2), 35 kV (3), 110 kV (4) and 220 kV (5), each with its
// mean, minimum and maximum.
struct LevelTotalsF {
    float sdw = 0, sdwmn = 0, sdwmx = 0;
    float sdw2 = 0, sdwmn2 = 0, sdwmx2 = 0;
    float sdw3 = 0, sdwmn3 = 0, sdwmx3 = 0;
    float sdw4 = 0, sdwmn4 = 0, sdwmx4 = 0;
    float sdw5 = 0, sdwmn5 = 0, sdwmx5 = 0;

    // The 15 sums in the order of the generic results names (mean, minimum,
    // maximum of the total, then of each level), widened to double.
    QVector<double> values() const;
    // The four level rows with the labels given; each value widened to
    // double, and rounded to two decimals with `round` when one is given.
    QVector<LevelRow> levelRows(const QStringList &labels, double (*round)(double, int) = nullptr) const;
};

// The reporting voltage level a row's level text selects: "6-20" 0, "35" 1,
// "110" 2, "220" 3 (compared exactly); -1 for any other text ("330", empty),
// which counts in the total only.
int reportLevel(const QString &text);

// A row error with the information box, title " " and the dialog as parent.
RowError rowError(int row, const QString &text);

// True when every per-row loss and every value is a finite number.
bool allFinite(const CalcResult &r);

// A report page: title, period caption and the rows for HtmlView::HtmlBody.
struct ReportPage {
    QString title;
    QString caption;
    QStringList rows;
};

} // namespace core
