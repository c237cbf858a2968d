/*
 * Computes the load losses of current-limiting reactors row by row and renders them. calculate
 * turns each table row into a mean loss with a min/max band and adds both to SumF accumulators for
 * all rows and for the row's reporting level. It stops at the first row with a zero input or a
 * number outside the finite range. reportPage and fillSheet take the same rows together with that
 * Result, so they must get the rows calculate saw; on the report page, rows after a stop show
 * zeros.
 */
#include "PTR_ras.h"

#include "core/htmlrows.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/tablesheet.h"

#include <cmath>

namespace reactor {

namespace {

// The four reporting levels used for the generic result and archive names; the list is built once,
// on first use.
const QStringList &levels()
{
    static const QStringList l = {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                                  QStringLiteral("220")};
    return l;
}

using core::SumF;

// A single-precision cell: read with a point only; what is no finite float reads 0.
float single(const QString &text)
{
    return core::finiteFloat(core::pointNumber(text));
}

// Every row check stops with this one text, which names the row counted from 1: index 0 reads
// "строке 1". The box is shown without a parent.
core::RowError rowError(int row)
{
    core::RowError e = core::rowError(row, QStringLiteral("Проверьте исходные данные в строке ") +
                                               QString::number(row + 1));
    e.parentless = true;
    return e;
}

} // namespace

QStringList resultNames()
{
    return core::genericResultNames(QStringLiteral("ptr"), levels(), {QStringLiteral("ssn")});
}

QStringList zeroNames()
{
    // Keeps the first 15 result names, so any name resultNames lists after the fifteenth is left
    // out of zeroing.
    return resultNames().mid(0, 15);
}

QStringList archiveNames()
{
    return core::genericArchiveNames(levels(), true);
}

double round(double x, int n)
{
    return core::roundFrac(x, n);
}

// Each row is read, checked, turned into dw and its band, then added to total and to its level.
// The per-row vectors grow only after every check on the row passes, so after a stop they hold one
// entry for each row before the failing one.
Result calculate(const core::Rows &rows, int tper, int god)
{
    Result res;
    Totals &t = res.t;
    SumF total, lv[4];
    // D is not checked here. A zero D makes den zero, so dw is not finite and the finiteness check
    // after the band stops at that row.
    const int D = core::k_day(tper, god);

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int U = core::wholeNumber(row.value(IM));
        const int I = core::wholeNumber(row.value(IN));
        const float P = single(row.value(DP));
        const int N = core::wholeNumber(row.value(NF));
        const float K = single(row.value(KZ));
        const float tg = single(row.value(TGF));
        const float energy = single(row.value(W));
        const QString level = row.value(UNOM2);

        // Any of these five read as 0 (empty, or not a number of its kind) ends the calculation at
        // this row. W may be 0, which gives dw = 0.
        if (I == 0 || U == 0 || N == 0 || K == 0.0f || P == 0.0f) {
            res.error = rowError(i);
            return res;
        }

        // Mean loss: the factor 1 + 2K in single precision, the rest in double.
        const float k12 = 1.0f + 2.0f * K;
        const double w = static_cast<double>(energy);
        const double tt = static_cast<double>(tg);
        const double num = static_cast<double>(P) * 13.9 * (w * w) * (tt * tt + 1) * static_cast<double>(k12);
        const double den = static_cast<double>(U) * U * N * (static_cast<double>(I) * I) * static_cast<double>(K) * D;
        const double dw = num / den;

        // Row spread in percent.
        float d1;
        // The comparison runs in double, so K entered as 0.85 (float 0.8500000238) takes the
        // second branch. For K = 0.7: d1 = 25 - 14 = 11 and d2 = 9 / 2.4 = 3.75. For K = 0.9: d1 =
        // 53.3 * 0.1 = 5.33.
        if (static_cast<double>(K) < 0.85) {
            d1 = 25.0f - 20.0f * K;
        } else {
            const float omk = 1.0f - K;
            d1 = static_cast<float>(53.3 * static_cast<double>(omk));
        }
        const float d2 = 9.0f / (2.0f * K + 1.0f);
        // The squares and their sum in single precision, the roots in double.
        const float sq1 = d1 * d1;
        // Worked through with K = 0.7 and N = 2: sq = 121 + 14.0625 = 135.0625, and delta = 11.62
        // / 1.414 ≈ 8.22 percent.
        const float sq2 = d2 * d2;
        const float sq = sq1 + sq2;
        const float delta = static_cast<float>(std::sqrt(static_cast<double>(sq)) / std::sqrt(static_cast<double>(N)));

        // With delta = 8.22, the band runs from dw * 0.8356 to dw * 1.1644. q is its squared width
        // (mx - mn)², which SumF collects alongside dw.
        const float mx = static_cast<float>((1 + 0.02 * static_cast<double>(delta)) * dw);
        const float mn = static_cast<float>((1 - 0.02 * static_cast<double>(delta)) * dw);
        const float diff = mx - mn;
        const float q = static_cast<float>(static_cast<double>(diff) * static_cast<double>(diff));
        if (!std::isfinite(dw) || !std::isfinite(delta) || !std::isfinite(mx) || !std::isfinite(mn) ||
            !std::isfinite(q)) {
            res.error = rowError(i);
            return res;
        }

        // total takes every row. snf counts three-phase groups in a float and is checked for
        // finiteness below.
        total.add(dw, q);
        t.snf = t.snf + N;
        // If reportLevel gives a negative index for the level text, the row stays in total but
        // enters no level sum.
        const int k = core::reportLevel(level);
        SumF *l = k >= 0 ? &lv[k] : nullptr;
        if (l)
            l->add(dw, q);
        // A sum that left the range of numbers stops here, before any file.
        if (!total.finite() || (l && !l->finite()) || !std::isfinite(t.snf)) {
            res.error = rowError(i);
            return res;
        }

        res.dw1v.append(round(dw, 2));
        res.dwmx1v.append(round(static_cast<double>(mx), 2));
        res.dwmn1v.append(round(static_cast<double>(mn), 2));
    }

