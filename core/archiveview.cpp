/*
 * Reads an archive file's ROW and REZ elements and turns them into HTML table rows for the archive
 * reports. readArchiveFile collects each ROW's requested attributes plus three loss attributes,
 * and the requested REZ attributes. archivePeriodRows lays out one period according to the view's
 * layout; addRangePeriod accumulates each period of a range into an ArchiveRange, and
 * archiveRangeRows prints that range with totals, the loss band and per-level sums. The
 * AuxTransformers and AuxNeeds layouts have their own builders, and every other layout uses the
 * generic one.
 */
#include "archiveview.h"

#include "xmlguard.h"

#include "htmlrows.h"
#include "numbers.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace core {

ArchiveFile readArchiveFile(const QString &fileName, const QStringList &rowAttrs, const QStringList &rezNames)
{
    ArchiveFile out;
    QFile f(fileName);
    // When opening fails with no error text, the not-found text is used; opened stays false and
    // nothing is read.
    if (!openRegularFile(f, QIODevice::ReadOnly, 0, &out.openError)) {
        if (out.openError.isEmpty())
            out.openError = failureText(FileFailure::NotFound);
        return out;
    }
    out.opened = true;
    // Each ROW gets these three values after its rowAttrs values, so with n attributes index n is
    // DW1, n+1 DWMN1 and n+2 DWMX1; addTableRows depends on that order.
    static const QString dwNames[3] = {QStringLiteral("DW1"), QStringLiteral("DWMN1"), QStringLiteral("DWMX1")};
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
        // An empty rowAttrs or rezNames list skips that element entirely.
        if (!rowAttrs.isEmpty() && name == QLatin1String("ROW")) {
            const QXmlStreamAttributes a = xml.attributes();
            ArchiveRow row;
            row.reserve(rowAttrs.size() + 3);
            for (const QString &n : rowAttrs)
                row << a.value(n).toString();
            for (const QString &n : dwNames)
                row << a.value(n).toString();
            out.rows << row;
        } else if (!rezNames.isEmpty() && name == QLatin1String("REZ")) {
            const QXmlStreamAttributes a = xml.attributes();
            // For several REZ elements, a later value replaces an earlier one of the same name.
            out.haveRez = true;
            for (const QString &n : rezNames)
                out.rez.insert(n, a.value(n).toString());
        }
    }
    // Rows and REZ values read before an XML error are kept along with the error.
    if (xml.hasError())
        out.xmlError = readerError(xml);
    return out;
}

double archiveNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

namespace {

// Level k (0 = 0.4 kV ... 4 = 220 kV) in the REZ names: sdw1 ... sdw5.
QString levelName(const char *lead, int k)
{
    // Example: lead "sdw" and k = 1 give "sdw2".
    return QLatin1String(lead) + QString::number(k + 1);
}

void addStored(QStringList &rows, const QString &text)
{
    addCell(rows, htmlEscape(text));
}

const char *const kLossHead2 = "<tr><th>мин.</th><th>средн.</th><th>макс.</th>";

// The REZ name of level k's minimum (m = 0), mean (1) or maximum (2):
// sdwmn2 ... in the generic names, ptsnemn6 ... in ptsne's own.
QString levelKey(const ArchiveView &v, int k, int m)
{
    // m picks minimum, mean or maximum: m = 0 and k = 1 give "sdwmn2".
    static const char *const generic[3] = {"sdwmn", "sdw", "sdwmx"};
    if (v.layout != ArchiveLayout::AuxTransformers)
        return levelName(generic[m], k);
    static const char *const mid[3] = {"mn", "", "mx"};
    static const char *const lv[5] = {"04", "6", "35", "110", "220"};
    // Prefix, middle and level text: with prefix "ptsne", m = 0 and k = 1 give "ptsnemn6".
    return v.prefix + QLatin1String(mid[m]) + QLatin1String(lv[k]);
}

// A REZ value as a number (missing or no number: 0).
double rezNumber(const QHash<QString, QString> &rez, const char *name)
{
    return archiveNumber(rez.value(QLatin1String(name)));
}

// Entry 0 is null; every use starts at k = 1.
const char *const kLevelConsumption[5] = {nullptr, "ssn_6", "ssn_35", "ssn_110", "ssn_220"};

void addEmpty(QStringList &rows, int n, const char *cell = "<td> </td>")
{
    for (int i = 0; i < n; ++i)
        rows << QString::fromLatin1(cell);
}

} // namespace

