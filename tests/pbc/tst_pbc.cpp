// The capacitor-bank dialog through its widgets: the default row, stored
// combo texts, the row buttons, the input table file and the archive by their
// bytes, the zeroing and the archive guard, and a row that stops "Расчет".
#include "core/globals.h"
#include "modalanswer.h"
#include "tabledialog.h"
#include "core/reportbook.h"
#include "pbc.h"
#include "testdir.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QTextCodec>
#include <QtTest>

namespace {

using Dlg = TableDlg<pbc>;

Dlg openDialog()
{
    // 3, 5 and 2024 are the numbers seen in the file names used below: pbc3.xml, rez3.xml and the
    // archive pbc3_2024.5A.xml.
    return openTableDialog<pbc>(3, 5, 2024);
}

QByteArray cp1251(const QString &s)
{
    // The dialog's files declare windows-1251, so expected bytes are encoded the same way before
    // the byte-for-byte comparison.
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// One ROW of the files: NAMES, TIP, T, SN, UNOM2 (hours before power), cells
// given in table order (NAMES, TIP, SN, T, UNOM2).
QString rowHead(const QStringList &c)
{
    // The string stops right after GOD's value, without its closing quote, so callers append
    // either "'>" or further attributes. c.value gives an empty text for a missing cell.
    return " <ROW NOM= '3'  NAMES= '" + c.value(0) + "'  TIP= '" + c.value(1) + "'  T= '" + c.value(3) +
           "'  SN= '" + c.value(2) + "'  UNOM2= '" + c.value(4) + "'  MEC= '5'  GOD= '2024";
}

QByteArray inputFile(const QList<QStringList> &rows)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += rowHead(rows.at(i)) + "'> " + QString::number(i + 1) + "</ROW>\r\n";
    return cp1251(s + "</ROOT>\r\n");
}

QDomElement pbcElement()
{
    // Static, so the returned element belongs to a document that outlives the call; each call
    // reloads rez3.xml into it.
    static QDomDocument doc;
    QFile f(QStringLiteral("rez3.xml"));
    // A missing or unparsable file yields a null element, whose attribute() returns an empty
    // string and so fails the comparisons.
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    return doc.documentElement().firstChildElement(QStringLiteral("PBC"));
}

// Expected when the archive button is used with no calculation since opening or since zeroing.
const QString kNotice = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");
const QString kArchive = QStringLiteral("pbc3_2024.5A.xml");

} // namespace

class TstPbc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void defaultRow();
    void storedCombos();
    void insertRow_data();
    void insertRow();
    void duplicateRow();
    void savedBytes();
    void archiveAndZeroing();
    void nonFiniteRowStops();
};

void TstPbc::defaultRow()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 1);
    // A dialog with no stored file starts with one default row.
    QCOMPARE(dlg.row(0), QStringList({"Новая", "БСК", "100", "100", "35"}));
    QCOMPARE(dlg.view->horizontalHeaderItem(2)->text(), QStringLiteral(" Мощность КУ,\nкВАР "));
    QCOMPARE(dlg.view->columnWidth(1), 60);
    QVERIFY(dlg.view->horizontalHeader()->stretchLastSection());
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери электроэнергии в БСК и СТК"));
    // No cut buttons are expected on this dialog.
    QCOMPARE(cutButtons(dlg.d.get()), QStringList());
    // Answer to the closing question; No leaves no pbc3.xml behind.
    ans.press(QMessageBox::No);
    dlg.close();
    // Every modal box was one the answerer had been told to expect.
    QCOMPARE(ans.unexpected(), 0);
    QVERIFY(!QFile::exists("pbc3.xml"));
}

