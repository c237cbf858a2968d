#pragma once
// A table-module dialog opened for a widget test: its table, its buttons by
// object name and its cells as texts. Any module class with the constructor
// (nom, nob, god, tper, ao, parent) fits.
#include "core/globals.h"

#include <QModelIndex>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

template <class D>
struct ModuleDialog {
    std::unique_ptr<D> d;
    QTableWidget *view = nullptr;

    explicit ModuleDialog(int nom = 3, int tper = 5, int god = 2024)
    {
        QString nob = QStringLiteral("Южные ЭС");
        QString ao = QString::fromUtf8(core::programTitle);
        d.reset(new D(nom, nob, god, tper, ao, nullptr));
        // Shown without its application modality, so that only the boxes it
        // opens count as modal windows of the test.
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
    void noCurrent() const { view->setCurrentIndex(QModelIndex()); }
    void current(int r) const { view->setCurrentCell(r, 0); }
    // Closes the dialog as the user would; the save question follows.
    void close() const { d->reject(); }
};

// Push buttons whose text does not fit their width in this machine's fonts.
inline QStringList cutButtons(QWidget *dialog)
{
    QStringList out;
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (QFontMetrics(b->font()).horizontalAdvance(b->text()) + 12 > b->width())
            out << b->objectName();
    return out;
}
