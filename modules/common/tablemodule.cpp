/*
 * Binds a module description to a QTableWidget: it builds the cells from the description's columns
 * and keeps three item lists per combo column (fill, insert, duplicate). Any model change outside
 * a Quiet scope clears the calculated flag and emits edited(); the module's own edits run inside
 * Quiet and call changed() once at the end. ComboCellDelegate edits combo columns, taking a cell's
 * list from ItemsRole or, failing that, from fillItems. calculate() follows a Road: calculation, a
 * finiteness check, the results file copy and write, then the sheet and the page. Archiving needs
 * that success to still stand, and the energy workbook pairs sheet rows with table rows by
 * position.
 */
#include "tablemodule.h"

#include "core/reportbook.h"
#include "core/katalog.h"
#include "core/textio.h"
#include "core/xmlguard.h"
#include "htmlview.h"
#include "qxlsx.h"
#include "readarx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QTableWidget>
#include <QTimer>

// Used as the style sheet of the combo editor: a white background, no border and 9 pt, the same
// size cellFont paints with.
const char *const TableModule::comboStyle = "QWidget {background-color:white; border:0px;font-size:9pt}";
const char *const TableModule::headerStyle = "QHeaderView { font-size: 9pt;}";

namespace {
// Width kept free at a combo cell's right for the arrow: text stops before it, and the arrow is
// drawn 12 px wide (kArrowWidth - 4) starting 15 px from the cell's right edge.
const int kArrowWidth = 16;

// A copy of the view's font at 9 points, so painted cells match the editor's style sheet size.
QFont cellFont(const QFont &base)
{
    QFont f = base;
    f.setPointSize(9);
    return f;
}
} // namespace

// ---------------------------------------------------------------------------
// ComboCellDelegate

ComboCellDelegate::ComboCellDelegate(TableModule *tm, int column, QObject *parent)
    : QStyledItemDelegate(parent), m_tm(tm), m_column(column)
{
}

// A cell's own list lives in ItemsRole, set by newCell or by setModelData. A cell made without it,
// as setCellText and importEnergy do, falls back to the column's union list from fillItems.
QStringList ComboCellDelegate::items(const QModelIndex &index) const
{
    const QVariant v = index.data(TableModule::ItemsRole);
    if (v.isValid())
        return v.toStringList();
    return m_tm->fillItems(m_column); // a cell that never got its list
}

// Paints a combo cell as a closed combo box even when no editor is open: white background, elided
// text, a down arrow and, with focus, a focus frame. save/restore keeps the painter state
// unchanged for the cells painted after.
void ComboCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    const QFont font = cellFont(option.font);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    // The text begins 3 px in and ends before the arrow area. For a 100 px wide cell that leaves
    // 100 - 3 - 16 = 81 px, and longer text is cut with a trailing ellipsis.
    const QRect textRect = option.rect.adjusted(3, 0, -kArrowWidth, 0);
    const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);

    const QWidget *w = option.widget;
    // Without a widget in the option, the application style draws the arrow and the focus frame.
    QStyle *style = w ? w->style() : QApplication::style();
    QStyleOption arrow;
    if (w)
        arrow.initFrom(w);
    arrow.rect = QRect(option.rect.right() - kArrowWidth + 1, option.rect.top(), kArrowWidth - 4,
                       option.rect.height());
    arrow.state = QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, w);

    // The focus frame is inset by 1 px on every side, so it stays inside the cell's grid lines.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect.adjusted(1, 1, -1, -1);
        focus.palette = option.palette;
        focus.state = QStyle::State_Enabled | QStyle::State_HasFocus;
        focus.backgroundColor = Qt::white;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, w);
    }
    painter->restore();
}

// The editor offers the cell's list with up to 20 visible items and opens its popup by itself, so
// one click shows the choices.
QWidget *ComboCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(QStringLiteral("comboCellEditor"));
    cb->setStyleSheet(QString::fromLatin1(TableModule::comboStyle));
    cb->addItems(items(index));
    cb->setMaxVisibleItems(20);
    // createEditor is const, but commitData and closeEditor are signals, which must be emitted on
    // a non-const object.
    auto *self = const_cast<ComboCellDelegate *>(this);
    // A pick ends the edit at once: the value goes into the cell.
    connect(cb, QOverload<int>::of(&QComboBox::activated), self, [self, cb](int) {
        emit self->commitData(cb);
        emit self->closeEditor(cb, QAbstractItemDelegate::NoHint);
    });
    // The popup waits one turn of the event loop, until the view has placed and shown the editor.
    // Because cb is the timer's context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, cb, [cb] {
        if (cb->isVisible())
            cb->showPopup();
    });
    return cb;
}

