// The auxiliary-consumption dialog through its widgets: opening (no file,
// legacy file, both, a failed legacy move, a broken file), the combo cells,
// the row buttons, the save question, the zeroing, the archive guard and the
// energy exchange workbook.
#include "ptsnefixture.h"
#include "core/globals.h"
#include "modalanswer.h"
#include "ptsne.h"
#include "qxlsx.h"
#include "testdir.h"
#include "waitlimit.h"
#include "zippatch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
#include <QToolButton>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// Marks sheet `tab` (from 0) as the active one in a saved workbook.
static bool markActiveTab(const QString &path, int tab)
{
    // The book is recreated with mdCreate, which replaces the file, so every entry is read into
    // memory first, in its order.
    QList<QPair<QString, QByteArray>> parts;
    {
        // The block closes the reading QuaZip before the same path is opened again for writing.
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdUnzip))
            return false;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile zf(&zip);
            // An entry that does not open makes the whole call fail before anything is written, so
            // the file stays as it was.
            if (!zf.open(QIODevice::ReadOnly))
                return false;
            parts.append(qMakePair(zip.getCurrentFileName(), zf.readAll()));
        }
    }
    // marked stays false unless workbook.xml has activeTab="0"; in that case nothing is written,
    // and the caller's QVERIFY fails instead of reading a book whose active sheet never changed.
    bool marked = false;
    for (auto &p : parts) {
        if (p.first == QLatin1String("xl/workbook.xml")) {
            marked = p.second.contains("activeTab=\"0\"");
            // With tab 1 the attribute becomes activeTab="1", the second sheet.
            p.second.replace("activeTab=\"0\"", "activeTab=\"" + QByteArray::number(tab) + "\"");
        }
    }
    QuaZip zip(path);
    // Only here is the file replaced; any failure from this point on returns false to the caller.
    if (!marked || !zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &p : parts) {
        QuaZipFile zf(&zip);
        // Each entry goes back under its old name with default entry info; a short write counts as
        // a failure.
        if (!zf.open(QIODevice::WriteOnly, QuaZipNewInfo(p.first)) || zf.write(p.second) != p.second.size())
            return false;
        zf.close();
    }
    zip.close();
    // Closing can report a zip error; only 0 counts as success.
    return zip.getZipError() == 0;
}

// Every slot creates its own TestDir and names its files relatively ("ptsne3.xml", "kat_tr.xml").
// The 3 in the names matches kNom, the default number openDialog passes, and the period is May
// 2024.
class TestPtsne : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // --- opening ---
    void openWithoutFile();
    void openWithoutBook();
    void formTexts();
    void openLegacyOnly();
    void openBoth();
    void failedLegacyMove();
    void brokenInputFile_data();
    void brokenInputFile();
    void unopenableInputFile();
    void damagedInputReplacedWhenAgreed();
    void brokenBookReportedOnce();
    void comboTextsOutsideList();
    void reportingLevel330Survives();

    // --- combo cells ---
    void comboCellEditor();
    void bookButton();

    // --- rows ---
    void insertRow_data();
    void insertRow();
    void deleteRow();
    void duplicateRow();
    void deleteAll();

    // --- closing ---
    void saveYesWritesFileAndBackup();
    void saveYesWithoutOldFile();
    void saveNoChangesNothing_data();
    void saveNoChangesNothing();

    // --- results, archive ---
    void zeroingWithoutTemplate();
    void zeroingOnlyPtsne();
    void archiveNeedsCalculation();
    void archiveAfterCalculation();
    void archiveGuardAfterChange_data();
    void archiveGuardAfterChange();

    // --- energy exchange workbook ---
    void exportWorkbook();
    void exportKeepsOldFileOnFailure_data();
    void exportKeepsOldFileOnFailure();
    void exportImportRoundTrip();
    void importPrefersSheetList1();
    void importReadsActiveSheet();
    void importNumberCells();
    void importMissingFile();
    void importDamagedEntryName();
    void importRowCountMismatch_data();
    void importRowCountMismatch();
};

// ---------------------------------------------------------------------------

void TestPtsne::openWithoutFile()
{
    // With the book but no input file, the dialog shows one default row, writes neither the input
    // file nor its backup, and shows no box.
    TestDir dir;
    writeBook();
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 1);
    // The default row; its meter side "100" is not an item, so it shows nothing.
    QCOMPARE(dlg.row(0), QStringList({"Новая", "10", "TM-1000", "", "0.7", "0.5", "200", "35", "0"}));
    QStringList headers;
    for (int c = 0; c < dlg.view->columnCount(); ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Подстанция   ", "U ном.,B", " Тип тр-ров ", "Учет на:", "Кз.граф.",
                                   "tg 'фи'", "W,тыс.кВт.", "Uотчета,B", "Откл.дн"}));
    // Only two widths are checked here; formTexts pins all nine.
    QCOMPARE(dlg.view->columnWidth(0), 190);
    QCOMPARE(dlg.view->columnWidth(3), 80);
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Расход на собственные нужды ПС и потери в ТСН"));
    QVERIFY(!QFile::exists("ptsne3.xml"));
    QVERIFY(!QFile::exists("ptsne3B.xml"));
    QCOMPARE(ans.seen().size(), 0);
}

// Pins what the form shows before any action: its object name, size and font, every button
// caption, the tool button, the label and the nine column widths.
void TestPtsne::formTexts()
{
    TestDir dir;
    writeBook();
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.d->objectName(), QStringLiteral("ptsne"));
    QCOMPARE(dlg.d->size(), QSize(983, 543));
    QCOMPARE(dlg.d->font().pointSize(), 9);
    QVERIFY(!dlg.d->isSizeGripEnabled());
    // Pairs of object name and caption. dlg.button finds each button by name, and a null result
    // fails with that name.
    const QList<QPair<const char *, const char *>> buttons = {
        {"pb_ins", "Вставить запись"},
        {"ptsne_ras", "Расчет"},
        {"pb_del", "Удалить запись"},
        {"ptsneDelAll", "Удалить все строки"},
        {"pb_rarh", "Чтение из архива"},
        {"pb_warh", "Запись в архив"},
        {"pbNull", "Обнулить результаты"},
        {"wrW", "Запись W в файл enersne.xlsx"},
        {"rdW", "Чтение W  из файла enersne.xlsx"},
        {"pbDubl", "Дубль строки"},
    };
    for (const auto &b : buttons) {
        QPushButton *pb = dlg.button(b.first);
        QVERIFY2(pb, b.first);
        QCOMPARE(pb->text(), QString::fromUtf8(b.second));
    }
    // tbTr is checkable, and its text is "...".
    QToolButton *tb = dlg.d->findChild<QToolButton *>("tbTr");
    QVERIFY(tb);
    QCOMPARE(tb->text(), QStringLiteral("..."));
    QVERIFY(tb->isCheckable());
    QCOMPARE(dlg.d->findChild<QLabel *>("pr")->text(), QStringLiteral(" "));
    QCOMPARE(dlg.view->objectName(), QStringLiteral("view"));
    QCOMPARE(dlg.view->columnCount(), 9);
    QVERIFY(dlg.view->alternatingRowColors());
    QCOMPARE(dlg.view->horizontalHeader()->styleSheet(), QStringLiteral("QHeaderView { font-size: 9pt;}"));
    const int widths[9] = {190, 90, 100, 80, 70, 90, 100, 100, 90};
    for (int c = 0; c < 9; ++c)
        QCOMPARE(dlg.view->columnWidth(c), widths[c]);
    QCOMPARE(ans.seen().size(), 0);
}

