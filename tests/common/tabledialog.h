#pragma once
// A table-module dialog opened for a widget test: its buttons by object name,
// its table's cells and rows, the current row, and closing as the user would.
#include "core/globals.h"
#include "testdir.h"

#include <QFontMetrics>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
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
    // Types a text into a text cell.
    void setCell(int r, int c, const QString &text) const { view->item(r, c)->setText(text); }
    void noCurrent() const { view->setCurrentIndex(QModelIndex()); }
    void current(int r) const { view->setCurrentCell(r, 0); }
    // Closes the dialog as the user would; the save question follows.
    void close() const { d->reject(); }
};

// Builds the dialog as the main window does (the enterprise name, "Южные ЭС"
// unless given, and the program title) and shows it without its application
// modality, so that only the boxes it opens count as modal windows of the test.
template<class D>
TableDlg<D> openTableDialog(int nom, int tper, int god, const QString &nobName = QStringLiteral("Южные ЭС"))
{
    QString nob = nobName;
    QString ao = QString::fromUtf8(core::programTitle);
    TableDlg<D> dlg;
    dlg.d.reset(new D(nom, nob, god, tper, ao, nullptr));
    dlg.d->setWindowModality(Qt::NonModal);
    dlg.d->show();
    dlg.view = dlg.d->template findChild<QTableWidget *>(QStringLiteral("view"));
    return dlg;
}

inline QByteArray toCp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

inline QString fromCp1251(const QByteArray &bytes)
{
    return QTextCodec::codecForName("windows-1251")->toUnicode(bytes);
}

// One ROW line of an input table file, piece by piece as the layout gives it:
// " <ROW NOM= 'n' ", each lead + "'" + cell + "' ", " MEC= 'p' ",
// " GOD= 'y'> " + the 1-based number + "</ROW>".
inline QString inputRowLine(const QStringList &leads, const QStringList &cells, int i, int nom, int tper, int god)
{
    QString s = " <ROW NOM= '" + QString::number(nom) + "' ";
    for (int c = 0; c < leads.size(); ++c)
        s += leads.at(c) + "'" + cells.value(c) + "' ";
    return s + " MEC= '" + QString::number(tper) + "'  GOD= '" + QString::number(god) + "'> " +
           QString::number(i + 1) + "</ROW>";
}

// A whole input table file: declaration, ROOT, rows, each line ended by CR LF.
inline QByteArray inputFileBytes(const QString &declaration, const QStringList &leads,
                                 const QList<QStringList> &rows, int nom, int tper, int god)
{
    QString s = declaration + "\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += inputRowLine(leads, rows.at(i), i, nom, tper, god) + "\r\n";
    return toCp1251(s + "</ROOT>\r\n");
}

// The first element `name` under the root of an XML file (the results file).
inline QDomElement readResultsElement(const QString &file, const QString &name)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static QDomDocument doc;
    doc.setContent(&f);
    return doc.documentElement().firstChildElement(name);
}

// Every file of the working directory with its bytes.
inline QMap<QString, QByteArray> dirSnapshot()
{
    QMap<QString, QByteArray> out;
    for (const QString &n : QDir().entryList(QDir::Files))
        out.insert(n, TestDir::readAll(n));
    return out;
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
