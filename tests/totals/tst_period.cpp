// The period dialog through its widgets: the listing in both modes, the
// start period, the deletion, the checks, the range read from the archives
// with its notice, the period workbook read back and the range page; both
// main-window buttons.
#include "../shell/shellhelpers.h"

#include "core/globals.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "f_sum.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "pagecapture.h"
#include "period.h"
#include "qxlsx.h"
#include "rundays.h"
#include "testdir.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCodec>
#include <cstring>
#include <memory>

namespace {

// The enterprise name handed to every dialog together with number 3, so the dialog's own archives
// are the rez3_<year>.<period>.xml files; bookName and pageTitle are built from it as well.
const QString kNob = QStringLiteral("Северные ЭС"); // enterprise 3

// The program title, which the workbook is expected to carry in A2 after the enterprise name and
// 13 spaces.
QString ao()
{
    return QString::fromUtf8(core::programTitle);
}

// The expected title of the result page, double spaces included; checks passes it to
// HtmlView::pageFileName to assert that no page file was written.
QString pageTitle()
{
    return QStringLiteral("Суммарные потери ПЭС Северные ЭС  за  2024 год");
}

// The workbook a summation writes in the test directory, "Tavel-" + core::diskName(kNob) +
// ".2024.xlsx"; the failure tests assert that it is absent or unchanged.
QString bookName()
{
    return QStringLiteral("Tavel-") + core::diskName(kNob) + QStringLiteral(".2024.xlsx");
}

// Wraps the given elements in an REZ root after an XML declaration, so "<PBC pbc='1'/>" becomes a
// small but complete results file.
QByteArray rez(const QString &elements)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n" + elements + "\n</REZ>\n").toUtf8();
}

// Files "name" (an empty file), "name=elements" (a results file) or "name/" (a folder).
void makeFiles(const QStringList &files)
{
    // Entries are made in list order. section('=', 1) runs to the end of the string, so the '='
    // signs inside the attributes stay in the content. A trailing '/' makes a folder, which lets
    // listing check that folders named like archives are not listed.
    for (const QString &f : files) {
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkdir(f.chopped(1)));
        else if (f.contains(QLatin1Char('=')))
            QVERIFY(TestDir::writeAll(f.section(QLatin1Char('='), 0, 0), rez(f.section(QLatin1Char('='), 1))));
        else
            QVERIFY(TestDir::writeAll(f, "x"));
    }
}

// The dialog under test and its two widgets, found by object name. The unique_ptr owns the dialog,
// so it is destroyed when the Dlg of a test goes out of scope.
struct Dlg {
    std::unique_ptr<Period> d;
    QListWidget *list = nullptr;
    QComboBox *start = nullptr;

    // Row texts in the order the list shows them, which the listing tests compare exactly.
    QStringList labels() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Exact match only. A missing row stops the whole run with qFatal instead of failing one test.
    void chooseEnd(const QString &label) const
    {
        const auto items = list->findItems(label, Qt::MatchExactly);
        if (items.isEmpty())
            qFatal("no row %s", qPrintable(label));
        list->setCurrentItem(items.first());
    }
    // Periods 1..13 map to combo indexes 0..12, e.g. 13 selects the last of the 13 entries that
    // form counts. startPeriod checks that ftper follows the choice.
    void chooseStart(int tper) const { start->setCurrentIndex(tper - 1); }
    // Clicks the button with that object name inside the dialog, as a user would.
    void click(const char *name) const { d->findChild<QPushButton *>(QLatin1String(name))->click(); }
};

// Enterprise 3, year 2024. tper is the main window's period (default 5, May) and prizn the listing
// mode. The tests expect the listing to be filled by the constructor, since they read rows right
// after this returns.
Dlg openPeriod(int prizn, int tper = 5)
{
    QString nob = kNob, a = ao();
    Dlg dlg;
    dlg.d.reset(new Period(3, nob, 2024, tper, prizn, a, nullptr));
    // Not modal itself, so that only what it opens counts as a modal window.
    dlg.d->setWindowModality(Qt::NonModal);
    // Shown so that widths and font metrics are real when form checks them.
    dlg.d->show();
    dlg.list = dlg.d->findChild<QListWidget *>(QStringLiteral("lsper"));
    dlg.start = dlg.d->findChild<QComboBox *>(QStringLiteral("cbmes"));
    return dlg;
}

// Runs the summation; a notice, when expected, comes before the page.
Page summation(const Dlg &dlg, ModalAnswerer &ans, QString *notice = nullptr)
{
    Page page;
    if (notice)
        ans.handle([notice](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                *notice = box->text();
            clickMessageBoxButton(w, QMessageBox::Ok);
        });
    expectPage(ans, page);
    dlg.click("rasArh");
    return page;
}

