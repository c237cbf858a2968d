// The current-limiting-reactor dialog through its widgets: the default row
// and its notice, the numeric columns converted on saving, W out to and back
// from "enerptr.xlsx", "Расчет" (results element, sheet, page, archive), a
// stopping row, zeroing.
#include "modalanswer.h"
#include "ptr.h"
#include "qxlsx.h"
#include "tabledialog.h"

#include <QtTest>

namespace {

// kNom 2 gives the file names ptr2.xml, ptr2B.xml and rez2.xml. Together with kTper 5 and kGod
// 2024 it also gives the archive name ptr2_2024.5A.xml.
const int kNom = 2;
const int kGod = 2024;
const int kTper = 5;
// This notice appears whenever the archive is asked for while no current calculation result is
// held.
const QString kNotice = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");

// NAMES, TIP, IM, IN, DP, X, NF, KZ, TGF, W, UNOM2
const QStringList kLeads = {" NAMES = ", " TIP = ", " IM = ", " IN = ", " DP = ", " X = ",
                            " NF = ",    " KZ = ",  " TGF = ", " W = ", " UNOM2 = "};

// One input row line, built with the same leads and period numbers as inputFile, so it can be
// compared line by line with what the dialog saves.
QString rowLine(const QStringList &cells, int i)
{
    return inputRowLine(kLeads, cells, i, kNom, kTper, kGod);
}

// This is the whole input file as the dialog writes it, with the windows-1251 declaration.
QByteArray inputFile(const QList<QStringList> &rows)
{
    return inputFileBytes("<?xml version = '1.0' encoding='windows-1251'?>", kLeads, rows, kNom, kTper, kGod);
}

// Level 35 with W 200. Its losses of 15.37, 12.85 and 17.90 appear in the results element, the
// sheet and the archive below.
const QStringList worked = {"ПС Южная", "РБА-10", "10", "50", "100", "0.6", "2", "0.7", "0.5", "200", "35"};
// Level 6-20, with a larger W of 5000.
const QStringList second = {"ПС Северная", "РБ", "6", "1000", "20", "0.3", "3", "0.5", "0.3", "5000", "6-20"};

using Dlg = TableDlg<ptr>;

Dlg openDialog()
{
    return openTableDialog<ptr>(kNom, kTper, kGod);
}

// The workbook the calculation writes its "ТР" sheet into. Its name carries the period 5 and the
// year.
QString workbookName()
{
    return QStringLiteral("Tavel-Южные ЭС.5.2024.xlsx");
}

} // namespace

class TestPtr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void defaultRow();
    void savingConverts();
    void insertAndDuplicate();
    void energyOutAndBack();
    void calculation();
    void failingThirdRow();
    void zeroing();
};

// Without ptr2.xml the dialog shows one warning and starts with the default row. Closing with Yes
// saves it, and no ptr2B.xml backup appears because no file existed before.
void TestPtr::defaultRow()
{
    TestDir dir;
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("Предупреждение"));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Данные отсутствуют.\nМожно вводить информацию, начиная с 1-й строки"));
    QCOMPARE(dlg.row(0), QStringList({"Новая", "РБК", "10", "10", "200", "0.6", "2", "0.7", "0.5", "200", "35"}));
    QStringList headers;
    for (int c = 0; c < dlg.view->columnCount(); ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Подстанция   ", "Тип реактора", "Uн.,кВ", "Iн.,A", "dPн.,\nкВт/ф ", "X,Ом",
                                   "Число\n пров.", " КЗ ", "tg фи", "W,тыс.кВт", "U отч."}));
    QCOMPARE(dlg.view->columnWidth(0), 145);
    QCOMPARE(dlg.view->columnWidth(5), 50);
    QCOMPARE(dlg.view->columnWidth(9), 80);
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери в токоограничивающих реакторах"));

    // Yes answers the save question that closing asks.
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(TestDir::readAll("ptr2.xml"),
             inputFile({{"Новая", "РБК", "10", "10", "200", "0.6", "2", "0.7", "0.5", "200", "35"}}));
    QVERIFY(!QFile::exists("ptr2B.xml"));
    QCOMPARE(ans.unexpected(), 0);
}

