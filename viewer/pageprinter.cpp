#include "pageprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// The margins around the page body, as a text document prints.
const qreal kMarginCm = 2;
// The table's text: the page's 11 points, made smaller (by half points, down
// to the least) while the longest words of the columns do not fit across.
const qreal kMostPoints = 11;
const qreal kLeastPoints = 5;
const qreal kPointStep = 0.5;
// Cells measured between two calls of the progress while laying out.
const int kCellsPerTick = 4096;
// The widest words of a column kept to try smaller sizes on.
const int kProbes = 3;
// A text as wide as its column fits in it, whatever the rounding.
const qreal kFit = 0.5;

// The texts of one font on one device: widths and wrapped lines, each
// measured once.
class TextMeasure
{
public:
    TextMeasure(const QFont &font, QPaintDevice *device) : m_font(font), m_fm(font, device), m_device(device)
    {
        m_widths.reserve(1 << 12);
    }

    const QFont &font() const { return m_font; }
    const QFontMetricsF &metrics() const { return m_fm; }

    qreal width(const QString &text)
    {
        const auto it = m_widths.constFind(text);
        if (it != m_widths.constEnd())
            return it.value();
        const qreal w = m_fm.horizontalAdvance(text);
        m_widths.insert(text, w);
        return w;
    }

    // The widest word of a line of text and the word itself.
    qreal widestWord(const QString &line, QString *word = nullptr)
    {
        qreal most = 0;
        for (const QStringRef &w : line.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString s = w.toString();
            const qreal v = width(s);
            if (v > most) {
                most = v;
                if (word)
                    *word = s;
            }
        }
        return most;
    }

    // A line of text in `width`: at word boundaries, inside a word only where
    // the word alone is wider.
    const QStringList &wrap(const QString &line, qreal width)
    {
        const QPair<QString, int> key(line, int(std::floor(width * 16)));
        auto it = m_wrapped.find(key);
        if (it != m_wrapped.end())
            return it.value();
        QStringList lines;
        width += kFit;
        QTextLayout layout(line, m_font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(width);
            QString piece = line.mid(l.textStart(), l.textLength());
            while (!piece.isEmpty() && piece.at(piece.size() - 1).isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
        if (lines.isEmpty())
            lines << QString();
        return m_wrapped.insert(key, lines).value();
    }

    // The lines of a cell's text in `width` ('\n' starts a line).
    int lineCount(const QString &text, qreal inner)
    {
        if (!text.contains(QLatin1Char('\n')))
            return width(text) <= inner + kFit ? 1 : wrap(text, inner).size();
        int n = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            n += width(line) <= inner + kFit ? 1 : wrap(line, inner).size();
        return n;
    }
    QStringList lines(const QString &text, qreal inner)
    {
        QStringList out;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (width(line) <= inner + kFit)
                out << line;
            else
                out += wrap(line, inner);
        }
        return out;
    }

private:
    QFont m_font;
    QFontMetricsF m_fm;
    QPaintDevice *m_device;
    QHash<QString, qreal> m_widths;
    QHash<QPair<QString, int>, QStringList> m_wrapped;
};

// What the columns' texts ask for, without the room around them.
struct ColumnNeeds {
    QVector<qreal> wanted; // the widest line
    QVector<qreal> least;  // the widest word
    // The widest words of each column: [column] -> (word, bold).
    QVector<QVector<QPair<QString, bool>>> probes;
};

// The widths of the columns (room included) in `width`: where all the texts
// fit on one line, the width shared by how much each column holds; else
// every column its longest word and the rest shared by how much more each
// would take; where not even the longest words fit, each column its share
// by its longest word (and words are broken).
QVector<qreal> shareWidths(const ColumnNeeds &needs, qreal room, qreal width)
{
    const int n = needs.least.size();
    QVector<qreal> wanted(n), least(n), out(n);
    qreal sumWanted = 0, sumLeast = 0;
    for (int c = 0; c < n; ++c) {
        least[c] = needs.least.at(c) + room;
        wanted[c] = std::max(needs.wanted.at(c), needs.least.at(c)) + room;
        sumWanted += wanted.at(c);
        sumLeast += least.at(c);
    }
    for (int c = 0; c < n; ++c) {
        if (sumWanted <= width)
            out[c] = wanted.at(c) * width / sumWanted;
        else if (sumLeast <= width)
            out[c] = least.at(c) + (wanted.at(c) - least.at(c)) * (width - sumLeast) / std::max<qreal>(1e-9, sumWanted - sumLeast);
        else
            out[c] = least.at(c) * width / sumLeast;
    }
    return out;
}

} // namespace

