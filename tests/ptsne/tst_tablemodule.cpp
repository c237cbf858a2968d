// The shared table pieces driven by another module's description: the
// pieces of the files, the lists of the combo columns, a selected insert
// item, a column converted on saving, the generic archive totals.
#include "core/globals.h"
#include "modalanswer.h"
#include "tablemodule.h"
#include "testdir.h"

#include <QDialog>
#include <QFile>
#include <QTableWidget>
#include <cmath>
#include <QTest>
#include <QTextCodec>

namespace {

// Builds a module description unlike the main one: three columns (a name, a combo kind and a
// count) and four voltage levels. The kind column's three lists are merged for filling:
// listsAndRows expects fillItems(1) to be {"А","Б","В","Г"}, each item once in the order first
// met. defaultText feeds defaultRow and insertText feeds insertRow, so the two can be told apart
// ("Новая"/"1" against "Новый"/"2").
core::ModuleDesc otherModule()
{
    core::ModuleDesc m;
    m.prefix = "pxx";
    m.element = "PBC";
    m.label = "PXX";
    // The saved row element ends with this text, as the expected " GOD= '2025' >" in
    // filesOfAnotherModule shows.
    m.closing = "' >";
    core::ColumnDesc name;
    name.attr = "NAMES";
    // Each lead is written before its quoted value in saved rows. It opens with a blank, so after
    // the previous closing quote the file shows two spaces, as in "'2'  NAMES=".
    name.lead = " NAMES= ";
    name.header = "Имя";
    name.defaultText = "Новая";
    name.insertText = "Новый";
    core::ColumnDesc kind;
    kind.attr = "TIP";
    kind.lead = " TIP= ";
    kind.combo = true;
    kind.fillItems = QStringList{"А", "Б"};
    kind.insertItems = QStringList{"А", "Б", "В"};
    // The duplicate list lacks "Б", so a duplicated row's kind "Б" is cleared (listsAndRows). "Г"
    // appears only here yet still ends up in the merged fill list.
    kind.dublItems = QStringList{"Г", "А"};
    kind.defaultText = "Б";
    kind.insertText = "Б";
    core::ColumnDesc count;
    count.attr = "K";
    count.lead = " K= ";
    count.defaultText = "1";
    count.insertText = "2";
    m.columns = {name, kind, count};
    const QStringList levels = {"6", "35", "110", "220"};
    // The result names come from the "pbc" stem, the four levels and "ssn". filesOfAnotherModule
    // reads pbc, pbcmn and ssn back from rez2.xml as the archive's sdw, sdwmn and ssn.
    m.resultNames = core::genericResultNames("pbc", levels, {"ssn"});
    m.rezNames = core::genericArchiveNames(levels, true);
    m.readErrorText = " Ошибка pxx Error READ XML : ";
    m.sourceWord = "pxx";
    return m;
}

// The saved files declare windows-1251, so their bytes are decoded here before they are compared
// with Unicode literals.
QString text(const QByteArray &b)
{
    return QTextCodec::codecForName("windows-1251")->toUnicode(b);
}

} // namespace

// Drives TableModule with otherModule's description: the lists and rows, the archive guard, the
// saved input and archive files, the default-row notice and the whole calculation road.
class TestTableModule : public QObject
{
    Q_OBJECT
private slots:
    // Process globals must be set before any TableModule is built.
    void initTestCase() { core::initProcessGlobals(); }

