#pragma once
// The table of a long report page on screen: a model over the page's grid of
// cell texts (editable, as the rich-text field is) and a table view that
// keeps the page's spans, bold header cells and colours, gives every row a
// fixed height from its lines and sizes the columns to the window.
#include "pagegrid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QTableView>

class QTextDocument;

class PageTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PageTableModel(PageGrid grid, const QFont &font, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const PageGrid &grid() const { return m_grid; }
    QModelIndex indexOfCell(int cell) const;
    QFont headerFont() const { return m_bold; }

private:
    PageGrid m_grid;
    QFont m_bold;
    QBrush m_background;
};

class PageTableView : public QTableView
{
    Q_OBJECT
public:
    explicit PageTableView(QWidget *parent = nullptr);
    // Shows the model's grid: spans, row heights, column widths.
    void setPage(PageTableModel *model);
    PageTableModel *page() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();

    PageTableModel *m_model = nullptr;
    QVector<int> m_wanted; // per column: the width its texts ask for
    QVector<int> m_least;  // per column: the width of its longest word
};

// Per column of a grid, the few longest lines and words of its one-column
// cells, of data cells and of header cells (bold): what its width is measured
// on.
struct PageColumnTexts {
    QVector<QString> lines[2]; // [0] data cells, [1] header cells
    QVector<QString> words[2];
};
QVector<PageColumnTexts> columnTexts(const PageGrid &grid);

// The page's table appended to `doc` at its end, as the model holds it now
// (the user's edits included): spans, header cells bold and repeated at the
// top of every printed page, texts wrapped inside their columns.
void appendPrintTable(QTextDocument *doc, const PageTableModel &model, qreal pointSize);
