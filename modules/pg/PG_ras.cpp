/*
 * Calculates, row by row, the energy spent melting ice off overhead lines, and describes the
 * report page and sheet for those rows. PG_ras reads each row's wire set, ice-wall class, length,
 * voltage and own W. It takes the row's own W, or else derives a loss from the dp2 norm scaled by
 * length and the period's share of the year. It passes that loss with a ±20 % band to
 * line::addRow, which files it under the level from levelOf. The first row that fails stops the
 * run with a parentless message. pageLayout and sheetLayout are built once each.
 */
#include "PG_ras.h"

#include "core/numbers.h"
#include "pg_desc.h"

#include <cmath>

namespace ice {

namespace {

// Energy for ice melting per km of line in a year, thousand kWh per km, by
// wire set j (1..17, rows) and ice-wall class k (1..8, columns).
const double dp2[17][8] = {
    {0.171, 0.236, 0.3, 0.36, 0.415, 0.465, 0.51, 0.555},   {0.28, 0.381, 0.479, 0.571, 0.656, 0.736, 0.811, 0.882},
    {0.122, 0.167, 0.212, 0.253, 0.293, 0.33, 0.364, 0.391}, {0.164, 0.223, 0.28, 0.336, 0.391, 0.439, 0.483, 0.525},
    {0.114, 0.156, 0.197, 0.237, 0.276, 0.313, 0.348, 0.381}, {0.076, 0.104, 0.131, 0.158, 0.184, 0.209, 0.233, 0.256},
    {0.07, 0.095, 0.12, 0.143, 0.165, 0.186, 0.205, 0.223},  {0.036, 0.05, 0.062, 0.074, 0.085, 0.095, 0.105, 0.114},
    {0.035, 0.047, 0.06, 0.071, 0.081, 0.09, 0.099, 0.108},  {0.033, 0.046, 0.056, 0.067, 0.077, 0.086, 0.095, 0.104},
    {0.03, 0.041, 0.051, 0.061, 0.07, 0.079, 0.087, 0.095},  {0.028, 0.039, 0.053, 0.064, 0.075, 0.085, 0.094, 0.103},
    {0.027, 0.037, 0.046, 0.054, 0.061, 0.068, 0.075, 0.081}, {0.024, 0.031, 0.038, 0.044, 0.05, 0.055, 0.059, 0.063},
    {0.021, 0.027, 0.034, 0.064, 0.045, 0.05, 0.054, 0.058}, {0.018, 0.023, 0.028, 0.054, 0.037, 0.041, 0.045, 0.048},
    {0.016, 0.02, 0.024, 0.044, 0.031, 0.034, 0.037, 0.04},
};

// Share of the year in the period, percent; index = period (13: the year).
const double popr[14] = {0, 8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 8.3, 8.3, 8.4, 100};

// Position (from 1) of the first item equal to `text`; 0 when none is.
int position(const QStringList &items, const QString &text)
{
    // indexOf gives -1 when nothing matches, so the result is 0 then; a duplicate text always
    // gives its first position, so "1x330" in the wire list gives 8, never 9.
    return items.indexOf(text) + 1;
}

// An information box titled " " without a parent window.
core::RowError rowError(int i, const char *lead)
{
    // The text is the lead, the row number counted from 1 and " строке", so i = 0 gives "... в 1
    // строке".
    core::RowError e = core::rowError(i, QString::fromUtf8(lead) + QString::number(i + 1) + QStringLiteral(" строке"));
    e.parentless = true;
    return e;
}

} // namespace

line::Level levelOf(const QString &unom2)
{
    static const QStringList levels = {QStringLiteral("6-20"), QStringLiteral("35"), QStringLiteral("110"),
                                       QStringLiteral("220")};
    // "6-20" gives 1 up to "220" gives 4; "330", an empty cell or any other text gives 0.
    return static_cast<line::Level>(position(levels, unom2));
}

double meltNorm(int j, int k)
{
    // Outside the table the norm is 0, so a norm-based loss for that row is 0 as well.
    return j >= 1 && j <= 17 && k >= 1 && k <= 8 ? dp2[j - 1][k - 1] : 0.0;
}

line::Result PG_ras(const core::Rows &rows, int tper)
{
    const QVector<core::ColumnDesc> &cols = pgdesc::desc().columns;
    const QStringList &wires = cols.at(pgdesc::UNOM).fillItems;
    const QStringList &walls = cols.at(pgdesc::TIP).fillItems;
    // Periods 1 to 12 give a month's percent and 13 the whole 100; any other tper gives 0, which
    // makes every norm-based loss 0.
    const double share = tper >= 1 && tper <= 13 ? popr[tper] : 0.0;

    line::Result res;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const QString S = row.value(pgdesc::UNOM).trimmed();
        const QString T = row.value(pgdesc::TIP).trimmed();
        const double L = core::pointNumber(row.value(pgdesc::K));
        const double W = core::pointNumber(row.value(pgdesc::W));
        // A row needs its own W, or else both a wire-set text and a length. Only emptiness of the
        // wire text is checked here, not whether it is in the list.
        if (W == 0 && (S.isEmpty() || L == 0)) {
            res.error = rowError(i, "Проверьте исходные данные в ");
            return res;
        }
        // The ice-wall class is needed even when the row carries its own W.
        const int k = position(walls, T);
        if (k == 0) {
            res.error = rowError(i, "Задайте стенку гололеда в ");
            return res;
        }
        // An unlisted wire text counts as set 1; the column's default "35" is not in the list, so
        // such a row uses the "4x600" norms.
        const int j = qMax(1, position(wires, S));
        // Example: set 1, wall "10" (k = 2) gives 0.236; with L = 10.2 and tper = 1 (8.3 %) the
        // loss is 0.236 × 10.2 × 0.083 ≈ 0.1998 thousand kWh.
        const double dw = W != 0 ? W : meltNorm(j, k) * L * share * 0.01;
        // The band is 0.8 to 1.2 of the loss; a false from addRow stops the run with the same
        // message as a missing input.
        if (!line::addRow(res, i, levelOf(row.value(pgdesc::UNOM2).trimmed()), dw, 0.8 * dw, 1.2 * dw)) {
            res.error = rowError(i, "Проверьте исходные данные в ");
            return res;
        }
    }
    // The results come from the running sums only after every row has passed.
    res.values = res.sums.values();
    res.ok = true;
    return res;
}

