// Styles and formats: the styles part read, the cell formats a Format asks
// for found or added, and the part written back.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

namespace QXlsx {

using namespace detail;

namespace {

// Reads the styles part into lists of raw XML fragments. Fonts, borders and cell formats (cellXfs)
// are kept as separate editable lists, and every other child of the root is kept as verbatim text
// in its original order. Each parsed fragment also gets a small summary (bold flag, four border
// sides, horizontal alignment) and a flag saying whether that summary describes it completely.
// styleFor packs a Format into a 16-bit key and looks it up in a cache filled lazily from those
// summaries; on a miss it appends a matching font, border and cell format. writeStyles then
// splices the lists back between the saved root tags with fresh counts.
const char *const kBorderNames[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
// The position of each name in these tables is the numeric value stored for a border side or an
// alignment, and styleFor writes names back by that index, so the order must match the Format enum
// values it indexes with.
const char *const kAlignNames[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                   "distributed"};

// Maps a border style attribute to a table index, and a missing style means no border (0). Styles
// the table lacks fall back to a listed one: the medium dash variants to medium, the other
// dash-dot variants to dashed, and anything unrecognised to thin.
int borderFromName(const QStringRef &n)
{
    if (n.isEmpty())
        return 0;
    for (int i = 0; i < 8; ++i)
        if (n == QLatin1String(kBorderNames[i]))
            return i;
    if (n == QLatin1String("mediumDashed") || n == QLatin1String("mediumDashDot") || n == QLatin1String("mediumDashDotDot"))
        return Format::BorderMedium;
    if (n == QLatin1String("dashDot") || n == QLatin1String("dashDotDot") || n == QLatin1String("slantDashDot"))
        return Format::BorderDashed;
    return Format::BorderThin;
}

// Unknown or empty alignment names become 0, the first table entry.
int alignFromName(const QStringRef &n)
{
    for (int i = 0; i < 8; ++i)
        if (n == QLatin1String(kAlignNames[i]))
            return i;
    return 0;
}

} // namespace

// Returns false when the root is not a styleSheet with content, when the XML is malformed, or when
// there are no fonts or no cell formats; only a successful parse marks the part present.
bool Document::Private::parseStyles(const QByteArray &data)
{
    Styles &st = styles;
    const QString s = QString::fromUtf8(data);
    QXmlStreamReader r(s);
    // depth only tracks the root. Children are either skipped whole or consumed by the inner loop,
    // so depth returns to 0 only at the root's end tag, whose text is kept for writing.
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        // This is the offset just after the token read, which the tag helpers use to cut raw tag
        // text out of s.
        const qint64 off = r.characterOffset();
        if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 0)
                st.rootEnd = tagText(s, off);
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (depth == 0) {
            if (r.name() != QLatin1String("styleSheet") || selfClosed(s, off))
                return false;
            st.pfx = prefixOf(r);
            st.rootStart = tagText(s, off);
            ++depth;
            continue;
        }
        const QString name = r.name().toString();
        const int start = tagStart(s, off);
        const bool container = name == QLatin1String("fonts") || name == QLatin1String("borders")
            || name == QLatin1String("cellXfs");
        // Anything other than the three edited containers is kept as its exact source text, from
        // its start tag to past its end, so writing reproduces it unchanged. A cellStyleXfs child
        // is also noted, because new cell formats then need xfId="0".
        if (!container) {
            if (name == QLatin1String("cellStyleXfs"))
                st.hasCellStyleXfs = true;
            r.skipCurrentElement();
            const qint64 e = r.characterOffset();
            st.children.append({name, s.mid(start, int(e) - start)});
            continue;
        }
        // The saved opening tag stops before its closing '>' and leaves out count, because
        // writeStyles appends a fresh count taken from the list size.
        QString tag = QLatin1Char('<') + r.qualifiedName().toString() + rawAttributes(r, {"count"});
        if (name == QLatin1String("fonts"))
            st.fontsTag = tag;
        else if (name == QLatin1String("borders"))
            st.bordersTag = tag;
        else
            st.xfsTag = tag;
        // A container is recorded with empty text, and its name alone tells writeStyles where to
        // splice the rebuilt list.
        st.children.append({name, QString()});
        if (selfClosed(s, off)) {
            // The reader reports a self-closing container as a start and an end element. The end
            // is consumed here so the outer loop does not take it for the root's end and set
            // rootEnd too early.
            r.readNext();
            continue;
        }
        while (!r.atEnd()) {
            const auto tt = r.readNext();
            // Items are read whole by readElement or skipped, so the next end element met here is
            // the container's own.
            if (tt == QXmlStreamReader::EndElement)
                break; // end of the container
            if (tt != QXmlStreamReader::StartElement)
                continue;
            const QString item = r.name().toString();
            if (item == QLatin1String("font")) {
                // A <b> child without val, or with any val other than 0 or false, counts as bold.
                bool bold = false;
                st.fonts.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    if (level == 2 && r.name() == QLatin1String("b"))
                        bold = r.attributes().value(QLatin1String("val")) != QLatin1String("0")
                            && r.attributes().value(QLatin1String("val")) != QLatin1String("false");
                }));
                st.fontBold.append(bold);
            } else if (item == QLatin1String("border")) {
                // pure means the four sides fully describe the border. Diagonals, a styled side
                // other than left, right, top or bottom, or a colour other than auto or indexed 64
                // make it unfit for reuse by styleFor.
                BorderInfo bi;
                const QXmlStreamAttributes ba = r.attributes();
                if (ba.value(QLatin1String("diagonalUp")) == QLatin1String("1")
                    || ba.value(QLatin1String("diagonalDown")) == QLatin1String("1"))
                    bi.pure = false;
                st.borders.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    if (level == 2) {
                        const QStringRef side = r.name();
                        const int style = borderFromName(r.attributes().value(QLatin1String("style")));
                        int idx = -1;
                        // start and end are treated as left and right.
                        if (side == QLatin1String("left") || side == QLatin1String("start"))
                            idx = 0;
                        else if (side == QLatin1String("right") || side == QLatin1String("end"))
                            idx = 1;
                        else if (side == QLatin1String("top"))
                            idx = 2;
                        else if (side == QLatin1String("bottom"))
                            idx = 3;
                        if (idx >= 0)
                            bi.side[idx] = style;
                        else if (style != 0)
                            bi.pure = false;
                    } else if (level == 3 && r.name() == QLatin1String("color")) {
                        const QXmlStreamAttributes ca = r.attributes();
                        if (!(ca.value(QLatin1String("auto")) == QLatin1String("1")
                              || ca.value(QLatin1String("indexed")) == QLatin1String("64")))
                            bi.pure = false;
                    }
                }));
                st.borderInfo.append(bi);
            } else if (item == QLatin1String("xf")) {
                // Only attributes a Format can express are recorded. quotePrefix or pivotButton
                // switched on makes the format impure, so it is never handed out for a Format.
                Xf xf;
                for (const QXmlStreamAttribute &a : r.attributes()) {
                    const QStringRef n = a.name();
                    if (n == QLatin1String("numFmtId"))
                        xf.numFmtId = a.value().toInt();
                    else if (n == QLatin1String("fontId"))
                        xf.fontId = a.value().toInt();
                    else if (n == QLatin1String("fillId"))
                        xf.fillId = a.value().toInt();
                    else if (n == QLatin1String("borderId"))
                        xf.borderId = a.value().toInt();
                    else if (n == QLatin1String("xfId"))
                        xf.xfId = a.value().toInt();
                    else if (n == QLatin1String("quotePrefix") || n == QLatin1String("pivotButton"))
                        xf.pure = xf.pure && (a.value() == QLatin1String("0") || a.value() == QLatin1String("false"));
                }
                st.xfs.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    // horizontal is the only alignment attribute kept. Any other alignment
                    // attribute, or any other child element, marks the format impure.
                    if (level == 2 && r.name() == QLatin1String("alignment")) {
                        for (const QXmlStreamAttribute &a : r.attributes()) {
                            if (a.name() == QLatin1String("horizontal"))
                                xf.align = alignFromName(a.value());
                            else
                                xf.pure = false;
                        }
                    } else if (level == 2) {
                        xf.pure = false;
                    }
                }));
                st.xfInfo.append(xf);
            } else {
                r.skipCurrentElement();
            }
        }
        if (r.hasError())
            return false;
    }
    if (r.hasError() || st.fonts.isEmpty() || st.xfs.isEmpty())
        return false;
    if (st.borders.isEmpty()) {
        // a styles part without borders: add the plain one, so that index 0 exists
        st.borders.append(QStringLiteral("<%1border><%1left/><%1right/><%1top/><%1bottom/><%1diagonal/></%1border>").arg(st.pfx));
        st.borderInfo.append(BorderInfo());
        if (st.bordersTag.isEmpty()) {
            st.bordersTag = QLatin1Char('<') + st.pfx + QStringLiteral("borders");
            // Gives the schema order of styleSheet children, and unknown names rank 100 so they
            // stay after all known ones. Example: with children numFmts, fonts, fills and cellXfs,
            // borders ranks 3 and goes in before cellXfs (rank 5).
            auto rank = [](const QString &n) {
                static const char *const o[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                                "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
                for (int i = 0; i < 11; ++i)
                    if (n == QLatin1String(o[i]))
                        return i;
                return 100;
            };
            // The unary plus turns the captureless lambda into the function pointer that
            // insertByRank takes.
            insertByRank(st.children, {QStringLiteral("borders"), QString()}, +rank);
        }
        st.dirty = true;
    }
    st.present = true;
    return true;
}

