// The report viewer on real report pages: the corona page (14 columns) and
// the auxiliary-consumption page (15 columns) of 300, 500, 994, 1,001, 10,000
// and 50,000 rows (around the threshold between rich text and the table view,
// and far beyond it). For each: from the HtmlBody call to the first paint, to
// fully loaded (page file written and synced; for rich text the whole
// document laid out, for the table view every row measured) and the peak
// memory above what was in use before, once as the viewer shows
// it (the table view above its threshold) and once as rich text, each run in a
// process of its own. Prints the figures.
//
//   bench_viewer                    every page and size (rich text of 50,000
//                                   rows only with TAVEL_BENCH_RICH50=1: minutes
//                                   and gigabytes)
//   bench_viewer pk|ptsne N view|rich|print   one run
#include "../common/benchrows.h"
#include "../common/benchutil.h"
#include "PK_ras.h"
#include "PTSNE_ras.h"
#include "core/globals.h"
#include "htmlview.h"
#include "pagetable.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <climits>
#include <cstdio>

namespace {

using bench::statusKb;

core::ReportPage pkPage(int n)
{
    const core::Rows rows = bench::pkRows(n);
    const corona::Result res = corona::PK_ras(rows, 5, 2024, pk_zona);
    return corona::reportPage(rows, res, 5, 2024);
}

core::ReportPage ptsnePage(int n)
{
    QFile::copy(QStringLiteral(TAVEL_SOURCE_DIR "/templates/kat_tr.xml"), QStringLiteral("kat_tr.xml"));
    const core::Rows rows = bench::ptsneRows(n);
    const tsn::Result r = tsn::calculate(rows, 5, 2024, tsn::bookLookup(QStringLiteral("kat_tr.xml")));
    return tsn::reportPage(rows, r, 5, 2024);
}

// Notes the first paint of a widget.
class PaintSpy : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

int runOne(const QString &kind, int n, const QString &mode)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    os = QStringLiteral("linux");
    const core::ReportPage page = kind == QLatin1String("pk") ? pkPage(n) : ptsnePage(n);

    const long before = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    HtmlView view(QString::fromUtf8(core::programTitle), QStringLiteral("Южные ЭС"), nullptr);
    if (mode == QLatin1String("rich"))
        view.setTableViewFrom(INT_MAX);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    const double tBody = t.nsecsElapsed() / 1e6;
    PaintSpy spy;
    QWidget *shown = view.pageTable() ? view.pageTable()->viewport()
                                      : view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->viewport();
    shown->installEventFilter(&spy);
    view.setWindowModality(Qt::NonModal);
    view.show();
    while (!spy.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const double tFirst = t.nsecsElapsed() / 1e6;

    const QString file = view.pageFile(); // written and synced
    // The table view's rows all as high as their texts.
    while (view.pageTable() && !view.pageTable()->rowsFitted())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.pageTable())
        view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->documentLayout()->documentSize();
    QApplication::processEvents();
    const double tFull = t.nsecsElapsed() / 1e6;
    const long peak = statusKb("VmHWM:");

    double tPrint = -1;
    int pages = 0;
    if (mode == QLatin1String("print")) {
        // As the print preview prints: at screen resolution.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("page.pdf"));
        QElapsedTimer tp;
        tp.start();
        view.printDocument(&printer);
        tPrint = tp.nsecsElapsed() / 1e6;
        pages = int(QFile(QStringLiteral("page.pdf")).size() / 1024);
    }

    std::printf("%-6s %6d rows  %-5s  %6.1f MB page  HtmlBody %7.0f ms  first paint %7.0f ms  full %7.0f ms  "
                "peak +%5ld MB%s\n",
                qPrintable(kind), n, qPrintable(mode == QLatin1String("rich") ? mode : QStringLiteral("view")),
                QFile(file).size() / 1e6, tBody, tFirst, tFull, (peak - before) / 1024, file.isEmpty() ? "  NO FILE" : "");
    if (tPrint >= 0)
        std::printf("       printed to PDF in %.0f ms (%d kB)\n", tPrint, pages);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 3)
        return runOne(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).toInt(),
                      QString::fromLocal8Bit(argv[3]));
    const bool rich50 = qEnvironmentVariableIntValue("TAVEL_BENCH_RICH50") == 1;
    int rc = 0;
    for (const char *kind : {"pk", "ptsne"})
        for (int n : {300, 500, 994, 1001, 10000, 50000})
            for (const char *mode : {"view", "rich"}) {
                if (n == 50000 && QLatin1String(mode) == QLatin1String("rich") && !rich50) {
                    std::printf("%-6s %6d rows  rich   (skipped: TAVEL_BENCH_RICH50=1 runs it)\n", kind, n);
                    continue;
                }
                rc |= bench::runAgain({QString::fromLatin1(kind), QString::number(n), QString::fromLatin1(mode)});
            }
    return rc;
}
