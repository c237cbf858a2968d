// The compensator dialog on large tables: writes an input table file of
// 1,000 and of 10,000 rows, opens the dialog on it, then runs the road of
// "Расчет" on its rows (calculation, results element, sheet "СК", report
// page rows, then the page loaded into the report viewer) and prints the
// times and the peak memory.
// Each size runs in a process of its own, so that its peak is its own.
//
//   bench_pirm            both sizes
//   bench_pirm 10000      one size
#include "PIRM_ras.h"
#include "../common/benchutil.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "htmlview.h"
#include "pirm.h"
#include "pirm_desc.h"
#include "tablemodule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int runSize(int n)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    for (const char *name : {"rezEmpty.xml", "Tavel-sostav.xlsx"})
        QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + QLatin1String(name), QLatin1String(name));

    core::Rows rows;
    const QStringList types = {"СК", "ТБТ", "ТВП", "ТТХ", "ГЗА", "ГТХ"};
    const QStringList lvl = {"6-20", "35", "110", "220", "330"};
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), types.at(i % 6), QString::number(5 + i % 300),
                            QString::number(400 + i % 300), "10000", "5000,5", "30", lvl.at(i % 5)};
    core::writeInputFile(pirmdesc::desc(), QStringLiteral("pirm3"), 3, 5, 2024, rows);

    const long before = bench::statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    auto *d = bench::openShown<pirm>(3, 5, 2024);
    const double tOpen = bench::ms(t);
    const long peakOpen = bench::statusKb("VmHWM:");

    // The road of "Расчет", step by step (the viewer is not run modally).
    const core::Rows table = d->tm->rows();
    const irm::Result res = irm::calculate(table, 5);
    const double tCalc = bench::ms(t);
    core::copyRez(QStringLiteral("rez3.xml"));
    core::wrAtribRez(QStringLiteral("rez3.xml"), QStringLiteral("PIRM"), irm::resultNames(), res.values, 1);
    const double tRez = bench::ms(t);
    const core::SheetWrite sw = core::writeModuleSheet(
        d->nob, d->ao, 5, 2024, irm::sheetName(), core::SheetHeader::Table,
        [&](QXlsx::Document &doc) { irm::fillSheet(doc, table, res); });
    const double tSheet = bench::ms(t);
    const irm::Page page = irm::reportPage(table, res, 5, 2024);
    const double tRows = bench::ms(t);
    const long peakRoad = bench::statusKb("VmHWM:");
    double tPage = 0;
    {
        HtmlView view(d->ao, d->nob, d);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        view.show();
        QApplication::processEvents();
        tPage = bench::ms(t);
    }
    const long peak = bench::statusKb("VmHWM:");
    delete d;
    const QByteArray calcState = res.ok ? QByteArray("ok") : res.error.text.toUtf8();

    std::printf("%6d rows: open %7.1f ms (peak %ld MB, %ld MB before) | calculation %6.1f ms (%s) | results "
                "element %5.1f ms | sheet %6.1f ms (%s) | page rows %5.1f ms | in all %6.1f ms (peak %ld MB) | "
                "report viewer on the page %7.1f ms (peak %ld MB)\n",
                n, tOpen, peakOpen / 1024, before / 1024, tCalc, calcState.constData(), tRez, tSheet,
                sw == core::SheetWrite::Ok ? "ok" : "failed", tRows, tCalc + tRez + tSheet + tRows, peakRoad / 1024,
                tPage, peak / 1024);
    std::fflush(stdout);
    return res.ok && sw == core::SheetWrite::Ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::mainBySize(argc, argv, runSize);
}
