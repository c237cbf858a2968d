/*
 * Shared machinery of the reference-book dialogs. KatItem cells keep spin-box numbers as doubles
 * with a plain decimal text and compare two such numbers numerically. KatBook fills the table from
 * the book file through core::readKatalog, hides every row whose voltage cell differs from the
 * selected nominal voltage, searches names, adds, copies and deletes rows, and writes every row
 * back through core::writeKatalog. setupBook must run before loadBook and fillVoltages, since both
 * work on the form it stores. A file that breaks off part-way makes the book read-only, and a book
 * marked closeAtOnce never appears and deletes itself once shown or run.
 */
#include "katbook.h"

#include "core/katalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QtNumeric>

// ---- KatItem ----------------------------------------------------------------

KatItem::KatItem(const QString &text) : QTableWidgetItem(text) {}

// With 'f', FloatingPointShortest gives the fewest digits that read back as the same double, in
// fixed notation: 2e6 gives "2000000" and 0.123 gives "0.123". The test is true for -0.0 too, so
// negative zero and non-finite values all become "0".
QString KatItem::numberText(double value)
{
    if (value == 0 || !qIsFinite(value))
        value = 0; // no "-0"
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QVariant KatItem::data(int role) const
{
    const QVariant v = QTableWidgetItem::data(role);
    // Only a double stored by setData, as the spin-box delegate does, is reformatted; text read
    // from the file comes back exactly as stored.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && v.type() == QVariant::Double)
        return numberText(v.toDouble());
    return v;
}

bool KatItem::operator<(const QTableWidgetItem &other) const
{
    // As the table compares its cells: two numbers as numbers, anything else
    // as text.
    const QVariant a = QTableWidgetItem::data(Qt::DisplayRole);
    // The base-qualified call reads the other cell's raw value, so a KatItem's reformatting cannot
    // turn its double into text before the type check.
    const QVariant b = other.QTableWidgetItem::data(Qt::DisplayRole);
    if (a.type() == QVariant::Double && b.type() == QVariant::Double)
        return a.toDouble() < b.toDouble();
    // A number against text, or two cells filled from the file, fall back to the locale's text
    // collation.
    return text().localeAwareCompare(other.text()) < 0;
}

QTableWidgetItem *KatItem::clone() const
{
    // The copy stays a KatItem, so cells the table clones keep this formatting and comparison.
    return new KatItem(*this);
}

// ---- KatBook ----------------------------------------------------------------

KatBook::KatBook(QWidget *parent, const FileLayout &layout) : QDialog(parent), m_layout(layout) {}

KatBook::~KatBook() = default;

void KatBook::setupBook(const Form &form)
{
    m_form = form;
    // exec and setVisible below clear this attribute before calling deleteLater, so a book is
    // deleted once only.
    setAttribute(Qt::WA_DeleteOnClose);
    // The program's locale code page (the book's own file is UTF-8 either way).
    if (QTextCodec *codec = QTextCodec::codecForName("CP 1251"))
        QTextCodec::setCodecForLocale(codec);
    move(100, 60);

    // Each shared button is connected to its KatBook slot; the buttons must exist in the form
    // passed in.
    connect(form.findButton, &QPushButton::clicked, this, &KatBook::slot_Find);
    connect(form.delButton, &QPushButton::clicked, this, &KatBook::slot_delRow);
    connect(form.addButton, &QPushButton::clicked, this, &KatBook::slot_addRow);
    connect(form.copyButton, &QPushButton::clicked, this, &KatBook::slot_copyRow);
    connect(form.counterHide, &QCheckBox::clicked, this, &KatBook::slot_Number);

    // The find button's text takes one colour when active or inactive and grey when disabled.
    QPalette pal = form.findButton->palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(170, 85, 0));
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(170, 85, 0));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    form.findButton->setPalette(pal);

    // The rows open ordered by name, descending.
    form.table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
}

bool KatBook::loadBook()
{
    // attrib must already hold the column attributes: they select the values of each row, and
    // rowValues later saves the same count of columns.
    const core::KatalogRows read = core::readKatalog(m_layout.fileName, m_layout.rowElement, attrib);
    if (read.status == core::KatalogRows::NotOpened) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Невозможно открыть файл %1: %2").arg(m_layout.fileName, read.errorText));
        return false;
    }

    QTableWidget *t = m_form.table;
    const bool sorting = t->isSortingEnabled();
    // With sorting on, each inserted row would be re-sorted while it is filled; the previous
    // setting is restored afterwards.
    t->setSortingEnabled(false);
    // Clearing first means a second load replaces the rows instead of adding to them.
    t->setRowCount(0);
    for (const QStringList &row : read.rows)
        appendRow(row);
    t->setSortingEnabled(sorting);

    // The rows before the error are already in the table when the book turns read-only.
    if (read.status == core::KatalogRows::XmlError) {
        // Saving now would replace the whole book by the rows read so far.
        m_readOnly = true;
        m_form.saveButton->setEnabled(false);
        m_form.addButton->setEnabled(false);
        m_form.copyButton->setEnabled(false);
        m_form.delButton->setEnabled(false);
        // Cell editing is switched off too, so nothing can change that would need saving.
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл %1 прочитан не полностью: ошибка в строке %2, позиция %3 (%4).\n"
                                            "Прочитано строк: %5. Справочник открыт только для просмотра, "
                                            "сохранение отключено, чтобы не потерять остальные записи файла.")
                                 .arg(m_layout.fileName, QString::number(read.errorLine),
                                      QString::number(read.errorColumn), read.errorText,
                                      QString::number(read.rows.size())));
    }
    // A partial read still counts as loaded.
    return true;
}