struct PagePrinter::Layout {
    // The page this layout is for.
    int deviceWidth = 0, deviceHeight = 0, dpi = 0;

    qreal points = kMostPoints;
    QRectF body;
    qreal padX = 0, padY = 0, pen = 0, pitch = 0;
    QVector<qreal> edges;
    QVector<qreal> rowHeights;
    QVector<Page> pages;
    std::unique_ptr<TextMeasure> plain, bold;
    std::unique_ptr<QTextDocument> headings; // a copy laid out for the page
    QFont numberFont;

    qreal room() const { return 2 * padX + pen; }
    TextMeasure &measure(const PageCell &c) const { return c.header ? *bold : *plain; }
    qreal inner(const PageCell &c) const { return edges.at(c.column + c.columnSpan) - edges.at(c.column) - room(); }
};

PagePrinter::PagePrinter(const PageGrid &grid, const QTextDocument *headings, const QFont &font)
    : m_grid(grid), m_headings(headings), m_font(font)
{
}

PagePrinter::~PagePrinter() = default;

const QVector<PagePrinter::Page> &PagePrinter::pages() const
{
    static const QVector<Page> none;
    return m_layout ? m_layout->pages : none;
}

qreal PagePrinter::pointSize() const
{
    return m_layout ? m_layout->points : 0;
}

QRectF PagePrinter::body() const
{
    return m_layout ? m_layout->body : QRectF();
}

const QVector<qreal> &PagePrinter::columnEdges() const
{
    static const QVector<qreal> none;
    return m_layout ? m_layout->edges : none;
}

QStringList PagePrinter::cellLines(int cell) const
{
    if (!m_layout)
        return QStringList();
    const PageCell &c = m_grid.cells().at(cell);
    return m_layout->measure(c).lines(c.text, m_layout->inner(c));
}

