// The two reference-book dialogs and their spin-box delegate, driven through
// their widgets and slots; every message box is answered by ModalAnswerer.
#include "CDlgKatLin.h"
#include "CDlgKatTR.h"
#include "core/globals.h"
#include "core/katalog.h"
#include "delegate.h"
#include "modalanswer.h"
#include "testdir.h"
#include "waitlimit.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTextCodec>
#include <QtTest>

namespace {

// Eight Obm_tr rows at 6, 6.3, 10, 35 and 110 kV. The 16000/110 row has no QX and an extra
// attribute, and an element of another name follows the rows. The tests expect eight table rows
// from this file.
const QByteArray trFixture = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<katalog_obm_tr created=\"01.01.2024 00:00:00\" modeling_authority=\"KVARO\">\n"
                             "  <Obm_tr name=\"ТМ 250/10\" S=\"250\" R=\"5.92\" X=\"18\" PX=\"0.74\" QX=\"5.75\" "
                             "Unom=\"10\"/>\n"
                             "  <Obm_tr name=\"ТМ 1000/10\" S=\"1000\" R=\"1.22\" X=\"5.5\" PX=\"2.45\" QX=\"14\" "
                             "Unom=\"10\"/>\n"
                             "  <Obm_tr name=\"ТДН 10000/110\" S=\"10000\" R=\"7.95\" X=\"139\" PX=\"14\" "
                             "QX=\"70\" Unom=\"110\"/>\n"
                             "  <Obm_tr name=\"ТРДН 25000/110\" S=\"25000\" R=\"2.54\" X=\"55.9\" PX=\"25\" "
                             "QX=\"175\" Unom=\"110\"/>\n"
                             "  <Obm_tr name=\"ТМН 6300/35\" S=\"6300\" R=\"1.4\" X=\"14.6\" PX=\"9.2\" QX=\"56.7\" "
                             "Unom=\"35\"/>\n"
                             "  <Obm_tr name=\"ТМ 100/6\" S=\"100\" R=\"7.09\" X=\"16.2\" PX=\"0.33\" QX=\"2.6\" "
                             "Unom=\"6\"/>\n"
                             "  <Obm_tr name=\"ТМ 100/6.3\" S=\"100\" R=\"7.8\" X=\"17\" PX=\"0.33\" QX=\"2.6\" "
                             "Unom=\"6.3\"/>\n"
                             "  <Obm_tr name=\"ТДН 16000/110\" S=\"16000\" R=\"4.38\" X=\"86.7\" PX=\"18\" "
                             "Unom=\"110\" Extra=\"dropped\"/>\n"
                             "  <Other name=\"ignored\"/>\n"
                             "</katalog_obm_tr>\n";

// Six Wire rows whose KL is "0", "1", "yes", "1.0" or missing, at 110, 6.3 and 6 kV. linCheckBoxes
// expects "1" to show checked and the others unchecked.
const QByteArray linFixture = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<katalog_wire created=\"01.01.2024 00:00:00\" modeling_authority=\"KVARO\">\n"
                              "  <Wire name=\"АС-70/11\" S=\"70\" KL=\"0\" R=\"0.422\" X=\"0.444\" B=\"2.55\" "
                              "Izol=\"0\" Unom=\"110\"/>\n"
                              "  <Wire name=\"АПвПу2г 1х630\" S=\"630\" KL=\"1\" R=\"0.047\" X=\"0.17\" B=\"60\" "
                              "Izol=\"0.72\" Unom=\"110\"/>\n"
                              "  <Wire name=\"ААШв 3х95\" S=\"95\" KL=\"1\" R=\"0.326\" X=\"0.078\" B=\"132\" "
                              "Izol=\"0.042\" Unom=\"6.3\"/>\n"
                              "  <Wire name=\"АС-50/8 (6)\" S=\"50\" KL=\"yes\" R=\"0.603\" X=\"0.38\" B=\"0\" "
                              "Izol=\"0\" Unom=\"6\"/>\n"
                              "  <Wire name=\"АС-95/16\" S=\"95\" KL=\"1.0\" R=\"0.306\" X=\"0.434\" B=\"2.61\" "
                              "Izol=\"0\" Unom=\"110\"/>\n"
                              "  <Wire name=\"АС-120/19\" S=\"120\" R=\"0.249\" X=\"0.427\" B=\"2.66\" Izol=\"0\" "
                              "Unom=\"110\"/>\n"
                              "</katalog_wire>\n";

// Names of the shown rows in table order.
QStringList shownNames(QTableWidget *t)
{
    // Rows hidden by the voltage filter are skipped, and column 0 gives each row's name.
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        if (!t->isRowHidden(r))
            out << t->item(r, 0)->text();
    return out;
}

// All columns are read, hidden ones included, so the voltage in the last column is part of the
// result. Every cell must have an item.
QStringList rowTexts(QTableWidget *t, int r)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->item(r, c)->text();
    return out;
}

// Returns the first row with this name, or -1 if none has it. With duplicate names, only the first
// is ever found.
int rowOf(QTableWidget *t, const QString &name)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == name)
            return r;
    return -1;
}

// Delivers pending deleteLater deletions at once. A QPointer to an object deleted this way becomes
// null, which is how the tests see that a book removed itself.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens a book whose file is fine (no message box expected).
template <class Book> Book *openBook()
{
    // The answerer lives only during construction. Any box it sees is logged as a warning instead
    // of failing the test.
    ModalAnswerer answers;
    auto *book = new Book(nullptr);
    if (answers.seen().size() != 0)
        qWarning("%s", qPrintable(answers.summary()));
    return book;
}

// The rows of a saved file.
QVector<QStringList> fileRows(const QString &file, const QString &row, const QStringList &attrib)
{
    // Reads a saved file back through core::readKatalog and keeps only its rows, so saved content
    // can be checked independently of the dialog.
    return core::readKatalog(file, row, attrib).rows;
}

} // namespace

class TestBooks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before any slot declared below runs.
    void initTestCase() { core::initProcessGlobals(); }

    void trOpensAt110SortedByNameDescending();
    void voltageFilter_data();
    void voltageFilter();
    void linSixKilovoltIsSixPointThree();
    void linCheckBoxes();
    void rowNumbers();
    void search();
    void searchEmptyText();
    void addRowCarriesShownVoltage();
    void copyRowStandsNextToSource();
    void copyRowOfLinKeepsCheckBox();
    void copyAndDeleteNeedAShownRow();
    void deleteRow_data();
    void deleteRow();
    void saveAndReload();
    void saveOrderFollowsSort();
    void saveLinWritesKlThird();
    void saveAnsweredNo();
    void saveOverDirectoryKeepsBookOpen();
    void saveCannotCreate();
    void shuntLabels_data();
    void shuntLabels();
    void lineLabels_data();
    void lineLabels();
    void lineLabelsFollowLengthAndClick();
    void missingFile_data();
    void missingFile();
    void missingFileOnlyShown();
    void malformedFile();
    void emptyBookSavesRootOnly();
    void localeCodecStaysWindows1251();
    void fullRunSaveThroughExec();

    void delegateEditor_data();
    void delegateEditor();
    void delegateCancelLeavesCell();
    void editedNumbersSortAsNumbers();
};

