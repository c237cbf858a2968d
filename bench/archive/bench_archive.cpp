// The archive browser on a full working directory: 1,000 archive files of
// several modules, enterprises and years (stray names among them) are listed;
// a one-period view of a 10,000-row current-limiting-reactor archive is read,
// written and shown; a range of 13 periods is summed and shown. Prints the
// times and the peak memory.
//
//   bench_archive          10,000 rows
//   bench_archive N        N rows
#include "core/globals.h"
#include "core/tablefile.h"
#include "ptr_desc.h"
#include "readarx.h"
#include "htmlview.h"

#include "../common/benchutil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Closes each report viewer as soon as it runs.
void closeViewers()
{
    // Parented to qApp and firing every millisecond, it also runs inside the nested loop of a
    // viewer's exec, which lets on_rasArh_clicked return.
    auto *t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [] {
        // The class is matched by name, so any other modal box is left open.
        if (QWidget *w = QApplication::activeModalWidget())
            if (w->inherits("HtmlView"))
                w->close();
    });
    t->start(1);
}

void select(Readarx &r, int from, const QString &label)
{
    // Index from - 1 makes on_cbmes_currentIndexChanged set ftper to from.
    r.findChild<QComboBox *>("cbmes")->setCurrentIndex(from - 1);
    // Exact match of a label; when none matches, the current row stays as it was.
    const auto items = r.findChild<QListWidget *>("lsper")->findItems(label, Qt::MatchExactly);
    if (!items.isEmpty())
        r.findChild<QListWidget *>("lsper")->setCurrentItem(items.first());
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::initProcessGlobals();
    // An argument that is not a number gives 0 rows.
    const int n = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    // The temporary directory becomes the working directory, so the browser lists only the files
    // written here.
    QDir::setCurrent(dir.path());
    QElapsedTimer t;
    t.start();

    // 1,000 files: ptr3 of 2024 (13 periods) and many others.
    const core::ModuleDesc &m = ptrdesc::desc();
    core::Rows rows;
    QVector<double> dw, dwmn, dwmx;
    for (int i = 0; i < n; ++i) {
        rows << QStringList{QStringLiteral("ПС-%1").arg(i), "РБК", "10", "630", "2.5", "0.6", "2", "0.5", "0.5",
                            "200", i % 2 ? "35" : "110"};
        dw << 1.25;
        dwmn << 1.0;
        dwmx << 1.5;
    }
    const QVector<double> rez(16, 12.5);
    int files = 0;
    for (int p = 1; p <= 13; ++p, ++files) {
        // Only period 5 holds all n rows; the other periods hold 10, so the range view mostly sums
        // totals.
        const core::Rows some = p == 5 ? rows : rows.mid(0, 10);
        core::writeArchiveFile(core::archiveStem("ptr3", 2024, p) + ".xml",
                               core::archiveFileBytes(m, 3, p, 2024, core::savedRows(m, some), dw, dwmn, dwmx, rez));
    }
    const QStringList prefixes{"pbc", "pirm", "pshr", "ptr", "ptdgr", "pit", "ptsne", "pg", "pk", "ptuvl", "ptukl"};
    // The 13 ptr3 files already count, so this loop writes 987 more files.
    for (int i = 0; files < 1000; ++i, ++files) {
        // Every tenth name is a stray .bak name of ptr3 2024, which the browser does not list.
        const QString name = i % 10 == 9 ? QStringLiteral("ptr3_2024.%1A.bak%2.xml").arg(i % 13 + 1).arg(i)
                                         : QStringLiteral("%1%2_%3.%4A.xml")
                                               .arg(prefixes.at(i % prefixes.size()))
                                               .arg(i % 5 + 1)
                                               .arg(2000 + i / 60)
                                               .arg(i % 13 + 1);
        QFile f(name);
        // An existing name is skipped without being counted: the decrement undoes the loop's
        // ++files.
        if (f.exists()) {
            --files;
            continue;
        }
        f.open(QIODevice::WriteOnly);
        f.write("<?xml version = '1.0' encoding='windows-1251'?><ROOT></ROOT>");
    }
    std::printf("prepared %d files in %.0f ms\n", files, bench::ms(t));

    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle), nmp = QStringLiteral("ptr");
    // nom 3 with nmp ptr and year 2024 lists ptr3_2024*.xml.
    Readarx r(3, nob, 2024, 5, ao, nmp, nullptr);
    r.show();
    std::printf("browser opened and listed %d rows: %.0f ms\n", r.findChild<QListWidget *>("lsper")->count(), bench::ms(t));

    // Set directly, because both readers need view and only on_rasArh_clicked sets it.
    r.view = core::archiveView(nmp);
    r.rdFromXML("ptr3_2024.5A.xml");
    std::printf("  rows read: %.0f ms\n", bench::ms(t));
    r.rdFromXmlArx("ptr3_2024.5A.xml");
    std::printf("  totals read: %.0f ms\n", bench::ms(t));
    const QStringList page = core::archivePeriodRows(*r.view, r.rows, r.totals);
    std::printf("  page rows (%d fragments): %.0f ms\n", page.size(), bench::ms(t));

    {
        // Shown without exec and destroyed at the end of the block; the closing timer starts only
        // afterwards.
        HtmlView hv(ao, nob, &r);
        hv.HtmlBody(r.view->title, "май 2024 года", page, "html");
        std::printf("  HtmlBody: %.0f ms\n", bench::ms(t));
        hv.show();
        QApplication::processEvents();
        std::printf("  show: %.0f ms\n", bench::ms(t));
    }
    closeViewers();
    // Start and last period are both 5, so the click takes the one-period path.
    select(r, 5, "2024/5A");
    r.on_rasArh_clicked();
    std::printf("one-period view of %d rows (read, page written, shown): %.0f ms\n", r.rows.size(), bench::ms(t));

    // Periods 1 to 13 take the range path over all 13 files.
    select(r, 1, "2024/13A");
    r.on_rasArh_clicked();
    std::printf("13-period range view: %.0f ms (%d periods)\n", bench::ms(t), r.range.rp.size());
    // -1 when /proc/self/status cannot be read.
    std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM:"));
    return 0;
}
