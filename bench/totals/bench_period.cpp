// The period dialog's summation over archives: 13 results archives (January
// to December and the year) for each of 5 enterprises, every element filled.
// Prints the time to read and sum the 65 files, then, per enterprise, one
// press of the summation button from the press to the shown viewer
// (checks, 13 files read and summed, period workbook saved, page written),
// and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen bench_period
#include "../common/benchutil.h"
#include "fullresults.h"
#include "core/globals.h"
#include "core/resultsfile.h"
#include "htmlview.h"
#include "period.h"
#include "sumtotals.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    core::initProcessGlobals();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/periodEmpty.xlsx"), QStringLiteral("periodEmpty.xlsx"));
    const QStringList names = core::enterpriseNames();
    for (int nom = 1; nom <= 5; ++nom)
        for (int q = 1; q <= 13; ++q) {
            QFile f(core::resultsArchiveName(nom, 2024, q));
            if (!f.open(QIODevice::WriteOnly) || f.write(fullResults(0.5 + nom * 0.1 + q * 0.01)) <= 0)
                return 1;
        }

    // The plain road: 65 files read and summed, 13 per enterprise.
    QElapsedTimer t;
    t.start();
    double check = 0;
    for (int nom = 1; nom <= 5; ++nom) {
        QVector<totals::FileValues> values;
        for (int q = 1; q <= 13; ++q) {
            totals::FileValues v;
            if (totals::readFile(core::resultsArchiveName(nom, 2024, q), v) != core::RezLoad::Ok)
                return 1;
            values << v;
        }
        check += totals::rangeTotals(values).sum.sr;
    }
    const double sumMs = t.nsecsElapsed() / 1e6;
    std::printf("65 archives read and summed (5 enterprises x 13): %.2f ms (goal: under 1000 ms; check %.2f)\n", sumMs,
                check);

    // One press per enterprise through the dialog, January to the year.
    double pressAll = 0;
    for (int nom = 1; nom <= 5; ++nom) {
        QString nob = names.at(nom - 1), ao = QString::fromUtf8(core::programTitle);
        Period dlg(nom, nob, 2024, 13, 1, ao, nullptr);
        dlg.setWindowModality(Qt::NonModal);
        dlg.show();
        auto *list = dlg.findChild<QListWidget *>(QStringLiteral("lsper"));
        list->setCurrentItem(list->findItems(QStringLiteral("2024/13"), Qt::MatchExactly).value(0));
        double viewMs = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            QWidget *m = QApplication::activeModalWidget();
            if (auto *v = qobject_cast<HtmlView *>(m)) {
                if (viewMs < 0 && v->isVisible())
                    viewMs = t.nsecsElapsed() / 1e6;
                v->reject();
            } else if (auto *b = qobject_cast<QMessageBox *>(m)) {
                std::printf("unexpected box: %s\n", b->text().toUtf8().constData());
                b->reject();
            }
        });
        poll.start(0);
        t.restart();
        dlg.findChild<QPushButton *>(QStringLiteral("rasArh"))->click();
        poll.stop();
        const double bookMs = [&] {
            QElapsedTimer b;
            b.start();
            totals::writePeriodBook(QStringLiteral("bench.xlsx"), totals::sheetA2(nob, ao),
                                    totals::sheetB3(QStringLiteral("январь-год"), 2024), dlg.tot);
            return b.nsecsElapsed() / 1e6;
        }();
        const double pageMs = [&] {
            QElapsedTimer b;
            b.start();
            HtmlView v(ao, nob, nullptr);
            v.HtmlBody3(QStringLiteral("bench page"), QStringLiteral("Январь-Год 2024 года"),
                        totals::pageTable1(dlg.tot, totals::PageKind::Range),
                        totals::pageTable2(dlg.tot, totals::PageKind::Range), QStringLiteral("html"));
            return b.nsecsElapsed() / 1e6;
        }();
        pressAll += viewMs;
        std::printf("%-16s press to shown viewer %7.2f ms; apart: workbook %6.2f ms, page %6.2f ms\n",
                    nob.toUtf8().constData(), viewMs, bookMs, pageMs);
    }
    std::printf("five presses: %.2f ms\n", pressAll);
    std::printf("peak memory (VmHWM): %ld kB\n", bench::statusKb("VmHWM:"));
    return sumMs < 1000.0 ? 0 : 2;
}
