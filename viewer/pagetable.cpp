#include "pagetable.h"

#include "pagelayout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The page's table texts are 11 points (its body style).
const qreal kPagePoints = 11;

// Characters a spreadsheet may take for the end of a field or a line when a
// copied block is pasted: the tab, the line ends and the separators.
inline bool breaksField(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '\t' && u <= '\r') || (u >= 0x1C && u <= 0x1F) || u == 0x85 || u == 0x2028 || u == 0x2029;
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
    case Qt::TextAlignmentRole:
        return int(pageCellAlignment(c) | Qt::AlignVCenter);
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
    m_grid.cells()[i].text = pageCellText(value.toString());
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

namespace {

// Paints a cell as the page shows it: its background (or the selection's),
// its text wrapped in the cell (pagelayout.h), and a match of the search
// marked inside it.
class PageCellDelegate : public QStyledItemDelegate
{
public:
    explicit PageCellDelegate(PageTableView *view) : QStyledItemDelegate(view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = m_view->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_view);
        if (text.isEmpty())
            return;
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = option.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
        int from = -1, length = 0;
        const PageTableModel *model = m_view->page();
        if (model && m_view->matchCell() >= 0 && model->grid().cellAt(index.row(), index.column()) == m_view->matchCell()) {
            from = m_view->matchStart();
            length = m_view->matchLength();
        }
        drawPageText(painter, r, text, opt.font, opt.displayAlignment, from, length, QBrush(QColor(0xFF, 0xE0, 0x40)),
                     QColor(Qt::black));
        painter->restore();
    }

    // Left and right, above and below the text.
    static const int kPadX = (PageTableView::kRoomX - 1) / 2;
    static const int kPadY = (PageTableView::kRoomY - 1) / 2;

private:
    PageTableView *m_view;
};

} // namespace

PageTableView::PageTableView(QWidget *parent) : QTableView(parent), m_needs(new PageColumnNeeds)
{
    setObjectName(QStringLiteral("pageTable"));
    QFont f = font();
    f.setPointSizeF(kPagePoints);
    // Without kerning a text is as wide as its characters together: most
    // cells are measured by adding up their characters' advances.
    f.setKerning(false);
    setFont(f);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    // Blocks of cells: click, shift-click, drag, Ctrl+A.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(true);
    setItemDelegate(new PageCellDelegate(this));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A cell higher than the rest is scrolled into view whole.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowTimer.setSingleShot(true);
    m_rowTimer.setInterval(0);
    connect(&m_rowTimer, &QTimer::timeout, this, &PageTableView::fitMoreRows);
    // Rows scrolled into view before their turn are measured at once.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_model && !rowsFitted())
            fitRowsInView();
    });
}

PageTableView::~PageTableView() = default;

void PageTableView::setPage(PageTableModel *model)
{
    m_model = model;
    m_matchCell = -1;
    setModel(model);
    const PageGrid &g = model->grid();
    for (const PageCell &c : g.cells())
        if (c.rowSpan > 1 || c.columnSpan > 1)
            setSpan(c.row, c.column, c.rowSpan, c.columnSpan);
    m_plain.reset(new PageTextMetrics(font()));
    m_bold.reset(new PageTextMetrics(model->headerFont()));
    verticalHeader()->setDefaultSectionSize(
        int(std::ceil(std::max(m_plain->lineHeight(), m_bold->lineHeight()))) + kRoomY);
    measure();
    m_fittedWidth = -1;
    fitColumns();
    // An edited cell may ask for more (or less) room.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        measure();
        m_fittedWidth = -1;
        fitColumns();
    });
}

void PageTableView::measure()
{
    *m_needs = measureColumns(m_model->grid(), *m_plain, *m_bold);
}

void PageTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitColumns();
}

// The columns as the page shares them out over the width of the field, then
// the rows as high as their wrapped texts.
void PageTableView::fitColumns()
{
    if (!m_model || m_needs->least.isEmpty())
        return;
    // Before the view is first shown its viewport has not followed its size.
    int width = viewport()->width();
    if (!isVisible()) {
        width = this->width() - 2 * frameWidth();
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            width -= verticalScrollBar()->sizeHint().width();
    }
    if (width == m_fittedWidth)
        return;
    m_fittedWidth = width;
    const QVector<int> w = shareColumns(*m_needs, width, kRoomX, pageLeastText(m_model->headerFont()));
    QHeaderView *hh = horizontalHeader();
    for (int c = 0; c < w.size(); ++c)
        if (hh->sectionSize(c) != w.at(c))
            hh->resizeSection(c, w.at(c));
    fitRows();
}

