// The cable-insulation dialog on the module frame: its form and table, rows
// kept in place in a sortable table, "Расчет" with its stops, the archive
// guard after a sort, and the wire and cable reference book.
#include "core/globals.h"
#include "modalanswer.h"
#include "ptukl.h"
#include "tabledialog.h"
#include "testdir.h"
#include "waitlimit.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTextCodec>
#include <QToolButton>
#include <QtTest>

namespace {

// Names of the page and the book a successful calculation creates in the test directory; the
// checks always convert them with QString::fromUtf8.
const char *const kPage = "Потери электроэнергии в изоляции кабельных линий .html";
const char *const kBook = "Tavel-Южные ЭС.5.2024.xlsx";
const char *const kArchive = "ptukl3_2024.5A.xml";
// Text of the information box the archive button shows when no valid calculation stands for the
// current rows, either because none succeeded or because a header sort moved the rows afterwards.
const QString kRefused = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");

// Builds the bytes of an input table file with one ROW per entry. Columns 0 to 4 go to NAMES,
// UNOM, F, L and OTKL, and a missing column gives an empty attribute. NOM, MEC and GOD are fixed
// at 3, 5 and 2024, the numbers openDialog passes.
QByteArray inputFile(const QList<QStringList> &rows)
{
    // The declaration and the \r\n endings are part of the bytes closingSavesTableOrder compares
    // with what the dialog saves, so they must agree with that output exactly.
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &c = rows.at(i);
        // The first arg call fills %1 to %5 in one pass, and the second fills the remaining %6
        // with the 1-based position, so the third entry gets element text 3.
        s += QStringLiteral(" <ROW NOM= '3'  NAMES = '%1'  UNOM = '%2'  F = '%3'  L = '%4'  OTKL = '%5'  MEC= '5'  "
                            "GOD= '2024'> %6</ROW>\r\n")
                 .arg(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4))
                 .arg(i + 1);
    }
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s + "</ROOT>\r\n");
}

// Names out of sort order.
const QStringList rowB = {"Б-кабель", "10", "240", "1.5", "0"};
// The alphabetical order is А, Б, В. rowA is the only row with days off, 2 of May's 31, so its
// loss counts 29 days.
const QStringList rowA = {"А-кабель", "110", "150", "1.5", "2"};
// The length has a decimal comma and is read as 2.25, giving 120 × 31 × 2.25 / 365 = 22.93 for
// this 220 kV 800 mm2 row.
const QStringList rowC = {"В-кабель", "220", "800", "2,25", "0"};

// The templates a calculation needs and the input table file of `rows`.
bool calculationFiles(const TestDir &dir, const QList<QStringList> &rows)
{
    // The && chain stops at the first copy or write that fails, and every caller wraps it in
    // QVERIFY, so a missing template ends the test before the dialog opens.
    return dir.copyTemplate("rezEmpty.xml") && dir.copyTemplate("Tavel-sostav.xlsx") &&
           TestDir::writeAll("ptukl3.xml", inputFile(rows));
}

using Dlg = TableDlg<ptukl>;

Dlg openDialog()
{
    return openTableDialog<ptukl>(3, 5, 2024);
}

// Returns the named attribute of the first PTUKL element under the root of rez3.xml. It returns
// "?" when the file cannot be opened or parsed or the attribute is absent, so a missing result
// fails as a plain string mismatch.
QString attr(const QString &name)
{
    QDomDocument doc;
    QFile f(QStringLiteral("rez3.xml"));
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QStringLiteral("?");
    return doc.documentElement().firstChildElement(QStringLiteral("PTUKL")).attribute(name, QStringLiteral("?"));
}

// A click on a column header, as the user sorts the table.
void clickHeader(QTableWidget *view, int column)
{
    // The click lands 10 pixels inside the section's left edge and halfway down the header, so it
    // hits the section itself rather than a resize border.
    QHeaderView *h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
}

// Collects column 0 in the order the view now shows, which after a header click is the sorted
// order.
QStringList names(const Dlg &dlg)
{
    QStringList out;
    for (int r = 0; r < dlg.view->rowCount(); ++r)
        out << dlg.cell(r, 0);
    return out;
}

} // namespace

