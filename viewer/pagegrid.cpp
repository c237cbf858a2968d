#include "pagegrid.h"

#include <algorithm>
#include <limits>

namespace {

// Spans beyond these are taken as these (no report comes near them).
const int kMaxColumnSpan = 256;
const int kMaxRowSpan = 1 << 20;
// The places of the grid (rows times columns) a page may ask for: one per
// character of the page, and a few more for a small page. A report's cell
// takes far more characters than the places it covers; markup that asks for
// more (huge spans) is not a table the view shows.
const qint64 kLeastPlaces = 4096;

inline bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\n' || u == '\t' || u == '\r' || u == '\f';
}

// The line and paragraph separators: the page starts a new line at them.
inline bool isLineSeparator(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x2028 || u == 0x2029;
}

// Line ends written in the page's text (or as references): the page shows
// nothing for them (a line break is written as a tag).
inline bool isLineEnd(QChar c)
{
    const ushort u = c.unicode();
    return u == '\n' || u == '\r';
}

inline bool isNameChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

enum TagKind { OtherTag, TableTag, RowTag, DataTag, HeadTag, BreakTag, ParaTag, SpanTag, BodyTag, HtmlTag };

struct Tag {
    TagKind kind = OtherTag;
    bool closing = false;
    int colspan = 1, rowspan = 1;
    bool oversized = false; // a span beyond what is taken
    quint8 align = 0;
    QString bgcolor;
};

inline bool is(const QChar *s, int len, QLatin1String name)
{
    return QStringView(s, len).compare(name, Qt::CaseInsensitive) == 0;
}

TagKind kindOf(const QChar *s, int len)
{
    switch (len) {
    case 1:
        return is(s, len, QLatin1String("p")) ? ParaTag : OtherTag;
    case 2:
        return is(s, len, QLatin1String("td"))   ? DataTag
               : is(s, len, QLatin1String("th")) ? HeadTag
               : is(s, len, QLatin1String("tr")) ? RowTag
               : is(s, len, QLatin1String("br")) ? BreakTag
                                                 : OtherTag;
    case 4:
        return is(s, len, QLatin1String("span"))   ? SpanTag
               : is(s, len, QLatin1String("body")) ? BodyTag
               : is(s, len, QLatin1String("html")) ? HtmlTag
                                                   : OtherTag;
    case 5:
        return is(s, len, QLatin1String("table")) ? TableTag : OtherTag;
    default:
        return OtherTag;
    }
}

