// The current-period totals from the main window's button: a results file
// with every element filled; the time from the press to the shown report
// viewer (file read, totals, sheet saved, page written), then the results
// archive after Yes. Prints each run, the median and the peak memory.
//
//   QT_QPA_PLATFORM=offscreen bench_totals [runs]
#include "../common/benchutil.h"
#include "fullresults.h"
#include "core/globals.h"
#include "htmlview.h"
#include "tavel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Ten runs unless the first argument gives another count.
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // Each template is copied into the temporary directory that was just made current, next to the
    // results file written below.
    for (const char *t : {"rezEmpty.xml", "Tavel-sostav.xlsx", "kat_lin.xml", "kat_tr.xml", "rezPsEmpty.xml"})
        QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + QLatin1String(t), QLatin1String(t));
    const QByteArray rez = fullResults();
    QFile f(QStringLiteral("rez3.xml"));
    // The written size is checked here so that the archive size compared after each run stands for
    // the whole file.
    if (!f.open(QIODevice::WriteOnly) || f.write(rez) != rez.size())
        return 1;
    f.close();

    tavel w;
    w.show();
    auto *tree = w.findChild<QTreeWidget *>(QStringLiteral("tree"));
    // The enterprise must exist in the tree, since first() is taken without a check.
    tree->setCurrentItem(tree->findItems(QStringLiteral("Северные ЭС"), Qt::MatchExactly | Qt::MatchRecursive).first());
    // Month index 4 with year 2024 pairs with the archive name rez3_2024.5.xml checked below.
    w.findChild<QComboBox *>(QStringLiteral("comb_mes"))->setCurrentIndex(4);
    w.findChild<QSpinBox *>(QStringLiteral("sp_god"))->setValue(2024);
    QPushButton *pbSum = w.findChild<QPushButton *>(QStringLiteral("pbSum"));

    std::printf("results file: %d bytes\n", int(rez.size()));
    QVector<double> toView, toArchive, whole;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        double viewMs = -1, yesMs = -1;
        QTimer poll;
        // With a zero interval this fires whenever an event loop turns, including those of the
        // modal viewer and question, so it records the first moment the viewer is visible, closes
        // it, then clicks Yes on the first box that has that button.
        QObject::connect(&poll, &QTimer::timeout, [&]() {
            QWidget *m = QApplication::activeModalWidget();
            if (auto *v = qobject_cast<HtmlView *>(m)) {
                if (viewMs < 0 && v->isVisible()) {
                    viewMs = t.nsecsElapsed() / 1e6;
                    v->reject();
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(m)) {
                // The yesMs guard makes only the first question answered; a later box is left
                // alone.
                if (yesMs < 0 && box->button(QMessageBox::Yes)) {
                    yesMs = t.nsecsElapsed() / 1e6;
                    box->button(QMessageBox::Yes)->click();
                }
            }
        });
        poll.start(0);
        // Removed first so the size check sees only the archive this run writes.
        QFile::remove(QStringLiteral("rez3_2024.5.xml"));
        t.start();
        // Returns only after the whole chain, viewer and question included, has finished, so endMs
        // marks the archive as written.
        pbSum->click();
        const double endMs = t.nsecsElapsed() / 1e6;
        poll.stop();
        if (viewMs < 0 || yesMs < 0 || QFile(QStringLiteral("rez3_2024.5.xml")).size() != rez.size()) {
            std::printf("run %d: the viewer, the question or the archive is missing\n", i + 1);
            return 1;
        }
        toView << viewMs;
        // The archive time runs from Yes to the end; whole skips the gap between closing the
        // viewer and the question: viewer 120, Yes at 200, end at 260 give 60 and 180.
        toArchive << endMs - yesMs;
        whole << viewMs + (endMs - yesMs);
        std::printf("run %2d: press to shown viewer %7.2f ms, Yes to archive written %6.2f ms\n", i + 1, viewMs,
                    endMs - yesMs);
    }
    // Takes a copy and sorts it; with an even count the upper middle is taken: 10 runs give index
    // 5, the sixth smallest.
    const auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    std::printf("median: viewer %.2f ms, archive %.2f ms, both %.2f ms (goal: under 500 ms)\n", median(toView),
                median(toArchive), median(whole));
    std::printf("peak memory (VmHWM): %ld kB\n", bench::statusKb("VmHWM:"));
    // Exit code 0 under 500 ms, 2 over it; 1 was returned earlier on any missing step.
    return median(whole) < 500.0 ? 0 : 2;
}