    // Copies the SumF fields into Totals: the all-rows sums first, then lv[0] to lv[3] into the
    // members with suffixes 2 to 5.
    t.sdw = total.s, t.sdwmn = total.mn, t.sdwmx = total.mx;
    t.sdw2 = lv[0].s, t.sdwmn2 = lv[0].mn, t.sdwmx2 = lv[0].mx;
    t.sdw3 = lv[1].s, t.sdwmn3 = lv[1].mn, t.sdwmx3 = lv[1].mx;
    t.sdw4 = lv[2].s, t.sdwmn4 = lv[2].mn, t.sdwmx4 = lv[2].mx;
    t.sdw5 = lv[3].s, t.sdwmn5 = lv[3].mn, t.sdwmx5 = lv[3].mx;
    // Values follow the order of t.values(), each rounded to 2 places, and snf is appended last.
    for (double x : t.values())
        res.values.append(round(x, 2));
    res.values.append(round(static_cast<double>(t.snf), 2));
    res.ok = true;
    return res;
}

// ---------------------------------------------------------------- report page

namespace {

QString rowspan2(const QString &content)
{
    return core::thCell("rowspan", 2, content);
}

} // namespace

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    const Totals &t = res.t;
    core::ReportPage page;
    page.title = QStringLiteral("Потери электроэнергии в токоограничивающих реакторах");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    // The header spans two rows. Eleven cells span both rows, and the loss heading spans the three
    // columns the second row names, for 14 columns in all.
    out << rowspan2(QStringLiteral("N п/п")) + rowspan2(QStringLiteral("Подстанция")) +
               rowspan2(QStringLiteral("Тип<br>реактора")) + rowspan2(QStringLiteral("U ном.,<br>кВ")) +
               rowspan2(QStringLiteral("  Ток,А  ")) + rowspan2(QStringLiteral("Р ном.<br>кВт/фаз.")) +
               rowspan2(QStringLiteral("Число 3-фазных<br>групп")) + rowspan2(QStringLiteral("КЗ<br>граф.")) +
               rowspan2(QStringLiteral("tg фи")) + rowspan2(QStringLiteral("Uотчета<br>кВ")) +
               rowspan2(QStringLiteral("W тыс.<br>кВт")) +
               core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    // groups adds up NF as whole numbers in a 64-bit counter, separate from the float snf in
    // Totals.
    qint64 groups = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        // Column X is not shown. The ten cells follow this list rather than enum order, so UNOM2
        // comes before W.
        for (int c : {NAMES, TIP, IM, IN, DP, NF, KZ, TGF, UNOM2, W})
            core::addCell(out, core::htmlEscape(row.value(c)));
        // QVector::value gives 0 for an index past the end, so rows after a stop show zero losses.
        core::addValue(out, res.dwmn1v.value(i));
        core::addValue(out, res.dw1v.value(i));
        core::addValue(out, res.dwmx1v.value(i));
        groups += core::wholeNumber(row.value(NF));
    }

    auto f = [](float x) { return static_cast<double>(x); };
    // The total row has the 6-column label, the group count in column 7, four blanks for columns 8
    // to 11, and then the min, mean and max sums in 12 to 14.
    out << QStringLiteral("<tr>") + core::thCell("colspan", 6, QStringLiteral("<br> Всего: "));
    core::addCell(out, QStringLiteral("   ") + QString::number(groups) + QStringLiteral("    "));
    out << QStringLiteral("<th> </th> <th> </th> <th> </th> <th> </th>");
    core::addValue(out, f(t.sdwmn));
    core::addValue(out, f(t.sdw));
    core::addValue(out, f(t.sdwmx));

    // The level labels are padded with spaces to line up; the first label has no padding.
    const QString b11(11, QLatin1Char(' '));
    const QStringList labels = {QStringLiteral("<br>6-10 кВ"),
                                QStringLiteral("<br>") + b11 + QStringLiteral("35 кВ") + QString(10, QLatin1Char(' ')),
                                QStringLiteral("<br>") + b11 + QStringLiteral("110 кВ") + QString(9, QLatin1Char(' ')),
                                QStringLiteral("<br>") + b11 + QStringLiteral("220 кВ") + QString(10, QLatin1Char(' '))};
    core::addLevelRows(out, 9, t.levelRows(labels));
    return page;
}