// ---------------------------------------------------------------------------
// Styles

namespace {
// Packs a Format into the cache key: three bits for each border side (left, right, top, bottom),
// three for the horizontal alignment and bit 15 for bold. Example: left side 1, bottom side 2,
// alignment 2 and bold give 1 | 1024 | 8192 | 32768 = 41985.
int formatKey(const Format &f)
{
    return int(f.leftBorderStyle()) | int(f.rightBorderStyle()) << 3 | int(f.topBorderStyle()) << 6
        | int(f.bottomBorderStyle()) << 9 | int(f.horizontalAlignment()) << 12 | (f.fontBold() ? 1 << 15 : 0);
}
} // namespace

// Maps keys to cell formats that reproduce a Format exactly. These have no number format, fill or
// parent style, a pure border within range, and either font 0 or a bold copy of font 0. When
// several entries share a key, the first index is kept.
void Document::Private::fillStyleCache()
{
    Styles &st = styles;
    st.cacheFilled = true;
    const QString plainFont = st.fonts.value(0);
    for (int i = 0; i < st.xfInfo.size(); ++i) {
        const Xf &xf = st.xfInfo.at(i);
        if (!xf.pure || xf.numFmtId != 0 || xf.fillId != 0 || xf.xfId != 0)
            continue;
        if (xf.borderId < 0 || xf.borderId >= st.borderInfo.size() || !st.borderInfo.at(xf.borderId).pure)
            continue;
        bool bold;
        if (xf.fontId == 0)
            bold = st.fontBold.value(0);
        else if (xf.fontId > 0 && xf.fontId < st.fonts.size()) {
            // only the bold twin of the default font counts
            QString f = st.fonts.at(xf.fontId);
            // Removing <b/> must leave exactly the text of font 0, so a font differing in any
            // other way is not used.
            f.remove(QLatin1Char('<') + st.pfx + QStringLiteral("b/>"));
            if (f != plainFont || !st.fontBold.at(xf.fontId))
                continue;
            bold = true;
        } else {
            continue;
        }
        const BorderInfo &b = st.borderInfo.at(xf.borderId);
        // Uses the same bit layout as formatKey, so keys built from parsed entries and keys built
        // from Formats compare directly.
        const int key = b.side[0] | b.side[1] << 3 | b.side[2] << 6 | b.side[3] << 9 | xf.align << 12
            | (bold ? 1 << 15 : 0);
        if (!st.cache.contains(key))
            st.cache.insert(key, i);
    }
}