const line::PageLayout &pageLayout()
{
    // The lambda runs once, on the first call, and fills the static layout.
    static const line::PageLayout p = [] {
        line::PageLayout l;
        l.title = QStringLiteral("Потери электроэнергии на плавку гололеда ВЛ");
        l.headers = QStringList{QStringLiteral("N п/п"),
                                QStringLiteral("     Линия     "),
                                QStringLiteral("Число проводов и<br> сечение"),
                                QStringLiteral("Длина линии,<br>км"),
                                QStringLiteral("Стенка<br>гололеда,мм"),
                                QStringLiteral(" Uном <br>кВ"),
                                QStringLiteral(" W <br>тыс.кВт")};
        l.totalSpan = 3;
        l.afterLength = QStringLiteral("<th colspan=\"3\"> </th>");
        l.levelSpan = 5;
        l.levelLabels = QStringList{QStringLiteral("<br>6-10 кВ"),
                                    QStringLiteral("<br>           35 кВ          "),
                                    QStringLiteral("<br>           110 кВ         "),
                                    QStringLiteral("<br>           220 кВ          ")};
        // The page reads the length from column K with the same decimal reading as the
        // calculation.
        l.lengthColumn = pgdesc::K;
        l.length = &core::pointNumber;
        return l;
    }();
    return p;
}

const line::SheetLayout &sheetLayout()
{
    static const line::SheetLayout s = [] {
        line::SheetLayout l;
        l.sheet = pgdesc::desc().sheetName;
        l.firstRow = 6;
        l.columns = 10;
        l.cells = [](const QStringList &row) {
            // Six cells per row: name, wire set, length rounded to two decimals, ice wall, voltage
            // and W, the texts as typed.
            return QVariantList{row.value(pgdesc::NAMES), row.value(pgdesc::UNOM),
                                core::roundFrac(core::pointNumber(row.value(pgdesc::K)), 2), row.value(pgdesc::TIP),
                                row.value(pgdesc::UNOM2), row.value(pgdesc::W)};
        };
        l.lengthColumn = 4;
        // The row length is given here unrounded, apart from the rounded cell above.
        l.rowLength = [](const QStringList &row) { return core::pointNumber(row.value(pgdesc::K)); };
        l.labelColumn = 7;
        l.levelLabels = QStringList{QStringLiteral("6-20 кВ"), QStringLiteral("35 кВ"), QStringLiteral("110 кВ"),
                                    QStringLiteral("220-330 кВ")};
        l.labelBordered = true;
        l.labelMergeLast = 5;
        return l;
    }();
    return s;
}

} // namespace ice
