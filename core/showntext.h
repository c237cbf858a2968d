#pragma once
// A text taken from inside a file (a zip part's name, a sheet's name, an XML
// element's or attribute's name, a reader's description that may quote one)
// as a message shows it: never longer than a bound, and without characters a
// message cannot show as they are (control and format characters, line and
// paragraph separators, a surrogate without its pair, noncharacters), each of
// which becomes '?'. A text cut short ends in "…". The same text always gives
// the same result.
//
// Header only: the workbook layer, which lies below core, uses it as well.
#include <QChar>
#include <QString>

namespace core {

// A name (real ones are a few dozen characters at most).
constexpr int kShownNameLength = 80;
// A reader's own description of what it could not read.
constexpr int kShownReasonLength = 200;

// Whether the character `c` is shown as '?' (a surrogate here is one
// without its pair).
inline bool unshownChar(uint c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return true;
    if ((c & 0xfffe) == 0xfffe || (c >= 0xfdd0 && c <= 0xfdef))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

// The code point at `i` of `text` (a surrogate pair taken whole) and, in
// *width, how many QChars it takes.
inline uint codePointAt(const QString &text, int i, int *width)
{
    const QChar c = text.at(i);
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    *width = pair ? 2 : 1;
    return pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
}

// Whether shownText would change any character of `text`.
inline bool hasUnshownChar(const QString &text)
{
    int width = 1;
    for (int i = 0; i < text.size(); i += width)
        if (unshownChar(codePointAt(text, i, &width)))
            return true;
    return false;
}

inline QString shownText(const QString &text, int maxLength = kShownNameLength)
{
    QString out;
    out.reserve(qMin(text.size(), maxLength) + 1);
    int i = 0;
    while (i < text.size()) {
        int width = 1;
        const uint code = codePointAt(text, i, &width);
        if (out.size() + width > maxLength)
            break;
        if (unshownChar(code))
            out += QLatin1Char('?');
        else
            out += text.mid(i, width);
        i += width;
    }
    if (i < text.size())
        out += QChar(0x2026);
    return out;
}

} // namespace core
