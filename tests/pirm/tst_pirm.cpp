// The compensator dialog through its widgets: the default, inserted and
// duplicated rows, stored texts in the combo cells, the number columns as
// saved, the input and archive files byte for byte, "Расчет" into PIRM, a
// stop on the third row, the zeroing and the archive guard.
#include "core/globals.h"
#include "modalanswer.h"
#include "pirm.h"
#include "tabledialog.h"
#include "testdir.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QtTest>
#include <memory>

namespace {

// Passed to openTableDialog as its first argument and written into every row's NOM attribute. The
// file names the tests check carry the same numbers, as in pirm3_2024.5A.xml for 3, 2024 and 5.
const int kNom = 3;
const int kGod = 2024;
const int kTper = 5;

// The XML prolog declares windows-1251, so expected files are encoded the same way and can be
// compared byte for byte with what the dialog writes.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// The row's pieces up to the year's value, as the file layout gives them.
QString rowHead(const QStringList &cells)
{
    // Attribute order follows the dialog's column order. cells.value(c) gives an empty text for a
    // missing cell, so a short list writes empty attributes.
    static const QStringList attrs = {"TX", "TIP", "SN", "TR", "WQG", "WQP", "QM", "UNOM2"};
    // The spacing around '=' and quotes is reproduced exactly, because the comparisons are byte
    // for byte.
    QString s = " <ROW NOM= '" + QString::number(kNom) + "' ";
    for (int c = 0; c < attrs.size(); ++c)
        s += " " + attrs.at(c) + " = '" + cells.value(c) + "' ";
    // The GOD value is left without its closing quote so the caller can append either "'>" for an
    // input row or the DW1/DWMN1/DWMX1 attributes of an archive row.
    return s + " MEC= '" + QString::number(kTper) + "' " + " GOD= '" + QString::number(kGod);
}

QByteArray inputFile(const QList<QStringList> &rows)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += rowHead(rows.at(i)) + "'> " + QString::number(i + 1) + "</ROW>\r\n";
    return cp1251(s + "</ROOT>\r\n");
}

// rowA (110 level) and rowB (35 level) are the worked pair: their losses 299.20 and 167.67 add to
// the 466.87 total checked later.
const QStringList rowA = {"ПС Северная", "СК", "50", "720", "10000", "5000", "30", "110"};
const QStringList rowB = {"ГРЭС", "ТБТ", "40", "300", "2000", "1000", "20", "35"};
// TR 745 is one hour above the 744 that a month accepts, so this row stops the calculation when
// placed third.
const QStringList rowBad = {"ПС Южная", "СК", "10", "745", "1", "1", "1", "35"};

using Dlg = TableDlg<pirm>;

Dlg openDialog()
{
    return openTableDialog<pirm>(kNom, kTper, kGod);
}

// "Расчет", answering the report viewer (and the notice on a missing
// workbook template when the build has none).
void calculate(const Dlg &dlg, ModalAnswerer &ans, bool haveTemplate)
{
    // The template notice appears only when the workbook template could not be copied, so an Ok is
    // queued for it only then.
    if (!haveTemplate)
        ans.press(QMessageBox::Ok);
    // The report viewer is closed rather than answered; inputAndArchiveFiles checks that the last
    // box seen is an HtmlView.
    ans.dismiss();
    dlg.click("pb_ras");
}

QDomElement resultsElement(const QString &name)
{
    QFile f(QStringLiteral("rez3.xml"));
    // If rez3.xml cannot be opened, a null element is returned, and attributes() then yields
    // "missing" for all 16 names.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Static, so the document holding the returned element outlives this call; each call replaces
    // its content with the file's current state.
    static QDomDocument doc;
    doc.setContent(&f);
    return doc.documentElement().firstChildElement(name);
}

// Same order as the expected lists: total, then the 6, 35, 110 and 220 levels as mean, minimum and
// maximum, and ssn last.
const QStringList names16 = {"pirm",    "pirmmn",    "pirmmx",    "pirm6",   "pirmmn6",   "pirmmx6",
                             "pirm35",  "pirmmn35",  "pirmmx35",  "pirm110", "pirmmn110", "pirmmx110",
                             "pirm220", "pirmmn220", "pirmmx220", "ssn"};

QStringList attributes(const QDomElement &e)
{
    QStringList out;
    // The "missing" default tells an absent attribute apart from an empty one.
    for (const QString &n : names16)
        out << e.attribute(n, QStringLiteral("missing"));
    return out;
}

} // namespace