// An empty cell selects nothing (-1). Text that matches no item exactly and case-sensitively also
// gives -1 from findText, so the editor shows blank.
void ComboCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *cb = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::DisplayRole).toString();
    cb->setCurrentIndex(text.isEmpty() ? -1 : cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// With nothing selected (index -1), empty text is written to the cell.
void ComboCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *cb = static_cast<QComboBox *>(editor);
    const QString text = cb->currentIndex() >= 0 ? cb->currentText() : QString();
    // The list is attached before the value if the cell had none, so that later edits of this cell
    // offer the same list through items() instead of falling back to fillItems.
    if (!index.data(TableModule::ItemsRole).isValid())
        model->setData(index, items(index), TableModule::ItemsRole);
    model->setData(index, text, Qt::EditRole);
}

// The editor covers the cell rectangle exactly, over the painted arrow.
void ComboCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// Still calls the base handler after scheduling the edit, so selection and other default handling
// go on as usual.
bool ComboCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // One click opens the list, as on a combo box.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && (index.flags() & Qt::ItemIsEditable)) {
        // The delegate's parent is the view, as the TableModule constructor sets it. If the cast
        // fails, no edit is scheduled.
        auto *view = qobject_cast<QAbstractItemView *>(parent());
        if (view) {
            // The persistent index follows the cell if rows move before the deferred call, and
            // becomes invalid if the row is removed, so no edit then starts.
            const QPersistentModelIndex p(index);
            QTimer::singleShot(0, view, [view, p] {
                if (p.isValid() && view->isVisible())
                    view->edit(p);
            });
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------------------
// ModuleContext

QString ModuleContext::stem() const { return prefix + QString::number(nom); }
// Unlike stem(), which is the prefix followed by the number (e.g. "ptr" and 3 give "ptr3"), the
// results file name comes from nom alone through core::resultsFileName.
QString ModuleContext::flRez() const { return core::resultsFileName(nom); }

// ---------------------------------------------------------------------------
// TableModule

// A sortable table places a row by the sorted column as soon as a cell of it
// is set. While the module puts rows in, the sort is off (no sorted column),
// and afterwards the header shows its sort again without sorting the rows:
// they stay where they were put until the user clicks a header.
namespace {
class SortPause
{
public:
    // Only a view with sorting enabled is touched. Its current section and order are saved, then
    // the indicator is cleared so that inserted or set items stay at their row.
    explicit SortPause(QTableWidget *view) : m_header(view->horizontalHeader())
    {
        m_on = view->isSortingEnabled();
        if (!m_on)
            return;
        m_section = m_header->sortIndicatorSection();
        m_order = m_header->sortIndicatorOrder();
        setIndicator(-1);
    }
    // Puts back the saved section with its saved order. With signals blocked, the rows are not
    // re-sorted.
    ~SortPause()
    {
        if (m_on)
            setIndicator(m_section);
    }

private:
    void setIndicator(int section)
    {
        // The header tells the view nothing, so nothing is sorted.
        const bool blocked = m_header->blockSignals(true);
        m_header->setSortIndicator(section, m_order);
        m_header->blockSignals(blocked);
    }

    QHeaderView *m_header;
    bool m_on = false;
    int m_section = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
} // namespace

// Changes made by the module itself are reported once, at the end.
class TableModule::Quiet
{
public:
    // The previous m_quiet is saved and restored rather than reset to false, so a Quiet nested in
    // another leaves the outer scope still quiet.
    explicit Quiet(TableModule *tm) : m_tm(tm), m_old(tm->m_quiet) { tm->m_quiet = true; }
    ~Quiet() { m_tm->m_quiet = m_old; }

private:
    TableModule *m_tm;
    bool m_old;
};

// Each column's three lists are copied from the description so that setColumnItems can replace
// them later. Every combo column gets a ComboCellDelegate owned by the view. m_conv starts with
// one empty conversion per column.
TableModule::TableModule(const core::ModuleDesc &desc, QTableWidget *view, const ModuleContext &ctx, QObject *parent)
    : QObject(parent), m_desc(desc), m_view(view), m_ctx(ctx)
{
    const int n = m_desc.columns.size();
    m_fill.resize(n);
    m_insert.resize(n);
    m_dubl.resize(n);
    m_conv.resize(n);
    for (int c = 0; c < n; ++c) {
        const core::ColumnDesc &col = m_desc.columns.at(c);
        m_fill[c] = col.fillItems;
        m_insert[c] = col.insertItems;
        m_dubl[c] = col.dublItems;
        if (col.combo)
            m_view->setItemDelegateForColumn(c, new ComboCellDelegate(this, c, m_view));
    }
    // Only grows the view: a form with more columns than the description keeps them, while rows()
    // and fill use the description's count.
    if (m_view->columnCount() < n)
        m_view->setColumnCount(n);

    QAbstractItemModel *model = m_view->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &TableModule::modelChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableModule::modelChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TableModule::modelChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &TableModule::modelChanged);
    // A sort by a header click moves rows: the losses of the last
    // calculation no longer belong to the rows on screen.
    connect(model, &QAbstractItemModel::layoutChanged, this, &TableModule::modelChanged);
}

// Model signals from the module's own Quiet edits are ignored; the module calls changed() itself
// once those edits end.
void TableModule::modelChanged()
{
    if (!m_quiet)
        changed();
}

// Clearing m_calculated makes archiveReady refuse until the next successful calculate().
void TableModule::changed()
{
    m_calculated = false;
    emit edited();
}

// The same list serves filling, inserting and duplicating.
void TableModule::setColumnItems(int column, const QStringList &items)
{
    setColumnItems(column, items, items, items);
}

// A column outside the description is ignored.
void TableModule::setColumnItems(int column, const QStringList &fill, const QStringList &insert,
                                 const QStringList &dubl)
{
    if (column < 0 || column >= m_fill.size())
        return;
    m_fill[column] = fill;
    m_insert[column] = insert;
    m_dubl[column] = dubl;
}

// Gives the fill list followed by those insert and duplicate items not already in it, so a loaded
// cell accepts any value insert or duplicate could have produced. Example: fill {A,B}, insert
// {B,C}, dubl {D} gives {A,B,C,D}.
QStringList TableModule::fillItems(int column) const
{
    if (column < 0 || column >= m_fill.size())
        return {};
    QStringList all = m_fill.at(column);
    for (const QStringList *other : {&m_insert.at(column), &m_dubl.at(column)})
        for (const QString &s : *other)
            if (!all.contains(s))
                all << s;
    return all;
}

// Returns 1 only for core::ListRead::XmlError, after a parentless warning made of errorLead plus
// the error text; every other outcome of the read returns 0.
int TableModule::readTypeList(const QString &fl, const QString &atr, const QString &token, QStringList &matr,
                              const QString &errorLead)
{
    QString error;
    if (core::readAttributeList(fl, atr, token, matr, &error) != core::ListRead::XmlError)
        return 0;
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), errorLead + error);
    return 1;
}

