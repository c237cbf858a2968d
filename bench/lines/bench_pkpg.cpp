// The corona and the ice-melting dialogs on a 10,000-row input table file:
// opening, then "Расчет" (calculation, results element, sheet saved, page
// rows and file), step by step and as the button does it. Prints times and
// peak memory.
//
//   bench_pkpg pk|pg        10,000 rows
//   bench_pkpg pk|pg N      N rows
#include "../common/benchrows.h"
#include "../common/benchutil.h"
#include "PG_ras.h"
#include "PK_ras.h"
#include "core/globals.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "pg.h"
#include "pg_desc.h"
#include "pk.h"
#include "pk_desc.h"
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

namespace {

using bench::ms;
using bench::pkRows;
using bench::statusKb;

// Builds n made-up rows of six columns. Names run from "ВЛ 1" up, and the other lists are cycled
// by i. For i = 7 the row is "ВЛ 8", "1x330", "8.5", "более 35", "110", "100". The last column is
// "100" only when i is a multiple of 7 and is empty otherwise.
core::Rows pgRows(int n)
{
    // The moduli in the loop (5, 4, 5) must match these list sizes, or at() goes out of range.
    const QStringList wires = {"4x600", "3x400", "1x330", "1x120", "1x35"};
    const QStringList walls = {"5", "10", "20", "более 35"};
    const QStringList levels = {"6-20", "35", "110", "220", "330"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{QStringLiteral("ВЛ %1").arg(i + 1), wires.at(i % 5), QString::number(1 + i % 90) + ".5",
                            walls.at(i % 4), levels.at(i % 5), i % 7 ? "" : "100"};
    return rows;
}

// Holds what the two modules' results have in common, so the timing code after the branch serves
// both. Sheet and page are kept as callables so that each can be timed on its own.
struct Steps {
    bool ok = false;
    QString element;
    QStringList names;
    QVector<double> values;
    // The lambdas stored here capture nob, ao, tableRows and the result by reference, so they may
    // be called only while main's locals live.
    std::function<core::SheetWrite()> sheet;
    std::function<core::ReportPage()> page;
};

} // namespace

int main(int argc, char **argv)
{
    // Without a platform set, the offscreen one is used so the bench runs with no display. It must
    // be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any first argument other than "pg", or none, selects pk.
    const bool isPk = argc < 2 || QString::fromLocal8Bit(argv[1]) != QLatin1String("pg");
    // A second argument that is not a number gives 0 rows.
    const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    QTemporaryDir tmp;
    // All later relative paths (input file, rez3.xml, page file) land in this directory, which is
    // removed when tmp is destroyed.
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    for (const char *f : {"rezEmpty.xml", "Tavel-sostav.xlsx"})
        QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + QLatin1String(f), QLatin1String(f));

    const core::ModuleDesc &desc = isPk ? pkdesc::desc() : pgdesc::desc();
    // The name uses the same number 3 that is passed to inputFileBytes and to the dialog
    // constructor.
    QFile in(desc.prefix + QStringLiteral("3.xml"));
    in.open(QIODevice::WriteOnly);
    in.write(core::inputFileBytes(desc, 3, 5, 2024, isPk ? pkRows(n) : pgRows(n)));
    in.close();

    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle);
    // The cast to the common ModuleDialog base is needed because the two branches of the
    // conditional have different types.
    ModuleDialog *d = isPk ? static_cast<ModuleDialog *>(new pk(3, nob, 2024, 5, ao, nullptr))
                         : static_cast<ModuleDialog *>(new pg(3, nob, 2024, 5, ao, nullptr));
    // Non-modal, so show() returns and the bench goes on instead of blocking.
    d->setWindowModality(Qt::NonModal);
    d->show();
    QApplication::processEvents();
    // grab() paints the dialog once, so the open time includes one full paint.
    d->grab();
    const double tOpen = ms(t);
    const long peakOpen = statusKb("VmHWM:");

    // Step by step, on the rows of the table.
    const core::Rows tableRows = d->tm->rows();
    // The sums printed below treat each ms(t) reading as the time of one step.
    const double tRows = ms(t);
    Steps s;
    corona::Result pkRes;
    line::Result pgRes;
    // The pk result keeps ok and values under base, while the pg result has them directly.
    if (isPk) {
        pkRes = corona::PK_ras(tableRows, 5, 2024, pk_zona);
        s.ok = pkRes.base.ok;
        s.values = pkRes.base.values;
        s.sheet = [&] { return corona::writeSheet(nob, ao, 5, 2024, tableRows, pkRes); };
        s.page = [&] { return corona::reportPage(tableRows, pkRes, 5, 2024); };
    } else {
        pgRes = ice::PG_ras(tableRows, 5);
        s.ok = pgRes.ok;
        s.values = pgRes.values;
        s.sheet = [&] { return line::writeSheet(ice::sheetLayout(), nob, ao, 5, 2024, tableRows, pgRes); };
        s.page = [&] { return line::reportPage(ice::pageLayout(), tableRows, pgRes, 5, 2024); };
    }
    const double tCalc = ms(t);
    // Return values of copyRez and wrAtribRez are not checked, so a failed write still prints a
    // time.
    core::copyRez(QStringLiteral("rez3.xml"));
    core::wrAtribRez(QStringLiteral("rez3.xml"), desc.element, desc.resultNames, s.values, 1);
    const double tRez = ms(t);
    const core::SheetWrite sw = s.sheet();
    const double tSheet = ms(t);
    const core::ReportPage page = s.page();
    const double tPageRows = ms(t);
    // The page file is named after the page title, and its content is the rows joined with no
    // separator.
    core::saveFileAtomic(page.title + QStringLiteral(".html"), page.rows.join(QString()).toUtf8());
    const double tPageFile = ms(t);
    const long peakSteps = statusKb("VmHWM:");

    // The button as the user presses it; the viewer is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            if (w->inherits("HtmlView"))
                static_cast<QDialog *>(w)->reject();
    });
    closer.start(5);
    // Restarted so that tButton counts only the click and the wait until the viewer is closed.
    t.restart();
    // The button's object name differs per module. A renamed button makes findChild return null.
    d->findChild<QPushButton *>(isPk ? QStringLiteral("pb_ras") : QStringLiteral("pg_ras"))->click();
    const double tButton = ms(t);
    const long peak = statusKb("VmHWM:");
    delete d;

    // int(sw) prints the SheetWrite value as its integer.
    std::printf("%s: %d rows (ok=%d, sheet=%d)\n", qPrintable(desc.prefix), n, int(s.ok), int(sw));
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
    std::printf("  \"Расчет\" button     %8.1f ms (viewer shown and closed)   peak memory %ld MB\n", tButton,
                peak / 1024);
    return 0;
}
