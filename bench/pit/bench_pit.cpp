// The instrument-transformer module on a large table: writes an input table
// file of 10,000 rows, opens the dialog on it, then runs the calculation,
// writes the results element, fills the sheet "ТТ,ТН,Сч и пр." of the report
// workbook and writes the report page, and prints the times and peak memory.
//
//   bench_pit            10,000 rows
//   bench_pit N          N rows
#include "PIT_ras.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "htmlview.h"
#include "pit.h"
#include "pit_desc.h"

#include "../common/benchutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::ms;
using bench::statusKb;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/rezEmpty.xml"), QStringLiteral("rezEmpty.xml"));
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), QStringLiteral("Tavel-sostav.xlsx"));

    const QStringList kinds = pitras::kinds(), volts = pitras::voltages(), levels = pitras::levelTexts();
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), kinds.at(i % kinds.size()), QString::number(1 + i % 12),
                            volts.at(i % volts.size()), levels.at(i % levels.size())};
    QFile in(QStringLiteral("pit3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(pitdesc::desc(), 3, 5, 2024, rows));
    in.close();

    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    auto *d = bench::openShown<pit>(3, 5, 2024);
    const double tOpen = ms(t);
    const long peakOpen = statusKb("VmHWM:");
    const int shown = d->findChild<QTableWidget *>(QStringLiteral("view"))->rowCount();

    // The road of "Расчет", step by step (the viewer is not run modally here).
    const core::Rows table = d->rasRows = QVector<QStringList>(rows);
    d->rasRez = pitras::PIT_ras(table, 5, 2024);
    const double tCalc = ms(t);
    core::copyRez(QStringLiteral("rez3.xml"));
    const core::RezWrite w =
        core::wrAtribRez(QStringLiteral("rez3.xml"), QStringLiteral("PIT"), pitdesc::desc().resultNames,
                         d->rasRez.values, 1);
    const double tRez = ms(t);
    const core::SheetWrite s = core::writeModuleSheet(
        d->nob, d->ao, 5, 2024, pitras::sheetName(), core::SheetHeader::Table,
        [&](QXlsx::Document &doc) { pitras::fillSheet(doc, table, d->rasRez); });
    const double tSheet = ms(t);
    const core::ReportPage page = pitras::reportPage(table, d->rasRez, 5, 2024);
    const double tRows = ms(t);
    const long peakBeforeViewer = statusKb("VmHWM:");
    {
        HtmlView view(d->ao, d->nob, d);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    }
    const double tPage = ms(t);
    const long peak = statusKb("VmHWM:");
    delete d;

    std::printf("%d rows (%d shown): open %.1f ms, peak %ld MB (%ld MB before)\n"
                "calculation %.1f ms | results element %.1f ms (%s) | sheet %.1f ms (%s) | page rows %.1f ms "
                "(%d entries): %.1f ms in all, peak %ld MB\n"
                "report viewer HtmlBody on that page %.1f ms, peak %ld MB\n",
                n, shown, tOpen, peakOpen / 1024, before / 1024, tCalc, tRez,
                w == core::RezWrite::Ok ? "ok" : "FAILED", tSheet, s == core::SheetWrite::Ok ? "ok" : "FAILED", tRows,
                int(page.rows.size()), tCalc + tRez + tSheet + tRows, peakBeforeViewer / 1024, tPage, peak / 1024);
    return 0;
}