// An out-of-range column gives an empty list, so an inserted combo cell gets empty text.
QStringList TableModule::insertItems(int column) const
{
    return column >= 0 && column < m_insert.size() ? m_insert.at(column) : QStringList();
}

QStringList TableModule::dublItems(int column) const
{
    return column >= 0 && column < m_dubl.size() ? m_dubl.at(column) : QStringList();
}

// One default text per description column, in column order; fillOrDefault uses it when nothing was
// read.
QStringList TableModule::defaultRow() const
{
    QStringList row;
    for (const core::ColumnDesc &c : m_desc.columns)
        row << c.defaultText;
    return row;
}

// A list is stored only for combo columns that were given one. The view takes ownership of the
// item once it is passed to setItem.
QTableWidgetItem *TableModule::newCell(int column, const QString &text, const QStringList *items) const
{
    auto *it = new QTableWidgetItem(text);
    if (items && m_desc.columns.at(column).combo)
        it->setData(ItemsRole, *items);
    return it;
}

// Replaces the whole table with `rows`. A short row leaves its missing cells empty, and values
// past the description's columns are dropped. The fill runs quiet, so it emits no edited() and
// leaves the calculated flag as it was.
void TableModule::fill(const core::Rows &rows)
{
    Quiet q(this);
    const int ncol = m_desc.columns.size();
    const int n = rows.size();
    SortPause noSort(m_view);
    m_view->setUpdatesEnabled(false);
    // Clearing to zero rows first removes all old items, so none of them survive into the new
    // rows.
    m_view->setRowCount(0);
    m_view->setColumnCount(ncol);
    m_view->setRowCount(n);

    QStringList headers;
    for (const core::ColumnDesc &c : m_desc.columns)
        headers << c.header;
    m_view->setHorizontalHeaderLabels(headers);
    m_view->horizontalHeader()->setStyleSheet(QString::fromLatin1(headerStyle));

    // Each combo column's union list is built once, not once per cell.
    QVector<QStringList> lists(ncol);
    for (int c = 0; c < ncol; ++c)
        if (m_desc.columns.at(c).combo)
            lists[c] = fillItems(c);

    // Each cell is built whole before it goes into the table, and the model
    // is told once: the table is drawn anew when updates come back on.
    QAbstractItemModel *model = m_view->model();
    // The previous blocking state is restored afterwards. One dataChanged covering all filled
    // cells replaces the per-cell signals; with no rows, none is sent.
    const bool blocked = model->blockSignals(true);
    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        for (int c = 0; c < ncol; ++c) {
            QString value = c < row.size() ? row.at(c) : QString();
            if (m_desc.columns.at(c).combo) {
                // The stored text, without blanks at its ends, must be an
                // item exactly; otherwise the cell shows nothing.
                const int k = lists.at(c).indexOf(value.trimmed());
                value = k >= 0 ? lists.at(c).at(k) : QString();
                m_view->setItem(i, c, newCell(c, value, &lists.at(c)));
            } else {
                m_view->setItem(i, c, newCell(c, value, nullptr));
            }
        }
    }
    model->blockSignals(blocked);
    if (n > 0)
        emit model->dataChanged(model->index(0, 0), model->index(n - 1, ncol - 1));

    // Widths come from the description and are set after the content, so the content does not
    // change them.
    for (int c = 0; c < ncol; ++c)
        m_view->setColumnWidth(c, m_desc.columns.at(c).width);
    m_view->setUpdatesEnabled(true);
}

