/*
 * Calculates no-load losses in the transformers of arc-suppression reactors. For each row, the
 * no-load loss PX found by the lookup is multiplied by the transformer count, 24 hours and the
 * days in service, then given in thousand kWh with a fixed ±3% band. The total and the four report
 * levels accumulate in SumF: single-precision sums, a double sum of squared spreads, and min and
 * max recomputed after each row. A failed lookup, more off-days than the period, or a non-finite
 * figure ends the calculation without values. reportPage builds its HTML rows by hand, and
 * fillSheet hands sheetLayout and rounded sums to core::fillTableSheet.
 */
#include "PTDGR_ras.h"

#include "core/htmlrows.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/tablesheet.h"

#include <cmath>

namespace dgr {

namespace {

// The four level keys in the order of the result and archive names, built once.
const QStringList &levels()
{
    static const QStringList l = {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                                  QStringLiteral("220")};
    return l;
}

// A single-precision sum with its squared spreads in double: d = sqrt(Q) /
// (4 S), the product 4 S in single precision and the division in double;
// minimum and maximum (1 -/+ 2d) S in double, held in single.
struct SumF {
    float s = 0, mn = 0, mx = 0;
    double q = 0;
    // Example: two rows each with dw 1.0 and spread 0.0036 give s = 2 and q = 0.0072. Then d =
    // 0.08485 / 8 = 0.0106, mn = 1.9576 and mx = 2.0424. A zero sum takes d = 0, so min and max
    // equal s.
    void add(double dw, double spread)
    {
        s = static_cast<float>(static_cast<double>(s) + dw);
        q += spread;
        const double d = s != 0.0f ? std::sqrt(q) / static_cast<double>(4.0f * s) : 0.0;
        mn = static_cast<float>((1 - 2 * d) * static_cast<double>(s));
        mx = static_cast<float>((1 + 2 * d) * static_cast<double>(s));
    }
    // This is checked after every row, so a float sum that overflows stops the calculation at that
    // row.
    bool finite() const { return std::isfinite(s) && std::isfinite(mn) && std::isfinite(mx) && std::isfinite(q); }
};

core::RowError warning(int row, const QString &text)
{
    core::RowError e;
    e.row = row;
    e.text = text;
    e.box = core::RowError::Warning;
    return e;
}

core::RowError notice(int row, const QString &text)
{
    core::RowError e = core::rowError(row, text);
    e.parentless = true;
    return e;
}

// The look-up's failure as the box the user sees.
core::RowError lookupError(int row, const core::TrLookup &k, const QString &u, const QString &tip)
{
    // Found is listed only to complete the switch, since calculate calls this only for other
    // statuses. NotFound falls through to the not-found text.
    switch (k.status) {
    case core::TrLookup::NotOpened:
        return warning(row, QStringLiteral("Невозможно прочитать справочник трансформаторов kat_tr.xml (ptdgr): ") +
                                k.errorText);
    case core::TrLookup::XmlError:
        return warning(row, QStringLiteral("Ошибка чтения справочника kat_tr.xml (ptdgr) ") + k.errorText);
    case core::TrLookup::NotFound:
    case core::TrLookup::Found:
        break;
    }
    return warning(row, QStringLiteral("В справочнике отсутствует тр-р ") + tip + QStringLiteral(" на напряжении ") +
                            u + QStringLiteral(" кВ в строке ") + QString::number(row + 1));
}

} // namespace

QStringList resultNames()
{
    return core::genericResultNames(QStringLiteral("ptdgr"), levels(), {QStringLiteral("ssk")});
}

QStringList zeroNames()
{
    // Only the first 15 names, the losses, are zeroed. ssk, the 16th, is kept.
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

QString listErrorLead()
{
    return QStringLiteral("Ошибка чтения справочника kat_tr.xml (ptdgr) ");
}

Result calculate(const core::Rows &rows, int tper, int god, const core::TrLookupFn &lookup)
{
    Result res;
    Totals &t = res.t;
    SumF total, lv[4];
    // D is the period's day count that the row's off-days are checked against.
    const int D = core::k_day(tper, god);

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const QString u = row.value(UNOM);
        const QString tip = row.value(TIP);
        const int k = core::wholeNumber(row.value(K));
        const int otkl = core::wholeNumber(row.value(OTKL));
        const QString level = row.value(UNOM2);
        // The count is added before the row's checks, so a stopped calculation leaves a partial
        // count in t.ssk.
        t.ssk += k;

        core::TrLookup found;
        if (lookup)
            found = lookup(u, tip);
        if (found.status != core::TrLookup::Found) {
            res.error = lookupError(i, found, u, tip);
            return res;
        }
        // Off-days equal to D are allowed and give a zero loss for the row.
        if (otkl > D) {
            res.error = notice(i, QStringLiteral("Число отключенных дней не может быть \n больше расчетного периода "
                                                 "в строке ") +
                                      QString::number(i + 1));
            return res;
        }

        // Example with K = 2, PX = 5 kW, D = 90 and 10 off-days: a = 10, then 240 per day, and dw1
        // = 19200 / 1000 = 19.2. The band is ±3% for delta 1.5, so dwmx1 = 19.776, dwmn1 = 18.624
        // and q = 1.327104.
        double a = k * found.params.pxx;
        a = a * 24;
        double dw1 = (D - otkl) * a;
        dw1 = dw1 / 1000;
        const double delta = 1.5;
        const double dwmx1 = (1 + 0.02 * delta) * dw1;
        const double dwmn1 = (1 - 0.02 * delta) * dw1;
        const double q = (dwmx1 - dwmn1) * (dwmx1 - dwmn1);

        total.add(dw1, q);
        // A report voltage with no level, a negative lk, counts only in the total.
        const int lk = core::reportLevel(level);
        SumF *l = lk >= 0 ? &lv[lk] : nullptr;
        if (l)
            l->add(dw1, q);
        // The sums already hold the row, but a failure here ends the calculation, so those partial
        // sums never reach res.values.
        if (!std::isfinite(dw1) || !std::isfinite(q) || !total.finite() || (l && !l->finite())) {
            res.error = notice(i, QStringLiteral("Потери в строке ") + QString::number(i + 1) +
                                      QStringLiteral(" не являются конечным числом. Проверьте число тр-ров и потери "
                                                     "холостого хода (PX) тр-ра ") +
                                      tip + QStringLiteral(" в справочнике"));
            return res;
        }

        // The per-row values are appended only after all checks pass, rounded to two decimals.
        res.dw1v.append(round(dw1, 2));
        res.dwmx1v.append(round(dwmx1, 2));
        res.dwmn1v.append(round(dwmn1, 2));
    }

    t.sdw = total.s, t.sdwmn = total.mn, t.sdwmx = total.mx;
    // Level indexes 0 to 3 map to the sums numbered 2 to 5.
    t.sdw2 = lv[0].s, t.sdwmn2 = lv[0].mn, t.sdwmx2 = lv[0].mx;
    t.sdw3 = lv[1].s, t.sdwmn3 = lv[1].mn, t.sdwmx3 = lv[1].mx;
    t.sdw4 = lv[2].s, t.sdwmn4 = lv[2].mn, t.sdwmx4 = lv[2].mx;
    t.sdw5 = lv[3].s, t.sdwmn5 = lv[3].mn, t.sdwmx5 = lv[3].mx;
    // The rounded sums are followed by ssk, which gives the 16 values.
    for (double x : t.values())
        res.values.append(round(x, 2));
    res.values.append(round(static_cast<double>(t.ssk), 2));
    res.ok = true;
    return res;
}

// ---------------------------------------------------------------- report page

namespace {

QString rowspan2(const QString &content)
{
    return core::thCell("rowspan", 2, content);
}

QString blanks(int k)
{
    return QString(k, QLatin1Char(' '));
}

} // namespace

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    const Totals &t = res.t;
    core::ReportPage page;
    page.title = QStringLiteral("Потери электроэнергии в тр-рах дугогасящих реакторов ");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    out << rowspan2(QStringLiteral("N п/п")) + rowspan2(QStringLiteral("Наименование")) +
               rowspan2(QStringLiteral("Тип тр-ра,<br>кВА")) + rowspan2(QStringLiteral("U ном.<br>тр-ра,кВ")) +
               rowspan2(QStringLiteral("Число<br>тр-ов")) + rowspan2(QStringLiteral("Число<br>откл.дней")) +
               rowspan2(QStringLiteral("U отчета<br>кВ")) +
               core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    // This second header row sits under the three-column losses cell. The rowspan 2 cells above
    // cover it for the other columns.
    out << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    qint64 ntr = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        // Row texts are HTML-escaped, in the order of the header cells.
        for (int c : {NAME, TIP, UNOM, K, OTKL, UNOM2})
            core::addCell(out, core::htmlEscape(row.value(c)));
        core::addValue(out, res.dwmn1v.value(i));
        core::addValue(out, res.dw1v.value(i));
        core::addValue(out, res.dwmx1v.value(i));
        ntr += core::wholeNumber(row.value(K));
    }

    auto f = [](float x) { return static_cast<double>(x); };
    // The colspan 4 covers number, name, type and voltage, so the transformer count lands under
    // "Число тр-ов". The colspan 2 then covers off-days and report voltage.
    out << QStringLiteral("<tr>") + core::thCell("colspan", 4, QStringLiteral("<br> Всего: "));
    core::addCell(out, QString::number(ntr));
    out << core::thCell("colspan", 2, QStringLiteral(" "));
    core::addValue(out, f(t.sdwmn));
    core::addValue(out, f(t.sdw));
    core::addValue(out, f(t.sdwmx));

    const QStringList labels = {QStringLiteral("<br>6-10 кВ"),
                                QStringLiteral("<br>") + blanks(13) + QStringLiteral("35 кВ") + blanks(11),
                                QStringLiteral("<br>") + blanks(11) + QStringLiteral("110 кВ") + blanks(11),
                                QStringLiteral("<br>") + blanks(11) + QStringLiteral("220 кВ") + blanks(12)};
    core::addLevelRows(out, 5, t.levelRows(labels));
    return page;
}