void TestPtsne::openWithoutBook()
{
    // Without kat_tr.xml the type column gets no list, so the default row's "TM-1000" shows as
    // empty, and no box reports the missing book.
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.cell(0, 2), QString()); // no book: no type list, no message
    QCOMPARE(dlg.items(0, 2), QStringList());
    QCOMPARE(ans.seen().size(), 0);
}

// Only the legacy ptsne.xml exists: opening moves it to ptsne3.xml byte for byte, reads both rows
// from there, and shows no box.
void TestPtsne::openLegacyOnly()
{
    TestDir dir;
    writeBook();
    const QByteArray legacy = inputFile({rowA, rowB});
    QVERIFY(TestDir::writeAll("ptsne.xml", legacy));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QVERIFY(!QFile::exists("ptsne.xml"));
    QCOMPARE(TestDir::readAll("ptsne3.xml"), legacy);
    QCOMPARE(dlg.view->rowCount(), 2);
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(dlg.row(1), rowB);
    QCOMPARE(ans.seen().size(), 0);
}

// When both files exist the numbered one is read; opening leaves the legacy file in place and
// rewrites neither.
void TestPtsne::openBoth()
{
    TestDir dir;
    writeBook();
    const QByteArray legacy = inputFile({rowA});
    const QByteArray input = inputFile({rowB, rowC});
    QVERIFY(TestDir::writeAll("ptsne.xml", legacy));
    QVERIFY(TestDir::writeAll("ptsne3.xml", input));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 2);
    QCOMPARE(dlg.row(0), rowB);
    QCOMPARE(dlg.row(1), rowC);
    QCOMPARE(TestDir::readAll("ptsne.xml"), legacy);
    QCOMPARE(TestDir::readAll("ptsne3.xml"), input);
}

void TestPtsne::failedLegacyMove()
{
    // Opening shows one box for the failed rename, and the table falls back to a row with no
    // items. The rest of the test runs every button and the close on such a row.
    TestDir dir;
    writeBook();
    const QByteArray legacy = inputFile({rowA});
    QVERIFY(TestDir::writeAll("ptsne.xml", legacy));
    // A link to a place that does not exist: the input table file counts as
    // missing, but nothing can be put under its name.
    QVERIFY(QFile::link(dir.file("no-such-dir/x.xml"), "ptsne3.xml"));

    ModalAnswerer ans;
    // The answer is queued before opening, because the rename box appears while the dialog opens.
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("ptsne - Ошибка при переименовании файла ptsne.xmlв ptsne3.xml \n "
                                                   "Возможны проблемы с диском (ptsne)\nПричина: это ссылка на несуществующий файл."));
    // The form's row without cells.
    QCOMPARE(dlg.view->rowCount(), 1);
    // item() is null: the row exists but holds no items.
    QVERIFY(!dlg.view->item(0, 0));

    // Every operation copes with it.
    dlg.current(0);
    // Duplicating a row without items gives a row of nine empty texts.
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 2);
    QCOMPARE(dlg.row(1), QStringList({"", "", "", "", "", "", "", "", ""}));
    dlg.noCurrent();
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 3);
    ans.press(QMessageBox::Ok); // the calculation stops on the empty row
    dlg.click("ptsne_ras");
    ans.press(QMessageBox::Ok); // archive notice
    // No calculation has succeeded, so the archive button only shows its notice.
    dlg.click("pb_warh");
    // The workbook export still writes enersne.xlsx from rows with no items.
    dlg.click("wrW");
    QVERIFY(QFile::exists("enersne.xlsx"));
    dlg.current(0);
    dlg.click("pb_del");
    QCOMPARE(dlg.view->rowCount(), 2);

    // Yes on closing must not put a new file in front of the legacy one.
    ans.press(QMessageBox::Yes).press(QMessageBox::Ok);
    dlg.close();
    QCOMPARE(ans.unexpected(), 0);
    QVERIFY2(ans.seen().last().text.contains("ptsne.xml"), qPrintable(ans.summary()));
    QCOMPARE(TestDir::readAll("ptsne.xml"), legacy);
    // ptsne3.xml is still the link, not a regular file, and no backup was made.
    QVERIFY(!QFileInfo("ptsne3.xml").isFile());
    QVERIFY(!QFile::exists("ptsne3B.xml"));
}

// Each case holds the bytes of ptsne3.xml and the name expected in row 0 after opening.
void TestPtsne::brokenInputFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstName");
    const QByteArray whole = inputFile({rowA, rowB});
    // The search from offset 60 passes the line break before the first row and finds the one
    // before the second; +2 keeps that CR LF, so the file ends right after row A's line, with no
    // closing ROOT.
    QTest::newRow("cut after the first row") << whole.left(whole.indexOf("\r\n <ROW", 60) + 2) << rowA.at(0);
    // An empty file, or text that is not XML, yields no row, so the default row "Новая" is shown.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Новая");
    QTest::newRow("not XML") << QByteArray("garbage") << QStringLiteral("Новая");
    // After row A come a G element and 5,000 unclosed ROW elements; reading must end with an error
    // and still keep row A.
    QByteArray deep = whole.left(whole.indexOf("\r\n <ROW", 60) + 2) + "<G>";
    for (int i = 0; i < 5000; ++i)
        deep += "<ROW NAME='x'>";
    QTest::newRow("nested 5,000 deep") << deep << rowA.at(0);
}

