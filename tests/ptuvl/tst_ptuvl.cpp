// The module frame through the insulator-leakage dialog: opening, rows,
// closing question, zeroing, the road of "Расчет", the archive guard.
#include "core/globals.h"
#include "modalanswer.h"
#include "tabledialog.h"
#include "ptuvl.h"
#include "testdir.h"

#include <QDomDocument>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QtTest>
#include <memory>

namespace {

// The page file name is the report title plus ".html". The viewer window's title is the same name
// with those five characters cut off.
const char *const kPage = "Потери электроэнергии от токов утечки по изоляторам ВЛ.html";
// The workbook name for month 5 of 2024 and the name "Южные ЭС".
const char *const kBook = "Tavel-Южные ЭС.5.2024.xlsx";

// Expected files are built as text and encoded to windows-1251, the encoding the module writes.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// Builds one ptuvl ROW line with NOM 3. The first arg call fills the six cells. Each later call
// fills the lowest placeholder still left: first the month, then the year, then the running number
// i + 1.
QString rowLine(const QStringList &c, int i, int tper = 5, int god = 2024)
{
    return QStringLiteral(" <ROW NOM= '3'  NAMES = '%1'  UNOM = '%2'  K = '%3'  TD = '%4'  TS = '%5'  OTKL = '%6'  "
                          "MEC= '%7'  GOD= '%8'> %9</ROW>")
        .arg(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5))
        .arg(tper)
        .arg(god)
        .arg(i + 1);
}

// The full input file as the module writes it. It is used both to seed files before opening and to
// compare files after saving.
QByteArray inputFile(const QList<QStringList> &rows, int tper = 5, int god = 2024)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += rowLine(rows.at(i), i, tper, god) + "\r\n";
    return cp1251(s + "</ROOT>\r\n");
}

// rowA, at 110 kV, gives the values 1.38, 0.89 and 1.87 checked below. rowB has a comma length and
// 2 days off. rowC uses 15 kV.
const QStringList rowA = {"ВЛ-110 Север", "110", "10", "20", "5", "0"};
const QStringList rowB = {"ВЛ-10", "10", "1,5", "0", "0", "2"};
const QStringList rowC = {"ВЛ-15", "15", "4", "0", "0", "0"};

using Dlg = TableDlg<ptuvl>;

// Opens the dialog for number 3 and year 2024, with the month as given.
Dlg openDialog(int tper = 5)
{
    return openTableDialog<ptuvl>(3, tper, 2024);
}

// Parses rez3.xml again on each call. It returns a null element if the file is missing or does not
// parse. The document is static, so the returned element is not tied to a local document.
QDomElement resultsElement(const QString &name)
{
    static QDomDocument doc;
    QFile f(QStringLiteral("rez3.xml"));
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    return doc.documentElement().firstChildElement(name);
}

} // namespace

// Drives the ptuvl dialog through its buttons. ModalAnswerer records each message box or dialog
// shown and answers it, so each test can count and inspect them.
class TstPtuvl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void openWithoutFile();
    void openLegacyOnly();
    void openBoth();
    void failedLegacyMove();
    void brokenInputFile();
    void storedVoltageOutsideList();
    void insertAndDuplicate();
    void deleteRows();
    void closing_data();
    void closing();
    void closingAfterDeleteAll();
    void zeroing();
    void withoutTemplate_data();
    void withoutTemplate();
    void calculation();
    void calculationStops_data();
    void calculationStops();
    void archiveGuard();
    void archiveReplaceQuestion();
    void archiveBrowser();
    void frameOperations_data();
    void frameOperations();
    void rounding_data();
    void rounding();
};

