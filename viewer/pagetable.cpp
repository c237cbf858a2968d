#include "pagetable.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

// Room around a cell's text: the page's cell padding, the grid line and the
// margins the item delegate keeps.
const int kCellRoom = 12;
// The page's table texts are 11 points (its body style).
const qreal kPagePoints = 11;
// The texts of a column worth measuring: the longest lines and words.
const int kProbes = 3;

void keepLongest(QVector<QString> &list, const QString &text)
{
    if (list.size() == kProbes && text.size() <= list.last().size())
        return;
    auto at = std::upper_bound(list.begin(), list.end(), text,
                               [](const QString &a, const QString &b) { return a.size() > b.size(); });
    list.insert(at, text);
    if (list.size() > kProbes)
        list.removeLast();
}

} // namespace

// The longest by characters: only these few are measured.
QVector<PageColumnTexts> columnTexts(const PageGrid &g)
{
    QVector<PageColumnTexts> probes(g.columns());
    const QVector<PageCell> &cells = g.cells();
    QVector<int> longestLine(g.columns() * 2, 0), longestWord(g.columns() * 2, 0);
    for (const PageCell &c : cells) {
        if (c.columnSpan != 1 || c.text.isEmpty())
            continue;
        const int k = c.header ? 1 : 0;
        const int slot = c.column * 2 + k;
        PageColumnTexts &p = probes[c.column];
        // Most cells are one short word: look at them only when they might
        // be among the longest.
        if (c.text.size() < std::min(longestLine.at(slot), longestWord.at(slot)) && p.lines[k].size() == kProbes
            && p.words[k].size() == kProbes)
            continue;
        for (const QStringRef &line : c.text.splitRef(QLatin1Char('\n'))) {
            const QString l = line.trimmed().toString();
            keepLongest(p.lines[k], l);
            longestLine[slot] = p.lines[k].last().size();
            for (const QStringRef &w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                keepLongest(p.words[k], w.toString());
                longestWord[slot] = p.words[k].last().size();
            }
        }
    }
    return probes;
}

namespace {

int widest(const QVector<QString> &texts, const QFontMetricsF &fm)
{
    qreal w = 0;
    for (const QString &t : texts)
        w = std::max(w, fm.horizontalAdvance(t));
    return int(std::ceil(w));
}

} // namespace

// ---------------------------------------------------------------------------

PageTableModel::PageTableModel(PageGrid grid, const QFont &font, QObject *parent)
    : QAbstractTableModel(parent), m_grid(std::move(grid)), m_bold(font)
{
    m_bold.setBold(true);
    if (m_grid.hasBackground())
        m_background = QBrush(m_grid.background());
}

int PageTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rows();
}

int PageTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.columns();
}

QVariant PageTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int i = m_grid.cellAt(index.row(), index.column());
    if (i < 0) {
        if (role == Qt::BackgroundRole && m_background.style() != Qt::NoBrush)
            return m_background;
        return QVariant();
    }
    const PageCell &c = m_grid.cells().at(i);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c.text;
    case Qt::FontRole:
        return c.header ? QVariant(m_bold) : QVariant();
    case Qt::TextAlignmentRole: {
        const int a = c.align ? c.align : (c.header ? 2 : 1);
        const Qt::Alignment h = a == 1 ? Qt::AlignLeft : a == 2 ? Qt::AlignHCenter : Qt::AlignRight;
        return int(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        return m_background.style() != Qt::NoBrush ? QVariant(m_background) : QVariant();
    default:
        return QVariant();
    }
}

bool PageTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int i = m_grid.cellAt(index.row(), index.column());
    if (i < 0)
        return false;
    m_grid.cells()[i].text = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags PageTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || m_grid.cellAt(index.row(), index.column()) < 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QModelIndex PageTableModel::indexOfCell(int cell) const
{
    const PageCell &c = m_grid.cells().at(cell);
    return index(c.row, c.column);
}

// ---------------------------------------------------------------------------