// Every case gives one untitled box that starts with the read-error prefix and carries a reason
// after it, and the table shows a single row.
void TestPtsne::brokenInputFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstName);
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", bytes));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QString());
    QVERIFY(ans.seen().at(0).text.startsWith(" Ошибка ptsne rdFromXml. Error READ XML : "));
    QVERIFY(ans.seen().at(0).text.size() > QString(" Ошибка ptsne rdFromXml. Error READ XML : ").size());
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.cell(0, 0), firstName);

    // Closing with Yes: the damaged file is replaced only after a second Yes.
    ans.clear();
    // Yes to saving, then No to replacing the damaged file. The second box is a question naming
    // ptsne3.xml, the file keeps its bytes, and no backup is made.
    ans.press(QMessageBox::Yes).press(QMessageBox::No);
    dlg.d->close();
    QCOMPARE(ans.seen().size(), 2);
    QVERIFY2(ans.seen().at(1).text.contains("ptsne3.xml"), qPrintable(ans.summary()));
    QCOMPARE(ans.seen().at(1).icon, QMessageBox::Question);
    QCOMPARE(TestDir::readAll("ptsne3.xml"), bytes);
    QVERIFY(!QFile::exists("ptsne3B.xml"));
}

// The input file exists but does not open (a folder of that name): said so,
// the default row is shown, and closing with Yes asks before the file would
// be replaced; the folder stays.
void TestPtsne::unopenableInputFile()
{
    TestDir dir;
    writeBook();
    // A folder takes the input file's name, so the file exists but cannot be opened.
    QVERIFY(QDir().mkdir("ptsne3.xml"));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY2(ans.seen().at(0).text.startsWith(QStringLiteral("Файл исходных данных ptsne3.xml не открывается: ")),
             qPrintable(ans.summary()));
    QVERIFY(ans.seen().at(0).text.endsWith(QStringLiteral("(ptsne)")));
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.cell(0, 0), QStringLiteral("Новая"));

    ans.clear();
    ans.press(QMessageBox::Yes).press(QMessageBox::No);
    dlg.d->close();
    QCOMPARE(ans.seen().size(), 2);
    QCOMPARE(ans.unexpected(), 0);
    // The folder is still there after both answers, and no backup was made.
    QVERIFY(QFileInfo("ptsne3.xml").isDir());
    QVERIFY(!QFile::exists("ptsne3B.xml"));
}

// Yes to both questions: the table is saved and the damaged file goes to
// the backup.
void TestPtsne::damagedInputReplacedWhenAgreed()
{
    TestDir dir;
    writeBook();
    const QByteArray whole = inputFile({rowA, rowB});
    // The same cut as in brokenInputFile: only row A can be read.
    const QByteArray cut = whole.left(whole.indexOf("\r\n <ROW", 60) + 2);
    QVERIFY(TestDir::writeAll("ptsne3.xml", cut));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Yes).press(QMessageBox::Yes);
    dlg.d->close();
    // Three boxes: the read error, the save question and the replace question.
    QCOMPARE(ans.seen().size(), 3);
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(TestDir::readAll("ptsne3B.xml"), cut);
    // The new file holds only row A, the row that was read; the cut file is kept as ptsne3B.xml.
    QCOMPARE(TestDir::readAll("ptsne3.xml"), inputFile({rowA}));
}

void TestPtsne::brokenBookReportedOnce()
{
    TestDir dir;
    // The book breaks inside its second element. Three rows are checked against it, yet one
    // warning titled "Ошибка" names kat_tr.xml.
    QVERIFY(TestDir::writeAll("kat_tr.xml", "<katalog_obm_tr><Obm_tr name=\"TM-1000\" Unom=\"10\"/><Obm_tr name="));
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    Dlg dlg = openDialog();
    QCOMPARE(ans.seen().size(), 1); // once, not once per row
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("Ошибка"));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    QVERIFY(ans.seen().at(0).text.contains("kat_tr.xml"));
    QCOMPARE(dlg.cell(0, 2), QStringLiteral("TM-1000")); // the names before the fault are kept
    // Row B's TM-630 is not among the names kept, so its type cell is empty.
    QCOMPARE(dlg.cell(1, 2), QString());
}

void TestPtsne::comboTextsOutsideList()
{
    TestDir dir;
    writeBook();
    // "15" is not in the voltage list, "TM-2500" is not in the book, and "нн" differs in case from
    // "НН"; " 110 " matches 110 once trimmed.
    const QStringList stored = {" ПС 1 ", "15", "TM-2500", "нн", " 0.7 ", "0.5", "200", " 110 ", "0"};
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({stored})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Not an item, or another letter case: empty; blanks around an item do
    // not matter; text cells keep their blanks.
    QCOMPARE(dlg.row(0), QStringList({" ПС 1 ", "", "", "", " 0.7 ", "0.5", "200", "110", "0"}));
    // Saving writes the table as shown, so the three texts emptied on reading are lost from the
    // file.
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(TestDir::readAll("ptsne3.xml"),
             inputFile({{" ПС 1 ", "", "", "", " 0.7 ", "0.5", "200", "110", "0"}}));
}

void TestPtsne::reportingLevel330Survives()
{
    TestDir dir;
    writeBook();
    {
        // First session: a row inserted after the default one gets a level list that includes 330;
        // that value is set and saved.
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        dlg.current(0);
        dlg.click("pb_ins");
        QCOMPARE(dlg.items(1, 7), QStringList({"6-20", "35", "110", "220", "330"}));
        dlg.view->item(1, 7)->setText("330");
        ans.press(QMessageBox::Yes);
        dlg.close();
    }
    QVERIFY(TestDir::readAll("ptsne3.xml").contains("UNOM2 = '330'"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.cell(1, 7), QStringLiteral("330"));
    // The list of a filled cell: its own items first, then what only the
    // insert and duplicate lists have.
    QCOMPARE(dlg.items(1, 7), QStringList({"6-20", "35", "110", "220", "330"}));
    // Read rows list ВН before НН, while inserted rows list НН first (see insertRow); types follow
    // the book's order.
    QCOMPARE(dlg.items(1, 3), QStringList({"ВН", "НН"}));
    QCOMPARE(dlg.items(1, 1), QStringList({"6", "10", "20", "35", "110", "220"}));
    QCOMPARE(dlg.items(1, 2), QStringList({"TM-1000", "TM-630", "TM-400"}));
}

void TestPtsne::comboCellEditor()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // visualRect and the click need the view laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(dlg.d.get()));
    // No widget sits in a cell: the cells are painted.
    QVERIFY(!dlg.view->cellWidget(0, 1));

    const QModelIndex idx = dlg.view->model()->index(1, 3);
    const QRect rect = dlg.view->visualRect(idx);
    // A click on row B's meter-side cell opens a combo editor named comboCellEditor inside the
    // viewport.
    QTest::mouseClick(dlg.view->viewport(), Qt::LeftButton, {}, rect.center());
    QComboBox *cb = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((cb = dlg.view->viewport()->findChild<QComboBox *>("comboCellEditor")), kWaitLimitMs);
    QStringList shown;
    for (int i = 0; i < cb->count(); ++i)
        shown << cb->itemText(i);
    QCOMPARE(shown, QStringList({"ВН", "НН"}));
    // The editor starts on the cell's text, row B's "ВН".
    QCOMPARE(cb->currentText(), QStringLiteral("ВН"));
    QVERIFY(cb->styleSheet().contains("background-color:white"));
    cb->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it to commit the pick.
    emit cb->activated(1);
    QTRY_COMPARE_WITH_TIMEOUT(dlg.cell(1, 3), QStringLiteral("НН"), kWaitLimitMs);
    // After the pick is committed, the editor is removed from the viewport.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.view->viewport()->findChild<QComboBox *>("comboCellEditor"), kWaitLimitMs);
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(ans.seen().size(), 0); // no box on a change of value
}

