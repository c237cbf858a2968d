#pragma once
// Item delegate of the numeric columns of the reference books: the cell is
// edited in a double spin box with a fixed range, step and number of
// decimals, and the committed number is written back into the cell.
#include <QItemDelegate>

class DSBDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    DSBDelegate(double min, double max, double step, int precision, QObject *parent = nullptr);
    ~DSBDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    double m_min;
    double m_max;
    double m_step;
    int m_precision;
};
