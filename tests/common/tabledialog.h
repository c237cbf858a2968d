#pragma once
// A table-module dialog opened for a widget test: its buttons by object name,
// its table's cells and rows, the current row, and closing as the user would.
#include "core/globals.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

template<class D>
struct TableDlg {
    std::unique_ptr<D> d;
    QTableWidget *view = nullptr;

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

// Builds the dialog as the main window does (enterprise name "Южные ЭС", the
// program title) and shows it without its application modality, so that
// only the boxes it opens count as modal windows of the test.
template<class D>
TableDlg<D> openTableDialog(int nom, int tper, int god)
{
    QString nob = QStringLiteral("Южные ЭС");
    QString ao = QString::fromUtf8(core::programTitle);
    TableDlg<D> dlg;
    dlg.d.reset(new D(nom, nob, god, tper, ao, nullptr));
    dlg.d->setWindowModality(Qt::NonModal);
    dlg.d->show();
    dlg.view = dlg.d->template findChild<QTableWidget *>(QStringLiteral("view"));
    return dlg;
}

// Push buttons whose text does not fit their width in this machine's fonts.
inline QStringList cutButtons(QWidget *dialog)
{
    QStringList out;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (QFontMetrics(b->font()).horizontalAdvance(b->text()) + 12 > b->width())
            out << b->objectName();
    return out;
}
