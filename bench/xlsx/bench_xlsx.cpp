// Fills one sheet of a copy of the report template with 10,000 rows by 15
// columns (numbers, texts, the module sheets' formats), saves it and prints
// the time and the peak memory of the process.
//
//   bench_xlsx [template]     (default: the template made by the build)
#include "qxlsx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../common/benchutil.h"

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString tmpl = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx");
    QTemporaryDir dir;
    // The copy goes into a fresh temporary directory, so no earlier file with this name is in the
    // way.
    const QString name = dir.filePath(QStringLiteral("Tavel-Южные ЭС.13.2024.xlsx"));
    if (!QFile::copy(tmpl, name)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(tmpl));
        return 1;
    }
    using QXlsx::Format;
    // Top, middle and bottom formats all carry side borders and centring, so the rows form a boxed
    // column; fmtLo has only a left border and left alignment.
    Format fmtLRT, fmtLR, fmtLRB, fmtLo;
    for (Format *f : {&fmtLRT, &fmtLR, &fmtLRB}) {
        f->setLeftBorderStyle(Format::BorderThin);
        f->setRightBorderStyle(Format::BorderThin);
        f->setHorizontalAlignment(Format::AlignHCenter);
    }
    fmtLRT.setTopBorderStyle(Format::BorderThin);
    fmtLRB.setBottomBorderStyle(Format::BorderThin);
    fmtLo.setLeftBorderStyle(Format::BorderThin);
    fmtLo.setHorizontalAlignment(Format::AlignLeft);

    const int rows = 10000, cols = 15;
    QElapsedTimer total;
    total.start();
    // Held by a unique_ptr so that the reset below can destroy it before the workbook is opened a
    // second time.
    std::unique_ptr<QXlsx::Document> owner(new QXlsx::Document(name));
    QXlsx::Document &book = *owner;
    // The template must have the sheet "ТСН"; every write below goes to it.
    if (book.loadFailed() || !book.selectSheet(QStringLiteral("ТСН"))) {
        std::fprintf(stderr, "template not usable: %s\n", qPrintable(book.errorString()));
        return 1;
    }
    const qint64 tOpen = total.elapsed();
    for (int i = 0; i < rows; ++i) {
        // 10,000 rows: i = 0 (sheet row 6) gets the top border, i = 9999 (row 10005) the bottom
        // one, and all others only the sides.
        const Format &f = i == 0 ? fmtLRT : (i == rows - 1 ? fmtLRB : fmtLR);
        const int r = 6 + i;
        book.write(r, 1, QString::number(i + 1), f);
        // The substation number repeats every 97 rows.
        book.write(r, 2, QStringLiteral("ПС Подстанция %1").arg(i % 97), f);
        book.write(r, 3, QStringLiteral("ТМ-400/10"), f);
        book.write(r, 4, QStringLiteral("10"), f);
        book.write(r, 5, i % 2 ? QStringLiteral("НН") : QStringLiteral("ВН"), f);
        // Columns 6 to 12 hold numbers; 13 to 15 hold texts with a comma for the decimal point,
        // for example i = 0, c = 13 gives "4,33".
        for (int c = 6; c <= 12; ++c)
            book.write(r, c, (i * 31 + c) / 7.0, f);
        for (int c = 13; c <= cols; ++c)
            book.write(r, c, QString::number((i + c) / 3.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')), f);
    }
    // The line under the table lands at row 10006, and the merged range three rows lower covers
    // columns 1 to 6.
    book.write(rows + 6, 1, QStringLiteral("В том числе потери, отнесенные к уровню"), fmtLo);
    book.mergeCells(QXlsx::CellRange(rows + 9, 1, rows + 9, 6));
    // One timer runs throughout, so fill and save are printed as differences of these marks.
    const qint64 tFill = total.elapsed();
    if (!book.saveAs(name)) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(book.errorString()));
        return 1;
    }
    const qint64 tAll = total.elapsed();
    // 15 cells per row: 5 texts, 7 numbers and 3 numeric texts.
    std::printf("cells written: %d (%d rows x %d columns)\n", rows * cols, rows, cols);
    std::printf("open %lld ms, fill %lld ms, save %lld ms, total %lld ms\n", tOpen, tFill - tOpen, tAll - tFill, tAll);
    std::printf("workbook size: %lld bytes\n", QFileInfo(name).size());
    std::printf("peak memory (VmHWM): %.1f MB\n", bench::statusKb("VmHWM:") / 1024.0);

    // The first document is destroyed here, so the second open starts from the saved file alone.
    owner.reset();
    // the next calculation opens the filled workbook again
    QElapsedTimer again;
    again.start();
    QXlsx::Document reopened(name);
    if (reopened.loadFailed() || !reopened.selectSheet(QStringLiteral("ТСН"))) {
        std::fprintf(stderr, "reopen failed: %s\n", qPrintable(reopened.errorString()));
        return 1;
    }
    const qint64 tReopen = again.elapsed();
    // A single changed cell, so the save that follows measures rewriting the large workbook for a
    // small edit.
    reopened.write(6, 8, 1.0, fmtLRT);
    if (!reopened.saveAs(name))
        return 1;
    std::printf("reopen %lld ms, write and save again %lld ms\n", tReopen, again.elapsed() - tReopen);
    std::printf("peak memory (VmHWM) after reopening: %.1f MB\n", bench::statusKb("VmHWM:") / 1024.0);
    return 0;
}
