/*
 * Computes cable insulation losses row by row. A norm, found by section and voltage, is scaled to
 * the period's days less the days off and a length. A spread around it gives the minimum and
 * maximum, and each row is added to its reporting level through line::addRow. The first bad row
 * stops the run with its message. Only when every row passes are the results filled from the sums.
 * The file also builds, once each, the page and sheet layouts that the shared line report code
 * uses.
 */
#include "PTUKL_ras.h"

#include "core/numbers.h"
#include "core/periods.h"
#include "ptukl_desc.h"

#include <cmath>

namespace kl {

namespace {

const int kVoltages[6] = {6, 10, 20, 35, 110, 220};
const int kSections[16] = {10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300, 400, 500, 625, 800};

// Thousand kWh per km and year by section (rows) and voltage (columns); 0: no norm.
const double kNorm[16][6] = {
    {0.14, 0.33, 0, 0, 0, 0},          {0.17, 0.37, 0, 0, 0, 0},
    {0.26, 0.55, 1.18, 0, 0, 0},       {0.29, 0.68, 1.32, 0, 0, 0},
    {0.33, 0.75, 1.52, 0, 0, 0},       {0.42, 0.86, 1.72, 4.04, 0, 0},
    {0.55, 0.99, 1.92, 4.45, 0, 0},    {0.60, 1.08, 2.05, 4.66, 26.6, 0},
    {0.67, 1.17, 2.25, 5.26, 27.0, 0}, {0.74, 1.28, 2.44, 5.46, 29.1, 0},
    {0.83, 1.67, 2.80, 7.12, 32.4, 0}, {0.32, 1.39, 0, 0, 35.2, 80.0},
    {0, 0, 0, 0, 37.4, 90.0},          {0, 0, 0, 0, 44.4, 100.0},
    {0, 0, 0, 0, 49.3, 108.0},         {0, 0, 0, 0, 58.2, 120.0},
};

// Linear search; it returns -1 when the value is absent.
int indexOf(const int *list, int n, int value)
{
    for (int k = 0; k < n; ++k)
        if (list[k] == value)
            return k;
    return -1;
}

// A length as typed, decimal commas taken as points, in single precision.
float lengthOf(const QString &text)
{
    return core::toNumberF(text);
}

// The message counts rows from 1, so index 0 reads as row 1.
core::RowError checkRow(int i)
{
    return core::rowError(i, QStringLiteral("Проверьте исходные данные в строке ") + QString::number(i + 1));
}

} // namespace

// The norm is non-zero only when both the voltage and the section are in the lists. For example,
// norm(10, 50) gives c = 1 and r = 4, so 0.75.
double norm(int unom, int section)
{
    const int c = indexOf(kVoltages, 6, unom);
    const int r = indexOf(kSections, 16, section);
    return c < 0 || r < 0 ? 0.0 : kNorm[r][c];
}

line::Level levelOf(int unom)
{
    switch (unom) {
    case 6:
    case 10:
    case 20:
        return line::L6;
    case 35:
        return line::L35;
    case 110:
        return line::L110;
    case 220:
        return line::L220;
    default:
        return line::NoLevel;
    }
}

line::Result calculate(const core::Rows &rows, int tper, int god)
{
    line::Result res;
    // Days of the period, from the period number and the year.
    const int D = core::k_day(tper, god);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int U = core::wholeNumber(row.value(ptukldesc::UNOM));
        const int F = core::wholeNumber(row.value(ptukldesc::F));
        const float L = lengthOf(row.value(ptukldesc::L));
        const int otkl = core::wholeNumber(row.value(ptukldesc::OTKL));
        // No length (or one whose spread has no value), no section or a
        // voltage or section the norm table does not know.
        if (!(L > 0) || !std::isfinite(L) || F == 0 || indexOf(kVoltages, 6, U) < 0 ||
            indexOf(kSections, 16, F) < 0) {
            res.error = checkRow(i);
            return res;
        }
        const double t = norm(U, F);
        // The voltage and section can both be known while their cell is still 0. For example, 35
        // kV with 10 mm² gives kNorm[0][3] = 0.
        if (t == 0) {
            res.error = core::rowError(i, QStringLiteral("Кабель строки ") + QString::number(i + 1) +
                                              QStringLiteral(" в справочнике отсутствует."));
            return res;
        }

        // The int day count times a float length is float. The product is widened to double only
        // in dw.
        const float dayKm = (D - otkl) * L;
        const double dw = t * dayKm / 365;
        // When the spread is larger than the loss itself, it is replaced by 10. Example: U 10, F
        // 50, L 20, 31 days gives dw = 0.75*620/365 ≈ 1.274 and delta ≈ 9.47 > 1.274, so delta =
        // 10, dwmx ≈ 1.529 and dwmn ≈ 1.019. With U 110, F 240, L 10, 365 days, dw = 324 and delta
        // ≈ 11.32 is kept, so dwmx ≈ 397.4 and dwmn ≈ 250.6.
        double delta = 5 + 20 / std::sqrt(static_cast<double>(L));
        if (delta > dw)
            delta = 10;
        const double dwmx = (1 + 0.02 * delta) * dw;
        const double dwmn = (1 - 0.02 * delta) * dw;
        // When addRow refuses a row, the run reports it with the same input message as a bad row.
        if (!line::addRow(res, i, levelOf(U), dw, dwmn, dwmx)) {
            res.error = checkRow(i);
            return res;
        }
    }
    // The results are filled from the level sums only after every row has passed.
    res.values = res.sums.values();
    res.ok = true;
    return res;
}

