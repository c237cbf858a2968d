/*
 * Computes losses in auxiliary-needs transformers row by row and lays them out as a report page
 * and a workbook sheet. calculate checks each row, fetches r, pxx and s through the lookup,
 * derives load and no-load losses for the days the transformer ran, and adds them with their bands
 * into Totals by meter side (ВН or НН) and by reporting level. The first failing row or sum ends
 * the run with a RowError. reportPage, fillSheet and writeSheet then read the same rows with that
 * Result.
 */
#include "PTSNE_ras.h"

#include "core/htmlrows.h"
#include "core/katalog.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/periods.h"

#include <cmath>

namespace tsn {

namespace {

// ST must hold exactly one of these two texts; any other value stops the calculation at that row.
const QString kVN = QStringLiteral("ВН");
const QString kNN = QStringLiteral("НН");

// A float sum updated in double precision and stored back.
inline void addF(float &sum, double x)
{
    sum = static_cast<float>(static_cast<double>(sum) + x);
}

// Band of a float sum S with squared-spread sum Q: single(double(S) -/+ sqrt(Q)/2).
inline void bandF(float s, double q, float &mn, float &mx)
{
    const double h = std::sqrt(q) / 2;
    mn = static_cast<float>(static_cast<double>(s) - h);
    mx = static_cast<float>(static_cast<double>(s) + h);
}

// The double form of bandF, used for the level sums that Totals keeps in double.
inline void bandD(double s, double q, double &mn, double &mx)
{
    const double h = std::sqrt(q) / 2;
    mn = s - h;
    mx = s + h;
}

// A row shorter than c reads as an empty cell instead of indexing past the end.
QString cell(const QStringList &row, int c)
{
    return c < row.size() ? row.at(c) : QString();
}

// The calculation's own checks show their boxes without a parent.
RowError rowError(int row, const QString &text)
{
    RowError e = core::rowError(row, text);
    e.parentless = true;
    return e;
}

} // namespace

// The extras match, one for one, the last 16 entries of v in calculate, where sdwmx comes before
// sdwmn. Both lists must keep the same order.
QStringList resultNames()
{
    // The generic mean/minimum/maximum names per level, then the module's own
    // sums by meter side and level.
    return core::genericResultNames(
        QStringLiteral("ptsne"),
        {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"), QStringLiteral("220")},
        {QStringLiteral("ssn"), QStringLiteral("sdw"), QStringLiteral("sdwmx"), QStringLiteral("sdwmn"),
         QStringLiteral("ssn1"), QStringLiteral("sdw11"), QStringLiteral("sdwmn11"), QStringLiteral("sdwmx11"),
         QStringLiteral("ssn2"), QStringLiteral("sdw21"), QStringLiteral("sdwmn21"), QStringLiteral("sdwmx21"),
         QStringLiteral("ssn_6"), QStringLiteral("ssn_35"), QStringLiteral("ssn_110"), QStringLiteral("ssn_220")});
}

double round(double x, int n)
{
    return core::roundFrac(x, n);
}

QString delProb(const QString &tips)
{
    return core::delProb(tips);
}

QString latinTM(const QString &tip)
{
    return core::latinTypeLetters(tip);
}

QString typeKey(const QString &tip)
{
    return core::typeKey(tip);
}

TrLookupFn bookLookup(const QString &fileName)
{
    // The book is read once per calculation and every (voltage, type) pair
    // looked up in it once (core::trBookLookup); here only the messages.
    const core::TrLookupFn book = core::trBookLookup(fileName);
    // The lambda holds its own copies of book and fileName, so it can be called after this
    // function returns. Only Found carries parameters; every other status carries a message.
    return [book, fileName](const QString &unom, const QString &tip) {
        const core::TrLookup k = book(unom, tip);
        TrLookup r;
        switch (k.status) {
        case core::TrLookup::Found:
            r.status = TrLookup::Found;
            r.p.r = k.params.r;
            r.p.pxx = k.params.pxx;
            r.p.s = k.params.s;
            break;
        // An unopened book becomes CannotOpen, and its message names the file and passes on core's
        // error text.
        case core::TrLookup::NotOpened:
            r.status = TrLookup::CannotOpen;
            r.message = QStringLiteral("Невозможно открыть справочник трансформаторов %1 (ptsne): %2")
                            .arg(fileName, k.errorText);
            break;
        case core::TrLookup::XmlError:
            r.status = TrLookup::XmlError;
            r.message = QStringLiteral("Ошибка при чтении справочника тр-ов (ptsne)") + k.errorText;
            break;
        case core::TrLookup::NotFound:
            r.status = TrLookup::NotFound;
            r.message = QStringLiteral("В справочнике тр-ов с UNOM  ") + unom + QStringLiteral(" нет тр-ра ") + tip;
            break;
        }
        return r;
    };
}

QString copyRezFailedText()
{
    return QStringLiteral("Ошибка копирования файла результата в ptsne_ras");
}

QString writeRezFailedText()
{
    return QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (ptsne_ras)");
}

// The checks run in a fixed order: the period, then each row's ST, kz, tg and W, days off, lookup,
// s, r and pxx, u, load factor and losses, and finally the running sums. The first failure returns
// at once with the row's index.
Result calculate(const core::Rows &rows, int tper, int god, const TrLookupFn &lookup)
{
    Result res;
    Totals &t = res.t;
    // squared-spread sums
    double sdwm = 0, sdwm11 = 0, sdwm21 = 0;
    double sdwm2 = 0, sdwm3 = 0, sdwm4 = 0, sdwm5 = 0;
    double sdwm2n = 0, sdwm3n = 0, sdwm4n = 0, sdwm5n = 0;

    const int D = core::k_day(tper, god);
    // days is filled in even when the period check fails.
    res.days = D;
    // A period error belongs to no row, so its index is -1.
    if (D <= 0) {
        res.error = rowError(-1, QStringLiteral("Ошибка. Неверный расчетный период: %1").arg(tper));
        return res;
    }

    const int n = rows.size();
    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int nr = i + 1;
        const QString unom = cell(row, UNOM);
        const QString tip = cell(row, TIP);
        const QString st = cell(row, ST);
        const QString unom2 = cell(row, UNOM2);
        const double kz = core::toNumberF(cell(row, KZ));
        const double tg = core::toNumberF(cell(row, TG));
        const double w = core::toNumberF(cell(row, W));
        const int otkl = core::wholeNumber(cell(row, OTKL));

        // Checks of the row's own cells.
        if (st != kVN && st != kNN) {
            res.error = rowError(i, QStringLiteral("Ошибка. В строке %1 не выбран учет на ВН или НН").arg(nr));
            return res;
        }
        // !(kz > 0) also rejects NaN, because every comparison with NaN is false; isfinite rejects
        // +infinity.
        if (!(kz > 0) || !std::isfinite(kz)) {
            res.error = rowError(
                i, QStringLiteral("Ошибка. Коэф. заполнения графика (Кз.граф.) в строке %1 должен быть больше 0")
                       .arg(nr));
            return res;
        }
        if (!std::isfinite(tg) || !std::isfinite(w)) {
            res.error = rowError(i, QStringLiteral("Ошибка. В строке %1 tg 'фи' или W не является числом").arg(nr));
            return res;
        }
        // otkl equal to D passes this check. The transformer then counts as off for the whole
        // period, btp stays 1, and both losses are 0.
        if (otkl < 0 || otkl > D) {
            res.error = rowError(i, QStringLiteral("Ошибка. Число дней отключения в строке %1 равно %2, "
                                                   "а должно быть от 0 до %3")
                                        .arg(nr)
                                        .arg(otkl)
                                        .arg(D));
            return res;
        }

        // Transformer parameters.
        const TrLookup lk = lookup ? lookup(unom, tip) : TrLookup{};
        if (lk.status != TrLookup::Found) {
            // Unlike the other checks, this one shows a Warning box with an empty title and with a
            // parent.
            RowError e;
            e.row = i;
            e.text = lk.message.isEmpty()
                         ? QStringLiteral("В справочнике тр-ов с UNOM  ") + unom + QStringLiteral(" нет тр-ра ") + tip
                         : lk.message;
            e.box = RowError::Warning;
            e.title = QString();
            e.parentless = false;
            res.error = e;
            return res;
        }
        const double r = lk.p.r;
        const double pxx = lk.p.pxx;
        const int s = lk.p.s;
        // s divides the load factor below, so zero or a negative value stops the row here.
        if (s <= 0) {
            res.error = rowError(i, QStringLiteral("Ошибка. Номинальная мощность трансформатора %1 (UNOM %2) "
                                                   "в справочнике равна %3, строка %4")
                                        .arg(tip, unom)
                                        .arg(s)
                                        .arg(nr));
            return res;
        }
        if (!std::isfinite(r) || !std::isfinite(pxx)) {
            res.error = rowError(i, QStringLiteral("Ошибка. R или Рхх трансформатора %1 в справочнике не является "
                                                   "числом, строка %2")
                                        .arg(tip)
                                        .arg(nr));
            return res;
        }
        // u is squared in the divisor of dwn, so it must be positive.
        const int u = core::wholeNumber(unom);
        if (u <= 0) {
            res.error = rowError(
                i, QStringLiteral("Ошибка. Номинальное напряжение в строке %1 должно быть больше 0").arg(nr));
            return res;
        }

        // Maximum load factor.
        float btp = 1.0f;
        if (D > otkl)
            btp = static_cast<float>(1000.0 * w * std::sqrt(1 + tg * tg) / (s * kz * 24 * (D - otkl)));
        // A NaN or infinite btp fails as well. The message shows btp with two decimals.
        if (!std::isfinite(btp) || static_cast<double>(btp) > 1.101) {
            res.error = rowError(i, QStringLiteral("Ошибка. Коэф.макс. загрузки трансформатора в строке ") +
                                        QString::number(nr) + QStringLiteral(" равен ") +
                                        core::fixed2(static_cast<double>(btp)));
            return res;
        }

        // Form factor, load and no-load losses.
        const float kf = static_cast<float>((1 + 2 * kz) / (3 * kz));
        double dwn = 0, dwx = 0;
        // T is the number of hours the transformer ran, 24 per day not off. With pxx = 1 and 30
        // such days, dwx = 720 / 1000 = 0.72.
        if (D > otkl) {
            const int T = 24 * (D - otkl);
            dwn = w * w * (1 + tg * tg) * kf * r / (T * std::pow(static_cast<double>(u), 2));
            dwx = pxx * 24 * (D - otkl) / 1000;
        }
        const double dw1 = dwn + dwx;

        // Spreads and the row's band.
        const double dn1 = kz < 0.85 ? 25 - 20 * kz : 53.3 * (1 - kz);
        const double dn2 = 9 / (1 + 2 * kz);
        const double dn = std::sqrt(dn1 * dn1 + dn2 * dn2);
        const float dx = 3.0f;
        const float fxmx = 1.0f + dx / 100.0f;
        const float fxmn = 1.0f - dx / 100.0f;
        const double dwnmx = dwn * (1 + dn / 100);
        const double dwnmn = dwn * (1 - dn / 100);
        const double dwxmx = dwx * static_cast<double>(fxmx);
        const double dwxmn = dwx * static_cast<double>(fxmn);
        // ds is half the root of the two squared band widths, and dwm is (2·ds)². A single row
        // passed through bandF therefore gets back dw1 ± ds, and several rows combine as the root
        // of their ds².
        const double ds = std::sqrt((dwnmx - dwnmn) * (dwnmx - dwnmn) + (dwxmx - dwxmn) * (dwxmx - dwxmn)) / 2;
        const double dwmx1 = dw1 + ds;
        const double dwmn1 = dw1 - ds;
        const double dwm = (dwmx1 - dwmn1) * (dwmx1 - dwmn1);
        if (!std::isfinite(dw1) || !std::isfinite(dwmx1) || !std::isfinite(dwmn1) || !std::isfinite(dwm)) {
            res.error = rowError(i, QStringLiteral("Ошибка. Потери в строке %1 не являются числом").arg(nr));
            return res;
        }

        // НН rows add their losses to consumption (ssn2 gets w + dw1); ВН rows add w alone. Each
        // side's band is recomputed after every row, so it always matches the rows seen so far.
        const bool nn = st == kNN;
        // Meter-side groups.
        if (!nn) {
            addF(t.sdw11, dw1);
            addF(t.ssn1, w);
            sdwm11 += dwm;
            bandF(t.sdw11, sdwm11, t.sdwmn11, t.sdwmx11);
        } else {
            addF(t.sdw21, dw1);
            t.ssn2 = static_cast<float>(static_cast<double>(t.ssn2) + w + dw1);
            sdwm21 += dwm;
            bandF(t.sdw21, sdwm21, t.sdwmn21, t.sdwmx21);
        }
        // Totals.
        t.sdw = t.sdw11 + t.sdw21;
        sdwm += dwm;
        bandF(t.sdw, sdwm, t.sdwmn, t.sdwmx);
        t.ssn = t.ssn1 + t.ssn2;

        // Reporting voltage level.
        struct Level {
            const char *text;
            float *sn, *snmn, *snmx;
            double *qn;
            double *s, *smn, *smx, *q;
            float *ssn;
        };
        const Level levels[] = {
            {"6-20", &t.sdw2n, &t.sdwmn2n, &t.sdwmx2n, &sdwm2n, &t.sdw2, &t.sdwmn2, &t.sdwmx2, &sdwm2, &t.ssn_6},
            {"35", &t.sdw3n, &t.sdwmn3n, &t.sdwmx3n, &sdwm3n, &t.sdw3, &t.sdwmn3, &t.sdwmx3, &sdwm3, &t.ssn_35},
            {"110", &t.sdw4n, &t.sdwmn4n, &t.sdwmx4n, &sdwm4n, &t.sdw4, &t.sdwmn4, &t.sdwmx4, &sdwm4, &t.ssn_110},
            {"220", &t.sdw5n, &t.sdwmn5n, &t.sdwmx5n, &sdwm5n, &t.sdw5, &t.sdwmn5, &t.sdwmx5, &sdwm5, &t.ssn_220},
        };
        for (const Level &lv : levels) {
            if (unom2 != QLatin1String(lv.text))
                continue;
            // Only НН rows enter the float *n sums. Every row enters the double sums s and q.
            if (nn) {
                addF(*lv.sn, dw1);
                *lv.qn += dwm;
                bandF(*lv.sn, *lv.qn, *lv.snmn, *lv.snmx);
            }
            *lv.s += dw1;
            *lv.q += dwm;
            bandD(*lv.s, *lv.q, *lv.smn, *lv.smx);
            // As with the side sums, the level consumption takes w + dw1 for НН rows and w for ВН
            // rows.
            addF(*lv.ssn, nn ? w + dw1 : w);
            break;
        }

        // A sum that left the range of numbers stops here, before any file.
        const float sums[] = {t.sdw, t.sdwmn, t.sdwmx, t.ssn, t.ssn1, t.ssn2, t.ssn_6, t.ssn_35, t.ssn_110, t.ssn_220,
                              t.sdw2n, t.sdwmx2n, t.sdw3n, t.sdwmx3n, t.sdw4n, t.sdwmx4n, t.sdw5n, t.sdwmx5n};
        for (float x : sums) {
            if (!std::isfinite(x)) {
                res.error = rowError(
                    i, QStringLiteral("Ошибка. Суммы расчета после строки %1 не являются числом").arg(nr));
                return res;
            }
        }

        // These per-row values are appended only after all checks pass, so on a stop the vectors
        // stop at the row before the failing one.
        res.dw1v.append(round(dw1, 2));
        res.dwmx1v.append(round(dwmx1, 2));
        res.dwmn1v.append(round(dwmn1, 2));
    }

    // v follows the order of resultNames. sdw appears twice, and its second group puts sdwmx
    // before sdwmn. Float members widen to double here.
    const double v[] = {t.sdw,  t.sdwmn,  t.sdwmx,  t.sdw2,  t.sdwmn2,  t.sdwmx2,  t.sdw3,   t.sdwmn3,
                        t.sdwmx3, t.sdw4, t.sdwmn4, t.sdwmx4, t.sdw5,   t.sdwmn5,  t.sdwmx5, t.ssn,
                        t.sdw,  t.sdwmx,  t.sdwmn,  t.ssn1,  t.sdw11,  t.sdwmn11, t.sdwmx11, t.ssn2,
                        t.sdw21, t.sdwmn21, t.sdwmx21, t.ssn_6, t.ssn_35, t.ssn_110, t.ssn_220};
    for (double x : v) {
        if (!std::isfinite(x)) {
            res.error = rowError(-1, QStringLiteral("Ошибка. Итоги расчета не являются числом"));
            return res;
        }
        res.values.append(round(x, 2));
    }
    res.ok = true;
    return res;
}

// ---------------------------------------------------------------- report page

namespace {

const QString kBlank = QStringLiteral("<td> </td>");

// Appends k empty cells.
void blanks(QStringList &out, int k)
{
    for (int j = 0; j < k; ++j)
        out << kBlank;
}

// Starts a row whose first cell spans 5 columns. The caller supplies the rest of the tag from its
// closing '>', together with the text and the closing </td>.
QString colspan5(const QString &rest)
{
    return QStringLiteral("<tr><td colspan=\"5\"") + rest;
}

} // namespace

Page reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    const Totals &t = res.t;
    Page page;
    page.title = QStringLiteral("Потери в трансформаторах собственных нужд ");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    // Fifteen columns: seven header cells span both rows, then three consumption columns, two more
    // double-row cells and three loss columns. The second row names the six split columns.
    out << core::thCell("rowspan", 2, QStringLiteral("N п/п")) + core::thCell("rowspan", 2, QStringLiteral("Подстанция")) +
               core::thCell("rowspan", 2, QStringLiteral("U ном.ТСН<br>кВ")) + core::thCell("rowspan", 2, QStringLiteral("Трансформатор")) +
               core::thCell("rowspan", 2, QStringLiteral("Учет<br>на:")) + core::thCell("rowspan", 2, QStringLiteral("tg_фи")) +
               core::thCell("rowspan", 2, QStringLiteral("Кзап.")) +
               core::thCell("colspan", 3, QStringLiteral("Расход на с/н, тыс.кВт.ч")) +
               core::thCell("rowspan", 2, QStringLiteral("U отчета<br>кВ")) + core::thCell("rowspan", 2, QStringLiteral("Откл.<br>дней")) +
               core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << QStringLiteral("<tr><th>по счетч.</th><th>с уч. ТСН</th><th>без ТСН.</th>"
                          "<th>мин.</th><th>средн.</th><th>макс.</th>");

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // A row with no computed values, such as one after a stop, shows zeros.
        const double dw = i < res.dw1v.size() ? res.dw1v.at(i) : 0.0;
        const double dwmn = i < res.dwmn1v.size() ? res.dwmn1v.at(i) : 0.0;
        const double dwmx = i < res.dwmx1v.size() ? res.dwmx1v.at(i) : 0.0;
        const bool nn = cell(row, ST) == kNN;
        const double w = core::toNumber(cell(row, W));
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        core::addCell(out, core::htmlEscape(cell(row, NAME)));
        core::addCell(out, core::htmlEscape(cell(row, UNOM)));
        core::addCell(out, core::htmlEscape(cell(row, TIP)));
        core::addCell(out, core::htmlEscape(cell(row, ST)));
        core::addCell(out, core::htmlEscape(cell(row, TG)));
        core::addCell(out, core::htmlEscape(cell(row, KZ)));
        core::addCell(out, core::htmlEscape(cell(row, W)));
        // Example with w = 200 and dw = 3.5: a ВН row shows 200 and 196.5, an НН row 203.5 and
        // 200.
        core::addValue(out, nn ? w + dw : w);
        core::addValue(out, nn ? w : w - dw);
        core::addCell(out, core::htmlEscape(cell(row, UNOM2)));
        core::addCell(out, core::htmlEscape(cell(row, OTKL)));
        core::addValue(out, dwmn);
        core::addValue(out, dw);
        core::addValue(out, dwmx);
    }

    // Differences of sums in single precision.
    auto f = [](float x) { return static_cast<double>(x); };

    // The 5-column label and two blanks fill columns 1 to 7. Consumption values go in 8 to 10,
    // blanks in 11 and 12, and losses in 13 to 15.
    out << colspan5(QStringLiteral(" ><br>Сумм. расход на с/нужды и суммарые потери в ТСН :</td>"));
    blanks(out, 2);
    core::addValue(out, f(t.ssn - t.sdw21));
    core::addValue(out, f(t.ssn));
    core::addValue(out, f(t.ssn - t.sdw));
    out << QStringLiteral("<td> </td><td> </td>");
    core::addValue(out, f(t.sdwmn));
    core::addValue(out, f(t.sdw));
    core::addValue(out, f(t.sdwmx));

    out << colspan5(QStringLiteral("><br>В том числе:     по ТСН со счетчиками на ВН(ТСН-ВН)</td>"));
    blanks(out, 2);
    core::addValue(out, f(t.ssn1));
    core::addValue(out, f(t.ssn1));
    core::addValue(out, f(t.ssn1 - t.sdw11));
    out << QStringLiteral("<td> </td><td> </td>");
    core::addValue(out, f(t.sdwmn11));
    core::addValue(out, f(t.sdw11));
    core::addValue(out, f(t.sdwmx11));

    out << colspan5(QStringLiteral("><br>") + QString(23, QLatin1Char(' ')) +
                    QStringLiteral("по ТСН со счетчиками на НН(ТСН-НН)</td>"));
    blanks(out, 2);
    core::addValue(out, f(t.ssn2 - t.sdw21));
    core::addValue(out, f(t.ssn2));
    core::addValue(out, f(t.ssn2 - t.sdw21));
    out << QStringLiteral("<td></td><td></td>");
    core::addValue(out, f(t.sdwmn21));
    core::addValue(out, f(t.sdw21));
    core::addValue(out, f(t.sdwmx21));

    // Three blanks put ssn in column 9, and six blanks fill columns 10 to 15.
    out << colspan5(QStringLiteral("><br>Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.</td>"));
    blanks(out, 3);
    core::addValue(out, f(t.ssn));
    blanks(out, 6);

    struct LevelRow {
        QString label;
        float ssn, mn, mean, mx;
        bool roundLosses;
    };
    // The first label opens a 5-column cell spanning four rows, so the next three rows begin with
    // their level cell alone. Each row has two blanks, ssn in column 9, three blanks, then the
    // losses. Only the 6-10 kV row rounds its losses; ssn is always rounded.
    const LevelRow levels[] = {
        {QStringLiteral("<tr><td colspan=\"5\" rowspan=\"4\" ><br> - отнесенный к напряжению </td>"
                        "<td><br>6-10 кВ</td>"),
         t.ssn_6, t.sdwmn2n, t.sdw2n, t.sdwmx2n, true},
        {QStringLiteral("<tr><td><br> 35 кВ </td>"), t.ssn_35, t.sdwmn3n, t.sdw3n, t.sdwmx3n, false},
        {QStringLiteral("<tr><td><br> 110 кВ </td>"), t.ssn_110, t.sdwmn4n, t.sdw4n, t.sdwmx4n, false},
        {QStringLiteral("<tr><td><br> 220 кВ </td>"), t.ssn_220, t.sdwmn5n, t.sdw5n, t.sdwmx5n, false},
    };
    for (const LevelRow &lv : levels) {
        out << lv.label;
        blanks(out, 2);
        core::addValue(out, round(f(lv.ssn), 2));
        blanks(out, 3);
        for (float x : {lv.mn, lv.mean, lv.mx})
            core::addValue(out, lv.roundLosses ? round(f(x), 2) : f(x));
    }
    return page;
}

