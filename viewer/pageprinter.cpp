#include "pageprinter.h"

#include "pagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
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
// Rows measured between two calls of the progress while laying out.
const int kRowsPerTick = 1000;

} // namespace

struct PagePrinter::Layout {
    // The page this layout is for.
    int deviceWidth = 0, deviceHeight = 0, dpi = 0;

    qreal points = kMostPoints;
    QRectF body;
    int padX = 0, padY = 0, pen = 1;
    qreal pitch = 0; // one line of text
    qreal leastText = 0; // one wide character
    QVector<int> widths;
    QVector<qreal> edges;
    QVector<int> rowHeights;
    QVector<Page> pages;
    std::unique_ptr<PageTextMetrics> plain, bold;
    std::unique_ptr<QTextDocument> headings; // a copy laid out for the page
    QFont numberFont;

    // What a cell adds around its text across and above and below.
    int roomX() const { return 2 * padX + pen; }
    int roomY() const { return 2 * padY; }
    PageTextMetrics &metrics(const PageCell &c) const { return c.header ? *bold : *plain; }
    int inner(const PageCell &c) const
    {
        int w = 0;
        for (int col = c.column; col < c.column + c.columnSpan && col < widths.size(); ++col)
            w += widths.at(col);
        return std::max(1, w - roomX());
    }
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

int PagePrinter::cellLineCount(int cell) const
{
    if (!m_layout)
        return 0;
    const PageCell &c = m_grid.cells().at(cell);
    return m_layout->metrics(c).lines(c.text, m_layout->inner(c));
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
    L->padX = qRound(3 * px);
    L->padY = qRound(2 * px);
    L->pen = std::max(1, qRound(px));
    const int across = int(std::floor(L->body.width()));

    const PageGrid &g = m_grid;
    const QVector<PageCell> &cells = g.cells();
    const int n = g.columns();
    auto tick = [&] { return !progress || progress(0, 0); };

    // The size: the largest at which the longest words fit across.
    PageColumnNeeds needs;
    for (qreal points = kMostPoints;; points -= kPointStep) {
        QFont f = m_font;
        f.setPointSizeF(points);
        f.setBold(false);
        L->plain.reset(new PageTextMetrics(f, device));
        f.setBold(true);
        L->bold.reset(new PageTextMetrics(f, device));
        L->points = points;
        needs = measureColumns(g, *L->plain, *L->bold);
        if (!tick())
            return false;
        if (points - kPointStep < kLeastPoints || pageLeastWidth(needs, L->roomX()) <= across)
            break;
    }
    L->leastText = pageLeastText(L->bold->font(), device);
    L->widths = shareColumns(needs, across, L->roomX(), L->leastText);
    L->edges.resize(n + 1);
    L->edges[0] = L->body.left();
    for (int c = 0; c < n; ++c)
        L->edges[c + 1] = L->edges.at(c) + L->widths.at(c);

    // Each row as high as its highest cell, as the table view measures it.
    L->pitch = std::max(L->plain->lineHeight(), L->bold->lineHeight());
    for (int r = 0; r < g.rows();) {
        r = pageRowHeights(g, L->widths, L->roomX(), L->roomY(), *L->plain, *L->bold, L->rowHeights, r,
                           r + kRowsPerTick);
        if (!tick())
            return false;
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
    // Where the rows of a page after the first start.
    const qreal freshTop = repeat ? headerHeight : 0;
    const qreal fuzz = 0.01;

    Page page;
    qreal y = 0;
    bool dataOnPage = false;
    auto placeHeader = [&] {
        for (int r = 0; r < headerRows; ++r) {
            page.rows.append({r, y, qreal(L->rowHeights.at(r)), 0, -1});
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
                page.rows.append({k, y, qreal(L->rowHeights.at(k)), 0, -1});
                y += L->rowHeights.at(k);
            }
            dataOnPage = true;
            r = end;
            continue;
        }
        // A block that fits on a page of its own goes there whole, from the
        // first page's headings as from the rows of any other page.
        if (dataOnPage || (y > freshTop + fuzz && height <= bodyHeight - freshTop + fuzz)) {
            if (!dataOnPage && repeat)
                page.rows.clear(); // no header rows alone under the headings
            newPage();
            continue;
        }
        if (end - r > 1) {
            splitTo = end;
            continue;
        }
        // One row higher than a page: cut between lines of text, as many
        // as its longest cell has.
        int lines = 1;
        for (int c = 0; c < n; ++c) {
            const int i = g.cellAt(r, c);
            if (i >= 0 && cells.at(i).column == c && !cells.at(i).text.isEmpty())
                lines = std::max(lines, L->metrics(cells.at(i)).lines(cells.at(i).text, L->inner(cells.at(i))));
        }
        for (int from = 0; from < lines;) {
            const int fit = std::max(1, int(std::floor((bodyHeight - y - L->roomY()) / L->pitch + fuzz)));
            const int take = std::min(fit, lines - from);
            const qreal h = take * L->pitch + L->roomY();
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

            const QFont &font = L.metrics(cell).font();
            const QRectF text = rect.adjusted(L.padX, L.padY, -(L.padX + L.pen), -L.padY);
            // A column narrower than one wide character keeps its text inside.
            const bool clip = text.width() < L.leastText;
            if (clip) {
                painter.save();
                painter.setClipRect(rect);
            }
            drawPageText(&painter, text, cell.text, font, pageCellAlignment(cell), -1, 0, QBrush(), QColor(),
                         p.fromLine, p.lines);
            if (clip)
                painter.restore();
        }
    }
    QPen pen(Qt::black);
    pen.setWidthF(L.pen);
    painter.setPen(pen);
    painter.drawLines(rules);
}