// An empty read still opens with one default row, and the notice is shown only after the table has
// been filled.
void TableModule::fillOrDefault(core::Rows rows)
{
    const bool none = rows.isEmpty();
    if (none)
        rows << defaultRow();
    fill(rows);
    if (none)
        showDefaultRowNotice();
}

// No notice text in the description means nothing is shown.
void TableModule::showDefaultRowNotice() const
{
    if (m_desc.texts.defaultRowNotice.isEmpty())
        return;
    QMessageBox::warning(m_ctx.dialog, m_desc.texts.defaultRowTitle, m_desc.texts.defaultRowNotice);
}

// The row goes right after the current row, or at the end when there is none. A combo cell takes
// the column's insertText if the insert list holds it, else the list's first item, else empty
// text; other cells take insertText as is.
void TableModule::insertRow()
{
    {
        Quiet q(this);
        SortPause noSort(m_view);
        const int cur = m_view->currentRow();
        const int pos = cur >= 0 ? cur + 1 : m_view->rowCount();
        m_view->insertRow(pos);
        for (int c = 0; c < m_desc.columns.size(); ++c) {
            const core::ColumnDesc &col = m_desc.columns.at(c);
            if (col.combo) {
                const QStringList items = insertItems(c);
                QString value;
                if (!col.insertText.isEmpty() && items.contains(col.insertText))
                    value = col.insertText;
                else if (!items.isEmpty())
                    value = items.first();
                m_view->setItem(pos, c, newCell(c, value, &items));
            } else {
                m_view->setItem(pos, c, newCell(c, col.insertText, nullptr));
            }
        }
    }
    // Reached after the Quiet and SortPause scopes have ended, so edited() is emitted once for the
    // whole insert.
    changed();
}

// Without a current row nothing changes and edited() is not emitted.
void TableModule::deleteRow()
{
    const int cur = m_view->currentRow();
    if (cur < 0 || cur >= m_view->rowCount())
        return;
    {
        Quiet q(this);
        m_view->removeRow(cur);
    }
    changed();
}

// The copy goes just below the current row. A combo value is copied only if its trimmed text is in
// the duplicate list; otherwise the cell is left empty. Example: dubl {A} copies " A " as "A" and
// turns "B" into "".
void TableModule::duplicateRow()
{
    const int r = m_view->currentRow();
    if (r < 0 || r >= m_view->rowCount())
        return;
    {
        Quiet q(this);
        SortPause noSort(m_view);
        QStringList texts;
        for (int c = 0; c < m_desc.columns.size(); ++c)
            texts << cellText(r, c);
        m_view->insertRow(r + 1);
        for (int c = 0; c < m_desc.columns.size(); ++c) {
            if (m_desc.columns.at(c).combo) {
                const QStringList items = dublItems(c);
                const int k = items.indexOf(texts.at(c).trimmed());
                m_view->setItem(r + 1, c, newCell(c, k >= 0 ? items.at(k) : QString(), &items));
            } else {
                m_view->setItem(r + 1, c, newCell(c, texts.at(c), nullptr));
            }
        }
    }
    changed();
}

