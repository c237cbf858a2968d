#pragma once
// The table of a report page as a grid of cell texts, read in one pass over
// the page text without building a document: row starts, header and data
// cells with their column and row spans and alignment, line breaks and the
// usual character references. A cell's text is kept as the page shows it: a
// line break where the page starts a new line (a break tag, a new paragraph,
// a line or paragraph separator), nothing for a line end written in the
// page's text. A long report is shown and searched through it.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

struct PageCell {
    QString text;      // lines joined with '\n'
    int row = 0;       // where the cell starts
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    bool header = false; // a <th>: bold, centred unless aligned otherwise
    quint8 align = 0;    // 0 as the kind gives, 1 left, 2 centre, 3 right
};

Q_DECLARE_TYPEINFO(PageCell, Q_MOVABLE_TYPE);

// A text typed into a cell as a cell keeps it: the line and paragraph
// separators as line breaks ('\n'), without carriage returns.
QString pageCellText(const QString &typed);

class PageGrid
{
public:
    // Reads the table whose text is `pieces` one after another, from its
    // "<table" tag to the end of the page. Gives false when the page holds
    // anything beyond one plain table (a nested table, text outside the
    // cells, other markup): such a page is shown as rich text. Spans that
    // would make the grid far larger than the page are dropped (see
    // spansDropped()); the grid never has more places than the page has
    // characters (and a few thousand more).
    bool read(const QStringList &pieces);
    // The same for `first`, then `pieces`, then `last` one after another
    // (the pieces need not be put into one list first).
    bool read(const QString &first, const QStringList &pieces, const QString &last);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The cells in page order (by row, then column).
    const QVector<PageCell> &cells() const { return m_cells; }
    QVector<PageCell> &cells() { return m_cells; }
    // The cell covering (row, column), -1 for a place no cell covers.
    int cellAt(int row, int column) const
    {
        return m_at.at(row * m_columns + column);
    }
    // The page asked for far more places (huge spans) than it has
    // characters: its cells are read one a place, without their spans.
    bool spansDropped() const { return m_spansDropped; }
    // The page asks for spans beyond what is taken (cut to the most a page
    // of the program has, or dropped).
    bool oversizedSpans() const { return m_oversized; }
    // Leading rows made only of header cells.
    int headerRows() const { return m_headerRows; }
    QColor background() const { return m_background; }
    bool hasBackground() const { return m_background.isValid(); }

    void clear();

private:
    enum { Read, NotPlain, TooLarge };
    int readPass(const QString *first, const QStringList &pieces, const QString *last, bool spans);

    QVector<PageCell> m_cells;
    QVector<int> m_at;
    int m_rows = 0;
    int m_columns = 0;
    int m_headerRows = 0;
    bool m_spansDropped = false;
    bool m_oversized = false;
    QColor m_background;
};