void TestPtsne::bookButton()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QToolButton *tb = dlg.d->findChild<QToolButton *>("tbTr");
    QVERIFY(tb);
    QCOMPARE(tb->toolTip(), QStringLiteral("Справочник трансформаторов"));
    ans.dismiss();
    // The tool button opens the transformer book as a modal dialog of class CDlgKatTR, dismissed
    // here; nothing it does reaches the table.
    tb->click();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("CDlgKatTR"));
    QCOMPARE(dlg.row(0), rowA); // nothing comes back into the table
}

void TestPtsne::insertRow_data()
{
    // -1 means no current row. The new row goes right after the current one, or to the end when
    // there is none.
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expectedAt");
    QTest::newRow("no current row: at the end") << -1 << 3;
    QTest::newRow("first row current") << 0 << 1;
    QTest::newRow("last row current") << 2 << 3;
}

void TestPtsne::insertRow()
{
    QFETCH(int, current);
    QFETCH(int, expectedAt);
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    if (current < 0)
        dlg.noCurrent();
    else
        dlg.current(current);
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 4);
    // An inserted row differs from the opening default: "Новый", U 6, meter side НН and level
    // 6-20.
    QCOMPARE(dlg.row(expectedAt), QStringList({"Новый", "6", "TM-1000", "НН", "0.7", "0.5", "200", "6-20", "0"}));
    QCOMPARE(dlg.items(expectedAt, 3), QStringList({"НН", "ВН"}));
    QCOMPARE(dlg.items(expectedAt, 7), QStringList({"6-20", "35", "110", "220", "330"}));
    QCOMPARE(ans.seen().size(), 0);
}

void TestPtsne::deleteRow()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    // Without a current row, Delete removes nothing and shows no box.
    dlg.click("pb_del");
    QCOMPARE(dlg.view->rowCount(), 3);
    dlg.current(2);
    dlg.click("pb_del");
    QCOMPARE(dlg.view->rowCount(), 2);
    QCOMPARE(dlg.row(1), rowB);
    dlg.current(0);
    dlg.click("pb_del");
    // Deleting row 2 and then row 0 leaves only rowB.
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.row(0), rowB);
    QCOMPARE(ans.seen().size(), 0);
}

void TestPtsne::duplicateRow()
{
    TestDir dir;
    writeBook();
    const QStringList row330 = {"ПС 330", "20", "TM-630", "ВН", "0.6", "0.4", "12,5", "330", "1"};
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, row330})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.noCurrent();
    // Duplicate also needs a current row; without one the count stays 2.
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 2);

    dlg.current(1); // the last row
    // The book changed since opening: the duplicate gets the new list.
    QVERIFY(TestDir::writeAll("kat_tr.xml", "<katalog_obm_tr><Obm_tr name=\"TM-630\" Unom=\"10\"/>"
                                            "<Obm_tr name=\"TM-100\" Unom=\"10\"/></katalog_obm_tr>"));
    dlg.click("pbDubl");
    QCOMPARE(dlg.view->rowCount(), 3);
    // The copy goes right after the current row, and the current row stays 1.
    QCOMPARE(dlg.view->currentRow(), 1);
    // "330" is not in a duplicated row's list: the cell is empty.
    QCOMPARE(dlg.row(2), QStringList({"ПС 330", "20", "TM-630", "ВН", "0.6", "0.4", "12,5", "", "1"}));
    // The copy's type list is the rewritten book's, in the book's order.
    QCOMPARE(dlg.items(2, 2), QStringList({"TM-630", "TM-100"}));
    QCOMPARE(dlg.items(2, 7), QStringList({"6-20", "35", "110", "220"}));
    QCOMPARE(dlg.items(0, 2), QStringList({"TM-1000", "TM-630", "TM-400"})); // earlier rows keep theirs
    // An insert after it uses the list as last read.
    dlg.click("pb_ins");
    QCOMPARE(dlg.cell(2, 2), QStringLiteral("TM-630"));

    dlg.current(0); // the first row
    dlg.click("pbDubl");
    // Five rows: the two read, the first copy, the insert and this copy.
    QCOMPARE(dlg.view->rowCount(), 5);
    // Duplicating row 0 puts the copy at row 1. Its "TM-1000" is not in the new list, so its type
    // is empty, while its meter side НН stays.
    QCOMPARE(dlg.row(1), QStringList({"ПС Север", "10", "", "НН", "0.7", "0.5", "200", "35", "0"}));
    QCOMPARE(ans.seen().size(), 0);
}

void TestPtsne::deleteAll()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC, rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.current(2);
    // Delete-all empties the table whatever row is current, and a second press on the empty table
    // does nothing.
    dlg.click("ptsneDelAll");
    QCOMPARE(dlg.view->rowCount(), 0);
    dlg.click("ptsneDelAll");
    QCOMPARE(dlg.view->rowCount(), 0);
    // Insert works on an empty table.
    dlg.click("pb_ins");
    QCOMPARE(dlg.view->rowCount(), 1);
    ans.press(QMessageBox::Yes);
    dlg.click("ptsneDelAll");
    dlg.close();
    // The table is emptied again before closing, so saving writes a file with no rows; the save
    // question is the only box of the test.
    QCOMPARE(TestDir::readAll("ptsne3.xml"), inputFile({}));
    QCOMPARE(ans.seen().size(), 1);
}

