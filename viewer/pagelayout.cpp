#include "pagelayout.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A quick guess is trusted only this far from the width it is held against:
// the guess is the sum of the characters' advances, and kerning moves the
// whole text's width by a little.
const qreal kGuessFactor = 1.06;
const qreal kGuessSlack = 2;
// Without kerning the guess is the width itself, give or take rounding.
const qreal kUnkernedFactor = 1.002;
const qreal kUnkernedSlack = 0.5;
// Texts whose guessed width is at least this share of the widest guess of
// their column are measured exactly: one of them is the widest.
const qreal kCandidateShare = 0.9;
const int kMostCandidates = 12;

// Where a text starts a new line, as the page shows it: at a line break,
// a line separator or a paragraph separator.
inline bool isLineBreak(QChar c)
{
    const ushort u = c.unicode();
    return u == '\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator;
}

bool hasLineBreak(const QString &text)
{
    for (const QChar c : text)
        if (isLineBreak(c))
            return true;
    return false;
}

// The text as it is laid out, measured and drawn alike: every line break
// as the one the text layout breaks at.
QString layoutText(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (isLineBreak(c))
            c = QChar::LineSeparator;
    return t;
}

QTextOption wrapOption(Qt::Alignment align = Qt::AlignLeft)
{
    QTextOption o(align);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0) || isLineBreak(c);
}

} // namespace

PageTextMetrics::PageTextMetrics(const QFont &font, QPaintDevice *device)
    : m_font(font), m_fm(font, device), m_device(device), m_advance(kQuickChars, kNotMeasured)
{
    QTextLayout probe(QStringLiteral("Ag"), m_font, m_device);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLineWidth(1e6);
    probe.endLayout();
    m_lineHeight = std::ceil(std::max(m_fm.height(), line.height()));
    m_guessFactor = m_font.kerning() ? kGuessFactor : kUnkernedFactor;
    m_guessSlack = m_font.kerning() ? kGuessSlack : kUnkernedSlack;
}

// The sum of the advances of the characters; *plain is false when the text
// holds a character that is not measured one by one.
qreal PageTextMetrics::estimate(const QString &text, bool *plain) const
{
    qreal w = 0;
    const QChar *s = text.constData();
    for (int i = 0, n = text.size(); i < n; ++i) {
        const ushort u = s[i].unicode();
        const qreal a = u < kQuickChars ? advance(s[i]) : -1;
        if (a < 0) {
            *plain = false;
            return w;
        }
        w += a;
    }
    *plain = true;
    return w;
}

qreal PageTextMetrics::measureAdvance(QChar c) const
{
    // A tab reaches to the next tab stop, a mark joins the character before
    // it, a control or format character may take another width beside
    // others than alone (or none): such characters are measured with the
    // whole text only.
    const QChar::Category k = c.category();
    const bool alone = !(k == QChar::Other_Control || k == QChar::Other_Format || c.isMark());
    const float a = alone ? float(m_fm.horizontalAdvance(c)) : kWholeOnly;
    const_cast<QVector<float> &>(m_advance)[c.unicode()] = a;
    return alone ? a : -1;
}

qreal PageTextMetrics::width(const QString &text)
{
    auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return it.value();
    qreal w = 0;
    const int n = text.size();
    for (int from = 0, i = 0; i <= n; ++i)
        if (i == n || isLineBreak(text.at(i))) {
            w = std::max(w, m_fm.horizontalAdvance(text.mid(from, i - from)));
            from = i + 1;
        }
    m_widths.insert(text, w);
    return w;
}

qreal PageTextMetrics::widestWord(const QString &text)
{
    qreal w = 0;
    int from = 0;
    const int n = text.size();
    for (int i = 0; i <= n; ++i) {
        if (i == n || isBlank(text.at(i))) {
            if (i > from)
                w = std::max(w, width(text.mid(from, i - from)));
            from = i + 1;
        }
    }
    return w;
}