// ---- opening, filter, numbering ---------------------------------------------

void TestBooks::trOpensAt110SortedByNameDescending()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    // All eight Obm_tr rows are loaded, whatever their voltage, and the element of another name is
    // not.
    QCOMPARE(book->tableWgt->rowCount(), 8);
    // Eleven voltages are offered, and index 6, "110кВ", is current at start, with Unom holding
    // "110".
    QCOMPARE(book->UNOMcombo->count(), 11);
    QCOMPARE(book->UNOMcombo->currentIndex(), 6);
    QCOMPARE(book->UNOMcombo->currentText(), QStringLiteral("110кВ"));
    QCOMPARE(book->Unom, QStringLiteral("110"));
    // Column 6 holds the voltage and stays hidden, and row numbers start hidden.
    QVERIFY(book->tableWgt->isColumnHidden(6));
    QVERIFY(book->tableWgt->verticalHeader()->isHidden());
    // Only the 110 kV rows show, in descending name order. "ТР" sorts after "ТД", so ТРДН comes
    // first, and "16000" comes before "10000" because '6' sorts after '0'.
    QCOMPARE(shownNames(book->tableWgt), QStringList({QStringLiteral("ТРДН 25000/110"),
                                                      QStringLiteral("ТДН 16000/110"),
                                                      QStringLiteral("ТДН 10000/110")}));
    // Every row holds its own values after the sort; a missing QX reads 0.
    const int r = rowOf(book->tableWgt, QStringLiteral("ТДН 16000/110"));
    // The row without QX shows "0" in that column, and its extra attribute is not shown.
    QCOMPARE(rowTexts(book->tableWgt, r),
             QStringList({QStringLiteral("ТДН 16000/110"), "16000", "4.38", "86.7", "18", "0", "110"}));
    QCOMPARE(rowTexts(book->tableWgt, rowOf(book->tableWgt, QStringLiteral("ТМ 250/10"))),
             QStringList({QStringLiteral("ТМ 250/10"), "250", "5.92", "18", "0.74", "5.75", "10"}));
    QCOMPARE(book->windowTitle(), QStringLiteral("Справочник трансформаторов"));
    // The book was never run with exec(), so the test deletes it itself.
    delete book;
}

void TestBooks::voltageFilter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("names");
    // Index 0 is 6 kV, and the 6.3 kV row does not show there.
    QTest::newRow("6кВ shows 6, not 6.3") << 0 << QStringList{QStringLiteral("ТМ 100/6")};
    QTest::newRow("10кВ") << 1 << QStringList{QStringLiteral("ТМ 250/10"), QStringLiteral("ТМ 1000/10")};
    QTest::newRow("35кВ") << 4 << QStringList{QStringLiteral("ТМН 6300/35")};
    // Index 10 has no rows, so the filter may hide every row.
    QTest::newRow("500кВ empty") << 10 << QStringList{};
}

void TestBooks::voltageFilter()
{
    QFETCH(int, index);
    QFETCH(QStringList, names);
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    book->UNOMcombo->setCurrentIndex(index);
    QStringList shown = shownNames(book->tableWgt);
    // Both lists are sorted because this test checks only which rows show, not their order.
    shown.sort();
    names.sort();
    QCOMPARE(shown, names);
    // The row of 6.3 kV is never shown but stays in the table.
    QVERIFY(rowOf(book->tableWgt, QStringLiteral("ТМ 100/6.3")) >= 0);
    delete book;
}

void TestBooks::linSixKilovoltIsSixPointThree()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    QCOMPARE(book->windowTitle(), QStringLiteral("Справочник проводов и кабелей"));
    QVERIFY(book->tableWgt->isColumnHidden(7));
    // In the line book, index 0 sets Unom to "6.3", so the 6.3 kV cable shows and the 6 kV wire
    // does not.
    book->UNOMcombo->setCurrentIndex(0);
    QCOMPARE(book->Unom, QStringLiteral("6.3"));
    QCOMPARE(shownNames(book->tableWgt), QStringList{QStringLiteral("ААШв 3х95")});
    delete book;
}

void TestBooks::linCheckBoxes()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    QTableWidget *t = book->tableWgt;
    // Pairs a row's name with the check state its KL column should show.
    struct Case {
        const char *name;
        Qt::CheckState state;
    };
    for (const Case &c : {Case{"АС-70/11", Qt::Unchecked}, Case{"АПвПу2г 1х630", Qt::Checked},
                          Case{"АС-50/8 (6)", Qt::Unchecked}, Case{"АС-95/16", Qt::Unchecked},
                          Case{"АС-120/19", Qt::Unchecked}}) {
        const int r = rowOf(t, QString::fromUtf8(c.name));
        QVERIFY2(r >= 0, c.name);
        QCOMPARE(t->item(r, 2)->checkState(), c.state);
        // The KL cell carries only a check box, with no text.
        QCOMPARE(t->item(r, 2)->text(), QString());
    }
    delete book;
}

void TestBooks::rowNumbers()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    // Showing the book first is needed, because isVisible reports false for a header inside a
    // window that was never shown.
    book->show();
    // The box starts checked, which means the numbers are hidden. Each click flips both the box
    // and the header.
    QVERIFY(book->CounterHide->isChecked());
    QVERIFY(!book->tableWgt->verticalHeader()->isVisible());
    book->CounterHide->click();
    QVERIFY(book->tableWgt->verticalHeader()->isVisible());
    book->CounterHide->click();
    QVERIFY(!book->tableWgt->verticalHeader()->isVisible());
    book->hide();
    delete book;
}

// ---- search -------------------------------------------------------------------