void TestPtr::savingConverts()
{
    TestDir dir;
    // Stored as typed by hand; a level with blanks selects its item, one
    // outside the five selects nothing.
    QVERIFY(TestDir::writeAll("ptr2.xml",
                              inputFile({{"A&apos;&amp;&lt;", "РБ", "10.5", " 50 ", "0,5", "abc", "+2", "0.70", "0.00001",
                                          "123.4567", " 110 "},
                                         {"B", "РБ", "", "x", "1e3", "", "2", "1", "0", "", "6-10"}})));
    // After the save, the backup ptr2B.xml must equal these bytes exactly.
    const QByteArray before = TestDir::readAll("ptr2.xml");
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 0);
    // The entities are decoded for display, and the name is written back with them encoded again.
    QCOMPARE(dlg.cell(0, 0), QStringLiteral("A'&<"));
    QCOMPARE(dlg.cell(0, 10), QStringLiteral("110"));
    QCOMPARE(dlg.cell(1, 10), QString());

    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(TestDir::readAll("ptr2B.xml"), before);
    const QString text = fromCp1251(TestDir::readAll("ptr2.xml"));
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 6);
    // Numbers are normalized on saving: "+2" becomes "2", "0.70" becomes "0.7", "0.00001" becomes
    // "1e-05" and "123.4567" becomes "123.457". Text that is not a number, such as "abc", "0,5" or
    // "x", is stored as it is, and so is an empty cell.
    QCOMPARE(lines.at(2), rowLine({"A&apos;&amp;&lt;", "РБ", "10.5", "50", "0,5", "abc", "2", "0.7", "1e-05", "123.457",
                                   "110"},
                                  0));
    // "1e3" is saved as "1000". The level "6-10" is not one of the five choices, so it is saved
    // empty.
    QCOMPARE(lines.at(3), rowLine({"B", "РБ", "", "x", "1000", "", "2", "1", "0", "", ""}, 1));
    QCOMPARE(ans.unexpected(), 0);
}

// Apart from name, type and level, the inserted row has the same values as the current row.
// Duplicating appends a copy at the end and does nothing without a current row. Inserting without
// a current row appends. None of these actions opens a message box.
void TestPtr::insertAndDuplicate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("ptr2.xml", inputFile({worked, second})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.current(0);
    dlg.click("pb_ins");
    QCOMPARE(dlg.row(1),
             QStringList({"Новая подстанция", "РБК", "10", "50", "100", "0.6", "2", "0.7", "0.5", "200", "6-20"}));
    dlg.current(2);
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 4);
    QCOMPARE(dlg.row(3), second);
    dlg.noCurrent();
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 4);
    dlg.click("pb_ins");
    QCOMPARE(dlg.cell(4, 0), QStringLiteral("Новая подстанция"));
    dlg.click("ptrDelAll");
    QCOMPARE(dlg.view->rowCount(), 0);
    QCOMPARE(ans.seen().size(), 0);
    // No declines saving on close, so ptr2.xml is left as written.
    ans.press(QMessageBox::No);
    dlg.close();
}

