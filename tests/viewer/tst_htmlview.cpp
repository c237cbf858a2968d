// The report viewer: the page it writes (byte for byte, time stamp masked),
// where the page lands, what it shows, search, and the print preview.
#include "htmlview.h"

#include "core/globals.h"
#include "modalanswer.h"
#include "testdir.h"
#include "fulldisk.h"

#include <QLineEdit>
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

const QString kAo = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");
const QString kNob = QStringLiteral("Южные ЭС");

// The page with its one time stamp replaced by "STAMP".
QString masked(const QByteArray &bytes)
{
    static const QRegularExpression re(QStringLiteral("\\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\)"));
    QString text = QString::fromUtf8(bytes);
    const int stamps = text.count(re);
    if (stamps != 1)
        return QStringLiteral("<%1 time stamps>").arg(stamps);
    return text.replace(re, QStringLiteral("(STAMP)"));
}

const QString kHead = QStringLiteral(
    "<meta name='qrichtext' content='1' />\n"
    "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8' />\n"
    "<style type='text/css'>p, li { white-space: pre-wrap; } </style>\n"
    "</head>\n"
    "<body>\n");
const QString kBodyStyle = QStringLiteral(
    "<body style = 'font-size:11pt; font-weight:400; font-style:normal; text-decoration:none; "
    "background-color: #FFFFDF'>\n");

// Raw names (bytes) of the files in a directory.
QList<QByteArray> rawNames(const QString &dir)
{
    QList<QByteArray> out;
    DIR *d = opendir(QFile::encodeName(dir).constData());
    if (!d)
        return out;
    while (dirent *e = readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            out << n;
    }
    closedir(d);
    return out;
}

QStringList sampleRows()
{
    return {QStringLiteral("<th>N п/п</th><th>Составляющая</th>"), QStringLiteral("<tr><td>1.</td><td>Альфа</td>"),
            s3, QStringLiteral("12.50"), s2, QStringLiteral("</tr>\n")};
}

} // namespace