class TstPtukl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void openWithoutFile();
    void opensInFileOrder();
    void insertAndDuplicate();
    void sortByHeader();
    void closingSavesTableOrder();
    void calculation();
    void calculationStops_data();
    void calculationStops();
    void sortClearsArchiveMark();
    void referenceBook();
};

// With no input file the dialog opens without any message box and shows one default row. Opening
// alone does not create ptukl3.xml.
void TstPtukl::openWithoutFile()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.d->objectName(), QStringLiteral("ptukl"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери электроэнергии в изоляции кабельных линий"));
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral(" "));
    QCOMPARE(dlg.d->findChild<QToolButton *>("tbLin")->text(), QStringLiteral("Справочник линий"));
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.row(0), QStringList({"Новая", "6", "50", "50", "0"}));
    QStringList headers;
    for (int c = 0; c < 5; ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"  Наименование   ", "U ном.,B", " Сечение,\nмм2 ", "Сумма длина,\nкм", "Откл.дней"}));
    QCOMPARE(dlg.items(0, 1), QStringList({"6", "10", "20", "35", "110", "220"}));
    QCOMPARE(dlg.items(0, 2).size(), 16);
    QCOMPARE(dlg.view->columnWidth(0), 150);
    QCOMPARE(dlg.view->columnWidth(3), 140); // widened for its title
    QVERIFY(dlg.view->isSortingEnabled());
    for (const char *b : {"pb_ras", "pb_ins", "pb_del", "pbDubl", "pb_warh", "pb_rarh", "ptuklDelAll", "pbNull"})
        QVERIFY2(dlg.d->findChild<QPushButton *>(QLatin1String(b)), b);
    QVERIFY(!QFile::exists("ptukl3.xml"));
}

// Rows appear in file order on opening even though sorting is enabled, so no sort is applied until
// a header is clicked.
void TstPtukl::opensInFileOrder()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptukl3.xml",
                              inputFile({rowB, rowA, rowC, {"Г", "15", "50", "1", "0"}, {"Д", "10", "15", "1", "0"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.view->rowCount(), 5);
    QCOMPARE(dlg.row(0), rowB);
    QCOMPARE(dlg.row(1), rowA);
    QCOMPARE(dlg.row(2), rowC);
    // A stored voltage or section that is not an item leaves its cell empty.
    QCOMPARE(dlg.row(3), QStringList({"Г", "", "50", "1", "0"}));
    QCOMPARE(dlg.row(4), QStringList({"Д", "10", "", "1", "0"}));
}

void TstPtukl::insertAndDuplicate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptukl3.xml", inputFile({rowB, rowA, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    const QStringList fresh{"Новый", "6", "10", "20", "0"};
    // With no current row, duplicating does nothing, and inserting appends a row whose defaults
    // differ from the single row of an empty table.
    dlg.noCurrent();
    dlg.click("pbDubl"); // no current row: nothing
    QCOMPARE(dlg.view->rowCount(), 3);
    dlg.click("pb_ins"); // no current row: a new last row
    QCOMPARE(dlg.row(3), fresh);
    dlg.current(0);
    // The copy goes directly below its source, so row 1 equals rowB and the following rows shift
    // down by one.
    dlg.click("pbDubl"); // first row
    QCOMPARE(names(dlg), QStringList({"Б-кабель", "Б-кабель", "А-кабель", "В-кабель", "Новый"}));
    QCOMPARE(dlg.row(1), rowB);
    dlg.current(4);
    dlg.click("pbDubl"); // last row
    QCOMPARE(dlg.view->rowCount(), 6);
    QCOMPARE(dlg.row(5), fresh);
    QCOMPARE(ans.seen().size(), 0);
}

void TstPtukl::sortByHeader()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptukl3.xml", inputFile({rowB, rowA, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    clickHeader(dlg.view, 0);
    const QStringList sorted = names(dlg);
    // Either direction is accepted, because the test does not fix which order the first header
    // click gives.
    QVERIFY2(sorted == QStringList({"А-кабель", "Б-кабель", "В-кабель"}) ||
                 sorted == QStringList({"В-кабель", "Б-кабель", "А-кабель"}),
             qPrintable(sorted.join(',')));
    // Rows move whole: cells stay together.
    const int a = sorted.indexOf("А-кабель");
    QCOMPARE(dlg.row(a), rowA);
    // A new or duplicated row stays where it was put in the sorted table.
    dlg.current(0);
    dlg.click("pb_ins");
    // The new row lands just below current row 0 and stays at index 1. By name it would sort to
    // the last or the first place, so this shows that no resort happened.
    QCOMPARE(dlg.cell(1, 0), QStringLiteral("Новый"));
    QCOMPARE(dlg.row(1), QStringList({"Новый", "6", "10", "20", "0"}));
    dlg.current(3);
    dlg.click("pbDubl");
    QCOMPARE(dlg.row(4), dlg.row(3));
    QCOMPARE(dlg.view->rowCount(), 5);
    QCOMPARE(names(dlg).mid(0, 1), sorted.mid(0, 1));
}

