#include "PTR_ras.h"

#include "core/htmlrows.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/periods.h"

#include <cmath>

namespace reactor {

namespace {

const QStringList &levels()
{
    static const QStringList l = {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                                  QStringLiteral("220")};
    return l;
}

QString cell(const QStringList &row, int c)
{
    return c < row.size() ? row.at(c) : QString();
}

// A sum with its squared spreads, all in single precision: d = sqrt(Q) /
// (4 S) in double from the single product 4 S, held in single; minimum and
// maximum (1 -/+ 2d) S in single.
struct SumF {
    float s = 0, mn = 0, mx = 0, q = 0;
    void add(double dw, float spread)
    {
        s = static_cast<float>(static_cast<double>(s) + dw);
        q = q + spread;
        float d = 0;
        if (s != 0.0f)
            d = static_cast<float>(std::sqrt(static_cast<double>(q)) / static_cast<double>(4.0f * s));
        mx = (1.0f + 2.0f * d) * s;
        mn = (1.0f - 2.0f * d) * s;
    }
    bool finite() const { return std::isfinite(s) && std::isfinite(mn) && std::isfinite(mx) && std::isfinite(q); }
};

QString rowErrorText(int row)
{
    return QStringLiteral("Проверьте исходные данные в строке ") + QString::number(row + 1);
}

// Stand-in until the shared sheet helpers land: merged ranges from row 6 down
// go, and columns 1..lastCol are blanked from `from` down to `minTo`.
void clearBelow(QXlsx::Document &doc, int from, int lastCol, int minTo)
{
    for (const QXlsx::CellRange &m : doc.mergedCells())
        if (m.firstRow() >= 6 && m.firstColumn() <= lastCol)
            doc.unmergeCells(m);
    const core::SheetFormats F = core::sheetFormats();
    for (int r = from; r <= minTo; ++r)
        for (int c = 1; c <= lastCol; ++c)
            doc.write(r, c, QString(), F.fmtNB);
}

} // namespace

QStringList resultNames()
{
    return core::genericResultNames(QStringLiteral("ptr"), levels(), {QStringLiteral("ssn")});
}

QStringList zeroNames()
{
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

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

float singleNumber(const QString &text)
{
    bool ok = false;
    const float v = text.toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

QString saveWhole(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? QString::number(v) : text;
}

QString saveSingle(const QString &text)
{
    bool ok = false;
    const float v = text.toFloat(&ok);
    return ok && std::isfinite(v) ? core::streamForm(static_cast<double>(v)) : text;
}

QString copyRezFailedText()
{
    return QStringLiteral("Ошибка копирования файла результата в ptr_ras");
}

QString writeRezFailedText()
{
    return QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (ptr_ras)");
}

QString zeroCopyFailedText()
{
    return QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (ptr)");
}

QString zeroWriteFailedText()
{
    return QStringLiteral("Ошибка обнуления результатов в xml-файле результата (ptr)");
}

Result calculate(const core::Rows &rows, int tper, int god)
{
    Result res;
    Totals &t = res.t;
    SumF total, lv[4];
    const int D = core::k_day(tper, god);

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int U = wholeNumber(cell(row, IM));
        const int I = wholeNumber(cell(row, IN));
        const float P = singleNumber(cell(row, DP));
        const int N = wholeNumber(cell(row, NF));
        const float K = singleNumber(cell(row, KZ));
        const float tg = singleNumber(cell(row, TGF));
        const float energy = singleNumber(cell(row, W));
        const QString level = cell(row, UNOM2);

        if (I == 0 || U == 0 || N == 0 || K == 0.0f || P == 0.0f) {
            res.error = {i, rowErrorText(i)};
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
        if (static_cast<double>(K) < 0.85) {
            d1 = 25.0f - 20.0f * K;
        } else {
            const float omk = 1.0f - K;
            d1 = static_cast<float>(53.3 * static_cast<double>(omk));
        }
        const float d2 = 9.0f / (2.0f * K + 1.0f);
        const double dd1 = d1, dd2 = d2;
        const float delta = static_cast<float>(std::sqrt(dd1 * dd1 + dd2 * dd2) / std::sqrt(static_cast<double>(N)));

        const float mx = static_cast<float>((1 + 0.02 * static_cast<double>(delta)) * dw);
        const float mn = static_cast<float>((1 - 0.02 * static_cast<double>(delta)) * dw);
        const float diff = mx - mn;
        const float q = static_cast<float>(static_cast<double>(diff) * static_cast<double>(diff));
        if (!std::isfinite(dw) || !std::isfinite(delta) || !std::isfinite(mx) || !std::isfinite(mn) ||
            !std::isfinite(q)) {
            res.error = {i, rowErrorText(i)};
            return res;
        }

        total.add(dw, q);
        t.snf = t.snf + N;
        SumF *l = nullptr;
        if (level == QLatin1String("6-20"))
            l = &lv[0];
        else if (level == QLatin1String("35"))
            l = &lv[1];
        else if (level == QLatin1String("110"))
            l = &lv[2];
        else if (level == QLatin1String("220"))
            l = &lv[3];
        if (l)
            l->add(dw, q);
        // A sum that left the range of numbers stops here, before any file.
        if (!total.finite() || (l && !l->finite()) || !std::isfinite(t.snf)) {
            res.error = {i, rowErrorText(i)};
            return res;
        }

        res.dw1v.append(round(dw, 2));
        res.dwmx1v.append(round(static_cast<double>(mx), 2));
        res.dwmn1v.append(round(static_cast<double>(mn), 2));
    }

    t.sdw = total.s, t.sdwmn = total.mn, t.sdwmx = total.mx;
    t.sdw2 = lv[0].s, t.sdwmn2 = lv[0].mn, t.sdwmx2 = lv[0].mx;
    t.sdw3 = lv[1].s, t.sdwmn3 = lv[1].mn, t.sdwmx3 = lv[1].mx;
    t.sdw4 = lv[2].s, t.sdwmn4 = lv[2].mn, t.sdwmx4 = lv[2].mx;
    t.sdw5 = lv[3].s, t.sdwmn5 = lv[3].mn, t.sdwmx5 = lv[3].mx;
    const float v[] = {t.sdw,  t.sdwmn,  t.sdwmx,  t.sdw2, t.sdwmn2, t.sdwmx2, t.sdw3, t.sdwmn3,
                       t.sdwmx3, t.sdw4, t.sdwmn4, t.sdwmx4, t.sdw5, t.sdwmn5, t.sdwmx5, t.snf};
    for (float x : v)
        res.values.append(round(static_cast<double>(x), 2));
    res.ok = true;
    return res;
}

// ---------------------------------------------------------------- report page

namespace {

QString th(const QString &attrs, const QString &content)
{
    return QStringLiteral("<th") + attrs + QStringLiteral(">") + content + QStringLiteral("</th>");
}

QString rowspan2(const QString &content)
{
    return th(QStringLiteral(" rowspan=\"2\""), content);
}

QString colspan(int k, const QString &content)
{
    return th(QStringLiteral(" colspan=\"%1\"").arg(k), content);
}

} // namespace

Page reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    const Totals &t = res.t;
    Page page;
    page.title = QStringLiteral("Потери электроэнергии в токоограничивающих реакторах");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    out << rowspan2(QStringLiteral("N п/п")) + rowspan2(QStringLiteral("Подстанция")) +
               rowspan2(QStringLiteral("Тип<br>реактора")) + rowspan2(QStringLiteral("U ном.,<br>кВ")) +
               rowspan2(QStringLiteral("  Ток,А  ")) + rowspan2(QStringLiteral("Р ном.<br>кВт/фаз.")) +
               rowspan2(QStringLiteral("Число 3-фазных<br>групп")) + rowspan2(QStringLiteral("КЗ<br>граф.")) +
               rowspan2(QStringLiteral("tg фи")) + rowspan2(QStringLiteral("Uотчета<br>кВ")) +
               rowspan2(QStringLiteral("W тыс.<br>кВт")) +
               colspan(3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    qint64 groups = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        for (int c : {NAMES, TIP, IM, IN, DP, NF, KZ, TGF, UNOM2, W})
            core::addCell(out, core::htmlEscape(cell(row, c)));
        core::addValue(out, i < res.dwmn1v.size() ? res.dwmn1v.at(i) : 0.0);
        core::addValue(out, i < res.dw1v.size() ? res.dw1v.at(i) : 0.0);
        core::addValue(out, i < res.dwmx1v.size() ? res.dwmx1v.at(i) : 0.0);
        groups += wholeNumber(cell(row, NF));
    }

    auto f = [](float x) { return static_cast<double>(x); };
    out << QStringLiteral("<tr>") + colspan(6, QStringLiteral("<br> Всего: "));
    core::addCell(out, QStringLiteral("   ") + QString::number(groups) + QStringLiteral("    "));
    out << QStringLiteral("<th> </th> <th> </th> <th> </th> <th> </th>");
    core::addValue(out, f(t.sdwmn));
    core::addValue(out, f(t.sdw));
    core::addValue(out, f(t.sdwmx));

    const QString blanks11(11, QLatin1Char(' '));
    struct LevelRow {
        QString lead;
        float mn, mean, mx;
    };
    const LevelRow lv[] = {
        {QStringLiteral("<tr>") +
             th(QStringLiteral(" colspan=\"9\" rowspan=\"4\" "),
                QStringLiteral("<br>В том числе потери, отнесенные к уровню :")) +
             colspan(2, QStringLiteral("<br>6-10 кВ")),
         t.sdwmn2, t.sdw2, t.sdwmx2},
        {QStringLiteral("<tr>") +
             colspan(2, QStringLiteral("<br>") + blanks11 + QStringLiteral("35 кВ") + QString(10, QLatin1Char(' '))),
         t.sdwmn3, t.sdw3, t.sdwmx3},
        {QStringLiteral("<tr>") +
             colspan(2, QStringLiteral("<br>") + blanks11 + QStringLiteral("110 кВ") + QString(9, QLatin1Char(' '))),
         t.sdwmn4, t.sdw4, t.sdwmx4},
        {QStringLiteral("<tr>") +
             colspan(2, QStringLiteral("<br>") + blanks11 + QStringLiteral("220 кВ") + QString(10, QLatin1Char(' '))),
         t.sdwmn5, t.sdw5, t.sdwmx5},
    };
    for (const LevelRow &l : lv) {
        out << l.lead;
        core::addValue(out, f(l.mn));
        core::addValue(out, f(l.mean));
        core::addValue(out, f(l.mx));
    }
    out << QStringLiteral("</tr>\n");
    return page;
}

// ---------------------------------------------------------------- module sheet

QString sheetName()
{
    return QStringLiteral("ТР");
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    const core::SheetFormats F = core::sheetFormats();
    const Totals &t = res.t;
    const int n = rows.size();
    const int first = 6;

    qint64 groups = 0;
    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int r = first + i;
        const QXlsx::Format &fm = i == 0 ? F.fmtLRT : (i == n - 1 ? F.fmtLRB : F.fmtLR);
        const int N = wholeNumber(cell(row, NF));
        groups += N;
        doc.write(r, 1, QString::number(i + 1), fm);
        doc.write(r, 2, cell(row, NAMES), fm);
        doc.write(r, 3, cell(row, TIP), fm);
        doc.write(r, 4, wholeNumber(cell(row, IM)), fm);
        doc.write(r, 5, wholeNumber(cell(row, IN)), fm);
        doc.write(r, 6, round(static_cast<double>(singleNumber(cell(row, DP))), 2), fm);
        doc.write(r, 7, N, fm);
        doc.write(r, 8, singleNumber(cell(row, KZ)), fm);
        doc.write(r, 9, singleNumber(cell(row, TGF)), fm);
        doc.write(r, 10, cell(row, UNOM2), fm);
        doc.write(r, 11, singleNumber(cell(row, W)), fm);
        doc.write(r, 12, i < res.dwmn1v.size() ? res.dwmn1v.at(i) : 0.0, fm);
        doc.write(r, 13, i < res.dw1v.size() ? res.dw1v.at(i) : 0.0, fm);
        doc.write(r, 14, i < res.dwmx1v.size() ? res.dwmx1v.at(i) : 0.0, fm);
    }

    const int r = first + n; // total row
    clearBelow(doc, r, 14, r + 13);

    auto rf = [](float x) { return round(static_cast<double>(x), 2); };
    for (int c : {1, 3, 4, 5, 6, 8, 9, 10, 11})
        doc.write(r, c, QStringLiteral(" "), F.fmtLRB);
    doc.write(r, 2, QStringLiteral("Всего:"), F.fmtLRB);
    doc.write(r, 7, groups, F.fmtLRB);
    doc.write(r, 12, rf(t.sdwmn), F.fmtLRB);
    doc.write(r, 13, rf(t.sdw), F.fmtLRB);
    doc.write(r, 14, rf(t.sdwmx), F.fmtLRB);

    struct LevelRow {
        const char *label;
        float mn, mean, mx;
    };
    const LevelRow lv[] = {
        {"6-20 кВ", t.sdwmn2, t.sdw2, t.sdwmx2},
        {"35 кВ", t.sdwmn3, t.sdw3, t.sdwmx3},
        {"110 кВ", t.sdwmn4, t.sdw4, t.sdwmx4},
        {"220-330 кВ", t.sdwmn5, t.sdw5, t.sdwmx5},
    };
    for (int k = 0; k < 4; ++k) {
        const int rr = r + 1 + k;
        const QXlsx::Format &fm = k == 3 ? F.fmtLRB : F.fmtLR;
        doc.write(rr, 6, QString::fromUtf8(lv[k].label), F.fmtNB);
        doc.write(rr, 12, rf(lv[k].mn), fm);
        doc.write(rr, 13, rf(lv[k].mean), fm);
        doc.write(rr, 14, rf(lv[k].mx), fm);
    }
    doc.write(r + 1, 1, QStringLiteral("В том числе потери, отнесенные к уровню :"), F.fmtNB);
}

} // namespace reactor