void TestBooks::search()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    // Returns the selected row's name, an empty string when nothing is selected, or a marker when
    // the selection spans more than one row.
    auto selectedName = [t]() -> QString {
        const QList<QTableWidgetItem *> sel = t->selectedItems();
        if (sel.isEmpty())
            return QString();
        for (QTableWidgetItem *i : sel)
            if (i->row() != sel.first()->row())
                return QStringLiteral("several rows");
        return t->item(sel.first()->row(), 0)->text();
    };

    // "ТД" in 110 kV: ТДН 16000/110 then ТДН 10000/110 (descending by name);
    // ТРДН does not contain "ТД".
    book->LineFind->setText(QStringLiteral("ТД"));
    // The search walks rows in table order from the last hit. Under descending names, ТДН
    // 16000/110 comes before ТДН 10000/110.
    book->FindButton->click();
    QCOMPARE(selectedName(), QStringLiteral("ТДН 16000/110"));
    // FindRow follows the current row, so the next click starts after it.
    QCOMPARE(t->currentRow(), book->FindRow);
    book->FindButton->click();
    QCOMPARE(selectedName(), QStringLiteral("ТДН 10000/110"));
    // After the last match one search finds nothing and selects nothing...
    t->clearSelection();
    // The click after the last hit finds nothing and leaves nothing selected.
    book->FindButton->click();
    QCOMPARE(selectedName(), QString());
    // ...and the next one starts again at the first match.
    book->FindButton->click();
    QCOMPARE(selectedName(), QStringLiteral("ТДН 16000/110"));

    // Case-sensitive; rows of other voltages are passed over.
    t->clearSelection();
    // The same letters in lower case find nothing, so the match is case-sensitive.
    book->LineFind->setText(QStringLiteral("тдн"));
    book->FindButton->click();
    QCOMPARE(selectedName(), QString());
    // ТМ 250/10 exists but is hidden at 110 kV, so it is not found until its voltage is shown.
    book->LineFind->setText(QStringLiteral("ТМ 250"));
    book->FindButton->click();
    QCOMPARE(selectedName(), QString());
    book->UNOMcombo->setCurrentIndex(1);
    book->FindButton->click();
    QCOMPARE(selectedName(), QStringLiteral("ТМ 250/10"));
    delete book;
}

void TestBooks::searchEmptyText()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        // With an empty search text every shown row matches, so three calls visit the three 110 kV
        // rows in table order.
        book->slot_Find();
        walked << t->item(t->currentRow(), 0)->text();
    }
    QCOMPARE(walked, shownNames(t));
    delete book;
}

// ---- add, copy, delete ----------------------------------------------------------

void TestBooks::addRowCarriesShownVoltage()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    // Index 4 is 35 kV, and the new row takes that voltage in its hidden column.
    book->UNOMcombo->setCurrentIndex(4); // 35 kV
    book->AddButton->click();
    // One row is added to the eight already there.
    QCOMPARE(t->rowCount(), 9);
    const int r = t->currentRow();
    // Every cell of the new row is empty except the voltage.
    QCOMPARE(rowTexts(t, r), QStringList({"", "", "", "", "", "", "35"}));
    // The whole new row is selected, and it stays visible because its voltage is the one shown.
    QVERIFY(t->item(r, 0)->isSelected() && t->item(r, 5)->isSelected());
    QVERIFY(!t->isRowHidden(r));
    // The other rows keep their values and their hidden state.
    QCOMPARE(shownNames(t), QStringList({QStringLiteral("ТМН 6300/35"), QString()}));
    // Adding must not move values between rows or change which rows are hidden.
    QCOMPARE(rowTexts(t, rowOf(t, QStringLiteral("ТМ 250/10"))),
             QStringList({QStringLiteral("ТМ 250/10"), "250", "5.92", "18", "0.74", "5.75", "10"}));
    delete book;
}

void TestBooks::copyRowStandsNextToSource()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    const int src = rowOf(t, QStringLiteral("ТДН 10000/110"));
    // The current cell is in column 2, so any column of the source row works for copying.
    t->setCurrentCell(src, 2);
    book->CopyButton->click();
    QCOMPARE(t->rowCount(), 9);
    const QStringList expected{QStringLiteral("ТДН 10000/110"), "10000", "7.95", "139", "14", "70", "110"};
    const int a = rowOf(t, QStringLiteral("ТДН 10000/110"));
    QCOMPARE(rowTexts(t, a), expected);
    // The copy has the same name, so in name order it sits right next to its source.
    QCOMPARE(rowTexts(t, a + 1), expected); // next to its source in the name sort
    QVERIFY(t->currentRow() == a || t->currentRow() == a + 1);
    // The copy counts among the shown rows, so the 110 kV view now has four.
    QCOMPARE(shownNames(t).size(), 4);

    // Sorted by a numeric column, a copy still keeps all its own cells.
    t->sortByColumn(1, Qt::AscendingOrder);
    t->setCurrentCell(rowOf(t, QStringLiteral("ТРДН 25000/110")), 3);
    book->slot_copyRow();
    int copies = 0;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == QStringLiteral("ТРДН 25000/110")) {
            QCOMPARE(rowTexts(t, r), QStringList({QStringLiteral("ТРДН 25000/110"), "25000", "2.54", "55.9", "25",
                                                  "175", "110"}));
            ++copies;
        }
    QCOMPARE(copies, 2);
    // The current row ends on the copy or on its source.
    QCOMPARE(t->item(t->currentRow(), 0)->text(), QStringLiteral("ТРДН 25000/110"));
    delete book;
}

void TestBooks::copyRowOfLinKeepsCheckBox()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    QTableWidget *t = book->tableWgt;
    t->setCurrentCell(rowOf(t, QStringLiteral("АПвПу2г 1х630")), 0);
    book->slot_copyRow();
    int checked = 0;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == QStringLiteral("АПвПу2г 1х630")) {
            // The check state is copied while the cell text stays empty, and the hidden voltage in
            // column 7 comes along.
            QCOMPARE(t->item(r, 2)->checkState(), Qt::Checked);
            QCOMPARE(t->item(r, 2)->text(), QString());
            QCOMPARE(t->item(r, 7)->text(), QStringLiteral("110"));
            ++checked;
        }
    QCOMPARE(checked, 2);
    // A partly checked box copies as checked.
    const int r = rowOf(t, QStringLiteral("АС-70/11"));
    // A partly checked box is copied as fully checked.
    t->item(r, 2)->setCheckState(Qt::PartiallyChecked);
    t->setCurrentCell(r, 0);
    book->slot_copyRow();
    QCOMPARE(t->item(t->currentRow(), 2)->checkState(), Qt::Checked);
    delete book;
}

void TestBooks::copyAndDeleteNeedAShownRow()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    // No current row: nothing happens.
    t->setCurrentCell(-1, -1);
    book->slot_copyRow();
    QCOMPARE(t->rowCount(), 8);
    // The current row is hidden by the voltage filter: it is neither copied
    // nor deleted behind the user's back.
    book->UNOMcombo->setCurrentIndex(1);
    // The 10 kV filter hides this 110 kV row while it is current.
    t->setCurrentCell(rowOf(t, QStringLiteral("ТДН 10000/110")), 0);
    QVERIFY(t->isRowHidden(t->currentRow()));
    book->slot_copyRow();
    QCOMPARE(t->rowCount(), 8);
    ModalAnswerer answers;
    // One box opens and is answered Yes, yet the hidden row is not deleted.
    answers.press(QMessageBox::Yes);
    book->slot_delRow();
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(t->rowCount(), 8);
    delete book;
}