// The page's number cell: v with two decimals between s3 and s2, e.g. -1.5 gives "-1.50" and 0
// gives "0.00".
QString cellText(double v)
{
    return s3 + QString::number(v, 'f', 2) + s2;
}

} // namespace

// QtTest runs these slots in declaration order, with initTestCase once before all the others and
// cleanup after each one.
class TstPeriod : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void cleanup() { os.clear(); } // also after a test that stopped while it had set it
    void form();
    void listing_data();
    void listing();
    void headOrganisationListing();
    void startPeriod();
    void deletion();
    void deletionFails();
    void checks_data();
    void checks();
    void rangeRead_data();
    void rangeRead();
    void twoPressesEqual();
    void workbookHeadings_data();
    void workbookHeadings();
    void workbookTemplateMissing();
    void rangeOfOneArchivedPeriod();
    void page();
    void headOrganisationWithoutFiles();
    void mainWindowButtons();
    void workbookNameOnTheLinuxPath();
};

// Fixed size and captions. The start combo opens on January even though the main window's period
// is 5.
void TstPeriod::form()
{
    TestDir dir;
    Dlg dlg = openPeriod(1);
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Суммирование потерь за период"));
    QCOMPARE(dlg.d->size(), QSize(527, 271));
    QCOMPARE(dlg.d->findChild<QPushButton *>("rasArh")->text(), QStringLiteral("Расчет суммарных потерь электроэнергии"));
    QCOMPARE(dlg.d->findChild<QPushButton *>("DelArh")->text(), QStringLiteral("Удаление  файла"));
    QCOMPARE(dlg.start->count(), 13);
    QCOMPARE(dlg.start->currentText(), QStringLiteral("Январь"));
    // Every text fits its widget in this machine's fonts.
    for (const char *name : {"rasArh", "DelArh", "label", "label_2"}) {
        QWidget *w = dlg.d->findChild<QWidget *>(QLatin1String(name));
        const QString text = w->property("text").toString();
        // The widget's own name is the failure message, so a clipped caption names its widget.
        QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= w->width(), name);
    }
    // The combo and the list must fit their widest expected entries with 30 and 10 pixels to
    // spare.
    QVERIFY(dlg.start->fontMetrics().horizontalAdvance(QStringLiteral("Сентябрь")) + 30 <= dlg.start->width());
    QVERIFY(dlg.list->fontMetrics().horizontalAdvance(QStringLiteral("2024/13")) + 10 <= dlg.list->width());
}

// Labels are sorted as strings, so "2024/10" comes before "2024/2". Only this enterprise's files
// for this year with a period number are listed: rez4, 2023 and the yearless rez3_2024.xml are
// left out.
void TstPeriod::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("own archives in name order")
        << QStringList{"rez3_2024.1.xml", "rez3_2024.2.xml", "rez3_2024.10.xml", "rez3_2024.xml", "rez4_2024.1.xml",
                       "rez3_2023.1.xml"}
        << QStringList{"2024/1", "2024/10", "2024/2"};
    // Left out: periods 0 and 14, a leading zero, an empty or non-numeric period, an extra suffix,
    // upper-case REZ or XML, and a folder. Periods 13 and 3 remain.
    QTest::newRow("stray names left out")
        << QStringList{"rez3_2024.14.xml", "rez3_2024.05.xml", "rez3_2024.5.bak.xml", "rez3_2024.x.xml",
                       "REZ3_2024.6.xml", "rez3_2024.7.XML", "rez3_2024.8.xml/", "rez3_2024.0.xml",
                       "rez3_2024.13.xml", "rez3_2024.3.xml", "rez3_2024..xml"}
        << QStringList{"2024/13", "2024/3"};
    QStringList year;
    for (int q = 1; q <= 13; ++q)
        year << QStringLiteral("rez3_2024.%1.xml").arg(q);
    // All thirteen periods appear, 13 placed between 12 and 2 by string order.
    QTest::newRow("a whole year")
        << year
        << QStringList{"2024/1", "2024/10", "2024/11", "2024/12", "2024/13", "2024/2", "2024/3",
                       "2024/4", "2024/5", "2024/6", "2024/7", "2024/8", "2024/9"};
    // In mode 1 a yearless rez3.xml is not listed, so the list is empty.
    QTest::newRow("none") << QStringList{"rez3.xml"} << QStringList{};
}

