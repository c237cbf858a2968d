#pragma once
// The table of a long report page on paper, painted page by page with a
// painter from the cells the table view shows (the user's edits included),
// without laying the whole table out as a text document.
//
// The page's headings open the first page; the header rows of the table stand
// on top of every page. Spans, bold header cells and alignment are kept, texts
// are wrapped, columns shared and rows measured by the rule the table view
// follows (pagelayout.h), with the fonts measured on the printer. The text is
// made smaller, from 11 down to 5 points, until the longest words fit across
// the page.
//
// A row is never split across two pages, nor are rows that a cell spans
// together, on the first page below the headings as on any other: what does
// not fit in the room left goes whole to the next page (the first page then
// holds the headings alone when the header rows stand on the next one too).
// A row higher than a whole page is the one exception: it starts a page of
// its own (right below the headings on the first page) and goes on over the
// next pages, cut between two lines of text, its cells' texts then set from
// the top. Rows that a cell spans and that do not fit on one page together
// are cut between rows; the spanning cell's text stands on the page where it
// starts.
#include "pagegrid.h"

#include <QFont>
#include <QRectF>
#include <QVector>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QTextDocument;

class PagePrinter
{
public:
    // `grid` (the table) and `headings` (the lines above it, may be null) are
    // read while printing and must outlive the printer. `font` gives the
    // family of the table's texts; their size is chosen here.
    PagePrinter(const PageGrid &grid, const QTextDocument *headings, const QFont &font = QFont());
    ~PagePrinter();

    // Told how far the work is: while the pages are laid out `total` is 0;
    // before each page is painted `done` is the number of pages painted, and
    // once more when all are (done == total). Returning false stops.
    using Progress = std::function<bool(int done, int total)>;

    enum class Result { Printed, Stopped, Failed };
    // Lays the table out for the device's page and paints every page. When
    // stopped, the pages painted until then stay on the device; Failed: the
    // device could not be painted on.
    Result print(QPagedPaintDevice *device, const Progress &progress = Progress());

    // Lays the table out for the device's page without painting (kept for a
    // later print on a page of the same size and resolution); false when
    // stopped.
    bool layout(const QPaintDevice *device, const Progress &progress = Progress());

    // The last layout, in the device's pixels, the top-left corner of the
    // printable area at (0, 0).
    struct Placed {
        int row = 0;      // the table's row
        qreal top = 0;    // where it stands on its page
        qreal height = 0;
        int fromLine = 0; // a part of a row higher than a page: its lines
        int lines = -1;   // from fromLine on (-1: the whole row)
    };
    struct Page {
        bool headings = false; // the page's headings above the table
        qreal headingsHeight = 0;
        QVector<Placed> rows;  // the header rows first, then the rows of the page
    };
    const QVector<Page> &pages() const;
    // The text size chosen, the body of a page (inside its margins) and the
    // left edge of every column and the right edge of the last.
    qreal pointSize() const;
    QRectF body() const;
    const QVector<qreal> &columnEdges() const;
    // The lines a cell's text takes as printed.
    int cellLineCount(int cell) const;

private:
    struct Layout;
    void paintPage(class QPainter &painter, const Page &page, const QTextDocument *headings) const;

    const PageGrid &m_grid;
    const QTextDocument *m_headings;
    QFont m_font;
    std::unique_ptr<Layout> m_layout;
};