// With no input file the form shows one default row, asks nothing and creates no file on opening.
void TstPtuvl::openWithoutFile()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.d->objectName(), QStringLiteral("ptuvl"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери от утечки по изоляторам ВЛ"));
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral(" "));
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.row(0), QStringList({"Новая", "6", "50", "0.0", "0.0", "0.0"}));
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Наименование   ", "U ном.,B", " Длина линий ", "Влажн.осадки", "Туман",
                                   "Откл.дней"}));
    // Column widths and the window size are fixed by the module; a layout change shows up here.
    QCOMPARE(dlg.view->columnWidth(0), 150);
    QCOMPARE(dlg.view->columnWidth(3), 110);
    QCOMPARE(dlg.d->size(), QSize(777, 580));
    for (const char *b : {"ptuvl_ras", "pb_ins", "pb_del", "pbDubl", "pb_warh", "pb_rarh", "ptuvlDelAll", "pbNull"})
        QVERIFY2(dlg.d->findChild<QPushButton *>(QLatin1String(b)), b);
    QCOMPARE(ans.seen().size(), 0);
    QVERIFY(!QFile::exists("ptuvl3.xml"));
    // A screenshot is saved only when the environment variable names a folder.
    const QString shots = qEnvironmentVariable("TAVEL_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        dlg.d->grab().save(shots + QStringLiteral("/ptuvl.png"));
    // Every button shows its whole text.
    for (QPushButton *b : dlg.d->findChildren<QPushButton *>())
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width(), (b->objectName() + " " + QString::number(b->fontMetrics().horizontalAdvance(b->text()))).toLatin1());
}

// Only the unnumbered ptuvl.xml exists: it is renamed to ptuvl3.xml with its bytes unchanged and
// without a question.
void TstPtuvl::openLegacyOnly()
{
    TestDir dir;
    const QByteArray legacy = inputFile({rowA, rowB});
    QVERIFY(TestDir::writeAll("ptuvl.xml", legacy));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 0);
    QVERIFY(!QFile::exists("ptuvl.xml"));
    QCOMPARE(TestDir::readAll("ptuvl3.xml"), legacy);
    QCOMPARE(dlg.view->rowCount(), 2);
    QCOMPARE(dlg.row(1), rowB);
}

// When both files exist, the numbered file is read and the unnumbered one is left untouched.
void TstPtuvl::openBoth()
{
    TestDir dir;
    const QByteArray legacy = inputFile({rowC});
    QVERIFY(TestDir::writeAll("ptuvl.xml", legacy));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(TestDir::readAll("ptuvl.xml"), legacy);
}

// ptuvl3.xml is a link to a file in a folder that does not exist, so renaming ptuvl.xml onto it
// fails. The message adds the reason as a second line, and the label "pr" changes from one space
// to two.
void TstPtuvl::failedLegacyMove()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptuvl.xml", inputFile({rowA})));
    QVERIFY(QFile::link(dir.file("no-such-dir/x.xml"), "ptuvl3.xml"));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("PTUVL - Ошибка при переименовании файла ptuvl.xmlв ptuvl3.xml \n "
                                                   "Возможны проблемы с диском\nПричина: это ссылка на несуществующий файл."));
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral("  "));
    // The form's empty row: the calculation names it instead of failing.
    ans.clear();
    ans.press(QMessageBox::Ok);
    dlg.click("ptuvl_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Проверьте исходные данные в строке 1"));
}

// Replacing the closing ROOT with an unfinished "<ROW" makes the XML fail at the end. One message
// with the module's read-error prefix is shown, and the rows read before the error stay in the
// table.
void TstPtuvl::brokenInputFile()
{
    TestDir dir;
    QByteArray bytes = inputFile({rowA, rowB});
    bytes.replace("</ROOT>", "<ROW");
    QVERIFY(TestDir::writeAll("ptuvl3.xml", bytes));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY2(ans.seen().at(0).text.startsWith(" Ошибка ptuvl Error READ XML : "), qPrintable(ans.summary()));
    QCOMPARE(dlg.view->rowCount(), 2); // the rows before the error
    QCOMPARE(dlg.row(1), rowB);
}