// Checks that lsfl stays parallel to the rows, e.g. row "2024/10" matches "rez3_2024.10.xml". No
// row is current after opening, and both widgets are enabled in mode 1.
void TstPeriod::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, labels);
    TestDir dir;
    makeFiles(files);
    Dlg dlg = openPeriod(1);
    QCOMPARE(dlg.labels(), labels);
    QCOMPARE(dlg.d->lsfl.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(dlg.d->lsfl.at(i), "rez3_" + QString(labels.at(i)).replace('/', '.') + ".xml");
    QCOMPARE(dlg.list->currentRow(), -1);
    QVERIFY(dlg.list->isEnabled() && dlg.start->isEnabled());
}

// Mode 2 lists the rez<N>.xml files by name without extension, in string order. rezps.xml,
// rez123.xml and the dated archive are left out, and both widgets are disabled.
void TstPeriod::headOrganisationListing()
{
    TestDir dir;
    makeFiles({"rez1.xml", "rez2.xml", "rez12.xml", "rezps.xml", "rez3_2024.1.xml", "rez123.xml"});
    Dlg dlg = openPeriod(2);
    QCOMPARE(dlg.labels(), QStringList({"rez1", "rez12", "rez2"}));
    QVERIFY(!dlg.list->isEnabled());
    QVERIFY(!dlg.start->isEnabled());
    // Deletion does nothing here, even with a row made current by other means.
    ModalAnswerer ans;
    dlg.list->setCurrentRow(0);
    dlg.click("DelArh");
    QVERIFY(QFile::exists("rez1.xml"));
    QCOMPARE(dlg.list->count(), 3);
    QCOMPARE(ans.seen().size(), 0);
}

// ftper starts at 1 and follows each choice, including a return to 1 and the last entry, 13.
void TstPeriod::startPeriod()
{
    TestDir dir;
    Dlg dlg = openPeriod(1);
    QCOMPARE(dlg.d->ftper, 1);
    dlg.chooseStart(2);
    QCOMPARE(dlg.d->ftper, 2);
    dlg.chooseStart(1);
    QCOMPARE(dlg.d->ftper, 1);
    dlg.chooseStart(13);
    QCOMPARE(dlg.d->ftper, 13);
}

// Deletes three archives one by one. A click without a current row deletes nothing, and a
// successful deletion shows no window.
void TstPeriod::deletion()
{
    TestDir dir;
    makeFiles({"rez3_2024.1.xml", "rez3_2024.2.xml", "rez3_2024.3.xml"});
    Dlg dlg = openPeriod(1);
    ModalAnswerer ans;

    dlg.click("DelArh"); // no current row: nothing
    QCOMPARE(dlg.list->count(), 3);

    dlg.list->setCurrentRow(0);
    dlg.click("DelArh");
    // After a deletion the row, its lsfl entry and the file go together, and the other files stay.
    QVERIFY(!QFile::exists("rez3_2024.1.xml"));
    QCOMPARE(dlg.labels(), QStringList({"2024/2", "2024/3"}));

    dlg.chooseEnd("2024/3");
    dlg.click("DelArh");
    QVERIFY(!QFile::exists("rez3_2024.3.xml"));
    QVERIFY(QFile::exists("rez3_2024.2.xml"));
    QCOMPARE(dlg.labels(), QStringList({"2024/2"}));
    QCOMPARE(dlg.d->lsfl, QStringList({"rez3_2024.2.xml"}));
    // mesGod follows whatever row is current after the list is rebuilt, or is empty if none is.
    QCOMPARE(dlg.d->mesGod, dlg.list->currentItem() ? dlg.list->currentItem()->text() : QString());

    dlg.list->setCurrentRow(0);
    dlg.click("DelArh");
    QCOMPARE(dlg.list->count(), 0);
    QCOMPARE(dlg.d->mesGod, QString());
    QCOMPARE(ans.seen().size(), 0);
}

// The file vanishes after the listing was built, so the deletion fails. The test expects one
// message with the reason, and the list is not rebuilt, so both rows stay.
void TstPeriod::deletionFails()
{
    TestDir dir;
    makeFiles({"rez3_2024.1.xml", "rez3_2024.2.xml"});
    Dlg dlg = openPeriod(1);
    QVERIFY(QFile::remove("rez3_2024.2.xml")); // removed meanwhile
    dlg.chooseEnd("2024/2");
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    dlg.click("DelArh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Файл rez3_2024.2.xml не удалился. Возможны проблемы с диском (period)"
                                                   "\nПричина: файл или папка не найдены."));
    QCOMPARE(dlg.labels(), QStringList({"2024/1", "2024/2"}));
}

