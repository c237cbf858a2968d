#pragma once
// The table of a long report page on screen: a model over the page's grid of
// cell texts (editable, as the rich-text field is) and a table view that
// keeps the page's spans, bold header cells and colours and lays the texts
// out as the page does (pagelayout.h): columns shared out over the window,
// texts wrapped whole in their cells, every row as high as its texts.
#include "pagegrid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QTableView>
#include <QTimer>
#include <memory>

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

class PageTextMetrics;
struct PageColumnNeeds;

class PageTableView : public QTableView
{
    Q_OBJECT
public:
    explicit PageTableView(QWidget *parent = nullptr);
    ~PageTableView() override;
    // Shows the model's grid: spans, column widths and row heights as the
    // page lays its table out in the width of the view.
    void setPage(PageTableModel *model);
    PageTableModel *page() const { return m_model; }

    // Room a cell keeps around its text: on either side across and above and
    // below (padding and the grid line together).
    static const int kRoomX = 11;
    static const int kRoomY = 7;

    // The texts of the selected cells as a block: one line per row of the
    // block, the texts of its columns separated by tabs (a cell of several
    // lines on one line: a blank for every tab, line end or separator in
    // it). Ctrl+C puts it on the clipboard.
    QString selectedBlock() const;
    // A match of the search shown inside its cell (cell -1: none).
    void setMatch(int cell, int start, int length);
    int matchCell() const { return m_matchCell; }
    int matchStart() const { return m_matchStart; }
    int matchLength() const { return m_matchLength; }
    // Every row as high as its cells at the present column widths (the rows
    // in view are at once; the rest follow while the program waits for the
    // user).
    bool rowsFitted() const;
    // Rows first to last (not included) measured now, before their turn.
    void ensureRowsFitted(int first, int last);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void measure();
    void fitColumns();
    void fitRows();
    void fitMoreRows();
    void fitRowsInView();
    int applyRows(int first, int last);

    // Rows measured at a time after the rows in view.
    static const int kRowsAtATime = 2000;

    PageTableModel *m_model = nullptr;
    std::unique_ptr<PageTextMetrics> m_plain, m_bold;
    std::unique_ptr<PageColumnNeeds> m_needs; // what each column's texts ask for
    int m_fittedWidth = -1;
    QVector<int> m_columnsFitted; // the widths the rows are measured at
    QVector<int> m_heights;
    int m_nextRow = 0;
    QTimer m_rowTimer;
    int m_matchCell = -1, m_matchStart = 0, m_matchLength = 0;
};
