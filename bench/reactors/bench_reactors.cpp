// The two reactor modules on 10,000 rows: the dialog opening on its input
// table file, and "Расчет" (calculation, results element, sheet, page file;
// the viewer's own run not counted). Prints times and peak memory. Each part
// runs in a process of its own, so that its peak is its own.
//
//   bench_reactors                 every part
//   bench_reactors ptr-open        one part: ptr-open, ptr-calc, ptdgr-open, ptdgr-calc
#include "../common/benchutil.h"
#include "PTDGR_ras.h"
#include "PTR_ras.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "htmlview.h"
#include "ptdgr.h"
#include "ptdgr_desc.h"
#include "ptr.h"
#include "ptr_desc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The size is fixed at 10,000 rows and is not taken from the command line. kNom, kTper and kGod
// feed the input file, the constructors and the calculations.
const int kRows = 10000;
const int kNom = 3, kTper = 5, kGod = 2024;

using bench::ms;
using bench::statusKb;

// The write is not checked, and the file is closed when f is destroyed.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Cycled with i % 5 in both row builders.
const QStringList kLevels = {"6-20", "35", "110", "220", "330"};

// Only the name, the fourth and tenth columns and the level vary. For i = 8 these are "ПС 9",
// "58", "208" and "220".
core::Rows ptrRows()
{
    core::Rows rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringList{QStringLiteral("ПС %1").arg(i + 1), "РБА-10", "10", QString::number(50 + i % 7),
                            "100", "0.6", "2", "0.7", "0.5", QString::number(200 + i % 300), kLevels.at(i % 5)};
    return rows;
}

// A book of 60 types (three voltages); the rows use 20 of them.
QStringList writeBook()
{
    // Each of the 20 names is written once per voltage 6, 10 and 35, giving 60 elements. Names end
    // in 25·(k+1) followed by "/10", from 25/10 for k = 0 up to 500/10 for k = 19.
    QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr>\n";
    QStringList types;
    for (int k = 0; k < 20; ++k) {
        const QByteArray name = "\xd0\xa2\xd0\x9c " + QByteArray::number(25 * (k + 1)) + "/10";
        // The returned list holds one entry per name, 20 in all, not one per element.
        types << QString::fromUtf8(name);
        for (const char *u : {"6", "10", "35"})
            book += "  <Obm_tr name=\"" + name + "\" S=\"100\" R=\"1\" X=\"1\" PX=\"0.45\" QX=\"1\" Unom=\"" + u +
                    "\"/>\n";
    }
    writeFile(QStringLiteral("kat_tr.xml"), book + "</katalog_obm_tr>\n");
    return types;
}

// For i = 21 the row is "ДГР 22", "10", types.at(1) (the 50/10 type), "1", "1", "35".
core::Rows ptdgrRows(const QStringList &types)
{
    core::Rows rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringList{QStringLiteral("ДГР %1").arg(i + 1), "10", types.at(i % types.size()),
                            QString::number(1 + i % 3), QString::number(i % 4), kLevels.at(i % 5)};
    return rows;
}

template <class D>
int openDialog(const core::ModuleDesc &desc, const core::Rows &rows)
{
    // The input file is written before the timer starts, so its writing is not part of the open
    // time.
    writeFile(desc.prefix + QString::number(kNom) + QStringLiteral(".xml"),
              core::inputFileBytes(desc, kNom, kTper, kGod, rows));
    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle);
    // The constructor takes kGod before kTper, the reverse of inputFileBytes.
    auto *d = new D(kNom, nob, kGod, kTper, ao, nullptr);
    d->setWindowModality(Qt::NonModal);
    d->show();
    QApplication::processEvents();
    d->grab(); // what is shown is painted once
    const double tOpen = ms(t);
    const long peak = statusKb("VmHWM:");
    std::printf("%-6s %d rows: dialog open %7.1f ms | peak memory %ld MB (%ld MB before opening)\n",
                qPrintable(desc.prefix), kRows, tOpen, peak / 1024, before / 1024);
    delete d;
    return 0;
}