// Each row expects exactly one message, titled " ", and neither a workbook nor a page.
void TstPeriod::checks_data()
{
    QTest::addColumn<int>("prizn");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("end"); // empty: no row chosen
    QTest::addColumn<QString>("message");
    // Start 1 without an end row.
    QTest::newRow("nothing chosen") << 1 << QStringList{"rez3_2024.5.xml=<PBC pbc='1'/>"} << 1 << QString()
                                    << " Выберите расчетный период";
    // Start 6 with end 2024/5.
    QTest::newRow("start after end") << 1 << QStringList{"rez3_2024.5.xml=<PBC pbc='1'/>"} << 6 << "2024/5"
                                     << "Начальный месяц больше конечного месяца";
    // Six rez<N>.xml files in mode 2 are already too many.
    QTest::newRow("too many results files")
        << 2 << QStringList{"rez1.xml", "rez2.xml", "rez3.xml", "rez4.xml", "rez5.xml", "rez6.xml"} << 1 << QString()
        << " Слишком много файлов rezX";
    // Sums too large for a double: nothing written.
    QTest::newRow("two periods of 1e308")
        << 1 << QStringList{"rez3_2024.1.xml=<PBC pbc='1e308'/>", "rez3_2024.2.xml=<PBC pbc='1e308'/>"} << 1 << "2024/2"
        << "Сумма потерь по данным файлов результатов rez3_2024.1.xml, rez3_2024.2.xml не является конечным "
           "числом (pbc = inf): значения слишком велики.\nИтоги не сформированы, ничего не записано.";
    QTest::newRow("one period, two components of 1e308")
        << 1 << QStringList{"rez3_2024.1.xml=<PBC pbc='1e308'/><PSHR pshr='1e308'/>"} << 1 << "2024/1"
        << "Сумма потерь по данным файла результатов rez3_2024.1.xml не является конечным числом (srsum = inf): "
           "значения слишком велики.\nИтоги не сформированы, ничего не записано.";
    QTest::newRow("a level over two periods")
        << 1 << QStringList{"rez3_2024.1.xml=<PIT pit110='1e308'/>", "rez3_2024.2.xml=<PIT pit110='1e308'/>"} << 1
        << "2024/2"
        << "Сумма потерь по данным файлов результатов rez3_2024.1.xml, rez3_2024.2.xml не является конечным "
           "числом (srsum110 = inf): значения слишком велики.\nИтоги не сформированы, ничего не записано.";
    // Two -1e308 values give -inf.
    QTest::newRow("head organisation, two enterprises")
        << 2 << QStringList{"rez1.xml=<PG pg='-1e308'/>", "rez2.xml=<PG pg='-1e308'/>"} << 1 << QString()
        << "Сумма потерь по данным файлов результатов rez1.xml, rez2.xml не является конечным числом (pg = -inf): "
           "значения слишком велики.\nИтоги не сформированы, ничего не записано.";
}

// The template is copied so that only the check can stop the summation. The start is chosen only
// in mode 1, where the combo is enabled.
void TstPeriod::checks()
{
    QFETCH(int, prizn);
    QFETCH(QStringList, files);
    QFETCH(int, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    makeFiles(files);
    Dlg dlg = openPeriod(prizn);
    if (prizn == 1)
        dlg.chooseStart(start);
    if (!end.isEmpty())
        dlg.chooseEnd(end);
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    dlg.click("rasArh");
    QVERIFY2(ans.unexpected() == 0 && ans.seen().size() == 1, qPrintable(ans.summary()));
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text, message);
    QVERIFY(!QFile::exists(bookName()));
    QVERIFY(!QFile::exists(HtmlView::pageFileName(pageTitle())));
}

// "pbc" is the expected summed mean of PBC and "ptsnew" the summed ssn of PTSNE. "named" holds the
// words the notice must contain.
void TstPeriod::rangeRead_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("pbc");      // the summed mean
    QTest::addColumn<double>("ptsnew");
    QTest::addColumn<QStringList>("named"); // what the notice names; empty: no notice

    QTest::newRow("one period") << QStringList{"rez3_2024.5.xml=<PBC pbc='10' pbcmn='9' pbcmx='11'/>"} << 5
                                << "2024/5" << 10.0 << 0.0 << QStringList{};
    // 1 + 3 = 4 and ssn 7 from January alone. The notice names the missing February and its file
    // name.
    QTest::newRow("January and March without February")
        << QStringList{"rez3_2024.1.xml=<PBC pbc='1'/><PTSNE ssn='7'/>", "rez3_2024.3.xml=<PBC pbc='3'/>"} << 1
        << "2024/3" << 4.0 << 7.0 << QStringList{"февраль 2024 года", "rez3_2024.2.xml"};
    // Periods 1..12 hold their own number as pbc, and period 13 holds 1000.
    QStringList year;
    for (int q = 1; q <= 13; ++q)
        year << QStringLiteral("rez3_2024.%1.xml=<PBC pbc='%2'/>").arg(q).arg(q == 13 ? 1000 : q);
    // Start 1 to end 3 sums 1 + 2 + 3 = 6, leaving the year file out. Start 13 to end 13 reads
    // only that file, giving 1000.
    QTest::newRow("twelve months and the year, end 2024/3") << year << 1 << "2024/3" << 6.0 << 0.0 << QStringList{};
    QTest::newRow("start Год, end 2024/13") << year << 13 << "2024/13" << 1000.0 << 0.0 << QStringList{};
    // rangeRead writes period 2 unclosed, so it is listed but cannot be read. The sum is 1 + 3 = 4
    // and the notice names the file.
    QTest::newRow("a damaged archive is named")
        << QStringList{"rez3_2024.1.xml=<PBC pbc='1'/>", "rez3_2024.3.xml=<PBC pbc='3'/>"} << 1 << "2024/3" << 4.0
        << 0.0 << QStringList{"rez3_2024.2.xml", "поврежден"};
}