int KatBook::appendRow(const QStringList &values)
{
    // All cells of the row are set before the table sorts it into place, so
    // every row keeps its own values whatever the sort column.
    QTableWidget *t = m_form.table;
    const bool sorting = t->isSortingEnabled();
    t->setSortingEnabled(false);
    const int r = t->rowCount();
    t->insertRow(r);
    QTableWidgetItem *first = nullptr;
    for (int c = 0; c < t->columnCount(); ++c) {
        // Missing values leave empty cells; values beyond the column count are ignored.
        const QString value = c < values.size() ? values.at(c) : QString();
        QTableWidgetItem *item;
        // The check column keeps no text: it is checkable but not editable, checked only for the
        // exact value "1".
        if (c == m_layout.checkColumn) {
            item = new KatItem(QString());
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            item->setCheckState(value == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        } else {
            item = new KatItem(value);
        }
        t->setItem(r, c, item);
        if (!first)
            first = item;
    }
    // Turning sorting back on moves the new row into place; the first item is tracked so its final
    // index is returned. Example: appended at index 5 and sorted to the top, t->row(first) gives
    // 0.
    t->setSortingEnabled(sorting);
    // With no columns there is no item, so the appended index r is returned.
    return first ? t->row(first) : r;
}

QStringList KatBook::rowValues(int row) const
{
    QStringList values;
    const QTableWidget *t = m_form.table;
    // A check cell saves "1" when checked or partly checked, and "0" when unchecked or missing.
    for (int c = 0; c < attrib.size(); ++c) {
        const QTableWidgetItem *item = t->item(row, c);
        if (c == m_layout.checkColumn)
            values << ((item && item->checkState() != Qt::Unchecked) ? QStringLiteral("1") : QStringLiteral("0"));
        else
            values << (item ? item->text() : QString());
    }
    return values;
}

void KatBook::selectRow(int row)
{
    QTableWidget *t = m_form.table;
    t->scrollToItem(t->item(row, 0));
    t->setCurrentCell(row, 0);
    t->selectRow(row);
    t->setFocus();
}

int KatBook::currentShownRow() const
{
    const QTableWidget *t = m_form.table;
    const int r = t->currentRow();
    // Rows hidden by the voltage filter count as no current row, so copy and delete never act on a
    // row the user cannot see.
    if (r < 0 || r >= t->rowCount() || t->isRowHidden(r))
        return -1;
    return r;
}

double KatBook::cellNumber(int row, int col) const
{
    const QTableWidgetItem *item = m_form.table->item(row, col);
    if (!item)
        return 0;
    bool ok = false;
    const double v = item->text().toDouble(&ok);
    return ok && qIsFinite(v) ? v : 0;
}

QString KatBook::fixed2(double value)
{
    // A small negative such as -0.004 rounds to "-0.00", which is shown as "0.00".
    QString s = QString::number(value, 'f', 2);
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

void KatBook::fillVoltages(const QStringList &texts, const QStringList &values, int index)
{
    // unoms runs parallel to the combo items: the texts are shown, the values are compared with
    // the voltage column.
    unoms = values;
    m_form.unomCombo->addItems(texts);
    connect(m_form.unomCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KatBook::slot_UnomComboChanged);
    // addItems on an empty combo already makes index 0 current before the connection exists, so
    // for that index no currentIndexChanged would follow and the slot is called directly; any
    // other index reaches it through the connection.
    if (m_form.unomCombo->currentIndex() == index)
        slot_UnomComboChanged(index);
    else
        m_form.unomCombo->setCurrentIndex(index);
}

void KatBook::applyFilter()
{
    QTableWidget *t = m_form.table;
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem *item = t->item(r, m_layout.unomColumn);
        // Rows with no voltage cell are hidden too; the comparison is exact text, so "110" and
        // "110.0" differ.
        t->setRowHidden(r, !item || item->text() != Unom);
    }
}

void KatBook::slot_UnomComboChanged(int row)
{
    // A cleared combo reports -1, which leaves the filter as it was.
    if (row < 0 || row >= unoms.size())
        return;
    Unom = unoms.at(row);
    applyFilter();
}

void KatBook::slot_Number()
{
    m_form.table->verticalHeader()->setVisible(!m_form.counterHide->isChecked());
}

void KatBook::slot_Find()
{
    QTableWidget *t = m_form.table;
    const QString text = m_form.lineFind->text();
    int start = 0;
    // The same text after a hit resumes at the row after it; a changed text, or a search that
    // found nothing, starts again from row 0, so a search that runs off the end wraps on the next
    // press.
    if (text == FindStr && m_found) {
        start = FindRow + 1;
    } else {
        FindStr = text;
    }
    m_found = false;
    for (int r = start; r < t->rowCount(); ++r) {
        const QTableWidgetItem *name = t->item(r, 0);
        const QTableWidgetItem *unom = t->item(r, m_layout.unomColumn);
        // Only rows of the shown voltage are searched, by case-sensitive substring in column 0; an
        // empty search text matches every name.
        if (!name || !unom || unom->text() != Unom || !name->text().contains(FindStr, Qt::CaseSensitive))
            continue;
        FindRow = r;
        m_found = true;
        selectRow(r);
        return;
    }
}

void KatBook::slot_addRow()
{
    if (m_readOnly)
        return;
    QStringList values;
    // The voltage column is set to the current Unom so the new row stays visible under the filter.
    for (int c = 0; c < attrib.size(); ++c)
        values << (c == m_layout.unomColumn ? Unom : QString());
    selectRow(appendRow(values));
}

void KatBook::slot_copyRow()
{
    if (m_readOnly)
        return;
    // Only a row the user can see is copied.
    const int r = currentShownRow();
    if (r < 0)
        return;
    // Every saved column is copied, the hidden voltage and the check state included.
    selectRow(appendRow(rowValues(r)));
}

bool KatBook::askQuestion(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
    // No is the default, so pressing Enter does not confirm.
    box.setDefaultButton(QMessageBox::No);
    box.setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    return box.exec() == QMessageBox::Yes;
}

void KatBook::slot_delRow()
{
    if (m_readOnly)
        return;
    // The question comes before the row check: a Yes with no visible current row removes nothing.
    if (!askQuestion(QStringLiteral("Удаление"), QStringLiteral("Удалить запись?")))
        return;
    // Only a row the user can see is removed.
    const int r = currentShownRow();
    if (r >= 0)
        m_form.table->removeRow(r);
}

bool KatBook::saveBook()
{
    // The save button is disabled in this state; this also stops any other caller from saving.
    if (m_readOnly) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Файл %1 прочитан не полностью, сохранение отключено.")
                                 .arg(m_layout.fileName));
        return false;
    }
    if (!askQuestion(QStringLiteral("Сохранение"), QStringLiteral("Сохранить изменения?")))
        return false;

    QTableWidget *t = m_form.table;
    QVector<QStringList> rows;
    rows.reserve(t->rowCount());
    // Hidden rows are written too, so the file keeps the rows of every voltage.
    for (int r = 0; r < t->rowCount(); ++r)
        rows << rowValues(r);

    QString error;
    switch (core::writeKatalog(m_layout.fileName, m_layout.rootElement, m_layout.rowElement, attrib, rows,
                               QDateTime::currentDateTime(), &error)) {
    case core::KatalogWrite::Ok:
        return true;
    case core::KatalogWrite::NotOpened:
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Невозможно создать файл %1: %2").arg(m_layout.fileName, error));
        return false;
    case core::KatalogWrite::WriteFailed:
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Ошибка записи файла %1: %2\nПрежний файл оставлен без изменений.")
                                 .arg(m_layout.fileName, error));
        return false;
    }
    // Reached only for a status outside the cases above.
    return false;
}

