// The report viewer: the page it writes (byte for byte, time stamp masked),
// where the page lands, what it shows, search, and the print preview.
#include "htmlview.h"
#include "pagetable.h"
#include "windowfit.h"

#include "core/globals.h"
#include "modalanswer.h"
#include "testdir.h"
#include "waitlimit.h"
#include "fulldisk.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTextCodec>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <dirent.h>

namespace {

// First argument of every viewer made here; the expected headings show it after the second
// argument, as in "<br>" + kNob + " " + kAo, so changing its text changes those comparisons too.
const QString kAo = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");
// Second constructor argument; on the one-table page it sits between the title's "<br>" and kAo in
// the heading, while the two-table page leaves it out of its heading.
const QString kNob = QStringLiteral("Южные ЭС");

// The page with its one time stamp replaced by "STAMP".
QString masked(const QByteArray &bytes)
{
    // Matches a parenthesised stamp of two digits, dot, two digits, dot, four digits, a space,
    // then three colon-separated pairs of digits; it is static so it is built once for all calls.
    static const QRegularExpression re(QStringLiteral("\\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\)"));
    QString text = QString::fromUtf8(bytes);
    // Counting first means a page with no stamp or two stamps comes back as "<0 time stamps>" or
    // "<2 time stamps>", so a QCOMPARE failure shows the count instead of a half-masked page.
    const int stamps = text.count(re);
    if (stamps != 1)
        return QStringLiteral("<%1 time stamps>").arg(stamps);
    // The parentheses are part of the match and are written back, so expected pages spell the
    // stamp as " (STAMP)" with the space kept from the heading.
    return text.replace(re, QStringLiteral("(STAMP)"));
}

// The head as the pages write it after their title line: it closes the head and opens a plain
// body, before the caption headings are written.
const QString kHead = QStringLiteral(
    "<meta name='qrichtext' content='1' />\n"
    "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8' />\n"
    "<style type='text/css'>p, li { white-space: pre-wrap; } </style>\n"
    "</head>\n"
    "<body>\n");
// Every expected page carries this second, styled body tag after its caption headings and before
// its first table, so both body tags appear in one page.
const QString kBodyStyle = QStringLiteral(
    "<body style = 'font-size:11pt; font-weight:400; font-style:normal; text-decoration:none; "
    "background-color: #FFFFDF'>\n");

// Raw names (bytes) of the files in a directory.
QList<QByteArray> rawNames(const QString &dir)
{
    QList<QByteArray> out;
    // opendir and readdir give the names as stored bytes, with no decoding by Qt, so file_name can
    // tell a UTF-8 name from a locale-encoded one; QFile::encodeName turns the path into the local
    // 8-bit form that opendir needs.
    DIR *d = opendir(QFile::encodeName(dir).constData());
    // A directory that cannot be opened yields an empty list, which then fails the one-entry
    // comparisons in file_name.
    if (!d)
        return out;
    while (dirent *e = readdir(d)) {
        const QByteArray n(e->d_name);
        // readdir also lists the directory itself and its parent; dropping them leaves only real
        // entries, and their order does not matter because each caller expects exactly one.
        if (n != "." && n != "..")
            out << n;
    }
    // Closed only on the path where opendir succeeded, after the loop has read every entry.
    closedir(d);
    return out;
}

QStringList sampleRows()
{
    // The first string has no "<tr>" because the page itself writes "<tr>\n" right after the table
    // tag; the value "12.50" is what later tests look for in the page source, in the shown text
    // and in printed output.
    return {QStringLiteral("<th>N п/п</th><th>Составляющая</th>"), QStringLiteral("<tr><td>1.</td><td>Альфа</td>"),
            s3, QStringLiteral("12.50"), s2, QStringLiteral("</tr>\n")};
}

// A long page's name cell as shown and as the page writes it.
QString name(int i)
{
    // How a name cell reads once the page is parsed, for example "ПС-7 & Ко" for i = 7;
    // long_page_shows_every_row_once compares table cells against this.
    return QStringLiteral("ПС-%1 & Ко").arg(i);
}
QString nameHtml(int i)
{
    // The same cell as written into the page, with "&" escaped, for example "ПС-7 &amp; Ко";
    // search_walks_the_table matches rows by this spelling when it swaps in its marked cells.
    return QStringLiteral("ПС-%1 &amp; Ко").arg(i);
}

// A long page as a module writes it: two header rows (spans over rows and
// columns, a line break), n data rows of value cells, a total row.
QStringList longRows(int n)
{
    // The first header row has no leading "<tr>", which the page supplies. Two cells span two rows
    // and "dW" spans three columns, so the table is 2 + 3 = 5 columns wide, and the "<br>" becomes
    // a line break inside the cell.
    QStringList rows{QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование<br>подстанции</th>"
                                    "<th colspan=\"3\">dW</th>"),
                     QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>")};
    // Data row i holds its number, its name, then the values i.00, i.25 and i.50 in columns 2 to
    // 4; tests read column 3 expecting "i.25".
    for (int i = 1; i <= n; ++i) {
        rows << QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(i).arg(nameHtml(i));
        for (const QString &v : {QStringLiteral("%1.00").arg(i), QStringLiteral("%1.25").arg(i), QStringLiteral("%1.50").arg(i)})
            rows << s3 << v << s2;
        rows << QStringLiteral("</tr>\n");
    }
    // The total row's label spans two columns and starts with "<br>", so it is shown as "\nВсего:"
    // with the spaces trimmed. For n = 1200 the model then has 2 header rows + 1200 + 1 = 1203
    // rows, and the total is at row 1202.
    rows << QStringLiteral("<tr><th colspan=\"2\"><br> Всего: </th>") << s3 << QStringLiteral("720300.00") << s2 << s3
         << QStringLiteral("720600.00") << s2 << s3 << QStringLiteral("720900.00") << s2 << QStringLiteral("</tr>\n");
    return rows;
}

} // namespace

