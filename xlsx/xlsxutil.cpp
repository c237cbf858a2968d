/*
 * Converts between row/column numbers and A1-style references, and escapes text for XML element
 * content and attribute values. It also applies the _xHHHH_ escapes used in cell text.
 * encodeCellText and decodeCellText form a pair: encoding protects a literal escape-like
 * underscore sequence so that decoding gives back the original text.
 */
#include "xlsxutil.h"

namespace QXlsx {
namespace detail {

// Bijective base 26 with the digits A to Z: 28 gives m=1 ('B'), then column 1 gives m=0 ('A'), so
// the result is "AB". A column of zero or less gives an empty string.
QString columnName(int column)
{
    QString s;
    while (column > 0) {
        const int m = (column - 1) % 26;
        s.prepend(QChar('A' + m));
        column = (column - 1) / 26;
    }
    return s;
}

QString cellRef(int row, int column)
{
    return columnName(column) + QString::number(row);
}

// Accepts an optional $ before the letters and before the digits, letters in either case, and then
// only digits to the end. Limits are 1 to 3 letters, 1 to 7 digits, row 1 to 1048576 and column 1
// to 16384 ("XFD" is 24*676+6*26+4 = 16384). The outputs are written only on success.
bool parseCellRef(const QString &ref, int *row, int *column)
{
    int i = 0;
    const int n = ref.size();
    if (i < n && ref.at(i) == QLatin1Char('$'))
        ++i;
    int col = 0;
    int letters = 0;
    while (i < n) {
        const ushort c = ref.at(i).unicode();
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        // Capping the letters and digits keeps col and r far from overflow before the range check.
        if (++letters > 3)
            return false;
        ++i;
    }
    if (i < n && ref.at(i) == QLatin1Char('$'))
        ++i;
    long long r = 0;
    int digits = 0;
    while (i < n) {
        const ushort c = ref.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + (c - '0');
        if (++digits > 7)
            return false;
        ++i;
    }
    if (letters == 0 || digits == 0 || r < 1 || r > 1048576 || col < 1 || col > 16384)
        return false;
    *row = int(r);
    *column = col;
    return true;
}

// Copies unchanged runs in single appends between replacements; for example, a<b appends "a",
// "&lt;" and "b". In attribute values, quote, newline and tab are escaped too, the last two
// because XML parsers normalise them to spaces inside attributes.
void appendEscaped(QString &out, const QString &text, bool attribute)
{
    const QChar *p = text.constData();
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = p[i].unicode();
        const char *rep = nullptr;
        if (c == '&')
            rep = "&amp;";
        else if (c == '<')
            rep = "&lt;";
        else if (c == '>')
            rep = "&gt;";
        else if (attribute && c == '"')
            rep = "&quot;";
        else if (attribute && c == '\n')
            rep = "&#10;";
        else if (attribute && c == '\t')
            rep = "&#9;";
        if (rep) {
            out.append(p + start, i - start);
            out.append(QLatin1String(rep));
            start = i + 1;
        }
    }
    out.append(p + start, n - start);
}

static bool isHex(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// Checks for exactly seven characters: an underscore, x or X, four hex digits and an underscore.
static bool escapeAt(const QString &s, int i)
{
    // "_xHHHH_" starting at i
    if (i + 7 > s.size())
        return false;
    if (s.at(i) != QLatin1Char('_') || (s.at(i + 1) != QLatin1Char('x') && s.at(i + 1) != QLatin1Char('X'))
        || s.at(i + 6) != QLatin1Char('_'))
        return false;
    for (int k = 2; k < 6; ++k)
        if (!isHex(s.at(i + k)))
            return false;
    return true;
}

// Writes u as four upper-case hex digits, so 0x1 becomes "_x0001_".
static void appendCode(QString &out, ushort u)
{
    out.append(QLatin1String("_x") + QString::number(u, 16).rightJustified(4, QLatin1Char('0')).toUpper()
               + QLatin1Char('_'));
}

QString encodeCellText(const QString &text)
{
    QString out;
    const int n = text.size();
    // Fast path: text with no underscore, no forbidden control character, no surrogate and no
    // U+FFFE or U+FFFF is returned unchanged.
    bool plain = true;
    for (int i = 0; i < n && plain; ++i) {
        const ushort u = text.at(i).unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == '_' || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
            plain = false;
    }
    if (plain)
        return text;
    out.reserve(n + 8);
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        const ushort u = ch.unicode();
        if (u == '_') {
            // Only an underscore that starts a full escape pattern is protected: "_x0041_" becomes
            // "_x005F_x0041_", which decodeCellText turns back into "_x0041_".
            if (escapeAt(text, i))
                out.append(QLatin1String("_x005F_"));
            else
                out.append(ch);
        } else if (u < 0x20 && u != '\t' && u != '\n') {
            appendCode(out, u);
        } else if (u >= 0xFFFE) {
            appendCode(out, u);
        } else if (QChar::isHighSurrogate(u)) {
            // A correctly paired surrogate is copied as both halves; an unpaired half cannot
            // appear in XML, so it is escaped.
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out.append(ch);
                out.append(text.at(i + 1));
                ++i;
            } else {
                appendCode(out, u);
            }
        } else if (QChar::isLowSurrogate(u)) {
            appendCode(out, u);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QString decodeCellText(const QString &text)
{
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        // Every well-formed escape decodes to its code unit, and _x005F_ decodes to an underscore.
        // i += 6 plus the loop step skips all seven characters.
        if (text.at(i) == QLatin1Char('_') && escapeAt(text, i)) {
            out.append(QChar(ushort(text.midRef(i + 2, 4).toUShort(nullptr, 16))));
            i += 6;
        } else {
            out.append(text.at(i));
        }
    }
    return out;
}

// True for a leading or trailing blank, any newline, or two spaces in a row; empty text needs no
// preserve.
bool needsPreserve(const QString &text)
{
    if (text.isEmpty())
        return false;
    auto ws = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); };
    return ws(text.at(0)) || ws(text.at(text.size() - 1)) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1String("  "));
}

} // namespace detail
} // namespace QXlsx
