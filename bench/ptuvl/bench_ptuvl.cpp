// The insulator-leakage dialog on a 10,000-row input table file: opening,
// then "Расчет" (calculation, results element, sheet saved, page rows and
// file), step by step and as the button does it. Prints times and peak memory.
//
//   bench_ptuvl          10,000 rows
//   bench_ptuvl N        N rows
#include "PTUVL_ras.h"
#include "../common/benchutil.h"
#include "core/globals.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "ptuvl.h"
#include "ptuvl_desc.h"
#include "tablemodule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

using bench::ms;
using bench::statusKb;

} // namespace

int main(int argc, char **argv)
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

    const QStringList volts = {"6", "10", "15", "20", "35", "60", "110", "154", "220"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ВЛ %1").arg(i + 1), volts.at(i % 9), QString::number(1 + i % 90),
                            i % 3 ? "0" : "12.5", i % 2 ? "0" : "3", QString::number(i % 4)};
    QFile in(QStringLiteral("ptuvl3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(ptuvldesc::desc(), 3, 5, 2024, rows));
    in.close();

    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    auto *d = bench::openShown<ptuvl>(3, 5, 2024);
    const double tOpen = ms(t);
    const long peakOpen = statusKb("VmHWM:");

    // Step by step, on the rows of the table.
    const core::Rows tableRows = d->tm->rows();
    const double tRows = ms(t);
    const line::Result res = uvl::calculate(tableRows, 5, 2024, ptuvl_zona);
    const double tCalc = ms(t);
    core::copyRez(QStringLiteral("rez3.xml"));
    core::wrAtribRez(QStringLiteral("rez3.xml"), QStringLiteral("PTUVL"), ptuvldesc::desc().resultNames, res.values, 1);
    const double tRez = ms(t);
    const core::SheetWrite sw = line::writeSheet(uvl::sheetLayout(), d->nob, d->ao, 5, 2024, tableRows, res);
    const double tSheet = ms(t);
    const core::ReportPage page = line::reportPage(uvl::pageLayout(), tableRows, res, 5, 2024);
    const double tPageRows = ms(t);
    // The page text written whole as the viewer writes it (UTF-8, temporary
    // file renamed); the viewer's own loading and layout are measured apart.
    core::saveFileAtomic(page.title + QStringLiteral(".html"), page.rows.join(QString()).toUtf8());
    const double tPageFile = ms(t);
    const long peakSteps = statusKb("VmHWM:");
    {
        HtmlView view(d->ao, d->nob, d);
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
    d->findChild<QPushButton *>(QStringLiteral("ptuvl_ras"))->click();
    const double tButton = ms(t);
    const long peak = statusKb("VmHWM:");
    delete d;

    std::printf("%d rows (ok=%d, sheet=%d)\n", n, int(res.ok), int(sw));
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