void TstPtukl::closingSavesTableOrder()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptukl3.xml", inputFile({rowB, rowA, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    clickHeader(dlg.view, 0);
    QList<QStringList> shown;
    for (int r = 0; r < dlg.view->rowCount(); ++r)
        shown << dlg.row(r);
    // The click must have reordered the rows; otherwise the saved file could not show whether
    // display order or file order is written.
    QVERIFY(shown.first() != rowB);
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Сохранить исходную информацию ?"));
    // Saving writes the rows in displayed order, byte for byte as inputFile builds them, and the
    // previous file's bytes end up in ptukl3B.xml.
    QCOMPARE(TestDir::readAll("ptukl3.xml"), inputFile(shown));
    QCOMPARE(TestDir::readAll("ptukl3B.xml"), inputFile({rowB, rowA, rowC}));

    // "Удалить все строки", then closing: a file without rows.
    Dlg again = openDialog();
    QCOMPARE(again.view->rowCount(), 3);
    again.click("ptuklDelAll");
    QCOMPARE(again.view->rowCount(), 0);
    ans.press(QMessageBox::Yes);
    again.close();
    QVERIFY(!TestDir::readAll("ptukl3.xml").contains("<ROW"));
}

void TstPtukl::calculation()
{
    TestDir dir;
    QVERIFY(calculationFiles(dir, {rowB, rowA, rowC}));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QString viewerTitle;
    // The calculation opens a viewer, which is rejected at once and its title recorded, so the
    // test never blocks on it.
    ans.handle([&viewerTitle](QWidget *w) {
        viewerTitle = w->windowTitle();
        static_cast<QDialog *>(w)->reject();
    });
    dlg.click("pb_ras");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
    QVERIFY(QFile::exists(QString::fromUtf8(kBook)));
    // For May 2024 the three rows give 0.21, 3.22 and 22.93. For example, rowA is 27.0 × (31 − 2)
    // × 1.5 / 365 = 3.2178 with the 110 kV 150 mm2 norm, and the sum of the three rounds to 26.36.
    QCOMPARE(attr("ptukl"), QStringLiteral("26.36"));
    QCOMPARE(attr("ptuklmn"), QStringLiteral("17.93"));
    QCOMPARE(attr("ptukl6"), QStringLiteral("0.21"));
    QCOMPARE(attr("ptukl35"), QStringLiteral("0.00"));
    QCOMPARE(attr("ptuklmx110"), QStringLiteral("3.86"));
    QCOMPARE(attr("ptukl220"), QStringLiteral("22.93"));
    // ptukl_row counts the rows calculated, and dw1v holds each row's mean loss in table order B,
    // A, C.
    QCOMPARE(dlg.d->ptukl_row, 3);
    QCOMPARE(dlg.d->dw1v, QVector<double>({0.21, 3.22, 22.93}));

    // The archive of the rows just calculated.
    ans.clear();
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 0);
    QVERIFY(QFile::exists(kArchive));

    // write_xls and wrHtml on their own give the sheet and the page again.
    QVERIFY(QFile::remove(QString::fromUtf8(kBook)));
    QVERIFY(QFile::remove(QString::fromUtf8(kPage)));
    dlg.d->write_xls();
    QVERIFY(QFile::exists(QString::fromUtf8(kBook)));
    ans.dismiss();
    dlg.d->wrHtml();
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
}