void TestBooks::deleteRow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rowsLeft");
    // Yes removes one of the eight rows, while No and a dismissed box keep all eight.
    QTest::newRow("yes") << int(QMessageBox::Yes) << 7;
    QTest::newRow("no") << int(QMessageBox::No) << 8;
    QTest::newRow("escape") << int(QMessageBox::NoButton) << 8;
}

void TestBooks::deleteRow()
{
    QFETCH(int, answer);
    QFETCH(int, rowsLeft);
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    t->setCurrentCell(rowOf(t, QStringLiteral("ТДН 10000/110")), 0);
    ModalAnswerer answers;
    // NoButton stands for dismissing the box without pressing any button.
    if (answer == QMessageBox::NoButton)
        answers.dismiss();
    else
        answers.press(QMessageBox::StandardButton(answer));
    book->DelButton->click();
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen().at(0).title, QStringLiteral("Удаление"));
    QCOMPARE(answers.seen().at(0).text, QStringLiteral("Удалить запись?"));
    QCOMPARE(answers.seen().at(0).icon, QMessageBox::Question);
    QCOMPARE(t->rowCount(), rowsLeft);
    // The chosen row exists afterwards exactly when nothing was deleted, and a neighbouring row
    // always stays.
    QCOMPARE(rowOf(t, QStringLiteral("ТДН 10000/110")) >= 0, rowsLeft == 8);
    QVERIFY(rowOf(t, QStringLiteral("ТДН 16000/110")) >= 0);
    delete book;
}

// ---- saving ---------------------------------------------------------------------

void TestBooks::saveAndReload()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QTableWidget *t = book->tableWgt;
    book->UNOMcombo->setCurrentIndex(4);
    // The new row's name holds a quote, an ampersand and angle brackets, so that the file must
    // escape them.
    book->slot_addRow();
    t->item(t->currentRow(), 0)->setText(QStringLiteral("ТМН 4000/35 \"нов\" & <x>"));
    t->item(t->currentRow(), 1)->setText("4000");
    // The stamp is written in whole seconds, so the lower bound goes back one second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    ModalAnswerer answers;
    answers.press(QMessageBox::Yes);
    // The save first asks for confirmation, which Yes grants.
    book->SaveButton->click();
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen().at(0).title, QStringLiteral("Сохранение"));
    QCOMPARE(answers.seen().at(0).text, QStringLiteral("Сохранить изменения?"));
    QCOMPARE(answers.seen().at(0).icon, QMessageBox::Question);
    // A successful save closes the book, which then goes away.
    QVERIFY(book.isNull() || !book->isVisible());
    // A successful save closes the book and schedules its deletion, so the pointer turns null once
    // deferred deletes run.
    deleteLaterNow();
    QVERIFY(book.isNull());

    const QByteArray bytes = TestDir::readAll("kat_tr.xml");
    // The file is rewritten with a UTF-8 declaration, line feeds only, and without the unknown
    // attribute and element.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr created=\""));
    QVERIFY(bytes.endsWith("</katalog_obm_tr>\n"));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.contains("Extra") && !bytes.contains("Other"));
    // Special characters are escaped as entities, and empty cells are written as empty attributes.
    QVERIFY(bytes.contains(QStringLiteral("  <Obm_tr name=\"ТМН 4000/35 &quot;нов&quot; &amp; &lt;x&gt;\" S=\"4000\" R=\"\" "
                                          "X=\"\" PX=\"\" QX=\"\" Unom=\"35\"/>\n")
                               .toUtf8()));
    // The QX that was missing on reading is written as "0".
    QVERIFY(bytes.contains(QStringLiteral("  <Obm_tr name=\"ТДН 16000/110\" S=\"16000\" R=\"4.38\" X=\"86.7\" "
                                          "PX=\"18\" QX=\"0\" Unom=\"110\"/>\n")
                               .toUtf8()));
    // Root attributes, their order and the stamp of this save.
    const int at = bytes.indexOf("created=\"") + 9;
    // The stamp "dd.MM.yyyy hh:mm:ss" is 10 + 1 + 8 = 19 characters long.
    const QDateTime stamp = QDateTime::fromString(QString::fromLatin1(bytes.mid(at, 19)), "dd.MM.yyyy hh:mm:ss");
    QVERIFY(stamp.isValid());
    QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime().addSecs(1));
    // The 30 bytes after the stamp are the fixed rest of the root tag, ending in a line feed.
    QCOMPARE(bytes.mid(at + 19, 30), QByteArray("\" modeling_authority=\"KVARO\">\n"));
    // Every line of a row is indented by two blanks.
    const QList<QByteArray> lines = bytes.split('\n');
    // Two header lines, nine rows and the closing tag give twelve lines. The final line feed adds
    // an empty thirteenth piece.
    QCOMPARE(lines.size(), 2 + 9 + 1 + 1);
    for (int i = 2; i < 11; ++i)
        QVERIFY2(lines.at(i).startsWith("  <Obm_tr name=\""), lines.at(i).constData());

    // Reopening reads what was written: every row of every voltage.
    QPointer<CDlgKatTR> again = openBook<CDlgKatTR>();
    QCOMPARE(again->tableWgt->rowCount(), 9);
    again->UNOMcombo->setCurrentIndex(4);
    QCOMPARE(shownNames(again->tableWgt),
             QStringList({QStringLiteral("ТМН 6300/35"), QStringLiteral("ТМН 4000/35 \"нов\" & <x>")}));
    // The 6.3 kV row that no filter shows is still written and read back.
    QVERIFY(rowOf(again->tableWgt, QStringLiteral("ТМ 100/6.3")) >= 0);
    delete again;
}

void TestBooks::saveOrderFollowsSort()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    // Sorted by "S, кВА" ascending: the texts compare as text.
    book->tableWgt->sortByColumn(1, Qt::AscendingOrder);
    ModalAnswerer answers;
    answers.press(QMessageBox::Yes);
    // The slot is called directly, and the question is answered Yes as it is with the button.
    book->slot_saveTrans();
    deleteLaterNow();
    QVERIFY(book.isNull());
    QStringList s;
    for (const QStringList &r : fileRows("kat_tr.xml", "Obm_tr", core::katTrAttributes()))
        s << r.at(1);
    // Rows are written in the table's current order, not in the file's original order.
    QCOMPARE(s, QStringList({"100", "100", "1000", "10000", "16000", "250", "25000", "6300"}));
}