void TstPbc::storedCombos()
{
    TestDir dir;
    // Stored texts matching no combo item ("бск" in lower case, "330") come back empty, and the
    // spaces around " СТК" and " 35 " are dropped.
    QVERIFY(TestDir::writeAll("pbc3.xml", inputFile({{"А", "бск", "10", "20", " 35 "}, {"Б", " СТК", "1", "2", "330"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.row(0), QStringList({"А", "", "10", "20", "35"}));
    QCOMPARE(dlg.row(1), QStringList({"Б", "СТК", "1", "2", ""}));
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
    // Answering Yes saves the normalised rows.
    QCOMPARE(TestDir::readAll("pbc3.xml"), inputFile({{"А", "", "10", "20", "35"}, {"Б", "СТК", "1", "2", ""}}));
}

void TstPbc::insertRow_data()
{
    QTest::addColumn<int>("current"); // -1: none
    QTest::addColumn<int>("at");
    // With no current row the new row is appended after the three; with row 1 current it goes
    // right after it, at 2.
    QTest::newRow("no current row") << -1 << 3;
    QTest::newRow("second row current") << 1 << 2;
}

void TstPbc::insertRow()
{
    QFETCH(int, current);
    QFETCH(int, at);
    TestDir dir;
    QVERIFY(TestDir::writeAll("pbc3.xml", inputFile({{"А", "СТК", "1", "2", "35"}, {"Б", "СТК", "1", "2", "110"},
                                                     {"В", "СТК", "1", "2", "220"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    if (current < 0)
        dlg.noCurrent();
    else
        dlg.current(current);
    dlg.click("InsButton");
    QCOMPARE(dlg.view->rowCount(), 4);
    // An inserted row has level 6-20, unlike the dialog's default row at 35.
    QCOMPARE(dlg.row(at), QStringList({"Новая", "БСК", "100", "100", "6-20"}));
    ans.press(QMessageBox::No);
}

void TstPbc::duplicateRow()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pbc3.xml", inputFile({{"А", "СТК", "1,5", "2", "220"}, {"Б", "БСК", "1", "2", "110"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    // Without a current row, pbDubl adds nothing.
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 2);
    dlg.current(0);
    // With row 0 current, its copy goes to row 1 and pushes Б to row 2.
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 3);
    QCOMPARE(dlg.row(1), QStringList({"А", "СТК", "1,5", "2", "220"}));
    QCOMPARE(dlg.row(2), QStringList({"Б", "БСК", "1", "2", "110"}));
    ans.press(QMessageBox::No);
}

void TstPbc::savedBytes()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // The quote, ampersand and angle brackets test escaping in the saved file.
    dlg.view->item(0, 0)->setText(QStringLiteral("ПС 'Север' & <Юг>"));
    dlg.view->item(0, 2)->setText(QStringLiteral("2,5"));
    dlg.view->item(0, 3)->setText(QString());
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(TestDir::readAll("pbc3.xml"),
             inputFile({{"ПС &apos;Север&apos; &amp; &lt;Юг>", "БСК", "2,5", "", "35"}}));
    // Saving does not create pbc3B.xml.
    QVERIFY(!QFile::exists("pbc3B.xml"));
}

void TstPbc::archiveAndZeroing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const QList<QStringList> rows = {{"А", "БСК", "100", "100", "35"}, {"Б", "СТК", "200", "50", "110"}};
    QVERIFY(TestDir::writeAll("pbc3.xml", inputFile(rows)));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // A successful calculation opens the report viewer, the one modal box expected.
    ans.dismiss(); // the report viewer
    dlg.click("pb_pbc_ras");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(ans.seen().size(), 1);
    // ssn 300.00 is the power sum 100 + 200; the total minimum 81.95 is not the sum of the row
    // minimums 26.40 + 52.80.
    QCOMPARE(pbcElement().attribute("pbcmn"), QStringLiteral("81.95"));
    QCOMPARE(pbcElement().attribute("ssn"), QStringLiteral("300.00"));

    dlg.click("pbcWArx");
    // REZ writes its numbers without trailing zeros, while each ROW's DW values keep two decimals.
    // Row А (35) fills the third level triple and row Б (110) the fourth.
    const QString rez = " <REZ  sdw= '90'  sdwmn= '81.95'  sdwmx= '98.05'  sdw2= '0'  sdwmn2= '0'  sdwmx2= '0'  "
                        "sdw3= '30'  sdwmn3= '26.4'  sdwmx3= '33.6'  sdw4= '60'  sdwmn4= '52.8'  sdwmx4= '67.2'  "
                        "sdw5= '0'  sdwmn5= '0'  sdwmx5= '0'  ssn= '300' />";
    QString expected = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    // Row А: 100 × 100 h × 0.003 gives 30.00, with minimum 26.40 and maximum 33.60, that is 0.88
    // and 1.12 of it. Row Б: 200 × 50 × 0.006 = 60.00.
    expected += rowHead(rows.at(0)) + "'  DW1= '30.00'  DWMN1= '26.40'  DWMX1= '33.60'> 1</ROW>\r\n";
    expected += rowHead(rows.at(1)) + "'  DW1= '60.00'  DWMN1= '52.80'  DWMX1= '67.20'> 2</ROW>\r\n";
    expected += rez + "\r\n</ROOT>\r\n";
    QCOMPARE(TestDir::readAll(kArchive), cp1251(expected));

    // Zeroing: "0" in the 15 losses, ssn kept; the archive is refused until
    // the next calculation.
    dlg.click("pbNull");
    QCOMPARE(ans.unexpected(), 0);
    const QDomElement e = pbcElement();
    QCOMPARE(e.attribute("pbc"), QStringLiteral("0"));
    QCOMPARE(e.attribute("pbcmx220"), QStringLiteral("0"));
    QCOMPARE(e.attribute("ssn"), QStringLiteral("300.00"));
    // The earlier archive is removed so that any new one would show.
    QVERIFY(QFile::remove(kArchive));
    // Answer for the refusal notice.
    ans.press(QMessageBox::Ok);
    dlg.click("pbcWArx");
    QCOMPARE(ans.seen().last().text, kNotice);
    QVERIFY(!QFile::exists(kArchive));
    ans.press(QMessageBox::No);
}

void TstPbc::nonFiniteRowStops()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // rez3.xml starts as a copy of the empty template so its bytes can be checked as unchanged.
    QVERIFY(QFile::copy("rezEmpty.xml", "rez3.xml"));
    const QByteArray before = TestDir::readAll("rez3.xml");
    // Row 2's power "inf" must stop the calculation.
    QVERIFY(TestDir::writeAll("pbc3.xml", inputFile({{"А", "БСК", "100", "100", "35"}, {"Б", "БСК", "inf", "100", "35"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Answer for the error box that names the row.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_pbc_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().first().className, QStringLiteral("QMessageBox"));
    QVERIFY2(ans.seen().first().text.endsWith(QStringLiteral("строке 2")), qPrintable(ans.summary()));
    // Nothing is written: rez3.xml keeps its bytes, and neither the HTML report nor the workbook
    // appears.
    QCOMPARE(TestDir::readAll("rez3.xml"), before);
    QVERIFY(!QFile::exists(QStringLiteral("Потери в батареях конденсаторов .html")));
    QVERIFY(!QFile::exists(core::reportWorkbookName(QStringLiteral("Южные ЭС"), 5, 2024)));
    ans.press(QMessageBox::Ok);
    // A stopped calculation does not unlock the archive.
    dlg.click("pbcWArx");
    QCOMPARE(ans.seen().last().text, kNotice);
    QVERIFY(!QFile::exists(kArchive));
    ans.press(QMessageBox::No);
}

QTEST_MAIN(TstPbc)
#include "tst_pbc.moc"