// Each table holds one row the calculation refuses, and the expected text names it by its 1-based
// number. A dash entry such as 10 mm2 at 20 kV gives the missing-cable text. A section or voltage
// that is not an item gives the general check text.
void TstPtukl::calculationStops_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("text");
    const QString check = QStringLiteral("Проверьте исходные данные в строке ");
    QTest::newRow("zero length in row 1") << QList<QStringList>{{"X", "10", "50", "0", "0"}, rowA} << check + "1";
    QTest::newRow("10 mm2 at 20 kV in row 3")
        << QList<QStringList>{rowA, rowB, {"X", "20", "10", "1", "0"}}
        << QStringLiteral("Кабель строки 3 в справочнике отсутствует.");
    QTest::newRow("stored section 15") << QList<QStringList>{rowA, {"X", "10", "15", "1", "0"}} << check + "2";
    QTest::newRow("empty voltage") << QList<QStringList>{rowA, {"X", "", "50", "1", "0"}} << check + "2";
    QTest::newRow("negative length") << QList<QStringList>{rowA, {"X", "10", "50", "-2", "0"}} << check + "2";
    QTest::newRow("nan") << QList<QStringList>{rowA, {"X", "10", "50", "nan", "0"}} << check + "2";
}

void TstPtukl::calculationStops()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, text);
    TestDir dir;
    QVERIFY(calculationFiles(dir, rows));
    // rez3.xml is seeded from the empty template, so the later byte comparison shows that a
    // stopped calculation leaves the results untouched.
    const QByteArray rez = TestDir::readAll("rezEmpty.xml");
    QVERIFY(TestDir::writeAll("rez3.xml", rez));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click("pb_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, text);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(TestDir::readAll("rez3.xml"), rez);
    QVERIFY(!QFile::exists(QString::fromUtf8(kBook)));
    QVERIFY(!QFile::exists(QString::fromUtf8(kPage)));
    // The archive is refused after a stopped calculation.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().last().text, kRefused);
    QVERIFY(!QFile::exists(kArchive));
}

// After a successful calculation, a header sort makes the archive button refuse as if no
// calculation had run.
void TstPtukl::sortClearsArchiveMark()
{
    TestDir dir;
    QVERIFY(calculationFiles(dir, {rowB, rowA, rowC}));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.dismiss();
    dlg.click("pb_ras");
    QCOMPARE(ans.seen().size(), 1); // the viewer
    clickHeader(dlg.view, 0);
    QVERIFY(dlg.cell(0, 0) != QStringLiteral("Б-кабель")); // the rows moved
    ans.clear();
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, kRefused);
    QVERIFY(!QFile::exists(kArchive));

    // The next calculation belongs to the sorted rows: the archive pairs each
    // row with its own losses.
    ans.clear();
    ans.dismiss();
    dlg.click("pb_ras");
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    const QString arx = QTextCodec::codecForName("windows-1251")->toUnicode(TestDir::readAll(kArchive));
    // Б-кабель sits in the middle whichever direction the sort took, so the first displayed row
    // precedes it in the archive in both cases. dw1v[0] is 3.22 when that row is А-кабель and
    // 22.93 when it is В-кабель.
    const QString first = dlg.cell(0, 0);
    const double dw = dlg.d->dw1v.at(0);
    QCOMPARE(dw, first == QStringLiteral("А-кабель") ? 3.22 : 22.93);
    QVERIFY2(arx.indexOf(first) < arx.indexOf(QStringLiteral("Б-кабель")), qPrintable(arx));
}

// The tool button opens a CDlgKatLin parented on the dialog. The handler rejects it at once, and a
// QPointer shows whether it is deleted afterwards.
void TstPtukl::referenceBook()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("kat_lin.xml"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QPointer<QWidget> book;
    QWidget *parent = nullptr;
    ans.handle([&](QWidget *w) {
        book = w;
        parent = w->parentWidget();
        static_cast<QDialog *>(w)->reject();
    });
    dlg.d->findChild<QToolButton *>("tbLin")->click();
    QVERIFY2(!ans.seen().isEmpty(), qPrintable(ans.summary()));
    QCOMPARE(ans.seen().first().className, QStringLiteral("CDlgKatLin"));
    QCOMPARE(parent, dlg.d.get());
    QTRY_VERIFY_WITH_TIMEOUT(!book, kWaitLimitMs); // it deletes itself when closed
    QCOMPARE(dlg.d->m_pDlgKatLin != nullptr, true);
}

QTEST_MAIN(TstPtukl)
#include "tst_ptukl.moc"