int PageTextMetrics::layoutLines(const QString &text, qreal width) const
{
    QTextLayout layout(layoutText(text), m_font, m_device);
    layout.setTextOption(wrapOption());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

int PageTextMetrics::lines(const QString &text, qreal width)
{
    if (text.isEmpty())
        return 1;
    // A text without a line break may fit on one line: by a guess (a text
    // with a tab, a line break or another character that takes its width
    // from the text around it is never guessed) or by its width, measured
    // once a text.
    bool plain = false;
    const qreal guess = estimate(text, &plain);
    if (plain && guess * m_guessFactor + m_guessSlack <= width)
        return 1;
    if ((plain || !hasLineBreak(text)) && this->width(text) + 0.5 <= width)
        return 1;
    const QPair<QString, int> key(text, int(std::floor(width * 4)));
    auto it = m_lines.constFind(key);
    if (it != m_lines.constEnd())
        return it.value();
    const int n = layoutLines(text, width);
    m_lines.insert(key, n);
    return n;
}

// ---------------------------------------------------------------------------

namespace {

// The few texts of a column worth measuring exactly: those whose guess comes
// near the widest guess.
struct Candidates {
    qreal top = 0;   // the widest guess
    qreal least = 0; // the narrowest guess kept, once there are as many as are kept
    QVector<QPair<qreal, QString>> texts;

    // Whether a text of this guess would be kept (asked before the text is
    // copied out of its cell).
    bool wants(qreal guess) const
    {
        return guess >= top * kCandidateShare && (texts.size() < kMostCandidates || guess > least);
    }
    void offer(qreal guess, const QString &text)
    {
        if (!wants(guess))
            return;
        if (guess > top) {
            top = guess;
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [this](const QPair<qreal, QString> &t) { return t.first < top * kCandidateShare; }),
                        texts.end());
        }
        for (const auto &t : texts)
            if (t.second == text)
                return;
        texts.append({guess, text});
        if (texts.size() > kMostCandidates) {
            auto narrowest = std::min_element(texts.begin(), texts.end(), [](const QPair<qreal, QString> &a,
                                                                              const QPair<qreal, QString> &b) {
                return a.first < b.first;
            });
            texts.erase(narrowest);
        }
        least = 0;
        if (texts.size() == kMostCandidates)
            for (const auto &t : texts)
                least = least == 0 ? t.first : std::min(least, t.first);
    }
    // The widest of the candidates, measured; never less than the widest
    // guess (a text not measured may be as wide).
    qreal widest(PageTextMetrics &m) const
    {
        qreal w = top;
        for (const auto &t : texts)
            w = std::max(w, m.width(t.second));
        return w;
    }
};

} // namespace

