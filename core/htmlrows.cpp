/*
 * Builds the HTML fragments of the report pages as entries of a string list: value cells framed by
 * the shared s3 and s2 pieces, header cells, and the block of level rows that closes a page.
 * nonFiniteCell scans such a list afterwards by the same s3/s2 framing, so it finds only cells
 * that went in through addCell or addValue.
 */
#include "htmlrows.h"

#include "globals.h"
#include "numbers.h"

namespace core {

QString htmlEscape(const QString &text)
{
    // Most texts have nothing to escape: they are handed back as they are.
    bool plain = true;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Any one of these five characters sends the text through the escaping pass, and the first
        // one found ends the scan.
        if (u == '&' || u == '<' || u == '>' || u == '"' || u == '\'') {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

void addCell(QStringList &rows, const QString &text)
{
    rows << s3 << text << s2;
}

void addValue(QStringList &rows, double value)
{
    addCell(rows, fixed2(value));
}

QString nonFiniteCell(const QStringList &rows)
{
    // A value cell is three entries (s3, text, s2), so only an entry with s3 just before it and s2
    // just after it is examined. Starting i at 1 and stopping one short of the end keeps both
    // neighbours in range. For example, rows {s3, " inf", s2} return " inf" exactly as stored.
    for (int i = 1; i + 1 < rows.size(); ++i) {
        if (rows.at(i - 1) != s3 || rows.at(i + 1) != s2)
            continue;
        // The text is trimmed and lower-cased before the comparison, so " NaN" and "INF" match
        // too.
        const QString t = rows.at(i).trimmed().toLower();
        if (t == QLatin1String("inf") || t == QLatin1String("-inf") || t == QLatin1String("+inf") ||
            t == QLatin1String("nan") || t == QLatin1String("-nan"))
            return rows.at(i);
    }
    return QString();
}

QString thCell(const QString &attr, const QString &value, const QString &text)
{
    return QStringLiteral("<th ") + attr + QStringLiteral("=\"") + value + QStringLiteral("\">") + text +
           QStringLiteral("</th>");
}

QString thCell(const char *attr, int value, const QString &text)
{
    return thCell(QLatin1String(attr), QString::number(value), text);
}

QString thCell(const char *attr1, int value1, const char *attr2, int value2, const QString &text,
               const QString &beforeClose)
{
    // beforeClose is appended after the attributes and before the ">". With a blank it gives <th
    // colspan="2" rowspan="3" >.
    return QStringLiteral("<th %1=\"%2\" %3=\"%4\"")
               .arg(QLatin1String(attr1))
               .arg(value1)
               .arg(QLatin1String(attr2))
               .arg(value2) +
           beforeClose + QLatin1Char('>') + text + QStringLiteral("</th>");
}

void addLevelRows(QStringList &rows, int captionColumns, const QVector<LevelRow> &levels)
{
    for (int k = 0; k < levels.size(); ++k) {
        QString lead = QStringLiteral("<tr>");
        // Only the first level row carries the caption, and its rowspan covers all level rows. For
        // example, four levels give rowspan="4", and the other three rows start directly with
        // their label cell.
        if (k == 0)
            lead += QStringLiteral("<th colspan=\"%1\" rowspan=\"%2\" ><br>В том числе потери, отнесенные к уровню :</th>")
                        .arg(captionColumns)
                        .arg(levels.size());
        rows << lead + thCell("colspan", 2, levels.at(k).label);
        addValue(rows, levels.at(k).mn);
        addValue(rows, levels.at(k).mean);
        addValue(rows, levels.at(k).mx);
    }
    // A single closing tag follows the last level's three value cells.
    rows << QStringLiteral("</tr>\n");
}

} // namespace core