// Each test builds its own TestDir and ModalAnswerer, so files and queued answers from one test do
// not reach another.
class TestPirm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void openWithoutFile();
    void formButtons();
    void brokenInputFile();
    void legacyMove();
    void failedLegacyMove();
    void storedTexts();
    void insertRow();
    void duplicateRow();
    void deleteAll_data();
    void deleteAll();
    void savedNumbers_data();
    void savedNumbers();
    void inputAndArchiveFiles();
    void stopOnThirdRow();
    void zeroingKeepsSsn();
};

void TestPirm::openWithoutFile()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // With no pirm3.xml present, the dialog opens on a single default row and shows no box.
    QCOMPARE(dlg.d->objectName(), QStringLiteral("pirm"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери в СК и генераторах в режиме СК"));
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral(" "));
    QCOMPARE(dlg.view->rowCount(), 1);
    // The default row keeps its stored "10", which selects no level.
    QCOMPARE(dlg.row(0), QStringList({"Новая ПС", "СК", "100", "100", "100", "100", "100", ""}));
    QStringList headers;
    for (int c = 0; c < dlg.view->columnCount(); ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Подстанция   ", "Тип ИРМ", "Sн,МВА", "Т раб.ч", "Ген.,\nтыс.кВар.ч",
                                   "Потр.,\nтыс.кВар.ч", "Qmax,МВар", "U отч.,B"}));
    QCOMPARE(dlg.view->columnWidth(0), 140);
    QCOMPARE(dlg.view->columnWidth(7), 90);
    QCOMPARE(dlg.view->horizontalHeader()->styleSheet(), QStringLiteral("QHeaderView { font-size: 9pt;}"));
    QCOMPARE(ans.seen().size(), 0);
}

void TestPirm::formButtons()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.d->size(), QSize(881, 570));
    const QList<QPair<const char *, const char *>> buttons = {
        {"pb_ras", "Расчет"},          {"pb_ins", "Вставить запись"},     {"pb_del", "Удалить запись"},
        {"pbDubl", "Дубль строки"},    {"pb_warh", "Запись в архив"},     {"pb_rarh", "Чтение из архива"},
        {"pirmDelAll", "Удалить все строки"}, {"pbNull", "Обнулить результаты"}, {"delAll", "Удалить все"},
    };
    for (const auto &b : buttons) {
        QPushButton *pb = dlg.button(b.first);
        QVERIFY2(pb, b.first);
        QCOMPARE(pb->text(), QString::fromUtf8(b.second));
    }
}

void TestPirm::brokenInputFile()
{
    TestDir dir;
    QByteArray bytes = inputFile({rowA, rowB});
    bytes.chop(QByteArray("</ROOT>\r\n").size()); // no end
    bytes += "<ROW";
    QVERIFY(TestDir::writeAll("pirm3.xml", bytes));
    ModalAnswerer ans;
    // Ok is queued for the read-error box.
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QString());
    QVERIFY2(ans.seen().at(0).text.startsWith(QStringLiteral(" Ошибка pirm Error READ XML : ")),
             qPrintable(ans.seen().at(0).text));
    // The rows read before the error stay.
    QCOMPARE(dlg.view->rowCount(), 2);
    // The second row of the file, read before the cut, is kept whole.
    QCOMPARE(dlg.row(1), rowB);
}

void TestPirm::legacyMove()
{
    TestDir dir;
    const QByteArray legacy = inputFile({rowA});
    QVERIFY(TestDir::writeAll("pirm.xml", legacy));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // With only pirm.xml present, it is renamed to pirm3.xml with its bytes unchanged.
    QVERIFY(!QFile::exists("pirm.xml"));
    QCOMPARE(TestDir::readAll("pirm3.xml"), legacy);
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(ans.seen().size(), 0);
}

void TestPirm::failedLegacyMove()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pirm.xml", inputFile({rowA})));
    // A link to a place that does not exist: the input table file counts as
    // missing, but nothing can be put under its name.
    QVERIFY(QFile::link(dir.file("no-such-dir/x.xml"), "pirm3.xml"));
    ModalAnswerer ans;
    // Ok is queued for the rename error box.
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text,
             QStringLiteral("PIRM - Ошибка при переименовании файла pirm.xmlв pirm3.xml \n Возможны проблемы с диском"
                            "\nПричина: это ссылка на несуществующий файл."));
    QCOMPARE(dlg.view->rowCount(), 0);
    // The label shows two blanks here, against one blank when no file exists at all.
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral("  "));
    // The empty table: duplicate does nothing, insert gives a row; the input
    // is not saved over the legacy file's data.
    dlg.click("pbDubl");
    dlg.click("pb_ins");
    // The inserted row differs from the default row on opening: SN 200, fractional energies and
    // the "6-20" level.
    QCOMPARE(dlg.row(0), QStringList({"Новая ПС", "СК", "200", "100", "100.4", "100.7", "100.7", "6-20"}));
    ans.clear();
    // Yes is queued for the save question and Ok for the box that follows it. pirm.xml stays in
    // place, and pirm3B.xml, which holds the previous input after a normal save, is not created.
    ans.press(QMessageBox::Yes).press(QMessageBox::Ok);
    dlg.close();
    QCOMPARE(ans.seen().size(), 2);
    QVERIFY(QFile::exists("pirm.xml"));
    QVERIFY(!QFile::exists("pirm3B.xml"));
}

