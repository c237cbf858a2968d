// The auxiliary-consumption dialog on large tables: writes an input table
// file of 1,000 and of 10,000 rows, opens the dialog on it, inserts,
// duplicates, deletes and saves, and prints the times and the peak memory.
// Each size runs in a process of its own, so that its peak is its own.
//
//   bench_ptsne            both sizes
//   bench_ptsne 10000      one size
#include "core/globals.h"
#include "core/tablefile.h"
#include "ptsne.h"
#include "ptsne_desc.h"

#include "../common/benchutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::ms;
using bench::statusKb;

// Presses a dialog button found by object name. findChild returns null if no button has that name.
void click(ptsne &d, const char *name)
{
    d.findChild<QPushButton *>(QLatin1String(name))->click();
}

int runSize(int n)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();

    // Writes a transformer book kat_tr.xml with ten types, TM-25 to TM-1600. The rows below use
    // only TM-400 and TM-1000 from it.
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr>\n";
    for (int s : {25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600})
        book += "  <Obm_tr name=\"TM-" + QByteArray::number(s) + "\" S=\"" + QByteArray::number(s) +
                "\" R=\"2\" X=\"1\" PX=\"0.5\" QX=\"1\" Unom=\"10\"/>\n";
    book += "</katalog_obm_tr>\n";
    QFile bf(QStringLiteral("kat_tr.xml"));
    bf.open(QIODevice::WriteOnly);
    bf.write(book);
    bf.close();

    core::Rows rows;
    const QStringList st = {QStringLiteral("ВН"), QStringLiteral("НН")};
    const QStringList lvl = {"6-20", "35", "110", "220"};
    // Odd rows get TM-400 and "НН", even rows TM-1000 and "ВН". For i = 3 the row is "ПС 4",
    // TM-400, "НН", "103", "220".
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), "10", QStringLiteral("TM-%1").arg(i % 2 ? 400 : 1000),
                            st.at(i % 2), "0.7", "0.5", QString::number(100 + i % 300), lvl.at(i % 4), "0"};
    QFile in(QStringLiteral("ptsne3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(ptsnedesc::desc(), 3, 5, 2024, rows));
    in.close();

    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    auto *d = bench::openShown<ptsne>(3, 5, 2024);
    const double tOpen = ms(t);
    QTableWidget *view = d->findChild<QTableWidget *>(QStringLiteral("view"));

    // Each button acts on the middle row, so the edits happen well inside the table. For n = 1000
    // that is row 500.
    view->setCurrentCell(n / 2, 0);
    click(*d, "pb_ins");
    // Events are processed after each click so that queued updates fall inside the step's time.
    QApplication::processEvents();
    const double tIns = ms(t);
    view->setCurrentCell(n / 2, 0);
    click(*d, "pbDubl");
    QApplication::processEvents();
    const double tDubl = ms(t);
    view->setCurrentCell(n / 2, 0);
    click(*d, "pb_del");
    QApplication::processEvents();
    const double tDel = ms(t);
    // Inserting at row 0 is timed separately as the case where every existing row lies below the
    // insert.
    view->setCurrentCell(0, 0);
    click(*d, "pb_ins");
    QApplication::processEvents();
    const double tInsTop = ms(t);
    d->wrToXML(d->nmpNom);
    const double tSave = ms(t);
    // The size is that of ptsne3.xml read after the save, and the row count is taken from the
    // view.
    const qint64 size = QFileInfo(QStringLiteral("ptsne3.xml")).size();
    const int rowsAfter = view->rowCount();
    const long peak = statusKb("VmHWM:");
    delete d;

    std::printf("%6d rows: open %8.1f ms | insert %6.2f ms | duplicate %6.2f ms | delete %6.2f ms | "
                "insert at top %6.2f ms | save %7.1f ms (%d rows, %lld bytes) | peak memory %ld MB "
                "(%ld MB before opening)\n",
                n, tOpen, tIns, tDubl, tDel, tInsTop, tSave, rowsAfter, static_cast<long long>(size), peak / 1024,
                before / 1024);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainBySize(argc, argv, runSize);
}
