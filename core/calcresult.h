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