void TestPtsne::saveYesWritesFileAndBackup()
{
    TestDir dir;
    writeBook();
    // The file as another period wrote it: MEC and GOD are those of the save.
    const QByteArray old = inputFile({rowA, rowB}, 12, 2023);
    QVERIFY(TestDir::writeAll("ptsne3.xml", old));
    QVERIFY(TestDir::writeAll("ptsne3B.xml", "older backup"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // The name tests escaping: an apostrophe, an ampersand and angle brackets.
    dlg.view->item(0, 0)->setText("O'Neil & <Co>");
    dlg.noCurrent();
    // With no current row, the insert appends row 3.
    dlg.click("pb_ins");
    ans.press(QMessageBox::Yes);
    dlg.close();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("ТАВЕЛ-ст"));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Сохранить исходную информацию ?"));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Question);

    // Lines end in CR LF. In NAME the apostrophe becomes &apos;, & becomes &amp; and < becomes
    // &lt;, while > stays. "0,6" in KZ is kept as typed, and the row number follows "> ".
    const QString expected =
        "<?xml version = '1.0' encoding='Windows-1251'?>\r\n<ROOT>\r\n"
        " <ROW NOM= '3'  NAME = 'O&apos;Neil &amp; &lt;Co>'  UNOM = '10'  TIP = 'TM-1000'  ST = 'НН'  KZ = '0.7'  "
        "TG = '0.5'  W = '200'  UNOM2 = '35'  OTKL = '0'  MEC= '5'  GOD= '2024'> 1</ROW>\r\n"
        " <ROW NOM= '3'  NAME = 'ПС Юг'  UNOM = '10'  TIP = 'TM-630'  ST = 'ВН'  KZ = '0,6'  TG = '0.4'  W = '150'  "
        "UNOM2 = '6-20'  OTKL = '2'  MEC= '5'  GOD= '2024'> 2</ROW>\r\n"
        " <ROW NOM= '3'  NAME = 'Новый'  UNOM = '6'  TIP = 'TM-1000'  ST = 'НН'  KZ = '0.7'  TG = '0.5'  W = '200'  "
        "UNOM2 = '6-20'  OTKL = '0'  MEC= '5'  GOD= '2024'> 3</ROW>\r\n"
        "</ROOT>\r\n";
    // The file is compared as Windows-1251 bytes, the encoding its declaration states.
    QCOMPARE(TestDir::readAll("ptsne3.xml"), toCp1251(expected));
    // The old input file, not the older backup, is now the backup.
    QCOMPARE(TestDir::readAll("ptsne3B.xml"), old);

    // Read back: the name comes back as typed.
    ModalAnswerer ans2;
    Dlg again = openDialog();
    QCOMPARE(again.cell(0, 0), QStringLiteral("O'Neil & <Co>"));
    QCOMPARE(again.view->rowCount(), 3);
}

void TestPtsne::saveYesWithoutOldFile()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3B.xml", "stale"));
    // One answerer serves both sessions below.
    ModalAnswerer ans;
    {
        Dlg dlg = openDialog();
        ans.press(QMessageBox::Yes);
        dlg.close();
    }
    // The default row's meter side shows nothing, so ST is saved as ''.
    QCOMPARE(TestDir::readAll("ptsne3.xml"),
             toCp1251("<?xml version = '1.0' encoding='Windows-1251'?>\r\n<ROOT>\r\n"
                    " <ROW NOM= '3'  NAME = 'Новая'  UNOM = '10'  TIP = 'TM-1000'  ST = ''  KZ = '0.7'  TG = '0.5'  "
                    "W = '200'  UNOM2 = '35'  OTKL = '0'  MEC= '5'  GOD= '2024'> 1</ROW>\r\n</ROOT>\r\n"));
    QCOMPARE(TestDir::readAll("ptsne3B.xml"), QByteArray("stale")); // no old file: the backup stays
    // A second save keeps the first in the backup.
    const QByteArray first = TestDir::readAll("ptsne3.xml");
    {
        Dlg dlg = openDialog();
        dlg.click("pb_ins");
        ans.press(QMessageBox::Yes);
        dlg.close();
    }
    // The second save moved the first file into the backup.
    QCOMPARE(TestDir::readAll("ptsne3B.xml"), first);
    QCOMPARE(ans.unexpected(), 0);
}

void TestPtsne::saveNoChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("No") << false;
    QTest::newRow("Escape") << true;
}

