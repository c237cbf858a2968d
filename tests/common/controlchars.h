#pragma once
// Whether a message holds a character it cannot show as it is: a control or
// format character, a line or paragraph separator, a surrogate without its
// pair. Written apart from the program's own helper, so that a test of one
// does not lean on the other.
#include <QChar>
#include <QString>

inline bool hasControlChar(const QString &s)
{
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            const uint code = QChar::surrogateToUcs4(c, s.at(++i));
            if (QChar::category(code) == QChar::Other_Format)
                return true;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}