// Reads the tag whose "<" is at p; gives the position after its ">" or -1.
// Only the attributes a table cell uses are kept.
int readTag(const QChar *s, int p, int n, Tag &tag)
{
    int i = p + 1;
    tag.kind = OtherTag;
    tag.closing = false;
    tag.colspan = tag.rowspan = 1;
    tag.oversized = false;
    tag.align = 0;
    tag.bgcolor.clear();
    if (i < n && s[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const int nameFrom = i;
    while (i < n && isNameChar(s[i]))
        ++i;
    if (i == nameFrom)
        return -1;
    tag.kind = kindOf(s + nameFrom, i - nameFrom);
    // Attributes up to ">", values quoted or not.
    while (i < n) {
        while (i < n && isSpace(s[i]))
            ++i;
        if (i >= n)
            return -1;
        if (s[i] == QLatin1Char('>'))
            return i + 1;
        if (s[i] == QLatin1Char('/')) {
            ++i;
            continue;
        }
        const int attrFrom = i;
        while (i < n && !isSpace(s[i]) && s[i] != QLatin1Char('=') && s[i] != QLatin1Char('>')
               && s[i] != QLatin1Char('/'))
            ++i;
        const int attrLen = i - attrFrom;
        while (i < n && isSpace(s[i]))
            ++i;
        int valueFrom = i, valueLen = 0;
        if (i < n && s[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && isSpace(s[i]))
                ++i;
            if (i < n && (s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('"'))) {
                const QChar q = s[i++];
                valueFrom = i;
                while (i < n && s[i] != q)
                    ++i;
                if (i >= n)
                    return -1;
                valueLen = i - valueFrom;
                ++i;
            } else {
                valueFrom = i;
                while (i < n && !isSpace(s[i]) && s[i] != QLatin1Char('>'))
                    ++i;
                valueLen = i - valueFrom;
            }
        }
        const QChar *attr = s + attrFrom;
        if (attrLen == 7 && is(attr, 7, QLatin1String("colspan"))) {
            const qint64 v = QStringView(s + valueFrom, valueLen).trimmed().toString().toLongLong();
            tag.oversized |= v > kMaxColumnSpan;
            tag.colspan = int(qBound<qint64>(1, v, kMaxColumnSpan));
        } else if (attrLen == 7 && is(attr, 7, QLatin1String("rowspan"))) {
            const qint64 v = QStringView(s + valueFrom, valueLen).trimmed().toString().toLongLong();
            tag.oversized |= v > kMaxRowSpan;
            tag.rowspan = int(qBound<qint64>(1, v, kMaxRowSpan));
        } else if (attrLen == 5 && is(attr, 5, QLatin1String("align"))) {
            const QStringView a = QStringView(s + valueFrom, valueLen).trimmed();
            tag.align = a.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0     ? 1
                        : a.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0 ? 2
                        : a.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0  ? 3
                                                                                       : 0;
        } else if (attrLen == 7 && is(attr, 7, QLatin1String("bgcolor"))) {
            tag.bgcolor = QStringView(s + valueFrom, valueLen).trimmed().toString();
        }
    }
    return -1;
}

// A character reference at p ("&amp;", "&#39;", ...): the character and the
// position after it, or p itself when it is none.
int readEntity(const QChar *s, int p, int n, uint &out)
{
    int i = p + 1;
    const int limit = std::min(n, p + 12);
    while (i < limit && s[i] != QLatin1Char(';'))
        ++i;
    if (i >= limit)
        return p;
    const QString name(s + p + 1, i - p - 1);
    if (name == QLatin1String("amp"))
        out = '&';
    else if (name == QLatin1String("lt"))
        out = '<';
    else if (name == QLatin1String("gt"))
        out = '>';
    else if (name == QLatin1String("quot"))
        out = '"';
    else if (name == QLatin1String("apos"))
        out = '\'';
    else if (name == QLatin1String("nbsp"))
        out = 0xA0;
    else if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.midRef(2).toUInt(&ok, 16)
                                                                                     : name.midRef(1).toUInt(&ok, 10);
        // Any character but NUL and the halves of a surrogate pair; one
        // beyond the Basic Multilingual Plane becomes its pair.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return p;
        out = code;
    } else {
        return p;
    }
    return i + 1;
}

} // namespace

QString pageCellText(const QString &typed)
{
    QString t = typed;
    t.remove(QLatin1Char('\r'));
    for (QChar &c : t)
        if (isLineSeparator(c))
            c = QLatin1Char('\n');
    return t;
}

void PageGrid::clear()
{
    m_cells.clear();
    m_at.clear();
    m_rows = m_columns = m_headerRows = 0;
    m_background = QColor();
    m_spansDropped = m_oversized = false;
}

bool PageGrid::read(const QStringList &pieces)
{
    return read(QString(), pieces, QString());
}

bool PageGrid::read(const QString &first, const QStringList &pieces, const QString &last)
{
    // A null first or last piece is none at all.
    const QString *head = first.isNull() ? nullptr : &first;
    const QString *tail = last.isNull() ? nullptr : &last;
    const int got = readPass(head, pieces, tail, true);
    if (got == TooLarge) {
        // Spans far beyond the page's size: the cells are shown one a place.
        if (readPass(head, pieces, tail, false) != Read)
            return false;
        m_spansDropped = m_oversized = true;
        return true;
    }
    return got == Read;
}

