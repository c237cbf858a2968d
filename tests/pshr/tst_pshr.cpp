// The shunt-reactor dialog through its widgets: the default row, stored
// combo texts, the row buttons, the input table file and the archive by their
// bytes, the zeroing, and the rows that stop "Расчет".
#include "core/globals.h"
#include "modalanswer.h"
#include "tabledialog.h"
#include "pshr.h"
#include "testdir.h"

#include <QDomDocument>
#include <QTextCodec>
#include <QtTest>

namespace {

using Dlg = TableDlg<pshr>;

Dlg openDialog()
{
    // The 3 is the number in the file names pshr3.xml, rez3.xml and pshr3_2024.5A.xml. 5 and 2024
    // are the MEC and GOD values written in each ROW.
    return openTableDialog<pshr>(3, 5, 2024);
}

QByteArray cp1251(const QString &s)
{
    // The files are compared as windows-1251 bytes.
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// One ROW of the files up to the year's value: NAMES, NR, SN, UNOM, TR, UNOM2.
QString rowHead(const QStringList &c)
{
    // The spacing and quoting must match the dialog's output byte for byte. NOM, MEC and GOD
    // repeat the dialog's arguments.
    return " <ROW NOM= '3'  NAMES = '" + c.value(0) + "'  NR = '" + c.value(1) + "'  SN = '" + c.value(2) +
           "'  UNOM = '" + c.value(3) + "'  TR = '" + c.value(4) + "'  UNOM2 = '" + c.value(5) +
           "'  MEC= '5'  GOD= '2024";
}

QByteArray inputFile(const QList<QStringList> &rows)
{
    // Lines end in CRLF, and each ROW's text is its 1-based number.
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += rowHead(rows.at(i)) + "' >" + QString::number(i + 1) + "</ROW>\r\n";
    return cp1251(s + "</ROOT>\r\n");
}

QDomElement pshrElement()
{
    static QDomDocument doc;
    QFile f(QStringLiteral("rez3.xml"));
    // A missing or unparsable rez3.xml gives a null element, whose attributes read empty, so any
    // comparison against it fails.
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    return doc.documentElement().firstChildElement(QStringLiteral("PSHR"));
}

// This is the message shown when "pshr_warh" is clicked with no calculation behind it.
const QString kNotice = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");
const QString kArchive = QStringLiteral("pshr3_2024.5A.xml");
const QStringList kA = {"А", "1", "100", "110", "8760", "110"};
// The section uses a comma to check that it round-trips as typed.
const QStringList kB = {"Б", "1", "12,5", "330", "744", "330"};

} // namespace

class TstPshr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void defaultRow();
    void storedCombos();
    void insertRow();
    void duplicate330();
    void savedBytes();
    void archiveAndZeroing();
    void refusals_data();
    void refusals();
};

void TstPshr::defaultRow()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 1);
    // With no input file, the dialog opens with one default row, and its nominal voltage cell is
    // empty.
    QCOMPARE(dlg.row(0), QStringList({"Новая", "2", "100", "", "100", "35"}));
    QCOMPARE(dlg.view->horizontalHeaderItem(1)->text(), QStringLiteral("Число 3-x-фазных\n групп"));
    QCOMPARE(dlg.view->columnWidth(0), 140);
    QCOMPARE(dlg.view->columnWidth(2), 120);
    QCOMPARE(cutButtons(dlg.d.get()), QStringList());
    // The answer is queued before close. unexpected() counts dialogs that no queued answer met.
    ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
}