// Reports a change even when the table was already empty.
void TableModule::deleteAll()
{
    {
        Quiet q(this);
        m_view->setRowCount(0);
    }
    changed();
}

int TableModule::rowCount() const { return m_view->rowCount(); }

// A cell that has no item reads as empty text.
QString TableModule::cellText(int row, int column) const
{
    const QTableWidgetItem *it = m_view->item(row, column);
    return it ? it->text() : QString();
}

// An out-of-range cell is ignored. A new item gets no ItemsRole, so a combo cell made here offers
// fillItems. This method does not run quiet, so the model signal clears the calculated flag.
void TableModule::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_view->rowCount() || column < 0 || column >= m_view->columnCount())
        return;
    if (QTableWidgetItem *it = m_view->item(row, column))
        it->setText(text);
    else
        m_view->setItem(row, column, new QTableWidgetItem(text));
}

// Each row has exactly as many texts as the description has columns, and cells without an item
// give empty text.
core::Rows TableModule::rows() const
{
    core::Rows out;
    const int n = m_view->rowCount();
    const int ncol = m_desc.columns.size();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        QStringList row;
        row.reserve(ncol);
        for (int c = 0; c < ncol; ++c)
            row << cellText(i, c);
        out << row;
    }
    return out;
}

// An empty function leaves the column unconverted in savedRows, and an out-of-range column is
// ignored.
void TableModule::setSaveConversion(int column, CellConversion fn)
{
    if (column >= 0 && column < m_conv.size())
        m_conv[column] = std::move(fn);
}

// core::savedRows is applied first; each column that has a conversion then has it applied to that
// column's value in every row.
core::Rows TableModule::savedRows() const
{
    core::Rows out = core::savedRows(m_desc, rows());
    for (int c = 0; c < m_conv.size(); ++c) {
        if (!m_conv.at(c))
            continue;
        for (QStringList &row : out)
            row[c] = m_conv.at(c)(row.at(c));
    }
    return out;
}

// With withParent false the message box has no parent window.
void TableModule::info(const QString &text, bool withParent) const
{
    QMessageBox::information(withParent ? m_ctx.dialog : nullptr, QString(), text);
}

// ---------------------------------------------------------------------------
// Opening and closing

bool TableModule::moveLegacy()
{
    // Any outcome other than Failed counts as done. A failure sets m_legacyFailed, which later
    // stops saveInput while the legacy file remains and the input file does not.
    const QString stem = m_ctx.stem();
    QString reason;
    if (core::moveLegacyFile(m_desc.prefix, stem, &reason) != core::LegacyMove::Failed)
        return true;
    m_legacyFailed = true;
    QMessageBox::about(m_ctx.dialog, m_desc.texts.legacyTitle, core::legacyMoveMessage(m_desc, stem, reason));
    return false;
}

// Whatever was read is returned even when a message is shown. An unopenable file and an XML error
// get different messages, and only a damaged read keeps the file name for saveInput.
core::Rows TableModule::readInput(const QString &fileName)
{
    core::ReadResult r = core::readInputFile(m_desc, fileName);
    // A file that is there but was not read whole is kept safe: saving asks.
    m_damagedInput = r.damaged() ? fileName : QString();
    if (r.unopenable)
        info(core::unopenableInputMessage(fileName, r.openError, m_desc.sourceWord),
             m_desc.texts.readErrorWithParent);
    else if (!r.xmlError.isEmpty())
        info(m_desc.readErrorText + r.xmlError, m_desc.texts.readErrorWithParent);
    return r.rows;
}

// Only Yes returns true.
bool TableModule::askSave()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"),
                    QStringLiteral("Сохранить исходную информацию ?"), QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// In order: the legacy check, the damaged-file question, the backup, then the write. Any refusal
