// A long report page on paper: what the PDF holds (read back with poppler's
// pdftohtml: texts per page, with their places and boldness), rows kept
// whole across page breaks, the progress window and its stop button, and
// the preview window.
#include "htmlview.h"
#include "pageprinter.h"
#include "pagetable.h"

#include "PK_ras.h"
#include "core/globals.h"
#include "core/htmlrows.h"
#include "modalanswer.h"
#include "testdir.h"
#include "waitlimit.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "windowfit.h"

namespace {

const QString kAo = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");
const QString kNob = QStringLiteral("Южные ЭС");

// One word of a PDF page as poppler reads it: its place and whether it is
// set in a bold font.
struct PdfWord {
    double left = 0, right = 0, top = 0, bottom = 0;
    QString text;
    bool bold = false;
    double centre() const { return (left + right) / 2; }
    double middle() const { return (top + bottom) / 2; }
};
using PdfPage = QVector<PdfWord>;

QByteArray poppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// The words of every page (pdftotext), marked bold where pdftohtml reads
// them in a bold font.
QVector<PdfPage> readPdf(const QString &file)
{
    QVector<PdfPage> pages;
    QXmlStreamReader words(poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}));
    while (!words.atEnd()) {
        words.readNext();
        if (!words.isStartElement())
            continue;
        if (words.name() == QLatin1String("page")) {
            pages.append(PdfPage());
        } else if (words.name() == QLatin1String("word") && !pages.isEmpty()) {
            PdfWord w;
            w.left = words.attributes().value(QLatin1String("xMin")).toDouble();
            w.right = words.attributes().value(QLatin1String("xMax")).toDouble();
            w.top = words.attributes().value(QLatin1String("yMin")).toDouble();
            w.bottom = words.attributes().value(QLatin1String("yMax")).toDouble();
            w.text = words.readElementText();
            pages.last().append(w);
        }
    }
    QVector<QSet<QString>> bold(pages.size());
    QXmlStreamReader html(poppler(QStringLiteral("pdftohtml"),
                                  {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), QStringLiteral("-q"), file}));
    int page = -1;
    while (!html.atEnd()) {
        html.readNext();
        if (html.isStartElement() && html.name() == QLatin1String("page"))
            ++page;
        else if (html.isStartElement() && html.name() == QLatin1String("b") && page >= 0 && page < bold.size())
            for (const QString &w : html.readElementText(QXmlStreamReader::IncludeChildElements).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                bold[page].insert(w);
    }
    for (int k = 0; k < pages.size(); ++k)
        for (PdfWord &w : pages[k])
            w.bold = bold.at(k).contains(w.text);
    return pages;
}

QString pageText(const PdfPage &page)
{
    QStringList words;
    for (const PdfWord &w : page)
        words << w.text;
    return words.join(QLatin1Char(' '));
}

// The last word `text` on the page above `below` (the whole page when 0).
const PdfWord *find(const PdfPage &page, const QString &text, double below = 0)
{
    const PdfWord *found = nullptr;
    for (const PdfWord &w : page)
        if (w.text == text && (below <= 0 || w.top < below))
            found = &w;
    return found;
}

// Every row of a long corona page carries its number in two words of its
// line name ("Н0001", "К0001"), which the name column wraps.
QString lineName(int i)
{
    return QStringLiteral("Линия Н%1 Северная К%1").arg(i, 4, 10, QLatin1Char('0'));
}

core::ReportPage coronaPage(int n)
{
    const QStringList types = {QStringLiteral("110ст"), QStringLiteral("220жб/2ц"), QStringLiteral("330/2пр")};
    core::Rows rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringList{lineName(i), i % 2 ? QStringLiteral("110") : QStringLiteral("220"),
                            QString::number(120 + i % 200), QString::number(1 + i % 90), QString::number(1 + i % 3),
                            i % 3 ? QStringLiteral("0") : QStringLiteral("12.5"), QStringLiteral("3"),
                            QStringLiteral("0"), types.at(i % 3), QString::number(i % 4)};
    const corona::Result res = corona::PK_ras(rows, 5, 2024, pk_zona);
    return corona::reportPage(rows, res, 5, 2024);
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftohtml")).isEmpty();
}

