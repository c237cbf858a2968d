/*
 * Computes capacitor-bank losses row by row and lays out their report page and sheet "БСК" through
 * the shared line layouts. calculate turns each row's hours, power and kind into a loss with low
 * and high bounds, then passes them with the row's voltage level to line::addRow. reportPage and
 * fillSheet take the rows together with that Result.
 */
#include "PBC_ras.h"

#include "core/moduledesc.h"
#include "core/numbers.h"
#include "linereport.h"

namespace bsk {

namespace {

const int kSpread = 6; // every row: a band of +-12 %

double power(const QStringList &row)
{
    return core::pointNumber(row.value(SN));
}

} // namespace

QStringList resultNames()
{
    return core::levelResultNames(QStringLiteral("pbc"));
}

double specificLoss(const QString &tip)
{
    return tip == QStringLiteral("БСК") ? 0.003 : 0.006;
}

Result calculate(const core::Rows &rows)
{
    Result res;
    double ssn = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int hours = core::wholeNumber(row.value(T));
        // Example: 1000 hours, 10 in SN, kind "БСК": 1000 × 10 × 0.003 = 30; the bounds below give
        // 33.6 and 26.4.
        const double dw1 = hours * (power(row) * specificLoss(row.value(TIP)));
        const double dwmx1 = (1 + 0.02 * kSpread) * dw1;
        const double dwmn1 = (1 - 0.02 * kSpread) * dw1;
        // A false return from addRow ends the loop and returns res before its values and ok are
        // set.
        if (!line::addRow(res, i, line::levelOf(row.value(UNOM2)), dw1, dwmn1, dwmx1, power(row), ssn))
            return res;
    }
    // The sums' values, then ssn rounded to two decimals as the last value.
    res.values = res.sums.values() << core::roundFrac(ssn, 2);
    res.ok = true;
    return res;
}

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    line::PageLayout l;
    l.title = QStringLiteral("Потери в батареях конденсаторов ");
    l.headers = QStringList{"N п/п", "Подстанция", "Тип КУ", "Мощность<br>КУ,Мвар", "Число часов<br>работы КУ",
                            "U отчета"};
    l.totalSpan = 3;
    l.afterLength = QStringLiteral("<th> </th> <th> </th>");
    l.levelSpan = 4;
    l.levelLabels = QStringList{"<br>6-10 кВ", "<br>           35 кВ          ", "<br>           110 кВ         ",
                                "<br>           220 кВ          "};
    // The power column fills the shared layout's length column and is read as a point number.
    l.lengthColumn = SN;
    l.length = &core::pointNumber;
    return line::reportPage(l, rows, res, tper, god);
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    line::SheetLayout l;
    l.sheet = QStringLiteral("БСК");
    l.columns = 9;
    // Hours are written as a whole number; the other cells keep their text.
    l.cells = [](const QStringList &row) {
        return QVariantList{row.value(NAMES), row.value(TIP), row.value(SN), core::wholeNumber(row.value(T)),
                            row.value(UNOM2)};
    };
    l.lengthColumn = 4;
    l.rowLength = &power;
    l.labelColumn = 5;
    l.levelLabels = QStringList{"6-10 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    l.labelMergeLast = 4;
    line::fillSheet(doc, l, rows, res);
}

} // namespace bsk