bool PagePrinter::layout(const QPaintDevice *constDevice, const Progress &progress)
{
    auto *device = const_cast<QPaintDevice *>(constDevice);
    const int dpi = device->logicalDpiY();
    if (m_layout && m_layout->deviceWidth == device->width() && m_layout->deviceHeight == device->height()
        && m_layout->dpi == dpi)
        return true;
    m_layout.reset();
    auto L = std::make_unique<Layout>();
    L->deviceWidth = device->width();
    L->deviceHeight = device->height();
    L->dpi = dpi;
    const qreal px = dpi / 96.0; // one pixel of the screen page
    const qreal margin = std::min(kMarginCm / 2.54 * dpi, std::min(L->deviceWidth, L->deviceHeight) / 6.0);
    L->body = QRectF(margin, margin, L->deviceWidth - 2 * margin, L->deviceHeight - 2 * margin);
    L->padX = 3 * px;
    L->padY = 2 * px;
    L->pen = px;
    const qreal room = L->room();

    const PageGrid &g = m_grid;
    const QVector<PageCell> &cells = g.cells();
    const int n = g.columns();
    int ticks = 0;
    auto tick = [&] {
        return !progress || ++ticks % kCellsPerTick != 0 || progress(0, 0);
    };

    auto fonts = [&](qreal points) {
        QFont f = m_font;
        f.setPointSizeF(points);
        f.setBold(false);
        L->plain.reset(new TextMeasure(f, device));
        f.setBold(true);
        L->bold.reset(new TextMeasure(f, device));
        L->points = points;
    };
    // What the columns ask for in the current fonts: every cell measured
    // (cells over several columns ask their words of them together).
    auto measureAll = [&](ColumnNeeds &needs, bool keepProbes) -> bool {
        needs.wanted.fill(0, n);
        needs.least.fill(0, n);
        if (keepProbes)
            needs.probes.fill({}, n);
        for (const PageCell &c : cells) {
            if (!tick())
                return false;
            if (c.columnSpan != 1 || c.text.isEmpty())
                continue;
            TextMeasure &m = L->measure(c);
            const auto each = [&](const QString &line) {
                const qreal w = m.width(line);
                needs.wanted[c.column] = std::max(needs.wanted.at(c.column), w);
                // No word is wider than its line.
                if (w <= needs.least.at(c.column)) {
                    if (!keepProbes)
                        return;
                    const QVector<QPair<QString, bool>> &p = needs.probes.at(c.column);
                    if (p.size() == kProbes && w <= (p.last().second ? *L->bold : *L->plain).width(p.last().first))
                        return;
                }
                QString word;
                const qreal ww = m.widestWord(line, &word);
                if (ww > needs.least.at(c.column))
                    needs.least[c.column] = ww;
                if (keepProbes && !word.isEmpty()) {
                    QVector<QPair<QString, bool>> &p = needs.probes[c.column];
                    const QPair<QString, bool> probe(word, c.header);
                    if (p.contains(probe))
                        return;
                    p.append(probe);
                    std::sort(p.begin(), p.end(), [&](const QPair<QString, bool> &a, const QPair<QString, bool> &b) {
                        return (a.second ? *L->bold : *L->plain).width(a.first) > (b.second ? *L->bold : *L->plain).width(b.first);
                    });
                    if (p.size() > kProbes)
                        p.removeLast();
                }
            };
            if (c.text.contains(QLatin1Char('\n'))) {
                for (const QString &line : c.text.split(QLatin1Char('\n')))
                    each(line);
            } else {
                each(c.text);
            }
        }
        return true;
    };
    // A cell over several columns: its widest word shared out over them.
    auto spanned = [&](QVector<qreal> &least) {
        for (const PageCell &c : cells) {
            if (c.columnSpan == 1 || c.text.isEmpty())
                continue;
            TextMeasure &m = L->measure(c);
            qreal word = 0;
            for (const QString &line : c.text.split(QLatin1Char('\n')))
                word = std::max(word, m.widestWord(line));
            qreal have = room * (c.columnSpan - 1);
            for (int k = c.column; k < c.column + c.columnSpan; ++k)
                have += least.at(k);
            if (word > have)
                for (int k = c.column; k < c.column + c.columnSpan; ++k)
                    least[k] += (word - have) / c.columnSpan;
        }
    };
    auto leastFits = [&](const QVector<qreal> &least) {
        qreal sum = 0;
        for (qreal w : least)
            sum += w + room;
        return sum <= L->body.width();
    };

    // The size: the largest at which the longest words fit across.
    fonts(kMostPoints);
    ColumnNeeds needs;
    if (!measureAll(needs, true))
        return false;
    QVector<qreal> least = needs.least;
    spanned(least);
    if (!leastFits(least)) {
        qreal points = kMostPoints;
        do {
            points -= kPointStep;
            fonts(points);
            for (int c = 0; c < n; ++c) {
                least[c] = 0;
                for (const auto &p : needs.probes.at(c))
                    least[c] = std::max(least.at(c), (p.second ? *L->bold : *L->plain).width(p.first));
            }
            spanned(least);
        } while (points > kLeastPoints && !leastFits(least));
        if (!measureAll(needs, false))
            return false;
        spanned(needs.least);
    } else {
        needs.least = least;
    }

    const QVector<qreal> widths = shareWidths(needs, room, L->body.width());
    L->edges.resize(n + 1);
    L->edges[0] = L->body.left();
    for (int c = 0; c < n; ++c)
        L->edges[c + 1] = L->edges.at(c) + widths.at(c);

    // Each row as high as its highest cell; a cell over several rows shares
    // what it needs more out over them.
    L->pitch = std::max(L->plain->metrics().lineSpacing(), L->bold->metrics().lineSpacing());
    const qreal oneLine = L->pitch + 2 * L->padY;
    L->rowHeights.fill(oneLine, g.rows());
    QVector<int> tall;
    for (int i = 0; i < cells.size(); ++i) {
        if (!tick())
            return false;
        const PageCell &c = cells.at(i);
        if (c.text.isEmpty())
            continue;
        const qreal h = L->measure(c).lineCount(c.text, L->inner(c)) * L->pitch + 2 * L->padY;
        if (c.rowSpan == 1)
            L->rowHeights[c.row] = std::max(L->rowHeights.at(c.row), h);
        else if (h > oneLine)
            tall << i;
    }
    for (int i : tall) {
        const PageCell &c = cells.at(i);
        const qreal h = L->measure(c).lineCount(c.text, L->inner(c)) * L->pitch + 2 * L->padY;
        qreal have = 0;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            have += L->rowHeights.at(r);
        if (h > have)
            for (int r = c.row; r < c.row + c.rowSpan; ++r)
                L->rowHeights[r] += (h - have) / c.rowSpan;
    }

    // The headings, laid out for the page.
    qreal headingsHeight = 0;
    if (m_headings) {
        L->headings.reset(m_headings->clone());
        L->headings->documentLayout()->setPaintDevice(device);
        L->headings->setTextWidth(L->body.width());
        headingsHeight = L->headings->documentLayout()->documentSize().height();
        L->numberFont = m_headings->defaultFont();
    }

    // The pages: rows that a cell spans stay together.
    const int rows = g.rows();
    const int headerRows = g.headerRows();
    const qreal bodyHeight = L->body.height();
    qreal headerHeight = 0;
    for (int r = 0; r < headerRows; ++r)
        headerHeight += L->rowHeights.at(r);
    const bool repeat = headerRows > 0 && headerHeight <= bodyHeight / 2;
    const qreal fuzz = 0.01;

    Page page;
    qreal y = 0;
    bool dataOnPage = false;
    auto placeHeader = [&] {
        for (int r = 0; r < headerRows; ++r) {
            page.rows.append({r, y, L->rowHeights.at(r), 0, -1});
            y += L->rowHeights.at(r);
        }
    };
    auto newPage = [&] {
        L->pages.append(page);
        page = Page();
        y = 0;
        dataOnPage = false;
        if (repeat)
            placeHeader();
    };
    page.headings = L->headings != nullptr;
    page.headingsHeight = headingsHeight;
    y = headingsHeight;
    placeHeader();
    auto blockEnd = [&](int from) {
        int end = from + 1;
        for (int r = from; r < end; ++r)
            for (int c = 0; c < n; ++c) {
                const int i = g.cellAt(r, c);
                if (i >= 0)
                    end = std::max(end, cells.at(i).row + cells.at(i).rowSpan);
            }
        return end;
    };
    int splitTo = -1; // rows of a block higher than a page, placed one by one
    for (int r = headerRows; r < rows;) {
        const int end = r < splitTo ? r + 1 : blockEnd(r);
        qreal height = 0;
        for (int k = r; k < end; ++k)
            height += L->rowHeights.at(k);
        if (y + height <= bodyHeight + fuzz) {
            for (int k = r; k < end; ++k) {
                page.rows.append({k, y, L->rowHeights.at(k), 0, -1});
                y += L->rowHeights.at(k);
            }
            dataOnPage = true;
            r = end;
            continue;
        }
        if (dataOnPage) {
            newPage();
            continue;
        }
        if (end - r > 1) {
            splitTo = end;
            continue;
        }
        // One row higher than a page: cut between lines of text.
        const int lines = std::max(1, int(std::ceil((L->rowHeights.at(r) - 2 * L->padY) / L->pitch - fuzz)));
        for (int from = 0; from < lines;) {
            const int fit = std::max(1, int(std::floor((bodyHeight - y - 2 * L->padY) / L->pitch + fuzz)));
            const int take = std::min(fit, lines - from);
            const qreal h = take * L->pitch + 2 * L->padY;
            page.rows.append({r, y, h, from, take});
            y += h;
            from += take;
            dataOnPage = true;
            if (from < lines)
                newPage();
        }
        ++r;
    }
    L->pages.append(page);
    m_layout = std::move(L);
    return true;
}