void TestBooks::saveLinWritesKlThird()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    QTableWidget *t = book->tableWgt;
    // Checking the box of a row that had KL "0" must write KL="1".
    t->item(rowOf(t, QStringLiteral("АС-70/11")), 2)->setCheckState(Qt::Checked);
    ModalAnswerer answers;
    answers.press(QMessageBox::Yes);
    book->SaveButton->click();
    deleteLaterNow();
    QVERIFY(book.isNull());
    const QByteArray bytes = TestDir::readAll("kat_lin.xml");
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_wire created=\""));
    QVERIFY(bytes.contains("\" modeling_authority=\"KVARO\">\n"));
    // KL is always written as the third attribute, as "1" or "0". The "yes", "1.0" and missing
    // values become "0".
    for (const char *row :
         {"  <Wire name=\"АС-70/11\" S=\"70\" KL=\"1\" R=\"0.422\" X=\"0.444\" B=\"2.55\" Izol=\"0\" Unom=\"110\"/>\n",
          "  <Wire name=\"АПвПу2г 1х630\" S=\"630\" KL=\"1\" R=\"0.047\" X=\"0.17\" B=\"60\" Izol=\"0.72\" "
          "Unom=\"110\"/>\n",
          "  <Wire name=\"АС-50/8 (6)\" S=\"50\" KL=\"0\" R=\"0.603\" X=\"0.38\" B=\"0\" Izol=\"0\" Unom=\"6\"/>\n",
          "  <Wire name=\"АС-95/16\" S=\"95\" KL=\"0\" R=\"0.306\" X=\"0.434\" B=\"2.61\" Izol=\"0\" Unom=\"110\"/>\n",
          "  <Wire name=\"АС-120/19\" S=\"120\" KL=\"0\" R=\"0.249\" X=\"0.427\" B=\"2.66\" Izol=\"0\" Unom=\"110\"/>\n"})
        QVERIFY2(bytes.contains(row), row);
    // All six rows are written, including the 6.3 kV row that was never shown.
    QCOMPARE(fileRows("kat_lin.xml", "Wire", core::katLinAttributes()).size(), 6);
}

void TestBooks::saveAnsweredNo()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    book->slot_addRow();
    ModalAnswerer answers;
    // No answers the first question, and dismissing the box answers the second. Neither writes the
    // file.
    answers.press(QMessageBox::No).dismiss();
    book->slot_saveTrans();
    book->slot_saveTrans();
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.unexpected(), 0);
    deleteLaterNow();
    // A refused save keeps the book alive and keeps its added row.
    QVERIFY(!book.isNull());
    QCOMPARE(book->tableWgt->rowCount(), 9);
    // The file on disk is byte for byte the same as before.
    QCOMPARE(TestDir::readAll("kat_tr.xml"), trFixture);
    delete book;
}

void TestBooks::saveOverDirectoryKeepsBookOpen()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    book->slot_addRow();
    // The file's name is now taken by a directory: nothing can replace it.
    QVERIFY(QFile::remove("kat_tr.xml"));
    QVERIFY(QDir().mkpath("kat_tr.xml/keep"));
    ModalAnswerer answers;
    // Yes answers the question and Ok acknowledges the error that follows it.
    answers.press(QMessageBox::Yes).press(QMessageBox::Ok);
    book->slot_saveTrans();
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.seen().at(1).icon, QMessageBox::Warning);
    // The error names the file and says it is a folder, not a file.
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("Невозможно создать файл kat_tr.xml: это папка, а не файл"));
    deleteLaterNow();
    // A failed save leaves the book open, keeps its edits and leaves the directory as it was.
    QVERIFY(!book.isNull());
    QCOMPARE(book->tableWgt->rowCount(), 9);
    QVERIFY(QFileInfo("kat_tr.xml/keep").isDir());
    // Only regular files are listed, so an empty list shows that the save left no stray file
    // behind.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList()); // no temporary left behind
    delete book;
}

void TestBooks::saveCannotCreate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    // The working directory goes away under the open book.
    const QString gone = QDir::currentPath();
    // The current working directory itself is deleted, so creating any file in it fails.
    QVERIFY(QDir(gone).removeRecursively());
    ModalAnswerer answers;
    answers.press(QMessageBox::Yes).press(QMessageBox::Ok);
    book->slot_saveLine();
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(1).title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.seen().at(1).text,
             QStringLiteral("Невозможно создать файл kat_lin.xml: файл или папка не найдены"));
    deleteLaterNow();
    QVERIFY(!book.isNull());
    // The six rows stay in the table after the failed save.
    QCOMPARE(book->tableWgt->rowCount(), 6);
    delete book;
}

// ---- derived labels -------------------------------------------------------------

void TestBooks::shuntLabels_data()
{
    QTest::addColumn<QString>("px");
    QTest::addColumn<QString>("qx");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("g");
    QTest::addColumn<QString>("b");
    // All the expected labels equal the value × 900 / U². For example 1.5 × 900 / 10² = 13.50 and
    // 14 × 900 / 110² ≈ 1.04.
    QTest::newRow("worked example 10 kV") << "1.5" << "10" << 1 << "Gш= 13.50" << "Bш= 90.00";
    QTest::newRow("110 kV") << "14" << "70" << 6 << "Gш= 1.04" << "Bш= 5.21";
    QTest::newRow("6 kV") << "0.33" << "2.6" << 0 << "Gш= 8.25" << "Bш= 65.00";
    QTest::newRow("35 kV") << "9.2" << "56.7" << 4 << "Gш= 6.76" << "Bш= 41.66";
    // Text that is not a number in the dot-decimal form counts as 0, so "1,5" gives 0.00 too.
    QTest::newRow("no numbers") << "abc" << "1,5" << 1 << "Gш= 0.00" << "Bш= 0.00";
    // Minus zero prints as 0.00, with no sign.
    QTest::newRow("negative zero") << "-0" << "0" << 1 << "Gш= 0.00" << "Bш= 0.00";
}