// Each private slot is one test; slots ending in _data supply the rows for the slot of the same
// name, which reads them with QFETCH.
class TstHtmlView : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test, so every viewer built afterwards finds the process-wide setup
    // already done.
    void initTestCase() { core::initProcessGlobals(); }
    // Cleared before every test, so a file_name or unwritable_page_named_as_read row that sets it
    // does not carry into the next test.
    void init() { os.clear(); }
    // Leaves it empty after the last test as well.
    void cleanupTestCase() { os.clear(); }

    // Three cases: a period caption, no period (empty string), and a page with no rows at all.
    void page_one_table_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("with period") << QStringLiteral("май 2024 года") << sampleRows();
        QTest::newRow("no period") << QString() << sampleRows();
        QTest::newRow("no rows") << QStringLiteral("год 2024 года") << QStringList();
    }
    void page_one_table()
    {
        QFETCH(QString, period);
        QFETCH(QStringList, rows);
        TestDir dir;
        // A viewer with no parent; until HtmlBody runs, its window title is still "Dialog".
        HtmlView view(kAo, kNob, nullptr);
        QCOMPARE(view.windowTitle(), QStringLiteral("Dialog"));
        // The "html" kind writes the page to a file and shows it rendered; plain_text_kind shows
        // what the "text" kind does instead.
        view.HtmlBody(QStringLiteral("Потери в БСК"), period, rows, QStringLiteral("html"));

        // Built in the page's own order: title, kHead, then the heading with title, kNob, kAo and
        // the masked stamp.
        QString expected = QStringLiteral("<html>\n<head>\n<title>Потери в БСК</title>\n") + kHead
                           + QStringLiteral("<caption><h2 align = 'center'>Потери в БСК<br>Южные ЭС ") + kAo
                           + QStringLiteral(" (STAMP)</h2>\n");
        // The period caption is written only when the period is non-empty, so the "no period" row
        // expects no such line.
        if (!period.isEmpty())
            expected += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + period
                        + QStringLiteral("</h2>\n");
        // The single table is 100% wide, opens with "<tr>\n", and takes the rows joined with no
        // separator; this page writes no closing "</table>" before "</body>".
        expected += kBodyStyle
                    + QStringLiteral("<table border='1' bgcolor='#DEECFC' align='center' width='100%' cellspacing='0' "
                                     "cellpadding ='2'>\n<tr>\n")
                    + rows.join(QString()) + QStringLiteral("</body>\n</html>\n");
        // The page is named after its title with ".html" appended, relative to the working
        // directory.
        QCOMPARE(view.pageFile(), QStringLiteral("Потери в БСК.html")); // the writer is done
        const QByteArray bytes = TestDir::readAll(QStringLiteral("Потери в БСК.html"));
        // The file must not begin with the UTF-8 byte order mark; only the bytes after the stamp
        // masking are compared.
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        QCOMPARE(masked(bytes), expected);
        // The source the viewer reports is the exact file content, stamp included, decoded as
        // UTF-8.
        QCOMPARE(view.pageSource(), QString::fromUtf8(bytes));
        // After HtmlBody the window title is the page title rather than "Dialog".
        QCOMPARE(view.windowTitle(), QStringLiteral("Потери в БСК"));
        // Reading the file back leaves the reported name unchanged.
        QCOMPARE(view.pageFile(), QStringLiteral("Потери в БСК.html"));
    }

    void page_two_tables_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("rows1");
        QTest::addColumn<QStringList>("rows2");
        // A second table of one total line; the "empty" row passes no period and two empty lists.
        QTest::newRow("filled") << QStringLiteral("Январь-Март 2024 года") << sampleRows()
                                << QStringList{QStringLiteral("<tr><td>Всего</td>"), s3, QStringLiteral("1.00"), s2};
        QTest::newRow("empty") << QString() << QStringList() << QStringList();
    }
    void page_two_tables()
    {
        QFETCH(QString, period);
        QFETCH(QStringList, rows1);
        QFETCH(QStringList, rows2);
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        // HtmlBody3 takes two row lists and writes two tables into one page.
        view.HtmlBody3(QStringLiteral("Суммарные потери"), period, rows1, rows2, QStringLiteral("html"));

        // Both tables use the same tag, 80% wide rather than the one-table page's 100%.
        const QString table = QStringLiteral(
            "<table border='1' bgcolor='#DEECFC' align='center' width='80%' cellspacing='0' cellpadding ='2'>\n");
        // This page adds an h1 caption before the h2 one, and its h2 has kAo but no kNob.
        QString expected = QStringLiteral("<html>\n<head>\n<title>Суммарные потери</title>\n") + kHead
                           + QStringLiteral("<caption><h1 align = 'center'>Программа расчета потерь электроэнергии в "
                                            "оборудовании сетей и подстанций ТАВЕЛ-ст</h1>\n")
                           + QStringLiteral("<caption><h2 align = 'center'>Суммарные потери<br>") + kAo
                           + QStringLiteral(" (STAMP)</h2>\n");
        if (!period.isEmpty())
            expected += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + period
                        + QStringLiteral("</h2>\n");
        // Only the first table gets "<tr>\n" after its tag, and both are closed with "</table>";
        // with empty lists the two tables are written empty.
        expected += kBodyStyle + table + QStringLiteral("<tr>\n") + rows1.join(QString()) + QStringLiteral("</table>\n")
                    + table + rows2.join(QString()) + QStringLiteral("</table>\n</body>\n</html>\n");
        // The page file name follows the title here as well.
        QCOMPARE(view.pageFile(), QStringLiteral("Суммарные потери.html")); // the writer is done
        // The whole page is compared byte for byte after the stamp is masked.
        QCOMPARE(masked(TestDir::readAll(QStringLiteral("Суммарные потери.html"))), expected);
        QCOMPARE(view.windowTitle(), QStringLiteral("Суммарные потери"));
    }

    // What the viewer puts in itself is escaped; the rows are the caller's.
    void escapes_its_own_texts()
    {
        TestDir dir;
        // Both constructor texts carry characters that HTML treats as markup, so their escaping
        // can be seen in the heading.
        HtmlView view(QStringLiteral("A<B>"), QStringLiteral("ПЭС & Ко"), nullptr);
        // The title has <, >, a quote and &; the single row has raw markup that must pass through
        // as written.
        view.HtmlBody(QStringLiteral("ПС <\"Новая\"> & Ко"), QString(), {QStringLiteral("<td>x</td>")},
                      QStringLiteral("html"));
        const QString page = masked(TestDir::readAll(view.pageFile()));
        // In the title and heading, <, ", > and & become &lt;, &quot;, &gt; and &amp;.
        QVERIFY2(page.contains(QStringLiteral("<title>ПС &lt;&quot;Новая&quot;&gt; &amp; Ко</title>")), qPrintable(page));
        QVERIFY(page.contains(
            QStringLiteral("<h2 align = 'center'>ПС &lt;&quot;Новая&quot;&gt; &amp; Ко<br>ПЭС &amp; Ко A&lt;B&gt; (STAMP)")));
        // Rows are copied without escaping, so "<td>x</td>" appears as markup.
        QVERIFY(page.contains(QStringLiteral("<td>x</td>")));
        // The window title and the rendered text show the raw characters, since escaping applies
        // only to the written page.
        QCOMPARE(view.windowTitle(), QStringLiteral("ПС <\"Новая\"> & Ко"));
        QVERIFY(view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText().contains(
            QStringLiteral("ПС <\"Новая\"> & Ко")));
    }

    // Where the page lands, for plain and unsafe titles, on both naming paths.
    void file_name_data()
    {
        QTest::addColumn<QString>("osValue");
        QTest::addColumn<QString>("title");
        // The rows expect slashes, backslashes and NUL to become "_", a ".." at the start of the
        // name to become "__" while a later ".." stays, and a name to be cut so its UTF-8 form
        // fits 255 bytes.
        QTest::addColumn<QString>("name"); // the name the file system receives
        QTest::newRow("plain") << QString() << QStringLiteral("Итоги") << QStringLiteral("Итоги.html");
        QTest::newRow("plain linux") << QStringLiteral("linux") << QStringLiteral("ИТОГИ по ПС")
                                     << QStringLiteral("ИТОГИ по ПС.html");
        QTest::newRow("slash") << QStringLiteral("linux") << QStringLiteral("ПС 110/10 кВ")
                               << QStringLiteral("ПС 110_10 кВ.html");
        QTest::newRow("backslash") << QString() << QStringLiteral("ПС a\\b") << QStringLiteral("ПС a_b.html");
        QTest::newRow("climbing") << QStringLiteral("linux") << QStringLiteral("../../tmp/x")
                                  << QStringLiteral("___.._tmp_x.html");
        QTest::newRow("dot dot") << QString() << QStringLiteral("..") << QStringLiteral("__.html");
        QTest::newRow("nul") << QStringLiteral("linux") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                             << QStringLiteral("a_b.html");
        QTest::newRow("absolute") << QStringLiteral("linux") << QStringLiteral("/etc/passwd")
                                  << QStringLiteral("_etc_passwd.html");
        // 200 copies of a two-byte UTF-8 character cut to 125 give 250 bytes, plus 5 for ".html",
        // which makes 255 bytes, the usual name limit on Linux file systems.
        QTest::newRow("too long") << QStringLiteral("linux") << QString(200, QChar(0x0416))
                                  << QString(125, QChar(0x0416)) + QStringLiteral(".html");
    }
    void file_name()
    {
        QFETCH(QString, osValue);
        QFETCH(QString, title);
        QFETCH(QString, name);
        // Set before the viewer is built, so the viewer's naming sees this row's value.
        os = osValue;
        TestDir dir;
        // A subdirectory is made the working directory, so the check can tell whether the page
        // lands in the working directory or in the TestDir root.
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QDir::setCurrent(dir.file(QStringLiteral("sub")));
        // Records any modal box shown while it lives; none is expected, since every name here must
        // be writable.
        ModalAnswerer modal;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(title, QString(), sampleRows(), QStringLiteral("html"));
        QVERIFY(!view.pageFile().isEmpty()); // the writer is done
        QCOMPARE(modal.seen().size(), 0);

        // Exactly one file, in the working directory, under the expected bytes.
        const QByteArray raw = osValue == QLatin1String("linux") ? name.toUtf8() : name.toLocal8Bit();
        // Exactly one entry, with exactly these bytes, in the working directory.
        QCOMPARE(rawNames(dir.file(QStringLiteral("sub"))), QList<QByteArray>{raw});
        // Nothing was written beside "sub" in the parent directory, not even for the "climbing"
        // and "absolute" titles.
        QCOMPARE(rawNames(dir.path()), QList<QByteArray>{"sub"});
        // On the "linux" path the reported file is GetCrossFilePath of the name; otherwise it is
        // the bare name.
        if (osValue == QLatin1String("linux"))
            QCOMPARE(view.pageFile(), HtmlView::GetCrossFilePath(name));
        else
            QCOMPARE(view.pageFile(), name);
        // The written content matches the rows, whatever name the file received.
        QVERIFY(view.pageSource().contains(QStringLiteral("12.50")));
        // Puts the working directory back to the TestDir root before dir goes out of scope.
        QDir::setCurrent(dir.path());
    }

    void cross_file_path()
    {
        os = QStringLiteral("linux");
        TestDir dir;
        // Returns an absolute path under the current directory, as the prefix check below shows.
        const QString path = HtmlView::GetCrossFilePath(QStringLiteral("Ия.html"));
        QVERIFY(path.startsWith(QDir::currentPath() + QLatin1Char('/')));
        // The name as the locale code page reads its UTF-8 bytes: one character a byte.
        const QString name = path.mid(QDir::currentPath().size() + 1);
        // Each UTF-8 byte became one character: "Ия.html" has 7 characters but 2 + 2 + 5 = 9
        // bytes, so the name is 9 characters long.
        QCOMPARE(name.size(), QStringLiteral("Ия.html").toUtf8().size());
        // Encoding back through the locale gives the UTF-8 bytes again, one byte per character,
        // which holds only for a one-byte-per-character locale encoding.
        QCOMPARE(name.toLocal8Bit(), QStringLiteral("Ия.html").toUtf8());
    }

    void same_title_replaces_the_page()
    {
        TestDir dir;
        {
            // The first viewer lives in its own scope and is destroyed before the second one
            // writes.
            HtmlView view(kAo, kNob, nullptr);
            view.HtmlBody(QStringLiteral("Отчет"), QString(), {QStringLiteral("первый")}, QStringLiteral("html"));
        }
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Отчет"), QString(), {QStringLiteral("второй")}, QStringLiteral("html"));
        QVERIFY(!view.pageFile().isEmpty()); // the writer is done
        // The second page replaced the first one's content under the same name.
        const QString page = QString::fromUtf8(TestDir::readAll(QStringLiteral("Отчет.html")));
        QVERIFY(page.contains(QStringLiteral("второй")));
        QVERIFY(!page.contains(QStringLiteral("первый")));
        // One file in all, hidden ones counted, so no copy or temporary file is left beside the
        // page.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A page that cannot be written is reported and still shown.
    void unwritable_page_is_reported()
    {
        TestDir dir;
        // A directory with the page's name makes the write fail.
        QDir(dir.path()).mkdir(QStringLiteral("Занято.html")); // a folder where the page should go
        ModalAnswerer modal;
        // Answers the expected error box with Ok so the test does not block on it.
        modal.press(QMessageBox::Ok);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Занято"), QString(), sampleRows(), QStringLiteral("html"));
        // Waits up to kWaitLimitMs because the box may appear after HtmlBody has returned.
        QTRY_COMPARE_WITH_TIMEOUT(modal.seen().size(), 1, kWaitLimitMs);
        QCOMPARE(modal.unexpected(), 0);
        QCOMPARE(modal.seen().first().title, QStringLiteral("Ошибка"));
        QCOMPARE(modal.seen().first().icon, QMessageBox::Warning);
        QVERIFY(modal.seen().first().text.contains(QStringLiteral("Занято.html")));
        // A failed write leaves the reported file name empty, while the title and rendered rows
        // below are still set.
        QVERIFY(view.pageFile().isEmpty());
        QCOMPARE(view.windowTitle(), QStringLiteral("Занято"));
        const QString shown = view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("Альфа")) && shown.contains(QStringLiteral("12.50")), qPrintable(shown));
    }

    // On the "linux" naming the names in the box read as the title does,
    // not as the UTF-8 bytes of the name seen through the locale code page.
    void unwritable_page_named_as_read_data()
    {
        QTest::addColumn<QString>("osValue");
        // Rows use "linux" naming for all three faults and locale naming for the last two.
        QTest::addColumn<int>("fault"); // 0: a folder in place, 1: full disk, 2: read-only
        QTest::newRow("linux, a folder in place") << QStringLiteral("linux") << 0;
        QTest::newRow("linux, full disk") << QStringLiteral("linux") << 1;
        QTest::newRow("linux, read-only") << QStringLiteral("linux") << 2;
        QTest::newRow("locale naming, full disk") << QString() << 1;
        QTest::newRow("locale naming, read-only") << QString() << 2;
    }
    void unwritable_page_named_as_read()
    {
        QFETCH(QString, osValue);
        QFETCH(int, fault);
        os = osValue;
        // The object that fills the disk or makes the directory read-only; release undoes this
        // later.
        FullDisk disk;
        // A read-only directory needs a tmpfs of its own, so that row is skipped elsewhere.
        if (fault == 2 && !disk.onTmpfs())
            QSKIP("a read-only working directory needs a tmpfs of its own (root)");
        const QString title = QStringLiteral("Сводная таблица");
        // The name as it will appear on disk: GetCrossFilePath's spelling on "linux", the plain
        // name otherwise, so the folder in the fault-0 case collides with the real target.
        const QString onDisk = osValue.isEmpty() ? title + QStringLiteral(".html")
                                                 : HtmlView::GetCrossFilePath(title + QStringLiteral(".html"));
        if (fault == 0)
            QVERIFY(QDir().mkdir(onDisk));
        else if (fault == 1)
            disk.fill();
        else
            QVERIFY(disk.makeReadOnly());
        ModalAnswerer modal;
        modal.press(QMessageBox::Ok);
        {
            // The viewer is destroyed before the disk is released and os cleared, so all of its
            // file work happens under the fault.
            HtmlView view(kAo, kNob, nullptr);
            view.HtmlBody(title, QString(), sampleRows(), QStringLiteral("html"));
            // Each fault leaves the reported file name empty.
            QVERIFY(view.pageFile().isEmpty());
        }
        // Frees the disk first, so the directory listing below and the next tests run on a usable
        // disk.
        disk.release();
        os.clear();
        // Exactly one box, whatever the fault.
        QCOMPARE(modal.seen().size(), 1);
        const QString text = modal.seen().first().text;
        // The message names the file as the title reads, with ".html", and ends its first sentence
        // with a line break.
        QVERIFY2(text.startsWith(QStringLiteral("Не удалось записать страницу отчета \"Сводная таблица.html\" в рабочую "
                                                "папку.\n")),
                 qUtf8Printable(text));
        // Nothing of the name appears in its disk spelling.
        const QString garbled =
            QTextCodec::codecForName("windows-1251")->toUnicode(QStringLiteral("Сводная").toUtf8());
        QVERIFY2(!text.contains(garbled), qUtf8Printable(text));
        // No page file, whole or partial, is left in the working directory after the failure.
        QVERIFY(QDir().entryList(QStringList{"*.html"}, QDir::Files).isEmpty());
    }

    // The reports show the viewer and then run it: it is modal from show() on.
    void shown_then_run_modally()
    {
        TestDir dir;
        ModalAnswerer modal;
        QString shown;
        // Runs when the box appears: it records the shown text, then rejects the dialog so exec()
        // returns.
        modal.handle([&shown](QWidget *w) {
            shown = w->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
            static_cast<QDialog *>(w)->reject();
        });
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Модально"), QString(), sampleRows(), QStringLiteral("html"));
        // show() comes before exec() here, matching the order the existing comment describes.
        view.show();
        // The handler's reject() is what ends exec(), so exactly Rejected comes back.
        QCOMPARE(view.exec(), int(QDialog::Rejected));
        QCOMPARE(modal.seen().size(), 1);
        // The one modal seen is the viewer itself, titled with the page title.
        QCOMPARE(modal.seen().first().className, QStringLiteral("HtmlView"));
        QCOMPARE(modal.seen().first().title, QStringLiteral("Модально"));
        QVERIFY(shown.contains(QStringLiteral("12.50")));
    }

    void plain_text_kind()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        // The "text" kind shows the page source literally instead of rendering it.
        view.HtmlBody(QStringLiteral("Исходник"), QString(), sampleRows(), QStringLiteral("text"));
        const QString shown = view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        // The markup shows as plain characters: the tags are visible, not interpreted.
        QVERIFY(shown.startsWith(QStringLiteral("<html>\n<head>\n<title>Исходник</title>")));
        QVERIFY(shown.contains(QStringLiteral("<tr><td>1.</td><td>Альфа</td>")));
    }

    void form()
    {
        HtmlView view(kAo, kNob, nullptr);
        // Expected geometry comes from the same fitFrame the window uses, so it holds on any
        // screen size.
        QCOMPARE(view.objectName(), QStringLiteral("HtmlView"));
        // 1240 x 723 at (20, 20), made smaller where the screen is smaller.
        const QRect fitted = fitFrame(QSize(1240, 723), QPoint(20, 20),
                                      QGuiApplication::primaryScreen()->availableGeometry());
        QCOMPARE(view.size(), fitted.size());
        QCOMPARE(view.pos(), fitted.topLeft());
        const QStringList buttons{QStringLiteral("PreviewButton"), QStringLiteral("ActNext"), QStringLiteral("ActPrev")};
        const QStringList tips{QStringLiteral("Предпросмотр (Ctrl+P)"), QStringLiteral("Найти следующее"),
                               QStringLiteral("Найти предыдущее")};
        // Each of the three buttons has only an icon, 24 by 24, and the tool tip listed at the
        // same index.
        for (int i = 0; i < buttons.size(); ++i) {
            auto *b = view.findChild<QPushButton *>(buttons.at(i));
            QVERIFY(b);
            QCOMPARE(b->toolTip(), tips.at(i));
            QVERIFY(b->text().isEmpty());
            QVERIFY2(!b->icon().isNull(), qPrintable(buttons.at(i))); // the resources are there
            QCOMPARE(b->iconSize(), QSize(24, 24));
        }
        QVERIFY(view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->text().isEmpty());
        // The text field is editable; print_to_pdf prints such edits.
        QVERIFY(!view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->isReadOnly());
    }

    // Presses of "next"/"previous" walk the matches (case ignored) and stop at
    // either end: the selection start after each press.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        // Each character of presses is one click, and starts has one entry per click.
        QTest::addColumn<QString>("presses"); // n = next, p = previous
        // Entries index the three match positions in the document, and -1 means no selection with
        // the cursor where it began. For "nnnppp": 0, 1, 2, then back 1, 0, and 0 again, because
        // the search stops at the first match.
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("forward to the end") << QStringLiteral("альфа") << "nnnn" << QList<int>{0, 1, 2, 2};
        QTest::newRow("back to the start") << QStringLiteral("АЛЬФА") << "nnnppp" << QList<int>{0, 1, 2, 1, 0, 0};
        QTest::newRow("back from the top finds nothing") << QStringLiteral("Альфа") << "pn" << QList<int>{-1, 0};
        QTest::newRow("part of a word") << QStringLiteral("льф") << "nn" << QList<int>{0, 1};
        QTest::newRow("nowhere") << QStringLiteral("омега") << "np" << QList<int>{-1, -1};
        // With an empty search field nothing is found; the test still counts positions of "альфа"
        // to keep its match list.
        QTest::newRow("empty text") << QString() << "np" << QList<int>{-1, -1};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, presses);
        QFETCH(QList<int>, starts);
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        // Three rows carry the word in three spellings; the title, kAo and kNob do not contain it,
        // so the plain text has exactly three matches.
        view.HtmlBody(QStringLiteral("Поиск"), QString(),
                      {QStringLiteral("<tr><td>Альфа</td>"), QStringLiteral("<tr><td>альфа-бета</td>"),
                       QStringLiteral("<tr><td>АЛЬФА</td>")},
                      QStringLiteral("html"));
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        const QString plain = edit->toPlainText();
        // Used only to find positions; the search field itself gets text, which may be empty.
        const QString needle = text.isEmpty() ? QStringLiteral("альфа") : text;
        QList<int> at; // positions of the three words in the document
        // Searches case-insensitively from one past each hit, collecting every start, overlapping
        // or not.
        for (int i = plain.indexOf(needle, 0, Qt::CaseInsensitive); i >= 0;
             i = plain.indexOf(needle, i + 1, Qt::CaseInsensitive))
            at << i;
        // "омега" has no matches, so the count is checked only for the other rows.
        if (needle != QStringLiteral("омега"))
            QCOMPARE(at.size(), 3);
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(text);
        auto *next = view.findChild<QPushButton *>(QStringLiteral("ActNext"));
        auto *prev = view.findChild<QPushButton *>(QStringLiteral("ActPrev"));
        // The cursor position before any press, which a failed search must leave unchanged.
        const int home = edit->textCursor().position();
        for (int i = 0; i < presses.size(); ++i) {
            QTest::mouseClick(presses.at(i) == QLatin1Char('n') ? next : prev, Qt::LeftButton);
            const QTextCursor c = edit->textCursor();
            if (starts.at(i) < 0) {
                QVERIFY(!c.hasSelection());
                QCOMPARE(c.position(), home);
            } else {
                // The selection starts at the expected match and holds the found text, compared
                // case-insensitively.
                QCOMPARE(c.selectionStart(), at.at(starts.at(i)));
                QCOMPARE(c.selectedText().toLower(), text.toLower());
            }
        }
    }

    // A long page: its headings in the text field, its table in the table
    // view, every row once and in order, spans, header cells and colours as
    // the page gives them; the page file keeps the one table.
    void long_page_shows_every_row_once()
    {
        TestDir dir;
        // 1200 data rows, many more than kLongPageRows, so the viewer switches to its table view.
        const QStringList rows = longRows(1200);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Длинный отчет"), QStringLiteral("май 2024 года"), rows, QStringLiteral("html"));
        QVERIFY(!view.pageFile().isEmpty());
        const QString page = masked(TestDir::readAll(QStringLiteral("Длинный отчет.html")));
        // The file still holds one table with every row, even though the window shows it
        // differently.
        QCOMPARE(page.count(QStringLiteral("<table")), 1);
        QVERIFY(page.contains(rows.join(QString()) + QStringLiteral("</body>\n</html>\n")));

        PageTableView *table = view.pageTable();
        QVERIFY(table);
        const QAbstractItemModel *m = table->model();
        // Rows: 2 header rows + 1200 data rows + 1 total row = 1203 rows, in 5 columns.
        QCOMPARE(m->rowCount(), 2 + 1200 + 1);
        QCOMPARE(m->columnCount(), 5);
        // Headings above, no row of the table in the text field.
        const QString headings = view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        QVERIFY(headings.contains(QStringLiteral("Длинный отчет")));
        QVERIFY(headings.contains(QStringLiteral("Расчетный период: май 2024 года")));
        // The text field holds only the headings, no table rows.
        QVERIFY(!headings.contains(QStringLiteral("ПС-1")));

        // Header: "N" and "Наименование" over two rows, "dW" over three columns.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("N п/п"));
        QCOMPARE(table->rowSpan(0, 0), 2);
        QCOMPARE(table->rowSpan(0, 1), 2);
        // The "<br>" in the header cell becomes a "\n" in the model text.
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Наименование\nподстанции"));
        QCOMPARE(table->columnSpan(0, 2), 3);
        // The second header row fills columns 2 to 4 under "dW", since columns 0 and 1 are taken
        // by the row spans.
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("мин."));
        QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("макс."));
        // Header cells are bold and data cells are not; data cells take the page's table colour,
        // #DEECFC.
        QVERIFY(m->index(0, 2).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(QStringLiteral("#DEECFC")));
        // TextAlignmentRole is tested for the horizontal-centre flag only.
        QVERIFY(m->index(2, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter);
        // Every row once, in order, with its values.
        for (int i = 1; i <= 1200; ++i) {
            // Data row i sits at model row i + 1, below the two header rows; i = 1 is row 2.
            QCOMPARE(m->index(i + 1, 0).data().toString(), QString::number(i));
            QCOMPARE(m->index(i + 1, 1).data().toString(), name(i));
            QCOMPARE(m->index(i + 1, 3).data().toString(), QStringLiteral("%1.25").arg(i));
        }
        // The total row: a label over two columns, then its values.
        QCOMPARE(table->columnSpan(1202, 0), 2);
        // The leading "<br>" becomes a leading line break, and the spaces around "Всего:" are
        // trimmed.
        QCOMPARE(m->index(1202, 0).data().toString(), QStringLiteral("\nВсего:"));
        QCOMPARE(m->index(1202, 3).data().toString(), QStringLiteral("720600.00"));
        // Rows of several lines are higher than the others.
        QTRY_VERIFY_WITH_TIMEOUT(table->rowsFitted(), kWaitLimitMs);
        // The two header rows together, with a two-line header cell, are at least twice a one-line
        // row; the total row, with two lines, is taller than one.
        QVERIFY(table->rowHeight(0) + table->rowHeight(1) >= 2 * table->rowHeight(5));
        QVERIFY(table->rowHeight(1202) > table->rowHeight(5));
    }

    // Up to the threshold a page stays rich text; one row more and it is the
    // table view, every row once and in order.
    void long_page_threshold_data()
    {
        QTest::addColumn<int>("rows"); // rows of the table, the header's included
        QTest::addColumn<bool>("inTable");
        // kLongPageRows rows stay rich text; one more switches to the table view.
        QTest::newRow("150: rich text") << int(HtmlView::kLongPageRows) << false;
        QTest::newRow("151: table view") << HtmlView::kLongPageRows + 1 << true;
    }
    void long_page_threshold()
    {
        QFETCH(int, rows);
        QFETCH(bool, inTable);
        TestDir dir;
        // The header row counts as one of the rows, so rows - 1 data rows are added after it.
        QStringList page{QStringLiteral("<th>N</th><th>dW</th>")};
        for (int i = 1; i < rows; ++i)
            page << QStringLiteral("<tr><td>%1</td>").arg(i) << s3 << QStringLiteral("%1.50").arg(i) << s2
                 << QStringLiteral("</tr>\n");
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Край"), QString(), page, QStringLiteral("html"));

        QStringList shown;
        if (inTable) {
            QVERIFY(view.pageTable());
            const QAbstractItemModel *m = view.pageTable()->model();
            QCOMPARE(m->columnCount(), 2);
            // In the table view, the first column of each model row in order.
            for (int r = 0; r < m->rowCount(); ++r)
                shown << m->index(r, 0).data().toString();
        } else {
            QVERIFY(!view.pageTable());
            QList<QTextTable *> tables;
            // In rich text, the tables are child frames of the document's root frame.
            for (QTextFrame *f : view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
                if (auto *t = qobject_cast<QTextTable *>(f))
                    tables << t;
            QCOMPARE(tables.size(), 1);
            for (int r = 0; r < tables.first()->rows(); ++r)
                shown << tables.first()->cellAt(r, 0).firstCursorPosition().block().text();
        }
        // Every row once, in order: the header "N", then 1 to rows - 1.
        QCOMPARE(shown.size(), rows);
        QCOMPARE(shown.first(), QStringLiteral("N"));
        for (int i = 1; i < rows; ++i)
            QCOMPARE(shown.at(i), QString::number(i));
    }

    // The two-table page and a page whose tables nest stay rich text, whole.
    void other_long_pages_stay_rich_text()
    {
        TestDir dir;
        QStringList rows1, rows2;
        // 1100 rows in each table, above the threshold, yet a page with two tables stays rich
        // text.
        for (int i = 1; i <= 1100; ++i) {
            rows1 << QStringLiteral("<tr><td>%1</td><td>Потери</td><td>Значение %1</td>").arg(i);
            rows2 << QStringLiteral("<tr><td>Итог %1</td><td>%1</td>").arg(i);
        }
        HtmlView two(kAo, kNob, nullptr);
        two.HtmlBody3(QStringLiteral("Два длинных"), QString(), rows1, rows2, QStringLiteral("html"));
        QVERIFY(!two.pageTable());
        QList<QTextTable *> tables;
        for (QTextFrame *f : two.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                tables << t;
        QCOMPARE(tables.size(), 2);
        QCOMPARE(tables.at(0)->rows(), 1101); // the page's own "<tr>" starts an empty row
        QCOMPARE(tables.at(1)->rows(), 1100);

        // The first row holds a table inside its cell; such a page stays rich text as well.
        QStringList rows{QStringLiteral("<tr><td><table><tr><td>в</td></tr></table></td></tr>")};
        for (int i = 1; i <= 1100; ++i)
            rows << QStringLiteral("<tr><td>%1</td></tr>").arg(i);
        HtmlView nested(kAo, kNob, nullptr);
        nested.HtmlBody(QStringLiteral("Вложенные"), QString(), rows, QStringLiteral("html"));
        QVERIFY(!nested.pageTable());
        const QString shown = nested.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        // The last row is in the rendered text, so the page was shown whole.
        QVERIFY(shown.contains(QStringLiteral("\n1100")));
    }

    // On a long page the search walks the headings, then the cells in page
    // order (two matches in one cell one after the other), stops at the last
    // and walks back the same way into the headings; case is ignored.
    void search_walks_the_table()
    {
        TestDir dir;
        QStringList rows = longRows(1200);
        // Cells of the name column that hold the word "альфа".
        const QMap<int, QString> marked{{5, QStringLiteral("альфа-5")},
                                        {700, QStringLiteral("x АЛЬФА y Альфа")},
                                        {1199, QStringLiteral("Альфа")}};
        // Finds the generated name cell of each marked row by its exact markup and puts the marked
        // text in its place.
        for (int i = 0; i < rows.size(); ++i)
            for (auto it = marked.begin(); it != marked.end(); ++it)
                if (rows.at(i) == QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(it.key()).arg(nameHtml(it.key())))
                    rows[i] = QStringLiteral("<tr><td>%1</td><td>%2</td>").arg(it.key()).arg(it.value());
        HtmlView view(kAo, kNob, nullptr);
        // The title contains "Альфа", so the first match is in the headings, before any table
        // cell.
        view.HtmlBody(QStringLiteral("Альфа и омега"), QString(), rows, QStringLiteral("html"));
        PageTableView *table = view.pageTable();
        QVERIFY(table);
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        // The search text in mixed case; matching ignores case.
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("аЛьФа"));
        auto *next = view.findChild<QPushButton *>(QStringLiteral("ActNext"));
        auto *prev = view.findChild<QPushButton *>(QStringLiteral("ActPrev"));

        // Where the search stands: "text" or the row of the current cell.
        auto where = [&]() -> QString {
            if (edit->textCursor().hasSelection())
                return QStringLiteral("text:") + edit->textCursor().selectedText();
            const QModelIndex i = table->currentIndex();
            // A current cell counts only if it is selected. Its model row minus one is its data
            // row, since data row i sits at model row i + 1 below the two header rows.
            return i.isValid() && table->selectionModel()->isSelected(i)
                       ? QStringLiteral("row %1").arg(i.row() - 1) // data row number
                       : QStringLiteral("none");
        };
        // Forward: headings, row 5, row 700 twice for its two matches, row 1199, and row 1199
        // again because the search stops at the last match.
        const QStringList forward{QStringLiteral("text:Альфа"), QStringLiteral("row 5"), QStringLiteral("row 700"),
                                  QStringLiteral("row 700"), QStringLiteral("row 1199"), QStringLiteral("row 1199")};
        for (const QString &want : forward) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(where(), want);
        }
        // The found cell is in the name column, column 1.
        QCOMPARE(table->currentIndex().column(), 1);
        // Backward walks the same matches in reverse and stops in the headings.
        const QStringList backward{QStringLiteral("row 700"), QStringLiteral("row 700"), QStringLiteral("row 5"),
                                   QStringLiteral("text:Альфа"), QStringLiteral("text:Альфа")};
        for (const QString &want : backward) {
            QTest::mouseClick(prev, Qt::LeftButton);
            QCOMPARE(where(), want);
        }
        // A text found nowhere changes nothing.
        QTest::mouseClick(next, Qt::LeftButton);
        // From the headings, the next match is row 5 again.
        QCOMPARE(where(), QStringLiteral("row 5"));
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("омега-нет"));
        QTest::mouseClick(next, Qt::LeftButton);
        // A search text found nowhere leaves the current cell as it was, in both directions.
        QCOMPARE(where(), QStringLiteral("row 5"));
        QTest::mouseClick(prev, Qt::LeftButton);
        QCOMPARE(where(), QStringLiteral("row 5"));
        // A cell the user picks is where the next search starts.
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("альфа"));
        // Model row 600 is data row 599; the next search starts there, so it skips row 5 and stops
        // at row 700.
        table->setCurrentIndex(table->model()->index(600, 2));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(where(), QStringLiteral("row 700"));
    }

    // A long page of 14 columns on paper: the header rows on top of every
    // page, each row once, words whole in their columns (the longest words of
    // the page found whole), a cell the user edited printed as edited; in
    // both orientations.
    void long_page_prints_header_on_every_page_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << int(QPageLayout::Portrait);
        QTest::newRow("landscape") << int(QPageLayout::Landscape);
    }
    void long_page_prints_header_on_every_page()
    {
        QFETCH(int, orientation);
        // The PDF's text is read with the pdftotext program; the test is skipped where it is
        // absent.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        TestDir dir;
        // A table view from 100 rows on, so that the printed table spans several
        // pages without laying out a thousand rows (slow in the checking build).
        const int n = 160, edited = 100;
        // Eleven header cells spanning two rows, where "<br>" splits each label in two, plus one
        // spanning three columns: 11 + 3 = 14 columns.
        static const char *const heads[11] = {"N п/п",           "Линия",             "Uраб.сети,<br>кВ",
                                              "Сечение<br>сумм.,мм", "Длина<br>линий,км", "Кол-во<br>линий",
                                              "Влажность,<br>%",    "Снег,<br>%",        "Изморозь,<br>%",
                                              "Конструк-<br>ция",   "Откл.<br>дней"};
        QString head;
        for (const char *h : heads)
            head += QStringLiteral("<th rowspan=\"2\">%1</th>").arg(QString::fromUtf8(h));
        head += QStringLiteral("<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>");
        QStringList rows{head, QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>")};
        for (int i = 1; i <= n; ++i) {
            rows << QStringLiteral("<tr>\n");
            // Fourteen cells per row; padding the number to four digits, as in "Ц0007", makes each
            // row's code unique, so no code is a substring of another.
            const QStringList cells{QString::number(i), QStringLiteral("ВЛ Ц%1 Подстанция Северная").arg(i, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("110"), QStringLiteral("240"), QStringLiteral("12.5"),
                                    QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0"),
                                    QStringLiteral("1"), QStringLiteral("220жб/2ц"), QStringLiteral("0"),
                                    QStringLiteral("1234.56"), QStringLiteral("2345.67")};
            for (const QString &c : cells)
                rows << s3 << c << s2;
        }
        // The total row's label spans the 11 label columns, leaving the 3 value columns.
        rows << QStringLiteral("<tr><th colspan=\"11\"><br> Всего: </th>") << s3 << QStringLiteral("1.00") << s2
             << s3 << QStringLiteral("2.00") << s2 << s3 << QStringLiteral("3.00") << s2 << QStringLiteral("</tr>\n");
        HtmlView view(kAo, kNob, nullptr);
        // Lowers the table-view threshold to 100 rows, so 160 rows are enough for the table view.
        view.setTableViewFrom(100);
        view.HtmlBody(QStringLiteral("Печать длинного отчета"), QStringLiteral("май 2024 года"), rows,
                      QStringLiteral("html"));
        QVERIFY(view.pageTable());
        QAbstractItemModel *m = view.pageTable()->model();
        QCOMPARE(m->columnCount(), 14);
        // Model row 2 + 100 - 1 = 101 holds data row 100, and EditRole sets its name cell as a
        // user edit would.
        QVERIFY(m->setData(m->index(2 + edited - 1, 1), QStringLiteral("Правка пользователя"), Qt::EditRole));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Orientation(orientation));
        printer.setOutputFileName(dir.file(QStringLiteral("page.pdf")));
        // Prints to a PDF file rather than to a printer device.
        view.printDocument(&printer);

        QProcess p;
        // With -layout and "-" as the output, the page text goes to standard output, with pages
        // separated by form feeds.
        p.start(pdftotext, {QStringLiteral("-layout"), dir.file(QStringLiteral("page.pdf")), QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Splitting on form feed gives one piece per page; blank trailing pieces are dropped next.
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        // More than three pages, so the header repeat is seen on several pages.
        QVERIFY2(pages.size() > 3, qPrintable(QString::number(pages.size())));
        QVERIFY(pages.first().contains(QStringLiteral("Печать длинного отчета")));
        QVERIFY(pages.first().contains(QStringLiteral("Расчетный период: май 2024 года")));
        QString all;
        for (int k = 0; k < pages.size(); ++k) {
            const QString &page = pages.at(k);
            // Each page has the header words (the first half of each broken label) and words from
            // data rows, so the header and rows appear on every page, and words are unbroken.
            for (const QString &word : {QStringLiteral("Влажность,"), QStringLiteral("Изморозь,"),
                                        QStringLiteral("Конструк-"), QStringLiteral("Подстанция"), QStringLiteral("Северная"),
                                        QStringLiteral("электроэнергии,"), QStringLiteral("средн."),
                                        QStringLiteral("макс.")})
                QVERIFY2(page.contains(word), qPrintable(QStringLiteral("page %1 lacks %2:\n%3").arg(k + 1).arg(word, page)));
            all += page;
        }
        // Each row once (the edited one as edited), the total at the end.
        for (int i = 1; i <= n; ++i) {
            const QString line = QStringLiteral("Ц%1").arg(i, 4, 10, QLatin1Char('0'));
            // Every code appears exactly once across all pages; the edited row's code appears zero
            // times because its cell was replaced.
            QCOMPARE(all.count(line), i == edited ? 0 : 1);
        }
        // The edit is printed once, each word whole.
        QCOMPARE(all.count(QStringLiteral("Правка")), 1);
        QCOMPARE(all.count(QStringLiteral("пользователя")), 1);
        // The total row is printed on the last page.
        QVERIFY(pages.last().contains(QStringLiteral("Всего:")));
    }

    // Where a window frame goes on the screen's free area: at the wanted
    // place where it fits, else moved just enough, and never larger than the
    // area (the viewer as designed, 1240 x 723 plus its frame, and the
    // corona dialog, 1046 x 676 plus its frame).
    void fit_frame_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        // Frame sizes are the client sizes plus 8 in width and 34 in height.
        const QSize viewer(1240 + 8, 723 + 34), corona(1046 + 8, 676 + 34);
        QTest::newRow("viewer, 1024 x 768, panel below")
            << viewer << QRect(0, 0, 1024, 728) << QRect(0, 0, 1024, 728);
        // 20 + 1248 = 1268 fits into 1366, so x stays 20; a height of 757 exceeds 728, so the
        // frame is cut to 728 and y becomes 0.
        QTest::newRow("viewer, 1366 x 768, panel below")
            << viewer << QRect(0, 0, 1366, 728) << QRect(20, 0, 1248, 728);
        QTest::newRow("viewer, 1366 x 768, panel above")
            << viewer << QRect(0, 40, 1366, 728) << QRect(20, 40, 1248, 728);
        // x is moved from 20 to the area's left edge, 60; 20 + 757 = 777 exceeds 768, so y moves
        // up to 768 - 757 = 11.
        QTest::newRow("viewer, 1366 x 768, panel left")
            << viewer << QRect(60, 0, 1306, 768) << QRect(60, 11, 1248, 757);
        QTest::newRow("viewer, 1920 x 1080") << viewer << QRect(0, 0, 1920, 1050) << QRect(20, 20, 1248, 757);
        // Width 1054 exceeds 1024, so it is cut to 1024 at x 0; the height of 710 fits, but 20 +
        // 710 = 730 exceeds 728, so y becomes 18.
        QTest::newRow("corona dialog, 1024 x 768")
            << corona << QRect(0, 0, 1024, 728) << QRect(0, 18, 1024, 710);
    }
    void fit_frame()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        // The wanted top-left is always (20, 20).
        QCOMPARE(fitFrame(frame, QPoint(20, 20), available), placed);
    }

    // Fitted into a 1024 x 768 screen, the viewer's buttons, search line and
    // field lie inside the window.
    void fits_a_small_screen()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        // Starts from the designed size, so the fitting has to shrink it.
        view.resize(1240, 723); // as designed, before any fitting
        fitWindowInto(&view, QRect(0, 0, 1024, 768), QPoint(20, 20));
        QVERIFY(view.width() <= 1024 && view.height() <= 768);
        // Activates the layout so the child geometries are updated without showing the window.
        view.layout()->activate();
        for (const char *name : {"PreviewButton", "ActNext", "ActPrev", "ValueFind", "textEdit"}) {
            auto *w = view.findChild<QWidget *>(QLatin1String(name));
            // The widget's rectangle in the window's coordinates must be inside the window and
            // non-empty.
            const QRect r(w->mapTo(&view, QPoint(0, 0)), w->size());
            QVERIFY2(view.rect().contains(r) && !r.isEmpty(), name);
        }
    }

    // Shown (on the test screen, smaller still), the long page's field and
    // table lie inside the window with the table's scroll bar, the columns
    // fill the table's width, and both grow with the window.
    void long_page_follows_the_window()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Отчет"), QString(), longRows(1200), QStringLiteral("html"));
        // Modality is cleared before show() so the window is shown as an ordinary window here.
        view.setWindowModality(Qt::NonModal);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect available = view.screen()->availableGeometry();
        // The frame lies within the screen's free area.
        QVERIFY(available.contains(view.frameGeometry()));
        auto inside = [&view](QWidget *w) {
            const QRect r(w->mapTo(&view, QPoint(0, 0)), w->size());
            return view.rect().contains(r) && w->isVisible();
        };
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        PageTableView *table = view.pageTable();
        QVERIFY(table);
        for (const char *name : {"PreviewButton", "ActNext", "ActPrev", "ValueFind"})
            QVERIFY2(inside(view.findChild<QWidget *>(QLatin1String(name))), name);
        QVERIFY(inside(edit));
        QVERIFY(inside(table));
        QVERIFY(inside(table->verticalScrollBar()));
        // The headings are whole in the field above the table.
        QVERIFY(edit->viewport()->height() >= int(edit->document()->size().height()));
        auto columns = [table] {
            int sum = 0;
            for (int c = 0; c < table->model()->columnCount(); ++c)
                sum += table->columnWidth(c);
            return sum;
        };
        // The column widths sum exactly to the table's viewport width.
        QCOMPARE(columns(), table->viewport()->width());

        const QSize before = table->size();
        // Growing the window by 200 by 100 grows the table by the same amount; the test waits for
        // the layout to follow.
        view.resize(view.width() + 200, view.height() + 100);
        QTRY_COMPARE_WITH_TIMEOUT(table->size(), before + QSize(200, 100), kWaitLimitMs);
        // The field above keeps the table's width after the resize.
        QCOMPARE(edit->width(), table->width());
        QCOMPARE(columns(), table->viewport()->width());
    }

    // A short page: the text field itself follows the window.
    void text_field_follows_the_window()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Отчет"), QString(), sampleRows(), QStringLiteral("html"));
        view.setWindowModality(Qt::NonModal);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        const QSize before = edit->size();
        // Shrinks by 100 by 50, then grows by 300 by 150, a net change of +200 by +100.
        view.resize(view.width() - 100, view.height() - 50);
        QTRY_COMPARE_WITH_TIMEOUT(edit->size(), before - QSize(100, 50), kWaitLimitMs);
        view.resize(view.width() + 300, view.height() + 150);
        QTRY_COMPARE_WITH_TIMEOUT(edit->size(), before + QSize(200, 100), kWaitLimitMs);
    }

    void search_before_a_page()
    {
        HtmlView view(kAo, kNob, nullptr);
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("x"));
        // Called with both argument values before any page exists, which must leave no selection
        // in the field.
        view.FindTextInEditor(false);
        view.FindTextInEditor(true);
        QVERIFY(!view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->textCursor().hasSelection());
    }

    void preview_before_a_page_opens_nothing()
    {
        ModalAnswerer modal;
        HtmlView view(kAo, kNob, nullptr);
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        // Allows 50 ms for any dialog to appear; none may.
        QTest::qWait(50);
        QCOMPARE(modal.seen().size(), 0);
    }

    // The preview opens without any printer and renders the page.
    void preview_renders_pages()
    {
        TestDir dir;
        ModalAnswerer modal;
        int pages = -1;
        // Runs on the preview dialog: it reads the page count of the preview widget, then rejects
        // the dialog.
        modal.handle([&pages](QWidget *w) {
            if (auto *p = w->findChild<QPrintPreviewWidget *>())
                pages = p->pageCount();
            static_cast<QDialog *>(w)->reject();
        });
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Предпросмотр"), QString(), sampleRows(), QStringLiteral("html"));
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        // The one modal seen is a QPrintPreviewDialog, and it showed at least one page.
        QCOMPARE(modal.seen().size(), 1);
        QCOMPARE(modal.seen().first().className, QStringLiteral("QPrintPreviewDialog"));
        QVERIFY(pages >= 1);
    }

    // What is printed is what the text field shows, the user's edits included.
    void print_to_pdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Печать отчета"), QStringLiteral("май 2024 года"), sampleRows(),
                      QStringLiteral("html"));
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        // A separate cursor appends text at the end of the document, as a user edit would.
        QTextCursor c(edit->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(" Правка пользователя"));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(QStringLiteral("page.pdf")));
        view.printDocument(&printer);

        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), dir.file(QStringLiteral("page.pdf")), QStringLiteral("-")});
        // Waits up to 30 s for pdftotext, then requires a zero exit code.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString &want : {QStringLiteral("Печать отчета"), QStringLiteral("Расчетный период: май 2024 года"),
                                    QStringLiteral("Альфа"), QStringLiteral("12.50"), QStringLiteral("Правка пользователя")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in:\n") + text));
        // The page file keeps what was written.
        QVERIFY(!QString::fromUtf8(TestDir::readAll(QStringLiteral("Печать отчета.html")))
                     .contains(QStringLiteral("Правка пользователя")));
    }
};

// Builds the application, then runs the private slots in declaration order, with initTestCase
// first and init before each test.
QTEST_MAIN(TstHtmlView)
#include "tst_htmlview.moc"
