// XML pieces the part readers and writers share: tags as written, raw
// attributes, the children of a part's root element.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

namespace QXlsx {
namespace detail {

// Start offset of the tag that ends at "end" (QXmlStreamReader reports the
// offset after a token; a tag's attributes can never hold '<').
int tagStart(const QString &s, qint64 end)
{
    return s.lastIndexOf(QLatin1Char('<'), int(end) - 1);
}

bool selfClosed(const QString &s, qint64 end)
{
    return end >= 2 && s.at(int(end) - 1) == QLatin1Char('>') && s.at(int(end) - 2) == QLatin1Char('/');
}

QString prefixOf(const QXmlStreamReader &r)
{
    const QStringRef p = r.prefix();
    return p.isEmpty() ? QString() : p.toString() + QLatin1Char(':');
}

// Text of the tag that ends at "end".
QString tagText(const QString &s, qint64 end)
{
    const int b = tagStart(s, end);
    return s.mid(b, int(end) - b);
}

QString rawAttributes(const QXmlStreamReader &r, std::initializer_list<const char *> skip)
{
    QString out;
    for (const QXmlStreamNamespaceDeclaration &ns : r.namespaceDeclarations()) {
        out += ns.prefix().isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:") + ns.prefix() + QStringLiteral("=\"");
        appendEscaped(out, ns.namespaceUri().toString(), true);
        out += QLatin1Char('"');
    }
    for (const QXmlStreamAttribute &a : r.attributes()) {
        bool drop = false;
        if (a.prefix().isEmpty())
            for (const char *k : skip)
                if (a.name() == QLatin1String(k))
                    drop = true;
        if (drop)
            continue;
        out += QLatin1Char(' ');
        out += a.qualifiedName();
        out += QStringLiteral("=\"");
        appendEscaped(out, a.value().toString(), true);
        out += QLatin1Char('"');
    }
    return out;
}

void insertByRank(QList<Elem> &list, const Elem &e, int (*rank)(const QString &))
{
    const int r = rank(e.name);
    int pos = list.size();
    for (int i = 0; i < list.size(); ++i)
        if (rank(list.at(i).name) > r) {
            pos = i;
            break;
        }
    list.insert(pos, e);
}

int findElem(const QList<Elem> &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == name)
            return i;
    return -1;
}

} // namespace detail
} // namespace QXlsx