void TestPtr::energyOutAndBack()
{
    TestDir dir;
    QStringList typed = worked;
    // A comma decimal is no number here, so W is exported as the text "200,5".
    typed[9] = QStringLiteral("200,5"); // W goes out exactly as typed
    QVERIFY(TestDir::writeAll("ptr2.xml", inputFile({typed, second})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("wrToXlsx");
    QCOMPARE(ans.seen().size(), 0);
    {
        QXlsx::Document book(QStringLiteral("enerptr.xlsx"));
        // Row 1 is the header with "w" in column 4. Each data row holds 1.0 and 2.0 in its first
        // two columns checked here, the name in column 3 and W in column 4. Row 4 must be empty
        // because there are exactly two rows.
        QCOMPARE(book.read(1, 4).toString(), QStringLiteral("w"));
        QCOMPARE(book.read(2, 1).toDouble(), 1.0);
        QCOMPARE(book.read(2, 2).toDouble(), 2.0);
        QCOMPARE(book.read(2, 3).toString(), QStringLiteral("ПС Южная"));
        QCOMPARE(book.read(2, 4).toString(), QStringLiteral("200,5"));
        QCOMPARE(book.read(3, 4).toString(), QStringLiteral("5000"));
        QVERIFY(!book.read(4, 1).isValid());
        book.write(2, 4, 310.25);
        book.write(3, 4, QStringLiteral("77"));
        QVERIFY(book.save());
    }
    // A numeric cell (310.25) and a text cell ("77") both come back as text into W. Other columns,
    // such as TGF, stay as they were.
    dlg.click("rdFromXlsx");
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.cell(0, 9), QStringLiteral("310.25"));
    QCOMPARE(dlg.cell(1, 9), QStringLiteral("77"));
    QCOMPARE(dlg.cell(1, 8), QStringLiteral("0.3"));

    // A workbook of another row count is refused; the table stays.
    dlg.click("pb_ins");
    // After the insert the table has 3 rows and the workbook 2. The read is refused with one box,
    // and the new row keeps W 200.
    ans.press(QMessageBox::Ok);
    dlg.click("rdFromXlsx");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(dlg.cell(0, 9), QStringLiteral("310.25"));
    QCOMPARE(dlg.cell(2, 9), QStringLiteral("200"));

    QVERIFY(QFile::remove("enerptr.xlsx"));
    ans.press(QMessageBox::Ok);
    dlg.click("rdFromXlsx");
    QCOMPARE(ans.seen().last().text, QStringLiteral("В папке ТАВЕЛ отсутствует файл \"enerptr.xlsx\""));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

// The second row moves to 330. Its losses then count in the total only, so ptr is above ptr35
// while ptr35 equals the first row's loss.
void TestPtr::calculation()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QStringList other = second;
    other[10] = QStringLiteral("330");
    QVERIFY(TestDir::writeAll("ptr2.xml", inputFile({worked, other})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QString pageTitle;
    // The report opens as a modal HtmlView. Rejecting it lets the click return, and the title it
    // showed is recorded.
    ans.handle([&](QWidget *w) {
        pageTitle = w->windowTitle();
        static_cast<QDialog *>(w)->reject();
    });
    dlg.click("ptr_ras");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("HtmlView"));
    QCOMPARE(pageTitle, QStringLiteral("Потери электроэнергии в токоограничивающих реакторах"));
    // The page is also saved as HTML under its title.
    QVERIFY(QFile::exists(QStringLiteral("Потери электроэнергии в токоограничивающих реакторах.html")));

    // Results element: the second row (330) is in the total only.
    const QDomElement e = readResultsElement("rez2.xml", "PTR");
    QCOMPARE(e.attribute("ptr35"), QStringLiteral("15.37"));
    QCOMPARE(e.attribute("ptrmn35"), QStringLiteral("12.85"));
    QCOMPARE(e.attribute("ptrmx35"), QStringLiteral("17.90"));
    QCOMPARE(e.attribute("ptr6"), QStringLiteral("0.00"));
    QCOMPARE(e.attribute("ssn"), QStringLiteral("5.00"));
    QVERIFY(e.attribute("ptr").toDouble() > 15.37);
    // The PTR element carries exactly 16 attributes. Values are written with two decimals, for
    // example "0.00" and "5.00".
    QCOMPARE(e.attributes().count(), 16);

    // Sheet "ТР".
    {
        QXlsx::Document book(workbookName());
        QVERIFY(book.selectSheet(QStringLiteral("ТР")));
        // The name "Южные ЭС" comes from the Tavel-sostav.xlsx template. The first data row sits
        // at row 6, with its loss in column 13 and its level in column 10. The total is at row 8.
        QCOMPARE(book.read(2, 2).toString(), QStringLiteral("Южные ЭС"));
        QCOMPARE(book.read(6, 13).toDouble(), 15.37);
        QCOMPARE(book.read(7, 10).toString(), QStringLiteral("330"));
        QCOMPARE(book.read(8, 2).toString(), QStringLiteral("Всего:"));
        QCOMPARE(book.read(8, 13).toDouble(), e.attribute("ptr").toDouble());
    }

    // The archive: rows with their losses, REZ from the results element, ssn last.
    ans.clear();
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 0);
    // The archive holds 7 CRLF-separated parts. Each row line is the input line with DW1, DWMN1
    // and DWMX1 added before its closing text.
    const QString text = fromCp1251(TestDir::readAll("ptr2_2024.5A.xml"));
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(2), rowLine(worked, 0).left(rowLine(worked, 0).indexOf("'> ")) +
                              "'  DW1= '15.37'  DWMN1= '12.85'  DWMX1= '17.90'> 1</ROW>");
    // The regex strips trailing zeros and a bare point, so "5.00" would become "5". The REZ line
    // writes its numbers trimmed like this, as "17.9" and "0".
    QString rez = " <REZ  sdw= '" + e.attribute("ptr").remove(QRegExp("\\.?0+$")) + "'";
    QVERIFY2(lines.at(4).startsWith(rez), qPrintable(lines.at(4)));
    QVERIFY(lines.at(4).contains("  sdw3= '15.37'  sdwmn3= '12.85'  sdwmx3= '17.9'  sdw4= '0' "));
    QVERIFY(lines.at(4).endsWith(" ssn= '5' />"));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

void TestPtr::failingThirdRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // "0,7" in KZ is refused on calculating. The box names the third row as "строке 3".
    QStringList bad = second;
    bad[7] = QStringLiteral("0,7");
    QVERIFY(TestDir::writeAll("ptr2.xml", inputFile({worked, second, bad})));
    const auto before = dirSnapshot();
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click("ptr_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Проверьте исходные данные в строке 3"));
    // The snapshot before and after shows that a stopped calculation writes no results, page,
    // sheet or archive.
    QCOMPARE(dirSnapshot(), before);

    ans.press(QMessageBox::Ok);
    // After a failed calculation the archive is refused with the same notice as when nothing was
    // calculated.
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().last().text, kNotice);
    QCOMPARE(dirSnapshot(), before);
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