    void listsAndRows()
    {
        QTableWidget view;
        ModuleContext ctx;
        // nom, god and tper are written to the saved rows as NOM, GOD and MEC (see
        // filesOfAnotherModule).
        ctx.nom = 2;
        ctx.god = 2025;
        ctx.tper = 13;
        ctx.prefix = "pxx";
        TableModule tm(otherModule(), &view, ctx);
        QCOMPARE(tm.fillItems(1), QStringList({"А", "Б", "В", "Г"}));
        QCOMPARE(tm.defaultRow(), QStringList({"Новая", "Б", "1"}));

        int edits = 0;
        // Counts every edited signal, so the test can tell programmatic filling apart from
        // user-like changes.
        connect(&tm, &TableModule::edited, [&edits] { ++edits; });
        // " Г " is trimmed to "Г", which is in the merged list. "Д" is in no list, so that combo
        // cell comes out empty.
        tm.fill({{"x", " Г ", "5"}, {"y", "Д", "6"}});
        QCOMPARE(edits, 0); // filling is not an edit
        QCOMPARE(tm.rows(), core::Rows({{"x", "Г", "5"}, {"y", "", "6"}}));

        // The insert goes after the current row: with row 0 current, the new row lands at index 1.
        view.setCurrentCell(0, 0);
        tm.insertRow();
        QCOMPARE(tm.rows().at(1), QStringList({"Новый", "Б", "2"})); // the item the module names
        // The inserted combo cell carries only insertItems in ItemsRole, not the merged fill list.
        QCOMPARE(view.item(1, 1)->data(TableModule::ItemsRole).toStringList(), QStringList({"А", "Б", "В"}));
        view.setCurrentCell(1, 0);
        // Duplicates the current row 1 into row 2. Its kind "Б" is not in dublItems {"Г","А"}, so
        // it is cleared.
        tm.duplicateRow();
        QCOMPARE(tm.rows().at(2), QStringList({"Новый", "", "2"})); // "Б" is not in the duplicate list
        // Inserting and duplicating each count as one edit.
        QCOMPARE(edits, 2);
        tm.setCalculated(true);
        // A direct cell edit after a calculation must drop the calculated mark and count as a
        // third edit.
        view.item(0, 2)->setText("7");
        QVERIFY(!tm.calculated());
        QCOMPARE(edits, 3);
    }

    // The archive guard: a calculation, and a loss for every row on screen.
    void archiveGuard_data()
    {
        QTest::addColumn<bool>("calculated");
        // With three rows filled, archiveReady gets 2, 3 or 4. Only 3 together with a calculation
        // passes.
        QTest::addColumn<int>("lossRows"); // rows with a loss, relative to the table's
        QTest::addColumn<bool>("ready");
        QTest::newRow("calculated, every row") << true << 0 << true;
        QTest::newRow("calculated, one row fewer") << true << -1 << false;
        QTest::newRow("calculated, one row more") << true << 1 << false;
        QTest::newRow("not calculated") << false << 0 << false;
    }
    void archiveGuard()
    {
        QFETCH(bool, calculated);
        QFETCH(int, lossRows);
        QFETCH(bool, ready);
        QTableWidget view;
        ModuleContext ctx;
        ctx.prefix = "pxx";
        TableModule tm(otherModule(), &view, ctx);
        tm.fill({{"a", "А", "1"}, {"b", "Б", "2"}, {"c", "А", "3"}});
        tm.setCalculated(calculated);
        // An Ok answer is queued only for the cases where a refusal box is expected.
        ModalAnswerer ans;
        if (!ready)
            ans.press(QMessageBox::Ok);
        // For example, lossRows -1 gives archiveReady(2) against 3 rows on screen, which is
        // refused.
        QCOMPARE(tm.archiveReady(3 + lossRows), ready);
        QCOMPARE(ans.seen().size(), ready ? 0 : 1);
        if (!ready)
            QCOMPARE(ans.seen().at(0).text,
                     QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан."));
        QCOMPARE(ans.unexpected(), 0);
    }

    void filesOfAnotherModule()
    {
        TestDir dir;
        // rez2.xml is the results file for nom 2. It holds the module's PBC element, which
        // writeArchive reads for the REZ totals.
        QVERIFY(TestDir::writeAll("rez2.xml", "<R><PBC pbc=\"1.50\" pbcmn=\"1234567.25\" ssn=\"10.00\"/></R>"));
        QTableWidget view;
        ModuleContext ctx;
        ctx.nom = 2;
        ctx.god = 2025;
        ctx.tper = 13;
        ctx.prefix = "pxx";
        TableModule tm(otherModule(), &view, ctx);
        // The apostrophe tests escaping (&apos; in the file). "12.0" tests the save conversion.
        tm.fill({{"O'Neil", "А", "12.0"}});
        // The conversion applies to column 2 only: QString::number(12.0) gives "12".
        tm.setSaveConversion(2, [](const QString &s) { return QString::number(s.toDouble()); });
        ModalAnswerer ans;
        // The file name comes from the given stem. NOM, MEC and GOD come from ctx, each column
        // from its lead, and the element closes with the description's closing.
        QVERIFY(tm.saveInput("pxx2"));
        QCOMPARE(text(TestDir::readAll("pxx2.xml")),
                 QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                                " <ROW NOM= '2'  NAMES= 'O&apos;Neil'  TIP= 'А'  K= '12'  MEC= '13'  GOD= '2025' >"
                                "1</ROW>\r\n</ROOT>\r\n"));
        // The conversion changes only what is written; the table cell still holds "12.0".
        QCOMPARE(tm.rows().at(0).at(2), QStringLiteral("12.0")); // the table keeps what was typed

        // The stem for pxx2, 2025 and period 13 gives pxx2_2025.13A.xml. The per-row loss, minimum
        // and maximum are written as DW1, DWMN1 and DWMX1 with two decimals.
        QVERIFY(tm.writeArchive(core::archiveStem("pxx2", 2025, 13), {1.5}, {1.25}, {1.75}, nullptr));
        const QStringList lines = text(TestDir::readAll("pxx2_2025.13A.xml")).split("\r\n");
        QCOMPARE(lines.at(2), QStringLiteral(" <ROW NOM= '2'  NAMES= 'O&apos;Neil'  TIP= 'А'  K= '12'  MEC= '13'  "
                                             "GOD= '2025'  DW1= '1.50'  DWMN1= '1.25'  DWMX1= '1.75'> 1</ROW>"));
        // sdw comes from pbc="1.50" and is written shortest as '1.5'. The seven-digit sdwmn keeps
        // its decimals with no exponent. sdwmx and sdw2 have no attribute in rez2.xml and come out
        // as '0'.
        QVERIFY2(lines.at(3).startsWith(" <REZ  sdw= '1.5'  sdwmn= '1234567.25'  sdwmx= '0'  sdw2= '0'"),
                 qPrintable(lines.at(3)));
        QVERIFY(lines.at(3).endsWith(" ssn= '10' />"));
        // Saving and archiving succeed without any message box.
        QCOMPARE(ans.seen().size(), 0);
    }