void addRangePeriod(ArchiveRange &range, const ArchiveView &v, int p, const QString &yearText,
                    const QHash<QString, QString> *rez)
{
    // Every layout appends a label such as "5/2024", so rp.size() is the period count that the
    // range builders iterate.
    range.rp << QString::number(p) + QLatin1Char('/') + yearText;
    if (v.layout == ArchiveLayout::AuxNeeds) {
        // Only the mean is kept; a period without REZ contributes an empty text.
        range.srpot << (rez ? rez->value(QStringLiteral("snesr")) : QString());
        return;
    }
    if (v.layout == ArchiveLayout::AuxTransformers) {
        // Without a REZ the empty hash gives an empty consumption and "0.00" for each loss, so
        // every list still gets one entry per period.
        static const QHash<QString, QString> none;
        const QHash<QString, QString> &r = rez ? *rez : none;
        range.rasx << r.value(QStringLiteral("ssn"));
        range.mnpot << fixed2(rezNumber(r, "sdwmn"));
        range.srpot << fixed2(rezNumber(r, "sdw"));
        range.mxpot << fixed2(rezNumber(r, "sdwmx"));
        // The НН-side losses are kept per period and subtracted from the consumption in the range
        // totals.
        range.low << fixed2(rezNumber(r, "sdw21"));
        for (int k = 1; k < 5; ++k) {
            // Level consumption and level losses are summed over the periods directly rather than
            // listed.
            range.qty[k] += rezNumber(r, kLevelConsumption[k]);
            for (int m = 0; m < 3; ++m)
                range.lev[k][m] += archiveNumber(r.value(levelKey(v, k, m)));
        }
        return;
    }
    // A missing REZ still adds one empty entry to each list, keeping them aligned with rp, and
    // adds nothing to the level sums.
    if (!rez) {
        range.rasx << QString();
        range.mnpot << QString();
        range.srpot << QString();
        range.mxpot << QString();
        return;
    }
    range.rasx << rez->value(QStringLiteral("ssn"));
    range.mnpot << rez->value(QStringLiteral("sdwmn"));
    range.srpot << rez->value(QStringLiteral("sdw"));
    range.mxpot << rez->value(QStringLiteral("sdwmx"));
    // Level 0 (0.4 kV) is summed only when the view has it.
    for (int k = v.with04 ? 0 : 1; k < 5; ++k) {
        range.lev[k][0] += archiveNumber(rez->value(levelName("sdwmn", k)));
        range.lev[k][1] += archiveNumber(rez->value(levelName("sdw", k)));
        range.lev[k][2] += archiveNumber(rez->value(levelName("sdwmx", k)));
    }
}