void TestPtsne::saveNoChangesNothing()
{
    QFETCH(bool, escape);
    TestDir dir;
    writeBook();
    const QByteArray input = inputFile({rowA, rowB});
    QVERIFY(TestDir::writeAll("ptsne3.xml", input));
    QVERIFY(TestDir::writeAll("ptsne3B.xml", "backup"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // Delete-all is a change, so closing asks; both No and Escape leave the files as they were.
    dlg.click("ptsneDelAll");
    if (escape)
        ans.dismiss();
    else
        ans.press(QMessageBox::No);
    dlg.close();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(TestDir::readAll("ptsne3.xml"), input);
    QCOMPARE(TestDir::readAll("ptsne3B.xml"), QByteArray("backup"));
    // Only the book, the input file and the backup remain, so no other file was made.
    QCOMPARE(QDir().entryList(QDir::Files).size(), 3);
}

// ---------------------------------------------------------------------------


void TestPtsne::zeroingWithoutTemplate()
{
    TestDir dir;
    writeBook();
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    // With neither rez3.xml nor the template rezEmpty.xml present, the zeroing shows one untitled
    // box naming the template and creates nothing.
    dlg.click("pbNull");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QString());
    QVERIFY(ans.seen().at(0).text.contains("rezEmpty.xml"));
    QVERIFY(!QFile::exists("rez3.xml"));
}

void TestPtsne::zeroingOnlyPtsne()
{
    TestDir dir;
    writeBook();
    // A results file holding another module's element, plus an unknown attribute inside PTSNE.
    QVERIFY(TestDir::writeAll("rez3.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n"
                                          "<PBC pbc=\"12.50\" pbcmn=\"11.00\"/>\n"
                                          "<PTSNE ptsne=\"4.25\" ssn=\"300.10\" other=\"7\"/>\n</REZ>\n"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("pbNull");
    QCOMPARE(ans.seen().size(), 0);
    const QDomElement p = readResultsElement("rez3.xml", "PTSNE");
    QVERIFY(!p.isNull());
    // Each of the 31 names reads "0", including names absent before; the "missing" default would
    // expose any that is still absent.
    for (const QString &n : names31)
        QCOMPARE(p.attribute(n, "missing"), QStringLiteral("0"));
    // Unknown attributes and the other element stay as written.
    QCOMPARE(p.attribute("other"), QStringLiteral("7"));
    const QDomElement b = readResultsElement("rez3.xml", "PBC");
    QCOMPARE(b.attribute("pbc"), QStringLiteral("12.50"));
    QCOMPARE(b.attribute("pbcmn"), QStringLiteral("11.00"));
    QCOMPARE(dlg.view->rowCount(), 1); // the table is not touched
}

void TestPtsne::archiveNeedsCalculation()
{
    TestDir dir;
    writeBook();
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    // The archive name ptsne3_2024.5A.xml comes from the number, year and month. With no
    // calculation since opening, the button shows the notice and writes no file.
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QString());
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."));
    QVERIFY(!QFile::exists("ptsne3_2024.5A.xml"));
}

void TestPtsne::archiveAfterCalculation()
{
    TestDir dir;
    writeBook();
    // rezEmpty.xml must be present. The workbook template may be absent, and calculate() answers
    // the extra box in that case.
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    const bool haveTemplate = dir.copyTemplate("Tavel-sostav.xlsx");
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    calculate(dlg, ans, haveTemplate);
    QCOMPARE(ans.unexpected(), 0);
    // Apart from the report viewer, no box is left unanswered.
    QVERIFY2(ans.summary().isEmpty() || ans.seen().last().className == "HtmlView", qPrintable(ans.summary()));
    ans.clear();

    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 0);
    const QByteArray arx = TestDir::readAll("ptsne3_2024.5A.xml");
    QVERIFY(!arx.isEmpty());
    const QString text = QTextCodec::codecForName("windows-1251")->toUnicode(arx);
    QVERIFY(text.endsWith("</ROOT>\r\n"));
    const QStringList lines = text.split("\r\n");
    // Seven pieces, because the split after the last CR LF adds an empty one.
    QCOMPARE(lines.size(), 7); // declaration, ROOT, 2 rows, REZ, /ROOT, ""
    QCOMPARE(lines.at(0), QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>"));
    // Each row line is the input line up to its closing quote, followed by DW1, DWMN1 and DWMX1;
    // for rowA these are 2.71, 2.57 and 2.86.
    QCOMPARE(lines.at(2), rowLine(rowA, 0).left(rowLine(rowA, 0).indexOf("'> ")) +
                              "'  DW1= '2.71'  DWMN1= '2.57'  DWMX1= '2.86'> 1</ROW>");
    QVERIFY(lines.at(3).startsWith(rowLine(rowB, 1).left(rowLine(rowB, 1).indexOf("'> ")) + "'  DW1= '"));
    QVERIFY(lines.at(4).startsWith(" <REZ ptsne= '"));
    QVERIFY(lines.at(4).endsWith("'> </REZ>"));
    // The totals are those of the results element.
    const QDomElement p = readResultsElement("rez3.xml", "PTSNE");
    // Each of the 31 totals in the REZ line must equal the same attribute of rez3.xml's PTSNE
    // element, compared as numbers.
    for (const QString &n : names31) {
        const QString piece = " " + n + "= '";
        const int at = lines.at(4).indexOf(piece);
        QVERIFY2(at >= 0, qPrintable(n));
        const int from = at + piece.size();
        // The value runs from just after "= '" to the next apostrophe.
        const double v = lines.at(4).mid(from, lines.at(4).indexOf('\'', from) - from).toDouble();
        QCOMPARE(v, p.attribute(n).toDouble());
    }

    // Writing again asks first; No leaves the file, Yes replaces it.
    QVERIFY(TestDir::writeAll("ptsne3_2024.5A.xml", "old archive"));
    ans.press(QMessageBox::No);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("ТАВЕЛ-ст"));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Архив за эту расчетную дату существует. Заменить?"));
    QCOMPARE(TestDir::readAll("ptsne3_2024.5A.xml"), QByteArray("old archive"));
    ans.press(QMessageBox::Yes);
    dlg.click("pb_warh");
    // Yes writes the same archive bytes as the first time.
    QCOMPARE(TestDir::readAll("ptsne3_2024.5A.xml"), arx);

    // A results value beyond the range of a double: the results file is
    // damaged, no archive is made from it, and both files stay as they are.
    QByteArray rez = TestDir::readAll("rez3.xml");
    // 7 is the length of ptsne=". If the attribute is missing, indexOf gives -1, at becomes 6, and
    // the check below fails.
    const int at = rez.indexOf("ptsne=\"") + 7;
    QVERIFY(at > 7);
    // 1e400 is beyond the range of a double, so the results file is read as damaged.
    rez.replace(at, rez.indexOf('"', at) - at, "1e400");
    QVERIFY(TestDir::writeAll("rez3.xml", rez));
    ans.clear();
    ans.press(QMessageBox::Yes).press(QMessageBox::Ok);
    dlg.click("pb_warh");
    // Two boxes: the replace question, answered Yes, then the damage message.
    QCOMPARE(ans.seen().size(), 2);
    QVERIFY2(ans.seen().at(1).text.startsWith(QStringLiteral("Файл результатов rez3.xml поврежден: ")),
             qPrintable(ans.summary()));
    QCOMPARE(TestDir::readAll("ptsne3_2024.5A.xml"), arx);
    QCOMPARE(TestDir::readAll("rez3.xml"), rez);
}

void TestPtsne::archiveGuardAfterChange_data()
{
    // Each action follows a successful calculation and must take away the right to archive.
    QTest::addColumn<QString>("action");
    QTest::newRow("cell edited") << "edit";
    QTest::newRow("combo picked") << "combo";
    QTest::newRow("row inserted") << "insert";
    QTest::newRow("row deleted") << "delete";
    QTest::newRow("row duplicated") << "duplicate";
    QTest::newRow("all rows deleted") << "deleteAll";
    QTest::newRow("W imported") << "import";
    QTest::newRow("results zeroed") << "zero";
    QTest::newRow("calculation failed after a success") << "failed";
    // The calculation runs through all rows and stops only at the results
    // file: the losses of this run are in hand, the totals are not.
    QTest::newRow("results file gone, no template") << "rezGone";
    QTest::newRow("results file damaged") << "rezDamaged";
}

void TestPtsne::archiveGuardAfterChange()
{
    QFETCH(QString, action);
    TestDir dir;
    writeBook();
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    const bool haveTemplate = dir.copyTemplate("Tavel-sostav.xlsx");
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // The export before the calculation leaves an enersne.xlsx matching the two rows, which the
    // "import" action reads back.
    dlg.click("wrW");
    calculate(dlg, ans, haveTemplate);
    QCOMPARE(ans.unexpected(), 0);
    ans.clear();

    if (action == "edit") {
        dlg.view->item(0, 6)->setText("210");
    } else if (action == "combo") {
        // setData on the model changes the cell the way a combo pick does, without opening the
        // editor.
        dlg.view->model()->setData(dlg.view->model()->index(0, 3), QStringLiteral("ВН"));
    } else if (action == "insert") {
        dlg.click("pb_ins");
    } else if (action == "delete") {
        dlg.current(0);
        dlg.click("pb_del");
    } else if (action == "duplicate") {
        dlg.current(0);
        dlg.click("pbDubl");
    } else if (action == "deleteAll") {
        dlg.click("ptsneDelAll");
    } else if (action == "import") {
        dlg.click("rdW");
    } else if (action == "zero") {
        dlg.click("pbNull");
    } else if (action == "failed") {
        // An empty book: rowA's type is not found, and the calculation stops with a box.
        QVERIFY(TestDir::writeAll("kat_tr.xml", "<katalog_obm_tr/>"));
        ans.press(QMessageBox::Ok); // type not in the book
        dlg.click("ptsne_ras");
        // The table as it was: only the calculation failed.
        QCOMPARE(dlg.row(0), rowA);
    } else if (action == "rezGone") {
        // With both files gone, the run cannot make rez3.xml again and shows one box.
        QVERIFY(QFile::remove("rez3.xml") && QFile::remove("rezEmpty.xml"));
        ans.press(QMessageBox::Ok);
        dlg.click("ptsne_ras");
        QCOMPARE(ans.seen().size(), 1);
    } else if (action == "rezDamaged") {
        // A cut results file gives two boxes and is left exactly as it was.
        QVERIFY(TestDir::writeAll("rez3.xml", "<REZ><PTSNE ptsne=\"1.00\"/><SNE"));
        ans.press(QMessageBox::Ok).press(QMessageBox::Ok);
        dlg.click("ptsne_ras");
        QCOMPARE(ans.seen().size(), 2);
        QCOMPARE(TestDir::readAll("rez3.xml"), QByteArray("<REZ><PTSNE ptsne=\"1.00\"/><SNE"));
    }
    QCOMPARE(ans.unexpected(), 0);
    ans.clear();
    // Whatever the action, the archive button shows the notice and writes no file.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."));
    QVERIFY(!QFile::exists("ptsne3_2024.5A.xml"));
}

// ---------------------------------------------------------------------------

void TestPtsne::exportWorkbook()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    // Bytes that are not a workbook, under the workbook's name, are replaced, not read.
    QVERIFY(TestDir::writeAll("enersne.xlsx", "not a workbook"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("wrW");
    QCOMPARE(ans.seen().size(), 0);
    QXlsx::Document doc("enersne.xlsx");
    QVERIFY(!doc.loadFailed());
    QCOMPARE(doc.sheetNames().size(), 1);
    // A new workbook has no "Лист1": its single sheet keeps the default name.
    QCOMPARE(doc.sheetNames().at(0), QStringLiteral("Sheet1"));
    // Row 1 holds the headers npp, nom, names and w. npp and nom are numbers, while the name and W
    // stay texts as typed, so "200" reads back as a string.
    QCOMPARE(doc.read(1, 1), QVariant("npp"));
    QCOMPARE(doc.read(1, 2), QVariant("nom"));
    QCOMPARE(doc.read(1, 3), QVariant("names"));
    QCOMPARE(doc.read(1, 4), QVariant("w"));
    QCOMPARE(doc.read(2, 1), QVariant(1.0));
    QCOMPARE(doc.read(2, 2), QVariant(3.0));
    QCOMPARE(doc.read(2, 3), QVariant("ПС Север"));
    QCOMPARE(doc.read(2, 4), QVariant("200"));
    QCOMPARE(doc.read(3, 1), QVariant(2.0));
    QCOMPARE(doc.read(3, 4), QVariant("150"));
    // Nothing follows the two rows.
    QVERIFY(!doc.read(4, 1).isValid());
}

void TestPtsne::exportKeepsOldFileOnFailure_data()
{
    QTest::addColumn<bool>("folder");  // a folder in the workbook's place
    QTest::addColumn<QString>("cell"); // the cell refused, named in the message
    // In the folder case no cell is named, and the file inside the folder must survive.
    QTest::newRow("folder in the workbook's place") << true << QString();
    // Row 2's name is longer than a cell holds: the workbook is not saved
    // without it.
    QTest::newRow("name longer than a cell holds") << false << QStringLiteral("C3");
}

void TestPtsne::exportKeepsOldFileOnFailure()
{
    QFETCH(bool, folder);
    QFETCH(QString, cell);
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    const QString kept = folder ? QStringLiteral("enersne.xlsx/keep.txt") : QStringLiteral("enersne.xlsx");
    if (folder)
        QVERIFY(QDir().mkdir("enersne.xlsx"));
    QVERIFY(TestDir::writeAll(kept, "keep"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // 40,000 characters is more than the 32,767 a spreadsheet cell holds. Table row 1 goes to
    // sheet row 3, and names to column C, hence "C3".
    if (!cell.isEmpty())
        dlg.view->item(1, 0)->setText(QString(40000, QLatin1Char('x')));
    ans.press(QMessageBox::Ok);
    dlg.click("wrW");
    // One box, naming the workbook and, in the second case, the refused cell.
    QVERIFY2(ans.unexpected() == 0 && ans.seen().size() == 1, qUtf8Printable(ans.summary()));
    QVERIFY(ans.seen().at(0).text.contains("enersne.xlsx"));
    QVERIFY2(ans.seen().at(0).text.contains(cell), qUtf8Printable(ans.seen().at(0).text));
    QCOMPARE(TestDir::readAll(kept), QByteArray("keep"));
    // No entry matching "*.xlsx*" remains besides enersne.xlsx, hidden ones included, so no
    // temporary file is left behind.
    QCOMPARE(QDir().entryList({"*.xlsx*"}, QDir::AllEntries | QDir::Hidden), QStringList{"enersne.xlsx"});
}

void TestPtsne::exportImportRoundTrip()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // A W with a comma goes out and comes back exactly as typed.
    dlg.view->item(1, 6)->setText("12,5");
    dlg.click("wrW");
    for (int r = 0; r < 3; ++r)
        dlg.view->item(r, 6)->setText("x");
    // The import replaces only W; the names stay.
    dlg.click("rdW");
    QCOMPARE(dlg.cell(0, 6), QStringLiteral("200"));
    QCOMPARE(dlg.cell(1, 6), QStringLiteral("12,5"));
    QCOMPARE(dlg.cell(2, 6), QStringLiteral("100"));
    QCOMPARE(dlg.cell(1, 0), QStringLiteral("ПС Юг"));
    QCOMPARE(ans.seen().size(), 0);
}

void TestPtsne::importPrefersSheetList1()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    {
        QXlsx::Document doc;
        doc.addSheet("Данные");
        const QStringList hdr = {"npp", "nom", "names", "w"};
        for (int c = 0; c < 4; ++c)
            doc.write(1, c + 1, hdr.at(c));
        for (int r = 0; r < 2; ++r) {
            doc.write(r + 2, 1, r + 1);
            doc.write(r + 2, 4, QStringLiteral("999"));
        }
        doc.addSheet("Лист1");
        for (int c = 0; c < 4; ++c)
            doc.write(1, c + 1, hdr.at(c));
        doc.write(2, 1, 1);
        doc.write(2, 4, QStringLiteral("11"));
        doc.write(3, 1, 2);
        doc.write(3, 4, QStringLiteral("22,5"));
        // "Данные" comes first, is the selected sheet and holds 999s, yet the import reads
        // "Лист1".
        doc.selectSheet("Данные");
        QVERIFY(doc.saveAs("enersne.xlsx"));
    }
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("rdW");
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.cell(0, 6), QStringLiteral("11"));
    QCOMPARE(dlg.cell(1, 6), QStringLiteral("22,5"));
}

void TestPtsne::importReadsActiveSheet()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB})));
    {
        // No "Лист1": the sheet marked active in the file is read, not the first.
        QXlsx::Document doc;
        doc.addSheet("Первый");
        for (int r = 0; r < 2; ++r) {
            doc.write(r + 2, 1, r + 1);
            doc.write(r + 2, 4, QStringLiteral("999"));
        }
        doc.addSheet("Обмен");
        doc.write(1, 4, QStringLiteral("w"));
        doc.write(2, 1, 1);
        doc.write(2, 4, QStringLiteral("31"));
        doc.write(3, 1, 2);
        doc.write(3, 4, QStringLiteral("32,5"));
        QVERIFY(doc.saveAs("enersne.xlsx"));
    }
    QVERIFY(markActiveTab("enersne.xlsx", 1)); // as a spreadsheet program leaves it
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("rdW");
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.cell(0, 6), QStringLiteral("31"));
    QCOMPARE(dlg.cell(1, 6), QStringLiteral("32,5"));
}