void TestPtr::zeroing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(TestDir::writeAll("ptr2.xml", inputFile({worked})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Without the Tavel-sostav.xlsx template the sheet step shows a notice that Ok answers. The
    // report viewer is then dismissed.
    ans.press(QMessageBox::Ok); // no workbook template: the sheet's notice
    ans.dismiss();              // the report viewer
    dlg.click("ptr_ras");
    QCOMPARE(readResultsElement("rez2.xml", "PTR").attribute("ptr"), QStringLiteral("15.37"));
    ans.clear();

    // Zeroing opens no box. It writes "0" into the loss attributes of PTR, while ssn keeps a
    // two-decimal value.
    dlg.click("pbNull");
    QCOMPARE(ans.seen().size(), 0);
    const QDomElement e = readResultsElement("rez2.xml", "PTR");
    QCOMPARE(e.attribute("ptr"), QStringLiteral("0"));
    QCOMPARE(e.attribute("ptrmx220"), QStringLiteral("0"));
    QCOMPARE(e.attribute("ssn"), QStringLiteral("2.00"));

    // After zeroing the archive waits for the next calculation.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().last().text, kNotice);
    QVERIFY(!QFile::exists("ptr2_2024.5A.xml"));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

QTEST_MAIN(TestPtr)
#include "tst_ptr.moc"