// " 154 " is trimmed to a listed voltage. 330 matches no item, so its cell is empty.
void TstPtuvl::storedVoltageOutsideList()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({{"A", " 154 ", "1", "0", "0", "0"}, {"B", "330", "1", "0", "0", "0"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.cell(0, 1), QStringLiteral("154"));
    QCOMPARE(dlg.cell(1, 1), QString()); // 330 is not an item: the cell shows nothing
}

// Starting from [A, C]: Dubl with no current row does nothing; Ins appends N, giving [A, C, N].
// Ins with row 0 current gives [A, N, C, N], and Dubl on row 2 gives [A, N, C, C, N]. An inserted
// row is "Новый" with zeros written as "0", unlike the form's default "Новая" with "0.0".
void TstPtuvl::insertAndDuplicate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    dlg.click("pbDubl"); // no current row: nothing
    QCOMPARE(dlg.view->rowCount(), 2);
    dlg.click("pb_ins"); // no current row: at the end
    QCOMPARE(dlg.view->rowCount(), 3);
    QCOMPARE(dlg.row(2), QStringList({"Новый", "6", "50", "0", "0", "0"}));
    dlg.current(0);
    dlg.click("pb_ins"); // below the current row
    QCOMPARE(dlg.row(1), QStringList({"Новый", "6", "50", "0", "0", "0"}));
    dlg.current(2);
    dlg.click("pbDubl");
    QCOMPARE(dlg.row(3), rowC); // 15 kV stays "15"
    QCOMPARE(dlg.view->rowCount(), 5);
}

// Starting from [A, B, C, A, B]: Del with no current row does nothing, and Del on row 1 leaves [A,
// C, A, B]. Delete-all empties the table and, when pressed again on an empty table, shows no
// message.
void TstPtuvl::deleteRows()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, rowB, rowC, rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    dlg.click("pb_del");
    QCOMPARE(dlg.view->rowCount(), 5);
    dlg.current(1);
    dlg.click("pb_del");
    QCOMPARE(dlg.view->rowCount(), 4);
    QCOMPARE(dlg.row(1), rowC);
    dlg.click("ptuvlDelAll");
    QCOMPARE(dlg.view->rowCount(), 0);
    dlg.click("ptuvlDelAll");
    QCOMPARE(dlg.view->rowCount(), 0);
    QCOMPARE(ans.seen().size(), 0);
}

void TstPtuvl::closing_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// The old file has month 12 of 2023. After an edit, closing asks to save. No leaves both the file
// and the older backup as they were. Yes writes the escaped name with the dialog's month 5 of
// 2024, and the old file becomes the backup.
void TstPtuvl::closing()
{
    QFETCH(bool, yes);
    TestDir dir;
    const QByteArray old = inputFile({rowA, rowB}, 12, 2023);
    QVERIFY(TestDir::writeAll("ptuvl3.xml", old));
    QVERIFY(TestDir::writeAll("ptuvl3B.xml", "older backup"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.view->item(0, 0)->setText("O'Neil & <Co>");
    ans.press(yes ? QMessageBox::Yes : QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("ТАВЕЛ-ст"));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Сохранить исходную информацию ?"));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Question);
    if (!yes) {
        QCOMPARE(TestDir::readAll("ptuvl3.xml"), old);
        QCOMPARE(TestDir::readAll("ptuvl3B.xml"), QByteArray("older backup"));
        return;
    }
    QStringList a = rowA;
    a[0] = "O&apos;Neil &amp; &lt;Co>";
    QCOMPARE(TestDir::readAll("ptuvl3.xml"), inputFile({a, rowB}));
    QCOMPARE(TestDir::readAll("ptuvl3B.xml"), old);
    QCOMPARE(dlg.d->flxml, QStringLiteral("ptuvl3.xml"));
}

// The inner scope closes the first dialog before the file is checked. Saving an emptied table
// writes only the declaration and ROOT. Reopening that file gives the default row again, as when
// no file exists.
void TstPtuvl::closingAfterDeleteAll()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA})));
    ModalAnswerer ans;
    {
        Dlg dlg = openDialog();
        dlg.click("ptuvlDelAll");
        ans.press(QMessageBox::Yes);
        dlg.close();
    }
    QCOMPARE(TestDir::readAll("ptuvl3.xml"), cp1251("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n</ROOT>\r\n"));
    Dlg again = openDialog();
    QCOMPARE(again.row(0), QStringList({"Новая", "6", "50", "0.0", "0.0", "0.0"}));
}