void TestPtsne::importNumberCells()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    {
        QXlsx::Document doc;
        doc.write(1, 1, QStringLiteral("npp"));
        doc.write(2, 1, 1);
        // W cells written as numbers come back as text: 200 as "200" and 12.5 as "12.5", with a
        // point.
        doc.write(2, 4, 200);
        doc.write(3, 1, 2);
        doc.write(3, 4, 12.5);
        doc.write(4, 1, 3); // W left empty
        QVERIFY(doc.saveAs("enersne.xlsx"));
    }
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.click("rdW");
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(dlg.cell(0, 6), QStringLiteral("200"));
    QCOMPARE(dlg.cell(1, 6), QStringLiteral("12.5"));
    // The empty W cell gives an empty W in row 2.
    QCOMPARE(dlg.cell(2, 6), QString());
}

void TestPtsne::importMissingFile()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    // Without the workbook, one untitled box names the file and the table stays as it was.
    dlg.click("rdW");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QString());
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("В папке ТАВЕЛ отсутствует файл \"enersne.xlsx\""));
    QCOMPARE(dlg.row(0), rowA);
}

// A workbook whose central directory states a name of 4,000 bytes for its
// first entry, running past the end of the file: refused as damaged, in
// the same words at every try, the table and the file left as they are.
void TestPtsne::importDamagedEntryName()
{
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA})));
    {
        QXlsx::Document doc;
        doc.write(1, 1, QStringLiteral("npp"));
        doc.write(2, 1, 1);
        doc.write(2, 4, QStringLiteral("5"));
        QVERIFY(doc.saveAs("enersne.xlsx"));
    }
    QByteArray bytes = TestDir::readAll("enersne.xlsx");
    // nameRoom below 4000 confirms that the stated length runs past the bytes the entry has.
    QVERIFY(zippatch::nameRoom(bytes, 0) < 4000);
    QVERIFY(zippatch::setNameLength(bytes, 0, 4000));
    QVERIFY(TestDir::writeAll("enersne.xlsx", bytes));
    // The listing is taken before the tries and compared after them, so any leftover temporary
    // file would show.
    const QStringList files = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    for (int i = 0; i < 3; ++i) {
        ans.press(QMessageBox::Ok);
        dlg.click("rdW");
    }
    QVERIFY2(ans.unexpected() == 0 && ans.seen().size() == 3, qUtf8Printable(ans.summary()));
    for (const auto &box : ans.seen())
        QCOMPARE(box.text, QStringLiteral("Файл \"enersne.xlsx\" не удалось прочитать: файл поврежден. Таблица не изменена."));
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(TestDir::readAll("enersne.xlsx"), bytes);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), files);
}

