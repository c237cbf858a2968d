#include "archiveview.h"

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
    if (!f.open(QIODevice::ReadOnly))
        return out;
    out.opened = true;
    static const QString dwNames[3] = {QStringLiteral("DW1"), QStringLiteral("DWMN1"), QStringLiteral("DWMX1")};
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = xml.name();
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
            out.haveRez = true;
            for (const QString &n : rezNames)
                out.rez.insert(n, a.value(n).toString());
        }
    }
    if (xml.hasError())
        out.xmlError = xml.errorString();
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
    return QLatin1String(lead) + QString::number(k + 1);
}

void addStored(QStringList &rows, const QString &text)
{
    addCell(rows, htmlEscape(text));
}

const char *const kLossHead2 = "<tr><th>мин.</th><th>средн.</th><th>макс.</th>";

} // namespace

void addRangePeriod(ArchiveRange &range, const ArchiveView &v, int p, const QString &yearText,
                    const QHash<QString, QString> *rez)
{
    range.rp << QString::number(p) + QLatin1Char('/') + yearText;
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
    for (int k = v.with04 ? 0 : 1; k < 5; ++k) {
        range.lev[k][0] += archiveNumber(rez->value(levelName("sdwmn", k)));
        range.lev[k][1] += archiveNumber(rez->value(levelName("sdw", k)));
        range.lev[k][2] += archiveNumber(rez->value(levelName("sdwmx", k)));
    }
}

QStringList archivePeriodRows(const ArchiveView &v, const QVector<ArchiveRow> &rows,
                              const QHash<QString, QString> &rez)
{
    QStringList out;
    out.reserve(8 + rows.size() * (1 + 3 * (v.reportOrder.size() + 4)) + 64);
    out << v.head1 << v.head2;
    const int n = v.rowAttrs.size();
    for (int i = 0; i < rows.size(); ++i) {
        const ArchiveRow &r = rows.at(i);
        out << QStringLiteral("<tr>\n");
        addCell(out, QString::number(i + 1));
        for (int c : v.reportOrder)
            addStored(out, r.value(c));
        addStored(out, r.value(n + 1));
        addStored(out, r.value(n));
        addStored(out, r.value(n + 2));
    }
    out << v.totalHead;
    if (v.totalQty)
        addStored(out, rez.value(QStringLiteral("ssn")));
    if (!v.totalEmpty.isEmpty())
        out << v.totalEmpty;
    addStored(out, rez.value(QStringLiteral("sdwmn")));
    addStored(out, rez.value(QStringLiteral("sdw")));
    addStored(out, rez.value(QStringLiteral("sdwmx")));

    const QString caption = QStringLiteral(" ><br>В том числе потери, отнесенные к уровню :</th>");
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
    QStringList out;
    out << QStringLiteral("<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">") + v.rangeQtyHead +
               QStringLiteral("</th><th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th>")
        << QString::fromUtf8(kLossHead2);
    double sr = 0, skv = 0, count = 0;
    for (int i = 0; i < range.rp.size(); ++i) {
        const double mn = archiveNumber(range.mnpot.value(i));
        const double mx = archiveNumber(range.mxpot.value(i));
        count += archiveNumber(range.rasx.value(i));
        sr += archiveNumber(range.srpot.value(i));
        skv += (mx - mn) * (mx - mn);
        out << QStringLiteral("<tr>\n");
        addStored(out, range.rp.at(i));
        addStored(out, range.rasx.value(i));
        addStored(out, range.mnpot.value(i));
        addStored(out, range.srpot.value(i));
        addStored(out, range.mxpot.value(i));
    }
    const Band band = lossBand(sr, skv);
    switch (v.rangeQty) {
    case RangeQty::NotSummed:
        out << QStringLiteral("<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>");
        break;
    case RangeQty::General6:
        out << QStringLiteral("<tr><th><br>ВСЕГО:</th>");
        addCell(out, QString::number(count == 0 ? 0.0 : count, 'g', 6));
        break;
    case RangeQty::Whole:
        out << QStringLiteral("<tr><th  colspan=\"1\" ><br>ВСЕГО:</th>");
    {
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
        for (int m = 0; m < 3; ++m)
            addValue(out, range.lev[k][m]);
    }
    return out;
}

int archivePeriodOfName(const QString &fileName, const QString &stem, int god)
{
    const QRegularExpression re(QLatin1Char('^') +
                                QRegularExpression::escape(stem + QLatin1Char('_') + QString::number(god) +
                                                           QLatin1Char('.')) +
                                QStringLiteral("(1[0-3]|[1-9])A\\.xml$"));
    const QRegularExpressionMatch m = re.match(fileName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace core