// The unclosed period-2 file is written after makeFiles and before the dialog opens, so it is part
// of the listing.
void TstPeriod::rangeRead()
{
    QFETCH(QStringList, files);
    QFETCH(int, start);
    QFETCH(QString, end);
    QFETCH(double, pbc);
    QFETCH(double, ptsnew);
    QFETCH(QStringList, named);
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    makeFiles(files);
    const bool damaged = QByteArray(QTest::currentDataTag()).contains("damaged");
    if (damaged)
        QVERIFY(TestDir::writeAll("rez3_2024.2.xml", "<REZ><PBC pbc='2'>"));
    Dlg dlg = openPeriod(1);
    dlg.chooseStart(start);
    dlg.chooseEnd(end);
    ModalAnswerer ans;
    QString notice;
    const Page page = summation(dlg, ans, named.isEmpty() ? nullptr : &notice);
    QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
    QVERIFY(page.shown);
    QCOMPARE(dlg.d->tot.comp[totals::Pbc].sr, pbc);
    QCOMPARE(dlg.d->tot.ptsnew, ptsnew);
    for (const QString &n : named)
        QVERIFY2(notice.contains(n), qPrintable(notice));
    // Only the "one period" row has start and end both at 5. Its stored minimum 9 and maximum 11
    // come back as 8.9999998 and 11.0000002, within 1e-7.
    if (start == end.section('/', 1).toInt() && start == 5) {
        QVERIFY(qAbs(dlg.d->tot.comp[totals::Pbc].mn - 8.9999998) < 1e-7);
        QVERIFY(qAbs(dlg.d->tot.comp[totals::Pbc].mx - 11.0000002) < 1e-7);
    }
}

// Two presses on the same range must give identical totals byte for byte, and the same page apart
// from its heading.
void TstPeriod::twoPressesEqual()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    makeFiles({"rez3_2024.1.xml=<PBC pbc='10' pbcmn='9' pbcmx='11'/><PK pk110='2' pkmn110='1' pkmx110='3'/>",
               "rez3_2024.2.xml=<PBC pbc='5' pbcmn='4' pbcmx='6'/>"});
    Dlg dlg = openPeriod(1);
    dlg.chooseEnd("2024/2");
    ModalAnswerer ans;
    const Page first = summation(dlg, ans);
    // The book is read after the first press and is only checked to be non-empty.
    const QByteArray book = TestDir::readAll(bookName());
    const totals::Totals a = dlg.d->tot;
    const Page second = summation(dlg, ans);
    const totals::Totals b = dlg.d->tot;
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(std::memcmp(&a, &b, sizeof a), 0);
    // 10 + 5 = 15.
    QCOMPARE(a.comp[totals::Pbc].sr, 15.0);
    // section("</h2>", 2) keeps everything after the second "</h2>", dropping the part that holds
    // the time stamp.
    QCOMPARE(first.source.section("</h2>", 2), second.source.section("</h2>", 2)); // all but the time stamp
    QVERIFY(!book.isEmpty());
}

// "words" is the period written in B3. Mode 2 ignores the range and uses the main window's period
// 5, hence "май".
void TstPeriod::workbookHeadings_data()
{
    QTest::addColumn<int>("prizn");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("words");
    QTest::newRow("a range") << 1 << 1 << "2024/3" << "январь-март";
    QTest::newRow("one period") << 1 << 3 << "2024/3" << "март";
    QTest::newRow("the year alone") << 1 << 13 << "2024/13" << "год";
    QTest::newRow("head organisation: the main window's period") << 2 << 1 << QString() << "май";
}