PagePrinter::Result PagePrinter::print(QPagedPaintDevice *device, const Progress &progress)
{
    if (!layout(device, progress))
        return Result::Stopped;
    QPainter painter;
    if (!painter.begin(device))
        return Result::Failed;
    const int total = m_layout->pages.size();
    for (int k = 0; k < total; ++k) {
        if (progress && !progress(k, total)) {
            // A printer's job is called off; the preview keeps what it has.
            auto *printer = dynamic_cast<QPrinter *>(device);
            if (printer && printer->paintEngine() && printer->paintEngine()->type() != QPaintEngine::Picture)
                printer->abort();
            painter.end();
            return Result::Stopped;
        }
        if (k > 0 && !device->newPage()) {
            painter.end();
            return Result::Failed;
        }
        paintPage(painter, m_layout->pages.at(k), m_layout->headings.get());
        // Numbered at the bottom right, as a text document prints.
        painter.setFont(m_layout->numberFont);
        const QFontMetricsF fm(m_layout->numberFont, device);
        const QString number = QString::number(k + 1);
        const QRectF &b = m_layout->body;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(b.right() - fm.horizontalAdvance(number), b.bottom() + fm.ascent() + 5 * m_layout->dpi / 72.0),
                         number);
    }
    const bool ok = painter.end();
    if (progress)
        progress(total, total);
    return ok ? Result::Printed : Result::Failed;
}