PageTableView::PageTableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("pageTable"));
    QFont f = font();
    f.setPointSizeF(kPagePoints);
    setFont(f);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setMinimumSectionSize(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void PageTableView::setPage(PageTableModel *model)
{
    m_model = model;
    setModel(model);
    const PageGrid &g = model->grid();

    // Fixed heights: one line for most rows, more for rows of several lines.
    const int line = fontMetrics().lineSpacing();
    const int room = 8;
    QHeaderView *vh = verticalHeader();
    vh->setDefaultSectionSize(line + room);
    for (int r = 0; r < g.rows(); ++r)
        if (g.rowLines(r) > 1)
            vh->resizeSection(r, g.rowLines(r) * line + room);

    for (const PageCell &c : g.cells())
        if (c.rowSpan > 1 || c.columnSpan > 1)
            setSpan(c.row, c.column, c.rowSpan, c.columnSpan);

    const QFontMetricsF plain(font()), bold(model->headerFont());
    const QVector<PageColumnTexts> probes = columnTexts(g);
    m_wanted.resize(g.columns());
    m_least.resize(g.columns());
    for (int c = 0; c < g.columns(); ++c) {
        const PageColumnTexts &p = probes.at(c);
        m_wanted[c] = std::max(widest(p.lines[0], plain), widest(p.lines[1], bold)) + kCellRoom;
        m_least[c] = std::max(widest(p.words[0], plain), widest(p.words[1], bold)) + kCellRoom;
    }
    fitColumns();
}

void PageTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitColumns();
}

// The columns fill the width of the field, each in the share its texts ask
// for; when the field is narrower than that, the columns give up what their
// longest words leave, and the table scrolls sideways only below that.
void PageTableView::fitColumns()
{
    const int n = m_wanted.size();
    if (n == 0)
        return;
    const int width = viewport()->width();
    qint64 wanted = 0, least = 0;
    for (int c = 0; c < n; ++c) {
        wanted += m_wanted.at(c);
        least += m_least.at(c);
    }
    QVector<int> w(n);
    if (wanted <= width) {
        for (int c = 0; c < n; ++c)
            w[c] = int(qint64(m_wanted.at(c)) * width / std::max<qint64>(1, wanted));
    } else if (least < width) {
        const qint64 give = width - least;
        const qint64 room = std::max<qint64>(1, wanted - least);
        for (int c = 0; c < n; ++c)
            w[c] = m_least.at(c) + int(qint64(m_wanted.at(c) - m_least.at(c)) * give / room);
    } else {
        w = m_least;
    }
    // What rounding leaves goes to the last column.
    int sum = 0;
    for (int v : w)
        sum += v;
    if (sum < width)
        w[n - 1] += width - sum;
    QHeaderView *hh = horizontalHeader();
    for (int c = 0; c < n; ++c)
        if (hh->sectionSize(c) != w.at(c))
            hh->resizeSection(c, w.at(c));
}

// ---------------------------------------------------------------------------

void appendPrintTable(QTextDocument *doc, const PageTableModel &model, qreal pointSize)
{
    const PageGrid &g = model.grid();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);

    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(QBrush(Qt::black));
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(2);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setAlignment(Qt::AlignHCenter);
    tf.setHeaderRowCount(g.headerRows());
    if (g.hasBackground())
        tf.setBackground(g.background());
    QTextTable *table = cursor.insertTable(g.rows(), g.columns(), tf);

    for (const PageCell &c : g.cells())
        if (c.rowSpan > 1 || c.columnSpan > 1)
            table->mergeCells(c.row, c.column, c.rowSpan, c.columnSpan);

    QTextCharFormat plain;
    plain.setFontPointSize(pointSize);
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat left, centre, right;
    left.setAlignment(Qt::AlignLeft);
    centre.setAlignment(Qt::AlignHCenter);
    right.setAlignment(Qt::AlignRight);
    for (const PageCell &c : g.cells()) {
        QTextCursor at = table->cellAt(c.row, c.column).firstCursorPosition();
        const int a = c.align ? c.align : (c.header ? 2 : 1);
        at.setBlockFormat(a == 1 ? left : a == 2 ? centre : right);
        QString text = c.text;
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        at.insertText(text, c.header ? bold : plain);
    }
}