void TestBooks::shuntLabels()
{
    QFETCH(QString, px);
    QFETCH(QString, qx);
    QFETCH(int, index);
    QFETCH(QString, g);
    QFETCH(QString, b);
    TestDir dir;
    // The book starts with no rows, so the added row is the only one.
    QVERIFY(TestDir::writeAll("kat_tr.xml", "<katalog_obm_tr/>"));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    // Before any click the labels show only their symbols.
    QCOMPARE(book->GTr->text(), QStringLiteral("Gш"));
    QCOMPARE(book->BTr->text(), QStringLiteral("Bш"));
    book->UNOMcombo->setCurrentIndex(index);
    book->slot_addRow();
    QTableWidget *t = book->tableWgt;
    const int r = t->currentRow();
    // PX goes in column 4 and QX in column 5 of the new row.
    t->item(r, 4)->setText(px);
    t->item(r, 5)->setText(qx);
    // The book must be shown for the click to reach the table's viewport.
    book->show();
    // A click on a cell of the row updates both labels from that row at the book's current
    // voltage.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(r, 1)).center());
    QCOMPARE(book->GTr->text(), g);
    QCOMPARE(book->BTr->text(), b);
    book->hide();
    delete book;
}

void TestBooks::lineLabels_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QStringList>("rxb");
    QTest::addColumn<QStringList>("labels");
    // Each label is the per-length value times the length, with BC negated: 0.12 × 10 = 1.20, 0.4
    // × 10 = 4.00 and −2.8 × 10 = −28.00.
    QTest::newRow("worked example") << 10.0 << QStringList{"0.12", "0.4", "2.8"}
                                    << QStringList{"R= 1.20", "X= 4.00", "BC= -28.00"};
    // At zero length all three labels are 0.00, with no minus sign on BC.
    QTest::newRow("zero length") << 0.0 << QStringList{"0.12", "0.4", "2.8"}
                                 << QStringList{"R= 0.00", "X= 0.00", "BC= 0.00"};
    QTest::newRow("no susceptance") << 12.5 << QStringList{"0.422", "0.444", "0"}
                                    << QStringList{"R= 5.27", "X= 5.55", "BC= 0.00"}; // 5.275 is held just below
    QTest::newRow("not numbers") << 3.0 << QStringList{"", "x", "2,61"}
                                 << QStringList{"R= 0.00", "X= 0.00", "BC= 0.00"};
    // 0.098 × 999.99 ≈ 97.999 rounds to 98.00, and 2.64 × 999.99 ≈ 2639.974 gives −2639.97.
    QTest::newRow("long line") << 999.99 << QStringList{"0.098", "0.429", "2.64"}
                               << QStringList{"R= 98.00", "X= 429.00", "BC= -2639.97"};
}

void TestBooks::lineLabels()
{
    QFETCH(double, length);
    QFETCH(QStringList, rxb);
    QFETCH(QStringList, labels);
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", "<katalog_wire/>"));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    // The length starts at 0 and the R label shows only its symbol.
    QCOMPARE(book->Line_L->value(), 0.0);
    QCOMPARE(book->RLin->text(), QStringLiteral("R"));
    book->slot_addRow();
    QTableWidget *t = book->tableWgt;
    const int r = t->currentRow();
    // R, X and B are placed in columns 3, 4 and 5 of the new row.
    for (int i = 0; i < 3; ++i)
        t->item(r, 3 + i)->setText(rxb.at(i));
    book->Line_L->setValue(length);
    // slot_Calc is called directly with the length, after the spin box already holds it.
    book->slot_Calc(length);
    QCOMPARE(QStringList({book->RLin->text(), book->XLin->text(), book->BLin->text()}), labels);
    delete book;
}

void TestBooks::lineLabelsFollowLengthAndClick()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", linFixture));
    QPointer<CDlgKatLin> book = openBook<CDlgKatLin>();
    QTableWidget *t = book->tableWgt;
    book->show();
    // No current row yet: a change of length computes nothing and fails nothing.
    book->Line_L->setValue(1);
    QCOMPARE(book->RLin->text(), QStringLiteral("R"));

    const int a = rowOf(t, QStringLiteral("АС-70/11"));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(a, 0)).center());
    // Clicking a row recomputes the labels at the current length of 1, so 0.422 × 1 shows as 0.42.
    QCOMPARE(book->RLin->text(), QStringLiteral("R= 0.42"));
    book->Line_L->setValue(10);
    // A new length recomputes at once for the same row, so 0.422 × 10 = 4.22 and −2.55 × 10 =
    // −25.50.
    QCOMPARE(book->RLin->text(), QStringLiteral("R= 4.22"));
    QCOMPARE(book->XLin->text(), QStringLiteral("X= 4.44"));
    QCOMPARE(book->BLin->text(), QStringLiteral("BC= -25.50"));
    const int b = rowOf(t, QStringLiteral("АПвПу2г 1х630"));
    // A click in any column of another row switches the labels to it: 0.047 × 10 = 0.47 and −60 ×
    // 10 = −600.00.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(b, 4)).center());
    QCOMPARE(book->RLin->text(), QStringLiteral("R= 0.47"));
    QCOMPARE(book->XLin->text(), QStringLiteral("X= 1.70"));
    QCOMPARE(book->BLin->text(), QStringLiteral("BC= -600.00"));
    book->hide();
    delete book;
}

// ---- missing and malformed files ------------------------------------------------

void TestBooks::missingFile_data()
{
    QTest::addColumn<bool>("lin");
    QTest::newRow("kat_tr.xml") << false;
    QTest::newRow("kat_lin.xml") << true;
}

void TestBooks::missingFile()
{
    QFETCH(bool, lin);
    TestDir dir;
    ModalAnswerer answers;
    // With no file present, the constructor raises one warning, which Ok answers.
    answers.press(QMessageBox::Ok);
    // KatBook is the common type of both books, so one pointer holds either.
    QPointer<KatBook> book;
    if (lin)
        book = new CDlgKatLin(nullptr);
    else
        book = new CDlgKatTR(nullptr);
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen().at(0).title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.seen().at(0).icon, QMessageBox::Warning);
    QCOMPARE(answers.seen().at(0).text,
             lin ? QStringLiteral("Невозможно открыть файл kat_lin.xml: файл или папка не найдены")
                 : QStringLiteral("Невозможно открыть файл kat_tr.xml: файл или папка не найдены"));
    // The caller's show() and exec() still find the book; the modal run ends
    // at once without offering the table.
    QVERIFY(!book.isNull());
    // show() leaves a book with no file invisible.
    book->show();
    QVERIFY(!book->isVisible());
    // At once: exec() returns without running an event loop, so a call
    // queued before it has not run (and would end a loop that waited).
    bool looped = false;
    QTimer guard;
    guard.setSingleShot(true);
    // If exec() did run a loop, the timer would fire in it, mark the run and reject the book, so
    // the test cannot hang.
    connect(&guard, &QTimer::timeout, [&looped, &book] {
        looped = true;
        if (book)
            book->reject();
    });
    guard.start(0);
    // exec() returns Rejected at once without a loop, so the zero-delay timer has not fired.
    const int result = book->exec();
    // Stopped so that the timer cannot fire in any later loop.
    guard.stop();
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!looped);
    // Running the book adds no second warning.
    QCOMPARE(answers.seen().size(), 1);
    // Gone once the caller is done.
    QVERIFY(!book.isNull());
    deleteLaterNow();
    // The book removes itself once deferred deletes run, and opening it creates no file.
    QVERIFY(book.isNull());
    QVERIFY(!QFile::exists(lin ? "kat_lin.xml" : "kat_tr.xml"));
}

