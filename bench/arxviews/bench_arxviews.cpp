// The auxiliary-consumption archive view in the browser: a one-period view
// of a 10,000-row archive (fifteen columns) is read, written and shown, then
// a 13-period range. Prints the times and the peak memory.
//
//   bench_arxviews          10,000 rows
//   bench_arxviews N        N rows
#include "core/globals.h"
#include "core/tablefile.h"
#include "ptsne_desc.h"
#include "readarx.h"

#include "../common/benchutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::initProcessGlobals();
    // An argument that is not a number gives 0 rows.
    const int n = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    // The browser lists only the 13 files written into this temporary directory.
    QDir::setCurrent(dir.path());
    QElapsedTimer t;
    t.start();

    const core::ModuleDesc &m = ptsnedesc::desc();
    core::Rows rows;
    QVector<double> dw, dwmn, dwmx;
    for (int i = 0; i < n; ++i) {
        rows << QStringList{QStringLiteral("ПС-%1").arg(i), "10", "ТМ-100", i % 2 ? "НН" : "ВН", "0.5", "0.3",
                            "200", i % 2 ? "35" : "110", "0"};
        dw << 1.25;
        dwmn << 1.0;
        dwmx << 1.5;
    }
    const QVector<double> rez(31, 12.5);
    for (int p = 1; p <= 13; ++p) {
        // Only period 5 carries all n rows; the others carry 10, so the range mostly sums totals.
        const core::Rows some = p == 5 ? rows : rows.mid(0, 10);
        core::writeArchiveFile(core::archiveStem("ptsne3", 2024, p) + ".xml",
                               core::archiveFileBytes(m, 3, p, 2024, core::savedRows(m, some), dw, dwmn, dwmx, rez));
    }
    std::printf("prepared 13 files in %.0f ms\n", bench::ms(t));

    // Each report viewer is closed as soon as it runs.
    auto *closer = new QTimer(&app);
    // Every millisecond, also inside a viewer's exec loop, a modal HtmlView is closed, so each
    // on_rasArh_clicked returns.
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            if (w->inherits("HtmlView"))
                w->close();
    });
    closer->start(1);

    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle), nmp = QStringLiteral("ptsne");
    Readarx r(3, nob, 2024, 5, ao, nmp, nullptr);
    r.show();
    // The combo index from - 1 sets ftper to from; the label is matched exactly, and no match
    // leaves the current row unchanged.
    auto select = [&r](int from, const QString &label) {
        r.findChild<QComboBox *>("cbmes")->setCurrentIndex(from - 1);
        const auto items = r.findChild<QListWidget *>("lsper")->findItems(label, Qt::MatchExactly);
        if (!items.isEmpty())
            r.findChild<QListWidget *>("lsper")->setCurrentItem(items.first());
    };
    // Set directly, because both readers need view and only on_rasArh_clicked sets it.
    r.view = core::archiveView(nmp);
    // The reading is discarded, so the time of opening the browser does not count toward reading.
    bench::ms(t);
    r.rdFromXML("ptsne3_2024.5A.xml");
    r.rdFromXmlArx("ptsne3_2024.5A.xml");
    std::printf("  rows and totals read: %.0f ms\n", bench::ms(t));
    const QStringList page = core::archivePeriodRows(*r.view, r.rows, r.totals);
    std::printf("  page rows (%d fragments): %.0f ms\n", page.size(), bench::ms(t));
    // Start and last period 5: the one-period view.
    select(5, "2024/5A");
    r.on_rasArh_clicked();
    std::printf("one-period ptsne view of %d rows (read, page written, shown): %.0f ms\n", r.rows.size(),
                bench::ms(t));
    // Periods 1 to 13: the range over all 13 files.
    select(1, "2024/13A");
    r.on_rasArh_clicked();
    std::printf("13-period ptsne range view: %.0f ms (%d periods)\n", bench::ms(t), r.range.rp.size());
    std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM:"));
    return 0;
}
