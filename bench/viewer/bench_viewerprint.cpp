// Printing a long report page: the corona page (14 columns) of 1,000 and
// 10,000 rows, painted for the print preview and printed to PDF, as the
// viewer prints its table page by page and, in the same run, as a text
// document prints the same page shown as rich text. Each run in a process
// of its own; prints the times and the pages.
//
//   bench_viewerprint                      every size and way (the text
//                                          document of 10,000 rows takes
//                                          minutes; TAVEL_BENCH_NO_TEXT10K=1
//                                          leaves it out)
//   bench_viewerprint N table|text [pdf]   one run (pdf: the file to keep)
#include "../common/benchrows.h"
#include "../common/benchutil.h"
#include "PK_ras.h"
#include "core/globals.h"
#include "htmlview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <climits>
#include <cstdio>

namespace {

int runOne(int n, const QString &way, const QString &keep)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    const core::Rows rows = bench::pkRows(n);
    const corona::Result res = corona::PK_ras(rows, 5, 2024, pk_zona);
    const core::ReportPage page = corona::reportPage(rows, res, 5, 2024);

    HtmlView view(QString::fromUtf8(core::programTitle), QStringLiteral("Южные ЭС"), nullptr);
    if (way == QLatin1String("text"))
        view.setTableViewFrom(INT_MAX);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.pageFile();

    // The preview as the viewer's preview window makes it.
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &view,
                     [&view](QPrinter *p) { view.printDocument(p); });
    QElapsedTimer t;
    t.start();
    preview.updatePreview();
    const double tPreview = t.nsecsElapsed() / 1e6;
    const int pages = preview.pageCount();

    // Printed to PDF from the preview's printer.
    const QString pdf = keep.isEmpty() ? QStringLiteral("page.pdf") : keep;
    QPrinter out(QPrinter::ScreenResolution);
    out.setOutputFormat(QPrinter::PdfFormat);
    out.setOutputFileName(pdf);
    t.restart();
    const bool ok = view.printDocument(&out);
    const double tPdf = t.nsecsElapsed() / 1e6;

    std::printf("corona %6d rows  %-5s  preview %8.0f ms  PDF %8.0f ms  %4d pages  %6.1f MB PDF%s\n", n,
                qPrintable(way), tPreview, tPdf, pages, QFile(pdf).size() / 1e6, ok ? "" : "  NOT PRINTED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2)
        return runOne(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]),
                      argc > 3 ? QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath() : QString());
    const bool text10k = qEnvironmentVariableIntValue("TAVEL_BENCH_NO_TEXT10K") != 1;
    int rc = 0;
    for (int n : {1000, 10000})
        for (const char *way : {"table", "text"}) {
            if (n == 10000 && QLatin1String(way) == QLatin1String("text") && !text10k) {
                std::printf("corona %6d rows  text   (left out: TAVEL_BENCH_NO_TEXT10K=1)\n", n);
                continue;
            }
            rc |= bench::runAgain({QString::number(n), QString::fromLatin1(way)});
        }
    return rc;
}