// Calculation, results element, sheet and page file of one module.
template <class Result>
int calculate(const core::ModuleDesc &desc, const core::Rows &rows, const std::function<Result()> &calc,
              const std::function<void(QXlsx::Document &, const Result &)> &fill,
              const std::function<core::ReportPage(const Result &)> &page)
{
    // The templates are copied only for the calc parts, because the open parts do not use them.
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/rezEmpty.xml"), QStringLiteral("rezEmpty.xml"));
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), QStringLiteral("Tavel-sostav.xlsx"));
    const QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle);
    const long before = statusKb("VmHWM:");
    QElapsedTimer t;
    t.start();
    const Result r = calc();
    const double tCalc = ms(t);
    const QString flRez = core::resultsFileName(kNom);
    // written is true only if copyRez returns 0 and wrAtribRez returns Ok. When the copy fails,
    // wrAtribRez is not called.
    const bool written = core::copyRez(flRez) == 0 &&
                         core::wrAtribRez(flRez, desc.element, desc.resultNames, r.values, 1) == core::RezWrite::Ok;
    const double tRez = ms(t);
    const core::SheetWrite sheet = core::writeModuleSheet(
        nob, ao, kTper, kGod, desc.sheetName, core::SheetHeader::Table,
        [&](QXlsx::Document &doc) { fill(doc, r); });
    const double tSheet = ms(t);
    // The page: its rows and the file the viewer writes (UTF-8, the rows
    // joined as HtmlBody joins them).
    const core::ReportPage p = page(r);
    const double tRows = ms(t);
    writeFile(HtmlView::pageFileName(p.title), p.rows.join(QString()).toUtf8());
    const double tFile = ms(t);
    // The page time is the rows plus the file, and it is what goes into the printed total.
    const double tPage = tRows + tFile;
    // The peak is read before the viewer runs, so the printed peak leaves the viewer out.
    const long peak = statusKb("VmHWM:");
    // The viewer's own run (file written again, read back, laid out): not
    // part of the goal, shown for information.
    HtmlView view(ao, nob, nullptr);
    view.HtmlBody(p.title, p.caption, p.rows, QStringLiteral("html"));
    const double tViewer = ms(t);
    std::printf("%-6s %d rows: calculation %6.1f ms (%s) | results element %5.1f ms (%s) | sheet %7.1f ms (%s) | "
                "page rows %5.1f ms + file %6.1f ms | total %7.1f ms | peak memory %ld MB (%ld MB before) | "
                "viewer HtmlBody %7.1f ms (not counted)\n",
                qPrintable(desc.prefix), kRows, tCalc, r.ok ? "ok" : "stopped", tRez, written ? "ok" : "failed",
                tSheet, sheet == core::SheetWrite::Ok ? "ok" : "failed", tRows, tFile, tCalc + tRez + tSheet + tPage,
                peak / 1024, before / 1024, tViewer);
    return 0;
}

// Each part starts from a fresh temporary directory as its current directory. An unknown name
// returns 2.
int runPart(const QString &part)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    core::initProcessGlobals();
    if (part == QLatin1String("ptr-open"))
        return openDialog<ptr>(ptrdesc::desc(), ptrRows());
    if (part == QLatin1String("ptdgr-open"))
        return openDialog<ptdgr>(ptdgrdesc::desc(), ptdgrRows(writeBook()));
    if (part == QLatin1String("ptr-calc")) {
        // The rows are built once and captured by reference by all three lambdas, and they outlive
        // the call.
        const core::Rows rows = ptrRows();
        return calculate<reactor::Result>(
            ptrdesc::desc(), rows, [&] { return reactor::calculate(rows, kTper, kGod); },
            [&](QXlsx::Document &doc, const reactor::Result &r) { reactor::fillSheet(doc, rows, r); },
            [&](const reactor::Result &r) { return reactor::reportPage(rows, r, kTper, kGod); });
    }
    if (part == QLatin1String("ptdgr-calc")) {
        // The book is written first, because the rows take their type names from it.
        const core::Rows rows = ptdgrRows(writeBook());
        return calculate<dgr::Result>(
            ptdgrdesc::desc(), rows, [&] { return dgr::calculate(rows, kTper, kGod, core::trBookLookup()); },
            [&](QXlsx::Document &doc, const dgr::Result &r) { dgr::fillSheet(doc, rows, r); },
            [&](const dgr::Result &r) { return dgr::reportPage(rows, r, kTper, kGod); });
    }
    std::fprintf(stderr, "unknown part %s\n", qPrintable(part));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // With an argument, one part runs in this process.
    if (argc > 1) {
        QApplication app(argc, argv);
        return runPart(QString::fromLocal8Bit(argv[1]));
    }
    int rc = 0;
    // With no argument, the program runs itself once per part, so each VmHWM reading is that
    // child's own peak.
    for (const char *part : {"ptr-open", "ptr-calc", "ptdgr-open", "ptdgr-calc"}) {
        QProcess p;
        // Child output goes straight to this process's output channels.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(part)});
        p.waitForFinished(-1);
        // Exit codes are OR-ed, so any part that fails makes the whole run nonzero.
        rc |= p.exitCode();
    }
    return rc;
}