// The results file is created from the template. All fifteen PTUVL attributes become "0", and
// PTUKL keeps no attributes.
void TstPtuvl::zeroing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("pbNull");
    QCOMPARE(ans.seen().size(), 0);
    const QDomElement el = resultsElement("PTUVL");
    QCOMPARE(el.attributes().count(), 15);
    QCOMPARE(el.attribute("ptuvl"), QStringLiteral("0"));
    QCOMPARE(el.attribute("ptuvlmx220"), QStringLiteral("0"));
    QCOMPARE(resultsElement("PTUKL").attributes().count(), 0);
}

// Neither the results file nor its template: "Обнулить результаты" and
// "Расчет" each say why in an information box, and nothing is written.
void TstPtuvl::withoutTemplate_data()
{
    // Each row gives a button and the exact text its information box must show when rezEmpty.xml
    // is missing.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("zeroing") << "pbNull"
                             << QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. "
                                               "Результаты не обнулены (ptuvl)\nПричина: нет шаблона rezEmpty.xml.");
    QTest::newRow("calculation") << "ptuvl_ras"
                                 << QStringLiteral("Ошибка копирования файла результата в ptuvl_ras"
                                                   "\nПричина: нет шаблона rezEmpty.xml.");
}

// Only the workbook template is copied. The box has an empty title and the information icon, and
// no results file, workbook or page is created.
void TstPtuvl::withoutTemplate()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click(button.toLatin1().constData());
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, text);
    QCOMPARE(ans.seen().at(0).title, QString());
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Information);
    QVERIFY(!QFile::exists("rez3.xml"));
    QVERIFY(!QFile::exists(kBook));
    QVERIFY(!QFile::exists(QString::fromUtf8(kPage)));
}

// A calculation for January over two rows. The viewer dialog is caught by the handler and
// rejected, and any other box would count as unexpected.
void TstPtuvl::calculation()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog(1);
    QString viewerTitle;
    ans.handle([&viewerTitle](QWidget *w) {
        viewerTitle = w->windowTitle();
        static_cast<QDialog *>(w)->reject();
    });
    dlg.click("ptuvl_ras");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(viewerTitle, QString::fromUtf8(kPage).chopped(5));
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
    QVERIFY(QFile::exists("Tavel-Южные ЭС.1.2024.xlsx"));
    const QDomElement el = resultsElement("PTUVL");
    // Results are written with two decimals even when zero, as "0.00" for 35 kV shows. rowA is the
    // only 110 kV line, so ptuvl110 equals its mean 1.38.
    QCOMPARE(el.attribute("ptuvl110"), QStringLiteral("1.38"));
    QCOMPARE(el.attribute("ptuvlmx110"), QStringLiteral("1.87"));
    QCOMPARE(el.attribute("ptuvl35"), QStringLiteral("0.00"));
    QCOMPARE(el.attributes().count(), 15);
    // dw1v holds one mean per calculated row, and ptuvl_row counts the rows calculated.
    QCOMPARE(dlg.d->dw1v.size(), 2);
    QCOMPARE(dlg.d->dw1v.at(0), 1.38);
    QCOMPARE(dlg.d->ptuvl_row, 2);

    // write_xls and wrHtml on their own give the same sheet and page.
    QVERIFY(QFile::remove("Tavel-Южные ЭС.1.2024.xlsx"));
    QVERIFY(QFile::remove(QString::fromUtf8(kPage)));
    // After a calculation, write_xls and wrHtml can each be called alone and produce their files
    // again. Only wrHtml opens the viewer, which is dismissed.
    dlg.d->write_xls();
    QVERIFY(QFile::exists("Tavel-Южные ЭС.1.2024.xlsx"));
    ans.clear();
    ans.dismiss();
    dlg.d->wrHtml();
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
}