// Every source file holds pbc 3: March and the year archive for mode 1, rez3.xml for mode 2. D9 is
// therefore 3 in each row. A notice is expected only when the mode-1 range starts at 1, since
// January and February are missing.
void TstPeriod::workbookHeadings()
{
    QFETCH(int, prizn);
    QFETCH(int, start);
    QFETCH(QString, end);
    QFETCH(QString, words);
    const RunDays days;
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    makeFiles({"rez3_2024.3.xml=<PBC pbc='3' pbcmn='2' pbcmx='4'/>", "rez3_2024.13.xml=<PBC pbc='3'/>",
               "rez3.xml=<PBC pbc='3' pbcmn='2' pbcmx='4'/>"});
    Dlg dlg = openPeriod(prizn, 5);
    if (prizn == 1) {
        dlg.chooseStart(start);
        dlg.chooseEnd(end);
    }
    ModalAnswerer ans;
    QString notice;
    summation(dlg, ans, start == 1 && prizn == 1 ? &notice : nullptr);
    QCOMPARE(ans.unexpected(), 0);

    QXlsx::Document doc(bookName());
    QVERIFY(!doc.loadFailed());
    // read() takes row and column, so (2, 1) is A2 and (3, 2) is B3.
    QCOMPARE(doc.read(2, 1).toString(), kNob + QString(13, ' ') + ao());
    const QString b3 = doc.read(3, 2).toString();
    // The heading must start with the period and 20 spaces before "Дата расчета: ", checked
    // through days.stamped.
    QVERIFY2(days.stamped(b3, "Расчетный период: " + words + " 2024" + QString(20, ' ') + "Дата расчета: "),
             qUtf8Printable(b3));
    QCOMPARE(doc.read(9, 4).toDouble(), 3.0);
    // I37 stays empty, while G37..G40 and G48..G50 must hold numeric zeros, not empty cells.
    QCOMPARE(doc.read(37, 9), QVariant());
    for (int row : {37, 38, 39, 40, 48, 49, 50}) {
        const QVariant g = doc.read(row, 7);
        QVERIFY(g.type() == QVariant::Double);
        QCOMPARE(g.toDouble(), 0.0);
    }
    // The template's borders stay.
    QCOMPARE(int(doc.cellFormat(9, 4).leftBorderStyle()), int(QXlsx::Format::BorderThin));
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("В трансформаторах собственных нужд"));
}

// Without the template the test expects two windows: a message naming periodEmpty.xlsx, then the
// page. An existing workbook keeps its old bytes.
void TstPeriod::workbookTemplateMissing()
{
    TestDir dir;
    makeFiles({"rez3_2024.3.xml=<PBC pbc='3'/>"});
    QVERIFY(TestDir::writeAll(bookName(), "old book"));
    Dlg dlg = openPeriod(1);
    dlg.chooseStart(3);
    dlg.chooseEnd("2024/3");
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Page page;
    expectPage(ans, page);
    dlg.click("rasArh");
    QCOMPARE(ans.seen().size(), 2);
    QVERIFY2(ans.seen().at(0).text.contains("periodEmpty.xlsx"), qPrintable(ans.summary()));
    QVERIFY(page.shown);
    QCOMPARE(TestDir::readAll(bookName()), QByteArray("old book"));
}

