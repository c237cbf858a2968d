/*
 * Calculates losses in shunt reactors row by row. lossPower maps the nominal-voltage item to a kW
 * norm, and that norm times the hours of work gives thousand kWh. The band around it narrows with
 * the square root of the group count. line::addRow keeps the per-row values, the level sums and
 * the power sum ssn. reportPage and fillSheet only describe layouts for the shared line:: writers,
 * and both read the SN cell as the power through pointNumber. The first row that fails stops the
 * calculation, leaving res.ok false.
 */
#include "PSHR_ras.h"

#include "core/moduledesc.h"
#include "core/numbers.h"
#include "linereport.h"

#include <cmath>

namespace shr {

namespace {

// The SN cell as a decimal number. It feeds ssn, the report's "length" total and the sheet's total
// column.
double power(const QStringList &row)
{
    return core::pointNumber(row.value(SN));
}

} // namespace

QStringList resultNames()
{
    return core::levelResultNames(QStringLiteral("pshr"));
}

// The match is on the exact text. An empty cell or "6-10" returns false and leaves *dp unchanged.
bool lossPower(const QString &unom, double *dp)
{
    // The 6-20 kV item takes the norm of a three-phase 6-10 kV group; 330 kV,
    // which the norms do not list, that of 220 kV.
    static const struct {
        const char *unom;
        double dp;
    } norms[] = {{"6-20", 10.5}, {"35", 6}, {"110", 5.4}, {"220", 4.7}, {"330", 4.7}};
    for (const auto &n : norms) {
        if (unom == QLatin1String(n.unom)) {
            *dp = n.dp;
            return true;
        }
    }
    return false;
}

Result calculate(const core::Rows &rows)
{
    Result res;
    double ssn = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int nr1 = core::wholeNumber(row.value(NR));
        const int t1 = core::wholeNumber(row.value(TR));
        double norm = 0;
        // The voltage is checked before the group count, so a row failing both gets the voltage
        // message.
        if (!lossPower(row.value(UNOM), &norm)) {
            res.error = core::rowError(
                i, QStringLiteral("Не выбрано номинальное напряжение сети в строке %1. Расчет не выполнен.").arg(i + 1));
            return res;
        }
        if (nr1 < 1) {
            res.error = core::rowError(i, QStringLiteral("Число 3-фазных групп в строке %1 должно быть целым числом "
                                                         "не меньше 1. Расчет не выполнен.")
                                              .arg(i + 1));
            return res;
        }
        // The hours times the loss power in single precision, then in
        // thousand kWh; the band +-12/sqrt(groups) per cent.
        const float dp = static_cast<float>(norm);
        const float tdp = static_cast<float>(t1) * dp;
        const double dw1 = static_cast<double>(tdp) * 0.001;
        const double d = 6 / std::sqrt(static_cast<double>(nr1));
        const double dwmx1 = (1 + 0.02 * d) * dw1;
        const double dwmn1 = (1 - 0.02 * d) * dw1;
        // The row's level comes from the report voltage UNOM2, not from UNOM. A false from addRow
        // returns res as addRow left it.
        if (!line::addRow(res, i, line::levelOf(row.value(UNOM2), true), dw1, dwmn1, dwmx1, power(row), ssn))
            return res;
    }
    // The level sums' values are followed by ssn rounded to two decimals, which gives the 16
    // values of resultNames().
    res.values = res.sums.values() << core::roundFrac(ssn, 2);
    res.ok = true;
    return res;
}

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    line::PageLayout l;
    l.title = QStringLiteral("Потери электроэнергии в шунтирующих реакторах ");
    l.headers = QStringList{"N п/п", "Подстанция", "Число 3-фазных<br>групп", "Мощность реакторов<br>или группы,МВА",
                            "U ном.<br>сети,кВ", "Число час<br>работы", "U отчета<br>кВ"};
    l.totalSpan = 3;
    l.afterLength = QStringLiteral("<th> </th> <th> </th> <th> </th>");
    l.levelSpan = 5;
    l.levelLabels = QStringList{"<br>6-10 кВ", "<br>           35 кВ          ", "<br>           110 кВ         ",
                                "<br>           220 кВ          "};
    l.lengthColumn = SN;
    // With SN as the length column and pointNumber as the reader, the report's length total is the
    // reactors' power sum.
    l.length = &core::pointNumber; // the decimal power sum, as ssn
    return line::reportPage(l, rows, res, tper, god);
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    // The six cells fill columns 1 to 6 of the sheet "ШР". The power total goes into column 4, and
    // the level labels go into column 6.
    line::SheetLayout l;
    l.sheet = QStringLiteral("ШР");
    l.columns = 10;
    l.cells = [](const QStringList &row) {
        return QVariantList{row.value(NAMES), core::wholeNumber(row.value(NR)), power(row), row.value(UNOM),
                            core::wholeNumber(row.value(TR)), row.value(UNOM2)};
    };
    l.lengthColumn = 4;
    l.rowLength = &power;
    l.labelColumn = 6;
    l.levelLabels = QStringList{"6-20 кВ", "35 кВ", "110 кВ", "220-330 кВ"};
    l.labelMergeLast = 5;
    line::fillSheet(doc, l, rows, res);
}

} // namespace shr