void TestBooks::missingFileOnlyShown()
{
    TestDir dir;
    ModalAnswerer answers;
    answers.press(QMessageBox::Ok);
    QPointer<CDlgKatTR> book = new CDlgKatTR(nullptr);
    book->show();
    QVERIFY(!book->isVisible());
    // Even when only shown and never run with exec(), the book without a file deletes itself.
    QCoreApplication::processEvents();
    deleteLaterNow();
    QVERIFY(book.isNull());
}

void TestBooks::malformedFile()
{
    TestDir dir;
    QByteArray broken = trFixture;
    broken.replace("  <Obm_tr name=\"ТМН 6300/35\"", "  <Obm_tr name=\"ТМН 6300/35\" <");
    QVERIFY(TestDir::writeAll("kat_tr.xml", broken));
    ModalAnswerer answers;
    answers.press(QMessageBox::Ok);
    QPointer<CDlgKatTR> book = new CDlgKatTR(nullptr);
    QCOMPARE(answers.seen().size(), 1);
    QCOMPARE(answers.seen().at(0).title, QStringLiteral("Ошибка"));
    QCOMPARE(answers.seen().at(0).icon, QMessageBox::Warning);
    QVERIFY2(answers.seen().at(0).text.startsWith(QStringLiteral("Файл kat_tr.xml прочитан не полностью")),
             qPrintable(answers.summary()));
    // The warning names the line where reading stopped.
    QVERIFY(answers.seen().at(0).text.contains(QStringLiteral("строке 7")));
    // The rows before the fault are shown, but nothing offers to save them
    // over the whole file.
    QCOMPARE(book->tableWgt->rowCount(), 4);
    QVERIFY(book->isReadOnly());
    QVERIFY(!book->SaveButton->isEnabled());
    QVERIFY(!book->AddButton->isEnabled());
    QVERIFY(!book->CopyButton->isEnabled());
    QVERIFY(!book->DelButton->isEnabled());
    QCOMPARE(book->tableWgt->editTriggers(), QAbstractItemView::NoEditTriggers);
    answers.press(QMessageBox::Ok);
    // Calling the save slot directly still refuses with an error box and writes nothing.
    book->slot_saveTrans();
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(1).title, QStringLiteral("Ошибка"));
    // The add slot does nothing in a read-only book.
    book->slot_addRow();
    QCOMPARE(book->tableWgt->rowCount(), 4);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(TestDir::readAll("kat_tr.xml"), broken);
    // It still opens for reading and closes as usual.
    book->show();
    QVERIFY(book->isVisible());
    book->reject();
    deleteLaterNow();
    QVERIFY(book.isNull());
    QCOMPARE(TestDir::readAll("kat_tr.xml"), broken);
}

void TestBooks::emptyBookSavesRootOnly()
{
    TestDir dir;
    // A root with no rows loads as an empty table.
    QVERIFY(TestDir::writeAll("kat_tr.xml", "<?xml version=\"1.0\"?>\n<katalog_obm_tr/>\n"));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QCOMPARE(book->tableWgt->rowCount(), 0);
    ModalAnswerer answers;
    answers.press(QMessageBox::Yes);
    book->slot_saveTrans();
    deleteLaterNow();
    const QByteArray bytes = TestDir::readAll("kat_tr.xml");
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr created=\""));
    // Saving zero rows writes the declaration and a self-closing root, so the file has exactly two
    // line feeds.
    QVERIFY(bytes.endsWith("\" modeling_authority=\"KVARO\"/>\n"));
    QCOMPARE(bytes.count('\n'), 2);
}

void TestBooks::localeCodecStaysWindows1251()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    // The locale codec is switched to UTF-8 before opening, and opening a book sets it back to
    // windows-1251.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QPointer<CDlgKatTR> book = openBook<CDlgKatTR>();
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("windows-1251"));
    delete book;
}

// Runs `step` once the next modal event loop has started (a posted event is
// delivered only by a running loop), never after a fixed time.
template <class F> void onceLoopRuns(QObject *context, F step)
{
    // A zero-delay single shot runs only from a running event loop. With a context object it is
    // dropped if that object is destroyed first.
    QTimer::singleShot(0, context, step);
}

void TestBooks::fullRunSaveThroughExec()
{
    // As a caller runs it: new, show(), exec(); the user edits and saves.
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trFixture));
    // Only a guard against a hang if a window nobody expects shows up: the
    // test itself waits on the loops it needs, not on time.
    QTimer guard;
    guard.setSingleShot(true);
    // After a minute, whatever modal window is active gets a click, so a stuck loop ends instead
    // of hanging the run.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            clickMessageBoxButton(w, QMessageBox::NoButton);
    });
    guard.start(60000);

    QPointer<CDlgKatTR> book = new CDlgKatTR(nullptr);
    QStringList questions;
    bool edited = false;
    // This step runs inside the book's own exec() loop, once the book is the active modal window.
    onceLoopRuns(book, [&] {
        // The book's own loop runs: it is the modal window now.
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(book.data()));
        // Index 1 is 10 kV, so the added row gets that voltage.
        book->UNOMcombo->setCurrentIndex(1);
        book->AddButton->click();
        book->tableWgt->item(book->tableWgt->currentRow(), 0)->setText("TM-1000");
        edited = true;
        // The save question runs a loop of its own; it is answered from there.
        onceLoopRuns(book, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            questions << box->text();
            clickMessageBoxButton(box, QMessageBox::Yes);
        });
        // A confirmed save ends the book's loop with Accepted.
        book->SaveButton->click();
    });
    book->show();
    QCOMPARE(book->exec(), int(QDialog::Accepted));
    QVERIFY(edited);
    QCOMPARE(questions.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(book.isNull());
    // The saved row is found through the core lookup by voltage and name. Its S cell was left
    // empty, so S reads 0.
    const core::TrLookup found = core::lookupTransformer("10", "TM-1000");
    QCOMPARE(int(found.status), int(core::TrLookup::Found));
    QCOMPARE(found.params.s, 0);

    // Closing without saving discards the edits.
    const QByteArray saved = TestDir::readAll("kat_tr.xml");
    book = new CDlgKatTR(nullptr);
    onceLoopRuns(book, [&] {
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(book.data()));
        book->AddButton->click();
        // Escape rejects the book, and the added row is discarded without asking.
        QTest::keyClick(book, Qt::Key_Escape);
    });
    book->show();
    QCOMPARE(book->exec(), int(QDialog::Rejected));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(book.isNull());
    QCOMPARE(TestDir::readAll("kat_tr.xml"), saved);
    // A guard that is still active never fired, so no unexpected window appeared.
    QVERIFY(guard.isActive());
}

