/*
 * Computes each overhead line group's insulator leakage loss and its spread, and describes how the
 * report page and the sheet show the rows. calculate() reads each row's cells by the ptuvldesc
 * column numbers and maps the nominal voltage to an index into the norm tables. It then picks one
 * of two methods and hands the row, with its level from levelOf(), to line::addRow. The first row
 * that fails a check, or that addRow refuses, ends the loop with ok still unset. Each layout is
 * built once and shared by reference.
 */
#include "PTUVL_ras.h"

#include "core/numbers.h"
#include "core/periods.h"
#include "ptuvl_desc.h"

#include <cmath>

namespace uvl {

namespace {

// The ten nominal voltages in kV; position s here is column s of dp1 and dp2, and voltageIndex()
// returns s + 1.
const int kVoltages[10] = {6, 10, 15, 20, 35, 60, 110, 154, 220, 330};

// Leakage power, kW per km: good weather, wet precipitation, fog; by voltage index.
const double dp1[3][10] = {
    {0.011, 0.017, 0.025, 0.033, 0.035, 0.044, 0.055, 0.063, 0.069, 0.103},
    {0.094, 0.153, 0.227, 0.302, 0.324, 0.408, 0.51, 0.587, 0.637, 0.953},
    {0.154, 0.255, 0.376, 0.507, 0.543, 0.68, 0.85, 0.978, 1.061, 1.587},
};

// Annual leakage loss, thousand kWh per km and year, by climate zone 1..7.
const double dp2[7][10] = {
    {0.21, 0.33, 0.48, 0.64, 0.69, 0.86, 1.08, 1.24, 1.35, 2.01},
    {0.22, 0.35, 0.52, 0.68, 0.73, 0.92, 1.15, 1.32, 1.44, 2.15},
    {0.28, 0.45, 0.67, 0.88, 0.95, 1.19, 1.49, 1.71, 1.86, 2.78},
    {0.31, 0.51, 0.75, 1.0, 1.07, 1.34, 1.68, 1.93, 2.1, 3.14},
    {0.27, 0.44, 0.65, 0.87, 0.92, 1.17, 1.46, 1.68, 1.82, 2.72},
    {0.22, 0.35, 0.52, 0.68, 0.73, 0.92, 1.15, 1.32, 1.44, 2.15},
    {0.16, 0.26, 0.39, 0.51, 0.55, 0.69, 0.86, 0.99, 1.08, 1.61},
};

// Monthly share of the annual value, percent, in single precision; index = period.
const float popr1[14] = {0.0f, 8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 8.3f, 8.3f, 8.4f, 100.0f};

// QStringList::value gives an empty string for a column the row does not have, so a short row
// reads as blanks.
QString cell(const QStringList &row, int c)
{
    return row.value(c);
}

} // namespace

// Linear search: 110 is found at position 6 and gives index 7, while 11 is not found and gives 0.
int voltageIndex(int unom)
{
    for (int s = 0; s < 10; ++s)
        if (kVoltages[s] == unom)
            return s + 1;
    return 0;
}

// Consecutive indices share a level: 1..4 give L6, 5..6 L35, 7..8 L110 and 9..10 L220; 0 and
// anything above 10 give NoLevel.
line::Level levelOf(int index)
{
    if (index >= 1 && index <= 4)
        return line::L6;
    if (index == 5 || index == 6)
        return line::L35;
    if (index == 7 || index == 8)
        return line::L110;
    if (index == 9 || index == 10)
        return line::L220;
    return line::NoLevel;
}

line::Result calculate(const core::Rows &rows, int tper, int god, int zone)
{
    line::Result res;
    // The zone is copied, so a zone above 7 is folded to 1 on the first row and stays folded for
    // every later row.
    int z = zone;
    const int D = core::k_day(tper, god);
    // popr1 has 14 entries, so tper indexes it directly; a period outside 1..13 gets share 0.
    const float share = tper >= 1 && tper <= 13 ? popr1[tper] : 0.0f;

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int U = core::wholeNumber(cell(row, ptuvldesc::UNOM));
        const double ts = core::roundFrac(core::toNumber(cell(row, ptuvldesc::TS)), 2);
        const double td = core::roundFrac(core::toNumber(cell(row, ptuvldesc::TD)), 2);
        const double L = core::toNumber(cell(row, ptuvldesc::K));
        const int otkl = core::wholeNumber(cell(row, ptuvldesc::OTKL));
        if (z > 7)
            z = 1;
        const int s = voltageIndex(U);
        // No length, a negative one (its spread has no value), no voltage
        // index or no zone: the row cannot be calculated.
        if (L <= 0 || z < 1 || s == 0 || D <= 0) {
            res.error = line::checkRow(i);
            return res;
        }

        // Good weather is what remains of 100 percent: td 10 and ts 5 give G 85.
        const double G = 100 - td - ts; // good weather
        double dw;
        // Both shares zero selects the zone table. With tper 13 (share 100) and otkl 0 the formula
        // reduces to dp2 times L, so zone 1 at 10 kV over 50 km gives 0.33 * 50 = 16.5. Otherwise
        // the per-km figures are weighted by the three weather percentages, multiplied by L, by 24
        // hours for each working day (D - otkl) and divided by 1000.
        if (td + ts == 0) // zone annual method
            dw = (D - otkl) * (dp2[z - 1][s - 1] * L * share * 0.01) / D;
        else // weather shares
            dw = L * 0.01 * (dp1[0][s - 1] * G + dp1[1][s - 1] * td + dp1[2][s - 1] * ts) * (D - otkl) * 24 / 1000;

        // The spread narrows with length: L 100 gives delta 5 + 40/10 = 9, so the bounds are 1.18
        // and 0.82 times dw. The check above keeps L positive here.
        const double delta = 5 + 40 / std::sqrt(L);
        const double dwmx = (1 + 0.02 * delta) * dw;
        const double dwmn = (1 - 0.02 * delta) * dw;
        // A refused row returns the result as it stands, without the summed values and with ok
        // unset.
        if (!line::addRow(res, i, levelOf(s), dw, dwmn, dwmx))
            return res;
    }
    // The summed values are copied out, and ok is set, only after every row has gone through.
    res.values = res.sums.values();
    res.ok = true;
    return res;
}

} // namespace uvl