namespace {

// The table rows: the row number, the members of reportOrder, the row's losses.
void addTableRows(QStringList &out, const ArchiveView &v, const QVector<ArchiveRow> &rows)
{
    // n is the index of DW1 in each row, right after the rowAttrs values.
    const int n = v.rowAttrs.size();
    for (int i = 0; i < rows.size(); ++i) {
        const ArchiveRow &r = rows.at(i);
        out << QStringLiteral("<tr>\n");
        addCell(out, QString::number(i + 1));
        for (int c : v.reportOrder) {
            // The metered-consumption marker yields two cells instead of one stored value.
            if (c != kMeteredConsumption) {
                addStored(out, r.value(c));
                continue;
            }
            // The consumption is read as the calculation reads it (a decimal comma too).
            const QString w = r.value(v.meteredMember);
            const double dw = archiveNumber(r.value(n));
            // On the "НН" side the computed w + dw comes first, then the stored value; otherwise
            // the stored value, then w - dw. Example: w "100", dw 2 gives 102, 100 on "НН" and
            // 100, 98 on the other side.
            if (r.value(v.sideMember) == QStringLiteral("НН")) {
                addValue(out, toNumber(w) + dw);
                addStored(out, w);
            } else {
                addStored(out, w);
                addValue(out, toNumber(w) - dw);
            }
        }
        // The loss cells go minimum, mean, maximum: DWMN1, DW1, DWMX1.
        addStored(out, r.value(n + 1));
        addStored(out, r.value(n));
        addStored(out, r.value(n + 2));
    }
}

// ptsne: the table rows, the summaries by metered side, the consumption and
// its levels. Numbers missing or unreadable count 0.
QStringList auxTransformerRows(const ArchiveView &v, const QVector<ArchiveRow> &rows,
                               const QHash<QString, QString> &rez)
{
    QStringList out;
    out.reserve(8 + rows.size() * 46 + 96);
    out << v.head1 << v.head2;
    addTableRows(out, v, rows);
    // REZ names that are missing count 0.
    const double s = rezNumber(rez, "ssn");
    const double sdw = rezNumber(rez, "sdw"), sdw11 = rezNumber(rez, "sdw11"), sdw21 = rezNumber(rez, "sdw21");
    const double ssn1 = rezNumber(rez, "ssn1"), ssn2 = rezNumber(rez, "ssn2");
    struct Summary {
        QString head;
        double c[3];
        const char *pair;
        double loss[3];
    };
    // Three summaries (total, ВН-metered, НН-metered), each with three consumption values and the
    // minimum, mean and maximum losses. Example: s 100, sdw21 3, sdw 5 give 97, 100, 95 in the
    // first.
    const Summary sums[3] = {
        {QStringLiteral("<tr><td colspan=\"5\" ><br>Сумм. расход на с/нужды и суммарые потери в ТСН :</td>"),
         {s - sdw21, s, s - sdw},
         "<td> </td><td> </td>",
         {rezNumber(rez, "sdwmn"), sdw, rezNumber(rez, "sdwmx")}},
        {QStringLiteral("<tr><td colspan=\"5\"><br>В том числе:     по ТСН со счетчиками на ВН(ТСН-ВН)</td>"),
         {ssn1, ssn1, ssn1 - sdw11},
         "<td> </td><td> </td>",
         {rezNumber(rez, "sdwmn11"), sdw11, rezNumber(rez, "sdwmx11")}},
        {QStringLiteral("<tr><td colspan=\"5\"><br>                       по ТСН со счетчиками на НН(ТСН-НН)</td>"),
         {ssn2 - sdw21, ssn2, ssn2 - sdw21},
         "<td></td><td></td>",
         {rezNumber(rez, "sdwmn21"), sdw21, rezNumber(rez, "sdwmx21")}},
    };
    for (const Summary &r : sums) {
        out << r.head;
        addEmpty(out, 2);
        for (double x : r.c)
            addValue(out, x);
        out << QString::fromLatin1(r.pair);
        for (double x : r.loss)
            addValue(out, x);
    }
    // The consumption s sits after three empty cells, and six empty cells pad the row.
    out << QStringLiteral("<tr><td colspan=\"5\"><br>Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.</td>");
    addEmpty(out, 3);
    addValue(out, s);
    addEmpty(out, 6);
    const QString heads[5] = {
        QString(),
        QStringLiteral("<tr><td colspan=\"5\" rowspan=\"4\" ><br> - отнесенный к напряжению </td><td><br>6-10 кВ</td>"),
        QStringLiteral("<tr><td><br> 35 кВ </td>"), QStringLiteral("<tr><td><br> 110 кВ </td>"),
        QStringLiteral("<tr><td><br> 220 кВ </td>")};
    for (int k = 1; k < 5; ++k) {
        out << heads[k];
        addEmpty(out, 2);
        // Level consumption is rounded to two places; the level losses are printed as stored.
        addValue(out, roundFrac(rezNumber(rez, kLevelConsumption[k]), 2));
        addEmpty(out, 3);
        for (int m = 0; m < 3; ++m)
            addStored(out, rez.value(levelKey(v, k, m)));
    }
    return out;
}

QStringList auxTransformerRangeRows(const ArchiveRange &range)
{
    QStringList out;
    out << QStringLiteral("<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">Расход электроэнергии, "
                          "<br>тыс.кВтч</th><th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th>")
        << QString::fromUtf8(kLossHead2);
    // Running sums over all periods for the two total rows.
    double c = 0, mn = 0, sr = 0, mx = 0, low = 0;
    for (int i = 0; i < range.rp.size(); ++i) {
        c += archiveNumber(range.rasx.value(i));
        mn += archiveNumber(range.mnpot.value(i));
        sr += archiveNumber(range.srpot.value(i));
        mx += archiveNumber(range.mxpot.value(i));
        low += archiveNumber(range.low.value(i));
        out << QStringLiteral("<tr>\n");
        addStored(out, range.rp.at(i));
        addStored(out, range.rasx.value(i));
        addStored(out, range.mnpot.value(i));
        addStored(out, range.srpot.value(i));
        addStored(out, range.mxpot.value(i));
    }
    const QString lead = QStringLiteral("<tr><td colspan=\"1\"  >");
    auto total = [&](const QString &label, double q, double a, double b, double d) {
        out << lead + label;
        addValue(out, q);
        addValue(out, a);
        addValue(out, b);
        addValue(out, d);
    };
    // The first total is consumption less the summed НН-side losses, rounded: c 300 and low 9 give
    // 291.
    total(QStringLiteral("Суммарный расход по счетчикам на ТСН </td>"), roundFrac(c - low, 2), mn, sr, mx);
    total(QStringLiteral("Суммарный расход с учетом потерь в ТСН </td>"), c, mn, sr, mx);
    // Index 0 is never printed; the loop starts at k = 1.
    static const char *const lv[5] = {"", "6-20", "35", "110", "220"};
    for (int k = 1; k < 5; ++k)
        total(QStringLiteral("Расход на собственные нужды, <br> отнесенные к напряжению          ") +
                  QLatin1String(lv[k]) + QStringLiteral(" кВ </td>"),
              range.qty[k], range.lev[k][0], range.lev[k][1], range.lev[k][2]);
    return out;
}

// sne: the eleven normative components of the period and their total.
QStringList auxNeedsRows(const QHash<QString, QString> &rez)
{
    // Each row pairs its label cells with the REZ name of its value; the last row prints the
    // stored "snesr" total, not a sum of the rows above.
    static const char *const rows[11][2] = {
        {"<tr><td>1.</td><td>Общеподстанционный</td>", "wo"},
        {"<tr><td>1.1</td><td>В том числе на обогрев помещений ОПУ, РБВ и ЗРУ</td>", "wopu"},
        {"<tr><td>2.</td><td>На обдув и охлаждение трансформаторов</td>", "wtr"},
        {"<tr><td>3.</td><td>На обогрев оборудования, в т.ч.:</td>", "wob"},
        {"<tr><td>3.1</td><td>На обогрев выключателей</td>", "wb"},
        {"<tr><td>3.2</td><td>На обогрев приводов отделителей и короткозамыкателей</td>", "wot"},
        {"<tr><td>3.3</td><td>На обогрев ячеек КРУН</td>", "wz"},
        {"<tr><td>4.</td><td>На обеспечение работы воздушных выключателей и <br> масляных выключателей с "
         "пневманическим приводом</td>",
         "wbb"},
        {"<tr><td>5.</td><td>На вспомогательные устройства и здание СК", "wsk"},
        {"<tr><td>6.</td><td>На систему управления подстанций", "wupr"},
        {"<tr><td> </td><td>Всего", "snesr"},
    };
    QStringList out;
    out << QStringLiteral("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>");
    for (const auto &r : rows) {
        out << QString::fromUtf8(r[0]);
        addStored(out, rez.value(QLatin1String(r[1])));
    }
    out << QStringLiteral("</tr>\n");
    return out;
}

QStringList auxNeedsRangeRows(const ArchiveRange &range)
{
    QStringList out;
    out << QStringLiteral("<th>Расчетный период</th><th>Потери электроэнергии,тыс.кВтч<br> Среднее значение</th>");
    double sr = 0;
    for (int i = 0; i < range.rp.size(); ++i) {
        // The printed total is the sum of the period means, unreadable entries counting 0.
        sr += archiveNumber(range.srpot.value(i));
        out << QStringLiteral("<tr><td align='center'><br>") + htmlEscape(range.rp.at(i)) + QStringLiteral("</td>");
        addStored(out, range.srpot.value(i));
    }
    out << QStringLiteral("<tr><th><br>ВСЕГО:</th>");
    addValue(out, sr);
    return out;
}

} // namespace