int PageGrid::readPass(const QString *first, const QStringList &pieces, const QString *last, bool spans)
{
    clear();
    bool tooLarge = false;
    const int before = first ? 1 : 0;
    const int count = before + pieces.size() + (last ? 1 : 0);
    auto pieceAt = [&](int k) -> const QString & {
        return k < before ? *first : k - before < pieces.size() ? pieces.at(k - before) : *last;
    };
    // The page's characters are counted only when a grid asks for more
    // places than the characters read so far could give (never for a
    // report): the count is one more walk over every piece.
    qint64 seen = kLeastPlaces; // the pieces up to the one being read
    qint64 places = -1;
    auto beyondPlaces = [&](qint64 want) {
        if (want <= seen)
            return false;
        if (places < 0) {
            places = kLeastPlaces;
            for (int k = 0; k < count; ++k)
                places += pieceAt(k).size();
        }
        return want > places;
    };
    Tag tag;
    bool started = false;      // the table's start tag read
    QVector<int> busyTo;       // per column: the first row no longer covered from above
    int row = -1;              // the row being read
    bool rowHasCell = false;   // a cell started in it
    bool rowOpen = false;
    int column = 0;            // where the next cell may go
    int cell = -1;             // the cell being read
    QString text;              // its text so far
    text.reserve(256);
    QString whole;             // or the one piece that is its text, shared
    m_cells.reserve(count / 3 + 16); // a value cell is three pieces
    bool pre = false;          // inside a paragraph: blanks kept as written
    bool pendingSpace = false; // a run of blanks seen outside a paragraph
    bool tableClosed = false;

    auto rowCovered = [&](int r) {
        for (int c : busyTo)
            if (c > r)
                return true;
        return false;
    };
    // A cell's text taken whole from its piece goes into the buffer as soon
    // as anything is added to it.
    auto spill = [&] {
        if (!whole.isNull()) {
            text += whole;
            whole = QString();
        }
    };
    auto endCell = [&] {
        if (cell >= 0) {
            if (!whole.isNull()) {
                m_cells[cell].text = whole;
                whole = QString();
            } else {
                m_cells[cell].text = QString(text.constData(), text.size());
                text.resize(0);
            }
            cell = -1;
        }
    };
    auto startRow = [&]() -> bool {
        endCell();
        if (row >= 0 && !rowHasCell && !rowCovered(row)) {
            // An empty row shows nothing: the next one takes its place.
        } else {
            ++row;
        }
        rowHasCell = false;
        rowOpen = true;
        column = 0;
        return !beyondPlaces(qint64(row + 1) * busyTo.size());
    };
    auto lineBreak = [&] {
        spill();
        pendingSpace = false;
        text += QLatin1Char('\n');
    };
    auto put = [&](QChar c) {
        if (isLineEnd(c))
            return;
        if (isLineSeparator(c)) {
            lineBreak();
            return;
        }
        spill();
        if (pendingSpace && !pre && !text.isEmpty() && text.at(text.size() - 1) != QLatin1Char('\n'))
            text += QLatin1Char(' ');
        pendingSpace = false;
        text += c;
    };

    // What a tag does to the grid; false for markup a plain table lacks.
    auto onTag = [&](const Tag &tag) -> bool {
        if (!started) {
            if (tag.kind != TableTag || tag.closing)
                return false;
            started = true;
            if (!tag.bgcolor.isEmpty())
                m_background = QColor(tag.bgcolor);
            return true;
        }
        if (tableClosed)
            return (tag.kind == BodyTag || tag.kind == HtmlTag) && tag.closing;
        const TagKind kind = tag.kind;
        const int colspan = spans ? tag.colspan : 1, rowspan = spans ? tag.rowspan : 1;
        if (tag.oversized)
            m_oversized = true;
        if (kind == DataTag || kind == HeadTag) {
            endCell();
            if (tag.closing)
                return true;
            if ((!rowOpen || row < 0) && !startRow()) {
                tooLarge = true;
                return false;
            }
            while (column < busyTo.size() && busyTo.at(column) > row)
                ++column;
            if (beyondPlaces(qint64(row + 1) * (column + colspan))) {
                tooLarge = true; // far more places than the page has characters
                return false;
            }
            if (busyTo.size() < column + colspan)
                busyTo.resize(column + colspan);
            for (int i = column; i < column + colspan; ++i)
                busyTo[i] = row + rowspan;
            PageCell nc;
            nc.row = row;
            nc.column = column;
            nc.rowSpan = rowspan;
            nc.columnSpan = colspan;
            nc.header = kind == HeadTag;
            nc.align = tag.align;
            cell = m_cells.size();
            m_cells.append(nc);
            column += colspan;
            rowHasCell = true;
            pre = false;
            pendingSpace = false;
        } else if (kind == RowTag) {
            if (tag.closing) {
                endCell();
                rowOpen = false;
            } else if (!startRow()) {
                tooLarge = true;
                return false;
            }
        } else if (kind == BreakTag) {
            if (cell < 0)
                return false;
            lineBreak();
        } else if (kind == ParaTag) {
            if (cell < 0)
                return false;
            if (!tag.closing)
                spill();
            if (!tag.closing && !text.isEmpty() && text.at(text.size() - 1) != QLatin1Char('\n'))
                text += QLatin1Char('\n');
            pre = !tag.closing;
            pendingSpace = false;
        } else if (kind == SpanTag) {
            if (cell < 0)
                return false;
        } else if ((kind == TableTag || kind == BodyTag || kind == HtmlTag) && tag.closing) {
            // The end of the table, or of the page, which ends it.
            endCell();
            tableClosed = true;
        } else {
            return false;
        }
        return true;
    };
    auto onSpace = [&](QChar c) {
        if (cell >= 0 && !isLineEnd(c)) {
            if (pre) {
                spill();
                text += c;
            } else {
                pendingSpace = true;
            }
        }
    };

    // Pieces of markup alone (the same cell start before every value of a
    // report, say) are read once and their steps replayed: a piece that is
    // the same string (shared, so unchanged) does the same again.
    struct Step {
        Tag tag;
        QChar space; // a blank instead of a tag when not null
    };
    struct Known {
        const QChar *data = nullptr;
        int size = 0;
        QVector<Step> steps;
    };
    Known known[4];
    int nextKnown = 0;
    QVector<Step> steps;

    QString carried; // the end of a piece that breaks off inside a tag
    for (int k = 0; k < count; ++k) {
        const bool last = k + 1 == count;
        const QString &original = pieceAt(k);
        seen += original.size();
        if (carried.isEmpty() && original.size() >= 8) {
            const Known *hit = nullptr;
            for (const Known &kn : known)
                if (kn.data == original.constData() && kn.size == original.size())
                    hit = &kn;
            if (hit) {
                for (const Step &st : hit->steps) {
                    if (!st.space.isNull())
                        onSpace(st.space);
                    else if (!onTag(st.tag))
                        return tooLarge ? TooLarge : NotPlain;
                }
                continue;
            }
        }
        // A piece of plain text alone in its cell so far (a value between
        // its cell's tags) is the cell's text as it stands: taken shared.
        if (carried.isEmpty() && cell >= 0 && text.isEmpty() && whole.isNull() && !original.isEmpty()) {
            const QChar *s = original.constData();
            const int n = original.size();
            int p = 0;
            while (p < n) {
                const ushort u = s[p].unicode();
                if (u == '<' || u == '&' || isSpace(s[p]) || isLineSeparator(s[p]))
                    break;
                ++p;
            }
            if (p == n) {
                whole = original;
                pendingSpace = false;
                continue;
            }
        }
        QString joined;
        if (!carried.isEmpty()) {
            joined = carried + original;
            carried.clear();
        }
        const QString &piece = joined.isNull() ? original : joined;
        const QChar *s = piece.constData();
        const int n = piece.size();
        bool markupOnly = joined.isNull() && n >= 8;
        steps.clear();
        int p = 0;
        while (p < n) {
            const QChar c = s[p];
            if (c == QLatin1Char('<') && p + 1 < n && (isNameChar(s[p + 1]) || s[p + 1] == QLatin1Char('/'))) {
                const int next = readTag(s, p, n, tag);
                if (next < 0) {
                    if (last)
                        return tooLarge ? TooLarge : NotPlain;
                    carried = piece.mid(p); // the tag goes on in the next piece
                    markupOnly = false;
                    break;
                }
                p = next;
                if (!onTag(tag))
                    return tooLarge ? TooLarge : NotPlain;
                if (markupOnly)
                    steps.append({tag, QChar()});
                continue;
            }
            if (isSpace(c)) {
                if (!started)
                    return tooLarge ? TooLarge : NotPlain;
                onSpace(c);
                if (markupOnly)
                    steps.append({Tag(), c});
                ++p;
                continue;
            }
            markupOnly = false;
            if (!started || cell < 0)
                return tooLarge ? TooLarge : NotPlain; // text outside a cell
            if (c == QLatin1Char('&')) {
                uint e = 0;
                const int next = readEntity(s, p, n, e);
                if (next > p) {
                    if (QChar::requiresSurrogates(e)) {
                        put(QChar(QChar::highSurrogate(e)));
                        text += QChar(QChar::lowSurrogate(e));
                    } else {
                        put(QChar(ushort(e)));
                    }
                    p = next;
                    continue;
                }
                if (!last && n - p < 12) {
                    carried = piece.mid(p); // a reference may go on in the next piece
                    break;
                }
            }
            put(c);
            ++p;
        }
        if (markupOnly) {
            Known &kn = known[nextKnown];
            nextKnown = (nextKnown + 1) % 4;
            kn.data = original.constData();
            kn.size = original.size();
            kn.steps = steps;
        }
    }
    if (!carried.isEmpty() || !started)
        return tooLarge ? TooLarge : NotPlain;
    endCell();

    m_rows = row + 1;
    if (row >= 0 && !rowHasCell && !rowCovered(row))
        m_rows = row; // a last row without cells
    m_columns = busyTo.size();
    if (m_rows <= 0 || m_columns <= 0) {
        clear();
        return tooLarge ? TooLarge : NotPlain;
    }
    const qint64 size = qint64(m_rows) * m_columns;
    // Every piece has been read: the count is the page's.
    places = seen;
    if (size > places || size > std::numeric_limits<int>::max()) {
        clear();
        return TooLarge;
    }
    // Cells that overlap one another may not cover the grid many times over.
    qint64 covered = 0;
    for (PageCell &pc : m_cells) {
        pc.rowSpan = std::min(pc.rowSpan, m_rows - pc.row);
        covered += qint64(pc.rowSpan) * pc.columnSpan;
    }
    if (covered > 2 * places) {
        clear();
        return TooLarge;
    }
    m_at.fill(-1, int(size));
    for (int i = 0; i < m_cells.size(); ++i) {
        PageCell &pc = m_cells[i];
        pc.rowSpan = std::min(pc.rowSpan, m_rows - pc.row);
        for (int r = pc.row; r < pc.row + pc.rowSpan; ++r)
            for (int c = pc.column; c < pc.column + pc.columnSpan; ++c)
                m_at[r * m_columns + c] = i;
    }
    // Leading rows of header cells only: the rows before the first data
    // cell, less any row a header cell spans past them.
    int h = m_rows;
    for (const PageCell &pc : m_cells)
        if (!pc.header) {
            h = pc.row;
            break;
        }
    for (bool moved = true; moved && h > 0;) {
        moved = false;
        for (const PageCell &pc : m_cells) {
            if (pc.row >= h)
                break;
            if (pc.row + pc.rowSpan > h) {
                h = pc.row;
                moved = true;
            }
        }
    }
    m_headerRows = h < m_rows ? h : 0;
    return Read;
}
