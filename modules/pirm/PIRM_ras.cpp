/*
 * Calculates losses in synchronous compensators and generators over the table rows, then builds
 * the report page and the sheet from the same rows and result. calculate reads each row through
 * readRow and checks it. It takes the loss power from lossPower and a type coefficient from
 * typeFactor. It adds the row loss and the square of its band spread to the total and to the row's
 * level. The first failing row stops it with values left empty. reportPage and fillSheet read the
 * rounded per-row vectors and the sums that calculate leaves in Result.
 */
#include "PIRM_ras.h"

#include "core/htmlrows.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/periods.h"

#include <algorithm>
#include <cmath>

namespace irm {

namespace {

// Level suffixes of the result names, in the order of Result::level[0..3].
const QStringList kLevels = {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                             QStringLiteral("220")};

QString cell(const QStringList &row, int c)
{
    // A row shorter than the column reads the missing cell as empty instead of failing.
    return c < row.size() ? row.at(c) : QString();
}

// The row checks' box: information, title " ", no parent.
core::RowError rowError(int row, const QString &text)
{
    core::RowError e = core::rowError(row, text);
    e.parentless = true;
    return e;
}

bool finite(float x)
{
    return std::isfinite(x);
}

} // namespace

QStringList resultNames()
{
    // The 15 loss names plus "ssn" at the end; zeroNames below is the same list without it.
    return core::genericResultNames(QStringLiteral("pirm"), kLevels, {QStringLiteral("ssn")});
}

QStringList zeroNames()
{
    return core::genericResultNames(QStringLiteral("pirm"), kLevels);
}

double round(double x, int n)
{
    return core::roundFrac(x, n);
}

RowInput readRow(const QStringList &row)
{
    RowInput r;
    r.unom2 = cell(row, UNOM2);
    r.tip = cell(row, TIP);
    r.sn = core::toNumberF(cell(row, SN));
    r.wqg = core::toNumberF(cell(row, WQG));
    r.wqp = core::toNumberF(cell(row, WQP));
    r.qm = core::toNumberF(cell(row, QM));
    r.tx = cell(row, TX);
    r.tr = core::wholeNumber(cell(row, TR));
    return r;
}

float lossPower(float sn)
{
    // Rated power, MVA, and the loss power at that rating, MW.
    static const double sn1[10] = {5, 7.5, 10, 15, 16, 30, 50, 100, 160, 320};
    static const double dp1[10] = {0.15, 0.2, 0.25, 0.36, 0.37, 0.58, 0.8, 1.35, 1.75, 3.8};
    const double s = sn;
    // The exact-match loop starts at the second entry; 5 MVA itself falls to the loop below and
    // gets dp1[0] with zero offset.
    for (int j = 1; j < 10; ++j)
        if (s == sn1[j])
            return static_cast<float>(dp1[j]);
    // Example: sn = 12 first exceeds 10 at 15, so dp = 0.25 + 2 × 0.11 / 5 = 0.294; below 5 the
    // first segment extends, so sn = 2 gives 0.15 − 3 × 0.05 / 2.5 = 0.09.
    for (int j = 1; j < 10; ++j) {
        if (sn1[j] > s)
            return static_cast<float>(dp1[j - 1] +
                                      (s - sn1[j - 1]) * (dp1[j] - dp1[j - 1]) / (sn1[j] - sn1[j - 1]));
    }
    return 0.0f; // past the table: the caller refuses such a row first
}

float typeFactor(const QString &tip)
{
    static const struct {
        const char *tip;
        double akt;
    } akt1[] = {{"СК", 1.0}, {"ТБТ", 1.8}, {"ТВП", 3.9}, {"ТТХ", 6.8}, {"ГЗА", 2.8}, {"ГТХ", 10.7}};
    for (const auto &a : akt1)
        if (tip == QString::fromUtf8(a.tip))
            return static_cast<float>(a.akt);
    return 0.0f;
}

QString copyRezFailedText()
{
    return QStringLiteral("Ошибка копирования файла результата в PIRM_ras");
}

QString writeRezFailedText()
{
    return QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (PIRM_ras)");
}

Result calculate(const core::Rows &rows, int tper)
{
    Result res;
    // The year is 8784 hours (366 × 24); any other period allows 744 hours (31 × 24).
    const int maxHours = tper == 13 ? 8784 : 744;
    const int n = rows.size();
    for (int i = 0; i < n; ++i) {
        const RowInput r = readRow(rows.at(i));
        const QString nr = QString::number(i + 1);

        // Check 1: a rated power, a maximum power and a type. A negative
        // rated power would take the loss table below its first entry.
        if (!(r.sn > 0) || r.qm == 0 || r.tip.isEmpty()) {
            res.error = rowError(i, QStringLiteral("Проверьте исходные данные в строке ") + nr);
            return res;
        }
        // The loss table ends at 320 MVA.
        if (r.sn > snLimit) {
            res.error = rowError(i, QStringLiteral("Мощность ИРМ больше 320 МВА (предел таблицы потерь) в строке ") +
                                        nr);
            return res;
        }
        const float dp = lossPower(r.sn);
        const float km = r.qm / r.sn;
        // With TR = 0 the load factor is 0, so the loss falls to 0.4 × akt × TR × dp = 0.
        const float kz = r.tr != 0 ? (r.wqg + r.wqp) / (static_cast<float>(r.tr) * r.qm) : 0.0f;
        const float akt = typeFactor(r.tip);

        // Check 2: running time against the period (744 h in every month).
        if (r.tr > maxHours) {
            res.error =
                rowError(i, QStringLiteral("Время работы устройства больше расчетного периода в строке ") + nr);
            return res;
        }
        // Check 3: energy over maximum power against running time.
        if (r.tr != 0 && std::max(r.wqg, r.wqp) / r.qm > static_cast<float>(r.tr)) {
            res.error = rowError(i, QStringLiteral("'Энергия/Макс.мощность больше Tраб. в строке ") + nr);
            return res;
        }

        // Row loss: TR dp in single precision, the rest in double.
        const float trdp = static_cast<float>(r.tr) * dp;
        const double km2 = static_cast<double>(km) * km;
        const double kz2 = static_cast<double>(kz) * kz;
        // Example: sn = 100, qm = 50, tr = 100, wqg = wqp = 2000, type "СК". dp = 1.35, km = 0.5,
        // kz = 0.8, and dw1 = 135 × (0.4 + 0.6 × 0.25 × 2.08 / 3) = 68.04.
        const float dw1 = static_cast<float>(static_cast<double>(akt) * trdp *
                                             (0.4 + 0.6 * km2 * (2 * kz2 + kz) / 3));
        // Row band: spread d = 10 %.
        const double d = 10;
        // 0.02 × d = 0.2, so the band is ±20 %: 54.432 to 81.648 for the example, spread 27.216.
        const float dwmx1 = static_cast<float>((1 + 0.02 * d) * dw1);
        const float dwmn1 = static_cast<float>((1 - 0.02 * d) * dw1);
        const float spread = dwmx1 - dwmn1;
        // The squared spread goes into the sum's q term, from which the sums derive their min and
        // max.
        const float dwm = static_cast<float>(static_cast<double>(spread) * spread);
        // A non-finite value stops before the row enters any sum.
        if (!finite(dp) || !finite(km) || !finite(kz) || !finite(dw1) || !finite(dwmx1) || !finite(dwmn1) ||
            !finite(dwm)) {
            res.error = rowError(i, QStringLiteral("Ошибка. Потери в строке %1 не являются числом").arg(nr));
            return res;
        }
        // These three keep the figures of the last row calculated only.
        res.dw1 = dw1;
        res.dwmx1 = dwmx1;
        res.dwmn1 = dwmn1;

        res.total.add(dw1, dwm);
        res.ssn += r.sn;
        // "330" and any other text count in the total only.
        const int k = core::reportLevel(r.unom2);
        if (k >= 0)
            res.level[k].add(dw1, dwm);

        // A sum that left the range of numbers stops here, before any file.
        bool sumsFinite = finite(res.ssn);
        // The sums are checked after each row so that the message names the row that overflowed
        // them.
        for (const Sum *s : {&res.total, &res.level[0], &res.level[1], &res.level[2], &res.level[3]})
            sumsFinite = sumsFinite && s->finite();
        if (!sumsFinite) {
            res.error = rowError(i, QStringLiteral("Ошибка. Суммы расчета после строки %1 не являются числом").arg(nr));
            return res;
        }

        // Appended only after every check, so the vectors hold exactly the rows that passed.
        res.dw1v.append(round(dw1, 2));
        res.dwmx1v.append(round(dwmx1, 2));
        res.dwmn1v.append(round(dwmn1, 2));
    }

    // Five sums of three values each, then ssn: 16 values in the order of resultNames (mean, min,
    // max per sum).
    for (const Sum *s : {&res.total, &res.level[0], &res.level[1], &res.level[2], &res.level[3]})
        res.values << round(s->s, 2) << round(s->mn, 2) << round(s->mx, 2);
    res.values << round(res.ssn, 2);
    res.ok = true;
    return res;
}

// ---------------------------------------------------------------- report page

namespace {

QString rows2(const char *text)
{
    return core::thCell("rowspan", 2, QString::fromUtf8(text));
}

QString cols(int k, const char *text)
{
    return core::thCell("colspan", k, QString::fromUtf8(text));
}

void addSum(QStringList &out, const Sum &s)
{
    // The page shows min, mean, max, matching its header columns, unlike the results element's
    // order.
    core::addValue(out, s.mn);
    core::addValue(out, s.s);
    core::addValue(out, s.mx);
}

} // namespace

Page reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    Page page;
    page.title = QStringLiteral("Потери электроэнергии в синхронных компенсаторах и генераторах ");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    // Two header rows: single cells span both rows, while the reactive-energy cell spans two
    // columns and the loss cell three, filled by the next line's five subheads.
    out << rows2(" N п/п ") + rows2("Подстанция<br>станция") + rows2("Мощность<br>ИРМ,МВА") +
               rows2(" Тип <br> ИРМ ") + rows2("Число часов<br>работы ИРМ") +
               cols(2, "Реактивная энергия,тыс.кВАР.ч") + rows2("Макс.нагрузка<br>мВАР") +
               rows2("U отчета<br>кВ") + cols(3, "Потери электроэнергии, тыс. кВтч");
    out << QStringLiteral("<tr><th>генерация</th><th>потребление</th><th>мин.</th><th>средн.</th><th>макс.</th>");

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        // The page order differs from the column enum: SN comes before TIP. Every text is
        // HTML-escaped.
        for (int c : {TX, SN, TIP, TR, WQG, WQP, QM, UNOM2})
            core::addCell(out, core::htmlEscape(cell(row, c)));
        // Rows past the calculated vectors, such as those after a stop, show 0.
        core::addValue(out, i < res.dwmn1v.size() ? res.dwmn1v.at(i) : 0.0);
        core::addValue(out, i < res.dw1v.size() ? res.dw1v.at(i) : 0.0);
        core::addValue(out, i < res.dwmx1v.size() ? res.dwmx1v.at(i) : 0.0);
    }

    // The total label spans nine columns: the row number and the eight input cells.
    out << QStringLiteral("<tr>") + cols(9, "<br> Всего: ");
    addSum(out, res.total);
    // One cell spanning eight columns and four rows labels all four level rows; each level row
    // then adds only its own label cell.
    out << QStringLiteral("<tr>") +
               core::thCell("colspan", 8, "rowspan", 4,
                            QStringLiteral("<br>В том числе потери, отнесенные к уровню :"), QStringLiteral(" ")) +
               cols(1, "<br>6-10 кВ");
    addSum(out, res.level[0]);
    const char *const labels[3] = {"<br> 35 кВ ", "<br> 110 кВ ", "<br> 220 кВ "};
    for (int k = 1; k < 4; ++k) {
        // labels[k − 1] serves levels 1 to 3; level 0 got its own label above.
        out << QStringLiteral("<tr>") + cols(1, labels[k - 1]);
        addSum(out, res.level[k]);
    }
    return page;
}