// Returns the cellXfs index for f, adding a font, border and cell format as needed. Because
// appended entries go into the cache too, later calls with an equal Format return the same index.
int Document::Private::styleFor(const Format &f)
{
    ensureStyles();
    Styles &st = styles;
    if (!st.cacheFilled)
        fillStyleCache();
    const int key = formatKey(f);
    const auto it = st.cache.constFind(key);
    if (it != st.cache.constEnd())
        return it.value();
    const QString &p = st.pfx;
    // font
    int fontId = 0;
    // Font 0 is used whenever its bold flag already matches; otherwise the variant is derived from
    // font 0 by removing or adding <b/>.
    if (f.fontBold() != st.fontBold.value(0)) {
        QString plain = st.fonts.value(0);
        plain.remove(QLatin1Char('<') + p + QStringLiteral("b/>"));
        QString want = plain;
        if (f.fontBold()) {
            // A self-closing font gets a body: with prefix "x:", "<x:font/>" becomes
            // "<x:font><x:b/></x:font>". Otherwise <b/> goes right after the opening tag's '>'.
            if (want.endsWith(QStringLiteral("/>")) && !want.contains(QStringLiteral("</"))) {
                want.chop(2);
                want += QStringLiteral("><") + p + QStringLiteral("b/></") + p + QStringLiteral("font>");
            } else {
                want.insert(want.indexOf(QLatin1Char('>')) + 1, QLatin1Char('<') + p + QStringLiteral("b/>"));
            }
        }
        // Fonts are compared as exact text, so a matching font written with different spacing or
        // attribute order is not found and a new one is appended.
        fontId = st.fonts.indexOf(want);
        if (fontId < 0) {
            st.fonts.append(want);
            st.fontBold.append(f.fontBold());
            fontId = st.fonts.size() - 1;
            st.dirty = true;
        }
    }
    // border
    const int sides[4] = {f.leftBorderStyle(), f.rightBorderStyle(), f.topBorderStyle(), f.bottomBorderStyle()};
    int borderId = -1;
    // Reuses the first pure border whose four sides match; impure ones may carry diagonals or
    // colours the Format does not ask for.
    for (int i = 0; i < st.borderInfo.size() && borderId < 0; ++i) {
        const BorderInfo &b = st.borderInfo.at(i);
        if (b.pure && b.side[0] == sides[0] && b.side[1] == sides[1] && b.side[2] == sides[2] && b.side[3] == sides[3])
            borderId = i;
    }
    if (borderId < 0) {
        static const char *const sideNames[] = {"left", "right", "top", "bottom"};
        QString b = QLatin1Char('<') + p + QStringLiteral("border>");
        for (int i = 0; i < 4; ++i) {
            b += QLatin1Char('<') + p + QLatin1String(sideNames[i]);
            // A styled side gets colour indexed 64, which the parser accepts as pure, so this
            // border can be reused later.
            if (sides[i] != 0)
                b += QStringLiteral(" style=\"") + QLatin1String(kBorderNames[sides[i]]) + QStringLiteral("\"><") + p
                    + QStringLiteral("color indexed=\"64\"/></") + p + QLatin1String(sideNames[i]) + QLatin1Char('>');
            else
                b += QStringLiteral("/>");
        }
        b += QLatin1Char('<') + p + QStringLiteral("diagonal/></") + p + QStringLiteral("border>");
        st.borders.append(b);
        BorderInfo bi;
        for (int i = 0; i < 4; ++i)
            bi.side[i] = sides[i];
        st.borderInfo.append(bi);
        borderId = st.borders.size() - 1;
    }
    // cell format
    QString xf = QStringLiteral("<%1xf numFmtId=\"0\" fontId=\"%2\" fillId=\"0\" borderId=\"%3\"").arg(p).arg(fontId).arg(borderId);
    if (st.hasCellStyleXfs)
        xf += QStringLiteral(" xfId=\"0\"");
    if (fontId != 0)
        xf += QStringLiteral(" applyFont=\"1\"");
    if (borderId != 0)
        xf += QStringLiteral(" applyBorder=\"1\"");
    if (f.horizontalAlignment() != Format::AlignHGeneral)
        xf += QStringLiteral(" applyAlignment=\"1\"><%1alignment horizontal=\"%2\"/></%1xf>")
                  .arg(p, QLatin1String(kAlignNames[f.horizontalAlignment()]));
    else
        xf += QStringLiteral("/>");
    st.xfs.append(xf);
    Xf info;
    info.fontId = fontId;
    info.borderId = borderId;
    info.align = f.horizontalAlignment();
    st.xfInfo.append(info);
    st.dirty = true;
    const int idx = st.xfs.size() - 1;
    st.cache.insert(key, idx);
    return idx;
}

