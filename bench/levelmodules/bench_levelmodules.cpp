// The capacitor-bank and shunt-reactor dialogs on large tables: writes an
// input table file of 10,000 rows, opens the dialog on it, then runs
// "Расчет" (results element, sheet, page file) up to the moment the report
// viewer shows, and prints the times and the peak memory. Each module and
// size runs in a process of its own, so that its peak is its own.
//
//   bench_levelmodules                 both modules, 1,000 and 10,000 rows
//   bench_levelmodules pbc 10000       one module, one size
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "htmlview.h"
#include "PBC_ras.h"
#include "PSHR_ras.h"
#include "pbc.h"
#include "pbc_desc.h"
#include "pshr.h"
#include "pshr_desc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include "../common/benchutil.h"

#include <cstdio>

namespace {

core::Rows pbcRows(int n)
{
    const QStringList kind = {QStringLiteral("БСК"), QStringLiteral("СТК")};
    const QStringList lvl = {"6-20", "35", "110", "220"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), kind.at(i % 2), QString::number(50 + i % 400),
                            QString::number(100 + i % 600), lvl.at(i % 4)};
    return rows;
}

core::Rows pshrRows(int n)
{
    const QStringList lvl = {"6-20", "35", "110", "220", "330"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), QString::number(1 + i % 4),
                            QString::number(100 + i % 50), lvl.at(i % 5), QString::number(744 - i % 100),
                            lvl.at((i + 1) % 5)};
    return rows;
}

// The module's calculation and its reports, as plain functions.
struct Functions {
    line::Result (*calculate)(const core::Rows &rows) = nullptr;
    void (*fillSheet)(QXlsx::Document &doc, const core::Rows &rows, const line::Result &res) = nullptr;
    core::ReportPage (*page)(const core::Rows &rows, const line::Result &res, int tper, int god) = nullptr;
};

// The steps of "Расчет" one by one on the plain functions: calculation,
// results element, sheet, page rows, and the viewer writing and loading the
// page file (not shown).
void steps(const char *module, const core::Rows &rows, const core::ModuleDesc &desc, const Functions &fn)
{
    QElapsedTimer t;
    t.start();
    const line::Result r = fn.calculate(rows);
    const double tCalc = t.nsecsElapsed() / 1e6;
    t.restart();
    core::copyRez(QStringLiteral("rez3.xml"));
    core::wrAtribRez(QStringLiteral("rez3.xml"), desc.element, desc.resultNames, r.values, 1);
    const double tRez = t.nsecsElapsed() / 1e6;
    t.restart();
    core::writeModuleSheet(QStringLiteral("Южные ЭС"), QStringLiteral("ao"), 5, 2024, desc.sheetName,
                           core::SheetHeader::Table, [&](QXlsx::Document &doc) { fn.fillSheet(doc, rows, r); });
    const double tSheet = t.nsecsElapsed() / 1e6;
    t.restart();
    const core::ReportPage p = fn.page(rows, r, 5, 2024);
    const double tPage = t.nsecsElapsed() / 1e6;
    t.restart();
    {
        HtmlView v(QStringLiteral("ao"), QStringLiteral("Южные ЭС"), nullptr);
        v.HtmlBody(p.title, p.caption, p.rows, QStringLiteral("html"));
    }
    const double tView = t.nsecsElapsed() / 1e6;
    std::printf("%-5s %6d rows, steps: calculation %.1f ms | results element %.1f ms | sheet %.1f ms | page rows "
                "%.1f ms | together %.1f ms; viewer writes and loads the page %.1f ms\n",
                module, int(rows.size()), tCalc, tRez, tSheet, tPage, tCalc + tRez + tSheet + tPage, tView);
}

template <class D>
int run(const char *module, const core::ModuleDesc &desc, const Functions &fn, const core::Rows &rows,
        const char *calcButton)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/rezEmpty.xml"), QStringLiteral("rezEmpty.xml"));
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), QStringLiteral("Tavel-sostav.xlsx"));
    QFile in(desc.prefix + QStringLiteral("3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(desc, 3, 5, 2024, rows));
    in.close();
    const int n = rows.size();

    const long before = bench::statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle);
    auto *d = new D(3, nob, 2024, 5, ao, nullptr);
    d->setWindowModality(Qt::NonModal);
    d->show();
    QApplication::processEvents();
    d->grab(); // everything that is shown is painted once
    const double tOpen = t.nsecsElapsed() / 1e6;
    const long peakOpen = bench::statusKb("VmHWM:");

    // "Расчет": timed until the report viewer shows, which is then closed.
    double tCalc = -1;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *v = qobject_cast<HtmlView *>(w)) {
            if (tCalc < 0)
                tCalc = t.nsecsElapsed() / 1e6;
            v->reject();
        } else if (auto *b = qobject_cast<QMessageBox *>(w)) {
            std::fprintf(stderr, "box: %s\n", qPrintable(b->text()));
            b->reject();
        }
    });
    poll.start();
    t.restart();
    d->template findChild<QPushButton *>(QLatin1String(calcButton))->click();
    const long peak = bench::statusKb("VmHWM:");
    const bool rez = QFileInfo(QStringLiteral("rez3.xml")).size() > 0;
    d->done(0); // the save question is answered No
    poll.stop();
    delete d;

    QFile::remove(QStringLiteral("rez3.xml"));
    steps(module, rows, desc, fn);
    std::printf("%-5s %6d rows: open %8.1f ms (peak %ld MB, %ld MB before) | calculation to the viewer "
                "shown %8.1f ms (%s) | peak memory %ld MB\n",
                module, n, tOpen, peakOpen / 1024, before / 1024, tCalc, rez ? "results written" : "NO RESULTS",
                peak / 1024);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 2) {
        const QString m = QString::fromLocal8Bit(argv[1]);
        const int n = QString::fromLocal8Bit(argv[2]).toInt();
        if (m == QLatin1String("pbc"))
            return run<pbc>("pbc", pbcdesc::desc(), {&bsk::calculate, &bsk::fillSheet, &bsk::reportPage},
                            pbcRows(n), "pb_pbc_ras");
        return run<pshr>("pshr", pshrdesc::desc(), {&shr::calculate, &shr::fillSheet, &shr::reportPage},
                         pshrRows(n), "pb_ras");
    }
    int rc = 0;
    for (const char *m : {"pbc", "pshr"})
        for (const char *n : {"1000", "10000"})
            rc |= bench::runAgain({QString::fromLatin1(m), QString::fromLatin1(n)});
    return rc;
}