// The bad row is always second, so the message names row 2. In the overflow row, length and
// moisture at 1e300 each push the calculation past the double range.
void TstPtuvl::calculationStops_data()
{
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty length") << QStringList{"X", "35", "", "0", "0", "0"}
                                  << "Проверьте исходные данные в строке 2";
    QTest::newRow("negative length") << QStringList{"X", "35", "-1", "0", "0", "0"}
                                     << "Проверьте исходные данные в строке 2";
    QTest::newRow("empty voltage") << QStringList{"X", "", "5", "0", "0", "0"}
                                   << "Проверьте исходные данные в строке 2";
    QTest::newRow("overflow") << QStringList{"X", "35", "1e300", "1e300", "0", "0"}
                              << "Проверьте исходные данные в строке 2";
}

// The stop must leave rez3.xml byte for byte as it was and write no workbook or page. Only the
// first row was calculated, so dw1v holds one value. The archive is then refused.
void TstPtuvl::calculationStops()
{
    QFETCH(QStringList, bad);
    QFETCH(QString, text);
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, bad, rowC})));
    const QByteArray rez = TestDir::readAll("rezEmpty.xml");
    QVERIFY(TestDir::writeAll("rez3.xml", rez));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click("ptuvl_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, text);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(TestDir::readAll("rez3.xml"), rez);
    QVERIFY(!QFile::exists(kBook));
    QVERIFY(!QFile::exists(QString::fromUtf8(kPage)));
    QCOMPARE(dlg.d->dw1v.size(), 1);
    // The archive is refused after a stopped calculation.
    ans.clear();
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."));
    QVERIFY(!QFile::exists("ptuvl3_2024.5A.xml"));
}

// Each step of this test shows when the archive is allowed: an emptied table without a calculation
// is refused; once the empty table is calculated, the archive is written and holds no ROW.
void TstPtuvl::archiveGuard()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA, rowB, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    const QString refused = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");

    // Emptied table, no calculation: the guard's notice.
    dlg.click("ptuvlDelAll");
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, refused);
    QVERIFY(!QFile::exists("ptuvl3_2024.5A.xml"));

    // A calculation of the empty table lets it through.
    ans.clear();
    ans.dismiss();
    dlg.click("ptuvl_ras");
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1); // the viewer only
    QVERIFY(QFile::exists("ptuvl3_2024.5A.xml"));
    QVERIFY(!TestDir::readAll("ptuvl3_2024.5A.xml").contains("<ROW"));

    // Delete one row and insert another: refused until the next calculation.
    ans.clear();
    // Two rows are inserted and calculated. Deleting one and inserting another keeps the row count
    // but still refuses the archive until the next calculation.
    dlg.click("pb_ins");
    dlg.click("pb_ins");
    ans.dismiss();
    dlg.click("ptuvl_ras");
    dlg.current(0);
    dlg.click("pb_del");
    dlg.click("pb_ins");
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().last().text, refused);
}

