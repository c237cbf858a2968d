// The instrument-transformer dialog through its widgets: opening (default
// row, legacy file, stored texts), the row buttons, the save on closing, the
// calculation with its results element, sheet and page, the archive byte for
// byte, the zeroing and the stops that write nothing.
#include "modalanswer.h"
#include "pit.h"
#include "qxlsx.h"
#include "core/reportbook.h"
#include "tabledialog.h"
#include "testdir.h"

#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTextCodec>
#include <QtTest>

namespace {

// Tests drive the pit dialog through its widgets inside a fresh TestDir, opened for number 3,
// period 5 and year 2024. ModalAnswerer is loaded with answers before each click that may open a
// message box, and its seen() list is checked afterwards. Input files are built by inputFile and
// rowLine in windows-1251 with CRLF line ends, so the files the dialog writes can be compared byte
// for byte. Results are read back from the PIT element of rez3.xml, the archive file
// pit3_2024.5A.xml and the report workbook. Every test answers No or Yes before close, because
// closing asks whether to save the input.
const int kNom = 3, kTper = 5, kGod = 2024;
using Dlg = TableDlg<pit>;

// Opens the dialog with the fixed constants; the names pit3.xml and pit3_2024.5A.xml that the
// tests expect follow from them.
Dlg openDialog()
{
    return openTableDialog<pit>(kNom, kTper, kGod);
}

// Encodes the built text the way the dialog's files are encoded, so QByteArray comparisons with
// TestDir::readAll match exactly.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// Builds one ROW line with the exact spacing the dialog writes; NOM, MEC and GOD are fixed here as
// 3, 5 and 2024, so they must change together with kNom, kTper and kGod. A non-empty tail replaces
// the closing "'> " so the archive row can carry DW attributes, and the element text is the
// 1-based row number, e.g. i = 0 gives "1".
QString rowLine(const QStringList &c, int i, const QString &tail = QString())
{
    return " <ROW NOM= '3'  NAMES = '" + c.value(0) + "'  TIP = '" + c.value(1) + "'  K = '" + c.value(2) +
           "'  UNOM = '" + c.value(3) + "'  UNOM2 = '" + c.value(4) + "'  MEC= '5'  GOD= '2024" +
           (tail.isEmpty() ? QString("'> ") : tail) + QString::number(i + 1) + "</ROW>";
}

// Wraps the rows in the XML declaration and a ROOT element; an empty list gives a ROOT with no ROW
// lines.
QByteArray inputFile(const QList<QStringList> &rows)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i)
        s += rowLine(rows.at(i), i) + "\r\n";
    return cp1251(s + "</ROOT>\r\n");
}

// Returns the PIT child of rez3.xml's root, or a null element when the file cannot be opened. The
// document is static and is parsed again on each call, so callers read the returned element's
// attributes straight away.
QDomElement pitElement()
{
    QFile f("rez3.xml");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static QDomDocument doc;
    doc.setContent(&f);
    return doc.documentElement().firstChildElement("PIT");
}

// Two valid rows of different kinds, used both as file input and as the expected texts of the
// table's rows.
const QStringList rowTT{"Ввод 1", "ТТ", "4", "110", "110"};
const QStringList rowTH{"Ввод 2", "ТН", "2", "35", "35"};

} // namespace

