// The arc-suppression-reactor transformer dialog through its widgets: the
// default row with and without its type in the book, the type list read once
// per fill and per duplicate, "330" kept on reopening, "Расчет" (page before
// sheet, results element, archive with ssk as ssn), a missing type.
#include "modalanswer.h"
#include "ptdgr.h"
#include "qxlsx.h"
#include "tabledialog.h"

#include <QToolButton>
#include <QtTest>

namespace {

// The number, period and year match the file names used below: ptdgr3.xml, rez3.xml, the archive
// ptdgr3_2024.1A.xml and the workbook ending .1.2024.xlsx.
const int kNom = 3;
const int kGod = 2024;
const int kTper = 1;

// NAME, UNOM, TIP, K, OTKL, UNOM2
const QStringList kLeads = {" NAME = ", " UNOM = ", " TIP = ", " K = ", " OTKL = ", " UNOM2 = "};

// Builds the expected text of the input row at index i, using the same leads, number, period and
// year as the input file.
QString rowLine(const QStringList &cells, int i)
{
    return inputRowLine(kLeads, cells, i, kNom, kTper, kGod);
}

// Builds the expected bytes of a whole input file, declared as windows-1251, to compare byte for
// byte with what the dialog saves.
QByteArray inputFile(const QList<QStringList> &rows)
{
    return inputFileBytes("<?xml version = '1.0' encoding='windows-1251'?>", kLeads, rows, kNom, kTper, kGod);
}

// withTm100 decides whether TM-100 (10 kV, PX 0.45 kW) is listed ahead of the 35 kV entry, whose
// name is given as raw UTF-8 bytes.
QByteArray book(bool withTm100)
{
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr>\n";
    if (withTm100)
        b += "  <Obm_tr name=\"TM-100\" S=\"100\" R=\"1\" X=\"0\" PX=\"0.45\" QX=\"0\" Unom=\"10\"/>\n";
    b += "  <Obm_tr name=\"\xd0\xa2\xd0\x9c 160/35\" S=\"160\" R=\"1\" X=\"0\" PX=\"0.7\" QX=\"0\" Unom=\"35\"/>\n"
         "</katalog_obm_tr>\n";
    return b;
}

using Dlg = TableDlg<ptdgr>;

// Opens the dialog for the constants above, with the region name that also appears in the workbook
// name.
Dlg openDialog()
{
    return openTableDialog<ptdgr>(kNom, kTper, kGod, QStringLiteral("Северные ЭС"));
}

} // namespace

class TestPtdgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void defaultRow_data();
    void defaultRow();
    void form();
    void malformedBookWarnsOnce();
    void level330KeptOnReopening();
    void calculation();
    void missingType();
};

// When TM-100 is absent, the default type stays empty and the type combo offers one name instead
// of two.
void TestPtdgr::defaultRow_data()
{
    QTest::addColumn<bool>("withTm100");
    QTest::addColumn<QString>("type");
    QTest::newRow("TM-100 in the book") << true << "TM-100";
    QTest::newRow("TM-100 not in the book") << false << "";
}

void TestPtdgr::defaultRow()
{
    QFETCH(bool, withTm100);
    QFETCH(QString, type);
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", book(withTm100)));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // No message appears while the dialog opens, whether or not the default type is found in the
    // book.
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.row(0), QStringList({"Новая", "10", type, "1", "0", "35"}));
    QCOMPARE(dlg.items(0, 2).size(), withTm100 ? 2 : 1);
    // Answering Yes to the save question on close makes the dialog write ptdgr3.xml, which is then
    // checked against the expected bytes.
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(TestDir::readAll("ptdgr3.xml"), inputFile({{"Новая", "10", type, "1", "0", "35"}}));
    QCOMPARE(ans.unexpected(), 0);
}