// ---------------------------------------------------------------- module sheet

QString sheetName()
{
    return QStringLiteral("СК");
}

const core::TableSheet &sheetLayout()
{
    static const core::TableSheet s = [] {
        core::TableSheet l;
        l.columns = 12;
        l.cells = [](const QStringList &row) {
            const RowInput r = readRow(row);
            return QVariantList{r.tx, r.sn, r.tip, r.tr, round(r.wqg, 2), round(r.wqp, 2), round(r.qm, 2), r.unom2};
        };
        l.clearLines = 98; // at least 99 lines from the total line down
        l.labelColumn = 6;
        return l;
    }();
    return s;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    auto sums = [](const QString &label, const Sum &s) {
        return core::LevelRow{label, round(s.mn, 2), round(s.s, 2), round(s.mx, 2)};
    };
    const char *const labels[4] = {"6,10,20 кВ", "35 кВ", "110 кВ", "220 кВ"};
    // The total row has an empty label; the four level rows follow with their labels.
    core::SheetSums all{sums(QString(), res.total), {}};
    for (int k = 0; k < 4; ++k)
        all.levels << sums(QString::fromUtf8(labels[k]), res.level[k]);
    core::fillTableSheet(doc, sheetLayout(), rows, res, all);
}

} // namespace irm