// Turns a cell format index back into a Format. An index outside cellXfs gives a default Format, a
// border index outside the list leaves b default-constructed, and QList::value yields false for a
// font index out of range.
Format Document::Private::formatOf(int xfIndex) const
{
    Format f;
    if (xfIndex < 0 || xfIndex >= styles.xfInfo.size())
        return f;
    const Xf &xf = styles.xfInfo.at(xfIndex);
    BorderInfo b;
    if (xf.borderId >= 0 && xf.borderId < styles.borderInfo.size())
        b = styles.borderInfo.at(xf.borderId);
    f.setLeftBorderStyle(Format::BorderStyle(b.side[0]));
    f.setRightBorderStyle(Format::BorderStyle(b.side[1]));
    f.setTopBorderStyle(Format::BorderStyle(b.side[2]));
    f.setBottomBorderStyle(Format::BorderStyle(b.side[3]));
    f.setHorizontalAlignment(Format::HorizontalAlignment(xf.align));
    f.setFontBold(styles.fontBold.value(xf.fontId));
    return f;
}

// Rebuilds the part from the declaration, the saved root start tag, each child in its recorded
// order and the saved root end tag. The three containers are rewritten from their lists with count
// set to the list size; all other children are emitted as read.
QByteArray Document::Private::writeStyles() const
{
    const Styles &st = styles;
    QString out = QLatin1String(kXmlDecl);
    out += st.rootStart;
    for (const Elem &e : st.children) {
        const QStringList *items = nullptr;
        const QString *tag = nullptr;
        if (e.name == QLatin1String("fonts")) {
            items = &st.fonts;
            tag = &st.fontsTag;
        } else if (e.name == QLatin1String("borders")) {
            items = &st.borders;
            tag = &st.bordersTag;
        } else if (e.name == QLatin1String("cellXfs")) {
            items = &st.xfs;
            tag = &st.xfsTag;
        }
        if (!items) {
            out += e.raw;
            continue;
        }
        out += *tag;
        out += QStringLiteral(" count=\"%1\">").arg(items->size());
        for (const QString &i : *items)
            out += i;
        // The closing tag is rebuilt from the root's prefix and the child's local name.
        out += QStringLiteral("</") + st.pfx + e.name + QLatin1Char('>');
    }
    out += st.rootEnd;
    return out.toUtf8();
}

} // namespace QXlsx