class TstHtmlView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void init() { os.clear(); }
    void cleanupTestCase() { os.clear(); }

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
        HtmlView view(kAo, kNob, nullptr);
        QCOMPARE(view.windowTitle(), QStringLiteral("Dialog"));
        view.HtmlBody(QStringLiteral("Потери в БСК"), period, rows, QStringLiteral("html"));

        QString expected = QStringLiteral("<html>\n<head>\n<title>Потери в БСК</title>\n") + kHead
                           + QStringLiteral("<caption><h2 align = 'center'>Потери в БСК<br>Южные ЭС ") + kAo
                           + QStringLiteral(" (STAMP)</h2>\n");
        if (!period.isEmpty())
            expected += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + period
                        + QStringLiteral("</h2>\n");
        expected += kBodyStyle
                    + QStringLiteral("<table border='1' bgcolor='#DEECFC' align='center' width='100%' cellspacing='0' "
                                     "cellpadding ='2'>\n<tr>\n")
                    + rows.join(QString()) + QStringLiteral("</body>\n</html>\n");
        const QByteArray bytes = TestDir::readAll(QStringLiteral("Потери в БСК.html"));
        QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
        QCOMPARE(masked(bytes), expected);
        QCOMPARE(view.pageSource(), QString::fromUtf8(bytes));
        QCOMPARE(view.windowTitle(), QStringLiteral("Потери в БСК"));
        QCOMPARE(view.pageFile(), QStringLiteral("Потери в БСК.html"));
    }

    void page_two_tables_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("rows1");
        QTest::addColumn<QStringList>("rows2");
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
        view.HtmlBody3(QStringLiteral("Суммарные потери"), period, rows1, rows2, QStringLiteral("html"));

        const QString table = QStringLiteral(
            "<table border='1' bgcolor='#DEECFC' align='center' width='80%' cellspacing='0' cellpadding ='2'>\n");
        QString expected = QStringLiteral("<html>\n<head>\n<title>Суммарные потери</title>\n") + kHead
                           + QStringLiteral("<caption><h1 align = 'center'>Программа расчета потерь электроэнергии в "
                                            "оборудовании сетей и подстанций ТАВЕЛ-ст</h1>\n")
                           + QStringLiteral("<caption><h2 align = 'center'>Суммарные потери<br>") + kAo
                           + QStringLiteral(" (STAMP)</h2>\n");
        if (!period.isEmpty())
            expected += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + period
                        + QStringLiteral("</h2>\n");
        expected += kBodyStyle + table + QStringLiteral("<tr>\n") + rows1.join(QString()) + QStringLiteral("</table>\n")
                    + table + rows2.join(QString()) + QStringLiteral("</table>\n</body>\n</html>\n");
        QCOMPARE(masked(TestDir::readAll(QStringLiteral("Суммарные потери.html"))), expected);
        QCOMPARE(view.windowTitle(), QStringLiteral("Суммарные потери"));
    }

    // What the viewer puts in itself is escaped; the rows are the caller's.
    void escapes_its_own_texts()
    {
        TestDir dir;
        HtmlView view(QStringLiteral("A<B>"), QStringLiteral("ПЭС & Ко"), nullptr);
        view.HtmlBody(QStringLiteral("ПС <\"Новая\"> & Ко"), QString(), {QStringLiteral("<td>x</td>")},
                      QStringLiteral("html"));
        const QString page = masked(TestDir::readAll(view.pageFile()));
        QVERIFY2(page.contains(QStringLiteral("<title>ПС &lt;&quot;Новая&quot;&gt; &amp; Ко</title>")), qPrintable(page));
        QVERIFY(page.contains(
            QStringLiteral("<h2 align = 'center'>ПС &lt;&quot;Новая&quot;&gt; &amp; Ко<br>ПЭС &amp; Ко A&lt;B&gt; (STAMP)")));
        QVERIFY(page.contains(QStringLiteral("<td>x</td>")));
        QCOMPARE(view.windowTitle(), QStringLiteral("ПС <\"Новая\"> & Ко"));
        QVERIFY(view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText().contains(
            QStringLiteral("ПС <\"Новая\"> & Ко")));
    }

    // Where the page lands, for plain and unsafe titles, on both naming paths.
    void file_name_data()
    {
        QTest::addColumn<QString>("osValue");
        QTest::addColumn<QString>("title");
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
        QTest::newRow("too long") << QStringLiteral("linux") << QString(200, QChar(0x0416))
                                  << QString(125, QChar(0x0416)) + QStringLiteral(".html");
    }
    void file_name()
    {
        QFETCH(QString, osValue);
        QFETCH(QString, title);
        QFETCH(QString, name);
        os = osValue;
        TestDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QDir::setCurrent(dir.file(QStringLiteral("sub")));
        ModalAnswerer modal;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(title, QString(), sampleRows(), QStringLiteral("html"));
        QCOMPARE(modal.seen().size(), 0);

        // Exactly one file, in the working directory, under the expected bytes.
        const QByteArray raw = osValue == QLatin1String("linux") ? name.toUtf8() : name.toLocal8Bit();
        QCOMPARE(rawNames(dir.file(QStringLiteral("sub"))), QList<QByteArray>{raw});
        QCOMPARE(rawNames(dir.path()), QList<QByteArray>{"sub"});
        if (osValue == QLatin1String("linux"))
            QCOMPARE(view.pageFile(), HtmlView::GetCrossFilePath(name));
        else
            QCOMPARE(view.pageFile(), name);
        QVERIFY(view.pageSource().contains(QStringLiteral("12.50")));
        QDir::setCurrent(dir.path());
    }

    void cross_file_path()
    {
        os = QStringLiteral("linux");
        TestDir dir;
        const QString path = HtmlView::GetCrossFilePath(QStringLiteral("Ия.html"));
        QVERIFY(path.startsWith(QDir::currentPath() + QLatin1Char('/')));
        // The name as the locale code page reads its UTF-8 bytes: one character a byte.
        const QString name = path.mid(QDir::currentPath().size() + 1);
        QCOMPARE(name.size(), QStringLiteral("Ия.html").toUtf8().size());
        QCOMPARE(name.toLocal8Bit(), QStringLiteral("Ия.html").toUtf8());
    }

    void same_title_replaces_the_page()
    {
        TestDir dir;
        {
            HtmlView view(kAo, kNob, nullptr);
            view.HtmlBody(QStringLiteral("Отчет"), QString(), {QStringLiteral("первый")}, QStringLiteral("html"));
        }
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Отчет"), QString(), {QStringLiteral("второй")}, QStringLiteral("html"));
        const QString page = QString::fromUtf8(TestDir::readAll(QStringLiteral("Отчет.html")));
        QVERIFY(page.contains(QStringLiteral("второй")));
        QVERIFY(!page.contains(QStringLiteral("первый")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A page that cannot be written is reported and still shown.
    void unwritable_page_is_reported()
    {
        TestDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("Занято.html")); // a folder where the page should go
        ModalAnswerer modal;
        modal.press(QMessageBox::Ok);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Занято"), QString(), sampleRows(), QStringLiteral("html"));
        QTRY_COMPARE(modal.seen().size(), 1);
        QCOMPARE(modal.unexpected(), 0);
        QCOMPARE(modal.seen().first().title, QStringLiteral("Ошибка"));
        QCOMPARE(modal.seen().first().icon, QMessageBox::Warning);
        QVERIFY(modal.seen().first().text.contains(QStringLiteral("Занято.html")));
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
        FullDisk disk;
        if (fault == 2 && !disk.onTmpfs())
            QSKIP("a read-only working directory needs a tmpfs of its own (root)");
        const QString title = QStringLiteral("Сводная таблица");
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
            HtmlView view(kAo, kNob, nullptr);
            view.HtmlBody(title, QString(), sampleRows(), QStringLiteral("html"));
            QVERIFY(view.pageFile().isEmpty());
        }
        disk.release();
        os.clear();
        QCOMPARE(modal.seen().size(), 1);
        const QString text = modal.seen().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Не удалось записать страницу отчета \"Сводная таблица.html\" в рабочую "
                                                "папку.\n")),
                 qUtf8Printable(text));
        // Nothing of the name appears in its disk spelling.
        const QString garbled =
            QTextCodec::codecForName("windows-1251")->toUnicode(QStringLiteral("Сводная").toUtf8());
        QVERIFY2(!text.contains(garbled), qUtf8Printable(text));
        QVERIFY(QDir().entryList(QStringList{"*.html"}, QDir::Files).isEmpty());
    }

    // The reports show the viewer and then run it: it is modal from show() on.
    void shown_then_run_modally()
    {
        TestDir dir;
        ModalAnswerer modal;
        QString shown;
        modal.handle([&shown](QWidget *w) {
            shown = w->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
            static_cast<QDialog *>(w)->reject();
        });
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Модально"), QString(), sampleRows(), QStringLiteral("html"));
        view.show();
        QCOMPARE(view.exec(), int(QDialog::Rejected));
        QCOMPARE(modal.seen().size(), 1);
        QCOMPARE(modal.seen().first().className, QStringLiteral("HtmlView"));
        QCOMPARE(modal.seen().first().title, QStringLiteral("Модально"));
        QVERIFY(shown.contains(QStringLiteral("12.50")));
    }

    void plain_text_kind()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Исходник"), QString(), sampleRows(), QStringLiteral("text"));
        const QString shown = view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("<html>\n<head>\n<title>Исходник</title>")));
        QVERIFY(shown.contains(QStringLiteral("<tr><td>1.</td><td>Альфа</td>")));
    }

    void form()
    {
        HtmlView view(kAo, kNob, nullptr);
        QCOMPARE(view.objectName(), QStringLiteral("HtmlView"));
        QCOMPARE(view.size(), QSize(1240, 723));
        QCOMPARE(view.pos(), QPoint(20, 20));
        const QStringList buttons{QStringLiteral("PreviewButton"), QStringLiteral("ActNext"), QStringLiteral("ActPrev")};
        const QStringList tips{QStringLiteral("Предпросмотр (Ctrl+P)"), QStringLiteral("Найти следующее"),
                               QStringLiteral("Найти предыдущее")};
        for (int i = 0; i < buttons.size(); ++i) {
            auto *b = view.findChild<QPushButton *>(buttons.at(i));
            QVERIFY(b);
            QCOMPARE(b->toolTip(), tips.at(i));
            QVERIFY(b->text().isEmpty());
            QVERIFY2(!b->icon().isNull(), qPrintable(buttons.at(i))); // the resources are there
            QCOMPARE(b->iconSize(), QSize(24, 24));
        }
        QVERIFY(view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->text().isEmpty());
        QVERIFY(!view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->isReadOnly());
    }

    // Presses of "next"/"previous" walk the matches (case ignored) and stop at
    // either end: the selection start after each press.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("presses"); // n = next, p = previous
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("forward to the end") << QStringLiteral("альфа") << "nnnn" << QList<int>{0, 1, 2, 2};
        QTest::newRow("back to the start") << QStringLiteral("АЛЬФА") << "nnnppp" << QList<int>{0, 1, 2, 1, 0, 0};
        QTest::newRow("back from the top finds nothing") << QStringLiteral("Альфа") << "pn" << QList<int>{-1, 0};
        QTest::newRow("part of a word") << QStringLiteral("льф") << "nn" << QList<int>{0, 1};
        QTest::newRow("nowhere") << QStringLiteral("омега") << "np" << QList<int>{-1, -1};
        QTest::newRow("empty text") << QString() << "np" << QList<int>{-1, -1};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, presses);
        QFETCH(QList<int>, starts);
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Поиск"), QString(),
                      {QStringLiteral("<tr><td>Альфа</td>"), QStringLiteral("<tr><td>альфа-бета</td>"),
                       QStringLiteral("<tr><td>АЛЬФА</td>")},
                      QStringLiteral("html"));
        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        const QString plain = edit->toPlainText();
        const QString needle = text.isEmpty() ? QStringLiteral("альфа") : text;
        QList<int> at; // positions of the three words in the document
        for (int i = plain.indexOf(needle, 0, Qt::CaseInsensitive); i >= 0;
             i = plain.indexOf(needle, i + 1, Qt::CaseInsensitive))
            at << i;
        if (needle != QStringLiteral("омега"))
            QCOMPARE(at.size(), 3);
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(text);
        auto *next = view.findChild<QPushButton *>(QStringLiteral("ActNext"));
        auto *prev = view.findChild<QPushButton *>(QStringLiteral("ActPrev"));
        const int home = edit->textCursor().position();
        for (int i = 0; i < presses.size(); ++i) {
            QTest::mouseClick(presses.at(i) == QLatin1Char('n') ? next : prev, Qt::LeftButton);
            const QTextCursor c = edit->textCursor();
            if (starts.at(i) < 0) {
                QVERIFY(!c.hasSelection());
                QCOMPARE(c.position(), home);
            } else {
                QCOMPARE(c.selectionStart(), at.at(starts.at(i)));
                QCOMPARE(c.selectedText().toLower(), text.toLower());
            }
        }
    }

    // A table of thousands of rows is shown in pieces of equal column widths;
    // the page file keeps it whole, and search reaches every piece.
    void long_table_is_shown_in_pieces()
    {
        TestDir dir;
        QStringList rows{QStringLiteral("<th>N</th><th>Наименование</th><th>dW</th>")};
        for (int i = 1; i <= 1200; ++i)
            rows << QStringLiteral("<tr><td>%1</td><td>ПС-%1%2</td>").arg(i).arg(i == 700 ? QStringLiteral(" с очень длинным названием подстанции") : QString())
                 << s3 << QStringLiteral("%1.25").arg(i) << s2 << QStringLiteral("</tr>\n");
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Длинный отчет"), QString(), rows, QStringLiteral("html"));

        const QString page = masked(TestDir::readAll(QStringLiteral("Длинный отчет.html")));
        QCOMPARE(page.count(QStringLiteral("<table")), 1);
        QVERIFY(page.contains(rows.join(QString()) + QStringLiteral("</body>\n</html>\n")));

        auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
        QList<QTextTable *> tables;
        for (QTextFrame *f : edit->document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                tables << t;
        QCOMPARE(tables.size(), 5); // 1201 rows (the header's included) in pieces of 250
        int total = 0;
        for (QTextTable *t : tables) {
            total += t->rows();
            QCOMPARE(t->columns(), 3);
            const QVector<QTextLength> widths = t->format().columnWidthConstraints();
            QCOMPARE(widths.size(), 3);
            QCOMPARE(widths, tables.first()->format().columnWidthConstraints());
            QCOMPARE(t->format().width(), QTextLength(QTextLength::PercentageLength, 100));
        }
        QCOMPARE(total, 1201);
        QCOMPARE(tables.at(1)->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("ПС-250"));

        auto *find = view.findChild<QLineEdit *>(QStringLiteral("ValueFind"));
        find->setText(QStringLiteral("пс-1200"));
        view.FindTextInEditor(false);
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("ПС-1200"));
        find->setText(QStringLiteral("ПС-2"));
        view.FindTextInEditor(true);
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("ПС-2"));
        QVERIFY(edit->textCursor().block().text() == QStringLiteral("ПС-299")); // the nearest one back
    }

    // Row starts at and around the edges of the split: every row is shown
    // once, in order, and no piece is empty.
    void long_table_split_at_edges_data()
    {
        QTest::addColumn<int>("starts"); // row starts of the table, the header's included
        QTest::addColumn<int>("pieces");
        QTest::newRow("1,000: not split") << 1000 << 1;
        QTest::newRow("1,001") << 1001 << 5;
        QTest::newRow("1,250: an exact multiple of 250") << 1250 << 5;
        QTest::newRow("1,251") << 1251 << 6;
        QTest::newRow("1,500: an exact multiple of 250") << 1500 << 6;
    }
    void long_table_split_at_edges()
    {
        QFETCH(int, starts);
        QFETCH(int, pieces);
        TestDir dir;
        QStringList rows{QStringLiteral("<th>N</th><th>dW</th>")};
        for (int i = 1; i < starts; ++i)
            rows << QStringLiteral("<tr><td>%1</td>").arg(i) << s3 << QStringLiteral("%1.50").arg(i) << s2
                 << QStringLiteral("</tr>\n");
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Край"), QString(), rows, QStringLiteral("html"));

        QList<QTextTable *> tables;
        for (QTextFrame *f : view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                tables << t;
        QCOMPARE(tables.size(), pieces);
        QStringList shown;
        for (QTextTable *t : tables) {
            QVERIFY(t->rows() > 0);
            QVERIFY(pieces == 1 || t->rows() <= 250);
            for (int r = 0; r < t->rows(); ++r)
                shown << t->cellAt(r, 0).firstCursorPosition().block().text();
        }
        QCOMPARE(shown.size(), starts);
        QCOMPARE(shown.first(), QStringLiteral("N"));
        for (int i = 1; i < starts; ++i)
            QCOMPARE(shown.at(i), QString::number(i));
    }

    void two_long_tables_keep_their_own_widths()
    {
        TestDir dir;
        QStringList rows1, rows2;
        for (int i = 1; i <= 1100; ++i) {
            rows1 << QStringLiteral("<tr><td>%1</td><td>Потери</td><td>Значение %1</td>").arg(i);
            rows2 << QStringLiteral("<tr><td>Итог %1</td><td>%1</td>").arg(i);
        }
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody3(QStringLiteral("Два длинных"), QString(), rows1, rows2, QStringLiteral("html"));
        QList<QTextTable *> tables;
        for (QTextFrame *f : view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                tables << t;
        QCOMPARE(tables.size(), 10); // 1101 and 1100 rows in pieces of 250
        for (int i = 0; i < tables.size(); ++i) {
            const int columns = i < 5 ? 3 : 2;
            QCOMPARE(tables.at(i)->columns(), columns);
            QCOMPARE(tables.at(i)->format().columnWidthConstraints().size(), columns);
            QCOMPARE(tables.at(i)->format().columnWidthConstraints(),
                     tables.at(i < 5 ? 0 : 5)->format().columnWidthConstraints());
        }
    }

    // A page whose tables nest is shown as written.
    void nested_tables_are_not_split()
    {
        TestDir dir;
        QStringList rows{QStringLiteral("<tr><td><table><tr><td>в</td></tr></table></td></tr>")};
        for (int i = 1; i <= 1100; ++i)
            rows << QStringLiteral("<tr><td>%1</td></tr>").arg(i);
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Вложенные"), QString(), rows, QStringLiteral("html"));
        int tables = 0;
        for (QTextFrame *f : view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
            tables += qobject_cast<QTextTable *>(f) ? 1 : 0;
        QCOMPARE(tables, 1);
    }

    void search_before_a_page()
    {
        HtmlView view(kAo, kNob, nullptr);
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("x"));
        view.FindTextInEditor(false);
        view.FindTextInEditor(true);
        QVERIFY(!view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->textCursor().hasSelection());
    }

    void preview_before_a_page_opens_nothing()
    {
        ModalAnswerer modal;
        HtmlView view(kAo, kNob, nullptr);
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(modal.seen().size(), 0);
    }

    // The preview opens without any printer and renders the page.
    void preview_renders_pages()
    {
        TestDir dir;
        ModalAnswerer modal;
        int pages = -1;
        modal.handle([&pages](QWidget *w) {
            if (auto *p = w->findChild<QPrintPreviewWidget *>())
                pages = p->pageCount();
            static_cast<QDialog *>(w)->reject();
        });
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Предпросмотр"), QString(), sampleRows(), QStringLiteral("html"));
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("PreviewButton")), Qt::LeftButton);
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
        QTextCursor c(edit->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(" Правка пользователя"));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file(QStringLiteral("page.pdf")));
        view.printDocument(&printer);

        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), dir.file(QStringLiteral("page.pdf")), QStringLiteral("-")});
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

QTEST_MAIN(TstHtmlView)
#include "tst_htmlview.moc"
