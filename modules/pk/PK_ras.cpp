/*
 * Computes corona losses of 110–330 kV overhead lines per table row and sums them over all rows,
 * the 110–154 kV lines and the 220–330 kV lines. PK_ras reads each row, picks its type and voltage
 * class, and derives a mean loss with a band. It uses either the zone annual table scaled by the
 * period share, or the weather shares. Acc combines row spreads in quadrature. reportPage and
 * fillSheet only read the rows together with the Result PK_ras returned.
 */
#include "PK_ras.h"

#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "pk_desc.h"

#include <cmath>

namespace corona {

namespace {

// A type text's position + 1 is the type number that indexes kNorm and the columns of dwt.
const char *const kTypes[12] = {"110ст", "110ст/2ц", "110жб", "110жб/2ц", "154",     "154/2ц",
                                "220ст", "220ст/2ц", "220жб", "220жб/2ц", "220/3пр", "330/2пр"};

// Specific corona power, kW per km, in good weather, humidity, snow and
// hoarfrost, and the reference section in mm², by type number 1..12.
struct Norm {
    double wx, wd, wc, wi, ss;
};
const Norm kNorm[12] = {
    {0.013, 0.17, 0.04, 0.69, 120},  {0.008, 0.13, 0.025, 0.47, 120}, {0.018, 0.3, 0.06, 1.1, 120},
    {0.01, 0.17, 0.035, 0.61, 120},  {0.12, 1.2, 0.35, 4.2, 185},     {0.09, 0.87, 0.26, 3.06, 185},
    {0.3, 5.4, 1.5, 16.5, 300},      {0.3, 5.0, 1.4, 15.4, 300},      {0.4, 8.1, 2.0, 24.5, 300},
    {0.4, 6.2, 1.8, 20.5, 300},      {0.02, 0.27, 0.05, 0.98, 1500},  {0.8, 11.0, 3.3, 33.5, 800},
};

// Annual corona losses, thousand kWh per km, by climate zone 1..7 and type number.
const double dwt[7][12] = {
    {1.07, 0.71, 1.71, 0.93, 7.2, 5.2, 19.4, 18.0, 28.1, 24.0, 1.3, 50.1},
    {0.92, 0.61, 1.46, 0.8, 6.3, 4.6, 16.8, 15.6, 24.4, 20.7, 1.1, 44.3},
    {0.8, 0.54, 1.28, 0.7, 5.5, 4.0, 14.8, 13.8, 21.5, 18.3, 1.0, 39.9},
    {0.72, 0.48, 1.15, 0.63, 4.9, 3.6, 13.3, 12.4, 19.3, 16.5, 0.9, 35.2},
    {0.66, 0.44, 1.06, 0.57, 4.6, 3.4, 12.2, 11.8, 17.7, 15.1, 0.8, 32.1},
    {0.55, 0.37, 0.88, 0.48, 3.9, 2.9, 10.4, 9.7, 15.1, 12.9, 0.7, 27.5},
    {0.85, 0.57, 1.36, 0.74, 5.7, 4.2, 15.3, 14.3, 22.2, 19.0, 1.0, 39.8},
};

// Share of the annual value in the period; index = period (13: the year).
const double popr1[14] = {0, 0.1, 0.102, 0.067, 0.067, 0.067, 0.067, 0.093, 0.067, 0.067, 0.101, 0.101, 0.101, 1.0};

const int kClasses[4] = {110, 154, 220, 330};

// One sum with its squared spreads and its band, all as the module keeps them.
struct Acc {
    float s = 0, mn = 0, mx = 0;
    double q = 0;
    // After each addition the band is recomputed from the whole sum: d = √q/(4s), so the band is s
    // ± √q/2. Example: two rows with spread 2 give q = 8 and a band of s ± 1.41. When s is 0 the
    // band stays zero. The sums are floats, rounded at every step.
    void add(float dw, double dq)
    {
        s += dw;
        q += dq;
        const float four = 4.0f * s;
        const double d = s == 0.0f ? 0.0 : std::sqrt(q) / four;
        mn = static_cast<float>((1 - 2 * d) * s);
        mx = static_cast<float>((1 + 2 * d) * s);
    }
    bool finite() const { return std::isfinite(s) && std::isfinite(mn) && std::isfinite(mx) && std::isfinite(q); }
};

} // namespace

RowData readRow(const QStringList &row)
{
    RowData r;
    r.konstr = row.value(pkdesc::KONSTR);
    r.name = row.value(pkdesc::NAME);
    r.unom = core::wholeNumber(row.value(pkdesc::UNOM));
    r.sf = core::toNumberF(row.value(pkdesc::SF));
    r.l = core::toNumberF(row.value(pkdesc::L));
    r.td = core::toNumberF(row.value(pkdesc::TD));
    r.ts = core::toNumberF(row.value(pkdesc::TS));
    r.ti = core::toNumberF(row.value(pkdesc::TI));
    r.nl = core::wholeNumber(row.value(pkdesc::NL));
    r.otkl = core::wholeNumber(row.value(pkdesc::OTKL));
    return r;
}

// An unknown or empty construction falls back to type 1 (110ст) and is computed as that type, not
// rejected.
int typeNumber(const QString &konstr)
{
    const QString t = konstr.trimmed();
    for (int c = 0; c < 12; ++c)
        if (t == QString::fromUtf8(kTypes[c]))
            return c + 1;
    return 1;
}

// The bounds are strict: class 110 covers 93.2..129.8 kV. The bands do not overlap, so a voltage
// in a gap, e.g. 130 kV (154 starts at 130.5), gets class 0.
int voltageClass(double unom)
{
    for (int uc : kClasses)
        if (uc / 1.18 < unom && unom < 1.18 * uc)
            return uc;
    return 0;
}

Result PK_ras(const core::Rows &rows, int tper, int god, int zona)
{
    Result out;
    line::Result &res = out.base;
    const int D = core::k_day(tper, god);
    // A period outside 1..13 gets share 0, which zeroes the losses of the zone method.
    const double share = tper >= 1 && tper <= 13 ? popr1[tper] : 0.0;
    Acc acc[3]; // all rows, 110 kV level, 220 kV level

    for (int i = 0; i < rows.size(); ++i) {
        const RowData r = readRow(rows.at(i));
        const int c = typeNumber(r.konstr);
        const QString n = QString::number(i + 1);
        // Sets the error with the 1-based row number appended and returns out before ok is set, so
        // the per-row lists hold only the earlier rows.
        auto stop = [&](const QString &text, bool parentless) {
            res.error = core::rowError(i, text + n);
            res.error.parentless = parentless;
            return out;
        };
        // The voltage error is marked not parentless, unlike the line-count and section errors.
        if (r.unom < 70)
            return stop(QStringLiteral("Неверное напряжениет в строке "), false);
        if (r.nl < 1)
            return stop(QStringLiteral("Нулевое кол-во линий в строке "), true);
        if (r.sf < 1)
            return stop(QStringLiteral("Нулевое сечение фазы  в строке "), true);

        // A row whose voltage fits no class keeps zero losses and zero spread. It adds nothing to
        // the total and joins neither level sum.
        float dw1 = 0, dwmn1 = 0, dwmx1 = 0;
        const int uc = voltageClass(r.unom);
        if (uc != 0) {
            const Norm &nm = kNorm[c - 1];
            // Example: 115 kV in class 110 gives k ≈ 1.045 and KU ≈ 7.52 − 6.15 = 1.37; at k = 1,
            // KU is 1.
            const double k = r.unom / uc;
            const float KU = static_cast<float>(6.88 * k * k - 5.88 * k);
            // Example: D = 31, otkl = 0, type 1 (ss 120), l = 10 km, sf = 120 gives A = 310. A
            // line off for the whole period (otkl = D) gives A = 0.
            const double A = r.otkl == D ? 0.0 : (D - r.otkl) * nm.ss * r.l / r.sf;
            float delta;
            // With all three weather shares zero the zone table is used, and a zone outside 1..7
            // fails the row check.
            if (r.td + r.ts + r.ti == 0) { // zone annual method
                if (zona < 1 || zona > 7) {
                    res.error = line::checkRow(i);
                    return out;
                }
                // Example continued: zone 1, period 1 (share 0.1), KU 1 gives 1.07 · 0.1 · 310 /
                // 31 = 1.07.
                dw1 = static_cast<float>(KU * dwt[zona - 1][c - 1] * share * A / D);
                delta = 25.0f / std::sqrt(static_cast<float>(r.nl));
            } else { // weather shares
                // The good-weather share is what remains of 100 % after humidity, snow and
                // hoarfrost; 0.01 turns percents into fractions.
                dw1 = static_cast<float>(0.024 * 0.01 * KU * A *
                                         (nm.wx * (100 - r.td - r.ts - r.ti) + nm.wd * r.td + nm.wc * r.ts +
                                          nm.wi * r.ti));
                delta = 15.0f / std::sqrt(static_cast<float>(r.nl));
            }
            // The band is ±2·delta percent of dw1. With nl = 1 that is ±50 % by zone and ±30 % by
            // weather; nl = 4 halves both.
            dwmx1 = static_cast<float>((1 + 0.02 * delta) * dw1);
            dwmn1 = static_cast<float>((1 - 0.02 * delta) * dw1);
        }
        const float spread = dwmx1 - dwmn1;
        const double q = static_cast<double>(spread) * spread;
        // Non-finite row values stop the calculation at this row before anything is added.
        if (!std::isfinite(dw1) || !std::isfinite(dwmn1) || !std::isfinite(dwmx1) || !std::isfinite(q)) {
            res.error = line::checkRow(i);
            return out;
        }
        acc[0].add(dw1, q);
        if (uc == 110 || uc == 154)
            acc[1].add(dw1, q);
        else if (uc == 220 || uc == 330)
            acc[2].add(dw1, q);
        // A sum can overflow even when the row itself is finite, so every sum is checked after
        // each add.
        if (!acc[0].finite() || !acc[1].finite() || !acc[2].finite()) {
            res.error = line::checkRow(i);
            return out;
        }
        // Row values are stored rounded to two places, while the sums keep their unrounded floats.
        res.dw1v << core::roundFrac(dw1, 2);
        res.dwmx1v << core::roundFrac(dwmx1, 2);
        res.dwmn1v << core::roundFrac(dwmn1, 2);
    }

    for (int k = 0; k < 3; ++k) {
        out.sums.sdw[k] = acc[k].s;
        out.sums.sdwmn[k] = acc[k].mn;
        out.sums.sdwmx[k] = acc[k].mx;
        // For each of all, 110–154 and 220–330, values gets sum, min, max in that order, rounded.
        res.values << core::roundFrac(acc[k].s, 2) << core::roundFrac(acc[k].mn, 2) << core::roundFrac(acc[k].mx, 2);
    }
    res.ok = true;
    return out;
}

// ---------------------------------------------------------------------------
// Report page

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    core::ReportPage page;
    page.title = QStringLiteral("Потери электроэнергии на корону ВЛ ");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    static const char *const heads[11] = {"N п/п",           "   Линия   ",       "Uраб.сети,<br>кВ",
                                          "Сечение<br>сумм.,мм", "Длина<br>линий,км", "Кол-во<br>линий",
                                          "Влажность,<br>%",    "Снег,<br>%",        "Изморозь,<br>%",
                                          "Конструк-<br>ция",   "Откл.<br>дней"};
    QString head;
    for (const char *h : heads)
        head += core::thCell("rowspan", 2, QString::fromUtf8(h));
    head += core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << head << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    const line::Result &b = res.base;
    // The page shows construction before days off; the sheet has them the other way round.
    static const int shown[10] = {pkdesc::NAME, pkdesc::UNOM, pkdesc::SF, pkdesc::L,      pkdesc::NL,
                                  pkdesc::TD,   pkdesc::TS,   pkdesc::TI, pkdesc::KONSTR, pkdesc::OTKL};
    for (int i = 0; i < rows.size(); ++i) {
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        for (int c : shown)
            core::addCell(out, core::htmlEscape(rows.at(i).value(c)));
        core::addValue(out, b.dwmn1v.value(i));
        core::addValue(out, b.dw1v.value(i));
        core::addValue(out, b.dwmx1v.value(i));
    }

