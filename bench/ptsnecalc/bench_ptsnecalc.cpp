// Times of the auxiliary-transformer calculation, its report rows and its
// sheet for tables of 1,000 and 10,000 rows against the starter transformer
// book. Prints the figures; run by hand.
#include "../common/benchrows.h"
#include "PTSNE_ras.h"

#include "core/globals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    core::initProcessGlobals();
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("kat_tr.xml"));
    QFile::copy(QStringLiteral(TAVEL_SOURCE_DIR "/templates/kat_tr.xml"), book);

    for (int n : {1000, 10000}) {
        const core::Rows rows = bench::ptsneRows(n);
        QElapsedTimer t;
        t.start();
        const tsn::Result r = tsn::calculate(rows, 5, 2024, tsn::bookLookup(book));
        const qint64 tCalc = t.restart();
        const tsn::Page p = tsn::reportPage(rows, r, 5, 2024);
        const qint64 tPage = t.restart();
        QXlsx::Document doc;
        tsn::fillSheet(doc, rows, r);
        const qint64 tSheet = t.restart();
        std::printf("%6d rows: calculation %lld ms (%s), page rows %lld ms (%d elements), sheet cells %lld ms\n", n,
                    static_cast<long long>(tCalc), r.ok ? "ok" : "stopped", static_cast<long long>(tPage),
                    p.rows.size(), static_cast<long long>(tSheet));
    }
    return 0;
}