// Every component is given a distinct mean, minimum and maximum at each level, so any cell swapped
// between the two workbooks shows up.
void TstPeriod::rangeOfOneArchivedPeriod()
{
    // The totals button archives May; the period dialog sums May alone: the
    // same figures in both workbooks.
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString elements;
    int k = 1;
    // k rises once per value. The first is pbc = 1.25, pbcmn = 0.75, pbcmx = 2. The empty level
    // gives the bare name "pbc", and level 6 gives "pbc6" and "pbcmn6".
    for (const char *e : {"PBC", "PIRM", "PG", "PTSNE", "PSHR", "PTR", "PTDGR", "PTUVL", "PTUKL"}) {
        const QString p = QString::fromLatin1(e).toLower();
        elements += QStringLiteral("<%1").arg(e);
        for (const QString l : {"", "6", "35", "110", "220"}) {
            const double m = k++ * 1.25;
            // arg(p, l) fills %1 and %2, and each later arg fills the next lowest marker.
            elements += QStringLiteral(" %1%2='%3' %1mn%2='%4' %1mx%2='%5'").arg(p, l).arg(m).arg(m - 0.5).arg(m + 0.75);
        }
        // Only PTSNE also gets ssn, which the test expects in D25.
        elements += p == "ptsne" ? " ssn='77.7'/>" : "/>";
    }
    elements += "<PIT pit='12' pitmn='11' pitmx='13' pit04='2' pitmn04='1' pitmx04='3'";
    // After 9 × 5 values k is 46, so the PIT groups continue from 46 × 0.11.
    for (const char *g : {"tt", "tn", "ch", "bh", "pn", "rv", "pr"})
        for (const char *l : {"04", "6", "35", "110", "220"})
            elements += QStringLiteral(" pit%1%2='%3'").arg(g, l).arg(k++ * 0.11);
    elements += "/><SNE snesr='55.5'/>";
    QVERIFY(TestDir::writeAll("rez3.xml", rez(elements)));
    {
        QString nob = kNob, a = ao();
        // The totals dialog for May is run in its own scope. It raises two windows, the first
        // dismissed and the second answered Yes. After it, the May archive must exist.
        f_sum sum(3, nob, 2024, 5, a);
        ModalAnswerer ans;
        ans.dismiss().press(QMessageBox::Yes);
        sum.sump();
        QCOMPARE(ans.seen().size(), 2);
    }
    QVERIFY(QFile::exists("rez3_2024.5.xml"));

    Dlg dlg = openPeriod(1, 5);
    dlg.chooseStart(5);
    dlg.chooseEnd("2024/5");
    ModalAnswerer ans;
    summation(dlg, ans);
    QCOMPARE(ans.unexpected(), 0);

    // The report workbook is opened on its "Суммарные" sheet for a cell-by-cell comparison with
    // the period workbook.
    QXlsx::Document period(bookName());
    QXlsx::Document report(core::reportWorkbookName(kNob, 5, 2024));
    QVERIFY(report.selectSheet("Суммарные"));
    // QPoint x is the row and y the column: D7..D16, D25, D27 and the block C37..H51.
    QList<QPoint> cells;
    for (int row = 7; row <= 16; ++row)
        cells << QPoint(row, 4);
    cells << QPoint(25, 4) << QPoint(27, 4);
    for (int row = 37; row <= 51; ++row)
        for (int col = 3; col <= 8; ++col)
            cells << QPoint(row, col);
    for (const QPoint &c : cells) {
        const QVariant p = period.read(c.x(), c.y()), r = report.read(c.x(), c.y());
        QVERIFY2(p.type() == QVariant::Double && p == r,
                 qPrintable(QString("%1,%2: %3 / %4").arg(c.x()).arg(c.y()).arg(p.toString(), r.toString())));
    }
    // D25 and D27 carry ssn 77.7 and snesr 55.5 unchanged.
    QCOMPARE(period.read(25, 4).toDouble(), 77.7);
    QCOMPARE(period.read(27, 4).toDouble(), 55.5);
}

// March holds negative reactor losses and one cable-insulation value. The year file is present so
// that the second summation has an end row 2024/13.
void TstPeriod::page()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    makeFiles({"rez3_2024.3.xml=<PTR ptr='-1.5' ptrmn='-2' ptrmx='-1'/><PTUKL ptukl220='12.5'/>",
               "rez3_2024.13.xml=<PBC pbc='1'/>"});
    Dlg dlg = openPeriod(1);
    dlg.chooseStart(3);
    dlg.chooseEnd("2024/3");
    ModalAnswerer ans;
    Page page = summation(dlg, ans);
    QVERIFY(page.shown);
    QCOMPARE(page.title, pageTitle());
    QCOMPARE(page.file, HtmlView::pageFileName(pageTitle()));
    QVERIFY(page.source.contains("Расчетный период: Март 2024 года</h2>"));
    // -1.5 appears in all three value cells of row 6.
    QVERIFY(page.source.contains("<tr><td>6.</td><td>В токоограничивающих реакторах </td>" + cellText(-1.5) +
                                 cellText(-1.5) + cellText(-1.5) + "</tr>"));
    // Row 4 has 152 spaces where its cells would be.
    QVERIFY(page.source.contains("<tr><td>4.</td><td>В ТТ, ТН, счетчиках, УПВЧ, ОПН, РВ, СППС</td>" +
                                 QString(152, ' ') + "</td>"));
    QVERIFY(page.source.contains("( с учетом потерь в ТСН ) </th><td> </td>" + cellText(0)));
    // Row 14 ends in a cell written "0" between s3 and s2, without decimals, followed by the 12.5
    // total and the "Итого" line.
    QVERIFY(page.source.contains("<tr><td>14.</td><td>Потери в изоляции кабельных линий </td>" + cellText(12.5) +
                                 cellText(0) + cellText(0) + cellText(0) + s3 + "0" + s2 + cellText(12.5) +
                                 "<tr><th colspan=\"2\">Итого </th>" + cellText(12.5) + cellText(0) + cellText(0) +
                                 cellText(0) + cellText(0) + cellText(12.5) + "</table>"));

    // Range 1..13: the heading reads "Январь-Год", and the notice names January, which is missing,
    // but not March, which exists.
    dlg.chooseStart(1);
    dlg.chooseEnd("2024/13");
    QString notice;
    page = summation(dlg, ans, &notice);
    QVERIFY(page.source.contains("Расчетный период: Январь-Год 2024 года</h2>"));
    QVERIFY(notice.contains("январь 2024 года"));
    QVERIFY(!notice.contains("март"));
    QCOMPARE(ans.unexpected(), 0);
}