// ---------------------------------------------------------------- module sheet

QString sheetName()
{
    return QStringLiteral("ТСН");
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    using QXlsx::CellRange;
    const core::SheetFormats F = core::sheetFormats();
    const Totals &t = res.t;
    const int R = rows.size();
    const int first = 6;
    const int L = first - 1 + R; // last data row

    // Merged ranges of earlier runs below the header go first.
    const core::SheetArea area{first, 1, 15};
    // Merges left by an earlier run of this sheet are removed before any cell below the header is
    // written.
    core::removeMergedRanges(doc, area);

    // Data rows.
    for (int i = 0; i < R; ++i) {
        const QStringList &row = rows.at(i);
        const int rr = first + i;
        // last holds only when there are two or more rows, so a single row keeps the top-bordered
        // format.
        const bool last = i == R - 1 && R >= 2;
        const QXlsx::Format &fm = i == 0 ? F.fmtLRT : (last ? F.fmtLRB : F.fmtLR);
        const double dw = i < res.dw1v.size() ? res.dw1v.at(i) : 0.0;
        const double dwmn = i < res.dwmn1v.size() ? res.dwmn1v.at(i) : 0.0;
        const double dwmx = i < res.dwmx1v.size() ? res.dwmx1v.at(i) : 0.0;
        const float kz = core::toNumberF(cell(row, KZ));
        const float tg = core::toNumberF(cell(row, TG));
        const float w = core::toNumberF(cell(row, W));
        const int otkl = core::wholeNumber(cell(row, OTKL));
        const bool nn = cell(row, ST) == kNN;
        const double wd = static_cast<double>(w);
        const double with = nn ? wd + dw : wd;
        double without = nn ? wd : wd - dw;
        // Example: w = 2 and dw = 3.5 on a ВН row would give -1.5, which is written as 0.
        if (!nn && without < 0) // a loss above the metered W is shown as 0
            without = 0;

        doc.write(rr, 1, QString::number(i + 1), fm);
        doc.write(rr, 2, cell(row, NAME), fm);
        doc.write(rr, 3, cell(row, TIP), fm);
        doc.write(rr, 4, cell(row, UNOM), fm);
        doc.write(rr, 5, cell(row, ST), fm);
        doc.write(rr, 6, QVariant(tg), fm);
        doc.write(rr, 7, QVariant(kz), fm);
        // On the last data row, columns 8 to 10 are written as rounded text; on the other rows
        // they are written as numbers.
        if (last) {
            doc.write(rr, 8, core::roundsText(wd, 2), fm);
            doc.write(rr, 9, core::roundsText(with, 2), fm);
            doc.write(rr, 10, core::roundsText(without, 2), fm);
        } else {
            doc.write(rr, 8, QVariant(w), fm);
            doc.write(rr, 9, QVariant(with), fm);
            doc.write(rr, 10, QVariant(without), fm);
        }
        doc.write(rr, 11, cell(row, UNOM2), fm);
        doc.write(rr, 12, QVariant(otkl), fm);
        doc.write(rr, 13, core::roundsText(dwmn, 2), fm);
        doc.write(rr, 14, core::roundsText(dw, 2), fm);
        doc.write(rr, 15, core::roundsText(dwmx, 2), fm);
    }

    // Rows below the data, columns 1 to 15, down to the end of any earlier table.
    const QString empty;
    // The cleared band is the 40 rows after L, written as empty text in fmtNB. The eight summary
    // rows then overwrite the first eight of them.
    core::clearColumns(doc, area, L + 1, L + 40, empty, F.fmtNB);

    auto txt = [](double x) { return core::roundsText(x, 2); };
    auto f = [](float x) { return static_cast<double>(x); };

    // Totals of all rows and of the two meter sides.
    struct SideRow {
        QString label;
        double c8, c9, c10, mn, mean, mx;
    };
    // Columns 8 to 10 here hold the same differences the report page shows, rounded to 2 places.
    const SideRow sides[] = {
        {QStringLiteral("В том числе потери, отнесенные к уровню"), f(t.ssn - t.sdw21), f(t.ssn), f(t.ssn - t.sdw),
         f(t.sdwmn), f(t.sdw), f(t.sdwmx)},
        {QStringLiteral("в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)"), f(t.ssn1), f(t.ssn1),
         f(t.ssn1 - t.sdw11), f(t.sdwmn11), f(t.sdw11), f(t.sdwmx11)},
        {QString(13, QLatin1Char(' ')) + QStringLiteral("по ТСН со счетчиками на НН(ТСН-НН)"), f(t.ssn2 - t.sdw21),
         f(t.ssn2), f(t.ssn2 - t.sdw21), f(t.sdwmn21), f(t.sdw21), f(t.sdwmx21)},
    };
    int rr = L + 1;
    for (const SideRow &s : sides) {
        doc.write(rr, 1, s.label, F.fmtLo);
        doc.write(rr, 8, txt(s.c8), F.fmtNB);
        doc.write(rr, 9, txt(s.c9), F.fmtNB);
        doc.write(rr, 10, txt(s.c10), F.fmtNB);
        doc.write(rr, 13, txt(s.mn), F.fmtLR);
        doc.write(rr, 14, txt(s.mean), F.fmtLR);
        doc.write(rr, 15, txt(s.mx), F.fmtLR);
        ++rr;
    }

    // Consumption with the losses of the rows metered on "НН".
    doc.write(rr, 1, QStringLiteral("Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:"), F.fmtLBLeft);
    for (int c = 7; c <= 11; ++c)
        doc.write(rr, c, c == 9 ? txt(f(t.ssn)) : empty, F.fmtB);
    for (int c = 12; c <= 15; ++c)
        doc.write(rr, c, empty, F.fmtRB);
    doc.mergeCells(CellRange(rr, 1, rr, 6));
    ++rr;

    // Levels.
    struct LevelRow {
        QString level;
        float ssn, mn, mean, mx;
    };
    const LevelRow levels[] = {
        {QStringLiteral("6-20 кВ"), t.ssn_6, t.sdwmn2n, t.sdw2n, t.sdwmx2n},
        {QStringLiteral("35 кВ"), t.ssn_35, t.sdwmn3n, t.sdw3n, t.sdwmx3n},
        {QStringLiteral("110 кВ"), t.ssn_110, t.sdwmn4n, t.sdw4n, t.sdwmx4n},
        {QStringLiteral("220 кВ"), t.ssn_220, t.sdwmn5n, t.sdw5n, t.sdwmx5n},
    };
    // Each level row merges its label over columns 1 to 3, puts the level text in column 6, ssn in
    // column 9 and the losses in 13 to 15.
    for (const LevelRow &lv : levels) {
        doc.write(rr, 1, QStringLiteral(" - отнесенный к напряжению "), F.fmtLBLeft);
        for (int c = 4; c <= 12; ++c) {
            const QString v = c == 6 ? lv.level : (c == 9 ? txt(f(lv.ssn)) : empty);
            doc.write(rr, c, v, F.fmtB);
        }
        doc.write(rr, 13, txt(f(lv.mn)), F.fmtLRB);
        doc.write(rr, 14, txt(f(lv.mean)), F.fmtLRB);
        doc.write(rr, 15, txt(f(lv.mx)), F.fmtLRB);
        doc.mergeCells(CellRange(rr, 1, rr, 3));
        ++rr;
    }
}

// fillSheet is passed as a callback that captures rows and res by reference, so it is valid only
// during this call. workbookName is passed through unchanged.
core::SheetWrite writeSheet(const QString &nob, const QString &ao, int tper, int god, const core::Rows &rows,
                            const Result &res, QString *workbookName)
{
    return core::writeModuleSheet(nob, ao, tper, god, sheetName(), core::SheetHeader::Table,
                                  [&](QXlsx::Document &doc) { fillSheet(doc, rows, res); }, workbookName);
}

} // namespace tsn