// returns false before the file is touched.
bool TableModule::saveInput(const QString &stem)
{
    const QString input = core::inputFileName(stem);
    const QString legacy = core::legacyFileName(m_desc.prefix);
    // Example: the legacy file exists and the input file does not, so nothing is written. Once the
    // input file exists, this check no longer blocks.
    if (m_legacyFailed && QFile::exists(legacy) && !QFile::exists(input)) {
        info(QStringLiteral("Исходная информация не сохранена: файл %1 не удалось переименовать в %2, "
                            "его данные остаются в нем. Освободите файл и откройте окно снова (%3)")
                 .arg(legacy, input, m_desc.sourceWord),
             false);
        return false;
    }
    // Asked only when the damaged file is the very file about to be written; No is the default
    // button.
    if (!m_damagedInput.isEmpty() && m_damagedInput == input) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"), core::keepDamagedQuestion(input),
                        QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    if (!takeBackup(input, core::backupFileName(stem)))
        return false;
    QString error;
    // BackupStep::Skip, because takeBackup has already made the copy or the user chose to go on
    // without one.
    if (core::writeInputFile(m_desc, stem, m_ctx.nom, m_ctx.tper, m_ctx.god, savedRows(), &error,
                             core::BackupStep::Skip)) {
        // A successful write clears the damaged mark, so the next save does not ask again.
        if (m_damagedInput == input)
            m_damagedInput.clear();
        return true;
    }
    info(core::inputWriteFailedText(input, error), false);
    return false;
}

