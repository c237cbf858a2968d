// XML pieces the part readers and writers share: raw attributes and the
// children of a part's root element.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

namespace QXlsx {
namespace detail {

// Reproduces a start tag's namespace declarations and attributes as text, each with a leading
// space and an escaped value, so a tag can be rebuilt with chosen unprefixed attributes such as
// count left out. insertByRank and findElem place and look up entries in the recorded list of a
// root's children.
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

// Inserts before the first entry with a higher rank, so equal ranks keep insertion order, and with
// no higher entry the element goes at the end.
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

// Returns the index of the first child with that local name, or -1.
int findElem(const QList<Elem> &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == name)
            return i;
    return -1;
}

} // namespace detail
} // namespace QXlsx
