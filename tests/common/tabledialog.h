#pragma once
// A table-module dialog opened for a widget test: its table and buttons by
// object name, cell texts, the current row, closing as the user would.
#include <QModelIndex>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <memory>

template <class D>
struct TableDialog {
    std::unique_ptr<D> d;
    QTableWidget *view = nullptr;

    // Shown without its application modality, so that only the boxes it opens
    // count as modal windows of the test.
    void open(D *dialog)
    {
        d.reset(dialog);
        d->setWindowModality(Qt::NonModal);
        d->show();
        view = d->template findChild<QTableWidget *>(QStringLiteral("view"));
    }
    QPushButton *button(const char *name) const { return d->template findChild<QPushButton *>(QLatin1String(name)); }
    void click(const char *name) const
    {
        QPushButton *b = button(name);
        QVERIFY2(b, name);
        b->click();
    }
    QString cell(int r, int c) const
    {
        const QTableWidgetItem *it = view->item(r, c);
        return it ? it->text() : QString();
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < view->columnCount(); ++c)
            out << cell(r, c);
        return out;
    }
    // The item list of a combo cell.
    QStringList items(int r, int c) const
    {
        const QTableWidgetItem *it = view->item(r, c);
        return it ? it->data(Qt::UserRole + 1).toStringList() : QStringList();
    }
    void noCurrent() const { view->setCurrentIndex(QModelIndex()); }
    void current(int r) const { view->setCurrentCell(r, 0); }
    // Closes the dialog as the user would; the save question follows.
    void close() const { d->reject(); }
};