// Any outcome other than Failed goes ahead. On a failure the user decides, and No is the default
// button.
bool TableModule::takeBackup(const QString &input, const QString &backup)
{
    QString reason;
    if (core::copyBackup(input, backup, &reason) != core::Backup::Failed)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"),
                    core::backupFailedText(input, backup, reason) +
                        QStringLiteral(".\nСохранить исходную информацию без новой резервной копии?"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// ---------------------------------------------------------------------------
// Results element

bool TableModule::zeroResults(const QStringList &names, const QString &copyFailed, const QString &writeFailed)
{
    // Zeroing first clears the calculated flag, then copies the results file and writes the names
    // with no values and prNull 0. A failed copy shows its reason, and a failed write shows its
    // own text.
    m_calculated = false;
    const QString flRez = m_ctx.flRez();
    QString reason;
    if (core::copyRez(flRez, &reason) != 0) {
        info(core::withReason(copyFailed, reason));
        return false;
    }
    if (writeAttributes(m_desc.element, names, {}, 0))
        return true;
    info(writeFailed);
    return false;
}

// Uses the description's zeroing names and its two failure texts.
bool TableModule::zeroResults()
{
    return zeroResults(m_desc.zeroingNames(), m_desc.texts.zeroCopyFailed, m_desc.texts.zeroWriteFailed);
}

// prNull 1, unlike zeroing's 0.
bool TableModule::writeResults(const QStringList &names, const QVector<double> &values)
{
    return writeAttributes(m_desc.element, names, values, 1);
}

// The message names the results file and the module's source word.
bool TableModule::writeAttributes(const QString &element, const QStringList &names, const QVector<double> &values,
                                  int prNull)
{
    const QString flRez = m_ctx.flRez();
    QString error;
    const core::RezWrite r = core::wrAtribRez(flRez, element, names, values, prNull, &error);
    if (r == core::RezWrite::Ok)
        return true;
    info(core::rezWriteMessage(flRez, m_desc.sourceWord, r, error));
    return false;
}

// ---------------------------------------------------------------------------
// "Расчет"

bool TableModule::calculate(const Road &road)
{
    // Whatever happens now, the losses in hand no longer belong to a
    // finished calculation of these rows until this one succeeds.
    m_calculated = false;
    // A road without a calculate function gets a default-built CalcResult, and that result's ok
    // flag decides what follows.
    m_last = road.calculate ? road.calculate(rows()) : core::CalcResult();
    if (!m_last.ok) {
        const core::RowError &e = m_last.error;
        // The row error chooses the box kind, its title and text, and whether the box has the
        // dialog as parent.
        QMessageBox box(e.box == core::RowError::Warning ? QMessageBox::Warning : QMessageBox::Information, e.title,
                        e.text, QMessageBox::Ok, e.parentless ? nullptr : m_ctx.dialog);
        box.exec();
        return false;
    }
    // Any value that is not a finite number stops the run here, before the results file is copied
    // or written.
    if (!core::allFinite(m_last)) {
        // A calculation names its own faulty row; this is the last guard
        // before any file.
        info(QStringLiteral("Ошибка. Результаты расчета не являются числом. Результаты не записаны (%1)")
                 .arg(m_desc.sourceWord));
        // Clearing ok makes m_last no longer count as a good result.
        m_last.ok = false;
        return false;
    }
    QString reason;
    // The results file is copied with copyRez before its attributes are written; a nonzero return
    // stops with the reason shown.
    if (core::copyRez(m_ctx.flRez(), &reason) != 0) {
        info(core::withReason(m_desc.texts.rasCopyFailed, reason));
        return false;
    }
    if (!writeResults(m_desc.resultNames, m_last.values)) {
        info(m_desc.texts.rasWriteFailed);
        return false;
    }
    // Set only once the results are written; a failed sheet or page later does not clear it.
    m_calculated = true;

    auto sheet = [&] { writeSheet(road.fillSheet); };
    auto page = [&] {
        if (road.page)
            showReport(road.page(), road.pageTopLevel);
    };
    // road.pageFirst decides whether the modal page or the sheet comes first; the other follows
    // either way.
    if (road.pageFirst) {
        page();
        sheet();
    } else {
        sheet();
        page();
    }
    return true;
}

// writeModuleSheet fills book and refused for the message when it does not return Ok.
bool TableModule::writeSheet(const std::function<void(QXlsx::Document &doc)> &fill) const
{
    QString book, refused;
    const core::SheetWrite w = core::writeModuleSheet(m_ctx.nob, m_ctx.ao, m_ctx.tper, m_ctx.god, m_desc.sheetName,
                                                      core::SheetHeader::Table, fill, &book, &refused);
    if (w == core::SheetWrite::Ok)
        return true;
    info(core::sheetWriteMessage(w, book, m_desc.sheetName, refused));
    return false;
}

void TableModule::showReport(const core::ReportPage &page, bool topLevel) const
{
    // The page has the dialog as parent unless topLevel is set.
    HtmlView view(m_ctx.ao, m_ctx.nob, topLevel ? nullptr : m_ctx.dialog);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.exec(); // shown and run modally
}

// ---------------------------------------------------------------------------
// Archive

bool TableModule::archiveReady(int lossRows)
{
    // Both must hold: a successful calculation since the last change, and as many loss rows as
    // table rows. Example: 5 losses and 6 rows on screen refuses the write.
    if (m_calculated && lossRows == m_view->rowCount())
        return true;
    info(QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."), false);
    return false;
}

// A file that does not exist yet is written without asking.
bool TableModule::confirmArchiveReplace(const QString &fileName)
{
    if (!QFile::exists(fileName))
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"),
                    QStringLiteral("Архив за эту расчетную дату существует. Заменить?"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The totals are read back from the results file, rounded with round2. If that read reports
// damage, no archive is written.
bool TableModule::writeArchive(const QString &arxStem, const QVector<double> &dw, const QVector<double> &dwmn,
                               const QVector<double> &dwmx, core::RoundFn round2)
{
    QString damaged;
    const QVector<double> totals =
        core::readResults(m_ctx.flRez(), m_desc.element, m_desc.archiveReadNames(), round2, &damaged);
    if (!damaged.isEmpty()) {
        info(core::damagedResultsMessage(m_ctx.flRez(), damaged) +
                 QStringLiteral("\nФайл архива не создан (%1)").arg(m_desc.sourceWord),
             false);
        return false;
    }
    const QByteArray bytes =
        core::archiveFileBytes(m_desc, m_ctx.nom, m_ctx.tper, m_ctx.god, savedRows(), dw, dwmn, dwmx, totals);
    const QString name = arxStem + QStringLiteral(".xml");
    QString error;
    if (core::writeArchiveFile(name, bytes, &error))
        return true;
    info(core::archiveWriteFailedText(name, error), false);
    return false;
}

// In order: the readiness check, the replace question, then the write with the last calculation's
// per-row losses.
bool TableModule::archive(core::RoundFn round2)
{
    if (!archiveReady(m_last.dw1v.size()))
        return false;
    const QString stem = core::archiveStem(m_ctx.stem(), m_ctx.god, m_ctx.tper);
    if (!confirmArchiveReplace(stem + QStringLiteral(".xml")))
        return false;
    return writeArchive(stem, m_last.dw1v, m_last.dwmn1v, m_last.dwmx1v, round2);
}

void TableModule::openArchiveBrowser()
{
    // Local copies of the context values are what is passed to Readarx.
    int nom = m_ctx.nom, god = m_ctx.god, tper = m_ctx.tper;
    QString nob = m_ctx.nob, ao = m_ctx.ao, nmp = m_desc.prefix;
    Readarx arx(nom, nob, god, tper, ao, nmp, nullptr);
    arx.exec(); // shown and run modally
}

// ---------------------------------------------------------------------------
// Energy exchange workbook

bool TableModule::exportEnergy(const QString &book, int nameColumn, int wColumn)
{
    // A new workbook is built whole and then put in place of the old one.
    QXlsx::Document doc;
    // One header row, then for each table row i a sheet row i + 2 holding i + 1, nom, the name
    // cell text and the W cell text.
    doc.selectSheet(QStringLiteral("Лист1"));
    doc.write(1, 1, QStringLiteral("npp"));
    doc.write(1, 2, QStringLiteral("nom"));
    doc.write(1, 3, QStringLiteral("names"));
    doc.write(1, 4, QStringLiteral("w"));
    const int n = m_view->rowCount();
    for (int i = 0; i < n; ++i) {
        doc.write(i + 2, 1, i + 1);
        doc.write(i + 2, 2, m_ctx.nom);
        doc.write(i + 2, 3, cellText(i, nameColumn));
        doc.write(i + 2, 4, cellText(i, wColumn));
    }
    // If any cell was refused, nothing is saved and the old workbook is left unchanged.
    if (!doc.refusedCell().isEmpty()) {
        info(QStringLiteral("Ошибка записи файла \"%1\": не удалось записать ячейку %2. Прежний файл не изменен.")
                 .arg(book, core::refusedCellText(doc)));
        return false;
    }
    if (doc.saveAs(book))
        return true;
    info(QStringLiteral("Ошибка записи файла \"%1\": %2. Прежний файл не изменен.")
             .arg(book, core::workbookReason(doc, book, core::FileOp::Write)));
    return false;
}

namespace {
// Numbers become the shortest decimal text: 1.5 gives "1.5", 2.0 gives "2", and -0.0 gives "0".
// Invalid or null values give empty text, and anything else uses toString().
QString cellAsText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.type() == QVariant::Double || v.type() == QVariant::Int || v.type() == QVariant::LongLong) {
        const double d = v.toDouble();
        QString s = QString::number(d, 'f', QLocale::FloatingPointShortest);
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s;
    }
    return v.toString();
}

// A row counts if any of columns 1 to 4 has non-empty text.
bool rowHasData(const QXlsx::Document &doc, int row)
{
    for (int c = 1; c <= 4; ++c) {
        const QVariant v = doc.read(row, c);
        if (v.isValid() && !v.toString().isEmpty())
            return true;
    }
    return false;
}
} // namespace

// Uses the workbook and the name and W columns from the description's energy settings.
bool TableModule::exportEnergy()
{
    return exportEnergy(m_desc.energy.file, m_desc.energy.nameColumn, m_desc.energy.wColumn);
}

bool TableModule::importEnergy()
{
    return importEnergy(m_desc.energy.file, m_desc.energy.wColumn);
}

bool TableModule::importEnergy(const QString &book, int wColumn)
{
    if (!QFile::exists(book)) {
        info(QStringLiteral("В папке ТАВЕЛ отсутствует файл \"%1\"").arg(book));
        return false;
    }
    QXlsx::Document doc(book);
    if (doc.loadFailed()) {
        info(QStringLiteral("Файл \"%1\" не удалось прочитать: %2. Таблица не изменена.")
                 .arg(book, core::workbookReason(doc, book, core::FileOp::Read)));
        return false;
    }
    // Without a sheet of that name, whichever sheet the document has current is read.
    if (doc.sheetNames().contains(QStringLiteral("Лист1")))
        doc.selectSheet(QStringLiteral("Лист1"));

    // The sheet's rows follow the table's rows by position: the two must
    // have as many rows, or nothing is taken.
    int sheetRows = 0;
    // Counts consecutive data rows from sheet row 2 up to the first empty one. Example: rows 2 to
    // 6 filled and row 7 empty gives 5; rows after the gap are not counted.
    while (rowHasData(doc, sheetRows + 2))
        ++sheetRows;
    const int n = m_view->rowCount();
    if (sheetRows != n) {
        info(QStringLiteral("В файле \"%1\" строк: %2, в таблице: %3. Значения W не прочитаны, таблица не изменена.")
                 .arg(book)
                 .arg(sheetRows)
                 .arg(n));
        return false;
    }
    {
        Quiet q(this);
        // Each table row i takes column 4 of sheet row i + 2. The new item replaces the old one,
        // so a combo cell loses its own list.
        for (int i = 0; i < n; ++i)
            m_view->setItem(i, wColumn, new QTableWidgetItem(cellAsText(doc.read(i + 2, 4))));
    }
    // One change is reported for the whole import.
    changed();
    return true;
}