void TstPeriod::headOrganisationWithoutFiles()
{
    // No results file: zeros, the workbook and the page, captioned with the
    // main window's period.
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    // tper 12 gives December in both the page and B3, and D17 is zero.
    Dlg dlg = openPeriod(2, 12);
    ModalAnswerer ans;
    const Page page = summation(dlg, ans);
    QCOMPARE(ans.unexpected(), 0);
    QVERIFY(page.source.contains("Расчетный период: Декабрь 2024 года</h2>"));
    QVERIFY(page.source.contains("<tr><td colspan=\"2\">Всего: </td>" + cellText(0) + cellText(0) + cellText(0)));
    QXlsx::Document doc(bookName());
    QCOMPARE(doc.read(17, 4).toDouble(), 0.0);
    QVERIFY(doc.read(3, 2).toString().startsWith("Расчетный период: декабрь 2024 "));
}

// Both buttons are driven from the main window set to kNob, May (index 4) and 2024. Each opens a
// Period dialog that the handler answers.
void TstPeriod::mainWindowButtons()
{
    TestDir dir;
    copyAllTemplates();
    makeFiles({"rez1.xml=<PBC pbc='1'/>", "rez2.xml=<PBC pbc='2'/>", "rez3_2024.5.xml=<PBC pbc='5'/>"});
    tavel w;
    w.show();
    QVERIFY(chooseEnterprise(w, kNob));
    // Index 4 is May.
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(4);
    child<QSpinBox>(&w, "sp_god")->setValue(2024);

    for (const char *buttonName : {"pbPeriod", "pbMn"}) {
        ModalAnswerer ans;
        double sum = -1;
        Page page;
        // Windows other than the dialog are closed with NoButton. In mode 1 the handler picks the
        // first row, the only archive 2024/5, and the start May.
        ans.handle([&sum](QWidget *d) {
            auto *p = qobject_cast<Period *>(d);
            if (!p) {
                clickMessageBoxButton(d, QMessageBox::NoButton);
                return;
            }
            if (p->prizn == 1) {
                auto *list = p->findChild<QListWidget *>("lsper");
                list->setCurrentRow(0);
                p->findChild<QComboBox *>("cbmes")->setCurrentIndex(4);
            }
            // The summation runs the viewer modally inside this answer; the
            // dialog is closed once it returns.
            p->findChild<QPushButton *>("rasArh")->click();
            // The sum is read after the click returns, and the dialog is rejected only once
            // control is back in its event loop.
            sum = p->tot.comp[totals::Pbc].sr;
            QTimer::singleShot(0, p, &QDialog::reject);
        });
        expectPage(ans, page);
        button(&w, buttonName)->click();
        QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
        QVERIFY(page.shown);
        if (QByteArray(buttonName) == "pbPeriod") {
            // pbPeriod sums the May archive, 5. pbMn opens the mode-2 dialog, which sums rez1.xml
            // and rez2.xml: 1 + 2 = 3.
            QCOMPARE(sum, 5.0);
            QVERIFY(page.source.contains("Расчетный период: Май 2024 года</h2>"));
        } else {
            QCOMPARE(sum, 3.0);
            QVERIFY(page.source.contains("Расчетный период: Май 2024 года</h2>"));
        }
    }
}

// os is set before each dialog opens. cleanup clears it even if the loop stops early.
void TstPeriod::workbookNameOnTheLinuxPath()
{
    // The enterprise name reaches the disk as UTF-8 bytes on the "linux"
    // path, in windows-1251 otherwise.
    TestDir dir;
    QVERIFY(dir.copyTemplate("periodEmpty.xlsx"));
    for (const char *value : {"linux", "windows"}) {
        os = QLatin1String(value);
        Dlg dlg = openPeriod(2);
        const QByteArray bytes = os == QLatin1String("linux") ? kNob.toUtf8()
                                                               : QTextCodec::codecForName("windows-1251")->fromUnicode(kNob);
        // flGod has no extension. QFile::encodeName shows the bytes that reach the disk.
        QCOMPARE(QFile::encodeName(dlg.d->flGod), "Tavel-" + bytes + ".2024");
        ModalAnswerer ans;
        summation(dlg, ans);
        // The workbook must exist under exactly those bytes plus ".xlsx".
        QVERIFY(QFile::exists(QFile::decodeName("Tavel-" + bytes + ".2024.xlsx")));
    }
}

QTEST_MAIN(TstPeriod)
#include "tst_period.moc"