// The rows in view first, at once; then every row from the top, a part at a
// time while the program stays free for the user, the rows in view kept
// where they are.
void PageTableView::fitRows()
{
    m_columnsFitted.resize(m_model->columnCount());
    for (int c = 0; c < m_columnsFitted.size(); ++c)
        m_columnsFitted[c] = columnWidth(c);
    m_nextRow = 0;
    fitRowsInView();
    m_rowTimer.start();
}

void PageTableView::fitRowsInView()
{
    const int one = verticalHeader()->defaultSectionSize();
    const int top = std::max(0, rowAt(0));
    const int inView = std::max(1, viewport()->height() / std::max(1, one)) + 1;
    ensureRowsFitted(top, top + inView);
}

void PageTableView::ensureRowsFitted(int first, int last)
{
    if (!m_model || m_columnsFitted.isEmpty())
        return;
    // Rows the measuring from the top has passed are done.
    first = std::max(first, m_nextRow);
    if (first < last)
        applyRows(first, last);
}

void PageTableView::fitMoreRows()
{
    if (!m_model || m_nextRow >= m_model->rowCount())
        return;
    m_nextRow = applyRows(m_nextRow, m_nextRow + kRowsAtATime);
    if (m_nextRow < m_model->rowCount())
        m_rowTimer.start();
}

int PageTableView::applyRows(int first, int last)
{
    last = pageRowHeights(m_model->grid(), m_columnsFitted, kRoomX, kRoomY, *m_plain, *m_bold, m_heights, first, last);
    QHeaderView *vh = verticalHeader();
    const int anchor = rowAt(0);
    int moved = 0; // how much the rows above the one on top grew
    // Without updates each resize is a step of its own, not a repaint.
    const bool updates = vh->updatesEnabled();
    vh->setUpdatesEnabled(false);
    for (int r = first; r < last; ++r) {
        const int old = vh->sectionSize(r);
        if (old != m_heights.at(r)) {
            vh->resizeSection(r, m_heights.at(r));
            if (anchor >= 0 && r < anchor)
                moved += m_heights.at(r) - old;
        }
    }
    vh->setUpdatesEnabled(updates);
    if (moved) {
        updateGeometries();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + moved);
    }
    viewport()->update();
    return last;
}

bool PageTableView::rowsFitted() const
{
    return m_model && m_nextRow >= m_model->rowCount() && !m_rowTimer.isActive();
}

QString PageTableView::selectedBlock() const
{
    if (!m_model || !selectionModel())
        return QString();
    const QModelIndexList picked = selectionModel()->selectedIndexes();
    if (picked.isEmpty())
        return QString();
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex &i : picked) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    const PageGrid &g = m_model->grid();
    QItemSelectionModel *sel = selectionModel();
    QString out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left)
                out += QLatin1Char('\t');
            const int i = g.cellAt(r, c);
            if (i < 0)
                continue;
            const PageCell &cell = g.cells().at(i);
            // A cell over several places gives its text once, at its first
            // place inside the block.
            if (r != std::max(cell.row, top) || c != std::max(cell.column, left))
                continue;
            bool chosen = false;
            for (int rr = std::max(cell.row, top); rr <= std::min(cell.row + cell.rowSpan - 1, bottom) && !chosen; ++rr)
                for (int cc = std::max(cell.column, left); cc <= std::min(cell.column + cell.columnSpan - 1, right); ++cc)
                    if (sel->isSelected(m_model->index(rr, cc))) {
                        chosen = true;
                        break;
                    }
            if (!chosen && !sel->isSelected(m_model->index(cell.row, cell.column)))
                continue;
            QString t = cell.text;
            for (QChar &ch : t)
                if (breaksField(ch))
                    ch = QLatin1Char(' ');
            out += t.trimmed();
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void PageTableView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        const QString block = selectedBlock();
        if (!block.isEmpty())
            QGuiApplication::clipboard()->setText(block);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PageTableView::setMatch(int cell, int start, int length)
{
    if (cell == m_matchCell && start == m_matchStart && length == m_matchLength)
        return;
    m_matchCell = cell;
    m_matchStart = start;
    m_matchLength = length;
    viewport()->update();
}