// ---------------------------------------------------------------- module sheet

QString sheetName()
{
    return QStringLiteral("ТР");
}

const core::TableSheet &sheetLayout()
{
    // An immediately run lambda builds the layout on the first call, and later calls share it.
    static const core::TableSheet s = [] {
        core::TableSheet l;
        l.columns = 14;
        // Ten values per row, in report order without X. DP is rounded to 2 places, the other
        // float cells stay unrounded, and the whole-number cells are ints.
        l.cells = [](const QStringList &row) {
            return QVariantList{row.value(NAMES),
                                row.value(TIP),
                                core::wholeNumber(row.value(IM)),
                                core::wholeNumber(row.value(IN)),
                                round(static_cast<double>(single(row.value(DP))), 2),
                                core::wholeNumber(row.value(NF)),
                                single(row.value(KZ)),
                                single(row.value(TGF)),
                                row.value(UNOM2),
                                single(row.value(W))};
        };
        l.clearLines = 12;
        l.totalColumn = 7; // the three-phase groups
        // Column 7's total is NF read as a whole number for each row.
        l.rowTotal = [](const QStringList &row) { return static_cast<double>(core::wholeNumber(row.value(NF))); };
        l.labelColumn = 6;
        return l;
    }();
    return s;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    const Totals &t = res.t;
    // The sums reach the sheet rounded to 2 places. These level labels differ from the report
    // page's: 6-20 and 220-330 kV.
    auto rf = [](float x) { return round(static_cast<double>(x), 2); };
    const QStringList labels = {QStringLiteral("6-20 кВ"), QStringLiteral("35 кВ"), QStringLiteral("110 кВ"),
                                QStringLiteral("220-330 кВ")};
    // First comes the all-rows line with an empty label, then the four level rows built with this
    // module's rounding.
    const core::SheetSums sums{{QString(), rf(t.sdwmn), rf(t.sdw), rf(t.sdwmx)}, t.levelRows(labels, &round)};
    core::fillTableSheet(doc, sheetLayout(), rows, res, sums);
}

} // namespace reactor