PageColumnNeeds measureColumns(const PageGrid &grid, PageTextMetrics &plain, PageTextMetrics &bold)
{
    const int n = grid.columns();
    PageColumnNeeds needs;
    needs.least.fill(0, n);
    needs.leastData.fill(0, n);
    needs.wanted.fill(0, n);
    // [column][0 data, 1 header]
    QVector<Candidates> lines(n * 2), words(n * 2);
    QVector<qreal> exactLine(n, 0), exactWord(n * 2, 0); // words: [column][0 data, 1 header]

    // Guesses line by line and word by word, without copying the text; only
    // a guess near the widest so far is kept as a text to measure. A text
    // beyond the quick characters is measured whole.
    auto needsOf = [&](const PageCell &c, PageTextMetrics &m, qreal &line, qreal &word, Candidates &lc,
                       Candidates &wc) {
        const QString &t = c.text;
        const QChar *s = t.constData();
        const int size = t.size();
        int lineFrom = 0, wordFrom = 0;
        qreal lineGuess = 0, wordGuess = 0;
        for (int i = 0; i <= size; ++i) {
            const bool end = i == size;
            const QChar ch = end ? QChar() : s[i];
            const bool newLine = end || isLineBreak(ch);
            if (newLine || isBlank(ch)) {
                if (i > wordFrom && wc.wants(wordGuess))
                    wc.offer(wordGuess, t.mid(wordFrom, i - wordFrom));
                wordFrom = i + 1;
                wordGuess = 0;
            }
            if (newLine) {
                if (i > lineFrom && lc.wants(lineGuess))
                    lc.offer(lineGuess, t.mid(lineFrom, i - lineFrom).trimmed());
                lineFrom = i + 1;
                lineGuess = 0;
                continue;
            }
            const qreal a = m.advance(ch);
            if (a < 0) {
                line = std::max(line, m.width(t));
                word = std::max(word, m.widestWord(t));
                return;
            }
            lineGuess += a;
            if (!isBlank(ch))
                wordGuess += a;
        }
    };

    QVector<const PageCell *> spanning;
    for (const PageCell &c : grid.cells()) {
        if (c.columnSpan > 1) {
            spanning.append(&c);
            continue;
        }
        if (c.text.isEmpty())
            continue;
        const int k = c.column * 2 + (c.header ? 1 : 0);
        needsOf(c, c.header ? bold : plain, exactLine[c.column], exactWord[k], lines[k], words[k]);
    }
    for (int col = 0; col < n; ++col) {
        const qreal line = std::max({exactLine.at(col), lines[col * 2].widest(plain), lines[col * 2 + 1].widest(bold)});
        const qreal dataWord = std::max(exactWord.at(col * 2), words[col * 2].widest(plain));
        const qreal word = std::max({dataWord, exactWord.at(col * 2 + 1), words[col * 2 + 1].widest(bold)});
        needs.leastData[col] = dataWord;
        needs.least[col] = word;
        needs.wanted[col] = std::max(line, word);
    }
    // A cell over several columns: what its columns lack together is spread
    // evenly over them.
    for (const PageCell *c : spanning) {
        PageTextMetrics &m = c->header ? bold : plain;
        const qreal line = m.width(c->text), word = m.widestWord(c->text);
        const int last = std::min(n, c->column + c->columnSpan);
        qreal haveLeast = 0, haveData = 0, haveWanted = 0;
        for (int col = c->column; col < last; ++col) {
            haveLeast += needs.least.at(col);
            haveData += needs.leastData.at(col);
            haveWanted += needs.wanted.at(col);
        }
        const int span = last - c->column;
        if (span <= 0)
            continue;
        if (word > haveLeast)
            for (int col = c->column; col < last; ++col)
                needs.least[col] += (word - haveLeast) / span;
        if (!c->header && word > haveData)
            for (int col = c->column; col < last; ++col)
                needs.leastData[col] += (word - haveData) / span;
        if (line > haveWanted)
            for (int col = c->column; col < last; ++col)
                needs.wanted[col] += (line - haveWanted) / span;
        for (int col = c->column; col < last; ++col)
            needs.wanted[col] = std::max(needs.wanted.at(col), needs.least.at(col));
    }
    return needs;
}

namespace {

// A column's width for a text of `text` wide: whole pixels, one to spare for
// rounding inside the text layout.
inline qint64 columnFor(qreal text, int room)
{
    return qint64(std::ceil(text)) + 1 + room;
}

} // namespace

qint64 pageLeastWidth(const PageColumnNeeds &needs, int room)
{
    qint64 sum = 0;
    for (qreal least : needs.least)
        sum += columnFor(least, room);
    return sum;
}