// An archive for this date already exists. No keeps its bytes "old"; Yes replaces it with rowA
// plus the DW1, DWMN1 and DWMX1 values and a REZ line.
void TstPtuvl::archiveReplaceQuestion()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptuvl3.xml", inputFile({rowA})));
    QVERIFY(TestDir::writeAll("ptuvl3_2024.5A.xml", "old"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.dismiss();
    dlg.click("ptuvl_ras");
    ans.clear();
    ans.press(QMessageBox::No);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("ТАВЕЛ-ст"));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Архив за эту расчетную дату существует. Заменить?"));
    QCOMPARE(TestDir::readAll("ptuvl3_2024.5A.xml"), QByteArray("old"));
    ans.press(QMessageBox::Yes);
    dlg.click("pb_warh");
    const QString text = QTextCodec::codecForName("windows-1251")->toUnicode(TestDir::readAll("ptuvl3_2024.5A.xml"));
    // The expected row is rowLine with its closing "'> 1</ROW>" cut off, so the three DW
    // attributes can be inserted before the number.
    QVERIFY(text.contains(rowLine(rowA, 0).chopped(QStringLiteral("'> 1</ROW>").size()) +
                          "'  DW1= '1.38'  DWMN1= '0.89'  DWMX1= '1.87'> 1</ROW>\r\n"));
    QVERIFY(text.contains(" <REZ  sdw= '1.38'  sdwmn= '0.89'  sdwmx= '1.87'  sdw2= '0'"));
}

// The archive button opens a dialog of class Readarx, which is dismissed.
void TstPtuvl::archiveBrowser()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.dismiss();
    dlg.click("pb_rarh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("Readarx"));
}

// days is the number of days in the period: month 2 of 2016 has 29, and month 13 stands for the
// whole year, 366 in 2016.
void TstPtuvl::frameOperations_data()
{
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("book");
    QTest::newRow("February 2016") << 2 << 2016 << 29 << "Tavel-Южные ЭС.2.2016.xlsx";
    QTest::newRow("February 2015") << 2 << 2015 << 28 << "Tavel-Южные ЭС.2.2015.xlsx";
    QTest::newRow("April") << 4 << 2015 << 30 << "Tavel-Южные ЭС.4.2015.xlsx";
    QTest::newRow("year 2016") << 13 << 2016 << 366 << "Tavel-Южные ЭС.13.2016.xlsx";
    QTest::newRow("year 2015") << 13 << 2015 << 365 << "Tavel-Южные ЭС.13.2015.xlsx";
}

// Builds the dialog object directly with no parent. com_xls creates the workbook from the template
// when it is missing and returns its name. An existing workbook is left as it is.
void TstPtuvl::frameOperations()
{
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(int, days);
    QFETCH(QString, book);
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString nob = QStringLiteral("Южные ЭС"), ao = QStringLiteral("ao");
    ptuvl d(3, nob, god, tper, ao, nullptr);
    QCOMPARE(d.k_day(), days);
    QCOMPARE(d.nmpNom, QStringLiteral("ptuvl3"));
    QCOMPARE(d.flRez, QStringLiteral("rez3.xml"));
    QCOMPARE(d.ls_mes.size(), 13);
    QCOMPARE(d.com_xls(), book);
    QVERIFY(QFile::exists(book));
    // An existing workbook is used as it is.
    QVERIFY(TestDir::writeAll(book, "kept"));
    QCOMPARE(d.com_xls(), book);
    QCOMPARE(TestDir::readAll(book), QByteArray("kept"));
}

// Halves round away from zero: 0.125 gives 0.13 and -2.5 gives -3. Both values are exact in
// binary, so these are true halves.
void TstPtuvl::rounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("r");
    QTest::newRow("0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("-0.125") << -0.125 << 2 << -0.13;
    QTest::newRow("0.5") << 0.5 << 0 << 1.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -3.0;
    QTest::newRow("-7.25") << -7.25 << 1 << -7.3;
    QTest::newRow("12.344") << 12.344 << 2 << 12.34;
}

void TstPtuvl::rounding()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, r);
    QCOMPARE(ptuvl::round(x, n), r);
}

// Uses a full application object, since the tests create widgets and dialogs.
QTEST_MAIN(TstPtuvl)
#include "tst_ptuvl.moc"