const line::PageLayout &pageLayout()
{
    static const line::PageLayout p = [] {
        line::PageLayout l;
        l.title = QStringLiteral("Потери электроэнергии в изоляции кабельных линий ");
        l.headers = QStringList{QStringLiteral("N п/п"),             QStringLiteral("Наименование"),
                                QStringLiteral("U ном.<br>сети,кВ"), QStringLiteral("Сечение<br>мм в кв."),
                                QStringLiteral("Длина<br>линий,км"), QStringLiteral("Откл.<br>дней")};
        l.totalSpan = 4;
        l.afterLength = QStringLiteral("<th> </th>");
        l.levelSpan = 4;
        l.levelLabels = line::pageLevelLabels();
        l.lengthColumn = ptukldesc::L;
        // The page reads the length in double precision, while the sheet's cells and rowLength go
        // through lengthOf in single precision. The two can differ in the last digits.
        l.length = [](const QString &t) { return core::toNumber(t); };
        return l;
    }();
    return p;
}

const line::SheetLayout &sheetLayout()
{
    static const line::SheetLayout s = [] {
        line::SheetLayout l;
        l.sheet = ptukldesc::desc().sheetName;
        l.firstRow = 6;
        l.columns = 9;
        l.cells = [](const QStringList &row) {
            // Five cells per row: name, voltage, section, length rounded to 2 places, and days
            // off.
            return QVariantList{row.value(ptukldesc::NAMES), core::wholeNumber(row.value(ptukldesc::UNOM)),
                                core::wholeNumber(row.value(ptukldesc::F)),
                                core::roundFrac(static_cast<double>(lengthOf(row.value(ptukldesc::L))), 2),
                                core::wholeNumber(row.value(ptukldesc::OTKL))};
        };
        l.lengthColumn = 5;
        l.rowLength = [](const QStringList &row) { return static_cast<double>(lengthOf(row.value(ptukldesc::L))); };
        l.labelColumn = 5;
        l.levelLabels = QStringList{QStringLiteral("6,10,20 кВ"), QStringLiteral("35-60 кВ"),
                                    QStringLiteral("110-154 кВ"), QStringLiteral("220-330 кВ")};
        l.roundLevel = {true, false, false, false};
        l.labelMergeLast = 4;
        return l;
    }();
    return s;
}

} // namespace kl
