#pragma once
// The benchmark of a line-loss dialog (ptuvl, ptukl, pg): its input table
// file of N rows (10,000 by default, or the first argument), opening the
// dialog, then "Расчет" step by step (rows from the table, calculation,
// results element, sheet saved, page rows and file) and as the button does
// it. Prints times and peak memory.
#include "benchutil.h"
#include "core/globals.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "linereport.h"
#include "moduledialog.h"
#include "tablemodule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace bench {

struct LineBench {
    const core::ModuleDesc *desc = nullptr;
    core::Rows rows;     // the rows of the input table file
    const char *button;  // object name of its "Расчет" button
    std::function<ModuleDialog *(QString &nob, QString &ao)> open;
    std::function<line::Result(const core::Rows &rows)> calculate; // period 5 of 2024
    const line::SheetLayout *sheet = nullptr;
    const line::PageLayout *page = nullptr;
};

// `make` gives the module's case for n rows.
inline int runLineBench(int argc, char **argv, const std::function<LineBench(int n)> &make)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    for (const char *f : {"rezEmpty.xml", "Tavel-sostav.xlsx"})
        QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + QLatin1String(f), QLatin1String(f));

    const LineBench b = make(n);
    QFile in(b.desc->prefix + QStringLiteral("3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(*b.desc, 3, 5, 2024, b.rows));
    in.close();

    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle);
    ModuleDialog *d = b.open(nob, ao);
    d->setWindowModality(Qt::NonModal);
    d->show();
    QApplication::processEvents();
    d->grab();
    const double tOpen = ms(t);
    const long peakOpen = statusKb("VmHWM:");

    // Step by step, on the rows of the table.
    const core::Rows tableRows = d->tm->rows();
    const double tRows = ms(t);
    const line::Result res = b.calculate(tableRows);
    const double tCalc = ms(t);
    core::copyRez(QStringLiteral("rez3.xml"));
    core::wrAtribRez(QStringLiteral("rez3.xml"), b.desc->element, b.desc->resultNames, res.values, 1);
    const double tRez = ms(t);
    const core::SheetWrite sw = line::writeSheet(*b.sheet, nob, ao, 5, 2024, tableRows, res);
    const double tSheet = ms(t);
    const core::ReportPage page = line::reportPage(*b.page, tableRows, res, 5, 2024);
    const double tPageRows = ms(t);
    // The page text written whole as the viewer writes it (UTF-8, temporary
    // file renamed); the viewer's own loading and layout are measured apart.
    core::saveFileAtomic(page.title + QStringLiteral(".html"), page.rows.join(QString()).toUtf8());
    const double tPageFile = ms(t);
    const long peakSteps = statusKb("VmHWM:");
    {
        HtmlView view(ao, nob, d);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    }
    const double tViewer = ms(t);

    // The button as the user presses it; the viewer is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            if (auto *v = qobject_cast<HtmlView *>(w))
                v->reject();
    });
    closer.start(5);
    t.restart();
    d->findChild<QPushButton *>(QLatin1String(b.button))->click();
    const double tButton = ms(t);
    const long peak = statusKb("VmHWM:");
    delete d;

    std::printf("%s: %d rows (ok=%d, sheet=%d)\n", qPrintable(b.desc->prefix), n, int(res.ok), int(sw));
    std::printf("  open dialog         %8.1f ms   peak memory %ld MB (%ld MB before opening)\n", tOpen,
                peakOpen / 1024, before / 1024);
    std::printf("  rows from table     %8.1f ms\n", tRows);
    std::printf("  calculation         %8.1f ms\n", tCalc);
    std::printf("  results element     %8.1f ms\n", tRez);
    std::printf("  sheet (saved)       %8.1f ms\n", tSheet);
    std::printf("  page rows           %8.1f ms\n", tPageRows);
    std::printf("  page file           %8.1f ms\n", tPageFile);
    std::printf("  steps together      %8.1f ms   peak memory %ld MB\n",
                tRows + tCalc + tRez + tSheet + tPageRows + tPageFile, peakSteps / 1024);
    std::printf("  viewer: page written, read back and laid out %8.1f ms\n", tViewer);
    std::printf("  \"Расчет\" button     %8.1f ms (viewer shown and closed)   peak memory %ld MB\n", tButton,
                peak / 1024);
    return 0;
}

} // namespace bench
