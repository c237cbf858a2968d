/*
 * Builds column descriptions for a module and answers a description's lookups, where an empty list
 * falls back to another. Also derives the results and archive attribute names from a prefix and
 * level suffixes. savedText converts a cell's text the way its column's SaveKind asks. Any text
 * that fails to convert is returned unchanged.
 */
#include "moduledesc.h"

#include "numbers.h"

namespace core {

ColumnDesc textColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                      const char *insertText, SaveKind save)
{
    ColumnDesc c;
    c.attr = QString::fromUtf8(attr);
    c.lead = QString::fromUtf8(lead);
    c.header = QString::fromUtf8(header);
    c.width = width;
    c.defaultText = QString::fromUtf8(defaultText);
    c.insertText = QString::fromUtf8(insertText);
    c.save = save;
    return c;
}

ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                       const QStringList &fill, const QStringList &insert, const QStringList &dubl)
{
    // Starts from a text column with an empty insert text; the short form below then sets the item
    // to select.
    ColumnDesc c = textColumn(attr, lead, header, width, defaultText, "");
    c.combo = true;
    c.fillItems = fill;
    c.insertItems = insert;
    c.dublItems = dubl;
    return c;
}

ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                       const QStringList &items, const char *insertItem)
{
    ColumnDesc c = comboColumn(attr, lead, header, width, defaultText, items, items, items);
    c.insertText = QString::fromUtf8(insertItem);
    return c;
}

ColumnDesc savedAs(ColumnDesc column, SaveKind kind)
{
    column.save = kind;
    return column;
}

QString savedText(SaveKind kind, const QString &text)
{
    bool ok = false;
    switch (kind) {
    case SaveKind::AsTyped:
        return text;
    case SaveKind::Whole: {
        // Example: " 12" reads 12 and is saved as "12"; "12.5" fails and is kept as typed.
        const int v = text.toInt(&ok, 10);
        return ok ? QString::number(v) : text;
    }
    case SaveKind::FloatComma:
    case SaveKind::FloatPoint: {
        QString t = text;
        // Example: "0,70" becomes "0.70", reads as float 0.7 and is written through streamForm as
        // "0.7".
        if (kind == SaveKind::FloatComma)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        const float v = t.toFloat(&ok);
        return ok ? streamForm(static_cast<double>(v)) : text;
    }
    }
    // Reached only for a value outside the listed enumerators; the text is kept as typed.
    return text;
}

QVector<int> ModuleDesc::fileColumns() const
{
    // fileOrder is returned as set, without a check against the number of columns.
    if (!fileOrder.isEmpty())
        return fileOrder;
    QVector<int> out(columns.size());
    for (int c = 0; c < out.size(); ++c)
        out[c] = c;
    return out;
}

const QStringList &ModuleDesc::archiveReadNames() const
{
    return archiveNames.isEmpty() ? resultNames : archiveNames;
}

const QStringList &ModuleDesc::archiveRezNames() const
{
    // Falls back in two steps: rezNames, else archiveNames, else resultNames.
    return rezNames.isEmpty() ? archiveReadNames() : rezNames;
}

const QStringList &ModuleDesc::zeroingNames() const
{
    return zeroNames.isEmpty() ? resultNames : zeroNames;
}

QStringList ModuleDesc::attrs() const
{
    QStringList out;
    out.reserve(columns.size());
    for (const ColumnDesc &c : columns)
        out << c.attr;
    return out;
}

QStringList genericResultNames(const QString &prefix, const QStringList &levels, const QStringList &extra)
{
    const QString mn = prefix + QStringLiteral("mn");
    const QString mx = prefix + QStringLiteral("mx");
    QStringList out{prefix, mn, mx};
    for (const QString &lv : levels)
        out << prefix + lv << mn + lv << mx + lv;
    out << extra;
    return out;
}

static QString levelNumber(const QString &level)
{
    if (level == QLatin1String("04"))
        return QStringLiteral("1");
    if (level == QLatin1String("6"))
        return QStringLiteral("2");
    if (level == QLatin1String("35"))
        return QStringLiteral("3");
    if (level == QLatin1String("110"))
        return QStringLiteral("4");
    if (level == QLatin1String("220"))
        return QStringLiteral("5");
    // An unlisted level gives an empty number, so its archive names repeat sdw, sdwmn, sdwmx.
    return QString();
}

QStringList genericArchiveNames(const QStringList &levels, bool withSsn)
{
    QStringList out{QStringLiteral("sdw"), QStringLiteral("sdwmn"), QStringLiteral("sdwmx")};
    for (const QString &lv : levels) {
        const QString k = levelNumber(lv);
        // Example: levels {"6", "35"} with withSsn give sdw, sdwmn, sdwmx, sdw2, sdwmn2, sdwmx2,
        // sdw3, sdwmn3, sdwmx3, ssn.
        out << QStringLiteral("sdw") + k << QStringLiteral("sdwmn") + k << QStringLiteral("sdwmx") + k;
    }
    if (withSsn)
        out << QStringLiteral("ssn");
    return out;
}

namespace {

QStringList levelSuffixes()
{
    return {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"), QStringLiteral("220")};
}

} // namespace

QStringList levelResultNames(const QString &prefix)
{
    return genericResultNames(prefix, levelSuffixes(), {QStringLiteral("ssn")});
}

QStringList levelArchiveNames()
{
    return genericArchiveNames(levelSuffixes(), true);
}

} // namespace core