void TestPirm::storedTexts()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({{"ПС", "XYZ", "50", "720", "1", "1", "30", " 35 "}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // A type outside the list shows nothing; " 35 " selects "35".
    QCOMPARE(dlg.row(0), QStringList({"ПС", "", "50", "720", "1", "1", "30", "35"}));
    ans.press(QMessageBox::Yes);
    dlg.close();
    // On save the unknown type is written empty and the level is written trimmed.
    QCOMPARE(TestDir::readAll("pirm3.xml"), inputFile({{"ПС", "", "50", "720", "1", "1", "30", "35"}}));
}

void TestPirm::insertRow()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    const QStringList inserted = {"Новая ПС", "СК", "200", "100", "100.4", "100.7", "100.7", "6-20"};
    // With no current row, the insert appends after the last row.
    dlg.noCurrent();
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 3);
    QCOMPARE(dlg.row(2), inserted);
    // With the second row current the new row becomes the third.
    dlg.current(1);
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 4);
    // The current row stays in place and the new row follows it.
    QCOMPARE(dlg.row(1), rowB);
    QCOMPARE(dlg.row(2), inserted);
}

void TestPirm::duplicateRow()
{
    TestDir dir;
    QStringList at330 = rowB;
    // The "330" level is not among the dialog's level choices (storedTexts shows unlisted texts
    // reading as empty); the duplicate must still carry it.
    at330[7] = QStringLiteral("330");
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, at330})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    dlg.click("pbDubl");
    // With no current row, duplicate does nothing: the count stays at 2.
    QCOMPARE(dlg.view->rowCount(), 2);
    dlg.current(1);
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 3);
    // The copy is placed after the current row and equals it, "330" included.
    QCOMPARE(dlg.row(2), at330);
}

void TestPirm::deleteAll_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Удалить все") << "delAll";
    QTest::newRow("Удалить все строки") << "pirmDelAll";
}

void TestPirm::deleteAll()
{
    QFETCH(QString, button);
    TestDir dir;
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, rowB, rowA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Object names are ASCII, so Latin-1 is enough to pass them to click().
    dlg.click(button.toLatin1().constData());
    QCOMPARE(dlg.view->rowCount(), 0);
    // Both buttons clear the table without asking for confirmation.
    QCOMPARE(ans.seen().size(), 0);
}

void TestPirm::savedNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    // SN, WQG, WQP, QM: single precision, six significant digits.
    QTest::newRow("SN 100,4") << 2 << "100,4" << "100.4";
    QTest::newRow("SN 12.3456789") << 2 << "12.3456789" << "12.3457";
    // Six significant digits in %g form turn 10000000 into 1e+07.
    QTest::newRow("WQG 10000000") << 4 << "10000000" << "1e+07";
    QTest::newRow("WQP 0.00001") << 5 << "0.00001" << "1e-05";
    QTest::newRow("QM 1234567") << 6 << "1234567" << "1.23457e+06";
    // A text that does not convert stays as typed; an empty cell stays empty.
    QTest::newRow("SN abc") << 2 << "abc" << "abc";
    QTest::newRow("QM empty") << 6 << "" << "";
    // TR: a whole number.
    QTest::newRow("TR 744") << 3 << "744" << "744";
    // A fraction in TR is saved as typed, not rounded.
    QTest::newRow("TR 100.5") << 3 << "100.5" << "100.5";
}

void TestPirm::savedNumbers()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TestDir dir;
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.setCell(0, column, typed);
    // Yes answers the save question asked on closing.
    ans.press(QMessageBox::Yes);
    dlg.close();
    QStringList expected = rowA;
    expected[column] = saved;
    QCOMPARE(TestDir::readAll("pirm3.xml"), inputFile({expected}));
    // pirm3B.xml keeps the input as read on opening, from before the edit.
    QCOMPARE(TestDir::readAll("pirm3B.xml"), inputFile({rowA}));
}