    // A module whose default row comes with a warning (the description's text).
    void defaultRowNotice()
    {
        QTableWidget view;
        QDialog owner;
        ModuleContext ctx;
        // Boxes are parented to this dialog through the context.
        ctx.dialog = &owner;
        ctx.nom = 2;
        ctx.prefix = "pxx";
        core::ModuleDesc m = otherModule();
        m.texts.defaultRowTitle = "Предупреждение";
        m.texts.defaultRowNotice = "Данные отсутствуют.";
        TableModule tm(m, &view, ctx);
        ModalAnswerer ans;
        // Non-empty rows are filled as given, with no notice.
        tm.fillOrDefault({{"x", "А", "5"}});
        QCOMPARE(ans.seen().size(), 0);
        ans.press(QMessageBox::Ok);
        // With no rows, the default row is filled and a warning shows the description's title and
        // text.
        tm.fillOrDefault({});
        QCOMPARE(tm.rows(), core::Rows({{"Новая", "Б", "1"}}));
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).title, QString("Предупреждение"));
        QCOMPARE(ans.seen().at(0).text, QString("Данные отсутствуют."));
        QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    }

    // The road of "Расчет" with a stand-in calculation: a row error, a value
    // that is no number, and a run that writes, fills the sheet and shows the
    // page; then the archive and the zeroing with the module's own names.
    void roadOfCalculation()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("rezEmpty.xml", "<R><PBC/></R>"));
        QTableWidget view;
        QDialog owner;
        ModuleContext ctx;
        ctx.dialog = &owner;
        ctx.nom = 2;
        ctx.nob = "Южные ЭС";
        ctx.god = 2025;
        ctx.tper = 13;
        ctx.prefix = "pxx";
        core::ModuleDesc m = otherModule();
        // The names differ in count so the mapping can be checked. Values {1.5, 1.25, 7, 3} go to
        // pbc, pbcmn, pbckind, ssn, and the archive reads pbc, pbcmn, ssn back as sdw '1.5', sdwmn
        // '1.25', ssn '3'.
        m.resultNames = QStringList{"pbc", "pbcmn", "pbckind", "ssn"};
        m.archiveNames = QStringList{"pbc", "pbcmn", "ssn"};
        m.rezNames = QStringList{"sdw", "sdwmn", "ssn"};
        m.sheetName = "БСК";
        m.texts.rasCopyFailed = "copy failed";
        m.texts.rasWriteFailed = "write failed";
        TableModule tm(m, &view, ctx);
        tm.fill({{"a", "А", "1"}, {"b", "Б", "2"}});

        core::CalcResult next;
        core::Rows seenRows;
        int sheets = 0, pages = 0;
        TableModule::Road road;
        // Records the rows it was given and returns whatever next holds, so each stage below sets
        // next before calling calculate.
        road.calculate = [&](const core::Rows &rows) {
            seenRows = rows;
            return next;
        };
        // Both callbacks count their calls, so the refused runs can be shown to stop before the
        // sheet and the page.
        road.fillSheet = [&](QXlsx::Document &) { ++sheets; };
        road.page = [&] {
            ++pages;
            return core::ReportPage{"Стр ", "год 2025 года", {}};
        };

        // A row error: its box as the calculation gives it, nothing written.
        next.error = core::rowError(2, "Проверьте исходные данные в строке 3");
        next.dw1v = {1};
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        QVERIFY(!tm.calculate(road));
        // The calculation must see exactly the rows now in the table.
        QCOMPARE(seenRows, tm.rows());
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).text, QString("Проверьте исходные данные в строке 3"));
        QCOMPARE(ans.seen().at(0).title, QString(" "));
        QVERIFY(!QFile::exists("rez2.xml"));
        QVERIFY(!tm.calculated());

        // Not a number: refused before any file.
        next = core::CalcResult();
        next.ok = true;
        next.dw1v = next.dwmn1v = next.dwmx1v = {1, 2};
        // A NaN among the values is refused with one box before rez2.xml is written and before the
        // sheet or page callback runs.
        next.values = {1, std::nan(""), 0, 3};
        ans.clear();
        ans.press(QMessageBox::Ok);
        QVERIFY(!tm.calculate(road));
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(!QFile::exists("rez2.xml"));
        QCOMPARE(sheets + pages, 0);

        // A good run: results element, sheet (no template here: reported),
        // then the page.
        next.values = {1.5, 1.25, 7, 3};
        ans.clear();
        // Two answers are queued: one for the box reporting the missing workbook template, one to
        // dismiss the page shown afterwards.
        ans.press(QMessageBox::Ok).dismiss();
        QVERIFY(tm.calculate(road));
        QVERIFY(tm.calculated());
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(ans.seen().at(0).text.contains("Tavel-sostav.xlsx"));
        // The second modal is the report page, shown in a widget of class HtmlView.
        QCOMPARE(ans.seen().at(1).className, QString("HtmlView"));
        QCOMPARE(pages, 1);
        // pbckind gets the third value, 7, written with two decimals.
        QVERIFY(TestDir::readAll("rez2.xml").contains("pbckind=\"7.00\""));

        // The archive reads its own three names back.
        ans.clear();
        // The archive needs the calculated mark, which the good run just set.
        QVERIFY(tm.archive());
        const QString arx = text(TestDir::readAll("pxx2_2025.13A.xml"));
        QVERIFY2(arx.contains(" <REZ  sdw= '1.5'  sdwmn= '1.25'  ssn= '3' />"), qPrintable(arx));

        // Zeroing: the mark goes, the archive is refused until the next run.
        QVERIFY(tm.zeroResults());
        QVERIFY(!tm.calculated());
        ans.press(QMessageBox::Ok);
        QVERIFY(!tm.archive());
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(TestDir::readAll("rez2.xml").contains("pbckind=\"0\""));
    }
};

// QTEST_MAIN creates a full application object, which the QTableWidget and dialogs need.
QTEST_MAIN(TestTableModule)
#include "tst_tablemodule.moc"