// ---------------------------------------------------------------- module sheet

QString sheetName()
{
    return QStringLiteral("Дуг.Р");
}

const core::TableSheet &sheetLayout()
{
    // The immediately called lambda builds the layout once, on the first call.
    static const core::TableSheet s = [] {
        core::TableSheet l;
        l.columns = 10;
        l.cells = [](const QStringList &row) {
            return QVariantList{row.value(NAME),
                                row.value(UNOM),
                                row.value(TIP),
                                core::wholeNumber(row.value(K)),
                                core::wholeNumber(row.value(OTKL)),
                                row.value(UNOM2)};
        };
        l.clearLines = 13;
        l.totalColumn = 5; // the transformers
        // Column 5's total is the sum of the rows' whole transformer counts K.
        l.rowTotal = [](const QStringList &row) { return static_cast<double>(core::wholeNumber(row.value(K))); };
        l.labelColumn = 6;
        return l;
    }();
    return s;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    const Totals &t = res.t;
    // The sheet takes the sums rounded to two decimals. Its level labels differ from the report
    // page's.
    auto rf = [](float x) { return round(static_cast<double>(x), 2); };
    const QStringList labels = {QStringLiteral("6,10,20 кВ"), QStringLiteral("35 кВ"), QStringLiteral("110 кВ"),
                                QStringLiteral("220-330 кВ")};
    const core::SheetSums sums{{QString(), rf(t.sdwmn), rf(t.sdw), rf(t.sdwmx)}, t.levelRows(labels, &round)};
    core::fillTableSheet(doc, sheetLayout(), rows, res, sums);
}

} // namespace dgr
