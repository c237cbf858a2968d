#pragma once
// A table-module dialog opened for a widget test, and the few things a test
// does with it: press its buttons, read and type cells, pick the current row,
// close it as the user would.
#include "core/globals.h"

#include <QModelIndex>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <memory>

template <class D>
struct TableDialog {
    std::unique_ptr<D> d;
    QTableWidget *view = nullptr;

    // The dialog of enterprise `nom` ("Южные ЭС"), shown without its
    // application modality, so that only the boxes it opens count as modal
    // windows of the test.
    static TableDialog open(int nom, int tper, int god)
    {
        QString nob = QStringLiteral("Южные ЭС");
        QString ao = QString::fromUtf8(core::programTitle);
        TableDialog dlg;
        dlg.d.reset(new D(nom, nob, god, tper, ao, nullptr));
        dlg.d->setWindowModality(Qt::NonModal);
        dlg.d->show();
        dlg.view = dlg.d->template findChild<QTableWidget *>(QStringLiteral("view"));
        return dlg;
    }

    QPushButton *button(const char *name) const
    {
        return d->template findChild<QPushButton *>(QLatin1String(name));
    }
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
    // Types a text into a text cell.
    void setCell(int r, int c, const QString &text) const { view->item(r, c)->setText(text); }
    void noCurrent() const { view->setCurrentIndex(QModelIndex()); }
    void current(int r) const { view->setCurrentCell(r, 0); }
    // Closes the dialog as the user would; the save question follows.
    void close() const { d->reject(); }
};