namespace uvl {

namespace {
// A length or share as the sheet shows it: read in single precision.
float sheetNumber(const QString &text)
{
    // Reads through core::toNumberF, so the sheet shows a figure in single precision, while the
    // page and the calculation read doubles.
    return core::toNumberF(text);
}
} // namespace

const line::PageLayout &pageLayout()
{
    // Built on the first call and kept; a function-local static is initialised only once.
    static const line::PageLayout p = [] {
        line::PageLayout l;
        l.title = QStringLiteral("Потери электроэнергии от токов утечки по изоляторам ВЛ");
        l.headers = QStringList{QStringLiteral("N п/п"),           QStringLiteral("Наименование"),
                                QStringLiteral("U ном.<br>сети,кВ"), QStringLiteral("Длина<br>линий,км"),
                                QStringLiteral("Влажные<br>осадки,%"), QStringLiteral("Туман<br>,%"),
                                QStringLiteral("Откл.<br>дней")};
        l.totalSpan = 3;
        l.afterLength = QStringLiteral("<th colspan=\"3\"> </th>");
        l.levelSpan = 5;
        l.levelLabels = line::pageLevelLabels();
        l.lengthColumn = ptuvldesc::K;
        l.length = [](const QString &t) { return core::toNumber(t); };
        return l;
    }();
    return p;
}

const line::SheetLayout &sheetLayout()
{
    static const line::SheetLayout s = [] {
        line::SheetLayout l;
        l.sheet = ptuvldesc::desc().sheetName;
        l.firstRow = 7;
        l.columns = 10;
        l.cells = [](const QStringList &row) {
            // Sheet numbers pass through single precision, then are widened and rounded to two
            // decimals. The row goes out as name, voltage, length, wet share, fog share and
            // disconnected days, the same order as the page headers.
            auto r2 = [](const QString &t) { return core::roundFrac(static_cast<double>(sheetNumber(t)), 2); };
            return QVariantList{row.value(ptuvldesc::NAMES), core::wholeNumber(row.value(ptuvldesc::UNOM)),
                                r2(row.value(ptuvldesc::K)),     r2(row.value(ptuvldesc::TD)),
                                r2(row.value(ptuvldesc::TS)),    core::wholeNumber(row.value(ptuvldesc::OTKL))};
        };
        l.lengthColumn = 4;
        l.rowLength = [](const QStringList &row) { return static_cast<double>(sheetNumber(row.value(ptuvldesc::K))); };
        l.labelColumn = 6;
        l.levelLabels = QStringList{QStringLiteral("6-20 кВ"), QStringLiteral("35-60 кВ"), QStringLiteral("110-154 кВ"),
                                    QStringLiteral("220-330 кВ")};
        l.labelMergeLast = 5;
        return l;
    }();
    return s;
}

} // namespace uvl