    static const char *const labels[3] = {"<br> Всего: ", "<br> В линиях 110-154 кВ: ", "<br> В линиях 220-330 кВ: "};
    for (int k = 0; k < 3; ++k) {
        out << QStringLiteral("<tr>") + core::thCell("colspan", 11, QString::fromUtf8(labels[k]));
        core::addValue(out, res.sums.sdwmn[k]);
        core::addValue(out, res.sums.sdw[k]);
        core::addValue(out, res.sums.sdwmx[k]);
    }
    out << QStringLiteral("</tr>\n");
    return page;
}

// ---------------------------------------------------------------------------
// Sheet

namespace {
// A number read in single precision, as the sheet shows it: the shortest
// decimal text of the float (10.1, not 10.1000003814697).
double asRead(double v)
{
    return QString::number(static_cast<float>(v)).toDouble();
}
} // namespace

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    using QXlsx::CellRange;
    const core::SheetFormats F = core::sheetFormats();
    const int first = 6;
    const int ncol = 14;
    const int n = rows.size();
    // Table lines start at 6. R is the first line after them; the summary uses R..R+2 of the five
    // lines cleared below.
    const int R = first + n;
    const line::Result &b = res.base;

    // What an earlier write left in the module's area goes first.
    core::SheetArea area;
    area.firstLine = first;
    area.firstColumn = 1;
    area.lastColumn = ncol;
    core::removeMergedRanges(doc, area);
    // Clearing reaches only line R + 4, so an earlier, longer write may keep cells below that.
    core::clearColumns(doc, area, first, R + 4, QString(), F.fmtNB);

    for (int i = 0; i < n; ++i) {
        const RowData r = readRow(rows.at(i));
        const int rr = first + i;
        // With a single row, the top-border format wins and that row gets no bottom border.
        const QXlsx::Format &fm = i == 0 ? F.fmtLRT : (i == n - 1 ? F.fmtLRB : F.fmtLR);
        doc.write(rr, 1, QString::number(i + 1), fm);
        doc.write(rr, 2, r.name, fm);
        doc.write(rr, 3, r.unom, fm);
        // asRead makes the sheet show e.g. 10.1, not the float's long double expansion.
        doc.write(rr, 4, asRead(r.sf), fm);
        doc.write(rr, 5, asRead(r.l), fm);
        doc.write(rr, 6, r.nl, fm);
        doc.write(rr, 7, asRead(r.td), fm);
        doc.write(rr, 8, asRead(r.ts), fm);
        doc.write(rr, 9, asRead(r.ti), fm);
        doc.write(rr, 10, r.otkl, fm);
        doc.write(rr, 11, r.konstr, fm);
        doc.write(rr, 12, core::roundFrac(b.dwmn1v.value(i), 2), fm);
        doc.write(rr, 13, core::roundFrac(b.dw1v.value(i), 2), fm);
        doc.write(rr, 14, core::roundFrac(b.dwmx1v.value(i), 2), fm);
    }

    for (int rr = R; rr <= R + 4; ++rr)
        for (int c = 1; c <= ncol; ++c)
            doc.write(rr, c, QStringLiteral(" "), F.fmtNB);

    auto band = [&](int rr, int k, const QXlsx::Format &fm) {
        doc.write(rr, 12, core::roundFrac(res.sums.sdwmn[k], 2), fm);
        doc.write(rr, 13, core::roundFrac(res.sums.sdw[k], 2), fm);
        doc.write(rr, 14, core::roundFrac(res.sums.sdwmx[k], 2), fm);
    };
    // The level labels stand in column 1; the range around each is merged
    // and unmerged again, so no merge remains.
    auto label = [&](int rr, const QString &text, const QXlsx::Format &fm) {
        const CellRange range(rr, 1, rr, 4);
        doc.mergeCells(range, QXlsx::Format());
        doc.write(rr, 1, text, fm);
        doc.unmergeCells(range);
    };

    doc.write(R, 1, QStringLiteral("ИТОГО:"), F.fmtL);
    band(R, 0, F.fmtLR);

    label(R + 1, QStringLiteral("В линиях 110-154 кВ:"), F.fmtLo);
    band(R + 1, 1, F.fmtLR);

    // Columns 2..11 get the bottom border so the frame closes along the last summary line.
    for (int c = 2; c <= 11; ++c)
        doc.write(R + 2, c, QStringLiteral(" "), F.fmtB);
    label(R + 2, QStringLiteral("В линиях 220-330 кВ:"), F.fmtLB);
    band(R + 2, 2, F.fmtLRB);
}

core::SheetWrite writeSheet(const QString &nob, const QString &ao, int tper, int god, const core::Rows &rows,
                            const Result &res, QString *workbookName)
{
    return core::writeModuleSheet(nob, ao, tper, god, pkdesc::desc().sheetName, core::SheetHeader::Table,
                                  [&](QXlsx::Document &doc) { fillSheet(doc, rows, res); }, workbookName);
}

} // namespace corona