QVector<int> shareColumns(const PageColumnNeeds &needs, int width, int room, qreal leastText)
{
    const int n = needs.least.size();
    QVector<int> w(n, 0);
    if (n == 0)
        return w;
    QVector<qint64> least(n), wanted(n);
    qint64 sumLeast = 0, sumWanted = 0;
    for (int c = 0; c < n; ++c) {
        least[c] = columnFor(needs.least.at(c), room);
        wanted[c] = std::max(least.at(c), columnFor(needs.wanted.at(c), room));
        sumLeast += least.at(c);
        sumWanted += wanted.at(c);
    }
    if (sumWanted <= width) {
        // Every text on one line; what is left is shared as the texts are.
        for (int c = 0; c < n; ++c)
            w[c] = int(wanted.at(c) + (width - sumWanted) * wanted.at(c) / std::max<qint64>(1, sumWanted));
    } else if (sumLeast <= width) {
        // Every longest word whole; the rest shared by what more each asks.
        const qint64 give = width - sumLeast, more = std::max<qint64>(1, sumWanted - sumLeast);
        for (int c = 0; c < n; ++c)
            w[c] = int(least.at(c) + (wanted.at(c) - least.at(c)) * give / more);
    } else {
        // Too narrow for the longest words. The words of the data cells stay
        // whole where they fit and the header words give way, each column by
        // its share of what is left; where even the data words do not fit,
        // the longest give way first, all cut to one width (no less than a
        // character) and wrapped inside their words, while shorter ones
        // (numbers, say) stay whole.
        const qint64 floorText = qint64(std::ceil(leastText)) + 1;
        QVector<qint64> data(n);
        qint64 sumData = 0;
        for (int c = 0; c < n; ++c) {
            const qreal d = needs.leastData.isEmpty() ? needs.least.at(c) : needs.leastData.at(c);
            data[c] = std::min(least.at(c), std::max(qint64(std::ceil(d)) + 1, floorText) + room);
            sumData += data.at(c);
        }
        if (sumData <= width) {
            const qint64 give = width - sumData, more = std::max<qint64>(1, sumLeast - sumData);
            for (int c = 0; c < n; ++c)
                w[c] = int(data.at(c) + (least.at(c) - data.at(c)) * give / more);
        } else {
            QVector<qint64> text(n);
            for (int c = 0; c < n; ++c)
                text[c] = data.at(c) - room;
            QVector<qint64> sorted = text;
            std::sort(sorted.begin(), sorted.end());
            qint64 left = width - qint64(n) * room, cap = floorText;
            for (int j = 0; j < n; ++j) {
                const qint64 even = left / (n - j); // the rest shared evenly
                if (sorted.at(j) > even) {
                    cap = std::max(floorText, even);
                    break;
                }
                left -= sorted.at(j);
            }
            for (int c = 0; c < n; ++c)
                w[c] = int(std::min(text.at(c), cap) + room);
        }
    }
    // What rounding leaves goes to the last column.
    qint64 sum = 0;
    for (int v : w)
        sum += v;
    if (sum < width)
        w[n - 1] += int(width - sum);
    return w;
}

QVector<int> pageColumnWidths(const PageGrid &grid, const QFont &plain, const QFont &bold, int width, int room,
                              QPaintDevice *device)
{
    PageTextMetrics p(plain, device), b(bold, device);
    return shareColumns(measureColumns(grid, p, b), width, room, pageLeastText(bold, device));
}