QStringList archivePeriodRows(const ArchiveView &v, const QVector<ArchiveRow> &rows,
                              const QHash<QString, QString> &rez)
{
    if (v.layout == ArchiveLayout::AuxTransformers)
        return auxTransformerRows(v, rows, rez);
    if (v.layout == ArchiveLayout::AuxNeeds)
        return auxNeedsRows(rez);
    QStringList out;
    // Only a capacity hint; the list grows past it if needed.
    out.reserve(8 + rows.size() * (1 + 3 * (v.reportOrder.size() + 4)) + 64);
    out << v.head1 << v.head2;
    addTableRows(out, v, rows);
    out << v.totalHead;
    // totalQty adds the consumption cell and totalEmpty optional filler cells before the three
    // losses.
    if (v.totalQty)
        addStored(out, rez.value(QStringLiteral("ssn")));
    if (!v.totalEmpty.isEmpty())
        out << v.totalEmpty;
    addStored(out, rez.value(QStringLiteral("sdwmn")));
    addStored(out, rez.value(QStringLiteral("sdw")));
    addStored(out, rez.value(QStringLiteral("sdwmx")));

    const QString caption = QStringLiteral(" ><br>В том числе потери, отнесенные к уровню :</th>");
    // The 0.4 kV row makes the caption span five level rows instead of four.
    const QString rowspan = QString::number(v.with04 ? 5 : 4);
    QStringList heads;
    if (v.with04) {
        heads << QStringLiteral("<tr><th colspan=\"%1\" rowspan=\"%2\"").arg(v.levelSpan).arg(rowspan) + caption +
                     QStringLiteral("<th colspan=\"2\"><br>0.4 кВ</th>")
              << QStringLiteral("<tr><th colspan=\"2\"><br>           6 кВ          </th>");
    } else {
        heads << QStringLiteral("<tr><th colspan=\"%1\" rowspan=\"%2\"").arg(v.levelSpan).arg(rowspan) + caption +
                     QStringLiteral("<th colspan=\"2\"><br>6-10 кВ</th>");
    }
    heads << QStringLiteral("<tr><th colspan=\"2\"><br>           35 кВ          </th>")
          << QStringLiteral("<tr><th colspan=\"2\"><br>           110 кВ         </th>")
          << QStringLiteral("<tr><th colspan=\"2\"><br>           220 кВ          </th>");
    for (int j = 0; j < heads.size(); ++j) {
        // Head j maps to level k: with 0.4 kV, j = 0 is level 0; without it, j = 0 is level 1
        // (6-10 kV).
        const int k = v.with04 ? j : j + 1;
        out << heads.at(j);
        addStored(out, rez.value(levelName("sdwmn", k)));
        addStored(out, rez.value(levelName("sdw", k)));
        addStored(out, rez.value(levelName("sdwmx", k)));
    }
    out << QStringLiteral("</tr>\n");
    return out;
}