void TestPtsne::importRowCountMismatch_data()
{
    // The table has three rows; a sheet with 2, 4 or no data rows is refused as a whole.
    QTest::addColumn<int>("sheetRows");
    QTest::newRow("fewer rows") << 2;
    QTest::newRow("more rows") << 4;
    QTest::newRow("header only") << 0;
}

void TestPtsne::importRowCountMismatch()
{
    QFETCH(int, sheetRows);
    TestDir dir;
    writeBook();
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    {
        QXlsx::Document doc;
        doc.write(1, 1, QStringLiteral("npp"));
        for (int r = 0; r < sheetRows; ++r) {
            doc.write(r + 2, 1, r + 1);
            doc.write(r + 2, 4, QStringLiteral("5"));
        }
        QVERIFY(doc.saveAs("enersne.xlsx"));
    }
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    ans.press(QMessageBox::Ok);
    dlg.click("rdW");
    // One box names the workbook, and all three rows keep their W.
    QCOMPARE(ans.seen().size(), 1);
    QVERIFY(ans.seen().at(0).text.contains("enersne.xlsx"));
    QCOMPARE(dlg.row(0), rowA);
    QCOMPARE(dlg.row(1), rowB);
    QCOMPARE(dlg.row(2), rowC);
}

QTEST_MAIN(TestPtsne)
#include "tst_ptsne.moc"