int pageRowHeights(const PageGrid &grid, const QVector<int> &columns, int roomX, int roomY, PageTextMetrics &plain,
                   PageTextMetrics &bold, QVector<int> &heights, int first, int last)
{
    const int rows = grid.rows();
    heights.resize(rows);
    last = std::min(last, rows);
    if (first >= last)
        return last;
    const int one = int(std::ceil(std::max(plain.lineHeight(), bold.lineHeight()))) + roomY;
    const QVector<PageCell> &cells = grid.cells();
    // The cells are in page order: those of the rows asked for lie together.
    auto from = std::lower_bound(cells.begin(), cells.end(), first,
                                 [](const PageCell &c, int row) { return c.row < row; });
    // A cell over several rows takes its rows into the range.
    for (auto it = from; it != cells.end() && it->row < last; ++it)
        last = std::max(last, std::min(rows, it->row + it->rowSpan));
    for (int r = first; r < last; ++r)
        heights[r] = one;
    QVector<const PageCell *> tall;
    QVector<int> tallHeight;
    for (auto it = from; it != cells.end() && it->row < last; ++it) {
        const PageCell &c = *it;
        if (c.text.isEmpty())
            continue;
        PageTextMetrics &m = c.header ? bold : plain;
        int w = 0;
        for (int col = c.column; col < c.column + c.columnSpan && col < columns.size(); ++col)
            w += columns.at(col);
        const int need = int(std::ceil(m.lines(c.text, std::max(1, w - roomX)) * m.lineHeight())) + roomY;
        if (c.rowSpan == 1) {
            if (need > heights.at(c.row))
                heights[c.row] = need;
        } else {
            tall.append(&c);
            tallHeight.append(need);
        }
    }
    // A cell over several rows: what its rows lack together is spread evenly.
    for (int i = 0; i < tall.size(); ++i) {
        const PageCell *c = tall.at(i);
        const int end = std::min(rows, c->row + c->rowSpan);
        int have = 0;
        for (int r = c->row; r < end; ++r)
            have += heights.at(r);
        const int lack = tallHeight.at(i) - have, span = end - c->row;
        if (lack <= 0 || span <= 0)
            continue;
        for (int r = c->row; r < end; ++r)
            heights[r] += (lack + span - 1) / span;
    }
    return last;
}

QVector<int> pageRowHeights(const PageGrid &grid, const QVector<int> &columns, int roomX, int roomY,
                            PageTextMetrics &plain, PageTextMetrics &bold)
{
    QVector<int> h;
    pageRowHeights(grid, columns, roomX, roomY, plain, bold, h, 0, grid.rows());
    return h;
}

void drawPageText(QPainter *painter, const QRectF &rect, const QString &text, const QFont &font, Qt::Alignment align,
                  int highlightFrom, int highlightLength, const QBrush &highlight, const QColor &highlightText,
                  int fromLine, int lineCount)
{
    if (text.isEmpty())
        return;
    QTextLayout layout(layoutText(text), font, painter->device());
    layout.setTextOption(wrapOption(align & Qt::AlignHorizontal_Mask));
    // Lines as high as PageTextMetrics counts them.
    const qreal fontHeight = QFontMetricsF(font, painter->device()).height();
    const bool part = lineCount >= 0;
    const int first = part ? fromLine : 0, end = part ? fromLine + lineCount : INT_MAX;
    layout.beginLayout();
    qreal y = 0, from = 0, to = 0; // where the lines drawn start and end
    int k = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++k) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        if (k == first)
            from = y;
        y += std::ceil(std::max(fontHeight, line.height()));
        if (k < end)
            to = y;
    }
    layout.endLayout();
    const qreal top = rect.top() + std::max<qreal>(0, (rect.height() - (to - from)) / 2) - from;
    if (part) {
        for (int i = first; i < std::min(end, layout.lineCount()); ++i)
            layout.lineAt(i).draw(painter, QPointF(rect.left(), top));
        return;
    }
    QVector<QTextLayout::FormatRange> selections;
    if (highlightFrom >= 0 && highlightLength > 0) {
        QTextLayout::FormatRange r;
        r.start = highlightFrom;
        r.length = highlightLength;
        r.format.setBackground(highlight);
        if (highlightText.isValid())
            r.format.setForeground(highlightText);
        selections.append(r);
    }
    layout.draw(painter, QPointF(rect.left(), top), selections);
}

qreal pageLeastText(const QFont &bold, QPaintDevice *device)
{
    return QFontMetricsF(bold, device).horizontalAdvance(QChar(0x0429)); // "Щ"
}

Qt::Alignment pageCellAlignment(const PageCell &cell)
{
    const int a = cell.align ? cell.align : (cell.header ? 2 : 1);
    return a == 1 ? Qt::AlignLeft : a == 2 ? Qt::AlignHCenter : Qt::AlignRight;
}