class TstPit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Checks the fixed look of the dialog: names, title, organisation label, button texts and
    // widths, column headers and widths, and the choice lists of the kind, nominal voltage and
    // report voltage columns of row 0.
    void form()
    {
        TestDir dir;
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        QCOMPARE(dlg.d->objectName(), QString("pit"));
        QCOMPARE(dlg.d->windowTitle(), QString("Потери электроэнергии в ТТ, ТН, счетчиках 220-660 В, устройствах "
                                               "присоединения ВЧ-связи, ОПН, РВ, проводах и шинах ПС"));
        QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QString("Южные ЭС"));
        QVERIFY(dlg.d->findChild<QLabel *>("pr")->text().trimmed().isEmpty());
        const QList<QPair<const char *, QString>> buttons{
            {"pit_ras", "Расчет"},        {"pb_ins", "Вставить запись"},    {"pb_del", "Удалить запись"},
            {"pbDubl", "Дубль строки"},   {"pb_warh", "Запись в архив"},    {"pb_rarh", "Чтение из архива"},
            {"pitDelAll", "Удалить все строки"}, {"pbNull", "Обнулить результаты"}, {"delAll", "Удалить все"}};
        for (const auto &b : buttons) {
            QVERIFY2(dlg.button(b.first), b.first);
            QCOMPARE(dlg.button(b.first)->text(), b.second);
            // Wide enough for its text in this machine's fonts.
            QVERIFY2(dlg.button(b.first)->fontMetrics().horizontalAdvance(b.second) + 8 <=
                         dlg.button(b.first)->width(),
                     b.first);
        }
        QStringList headers;
        QList<int> widths;
        for (int c = 0; c < 5; ++c) {
            headers << dlg.view->horizontalHeaderItem(c)->text();
            widths << dlg.view->columnWidth(c);
        }
        QCOMPARE(headers, QStringList({"    Наименование   ", "Вид \n оборудования", "Число \nоборудования",
                                       "U ном.,\nB", "U отчета,\nB"}));
        QCOMPARE(widths, QList<int>({140, 125, 125, 90, 90}));
        QCOMPARE(dlg.items(0, 1), QStringList({"ТТ", "ТН", "СОИ", "СОЭ", "УПВЧ", "ОПН", "РВ", "СТИ", "СТЭ", "СППС"}));
        QCOMPARE(dlg.items(0, 3), QStringList({"0.4", "6", "10", "15", "20", "35", "60", "110", "154", "220", "330"}));
        QCOMPARE(dlg.items(0, 4), QStringList({"0.4", "6-20", "35", "110", "220", "330"}));
        // No is queued before close so the save question writes nothing into the test directory.
        ans.press(QMessageBox::No);
        dlg.close();
    }

    // With no input file the dialog starts with one default row and asks nothing until it closes;
    // Yes then writes exactly that row to pit3.xml.
    void defaultRowSavedOnYes()
    {
        TestDir dir;
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        QCOMPARE(dlg.view->rowCount(), 1);
        QCOMPARE(dlg.row(0), QStringList({"Новая", "ТТ", "1", "10", "35"}));
        QCOMPARE(ans.seen().size(), 0);
        ans.press(QMessageBox::Yes);
        dlg.close();
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).title, QString("ТАВЕЛ-ст"));
        QCOMPARE(ans.seen().at(0).text, QString("Сохранить исходную информацию ?"));
        QCOMPARE(TestDir::readAll("pit3.xml"), inputFile({{"Новая", "ТТ", "1", "10", "35"}}));
        // pit3B.xml appears only when pit3.xml existed before the save, as storedTexts shows.
        QVERIFY(!QFile::exists("pit3B.xml"));
    }

    // A legacy pit.xml is renamed to pit3.xml when pit3.xml is missing, with its bytes unchanged.
    void legacyMove()
    {
        TestDir dir;
        const QByteArray legacy = inputFile({rowTT});
        QVERIFY(TestDir::writeAll("pit.xml", legacy));
        {
            ModalAnswerer ans;
            Dlg dlg = openDialog();
            QVERIFY(!QFile::exists("pit.xml"));
            QCOMPARE(TestDir::readAll("pit3.xml"), legacy);
            QCOMPARE(dlg.row(0), rowTT);
            ans.press(QMessageBox::No);
            dlg.close();
        }
        // Both files: the input table file is read, the legacy file left alone.
        const QByteArray other = inputFile({rowTH});
        QVERIFY(TestDir::writeAll("pit.xml", other));
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        QCOMPARE(dlg.row(0), rowTT);
        QCOMPARE(TestDir::readAll("pit.xml"), other);
        ans.press(QMessageBox::No);
        dlg.close();
    }

    // A dangling link makes QFile::exists report pit3.xml as missing while the rename onto it
    // fails, so one Ok message is shown and the table opens empty.
    void failedLegacyMove()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("pit.xml", inputFile({rowTT})));
        // A link to a place that does not exist: the input table file counts
        // as missing, but nothing can be put under its name.
        QVERIFY(QFile::link(dir.file("no-such-dir/x.xml"), "pit3.xml"));
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        Dlg dlg = openDialog();
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).title, QString(" "));
        QCOMPARE(ans.seen().at(0).text,
                 QString("PIT - Ошибка при переименовании файла pit.xmlв pit3.xml \n Возможны проблемы с диском"
                         "\nПричина: это ссылка на несуществующий файл."));
        QCOMPARE(dlg.view->rowCount(), 0);
        // The empty table: a calculation of nothing is refused nowhere, but
        // the input is not saved over the legacy file's data.
        dlg.click("pbDubl");
        dlg.click("pb_ins");
        QCOMPARE(dlg.row(0), QStringList({"Новый", "ТТ", "1", "0.4", "6-20"}));
        ans.clear();
        // Yes answers the save question and Ok the second message that follows; pit.xml is still
        // there afterwards.
        ans.press(QMessageBox::Yes).press(QMessageBox::Ok);
        dlg.close();
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(QFile::exists("pit.xml"));
        QVERIFY(!QFile::exists("pit3B.xml"));
    }

    // Name and count texts keep their spaces, while the three list columns are trimmed to a list
    // entry or left blank when the text is not in the list ("тт", "0,4", "500"). Saving writes the
    // texts as shown.
    void storedTexts()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("pit3.xml", inputFile({{" Ввод ", " ТН ", " 2 ", "35 ", " 35"},
                                                         {"Б", "тт", "1", "0,4", "500"}})));
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        QCOMPARE(dlg.row(0), QStringList({" Ввод ", "ТН", " 2 ", "35", "35"}));
        QCOMPARE(dlg.row(1), QStringList({"Б", "", "1", "", ""}));
        ans.press(QMessageBox::Yes);
        dlg.close();
        QCOMPARE(TestDir::readAll("pit3.xml"),
                 inputFile({{" Ввод ", "ТН", " 2 ", "35", "35"}, {"Б", "", "1", "", ""}}));
        QVERIFY(QFile::exists("pit3B.xml"));
    }

    void brokenFile()
    {
        TestDir dir;
        QByteArray text = inputFile({rowTT});
        // Nine bytes are "</ROOT>" plus CR and LF; the appended "<ROW" then breaks the parse after
        // the first row.
        text.chop(9); // no "</ROOT>"
        QVERIFY(TestDir::writeAll("pit3.xml", text + "<ROW"));
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        Dlg dlg = openDialog();
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(ans.seen().at(0).text.startsWith(" Ошибка pit Error READ XML : "));
        // The row read before the parse error stays in the table, and a single error message is
        // shown.
        QCOMPARE(dlg.view->rowCount(), 1);
        QCOMPARE(dlg.row(0), rowTT);
        ans.press(QMessageBox::No);
        dlg.close();
    }

    // Row counts run 2, 3 (append), 4 (insert below row 1), 5 (duplicate row 0), 6 (duplicate the
    // last row), 5 (delete row 0), 0 (pitDelAll), 1, 0 (delAll); none of these buttons shows a
    // message.
    void rowButtons()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("pit3.xml", inputFile({rowTT, rowTH})));
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        const QStringList fresh{"Новый", "ТТ", "1", "0.4", "6-20"};
        dlg.noCurrent();
        dlg.click("pbDubl"); // nothing current: nothing happens
        QCOMPARE(dlg.view->rowCount(), 2);
        dlg.click("pb_ins"); // at the end
        QCOMPARE(dlg.row(2), fresh);
        dlg.current(1);
        dlg.click("pb_ins"); // below the second row
        QCOMPARE(dlg.row(2), fresh);
        QCOMPARE(dlg.row(3), fresh);
        dlg.current(0);
        dlg.click("pbDubl"); // the first row, below it
        QCOMPARE(dlg.row(1), rowTT);
        dlg.current(4);
        dlg.click("pbDubl"); // the last row, at the end
        QCOMPARE(dlg.view->rowCount(), 6);
        QCOMPARE(dlg.row(5), fresh);
        dlg.current(0);
        dlg.click("pb_del");
        QCOMPARE(dlg.view->rowCount(), 5);
        dlg.click("pitDelAll");
        QCOMPARE(dlg.view->rowCount(), 0);
        dlg.click("pb_ins");
        dlg.click("delAll");
        QCOMPARE(dlg.view->rowCount(), 0);
        QCOMPARE(ans.seen().size(), 0);
        ans.press(QMessageBox::No);
        dlg.close();
        // Closing with No leaves pit3.xml as the test wrote it, despite all the edits.
        QCOMPARE(TestDir::readAll("pit3.xml"), inputFile({rowTT, rowTH}));
    }

    void calculationArchiveAndZeroing()
    {
        TestDir dir;
        QVERIFY(dir.copyTemplate("rezEmpty.xml"));
        // The workbook template is optional; without it one extra Ok message is expected before
        // the report viewer.
        const bool haveBook = dir.copyTemplate("Tavel-sostav.xlsx");
        QVERIFY(TestDir::writeAll("pit3.xml", inputFile({{"Ввод &lt;1&gt; &amp; &apos;Б&apos;", "ТТ", "4", "110", "110"}})));
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        // The file's entity text is shown decoded in the table.
        QCOMPARE(dlg.row(0), QStringList({"Ввод <1> & 'Б'", "ТТ", "4", "110", "110"}));

        // No calculation yet: the archive is refused.
        ans.press(QMessageBox::Ok);
        dlg.click("pb_warh");
        QCOMPARE(ans.seen().last().text, QString("Перед записью в архив надо провести расчет. Файл архив не создан."));
        QVERIFY(!QFile::exists("pit3_2024.5A.xml"));

        ans.clear();
        if (!haveBook)
            ans.press(QMessageBox::Ok);
        // Closes the report viewer that the calculation opens.
        ans.dismiss(); // the report viewer
        dlg.click("pit_ras");
        QVERIFY2(ans.seen().size() == (haveBook ? 1 : 2), qPrintable(ans.summary()));
        QCOMPARE(ans.seen().last().className, QString("HtmlView"));
        QCOMPARE(ans.seen().last().title,
                 QString("Потери в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС "));
        const QDomElement el = pitElement();
        // The PIT element holds 61 attributes, written with two decimals.
        QCOMPARE(el.attributes().count(), 61);
        QCOMPARE(el.attribute("pit"), QString("0.37"));
        QCOMPARE(el.attribute("pitmn110"), QString("0.30"));
        QCOMPARE(el.attribute("pittt110"), QString("0.37"));
        QCOMPARE(el.attribute("pitpr220"), QString("0.00"));
        QCOMPARE(el.attribute("ssn"), QString("4.00"));
        QCOMPARE(dlg.d->dw1v.size(), 1);
        // The report page escapes the apostrophe as a numeric reference.
        QVERIFY(dlg.d->ListHTML.join("").contains("Ввод &lt;1&gt; &amp; &#39;Б&#39;"));
        if (haveBook) {
            QXlsx::Document book(core::reportWorkbookName("Южные ЭС", kTper, kGod));
            QVERIFY(book.selectSheet("ТТ,ТН,Сч и пр."));
            QCOMPARE(book.read(6, 2).toString(), QString("Ввод <1> & 'Б'"));
            QCOMPARE(book.read(7, 1).toString(), QString("Итого в ТТ"));
            QCOMPARE(book.read(4, 1).toString(), QString("N п/п")); // the template's heading
        }

        // The archive, byte for byte; ssn last in REZ.
        ans.clear();
        dlg.click("pb_warh");
        QCOMPARE(ans.seen().size(), 0);
        // REZ totals drop trailing zeros ("0.3", "0"), while the row's DW attributes keep two
        // decimals; ssn comes last. The row's name is written back escaped, except for ">".
        QString rez = " <REZ  sdw= '0.37'  sdwmn= '0.3'  sdwmx= '0.45'";
        for (const char *n : {"sdw1", "sdwmn1", "sdwmx1", "sdw2", "sdwmn2", "sdwmx2", "sdw3", "sdwmn3", "sdwmx3"})
            rez += QString("  ") + n + "= '0'";
        rez += "  sdw4= '0.37'  sdwmn4= '0.3'  sdwmx4= '0.45'  sdw5= '0'  sdwmn5= '0'  sdwmx5= '0'  ssn= '4' />";
        const QByteArray arx =
            cp1251("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n" +
                   rowLine({"Ввод &lt;1> &amp; &apos;Б&apos;", "ТТ", "4", "110", "110"}, 0,
                           "'  DW1= '0.37'  DWMN1= '0.30'  DWMX1= '0.45'> ") +
                   "\r\n" + rez + "\r\n</ROOT>\r\n");
        QCOMPARE(TestDir::readAll("pit3_2024.5A.xml"), arx);

        // An existing archive: No leaves it as it is.
        QVERIFY(TestDir::writeAll("pit3_2024.5A.xml", "old"));
        ans.press(QMessageBox::No);
        dlg.click("pb_warh");
        QCOMPARE(ans.seen().last().text, QString("Архив за эту расчетную дату существует. Заменить?"));
        QCOMPARE(TestDir::readAll("pit3_2024.5A.xml"), QByteArray("old"));

        // Zeroing: 61 zeros, then the archive is refused until a new calculation.
        ans.clear();
        // Zeroing writes "0" into all 61 attributes without any message and clears the
        // calculation, so the archive is refused again.
        dlg.click("pbNull");
        QCOMPARE(ans.seen().size(), 0);
        const QDomElement z = pitElement();
        QCOMPARE(z.attributes().count(), 61);
        for (int i = 0; i < z.attributes().count(); ++i)
            QCOMPARE(z.attributes().item(i).nodeValue(), QString("0"));
        ans.press(QMessageBox::Ok);
        dlg.click("pb_warh");
        QCOMPARE(ans.seen().last().text, QString("Перед записью в архив надо провести расчет. Файл архив не создан."));
        QCOMPARE(TestDir::readAll("pit3_2024.5A.xml"), QByteArray("old"));

        ans.clear();
        ans.press(QMessageBox::No);
        dlg.close();
    }

    void stopsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("text");
        // The bad row is the third of three, hence "строке 3" in the messages: the row number is
        // 1-based.
        QTest::newRow("empty kind") << QStringList{"В", "", "1", "10", "35"} << "Проверьте исходные данные в строке 3";
        QTest::newRow("empty voltage") << QStringList{"В", "СОИ", "1", "", "35"}
                                       << "Проверьте исходные данные в строке 3";
        QTest::newRow("negative count") << QStringList{"В", "ТТ", "-1", "10", "35"}
                                        << "Число оборудования в строке 3 меньше нуля (-1). Расчет не выполнен";
    }

    void stopsWriteNothing()
    {
        QFETCH(QStringList, bad);
        QFETCH(QString, text);
        TestDir dir;
        QVERIFY(dir.copyTemplate("rezEmpty.xml"));
        dir.copyTemplate("Tavel-sostav.xlsx");
        QVERIFY(TestDir::writeAll("pit3.xml", inputFile({rowTT, rowTH, bad})));
        // A snapshot of the directory's files, to show that a refused calculation creates or
        // removes none.
        const QStringList before = QDir(".").entryList(QDir::Files);
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        ans.press(QMessageBox::Ok);
        dlg.click("pit_ras");
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).text, text);
        QCOMPARE(ans.seen().at(0).title, QString(" "));
        QCOMPARE(QDir(".").entryList(QDir::Files), before);
        // The archive is refused with a second message, because the failed calculation left losses
        // for only two of the three rows.
        ans.press(QMessageBox::Ok);
        dlg.click("pb_warh"); // two rows of losses for three rows
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(!QFile::exists("pit3_2024.5A.xml"));
        ans.press(QMessageBox::No);
        dlg.close();
    }

    // After delAll the calculation runs on zero rows and still writes all 61 attributes, each as
    // "0.00".
    void emptyTableCalculates()
    {
        TestDir dir;
        QVERIFY(dir.copyTemplate("rezEmpty.xml"));
        const bool haveBook = dir.copyTemplate("Tavel-sostav.xlsx");
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        dlg.click("delAll");
        if (!haveBook)
            ans.press(QMessageBox::Ok);
        ans.dismiss();
        dlg.click("pit_ras");
        const QDomElement el = pitElement();
        QCOMPARE(el.attributes().count(), 61);
        for (int i = 0; i < el.attributes().count(); ++i)
            QCOMPARE(el.attributes().item(i).nodeValue(), QString("0.00"));
        ans.press(QMessageBox::No);
        dlg.close();
    }
};

// QTEST_MAIN is needed here rather than the GUI-less form, because the tests create widgets and
// message boxes.
QTEST_MAIN(TstPit)
#include "tst_pit.moc"
