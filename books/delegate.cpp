/*
 * Editor side of the numeric-column delegate: createEditor builds a bounded spin box,
 * setEditorData loads the cell's edit-role value into it, setModelData writes the committed double
 * back, and updateEditorGeometry lays the editor over the cell.
 */
#include "delegate.h"

#include <QDoubleSpinBox>
#include <QtNumeric>

DSBDelegate::DSBDelegate(double min, double max, double step, int precision, QObject *parent)
    : QItemDelegate(parent), m_min(min), m_max(max), m_step(step), m_precision(precision)
{
}

DSBDelegate::~DSBDelegate() = default;

QWidget *DSBDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem & /*option*/,
                                   const QModelIndex & /*index*/) const
{
    auto *editor = new QDoubleSpinBox(parent);
    editor->setMinimum(m_min);
    editor->setMaximum(m_max);
    editor->setDecimals(m_precision);
    editor->setSingleStep(m_step);
    // The delegate filters the editor's events, so the item delegate's usual commit and cancel key
    // handling applies to the spin box.
    editor->installEventFilter(const_cast<DSBDelegate *>(this));
    return editor;
}

void DSBDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A text that is no number (empty, letters, a decimal comma) opens at 0.
    double value = index.model()->data(index, Qt::EditRole).toDouble();
    // An infinite or NaN value opens at 0 as well.
    if (!qIsFinite(value))
        value = 0;
    static_cast<QDoubleSpinBox *>(editor)->setValue(value);
}

void DSBDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spin = static_cast<QDoubleSpinBox *>(editor);
    // Commits text still being typed, so the value written is the one the user sees even without
    // pressing Enter.
    spin->interpretText();
    // The value goes in as a double, which KatItem then shows in plain decimal form.
    model->setData(index, spin->value(), Qt::EditRole);
}

void DSBDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                       const QModelIndex & /*index*/) const
{
    editor->setGeometry(option.rect);
}
