#include "htmlrows.h"

#include "globals.h"
#include "numbers.h"

namespace core {

QString htmlEscape(const QString &text)
{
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

QString thCell(const QString &attr, const QString &value, const QString &text)
{
    return QStringLiteral("<th ") + attr + QStringLiteral("=\"") + value + QStringLiteral("\">") + text +
           QStringLiteral("</th>");
}

QString thCell(const char *attr, int value, const QString &text)
{
    return thCell(QLatin1String(attr), QString::number(value), text);
}

} // namespace core