// The data rows of a test run in both orientations of the page.
void orientations()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("portrait") << int(QPageLayout::Portrait);
    QTest::newRow("landscape") << int(QPageLayout::Landscape);
}

int tempPrints()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("tavel-print-*")}, QDir::Files).size();
}

} // namespace

class TstPagePrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        core::initProcessGlobals();
        installWindowFit(qApp); // as the program does
    }

    // A 2,000-row corona page printed to PDF from the viewer, a cell edited:
    // the headings once, the header rows on every page (bold, the losses'
    // caption over its three columns), every row once and whole on one page
    // (the edited one as edited), and each total row with its figures.
    void long_page_on_paper_data() { orientations(); }
    void long_page_on_paper()
    {
        QFETCH(int, orientation);
        if (!havePoppler())
            QSKIP("pdftohtml (poppler-utils) is not installed");
        TestDir dir;
        const int n = 2000, edited = 1234;
        const core::ReportPage page = coronaPage(n);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        QVERIFY(view.pageTable());
        QAbstractItemModel *m = view.pageTable()->model();
        QVERIFY(m->setData(m->index(2 + edited - 1, 1), QStringLiteral("Правка пользователя"), Qt::EditRole));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Orientation(orientation));
        printer.setOutputFileName(dir.file(QStringLiteral("page.pdf")));
        QVERIFY(view.printDocument(&printer));
        const QVector<PdfPage> pdf = readPdf(dir.file(QStringLiteral("page.pdf")));
        QVERIFY2(pdf.size() > 10, qPrintable(QString::number(pdf.size())));

        static const QRegularExpression token(QStringLiteral("^[НК]\\d{4}$"));
        QHash<QString, QVector<int>> where;
        for (int k = 0; k < pdf.size(); ++k) {
            const PdfPage &p = pdf.at(k);
            const QString text = pageText(p);
            QCOMPARE(text.count(QStringLiteral("Расчетный период: май 2024 года")), k == 0 ? 1 : 0);
            // Numbered from 1 below the table.
            const PdfWord *lowest = &p.first();
            for (const PdfWord &w : p)
                lowest = w.top > lowest->top ? &w : lowest;
            QCOMPARE(lowest->text, QString::number(k + 1));
            for (const QString &head : {QStringLiteral("Влажность,"), QStringLiteral("Конструк-"), QStringLiteral("мин."),
                                        QStringLiteral("средн."), QStringLiteral("макс.")}) {
                const PdfWord *w = find(p, head);
                QVERIFY2(w && w->bold, qUtf8Printable(QStringLiteral("page %1: %2").arg(k + 1).arg(head)));
            }
            // The caption of the losses stands over their three columns.
            const PdfWord *least = find(p, QStringLiteral("мин.")), *most = find(p, QStringLiteral("макс."));
            const PdfWord *losses = find(p, QStringLiteral("Потери"), least->top);
            QVERIFY2(losses && losses->bold, qPrintable(QString::number(k + 1)));
            QVERIFY2(losses->centre() > least->right && losses->centre() < most->left,
                     qPrintable(QStringLiteral("page %1: the caption does not span the columns").arg(k + 1)));
            for (const PdfWord &w : p) {
                const QRegularExpressionMatch match = token.match(w.text);
                if (match.hasMatch()) {
                    where[match.captured(0)] << k;
                    QVERIFY2(!w.bold, qUtf8Printable(w.text));
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            const QVector<int> first = where.value(QStringLiteral("Н") + number);
            const QVector<int> last = where.value(QStringLiteral("К") + number);
            if (i == edited) {
                QVERIFY(first.isEmpty() && last.isEmpty());
                continue;
            }
            QVERIFY2(first.size() == 1 && first == last,
                     qPrintable(QStringLiteral("row %1 on pages %2 / %3").arg(i).arg(first.size()).arg(last.size())));
        }
        int editedSeen = 0;
        for (const PdfPage &p : pdf)
            editedSeen += pageText(p).count(QStringLiteral("Правка"));
        QCOMPARE(editedSeen, 1);

        // The total rows: each label on the page of its three figures.
        for (const QString &label : {QStringLiteral("Всего:"), QStringLiteral("В линиях 110-154 кВ:"),
                                     QStringLiteral("В линиях 220-330 кВ:")}) {
            int at = -1;
            for (int i = 0; i < page.rows.size(); ++i)
                if (page.rows.at(i).contains(label))
                    at = i;
            QVERIFY(at > 0 && at + 8 < page.rows.size());
            int on = -1;
            for (int k = 0; k < pdf.size(); ++k)
                if (pageText(pdf.at(k)).contains(label)) {
                    QCOMPARE(on, -1);
                    on = k;
                }
            QVERIFY2(on >= 0, qPrintable(label));
            for (int f : {2, 5, 8})
                QVERIFY2(find(pdf.at(on), page.rows.at(at + f).trimmed()),
                         qPrintable(label + QLatin1Char(' ') + page.rows.at(at + f)));
        }
    }

    // Rows kept whole on pages too small for them: a row higher than a whole
    // page is cut only between lines of text (every word printed once), rows
    // that a cell spans stay on one page, every page starts with the header
    // row, nothing runs past the page's body.
    void rows_stay_whole_data() { orientations(); }
    void rows_stay_whole()
    {
        QFETCH(int, orientation);
        if (!havePoppler())
            QSKIP("pdftohtml (poppler-utils) is not installed");
        TestDir dir;
        const int rows = 120, tallRow = 50, spanFrom = 80, spanRows = 6;
        QString words;
        for (int w = 1; w <= 400; ++w)
            words += QStringLiteral(" слово%1").arg(w, 3, 10, QLatin1Char('0'));
        QStringList pieces{QStringLiteral("<table border='1'>\n<tr><th>N</th><th>Текст</th><th>Значение</th>")};
        for (int r = 1; r <= rows; ++r) {
            QString row = QStringLiteral("<tr>");
            if (r < spanFrom || r >= spanFrom + spanRows)
                row += QStringLiteral("<td>%1</td>").arg(r);
            else if (r == spanFrom)
                row += QStringLiteral("<td rowspan=\"%1\">Группа</td>").arg(spanRows);
            row += QStringLiteral("<td>строка%1%2</td><td>%3</td>")
                       .arg(r, 3, 10, QLatin1Char('0'))
                       .arg(r == tallRow ? words : QString())
                       .arg(r);
            pieces << row;
        }
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QCOMPARE(grid.headerRows(), 1);

        QPdfWriter writer(dir.file(QStringLiteral("rows.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setPageOrientation(QPageLayout::Orientation(orientation));
        writer.setResolution(300);
        PagePrinter printer(grid, nullptr);
        QCOMPARE(printer.print(&writer), PagePrinter::Result::Printed);

        // The layout: header row first, everything inside the body, each row
        // whole once except the tall one, which is cut into parts in order.
        const QVector<PagePrinter::Page> &pages = printer.pages();
        QVector<int> placed(grid.rows(), 0);
        int tallLines = 0, spanPage = -1;
        for (int k = 0; k < pages.size(); ++k) {
            const QVector<PagePrinter::Placed> &on = pages.at(k).rows;
            QVERIFY(!on.isEmpty());
            QCOMPARE(on.first().row, 0);
            for (const PagePrinter::Placed &p : on) {
                QVERIFY2(p.top + p.height <= printer.body().height() + 0.01, qPrintable(QString::number(p.row)));
                if (p.row == 0)
                    continue;
                if (p.row == tallRow) {
                    QCOMPARE(p.fromLine, tallLines);
                    tallLines += p.lines;
                    continue;
                }
                QCOMPARE(p.lines, -1);
                ++placed[p.row];
                if (p.row >= spanFrom && p.row < spanFrom + spanRows) {
                    QVERIFY(spanPage < 0 || spanPage == k);
                    spanPage = k;
                }
            }
        }
        for (int r = 1; r < grid.rows(); ++r)
            if (r != tallRow)
                QCOMPARE(placed.at(r), 1);
        const int tallCell = grid.cellAt(tallRow, 1);
        QCOMPARE(tallLines, printer.cellLineCount(tallCell));
        QVERIFY(tallLines > 40);

        // On paper: every word of the tall row once, every row's text once.
        const QVector<PdfPage> pdf = readPdf(dir.file(QStringLiteral("rows.pdf")));
        QCOMPARE(pdf.size(), pages.size());
        QString all;
        for (const PdfPage &p : pdf)
            all += pageText(p) + QLatin1Char('\n');
        for (int w = 1; w <= 400; ++w)
            QCOMPARE(all.count(QStringLiteral("слово%1").arg(w, 3, 10, QLatin1Char('0'))), 1);
        for (int r = 1; r <= rows; ++r)
            QCOMPARE(all.count(QStringLiteral("строка%1").arg(r, 3, 10, QLatin1Char('0'))), 1);
        // The cell over the rows they tie stands in their middle.
        const PdfPage &spanned = pdf.at(spanPage);
        const PdfWord *group = find(spanned, QStringLiteral("Группа"));
        const PdfWord *first = find(spanned, QStringLiteral("строка%1").arg(spanFrom, 3, 10, QLatin1Char('0')));
        const PdfWord *last = find(spanned, QStringLiteral("строка%1").arg(spanFrom + spanRows - 1, 3, 10, QLatin1Char('0')));
        QVERIFY(group && first && last);
        QVERIFY2(std::abs(group->middle() - (first->middle() + last->middle()) / 2) < 2,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(group->middle()).arg(first->middle()).arg(last->middle())));
    }

    // The first rows below the page's headings: a row (or rows a cell ties
    // together) higher than the room left under the headings but not higher
    // than a page goes whole to page 2, under its header row; page 1 holds
    // the headings alone.
    void first_rows_whole_below_the_headings_data()
    {
        QTest::addColumn<bool>("spanned");
        QTest::newRow("one row") << false;
        QTest::newRow("rows a cell spans") << true;
    }
    void first_rows_whole_below_the_headings()
    {
        QFETCH(bool, spanned);
        if (!havePoppler())
            QSKIP("pdftohtml (poppler-utils) is not installed");
        TestDir dir;
        QTextDocument headings;
        headings.setHtml(QStringLiteral("<h2 align='center'>Потери на корону<br>%1 %2 (01.06.2024 10:00:00)</h2>"
                                        "<h2 align='center'>Расчетный период: май 2024 года</h2>")
                             .arg(kNob, kAo));
        // The first row's text: `lines` lines "строка01", "строка02", ...;
        // with a span its number stands over it and the row after it.
        auto table = [spanned](int lines) {
            QStringList text;
            for (int i = 1; i <= lines; ++i)
                text << QStringLiteral("строка%1").arg(i, 2, 10, QLatin1Char('0'));
            QStringList pieces{QStringLiteral("<table border='1'>\n<tr><th>N</th><th>Текст</th><th>Значение</th>")};
            pieces << QStringLiteral("<tr><td%1>1</td><td>%2</td><td>1</td>")
                          .arg(spanned ? QStringLiteral(" rowspan='2'") : QString(), text.join(QStringLiteral("<br>")));
            if (spanned)
                pieces << QStringLiteral("<tr><td>связанная</td><td>2</td>");
            for (int r = 3; r <= 20; ++r)
                pieces << QStringLiteral("<tr><td>%1</td><td>ниже%1</td><td>%1</td>").arg(r);
            PageGrid grid;
            grid.read(pieces);
            return grid;
        };
        const int block = spanned ? 2 : 1; // the data rows that stay together

        QPdfWriter writer(dir.file(QStringLiteral("first.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setResolution(300);
        // The most lines the block may have to fit on a page with the header
        // row: measured on pages without headings, where it stands first.
        int lines = 0;
        qreal blockBottom = 0; // its bottom below the header row
        for (int k = 1; k < 200; ++k) {
            const PageGrid grid = table(k);
            PagePrinter probe(grid, nullptr);
            QVERIFY(probe.layout(&writer));
            const QVector<PagePrinter::Placed> &on = probe.pages().first().rows;
            if (on.size() < 1 + block || on.at(block).lines != -1)
                break;
            lines = k;
            blockBottom = on.at(block).top + on.at(block).height;
        }
        QVERIFY(lines > 1);

        const PageGrid grid = table(lines);
        PagePrinter printer(grid, &headings);
        QCOMPARE(printer.print(&writer), PagePrinter::Result::Printed);
        const QVector<PagePrinter::Page> &pages = printer.pages();
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages.first().headingsHeight + blockBottom > printer.body().height(),
                 "the block fits below the headings");

        // On paper: page 1 the headings alone, page 2 the header row and every
        // line of the block.
        const QVector<PdfPage> pdf = readPdf(dir.file(QStringLiteral("first.pdf")));
        QCOMPARE(pdf.size(), pages.size());
        const QString first = pageText(pdf.at(0)), second = pageText(pdf.at(1));
        QVERIFY2(first.contains(QStringLiteral("Расчетный период: май 2024 года")), qUtf8Printable(first));
        QVERIFY2(!first.contains(QStringLiteral("строка")) && !first.contains(QStringLiteral("Значение")), qUtf8Printable(first));
        QVERIFY(find(pdf.at(1), QStringLiteral("Значение")));
        for (int i = 1; i <= lines; ++i)
            QVERIFY2(find(pdf.at(1), QStringLiteral("строка%1").arg(i, 2, 10, QLatin1Char('0'))), qUtf8Printable(second));
        if (spanned)
            QVERIFY(find(pdf.at(1), QStringLiteral("связанная")));
        // Laid out so: nothing of the table on page 1, the block whole on page 2.
        QVERIFY(pages.first().rows.isEmpty());
        QVERIFY(pages.at(1).rows.size() > block);
        for (int k = 0; k <= block; ++k) {
            QCOMPARE(pages.at(1).rows.at(k).row, k);
            QCOMPARE(pages.at(1).rows.at(k).lines, -1);
        }
    }

    // The stop button of the progress window (answered from a timer) stops
    // the printing: the older PDF stays as it was, no temporary file is
    // left, the page keeps its cells. In the preview it closes the preview.
    void progress_window_stops_printing_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("to PDF") << false;
        QTest::newRow("preview") << true;
    }
    void progress_window_stops_printing()
    {
        QFETCH(bool, preview);
        TestDir dir;
        const core::ReportPage page = coronaPage(2000);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        QVERIFY(view.pageTable());
        const QString before = view.pageTable()->model()->index(500, 1).data().toString();
        QVERIFY(TestDir::writeAll(QStringLiteral("page.pdf"), "old"));
        const int temps = tempPrints();

        // The progress window is stopped as soon as it shows; a preview left
        // open is closed after a while, and that fails the test.
        QStringList titles;
        QString label;
        bool previewLeft = false;
        QElapsedTimer since;
        QTimer poll;
        poll.setInterval(15);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *progress = qobject_cast<QProgressDialog *>(w)) {
                    if (!progress->wasCanceled()) {
                        titles << progress->windowTitle();
                        label = progress->labelText();
                        progress->findChild<QPushButton *>()->click();
                        since.start();
                    }
                } else if (auto *d = qobject_cast<QPrintPreviewDialog *>(w)) {
                    if (since.isValid() && since.elapsed() > kWaitLimitMs) {
                        previewLeft = true;
                        d->reject();
                    }
                }
            }
        });
        poll.start();
        if (preview) {
            QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
            QVERIFY(!previewLeft);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.file(QStringLiteral("page.pdf")));
            QVERIFY(!view.printDocument(&printer));
        }
        poll.stop();
        QCOMPARE(titles, QStringList{QStringLiteral("Печать")});
        QVERIFY2(label.startsWith(QStringLiteral("Подготовлено страниц: ")) || label == QStringLiteral("Разметка страниц…"),
                 qPrintable(label));
        QCOMPARE(TestDir::readAll(QStringLiteral("page.pdf")), QByteArray("old"));
        QCOMPARE(tempPrints(), temps);
        QCOMPARE(view.pageTable()->model()->index(500, 1).data().toString(), before);
    }

    // A PDF that cannot take its name (a folder stands there): the user is
    // told why in Russian, the folder stays, no temporary print is left.
    void pdf_refused_with_its_reason_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("long page, table") << 600;
        QTest::newRow("short page, text") << 3;
    }
    void pdf_refused_with_its_reason()
    {
        QFETCH(int, rows);
        TestDir dir;
        const core::ReportPage page = coronaPage(rows);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        QCOMPARE(view.pageTable() != nullptr, rows > 150);
        const QString target = dir.file(QStringLiteral("page.pdf"));
        QVERIFY(QDir().mkdir(target));
        const int temps = tempPrints();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        QVERIFY(!view.printDocument(&printer));
        QList<ModalSeen> boxes; // the long page's progress window aside
        for (const ModalSeen &m : ans.seen())
            if (m.className == QLatin1String("QMessageBox"))
                boxes << m;
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("Ошибка"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("Не удалось записать файл \"%1\".\nПричина: это папка, а не файл.")
                                            .arg(QDir::toNativeSeparators(target)));
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(tempPrints(), temps);
    }

    // Stopped through the printer's own progress: no page after the stop.
    void stops_between_pages()
    {
        if (!havePoppler())
            QSKIP("pdftohtml (poppler-utils) is not installed");
        TestDir dir;
        const core::ReportPage page = coronaPage(600);
        QStringList pieces{QStringLiteral("<table>\n<tr>\n")};
        pieces += page.rows;
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QPdfWriter writer(dir.file(QStringLiteral("stop.pdf")));
        PagePrinter printer(grid, nullptr);
        QVector<int> told;
        const PagePrinter::Result result = printer.print(&writer, [&told](int done, int total) {
            if (total > 0)
                told << done;
            return done < 2 || total == 0;
        });
        QCOMPARE(result, PagePrinter::Result::Stopped);
        QVERIFY(printer.pages().size() > 3);
        QCOMPARE(told, QVector<int>({0, 1, 2}));
        QCOMPARE(readPdf(dir.file(QStringLiteral("stop.pdf"))).size(), 2);
    }

    // The preview of a long page: it opens showing its whole toolbar inside
    // the screen's free area, shows the pages, and lays them out again when
    // the page is turned to landscape.
    void preview_of_a_long_page()
    {
        TestDir dir;
        const core::ReportPage page = coronaPage(1500);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        QVERIFY(view.pageTable());
        int portrait = 0, landscape = 0, hiddenTools = -1;
        QRect frame;
        bool done = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            QPrintPreviewDialog *dialog = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                    return; // still making the pages
                else if (auto *d = qobject_cast<QPrintPreviewDialog *>(w))
                    dialog = d->isVisible() ? d : dialog;
            if (!dialog || done)
                return;
            done = true;
            frame = dialog->frameGeometry();
            QToolBar *bar = dialog->findChild<QToolBar *>();
            hiddenTools = 0;
            for (QAction *a : bar->actions())
                if (QWidget *tool = bar->widgetForAction(a))
                    hiddenTools += tool->isVisible() ? 0 : 1;
            if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
                hiddenTools += more->isVisible() ? 1 : 0;
            auto *widget = dialog->findChild<QPrintPreviewWidget *>();
            portrait = widget->pageCount();
            widget->setLandscapeOrientation();
            landscape = widget->pageCount();
            dialog->reject();
        });
        poll.start();
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        QVERIFY(done);
        QCOMPARE(hiddenTools, 0);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                           .arg(frame.width()).arg(frame.height())));
        QVERIFY(portrait > 10);
        QVERIFY2(landscape > 0 && landscape != portrait, qPrintable(QStringLiteral("%1 %2").arg(portrait).arg(landscape)));
    }

    // Printing has no keyboard shortcut: Ctrl+P opens nothing.
    void no_print_shortcut()
    {
        TestDir dir;
        ModalAnswerer modal;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Без сочетания"), QString(), {QStringLiteral("<td>1</td>")}, QStringLiteral("html"));
        view.setWindowModality(Qt::NonModal);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.findChild<QPushButton *>(QStringLiteral("PreviewButton"))->shortcut().isEmpty());
        QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
        QTest::qWait(100);
        QCOMPARE(modal.seen().size(), 0);
    }

    // A line name with a line or paragraph separator, line ends or tabs
    // wider than its column, printed: every line of it on paper as the page
    // shows it, between the rows above and below (none printed over them).
    void separators_printed_whole_data()
    {
        QTest::addColumn<QString>("name"); // as the input file gives it
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("lines"); // -1: as the column's width gives
        const QStringList words{QStringLiteral("ПС"), QStringLiteral("А"), QStringLiteral("№20")};
        QTest::newRow("line separator") << QStringLiteral("ПС А\u2028№20") << words << 2;
        QTest::newRow("paragraph separator") << QStringLiteral("ПС А\u2029№20") << words << 2;
        QTest::newRow("carriage return, line end")
            << QStringLiteral("ПС А\r\n№20") << QStringList{QStringLiteral("ПС"), QStringLiteral("А№20")} << 1;
        QTest::newRow("tabs wider than the column") << QStringLiteral("ПС\t\t\t\t\t\t\t\t\tN20")
                                                    << QStringList{QStringLiteral("ПС"), QStringLiteral("N20")} << -1;
    }
    void separators_printed_whole()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QFETCH(int, lines);
        if (!havePoppler())
            QSKIP("pdftohtml (poppler-utils) is not installed");
        TestDir dir;
        const int rows = 12, at = 6;
        QStringList pieces{QStringLiteral("<table border='1'>\n<tr><th>N</th><th>Линия</th><th>Метка</th>")};
        for (int r = 1; r <= rows; ++r) {
            pieces << QStringLiteral("<tr><td>%1</td>").arg(r);
            core::addCell(pieces, r == at ? core::htmlEscape(name) : QStringLiteral("ПС-%1").arg(r));
            pieces << QStringLiteral("<td>метка%1</td>").arg(r, 2, 10, QLatin1Char('0'));
        }
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QPdfWriter writer(dir.file(QStringLiteral("lines.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setResolution(300);
        PagePrinter printer(grid, nullptr);
        QCOMPARE(printer.print(&writer), PagePrinter::Result::Printed);

        const QVector<PdfPage> pdf = readPdf(dir.file(QStringLiteral("lines.pdf")));
        QCOMPARE(pdf.size(), 1);
        const PdfPage &page = pdf.first();
        const PdfWord *above = find(page, QStringLiteral("метка%1").arg(at - 1, 2, 10, QLatin1Char('0')));
        const PdfWord *below = find(page, QStringLiteral("метка%1").arg(at + 1, 2, 10, QLatin1Char('0')));
        QVERIFY(above && below);
        QVector<double> tops;
        for (const QString &word : words) {
            const PdfWord *w = find(page, word);
            QVERIFY2(w, qUtf8Printable(word + QStringLiteral(": ") + pageText(page)));
            QVERIFY2(w->top >= above->bottom && w->bottom <= below->top,
                     qUtf8Printable(QStringLiteral("%1 at %2-%3, the rows' texts at %4 and %5")
                                        .arg(word).arg(w->top).arg(w->bottom).arg(above->bottom).arg(below->top)));
            if (std::none_of(tops.begin(), tops.end(), [w](double t) { return std::abs(t - w->top) < 1; }))
                tops << w->top;
        }
        if (lines >= 0)
            QCOMPARE(tops.size(), lines);
    }
};

QTEST_MAIN(TstPagePrint)
#include "tst_pageprint.moc"
