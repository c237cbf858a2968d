// The table view of a long report page: texts laid out whole as the page
// lays them out, blocks of cells copied, cells edited as a user edits them,
// the search match in view, cell texts and alignment as the rich-text page
// shows them, and the grid reader on crafted markup.
#include "htmlview.h"
#include "pagegrid.h"
#include "pagelayout.h"
#include "pagetable.h"

#include "PK_ras.h"
#include "core/globals.h"
#include "core/htmlrows.h"
#include "testdir.h"
#include "waitlimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>
#include <climits>
#include <numeric>

namespace {

const QString kAo = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");
const QString kNob = QStringLiteral("Южные ЭС");
const QString kLongName =
    QStringLiteral("ВЛ-110 кВ Центральная - Северная-Тяговая N2 с отпайками на ПС Заречная и ПС Промышленная");

// The corona report page of n lines as the module writes it; line `longAt`
// (from 0) has a long name.
core::ReportPage coronaPage(int n, int longAt)
{
    const QStringList types = {"110ст", "110жб", "154", "220ст", "220жб/2ц", "330/2пр"};
    const QStringList volts = {"110", "115", "154", "220", "230", "330"};
    core::Rows rows;
    for (int i = 0; i < n; ++i)
        rows << QStringList{i == longAt ? kLongName : QStringLiteral("ВЛ %1").arg(i + 1), volts.at(i % 6),
                            QString::number(120 + i % 200), QString::number(1 + i % 90), QString::number(1 + i % 3),
                            i % 3 ? "0" : "12.5", i % 2 ? "0" : "3", "0", QString::number(i % 4), types.at(i % 6)};
    const corona::Result res = corona::PK_ras(rows, 5, 2024, 2);
    return corona::reportPage(rows, res, 5, 2024);
}

// A small long page (table view from 10 rows): two header rows with cells
// over rows and columns, n data rows "ПС-i & Ко", i.00, i.25, i.50.
QStringList smallRows(int n)
{
    QStringList rows{QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование<br>подстанции</th>"
                                    "<th colspan=\"3\">dW</th>"),
                     QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>")};
    for (int i = 1; i <= n; ++i) {
        rows << QStringLiteral("<tr><td>%1</td><td>ПС-%1 &amp; Ко</td>").arg(i);
        for (const QString &v : {QStringLiteral("%1.00").arg(i), QStringLiteral("%1.25").arg(i), QStringLiteral("%1.50").arg(i)})
            rows << s3 << v << s2;
        rows << QStringLiteral("</tr>\n");
    }
    return rows;
}

void showAt(HtmlView &view, int width, int height)
{
    view.setWindowModality(Qt::NonModal);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(width, height);
    QTRY_COMPARE_WITH_TIMEOUT(view.width(), width, kWaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(view.pageTable()->rowsFitted(), kWaitLimitMs);
}

// The small long page of 20 rows in the table view (from 10 rows on), shown
// at width x height.
PageTableView *showSmallPage(HtmlView &view, const QString &title, int width, int height)
{
    view.setTableViewFrom(10);
    view.HtmlBody(title, QString(), smallRows(20), QStringLiteral("html"));
    showAt(view, width, height);
    return view.pageTable();
}

// Cells whose text, wrapped as a text field wraps it in the cell's width
// (at word boundaries, inside a word where it alone is wider; tabs reaching
// to their tab stops), is wider or higher than the room the cell gives it;
// empty when every text is whole. With `wordsWhole` a text may only wrap at
// word boundaries.
QStringList cutCells(PageTableView *table, bool wordsWhole = false)
{
    QStringList cut;
    const PageGrid &g = table->page()->grid();
    for (const PageCell &c : g.cells()) {
        const QModelIndex index = table->model()->index(c.row, c.column);
        const QRect cell = table->visualRect(index);
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : table->font();
        const QFontMetrics fm(font);
        // The room counts the grid line, which the cell's rect leaves out.
        const QRect room(0, 0, cell.width() + 1 - PageTableView::kRoomX, cell.height() + 1 - PageTableView::kRoomY);
        const QRect need = fm.boundingRect(room.adjusted(0, 0, 0, 100000),
                                           Qt::AlignLeft | Qt::TextExpandTabs | Qt::TextWordWrap
                                               | (wordsWhole ? 0 : Qt::TextWrapAnywhere),
                                           c.text);
        if (need.width() > room.width() || need.height() > room.height())
            cut << QStringLiteral("(%1,%2) \"%3\": needs %4x%5, has %6x%7")
                       .arg(c.row)
                       .arg(c.column)
                       .arg(c.text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

int columnsWidth(PageTableView *table)
{
    int sum = 0;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        sum += table->columnWidth(c);
    return sum;
}

// Types the text into whatever has the focus, a key at a time.
void typeText(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *w = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

QPoint centreOf(PageTableView *table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

} // namespace

class TstPageTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // The corona page of 400 lines in a window 1,024 px wide (the table view
    // from 100 rows): every text whole in its cell, no sideways scrolling;
    // wider and narrower windows re-fit widths and heights.
    void corona_page_fits_the_window()
    {
        TestDir dir;
        const int longAt = 250;
        const core::ReportPage page = coronaPage(400, longAt);
        HtmlView view(kAo, kNob, nullptr);
        view.setTableViewFrom(100);
        view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
        PageTableView *table = view.pageTable();
        QVERIFY(table);
        QCOMPARE(table->model()->columnCount(), 14);
        const int longRow = 2 + longAt;
        QCOMPARE(table->model()->index(longRow, 1).data().toString(), kLongName);

        QMap<int, int> longRowHeight; // by window width
        for (int width : {1024, 1366, 1920, 800, 1024}) {
            showAt(view, width, 700);
            const QString at = QStringLiteral("at %1 px: ").arg(width);
            const QStringList cut = cutCells(table);
            QVERIFY2(cut.isEmpty(), qPrintable(at + cut.mid(0, 5).join(QLatin1Char('\n'))));
            // Where the window has room for them, no word is broken.
            if (width >= 1366) {
                const QStringList broken = cutCells(table, true);
                QVERIFY2(broken.isEmpty(), qPrintable(at + broken.mid(0, 5).join(QLatin1Char('\n'))));
            }
            if (width >= 1024) {
                QVERIFY2(columnsWidth(table) == table->viewport()->width(), qPrintable(at));
                QVERIFY2(!table->horizontalScrollBar()->isVisible() || table->horizontalScrollBar()->maximum() == 0,
                         qPrintable(at));
            }
            // The long name wraps over fewer lines the wider the window.
            if (longRowHeight.contains(width))
                QCOMPARE(table->rowHeight(longRow), longRowHeight.value(width));
            longRowHeight[width] = table->rowHeight(longRow);
        }
        QVERIFY(longRowHeight.value(800) > longRowHeight.value(1024));
        QVERIFY(longRowHeight.value(1024) > longRowHeight.value(1366));
        QVERIFY(longRowHeight.value(1366) >= longRowHeight.value(1920));
        QVERIFY(longRowHeight.value(1920) >= table->rowHeight(longRow + 1));
    }

    // The rule on small tables: every word whole in its cell, a cell over
    // several columns included, where the width has room for the words; in a
    // narrower width the numbers stay whole and the long words give way.
    void column_widths_keep_words_whole_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("roomForWords");
        const QStringList spanned{QStringLiteral("<th colspan=2>Электроэнергииии</th><th>Текст</th>"),
                                  QStringLiteral("<tr><td>1</td><td>2</td><td>длинный текст в третьем столбце таблицы</td>")};
        const QStringList named{QStringLiteral("<th>N</th><th>Наименование</th><th>dW</th>"),
                                QStringLiteral("<tr><td>1</td><td>ВЛ-110 Центральная - Северная</td><td>1234.56</td>"),
                                QStringLiteral("<tr><td>2</td><td>ВЛ-220 Тяговая</td><td>98765.43</td>")};
        QTest::newRow("header over two narrow columns") << spanned << 300 << true;
        QTest::newRow("everything on one line") << named << 900 << true;
        QTest::newRow("names wrapped at blanks") << named << 260 << true;
        QTest::newRow("too narrow: numbers whole") << named << 190 << false;
    }
    void column_widths_keep_words_whole()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, width);
        QFETCH(bool, roomForWords);
        QStringList pieces{QStringLiteral("<table>\n<tr>\n")};
        pieces += rows;
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QFont plain(QStringLiteral("DejaVu Sans"), 11), bold = plain;
        bold.setBold(true);
        const int room = 11;
        const QVector<int> w = pageColumnWidths(grid, plain, bold, width, room);
        QCOMPARE(std::accumulate(w.begin(), w.end(), 0), width);
        for (const PageCell &c : grid.cells()) {
            const QFontMetricsF fm(c.header ? bold : plain);
            int has = -room;
            for (int k = c.column; k < c.column + c.columnSpan; ++k)
                has += w.at(k);
            qreal word = 0;
            for (const QString &part : c.text.split(QLatin1Char(' ')))
                word = std::max(word, fm.horizontalAdvance(part));
            const bool isNumber = c.text.at(0).isDigit();
            if (roomForWords || isNumber)
                QVERIFY2(word <= has, qPrintable(QStringLiteral("\"%1\": %2 > %3").arg(c.text).arg(word).arg(has)));
            if (width >= 900)
                QVERIFY(fm.horizontalAdvance(c.text) <= has); // on one line
        }
    }

    // The column rule alone: widths fill the width, no column narrower than
    // its longest word while the words fit, the longest give way first.
    void column_shares_data()
    {
        QTest::addColumn<QList<qreal>>("least");
        QTest::addColumn<QList<qreal>>("leastData"); // empty: as least
        QTest::addColumn<QList<qreal>>("wanted");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths"); // room 10, one character 6
        QTest::newRow("all on one line, the rest shared as the texts are")
            << QList<qreal>{19, 39} << QList<qreal>() << QList<qreal>{29, 89} << 300 << QList<int>{85, 215};
        QTest::newRow("longest words whole, the rest by what more each asks")
            << QList<qreal>{19, 39} << QList<qreal>() << QList<qreal>{29, 189} << 150 << QList<int>{34, 116};
        QTest::newRow("header words give way, data words whole")
            << QList<qreal>{89, 39} << QList<qreal>{19, 39} << QList<qreal>{89, 39} << 100 << QList<int>{50, 50};
        QTest::newRow("words too long: the longest cut first")
            << QList<qreal>{19, 39, 89} << QList<qreal>() << QList<qreal>{19, 39, 89} << 120 << QList<int>{30, 45, 45};
        QTest::newRow("far too narrow: one character each")
            << QList<qreal>{19, 39} << QList<qreal>() << QList<qreal>{19, 39} << 10 << QList<int>{17, 17};
    }
    void column_shares()
    {
        QFETCH(QList<qreal>, least);
        QFETCH(QList<qreal>, leastData);
        QFETCH(QList<qreal>, wanted);
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        PageColumnNeeds needs;
        needs.least = least.toVector();
        needs.leastData = leastData.toVector();
        needs.wanted = wanted.toVector();
        QCOMPARE(shareColumns(needs, width, 10, 6).toList(), widths);
    }

    // A block of cells chosen as a user chooses it, copied with Ctrl+C: one
    // line per row, tabs between the columns; a cell over several places
    // gives its text once.
    void block_copied_as_tab_separated_lines_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QPoint>("from"); // row, column
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("block");
        const QString block3x4 = QStringLiteral("ПС-3 & Ко\t3.00\t3.25\t3.50\n"
                                                "ПС-4 & Ко\t4.00\t4.25\t4.50\n"
                                                "ПС-5 & Ко\t5.00\t5.25\t5.50\n");
        QTest::newRow("click, shift-click") << "shift" << QPoint(4, 1) << QPoint(6, 4) << block3x4;
        QTest::newRow("shift-click upwards") << "shift" << QPoint(6, 4) << QPoint(4, 1) << block3x4;
        QTest::newRow("drag") << "drag" << QPoint(4, 1) << QPoint(6, 4) << block3x4;
        QTest::newRow("shift and arrows") << "keys" << QPoint(4, 1) << QPoint(6, 4) << block3x4;
        QTest::newRow("merged header cells")
            << "shift" << QPoint(0, 0) << QPoint(2, 2)
            << QStringLiteral("N п/п\tНаименование подстанции\tdW\t\t\n\t\tмин.\tсредн.\tмакс.\n"
                              "1\tПС-1 & Ко\t1.00\t1.25\t1.50\n"); // "dW" takes its three columns in
        QTest::newRow("one cell") << "shift" << QPoint(3, 3) << QPoint(3, 3) << QStringLiteral("2.25\n");
        // Chosen through the selection model, which keeps the block as given
        // (the mouse and the keys widen it to whole merged cells).
        QTest::newRow("from the second header row, inside merged cells")
            << "model" << QPoint(1, 0) << QPoint(2, 4)
            << QStringLiteral("N п/п\tНаименование подстанции\tмин.\tсредн.\tмакс.\n1\tПС-1 & Ко\t1.00\t1.25\t1.50\n");
        QTest::newRow("from inside a header over columns")
            << "model" << QPoint(0, 3) << QPoint(1, 4) << QStringLiteral("dW\t\nсредн.\tмакс.\n");
    }
    void block_copied_as_tab_separated_lines()
    {
        QFETCH(QString, how);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QString, block);
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        PageTableView *table = showSmallPage(view, QStringLiteral("Блок"), 900, 700);
        QWidget *port = table->viewport();
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(port, Qt::LeftButton, {}, centreOf(table, from.x(), from.y()));
        if (how == QLatin1String("shift")) {
            QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, centreOf(table, to.x(), to.y()));
        } else if (how == QLatin1String("model")) {
            table->selectionModel()->select(QItemSelection(table->model()->index(from.x(), from.y()),
                                                           table->model()->index(to.x(), to.y())),
                                            QItemSelectionModel::ClearAndSelect);
        } else if (how == QLatin1String("drag")) {
            QTest::mousePress(port, Qt::LeftButton, {}, centreOf(table, from.x(), from.y()));
            QMouseEvent move(QEvent::MouseMove, centreOf(table, to.x(), to.y()), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(port, &move);
            QTest::mouseRelease(port, Qt::LeftButton, {}, centreOf(table, to.x(), to.y()));
        } else {
            for (int r = from.x(); r < to.x(); ++r)
                QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
            for (int c = from.y(); c < to.y(); ++c)
                QTest::keyClick(table, Qt::Key_Right, Qt::ShiftModifier);
        }
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), block);
        // Copying edits nothing.
        QCOMPARE(table->model()->index(4, 1).data().toString(), QStringLiteral("ПС-3 & Ко"));
    }

    // Ctrl+A takes the whole table.
    void select_all_copies_every_row()
    {
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        PageTableView *table = showSmallPage(view, QStringLiteral("Все"), 900, 700);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(table, 5, 2));
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2 + 20 + 1); // the last line ends too
        QCOMPARE(lines.at(0), QStringLiteral("N п/п\tНаименование подстанции\tdW\t\t"));
        QCOMPARE(lines.at(21), QStringLiteral("20\tПС-20 & Ко\t20.00\t20.25\t20.50"));
    }

    // A cell edited as a user edits it, through the view: its new text in
    // the model (a pasted separator or line end starts a line, a carriage
    // return shows nothing, as on the page), its row as high as the new
    // text, the page file as written.
    void cell_edited_through_the_view_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("typing over") << "type" << QStringLiteral("Новая") << QStringLiteral("Новая");
        QTest::newRow("double-click, then at the end")
            << "double" << QStringLiteral(" и еще очень длинное название подстанции, которое в окне займет несколько строк")
            << QStringLiteral("ПС-5 & Ко и еще очень длинное название подстанции, которое в окне займет несколько строк");
        QTest::newRow("pasted with separators and line ends")
            << "paste" << QStringLiteral(" А\u2028Б\r\nВ\u2029Г") << QStringLiteral("ПС-5 & Ко А\nБ\nВ\nГ");
    }
    void cell_edited_through_the_view()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        PageTableView *table = showSmallPage(view, QStringLiteral("Правка"), 600, 500);
        const QByteArray written = TestDir::readAll(view.pageFile());
        const int row = 6; // ПС-5
        const int before = table->rowHeight(row);
        const QPoint at = centreOf(table, row, 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        if (how == QLatin1String("type")) {
            table->setFocus();
            typeText(typed);
        } else {
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_End);
            if (how == QLatin1String("paste")) {
                QGuiApplication::clipboard()->setText(typed);
                editor->paste();
            } else {
                typeText(typed);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(table->model()->index(row, 1).data().toString(), text, kWaitLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(table->rowsFitted(), kWaitLimitMs);
        if (text.size() > 40 || text.contains(QLatin1Char('\n')))
            QVERIFY(table->rowHeight(row) > before);
        const QStringList cut = cutCells(table);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(TestDir::readAll(view.pageFile()), written);
    }

    // A cell's text and alignment in the table view are what the rich-text
    // page shows for the same markup, line by line; in the view every line
    // is whole in its cell, and the cell copied with Ctrl+C is one field on
    // one line.
    void cell_as_the_page_shows_it_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("align"); // Qt::AlignLeft, AlignHCenter, AlignRight
        QTest::addColumn<bool>("bold");
        QTest::newRow("&gt;") << QStringLiteral("<td>a &gt; b</td>") << QStringLiteral("a > b") << int(Qt::AlignLeft)
                              << false;
        QTest::newRow("other references")
            << QStringLiteral("<td>&lt;x&gt; &amp; &quot;y&quot; &#39;z&#39; &#x41;&nbsp;b</td>")
            << QStringLiteral("<x> & \"y\" 'z' A") + QChar(0xA0) + QStringLiteral("b") << int(Qt::AlignLeft) << false;
        QTest::newRow("reference beyond the BMP")
            << QStringLiteral("<td>&#128512;-&#x1F600;</td>") << QString::fromUtf8("\xF0\x9F\x98\x80-\xF0\x9F\x98\x80")
            << int(Qt::AlignLeft) << false;
        QTest::newRow("data cell: left") << QStringLiteral("<td>слева</td>") << QStringLiteral("слева")
                                         << int(Qt::AlignLeft) << false;
        QTest::newRow("header cell: centred, bold")
            << QStringLiteral("<th>Шапка</th>") << QStringLiteral("Шапка") << int(Qt::AlignHCenter) << true;
        QTest::newRow("value cell: centred") << (s3 + QStringLiteral("12.50") + s2) << QStringLiteral("12.50")
                                             << int(Qt::AlignHCenter) << false;
        QTest::newRow("data cell aligned right") << QStringLiteral("<td align='right'>r</td>") << QStringLiteral("r")
                                                 << int(Qt::AlignRight) << false;
        QTest::newRow("header cell aligned left") << QStringLiteral("<th align='left'>h</th>") << QStringLiteral("h")
                                                  << int(Qt::AlignLeft) << true;
        // A line name as it comes from the input file, in a value cell.
        const auto name = [](const QString &text) {
            QStringList cell;
            core::addCell(cell, text);
            return cell.join(QString());
        };
        const int centre = int(Qt::AlignHCenter);
        const QString lines = QStringLiteral("ПС А\n№20");
        QTest::newRow("line separator") << name(QStringLiteral("ПС А\u2028№20")) << lines << centre << false;
        QTest::newRow("line separator as a reference") << name(QStringLiteral("ПС А&#8232;№20")) << lines << centre << false;
        QTest::newRow("paragraph separator") << name(QStringLiteral("ПС А\u2029№20")) << lines << centre << false;
        QTest::newRow("carriage return, line end")
            << name(QStringLiteral("ПС А\r\n№20 \r&#13;&#10;к")) << QStringLiteral("ПС А№20 к") << centre << false;
        QTest::newRow("tab") << name(QStringLiteral("ПС А\tN20")) << QStringLiteral("ПС А\tN20") << centre << false;
        QTest::newRow("tabs wider than the column") << name(QStringLiteral("ПС\t\t\t\t\t\t\tN20"))
                                                    << QStringLiteral("ПС\t\t\t\t\t\t\tN20") << centre << false;
        QTest::newRow("vertical tab, form feed, next line, unit separator")
            << name(QStringLiteral("А\vБ\fВ\u0085Г\u001FД")) << QStringLiteral("А\vБ\fВ\u0085Г\u001FД") << centre
            << false;
    }
    void cell_as_the_page_shows_it()
    {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QFETCH(int, align);
        QFETCH(bool, bold);
        TestDir dir;
        QStringList rows{QStringLiteral("<th>N</th><th>Текст</th>"), QStringLiteral("<tr><td>1</td>") + cell + QStringLiteral("</tr>\n")};
        for (int i = 2; i <= 30; ++i)
            rows << QStringLiteral("<tr><td>%1</td><td>x</td></tr>\n").arg(i);

        HtmlView rich(kAo, kNob, nullptr);
        rich.setTableViewFrom(INT_MAX);
        rich.HtmlBody(QStringLiteral("Ячейка"), QString(), rows, QStringLiteral("html"));
        QTextTable *t = nullptr;
        for (QTextFrame *f : rich.findChild<QTextEdit *>(QStringLiteral("textEdit"))->document()->rootFrame()->childFrames())
            if (auto *tt = qobject_cast<QTextTable *>(f))
                t = tt;
        QVERIFY(t);
        const QTextTableCell richCell = t->cellAt(1, 1);
        QTextCursor c = richCell.firstCursorPosition();
        c.setPosition(richCell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        // The rich text's lines end at a line separator or a new paragraph.
        QCOMPARE(c.selectedText().trimmed().split(QRegularExpression(QStringLiteral("[\u2028\u2029]"))),
                 shown.split(QLatin1Char('\n')));
        const Qt::Alignment a = c.blockFormat().alignment();
        QCOMPARE(int(a & Qt::AlignHCenter ? Qt::AlignHCenter : a & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft), align);

        HtmlView view(kAo, kNob, nullptr);
        view.setTableViewFrom(10);
        view.HtmlBody(QStringLiteral("Ячейка"), QString(), rows, QStringLiteral("html"));
        QVERIFY(view.pageTable());
        const QModelIndex i = view.pageTable()->model()->index(1, 1);
        QCOMPARE(i.data().toString(), shown);
        QCOMPARE(i.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, align);
        QCOMPARE(i.data(Qt::FontRole).value<QFont>().bold(), bold);
        QCOMPARE(c.charFormat().fontWeight() >= QFont::Bold, bold);

        // Shown in a window where seven tabs are wider than the column:
        // every line whole, the row as high as the lines of the text.
        PageTableView *table = view.pageTable();
        showAt(view, 500, 400);
        const QStringList cut = cutCells(table);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        const int one = table->verticalHeader()->defaultSectionSize() - PageTableView::kRoomY;
        if (!shown.contains(QLatin1Char('\t')))
            QCOMPARE(table->rowHeight(1), (shown.count(QLatin1Char('\n')) + 1) * one + PageTableView::kRoomY);

        // Copied: the text on one line, a blank for each break, nothing lost.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(table, 1, 1));
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.endsWith(QLatin1Char('\n')));
        static const QRegularExpression breaks(QStringLiteral("[\t\n\v\f\r\x1C-\x1F\x85\u2028\u2029]"));
        QVERIFY2(!copied.chopped(1).contains(breaks), qPrintable(copied));
        auto visible = [](QString t) {
            t.remove(QRegularExpression(QStringLiteral("[\\s\\x00-\\x1F\\x85]")));
            return t;
        };
        QCOMPARE(visible(copied), visible(shown));
    }

    // A text lower than its cell stands in the middle of it, on a cell over
    // two rows as on a cell beside a taller one (the ink as painted: as much
    // room above it as below it).
    void text_centred_in_a_taller_cell_data()
    {
        QTest::addColumn<QPoint>("cell"); // row, column
        QTest::newRow("header cell over two rows") << QPoint(0, 0);
        QTest::newRow("number beside a taller name") << QPoint(4, 0);
        QTest::newRow("value beside a taller name") << QPoint(4, 3);
    }
    void text_centred_in_a_taller_cell()
    {
        QFETCH(QPoint, cell);
        TestDir dir;
        QStringList rows = smallRows(20);
        for (QString &r : rows)
            if (r == QStringLiteral("<tr><td>3</td><td>ПС-3 &amp; Ко</td>"))
                r = QStringLiteral("<tr><td>3</td><td>ПС-3<br>вторая строка<br>третья строка<br>четвертая</td>");
        HtmlView view(kAo, kNob, nullptr);
        view.setTableViewFrom(10);
        view.HtmlBody(QStringLiteral("Середина"), QString(), rows, QStringLiteral("html"));
        showAt(view, 900, 700);
        PageTableView *table = view.pageTable();
        QVERIFY(table->rowHeight(4) > 3 * table->rowHeight(5));
        table->clearSelection();
        table->setCurrentIndex(QModelIndex());
        // Inside the grid lines.
        const QRect rect = table->visualRect(table->model()->index(cell.x(), cell.y())).adjusted(1, 1, -1, -1);
        const QImage shot = table->viewport()->grab(rect).toImage();
        int top = -1, bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        QVERIFY(top >= 0);
        const int above = top, below = shot.height() - 1 - bottom;
        QVERIFY2(std::abs(above - below) <= 4, qPrintable(QStringLiteral("%1 px above, %2 px below").arg(above).arg(below)));
    }

    // A character beyond the Basic Multilingual Plane where the page file is
    // written a part at a time: the file holds it whole (its four UTF-8
    // bytes), and the table view shows it.
    void character_beyond_the_bmp_at_a_part_border_data()
    {
        QTest::addColumn<int>("split"); // where the pair lies: 0 across two rows, 1 ending a row, 2 starting one
        QTest::newRow("pair across two rows") << 0;
        QTest::newRow("pair ending the row that fills the part") << 1;
        QTest::newRow("pair starting the next row") << 2;
    }
    void character_beyond_the_bmp_at_a_part_border()
    {
        QFETCH(int, split);
        TestDir dir;
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString title = QStringLiteral("Граница");
        // Where the rows start in the page's text.
        int head = 0;
        {
            HtmlView probe(kAo, kNob, nullptr);
            probe.HtmlBody(title, QString(), {QStringLiteral("<td>MARK</td>")}, QStringLiteral("html"));
            head = QString::fromUtf8(TestDir::readAll(probe.pageFile())).indexOf(QStringLiteral("<td>MARK"));
            QVERIFY(head > 0);
        }
        // The page is written in parts of a little under 64 K characters: a
        // part ends after the row that brings it to 65,024.
        const int part = (1 << 16) - 512;
        QStringList rows{QStringLiteral("<th>N</th><th>Текст</th>")};
        for (int i = 1; i <= 20; ++i)
            rows << QStringLiteral("<tr><td>%1</td><td>x</td></tr>\n").arg(i);
        int before = 0;
        for (const QString &r : rows)
            before += r.size();
        QString a = QStringLiteral("<tr><td>21</td><td>a"), b = QStringLiteral("b</td></tr>\n");
        if (split == 0) {
            a += smile.at(0);
            b.prepend(smile.at(1));
        } else if (split == 1) {
            a += smile;
        } else {
            b.prepend(smile);
        }
        const QString pre = QStringLiteral("<tr><td>f</td><td>"), post = QStringLiteral("</td></tr>\n");
        const int fill = part - head - before - a.size() - pre.size() - post.size();
        QVERIFY(fill > 0);
        rows << pre + QString(fill, QLatin1Char('y')) + post;
        rows << a << b;
        int total = head;
        for (int k = 0; k + 1 < rows.size(); ++k)
            total += rows.at(k).size();
        QCOMPARE(total, part); // the row before b ends a part exactly
        for (int i = 22; i <= 40; ++i)
            rows << QStringLiteral("<tr><td>%1</td><td>x</td></tr>\n").arg(i);

        HtmlView view(kAo, kNob, nullptr);
        view.setTableViewFrom(10);
        view.HtmlBody(title, QString(), rows, QStringLiteral("html"));
        const QByteArray bytes = TestDir::readAll(view.pageFile());
        QVERIFY(bytes.contains(QByteArray("a") + smile.toUtf8() + "b"));
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes); // no broken sequence
        QVERIFY(!QString::fromUtf8(bytes).contains(QChar(0xFFFD)));
        QVERIFY(view.pageTable());
        QCOMPARE(view.pageTable()->model()->index(22, 1).data().toString(), QStringLiteral("a") + smile + QStringLiteral("b"));
    }

    // The match of a search is marked in its cell, and the cell is scrolled
    // into view whole, from below the view and from half out of it.
    void search_match_in_view_whole()
    {
        TestDir dir;
        QStringList rows = smallRows(600);
        const QString tall = QStringLiteral("Подстанция с очень длинным названием, которое займет в ячейке несколько "
                                            "строк даже в широком окне, потому что в нем много слов, и еще раз: "
                                            "подстанция с очень длинным названием, искомое слово Омега в конце");
        for (QString &r : rows)
            if (r == QStringLiteral("<tr><td>500</td><td>ПС-500 &amp; Ко</td>"))
                r = QStringLiteral("<tr><td>500</td><td>") + tall + QStringLiteral("</td>");
        HtmlView view(kAo, kNob, nullptr);
        view.setTableViewFrom(10);
        view.HtmlBody(QStringLiteral("Поиск"), QString(), rows, QStringLiteral("html"));
        showAt(view, 800, 500);
        PageTableView *table = view.pageTable();
        const QModelIndex cell = table->model()->index(501, 1);
        QVERIFY(table->rowHeight(501) > 3 * table->rowHeight(502)); // several lines
        auto whole = [&] { return table->viewport()->rect().contains(table->visualRect(cell)); };
        QVERIFY(!whole());
        view.findChild<QLineEdit *>(QStringLiteral("ValueFind"))->setText(QStringLiteral("омега"));
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("ActNext")), Qt::LeftButton);
        QCOMPARE(table->currentIndex(), cell);
        QVERIFY(whole());
        QCOMPARE(table->matchCell(), table->page()->grid().cellAt(501, 1));
        QCOMPARE(tall.mid(table->matchStart(), table->matchLength()), QStringLiteral("Омега"));

        // Half out of view at the bottom: the next search from above brings it in whole.
        table->scrollTo(table->model()->index(480, 1), QAbstractItemView::PositionAtTop);
        const int top = table->visualRect(cell).top();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->value() + top
                                             - (table->viewport()->height() - table->rowHeight(501) / 2));
        QVERIFY(!whole());
        table->setCurrentIndex(table->model()->index(480, 1));
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("ActNext")), Qt::LeftButton);
        QCOMPARE(table->currentIndex(), cell);
        QVERIFY(whole());
        // A cell the user picks drops the mark.
        table->setCurrentIndex(table->model()->index(10, 1));
        QCOMPARE(table->matchCell(), -1);
    }

    // Crafted markup with huge spans: the grid never has more places than
    // the page has characters (and a few thousand); spans that would make
    // it larger are dropped, and the viewer shows the cells in its table
    // (the text document would take the spans as they are), at any length.
    void crafted_spans_stay_bounded_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("huge colspan in every row") << QStringLiteral("<td colspan='2147483647'>x</td>") << 1500 << true;
        QTest::newRow("colspan past int") << QStringLiteral("<td colspan='99999999999'>x</td><td colspan=256>y") << 1500
                                          << true;
        QTest::newRow("huge rowspan in every row") << QStringLiteral("<td rowspan='2147483647'>x</td>") << 1500 << true;
        QTest::newRow("both") << QStringLiteral("<td rowspan='1048576' colspan='256'>x</td>") << 1500 << true;
        QTest::newRow("overlapping spans") << QStringLiteral("<td>a</td><td rowspan=100000>b</td>")
                                                  + QStringLiteral("<td colspan=256>c</td>") << 1500 << true;
        QTest::newRow("a short page") << QStringLiteral("<td colspan='2147483647' rowspan='2147483647'>x</td>") << 3
                                      << false;
        QTest::newRow("zero and negative spans") << QStringLiteral("<td colspan=0 rowspan=-5>x</td>") << 3 << false;
    }
    void crafted_spans_stay_bounded()
    {
        QFETCH(QString, cell);
        QFETCH(int, rows);
        QFETCH(bool, dropped);
        QStringList pieces{QStringLiteral("<table border='1'>\n<tr>\n")};
        qint64 chars = pieces.first().size();
        QStringList body;
        for (int i = 0; i < rows; ++i) {
            body << QStringLiteral("<tr>") + cell;
            chars += body.last().size();
        }
        pieces += body;
        pieces << QStringLiteral("</body>\n</html>\n");
        chars += pieces.last().size();
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QCOMPARE(grid.spansDropped(), dropped);
        QCOMPARE(grid.rows(), rows);
        QVERIFY2(qint64(grid.rows()) * grid.columns() <= chars + 4096,
                 qPrintable(QStringLiteral("%1 x %2").arg(grid.rows()).arg(grid.columns())));
        for (const PageCell &c : grid.cells()) {
            QVERIFY(c.rowSpan >= 1 && c.columnSpan >= 1);
            QVERIFY(c.row + c.rowSpan <= grid.rows());
            QVERIFY(c.column + c.columnSpan <= grid.columns());
            QCOMPARE(grid.cellAt(c.row, c.column), int(&c - grid.cells().constData()));
        }

        TestDir dir;
        HtmlView view(kAo, kNob, nullptr);
        view.HtmlBody(QStringLiteral("Ячейки"), QString(), body, QStringLiteral("html"));
        QVERIFY(!view.pageFile().isEmpty());
        if (dropped || cell.contains(QLatin1String("2147483647"))) {
            QVERIFY(view.pageTable());
            QCOMPARE(view.pageTable()->model()->rowCount(), rows);
            QCOMPARE(view.pageTable()->model()->index(rows - 1, 0).data().toString(), cell.contains(QLatin1String(">a<")) ? QStringLiteral("a") : QStringLiteral("x"));
        }
    }

    // A span early in the page asks for more places than the characters read
    // up to it: what counts is the whole page, read to its end.
    void wide_cell_early_in_a_long_page_kept()
    {
        QStringList pieces{QStringLiteral("<table border='1'>\n")};
        for (int i = 0; i < 30; ++i)
            pieces << (i == 20 ? QStringLiteral("<tr><td colspan=256>w</td>") : QStringLiteral("<tr><td>x</td>"));
        pieces << QStringLiteral("<tr><td>") + QString(10000, QLatin1Char('y')) + QStringLiteral("</td>")
               << QStringLiteral("</table>\n</body>\n</html>\n");
        PageGrid grid;
        QVERIFY(grid.read(pieces));
        QVERIFY(!grid.spansDropped());
        QCOMPARE(grid.rows(), 31);
        QCOMPARE(grid.columns(), 256);
        QCOMPARE(grid.cells().at(20).columnSpan, 256);
    }

    // A cell's text is the same however the page's text is cut into pieces
    // (a value alone in its piece, the way a report hands it over, is taken
    // as it stands; anything after it in the cell is added to it).
    void cell_text_whatever_the_pieces_data()
    {
        QTest::addColumn<QStringList>("cell"); // the cell's pieces
        QTest::addColumn<QString>("shown");
        QTest::newRow("value cell") << QStringList{s3, QStringLiteral("12.50"), s2} << QStringLiteral("12.50");
        QTest::newRow("value, break, value")
            << QStringList{QStringLiteral("<td>"), QStringLiteral("a"), QStringLiteral("<br>"), QStringLiteral("b"),
                           QStringLiteral("</td>")}
            << QStringLiteral("a\nb");
        QTest::newRow("value, blank, value")
            << QStringList{QStringLiteral("<td>"), QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("b"),
                           QStringLiteral("</td>")}
            << QStringLiteral("a b");
        QTest::newRow("value, value") << QStringList{QStringLiteral("<td>"), QStringLiteral("a"), QStringLiteral("b"),
                                                     QStringLiteral("</td>")}
                                      << QStringLiteral("ab");
        QTest::newRow("value, reference")
            << QStringList{QStringLiteral("<td>"), QStringLiteral("a"), QStringLiteral("&amp;b</td>")}
            << QStringLiteral("a&b");
        QTest::newRow("value, blank kept in a paragraph")
            << QStringList{QStringLiteral("<td><p>"), QStringLiteral("a"), QStringLiteral("  "), QStringLiteral("b"),
                           QStringLiteral("</p></td>")}
            << QStringLiteral("a  b");
        QTest::newRow("value, paragraph")
            << QStringList{QStringLiteral("<td>"), QStringLiteral("a"), QStringLiteral("<p>b</p></td>")}
            << QStringLiteral("a\nb");
        QTest::newRow("blank before the value") << QStringList{QStringLiteral("<td> "), QStringLiteral("a"),
                                                               QStringLiteral(" </td>")}
                                                << QStringLiteral("a");
    }
    void cell_text_whatever_the_pieces()
    {
        QFETCH(QStringList, cell);
        QFETCH(QString, shown);
        const QString first = QStringLiteral("<table border='1'>\n<tr><td>N</td>");
        const QString last = QStringLiteral("</tr>\n</table>\n</body>\n</html>\n");
        PageGrid cut, whole;
        QVERIFY(cut.read(first, cell, last));
        QVERIFY(whole.read(QStringList{first + cell.join(QString()) + last}));
        QCOMPARE(cut.cells().size(), 2);
        QCOMPARE(whole.cells().size(), 2);
        QCOMPARE(whole.cells().at(1).text, shown);
        QCOMPARE(cut.cells().at(1).text, shown);
    }
};

QTEST_MAIN(TstPageTable)
#include "tst_pagetable.moc"