void TestPtdgr::form()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog(); // no book: the type is empty, nothing said
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.row(0), QStringList({"Новая", "10", "", "1", "0", "35"}));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери в трансформаторах дугогасящих реакторов"));
    QCOMPARE(dlg.d->size(), QSize(741, 546));
    QCOMPARE(dlg.d->findChild<QToolButton *>("tbTr")->toolTip(), QStringLiteral("Справочник трансформаторов"));
    QStringList headers;
    for (int c = 0; c < dlg.view->columnCount(); ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Наименование   ", "U ном.,B", " Тип тр-ров ", "Число тр-ров", "Откл.дней",
                                   "U отчета,B"}));
    QCOMPARE(dlg.view->columnWidth(0), 150);
    QCOMPARE(dlg.view->columnWidth(2), 90);
    QCOMPARE(dlg.view->columnWidth(3), 106);
    // An inserted row shows the first item of each list; with no current row
    // it goes to the end, and a duplicate does nothing.
    dlg.noCurrent();
    // With no current row, the duplicate button must leave the row count at 1.
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 1);
    dlg.click("pb_ins");
    // The inserted row differs from the default row: it has the name "Новый", 6 kV and UNOM2 6-20,
    // the first items of those lists.
    QCOMPARE(dlg.row(1), QStringList({"Новый", "6", "", "1", "0", "6-20"}));
    QCOMPARE(dlg.items(1, 5).last(), QStringLiteral("330"));
    // Answering No to the save question keeps anything from being written.
    ans.press(QMessageBox::No);
    dlg.close();
}

// The book is cut off mid-element, and three rows use the type. Getting exactly one error shows
// the list is read once per fill, not once per row.
void TestPtdgr::malformedBookWarnsOnce()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", "<katalog_obm_tr><Obm_tr name=\"TM-100\" Unom=\"10\"/><Obm_tr"));
    QVERIFY(TestDir::writeAll("ptdgr3.xml", inputFile({{"A", "10", "TM-100", "1", "0", "35"},
                                                       {"B", "10", "TM-100", "2", "0", "35"},
                                                       {"C", "10", "TM-100", "3", "0", "35"}})));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("Ошибка"));
    QVERIFY(ans.seen().at(0).text.startsWith(QStringLiteral("Ошибка чтения справочника kat_tr.xml (ptdgr) ")));
    QCOMPARE(dlg.cell(2, 2), QStringLiteral("TM-100")); // the names before the fault are offered
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

// A row duplicated from a 220 row offers 330 as the last UNOM item. Both voltages are set to 330
// and saved, and they must still read 330 after reopening.
void TestPtdgr::level330KeptOnReopening()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", book(true)));
    QVERIFY(TestDir::writeAll("ptdgr3.xml", inputFile({{"A", "220", "TM-100", "1", "0", "220"}})));
    ModalAnswerer ans;
    {
        Dlg dlg = openDialog();
        // Making row 0 current is what lets the duplicate button add row 1.
        dlg.current(0);
        dlg.click("pbDubl");
        QCOMPARE(dlg.items(1, 1).last(), QStringLiteral("330"));
        dlg.view->item(1, 1)->setText(QStringLiteral("330"));
        dlg.view->item(1, 5)->setText(QStringLiteral("330"));
        ans.press(QMessageBox::Yes);
        dlg.close();
    }
    Dlg dlg = openDialog();
    QCOMPARE(dlg.row(1), QStringList({"A", "330", "TM-100", "1", "0", "330"}));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