void PagePrinter::paintPage(QPainter &painter, const Page &page, const QTextDocument *headings) const
{
    const Layout &L = *m_layout;
    const QRectF &body = L.body;
    // The page's own background, as a text document prints it.
    if (headings) {
        const QBrush paper = headings->rootFrame()->frameFormat().background();
        if (paper.style() != Qt::NoBrush)
            painter.fillRect(QRectF(0, 0, L.deviceWidth, L.deviceHeight), paper);
    }
    if (page.headings && headings) {
        painter.save();
        painter.translate(body.topLeft());
        const_cast<QTextDocument *>(headings)->drawContents(&painter, QRectF(0, 0, body.width(), page.headingsHeight));
        painter.restore();
    }
    if (page.rows.isEmpty())
        return;
    const PageGrid &g = m_grid;
    const QVector<PageCell> &cells = g.cells();
    const int n = g.columns();
    const QVector<Placed> &rows = page.rows;
    const qreal top = body.top() + rows.first().top;
    const qreal bottom = body.top() + rows.last().top + rows.last().height;
    if (g.hasBackground())
        painter.fillRect(QRectF(L.edges.first(), top, L.edges.last() - L.edges.first(), bottom - top), g.background());

    QVector<QLineF> rules;
    rules.reserve(rows.size() * n * 2 + 2);
    rules << QLineF(L.edges.first(), top, L.edges.last(), top) << QLineF(L.edges.first(), top, L.edges.first(), bottom);
    painter.setPen(Qt::black);
    const QFont *current = nullptr;
    for (int k = 0; k < rows.size(); ++k) {
        const Placed &p = rows.at(k);
        const qreal y = body.top() + p.top;
        for (int c = 0; c < n; ++c) {
            const int i = g.cellAt(p.row, c);
            if (i < 0)
                continue;
            const PageCell &cell = cells.at(i);
            if (cell.column != c)
                continue;
            // A cell over several rows is drawn from its first row on the page.
            if (cell.row < p.row && k > 0 && rows.at(k - 1).row >= cell.row && rows.at(k - 1).row < p.row)
                continue;
            int last = k;
            while (last + 1 < rows.size() && rows.at(last + 1).row > rows.at(last).row
                   && rows.at(last + 1).row < cell.row + cell.rowSpan)
                ++last;
            const QRectF rect(L.edges.at(c), y, L.edges.at(c + cell.columnSpan) - L.edges.at(c),
                              body.top() + rows.at(last).top + rows.at(last).height - y);
            rules << QLineF(rect.topRight(), rect.bottomRight()) << QLineF(rect.bottomLeft(), rect.bottomRight());
            if (cell.row != p.row || cell.text.isEmpty())
                continue;

            TextMeasure &m = L.measure(cell);
            const qreal inner = rect.width() - L.room();
            QStringList lines;
            if (!cell.text.contains(QLatin1Char('\n')) && m.width(cell.text) <= inner + kFit)
                lines << cell.text;
            else
                lines = m.lines(cell.text, inner);
            qreal textTop;
            if (p.lines >= 0) {
                lines = lines.mid(p.fromLine, p.lines);
                textTop = rect.top() + L.padY;
            } else {
                textTop = rect.top() + (rect.height() - lines.size() * L.pitch) / 2;
            }
            if (&m.font() != current) {
                painter.setFont(m.font());
                current = &m.font();
            }
            const QFontMetricsF &fm = m.metrics();
            const int align = cell.align ? cell.align : (cell.header ? 2 : 1);
            const qreal lineTop = (L.pitch - fm.height()) / 2 + fm.ascent();
            for (int j = 0; j < lines.size(); ++j) {
                const QString &line = lines.at(j);
                if (line.isEmpty())
                    continue;
                const qreal w = m.width(line);
                const qreal left = rect.left() + L.padX;
                const qreal x = align == 1 ? left : align == 2 ? rect.left() + (rect.width() - L.pen - w) / 2
                                                              : rect.right() - L.pen - L.padX - w;
                const QPointF at(x, textTop + j * L.pitch + lineTop);
                if (w > inner + kFit) {
                    // A single character wider than its column.
                    painter.save();
                    painter.setClipRect(rect);
                    painter.drawText(at, line);
                    painter.restore();
                } else {
                    painter.drawText(at, line);
                }
            }
        }
    }
    QPen pen(Qt::black);
    pen.setWidthF(L.pen);
    painter.setPen(pen);
    painter.drawLines(rules);
}
