#pragma once
// How the table of a report page is laid out, on screen and on paper alike:
// the width shared among the columns by how much text each holds, no column
// narrower than its longest word where the width allows it, texts wrapped at
// word boundaries (inside a word only where that word alone is wider than its
// column), each row as high as its highest wrapped cell.
//
// All sizes are in the units of the paint device the fonts are measured on
// (the screen's pixels when none is given).
#include "pagegrid.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;
class QPaintDevice;

// Measures the texts of one font: widths on one line and lines when wrapped
// at a width, both cached, so that a long table is measured quickly and
// measured again quickly at another width.
class PageTextMetrics
{
public:
    explicit PageTextMetrics(const QFont &font, QPaintDevice *device = nullptr);

    const QFont &font() const { return m_font; }
    // Height of one line of text.
    qreal lineHeight() const { return m_lineHeight; }
    // The text on one line (the widest of its lines when it has several).
    qreal width(const QString &text);
    // The widest word of the text.
    qreal widestWord(const QString &text);
    // Lines the text takes wrapped in `width` ('\n', a line separator and a
    // paragraph separator start a line, as on the page).
    int lines(const QString &text, qreal width);
    // A quick guess of the text's width on one line: the sum of its
    // characters' advances; *plain is false (and the guess worthless) when
    // the text holds a character that is only measured with the whole text.
    qreal estimate(const QString &text, bool *plain) const;
    // The advance of one character, -1 for one that is only measured with
    // the whole text.
    qreal advance(QChar c) const
    {
        const ushort u = c.unicode();
        if (u >= kQuickChars)
            return -1;
        const float a = m_advance.at(u);
        return a >= 0 ? a : a == kNotMeasured ? measureAdvance(c) : -1;
    }
    // Characters below this are measured one by one.
    static const int kQuickChars = 0x0500;

private:
    // Marks in m_advance: not measured yet; only measured with the whole text.
    static constexpr float kNotMeasured = -1.f, kWholeOnly = -2.f;

    qreal measureAdvance(QChar c) const;
    int layoutLines(const QString &text, qreal width) const;

    QFont m_font;
    QFontMetricsF m_fm;
    QPaintDevice *m_device;
    qreal m_lineHeight = 0;
    qreal m_guessFactor = 1, m_guessSlack = 0; // how far a guess is trusted
    QVector<float> m_advance; // per character of the first code points
    QHash<QString, qreal> m_widths;
    QHash<QPair<QString, int>, int> m_lines;
};

// What each column's texts ask for: its longest word and its longest line
// (text only, without the room around it).
struct PageColumnNeeds {
    QVector<qreal> least;     // the widest word of the column
    QVector<qreal> leastData; // the widest word of its data cells (empty: as least)
    QVector<qreal> wanted; // the widest line of the column
};

// The needs of the columns of `grid`: data cells in `plain`, header cells in
// `bold`. A cell over several columns asks its width of them together.
PageColumnNeeds measureColumns(const PageGrid &grid, PageTextMetrics &plain, PageTextMetrics &bold);

// The widths of the columns in `width` (`room` is what a cell adds around its
// text on either side together: padding and rules): every column at least its
// longest word and the rest shared by how much more each would take; where
// the longest words do not fit, the header words give way first (each
// column by its share), and where even the data cells' words do not fit, the
// widest columns are cut to one width so that the rest fits. No column's
// text gets less than `leastText` (pageLeastText()) where its words are wider.
QVector<int> shareColumns(const PageColumnNeeds &needs, int width, int room, qreal leastText);

// The least room a column keeps for its text: one wide character of the
// header cells' font.
qreal pageLeastText(const QFont &bold, QPaintDevice *device = nullptr);

// The width the columns take with every longest word whole (room included):
// where `width` is at least this, shareColumns() breaks no word.
qint64 pageLeastWidth(const PageColumnNeeds &needs, int room);

// The two together: the column widths of the page's table in `width`, with
// the fonts measured on `device` (the screen when null). This is the rule the
// screen and the printout both follow.
QVector<int> pageColumnWidths(const PageGrid &grid, const QFont &plain, const QFont &bold, int width, int room,
                              QPaintDevice *device = nullptr);

// The height of each row of `grid` for the column widths `columns`: each row
// as high as its highest wrapped cell (`roomY` added to the text), a cell
// over several rows shared out over them.
QVector<int> pageRowHeights(const PageGrid &grid, const QVector<int> &columns, int roomX, int roomY,
                            PageTextMetrics &plain, PageTextMetrics &bold);
// The same for the rows from `first` up to `last` only (a long table is
// measured a part at a time): sets their entries of `heights` (sized to the
// grid's rows) and gives the row where it stopped, `last` or beyond where a
// cell over several rows reaches past it.
int pageRowHeights(const PageGrid &grid, const QVector<int> &columns, int roomX, int roomY, PageTextMetrics &plain,
                   PageTextMetrics &bold, QVector<int> &heights, int first, int last);

// Draws `text` wrapped in `rect` as the page lays it out: lines one under
// the other from the top of the text block, which is centred vertically in
// the rect, each line aligned by `align` (left, centre or right). With
// `lineCount` >= 0 only the lines from `fromLine` on, that many, are drawn
// (a row cut over two pages), as a block of their own.
void drawPageText(QPainter *painter, const QRectF &rect, const QString &text, const QFont &font,
                  Qt::Alignment align, int highlightFrom = -1, int highlightLength = 0,
                  const QBrush &highlight = QBrush(), const QColor &highlightText = QColor(), int fromLine = 0,
                  int lineCount = -1);

// The horizontal alignment of a cell: its own, or centred for a header cell
// and left for a data cell, as the rich-text page shows them.
Qt::Alignment pageCellAlignment(const PageCell &cell);