void TstPshr::storedCombos()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({{"А", "1", "1", " 110 ", "1", "10"},
                                                      {"Б", "1", "1", "6-10(3ф)", "1", "330"}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // A combo text is matched after trimming, so " 110 " becomes "110". A text that is not in the
    // list, such as "10" or "6-10(3ф)", shows as empty.
    QCOMPARE(dlg.row(0), QStringList({"А", "1", "1", "110", "1", ""}));
    QCOMPARE(dlg.row(1), QStringList({"Б", "1", "1", "", "1", "330"}));
    ans.press(QMessageBox::No);
}

void TstPshr::insertRow()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({kA, kB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // With no current row, the insert goes after the last row. With row 0 current, it goes in at
    // row 1 and pushes kB down.
    dlg.noCurrent();
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 3);
    // The inserted row is not the same as the default row the dialog opens with.
    QCOMPARE(dlg.row(2), QStringList({"Новая ПС", "2", "200", "6-20", "100", "6-20"}));
    dlg.current(0);
    dlg.click("pb_ins");
    QCOMPARE(dlg.row(1), QStringList({"Новая ПС", "2", "200", "6-20", "100", "6-20"}));
    QCOMPARE(dlg.row(2), kB);
    ans.press(QMessageBox::No);
}

void TstPshr::duplicate330()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({kA, kB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.current(1);
    // The copy of kB goes after it; with two rows, that is the end.
    dlg.click("pbDupl");
    QCOMPARE(dlg.view->rowCount(), 3);
    QCOMPARE(dlg.row(2), kB);
    ans.press(QMessageBox::No);
}

void TstPshr::savedBytes()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({kA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.view->item(0, 2)->setText(QStringLiteral("12,5"));
    dlg.click("pb_ins");
    // The edit and the insert make closing ask to save, and Yes writes the file.
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(TestDir::readAll("pshr3.xml"),
             inputFile({{"А", "1", "12,5", "110", "8760", "110"}, {"Новая ПС", "2", "200", "6-20", "100", "6-20"}}));
    // The file as it was before saving is kept as pshr3B.xml.
    QCOMPARE(TestDir::readAll("pshr3B.xml"), inputFile({kA}));
}

void TstPshr::archiveAndZeroing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const QStringList b = {"Б", "1", "12.5", "330", "744", "330"};
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({kA, b})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.dismiss(); // the report viewer
    dlg.click("pb_ras");
    QCOMPARE(ans.unexpected(), 0);
    // 47.30 + 3.50 = 50.80, the two rows' DW1 values.
    QCOMPARE(pshrElement().attribute("pshr110"), QStringLiteral("50.80"));
    // ssn is the SN sum, 100 + 12.5, written with two decimals in rez3.xml.
    QCOMPARE(pshrElement().attribute("ssn"), QStringLiteral("112.50"));

    dlg.click("pshr_warh");
    QString expected = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    expected += rowHead(kA) + "'  DW1= '47.30'  DWMN1= '41.63'  DWMX1= '52.98'> 1</ROW>\r\n";
    expected += rowHead(b) + "'  DW1= '3.50'  DWMN1= '3.08'  DWMX1= '3.92'> 2</ROW>\r\n";
    // The REZ values drop trailing zeros, while the row values keep two decimals.
    expected += " <REZ  sdw= '50.8'  sdwmn= '45.11'  sdwmx= '56.49'  sdw2= '0'  sdwmn2= '0'  sdwmx2= '0'  "
                "sdw3= '0'  sdwmn3= '0'  sdwmx3= '0'  sdw4= '50.8'  sdwmn4= '45.11'  sdwmx4= '56.49'  "
                "sdw5= '0'  sdwmn5= '0'  sdwmx5= '0'  ssn= '112.5' />\r\n</ROOT>\r\n";
    QCOMPARE(TestDir::readAll(kArchive), cp1251(expected));

    // Zeroing clears pshr110 but keeps ssn. Archiving afterwards counts as having no calculation,
    // so the notice comes back.
    dlg.click("pbNull");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(pshrElement().attribute("pshr110"), QStringLiteral("0"));
    QCOMPARE(pshrElement().attribute("ssn"), QStringLiteral("112.50"));
    // The Ok is queued before the click that raises the notice.
    ans.press(QMessageBox::Ok);
    dlg.click("pshr_warh");
    QCOMPARE(ans.seen().last().text, kNotice);
    ans.press(QMessageBox::No);
}

void TstPshr::refusals_data()
{
    QTest::addColumn<QStringList>("third");
    // The third row fails one check in each case: empty voltage, zero groups, negative groups or
    // fractional groups.
    QTest::newRow("empty nominal voltage") << QStringList{"В", "1", "100", "", "744", "110"};
    QTest::newRow("0 groups") << QStringList{"В", "0", "100", "110", "744", "110"};
    QTest::newRow("-1 groups") << QStringList{"В", "-1", "100", "110", "744", "110"};
    QTest::newRow("2.5 groups") << QStringList{"В", "2.5", "100", "110", "744", "110"};
}

void TstPshr::refusals()
{
    QFETCH(QStringList, third);
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // rez3.xml starts as a copy of the template, so its bytes can be checked for no change after a
    // refusal.
    QVERIFY(QFile::copy("rezEmpty.xml", "rez3.xml"));
    const QByteArray before = TestDir::readAll("rez3.xml");
    QVERIFY(TestDir::writeAll("pshr3.xml", inputFile({kA, kA, third})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click("pb_ras");
    // A refusal shows exactly one message, and that message names row 3.
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY2(ans.seen().first().text.contains(QStringLiteral("строке 3")), qPrintable(ans.summary()));
    QCOMPARE(TestDir::readAll("rez3.xml"), before);
    ans.press(QMessageBox::Ok);
    dlg.click("pshr_warh");
    QCOMPARE(ans.seen().last().text, kNotice);
    // A refused calculation leaves nothing to archive, so no archive file is created.
    QVERIFY(!QFile::exists(kArchive));
    ans.press(QMessageBox::No);
}

QTEST_MAIN(TstPshr)
#include "tst_pshr.moc"