// ---- the spin-box delegate -----------------------------------------------------

void TestBooks::delegateEditor_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("written");
    // Empty text, text that is not a number and a decimal comma all read as 0 and are written back
    // as "0".
    QTest::newRow("not a number") << "abc" << 0.0 << 999.99 << 0.1 << 3 << 0.0 << "0";
    QTest::newRow("empty") << "" << 0.0 << 999.99 << 0.1 << 3 << 0.0 << "0";
    QTest::newRow("decimal comma") << "1,5" << 0.0 << 999.99 << 0.1 << 3 << 0.0 << "0";
    // Values outside the range are clamped to it, and values are rounded to the editor's decimals,
    // so "0.12345" becomes 0.123.
    QTest::newRow("above the maximum") << "5000" << 0.0 << 999.99 << 0.1 << 3 << 999.99 << "999.99";
    QTest::newRow("rounded to decimals") << "0.12345" << 0.0 << 999.99 << 0.1 << 3 << 0.123 << "0.123";
    QTest::newRow("negative in 0..") << "-5" << 0.0 << 9999.99 << 0.1 << 3 << 0.0 << "0";
    QTest::newRow("negative allowed") << "-12.5" << -9999.0 << 9999.99 << 0.1 << 3 << -12.5 << "-12.5";
    // Large values are written without an exponent, and with one decimal 630.06 becomes 630.1.
    QTest::newRow("large power, no exponent") << "2000000" << 0.0 << 2000000.0 << 1.0 << 1 << 2000000.0
                                              << "2000000";
    QTest::newRow("one decimal") << "630.06" << 0.0 << 2000000.0 << 1.0 << 1 << 630.1 << "630.1";
}

void TestBooks::delegateEditor()
{
    QFETCH(QString, cell);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, decimals);
    QFETCH(double, shown);
    QFETCH(QString, written);

    QTableWidget table(1, 2);
    table.setItem(0, 0, new KatItem(cell));
    table.setItem(0, 1, new KatItem("other"));
    // The delegate serves only column 0, so column 1 shows that other cells are untouched.
    DSBDelegate delegate(min, max, step, decimals, &table);
    table.setItemDelegateForColumn(0, &delegate);
    const QModelIndex index = table.model()->index(0, 0);

    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 50, 20);
    // The editor is a QDoubleSpinBox carrying the delegate's minimum, maximum, step and decimals.
    QWidget *editor = delegate.createEditor(table.viewport(), option, index);
    auto *spin = qobject_cast<QDoubleSpinBox *>(editor);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), min);
    QCOMPARE(spin->maximum(), max);
    QCOMPARE(spin->singleStep(), step);
    QCOMPARE(spin->decimals(), decimals);
    delegate.updateEditorGeometry(editor, option, index);
    // The editor takes exactly the rectangle of the option it is given.
    QCOMPARE(editor->geometry(), option.rect);
    // The cell's text is read into the spin box and then written back, which gives the shown and
    // written values of each row.
    delegate.setEditorData(editor, index);
    QCOMPARE(spin->value(), shown);
    delegate.setModelData(editor, table.model(), index);
    QCOMPARE(table.item(0, 0)->text(), written);
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("other"));
    delete editor;
}

void TestBooks::delegateCancelLeavesCell()
{
    // Typed and committed through the view: the typed text counts; Escape
    // leaves the cell as it was.
    QTableWidget table(1, 1);
    table.setItem(0, 0, new KatItem("12345"));
    DSBDelegate delegate(0, 9999.99, 0.1, 3, &table);
    table.setItemDelegateForColumn(0, &delegate);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    table.editItem(table.item(0, 0));
    auto *spin = table.viewport()->findChild<QDoubleSpinBox *>();
    QVERIFY(spin);
    // 12345 lies above the maximum, so the editor shows 9999.99.
    QCOMPARE(spin->value(), 9999.99);
    QTest::keyClick(spin, Qt::Key_Escape);
    // Escape closes the editor without writing, so the cell keeps its original text.
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("12345"));
    // The closed editor is deleted now, so the next findChild can only find the new one.
    deleteLaterNow(); // the closed editor

    table.editItem(table.item(0, 0));
    spin = table.viewport()->findChild<QDoubleSpinBox *>();
    QVERIFY(spin);
    auto *line = spin->findChild<QLineEdit *>();
    QVERIFY(line);
    // Selecting all first makes the typed text replace the old value instead of adding to it.
    line->selectAll();
    QTest::keyClicks(line, "7.25");
    QTest::keyClick(spin, Qt::Key_Return);
    // Waits up to kWaitLimitMs for the commit to reach the cell.
    QTRY_COMPARE_WITH_TIMEOUT(table.item(0, 0)->text(), QStringLiteral("7.25"), kWaitLimitMs);
}

void TestBooks::editedNumbersSortAsNumbers()
{
    // Texts compare as texts ("1000" before "250"); two numbers committed by
    // the editor compare as numbers.
    QTableWidget table(3, 1);
    table.setItem(0, 0, new KatItem("250"));
    table.setItem(1, 0, new KatItem("1000"));
    table.setItem(2, 0, new KatItem("30"));
    // Text sorts as text, so "1000" < "250" < "30".
    table.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("1000"));
    QCOMPARE(table.item(1, 0)->text(), QStringLiteral("250"));
    QCOMPARE(table.item(2, 0)->text(), QStringLiteral("30"));
    // Values set as numbers in the edit role compare as numbers with each other, so 260 now comes
    // before 1100, and "30" stays last.
    table.item(1, 0)->setData(Qt::EditRole, 260.0);
    table.item(0, 0)->setData(Qt::EditRole, 1100.0);
    table.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("260"));
    QCOMPARE(table.item(1, 0)->text(), QStringLiteral("1100"));
    QCOMPARE(table.item(2, 0)->text(), QStringLiteral("30"));
    // Minus zero prints as "0", and a seven-digit value is printed in full without an exponent.
    QCOMPARE(KatItem::numberText(-0.0), QStringLiteral("0"));
    QCOMPARE(KatItem::numberText(1234567.8), QStringLiteral("1234567.8"));
}

// QTEST_MAIN builds the application object and runs every declared slot of TestBooks in order.
QTEST_MAIN(TestBooks)
#include "tst_books.moc"