void TestPirm::inputAndArchiveFiles()
{
    TestDir dir;
    // rezEmpty.xml is required; the workbook template is optional, and its result decides whether
    // calculate() queues an answer for the notice.
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    const bool haveTemplate = dir.copyTemplate("Tavel-sostav.xlsx");
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Typed after opening: a comma in SN; the archive carries the saved form.
    dlg.setCell(0, 2, QStringLiteral("50,0"));
    calculate(dlg, ans, haveTemplate);
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(ans.seen().last().className, QStringLiteral("HtmlView"));
    ans.clear();

    // Total 466.87 = 299.20 + 167.67, and ssn 90 = 50 + 40. The total's minimum 398.27 is above
    // 239.36 + 134.14 = 373.50, because the row spreads add as squares.
    QCOMPARE(attributes(resultsElement("PIRM")),
             QStringList({"466.87", "398.27", "535.47", "0.00", "0.00", "0.00", "167.67", "134.14", "201.20",
                          "299.20", "239.36", "359.04", "0.00", "0.00", "0.00", "90.00"}));

    dlg.click("pb_warh");
    // Once a calculation has run, the archive is written without any box.
    QCOMPARE(ans.seen().size(), 0);
    QStringList savedA = rowA;
    savedA[2] = QStringLiteral("50");
    // Archive rows carry two-decimal losses, while the REZ element writes the shortest form
    // ('201.2', '0'). SN typed as "50,0" appears as "50".
    const QString expected =
        "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n" + rowHead(savedA) +
        "'  DW1= '299.20'  DWMN1= '239.36'  DWMX1= '359.04'> 1</ROW>\r\n" + rowHead(rowB) +
        "'  DW1= '167.67'  DWMN1= '134.14'  DWMX1= '201.20'> 2</ROW>\r\n"
        " <REZ  sdw= '466.87'  sdwmn= '398.27'  sdwmx= '535.47'  sdw2= '0'  sdwmn2= '0'  sdwmx2= '0' "
        " sdw3= '167.67'  sdwmn3= '134.14'  sdwmx3= '201.2'  sdw4= '299.2'  sdwmn4= '239.36'  sdwmx4= '359.04' "
        " sdw5= '0'  sdwmn5= '0'  sdwmx5= '0'  ssn= '90' />\r\n</ROOT>\r\n";
    const QByteArray arx = TestDir::readAll("pirm3_2024.5A.xml");
    // The decoded text is compared first so that a failure shows readable text; the byte
    // comparison then also checks the encoding.
    QCOMPARE(QTextCodec::codecForName("windows-1251")->toUnicode(arx), expected);
    QCOMPARE(arx, cp1251(expected));

    // Saved on closing: the same conversion.
    ans.press(QMessageBox::Yes);
    dlg.close();
    // The input file gets the same conversion of "50,0" to "50" as the archive.
    QCOMPARE(TestDir::readAll("pirm3.xml"), inputFile({savedA, rowB}));
}

void TestPirm::stopOnThirdRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, rowB, rowBad})));
    const QByteArray rezBefore = TestDir::readAll("rezEmpty.xml");
    // rez3.xml is seeded from the template so that it can be checked unchanged after the stop.
    QVERIFY(TestDir::writeAll("rez3.xml", rezBefore));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Ok is queued for the stop message.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Время работы устройства больше расчетного периода в строке 3"));
    // A stopped calculation writes no results and no report.
    QCOMPARE(TestDir::readAll("rez3.xml"), rezBefore);
    QVERIFY(!QFile::exists(QStringLiteral("Потери электроэнергии в синхронных компенсаторах и генераторах .html")));
    // The archive is refused.
    ans.clear();
    // Ok is queued for the archive refusal.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."));
    QVERIFY(!QFile::exists("pirm3_2024.5A.xml"));
}

void TestPirm::zeroingKeepsSsn()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    const bool haveTemplate = dir.copyTemplate("Tavel-sostav.xlsx");
    QVERIFY(TestDir::writeAll("pirm3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    calculate(dlg, ans, haveTemplate);
    ans.clear();
    dlg.click("pbNull");
    QCOMPARE(ans.seen().size(), 0);
    // The first 15 values are written as "0", not "0.00", while ssn keeps its calculated "90.00".
    QStringList zeroed = QVector<QString>(15, QStringLiteral("0")).toList();
    zeroed << QStringLiteral("90.00");
    QCOMPARE(attributes(resultsElement("PIRM")), zeroed);
    // After zeroing the archive waits for the next calculation.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY(!QFile::exists("pirm3_2024.5A.xml"));
}

// QTEST_MAIN is used because the tests create widgets.
QTEST_MAIN(TestPirm)
#include "tst_pirm.moc"