QStringList archiveRangeRows(const ArchiveView &v, const ArchiveRange &range)
{
    if (v.layout == ArchiveLayout::AuxTransformers)
        return auxTransformerRangeRows(range);
    if (v.layout == ArchiveLayout::AuxNeeds)
        return auxNeedsRangeRows(range);
    QStringList out;
    if (v.lineRange)
        out << QStringLiteral("<th rowspan=\"2\" colspan=\"2\">Расчетный период</th>"
                              "<th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th>");
    else
        out << QStringLiteral("<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">") + v.rangeQtyHead +
                   QStringLiteral("</th><th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th>");
    out << QString::fromUtf8(kLossHead2);
    // count sums the quantities, sr the period means, and skv the squared spread between each
    // period's maximum and minimum.
    double sr = 0, skv = 0, count = 0;
    for (int i = 0; i < range.rp.size(); ++i) {
        const double mn = archiveNumber(range.mnpot.value(i));
        const double mx = archiveNumber(range.mxpot.value(i));
        count += archiveNumber(range.rasx.value(i));
        sr += archiveNumber(range.srpot.value(i));
        // Example: minimum 10 and maximum 14 add 16.
        skv += (mx - mn) * (mx - mn);
        if (v.lineRange) {
            out << QStringLiteral("<tr><td align='center' colspan=\"2\" ><br>") + htmlEscape(range.rp.at(i)) +
                       QStringLiteral("</td>");
        } else {
            out << QStringLiteral("<tr>\n");
            addStored(out, range.rp.at(i));
            addStored(out, range.rasx.value(i));
        }
        addStored(out, range.mnpot.value(i));
        addStored(out, range.srpot.value(i));
        addStored(out, range.mxpot.value(i));
    }
    // The printed band comes from lossBand on the summed means and squared spreads, not from
    // adding up the minimum and maximum columns.
    const Band band = lossBand(sr, skv);
    switch (v.rangeQty) {
    case RangeQty::NotSummed:
        out << QStringLiteral("<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>");
        break;
    case RangeQty::General6:
        out << QStringLiteral("<tr><th><br>ВСЕГО:</th>");
        // The zero test turns -0 into 0; 'g' with 6 significant digits prints 1234567 as
        // "1.23457e+06".
        addCell(out, QString::number(count == 0 ? 0.0 : count, 'g', 6));
        break;
    case RangeQty::Whole:
        out << QStringLiteral("<tr><th  colspan=\"1\" ><br>ВСЕГО:</th>");
    {
        // Rounded to a whole number; -0.3 gives "-0", shown as "0".
        QString t = QString::number(count, 'f', 0);
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
        addCell(out, t);
    }
        break;
    }
    addValue(out, band.min);
    addValue(out, band.mean);
    addValue(out, band.max);

    QStringList heads;
    const QString caption = QStringLiteral(" ><br>В том числе потери,<br>отнесенные к уровню :</th>");
    if (v.with04)
        heads << QStringLiteral("<tr><th rowspan=\"5\"") + caption + QStringLiteral("<th><br> 0.4 кВ</th>")
              << QStringLiteral("<tr><th colspan=\"1\"><br> 6-10 кВ </th>");
    else
        heads << QStringLiteral("<tr><th rowspan=\"4\"") + caption + QStringLiteral("<th><br>6-10 кВ</th>");
    heads << QStringLiteral("<tr><th colspan=\"1\"><br> 35 кВ </th>")
          << QStringLiteral("<tr><th colspan=\"1\"><br> 110 кВ </th>")
          << QStringLiteral("<tr><th colspan=\"1\"><br> 220 кВ </th>");
    for (int j = 0; j < heads.size(); ++j) {
        const int k = v.with04 ? j : j + 1;
        out << heads.at(j);
        // The level sums come from the lev totals built by addRangePeriod.
        for (int m = 0; m < 3; ++m)
            addValue(out, range.lev[k][m]);
    }
    return out;
}

QString archiveRangeOverflowMessage(const QStringList &files, const QString &value)
{
    // The file names are joined with commas, and value is inserted as text.
    return QStringLiteral("Сумма за периоды по архивным файлам ") + files.join(QStringLiteral(", ")) +
           QStringLiteral(" не является конечным числом (") + value +
           QStringLiteral("): значения слишком велики. Отчет не сформирован.");
}

int archivePeriodOfName(const QString &fileName, const QString &stem, int god)
{
    // The stem is escaped, so any regex characters in it match literally; q is 1 to 13 followed by
    // "A.xml": "ptsne3_2024.13A.xml" gives 13, "ptsne3_2024.13.xml" gives 0.
    const QRegularExpression re(QLatin1Char('^') +
                                QRegularExpression::escape(stem + QLatin1Char('_') + QString::number(god) +
                                                           QLatin1Char('.')) +
                                QStringLiteral("(1[0-3]|[1-9])A\\.xml$"));
    const QRegularExpressionMatch m = re.match(fileName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace core