// Row A: 3 × 0.45 kW × 744 h of January 2024 = 1004.4 kWh, shown as 1.00, with a band of ±3 %,
// 0.97 to 1.03. Row B's count of 2.5 counts as 0, so it adds nothing.
void TestPtdgr::calculation()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("kat_tr.xml", book(true)));
    // A Cyrillic book name as the combo offers it is found; 2.5 counts 0.
    QVERIFY(TestDir::writeAll("ptdgr3.xml", inputFile({{"A", "10", "TM-100", "3", "0", "35"},
                                                       {"B", "35", "ТМ 160/35", "2.5", "0", "110"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    const QString workbook = QStringLiteral("Tavel-Северные ЭС.1.2024.xlsx");
    bool sheetBeforePage = true;
    // The handler runs when the modal page appears. Cell (6,2) of "Дуг.Р" must still be empty
    // then, which shows the sheet is written only after the page has been closed.
    ans.handle([&](QWidget *w) {
        // The page is shown before the sheet is filled.
        QXlsx::Document b(workbook);
        sheetBeforePage = b.selectSheet(QStringLiteral("Дуг.Р")) && b.read(6, 2).isValid();
        static_cast<QDialog *>(w)->reject();
    });
    QCOMPARE(dlg.cell(1, 2), QStringLiteral("ТМ 160/35"));
    dlg.click("dgr_ras");
    QCOMPARE(ans.unexpected(), 0);
    QVERIFY2(ans.seen().size() == 1, qPrintable(ans.summary()));
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("HtmlView"));
    QVERIFY(!sheetBeforePage);
    {
        QXlsx::Document b(workbook);
        QVERIFY(b.selectSheet(QStringLiteral("Дуг.Р")));
        // Row A's mean 1.0 is in column 9, and the total row at 8 holds the count 3 + 0 in column
        // 5.
        QCOMPARE(b.read(6, 9).toDouble(), 1.0);
        QCOMPARE(b.read(8, 5).toDouble(), 3.0);
    }
    const QDomElement e = readResultsElement("rez3.xml", "PTDGR");
    // Row A's UNOM2 of 35 puts its loss in the 35 kV attributes, so 110 stays zero. ssk is the
    // transformer count, 3.00.
    QCOMPARE(e.attribute("ptdgr"), QStringLiteral("1.00"));
    QCOMPARE(e.attribute("ptdgrmn35"), QStringLiteral("0.97"));
    QCOMPARE(e.attribute("ptdgrmx35"), QStringLiteral("1.03"));
    QCOMPARE(e.attribute("ptdgr110"), QStringLiteral("0.00"));
    QCOMPARE(e.attribute("ssk"), QStringLiteral("3.00"));

    ans.clear();
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 0);
    const QString text = fromCp1251(TestDir::readAll("ptdgr3_2024.1A.xml"));
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(2), rowLine({"A", "10", "TM-100", "3", "0", "35"}, 0).replace("'> 1</ROW>", "' ") +
                              " DW1= '1.00'  DWMN1= '0.97'  DWMX1= '1.03'> 1</ROW>");
    QCOMPARE(lines.at(4), QStringLiteral(" <REZ  sdw= '1'  sdwmn= '0.97'  sdwmx= '1.03'  sdw2= '0'  sdwmn2= '0'  "
                                         "sdwmx2= '0'  sdw3= '1'  sdwmn3= '0.97'  sdwmx3= '1.03'  sdw4= '0'  "
                                         "sdwmn4= '0'  sdwmx4= '0'  sdw5= '0'  sdwmn5= '0'  sdwmx5= '0'  ssn= '3' />"));

    // Zeroing keeps ssk; the archive then waits for the next calculation.
    dlg.click("pbNull");
    // Zeroing writes the level values as a bare "0", with no decimals.
    QCOMPARE(readResultsElement("rez3.xml", "PTDGR").attribute("ptdgr35"), QStringLiteral("0"));
    QCOMPARE(readResultsElement("rez3.xml", "PTDGR").attribute("ssk"), QStringLiteral("3.00"));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

// Row B asks for TM-100 at 6 kV while the book lists it only at 10 kV, so the calculation stops
// with a warning naming row 2.
void TestPtdgr::missingType()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(TestDir::writeAll("kat_tr.xml", book(true)));
    QVERIFY(TestDir::writeAll("ptdgr3.xml", inputFile({{"A", "10", "TM-100", "3", "0", "35"},
                                                       {"B", "6", "TM-100", "1", "0", "35"}})));
    const QByteArray rez = TestDir::readAll("rez3.xml");
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.cell(1, 2), QStringLiteral("TM-100"));
    ans.press(QMessageBox::Ok);
    dlg.click("dgr_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    QCOMPARE(ans.seen().at(0).title, QString());
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("В справочнике отсутствует тр-р TM-100 на напряжении 6 кВ в строке 2"));
    // A stopped calculation leaves rez3.xml unchanged byte for byte.
    QCOMPARE(TestDir::readAll("rez3.xml"), rez);
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    // After the stopped calculation, the archive button creates no archive file.
    QVERIFY(!QFile::exists("ptdgr3_2024.1A.xml"));
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

QTEST_MAIN(TestPtdgr)
#include "tst_ptdgr.moc"