void KatBook::closeAtOnce()
{
    // Only sets the flag; it takes effect at the next show or exec.
    m_closeAtOnce = true;
}

void KatBook::setVisible(bool visible)
{
    // The base setVisible is never called, so the window does not appear; the queued call runs
    // once the caller is back in the event loop.
    if (visible && m_closeAtOnce) {
        // Nothing to offer. A caller that only shows the book still gets rid
        // of it; one that runs exec() next lets exec() do it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The attribute marks the book as not yet scheduled for deletion: when exec runs
                // first it clears the attribute, and this queued call then does nothing.
                if (testAttribute(Qt::WA_DeleteOnClose)) {
                    setAttribute(Qt::WA_DeleteOnClose, false);
                    deleteLater();
                }
            },
            Qt::QueuedConnection);
        return;
    }
    QDialog::setVisible(visible);
}

int KatBook::exec()
{
    if (!m_closeAtOnce) {
        // The callers show the book before running it. A window already shown
        // without modality does not become modal by exec() alone, so it is
        // shown again modally: while the book is open nothing else of the
        // program takes input (nor reads the book's file).
        if (isVisible() && !testAttribute(Qt::WA_ShowModal))
            hide();
        return QDialog::exec();
    }
    // As after a normal close: the caller goes on and the book goes away once
    // the caller is done with it.
    setResult(QDialog::Rejected);
    // The same signals as a normal rejection are emitted, so slots connected to them still run.
    emit rejected();
    emit finished(QDialog::Rejected);
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        // The same once-only rule as in setVisible.
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteLater();
    }
    return QDialog::Rejected;
}
