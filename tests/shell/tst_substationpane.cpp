// The substation pane of the main window: the substation list file created
// from its template, substations added and deleted, names refused, a broken
// list left as it is, the summary page, and the pane following the enterprise.
#include "globals.h"
#include "shellhelpers.h"
#include "sne.h"
#include "tavel.h"
#include "testdir.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QTextCodec>
#include <QTextEdit>
#include <QtTest>

namespace {

// Encodes a name as windows-1251 bytes, the form in which the list file stores it, so a test can
// search the raw file for it.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// Rows of a substation list file as read back from disk.
QList<QDomElement> rowsOf(const QString &file)
{
    QDomDocument doc;
    QList<QDomElement> rows;
    // A file that does not parse yields an empty list, so a damaged or missing file compares as
    // having no rows instead of failing here.
    if (!doc.setContent(TestDir::readAll(file)))
        return rows;
    // elementsByTagName searches the whole tree, so ROW elements at any depth are collected, in
    // document order.
    const QDomNodeList list = doc.elementsByTagName(QStringLiteral("ROW"));
    for (int i = 0; i < list.size(); ++i)
        rows << list.at(i).toElement();
    return rows;
}

// Takes the NAZV attribute of each row in file order; a row without it contributes an empty
// string, so the names stay aligned with the rows.
QStringList namesOf(const QString &file)
{
    QStringList names;
    for (const QDomElement &e : rowsOf(file))
        names << e.attribute(QStringLiteral("NAZV"));
    return names;
}

// Reads the cbps combo's items from top to bottom, the names the pane offers, for comparison with
// the names in the file.
QStringList comboItems(tavel &w)
{
    auto *cb = child<QComboBox>(&w, "cbps");
    QStringList items;
    for (int i = 0; i < cb->count(); ++i)
        items << cb->itemText(i);
    return items;
}

// Queues the answer to the name question.
void typeName(ModalAnswerer &ans, const QString &name, bool ok = true)
{
    // The lambda captures name and ok by value because it runs later, when the dialog appears,
    // after typeName has returned.
    ans.handle([name, ok](QWidget *w) {
        auto *in = qobject_cast<QInputDialog *>(w);
        // A modal widget that is not an input dialog is passed to clickMessageBoxButton with
        // NoButton instead of receiving the name.
        if (!in) {
            clickMessageBoxButton(w, QMessageBox::NoButton);
            return;
        }
        in->setTextValue(name);
        // With ok false the text is still set before the dialog is rejected, so this models a name
        // that is typed and then cancelled.
        if (ok)
            in->accept();
        else
            in->reject();
    });
}

// Clicks pbAddPs with one name answer queued and fails if the answerer reports any unexpected
// widget, with its summary as the message.
void addSubstation(tavel &w, const QString &name)
{
    ModalAnswerer ans;
    typeName(ans, name);
    button(&w, "pbAddPs")->click();
    QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
}

// The second row's tag is never closed and ROOT never ends, so a reader meets row A before the
// fault.
const char *const brokenList = "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>\n <ROW NAZV='A' WO='1'/>\n <ROW NAZV='B'\n";

} // namespace

// Each test creates its own TestDir and tavel window and refers to the list files by bare names
// such as sneps1.xml.
class TstSubstationPane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openCreatesListFromTemplate();
    void openWithoutTemplate();
    void addWritesRow();
    void addKeepsSpecialCharacters();
    void addCancelled();
    void refusedNames_data();
    void refusedNames();
    void deleteFirstMatching();
    void deleteUnknownNameLeavesFile();
    void brokenListUntouched_data();
    void brokenListUntouched();
    void unopenableListReported();
    void summaryPage();
    void summaryOfDamagedValues();
    void paneFollowsEnterprise();
    void paneShownAgainFollowsEnterprise();
};

void TstSubstationPane::initTestCase()
{
    // Process-wide set-up runs once, before any test.
    core::initProcessGlobals();
}

void TstSubstationPane::openCreatesListFromTemplate()
{
    TestDir dir;
    // Only the template is present; the chosen enterprise's list does not exist until pbSne is
    // clicked.
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    w.show();
    QVERIFY(chooseEnterprise(w, QStringLiteral("Южные ЭС")));
    ModalAnswerer ans;
    // Opening the pane creates the missing list silently: no modal widget appears.
    button(&w, "pbSne")->click();
    QCOMPARE(ans.seen().size(), 0);
    // Южные ЭС gives sneps2.xml; without a choice the window uses sneps1.xml, and the other tests
    // give 3 for Северные ЭС and 4 for Западные ЭС.
    QCOMPARE(w.substationFile(), QStringLiteral("sneps2.xml"));
    // The new list is a byte-for-byte copy of the template.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps2.xml")), TestDir::readAll(QStringLiteral("rezPsEmpty.xml")));
    // Opening swaps the tree and label for the gbsne group; the combo is empty because the
    // template has no rows.
    QVERIFY(!child<QGroupBox>(&w, "gbsne")->isHidden());
    QVERIFY(child<QTreeWidget>(&w, "tree")->isHidden());
    QVERIFY(child<QLabel>(&w, "label")->isHidden());
    QCOMPARE(child<QComboBox>(&w, "cbps")->count(), 0);
}

void TstSubstationPane::openWithoutTemplate()
{
    TestDir dir;
    tavel w;
    w.show();
    ModalAnswerer ans;
    // With no template in the folder, Ok is queued for the error box that follows.
    ans.press(QMessageBox::Ok);
    button(&w, "pbSne")->click();
    QCOMPARE(ans.seen().size(), 1);
    // The error box has an empty title; its text names both the list that could not be made and
    // the missing template.
    QCOMPARE(ans.seen().first().title, QString());
    QCOMPARE(ans.seen().first().text, QStringLiteral("Ошибка ошибка создания файла sneps1.xml(tavel)\n"
                                                     "Нет файла шаблона rezPsEmpty.xml в рабочей папке."));
    // On failure the pane stays hidden, the tree stays shown and no list file is left behind.
    QVERIFY(child<QGroupBox>(&w, "gbsne")->isHidden());
    QVERIFY(!child<QTreeWidget>(&w, "tree")->isHidden());
    QVERIFY(!QFile::exists(QStringLiteral("sneps1.xml")));
}

void TstSubstationPane::addWritesRow()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    w.show();
    QVERIFY(chooseEnterprise(w, QStringLiteral("Западные ЭС")));
    // Month index 12 and year 2024 reach the new row: index 12 is written as NMEC 13, the year as
    // NGOD 2024.
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(12);
    child<QSpinBox>(&w, "sp_god")->setValue(2024);
    button(&w, "pbSne")->click();

    const QString name = QStringLiteral("ПС Южная 110");
    addSubstation(w, name);
    const QList<QDomElement> rows = rowsOf(QStringLiteral("sneps4.xml"));
    QCOMPARE(rows.size(), 1);
    const QDomElement row = rows.first();
    // A new row carries 56 attributes, among them the name, month, year and NOM.
    QCOMPARE(row.attributes().size(), 56);
    QCOMPARE(row.attribute(QStringLiteral("NAZV")), name);
    QCOMPARE(row.attribute(QStringLiteral("NMEC")), QStringLiteral("13"));
    QCOMPARE(row.attribute(QStringLiteral("NGOD")), QStringLiteral("2024"));
    // NOM holds the enterprise number, the same 4 that names sneps4.xml.
    QCOMPARE(row.attribute(QStringLiteral("NOM")), QStringLiteral("4"));
    // The default "missing" tells an absent attribute apart from one written as "0", so each
    // listed value must be present and zero.
    for (const char *a : {"WO", "WOPU", "WTR", "WB", "WOT", "WZ", "WOB", "WBB", "WSK", "WUPR", "SNESR", "N35", "OXB"})
        QCOMPARE(row.attribute(QString::fromLatin1(a), QStringLiteral("missing")), QStringLiteral("0"));

    // The list is kept in windows-1251 under the template's declaration.
    const QByteArray bytes = TestDir::readAll(QStringLiteral("sneps4.xml"));
    QVERIFY(bytes.startsWith("<?xml"));
    // Only the first line, the XML declaration, is checked for the encoding name.
    QVERIFY(bytes.left(bytes.indexOf('\n')).contains("windows-1251"));
    QVERIFY(bytes.contains(cp1251(name)));
    // The name's UTF-8 bytes must not appear, so the text really is windows-1251 and not UTF-8
    // under a windows-1251 declaration.
    QVERIFY(!bytes.contains(name.toUtf8()));

    // A second add appends after the first; the file, the combo and substationNames all keep the
    // order of adding.
    addSubstation(w, QStringLiteral("ПС Северная"));
    QCOMPARE(namesOf(QStringLiteral("sneps4.xml")), QStringList({name, QStringLiteral("ПС Северная")}));
    QCOMPARE(comboItems(w), QStringList({name, QStringLiteral("ПС Северная")}));
    QCOMPARE(w.substationNames(), comboItems(w));
}

void TstSubstationPane::addKeepsSpecialCharacters()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    // The window is never shown here, and the pane still opens and adds.
    button(&w, "pbSne")->click();
    // Quotes, angle brackets, an ampersand and an apostrophe must survive escaping on write and
    // unescaping on read.
    const QString name = QStringLiteral("ПС \"Заря\" <1> & 'Б'");
    addSubstation(w, name);
    QCOMPARE(namesOf(QStringLiteral("sneps1.xml")), QStringList({name}));
    QCOMPARE(comboItems(w), QStringList({name}));
}

void TstSubstationPane::addCancelled()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    button(&w, "pbSne")->click();
    addSubstation(w, QStringLiteral("A"));
    const QByteArray before = TestDir::readAll(QStringLiteral("sneps1.xml"));
    ModalAnswerer ans;
    // The name B is typed and the dialog rejected, so nothing should be added.
    typeName(ans, QStringLiteral("B"), false);
    button(&w, "pbAddPs")->click();
    QCOMPARE(ans.seen().size(), 1);
    // The only modal widget is the input dialog, titled Окно ввода.
    QCOMPARE(ans.seen().first().title, QStringLiteral("Окно ввода"));
    // Cancelling leaves the file byte-identical.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), before);
    QCOMPARE(comboItems(w), QStringList({QStringLiteral("A")}));
}

void TstSubstationPane::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    // An empty name, one of only blanks and one already in the list must all be refused.
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("duplicate") << QStringLiteral("ПС Ока");
}

void TstSubstationPane::refusedNames()
{
    QFETCH(QString, name);
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    button(&w, "pbSne")->click();
    addSubstation(w, QStringLiteral("ПС Ока"));
    const QByteArray before = TestDir::readAll(QStringLiteral("sneps1.xml"));

    ModalAnswerer ans;
    typeName(ans, name);
    // Two answers are queued: the name, then Ok on the refusal box.
    ans.press(QMessageBox::Ok);
    button(&w, "pbAddPs")->click();
    // seen holds the input dialog at index 0 and the refusal at index 1.
    QCOMPARE(ans.seen().size(), 2);
    const ModalSeen &s = ans.seen().at(1);
    QCOMPARE(s.className, QStringLiteral("QMessageBox"));
    QCOMPARE(s.icon, QMessageBox::Information);
    // The refusal is an information box whose title is a single space; its text is only checked to
    // be non-empty.
    QCOMPARE(s.title, QStringLiteral(" "));
    QVERIFY(!s.text.isEmpty());
    // A refused name writes nothing and leaves the combo as it was.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), before);
    QCOMPARE(comboItems(w), QStringList({QStringLiteral("ПС Ока")}));
}

void TstSubstationPane::deleteFirstMatching()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    button(&w, "pbSne")->click();
    // Three rows A, Б and В; index 1 below selects Б.
    for (const char *n : {"A", "Б", "В"})
        addSubstation(w, QString::fromUtf8(n));
    child<QComboBox>(&w, "cbps")->setCurrentIndex(1);
    ModalAnswerer ans;
    button(&w, "delPs")->click();
    // Deleting asks for no confirmation: no modal widget appears.
    QCOMPARE(ans.seen().size(), 0);
    QCOMPARE(namesOf(QStringLiteral("sneps1.xml")), QStringList({QStringLiteral("A"), QStringLiteral("В")}));
    QCOMPARE(comboItems(w), QStringList({QStringLiteral("A"), QStringLiteral("В")}));
    // The rows that stay keep their attributes.
    QCOMPARE(rowsOf(QStringLiteral("sneps1.xml")).at(1).attributes().size(), 56);
}

void TstSubstationPane::deleteUnknownNameLeavesFile()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    button(&w, "pbSne")->click();
    addSubstation(w, QStringLiteral("A"));
    const QByteArray before = TestDir::readAll(QStringLiteral("sneps1.xml"));
    // The combo is editable; its edit text, not a listed item, is the name to delete.
    child<QComboBox>(&w, "cbps")->setEditText(QStringLiteral("Нет такой"));
    button(&w, "delPs")->click();
    // A name found in no row leaves the file byte-identical and the combo unchanged.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), before);
    QCOMPARE(comboItems(w), QStringList({QStringLiteral("A")}));
}

void TstSubstationPane::brokenListUntouched_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::newRow("cut short") << QByteArray(brokenList);
    // Far deeper than a root and its rows: refused before any document is
    // built from it (and so before anything could be written back).
    QByteArray deep = "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>\n";
    // 5000 opening tags, the first with NAZV A and the rest B, then 5000 closing tags and the end
    // of ROOT: well-formed, but nested 5000 deep.
    for (int i = 0; i < 5000; ++i)
        deep += i ? "<ROW NAZV=\"B\">" : "<ROW NAZV=\"A\">";
    for (int i = 0; i < 5000; ++i)
        deep += "</ROW>";
    deep += "\n</ROOT>\n";
    QTest::newRow("nested 5,000 deep") << deep;
}

void TstSubstationPane::brokenListUntouched()
{
    QFETCH(QByteArray, broken);
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    // The broken list replaces sneps1.xml before the window opens, so every action below meets it.
    QVERIFY(TestDir::writeAll(QStringLiteral("sneps1.xml"), broken));
    tavel w;
    w.show();

    // Checks that the widget at the given index is a warning titled Ошибка whose text names the
    // list file.
    auto expectWarning = [](ModalAnswerer &ans, int index) {
        QVERIFY2(ans.seen().size() > index, qPrintable(ans.summary()));
        const ModalSeen &s = ans.seen().at(index);
        QCOMPARE(s.title, QStringLiteral("Ошибка"));
        QCOMPARE(s.icon, QMessageBox::Warning);
        QVERIFY(s.text.contains(QStringLiteral("sneps1.xml")));
    };

    {   // Listing: a warning; the names read before the fault are offered.
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        button(&w, "pbSne")->click();
        expectWarning(ans, 0);
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(comboItems(w).contains(QStringLiteral("A")));
    }
    {   // Adding.
        ModalAnswerer ans;
        // Name answer, then Ok: the warning follows the input dialog, so it is at index 1.
        typeName(ans, QStringLiteral("C"));
        ans.press(QMessageBox::Ok);
        button(&w, "pbAddPs")->click();
        expectWarning(ans, 1);
        QCOMPARE(ans.unexpected(), 0);
    }
    // Adding writes nothing back, so the file keeps its broken bytes.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), broken);
    {   // Deleting.
        // A is set as the name to delete; the warning is the only modal widget shown.
        child<QComboBox>(&w, "cbps")->setEditText(QStringLiteral("A"));
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        button(&w, "delPs")->click();
        expectWarning(ans, 0);
        QCOMPARE(ans.seen().size(), 1);
    }
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), broken);
    {   // The summary: a warning and no page.
        ModalAnswerer ans;
        ans.press(QMessageBox::Ok);
        // The summary reads the list too and stops at the warning, with no page shown.
        button(&w, "SummaRashPoPs")->click();
        expectWarning(ans, 0);
        QCOMPARE(ans.seen().size(), 1);
    }
    // After listing, adding, deleting and the summary, the file is still byte-for-byte what was
    // written.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), broken);
}

// A folder where the list should be: listing says so, adding refuses and
// the folder stays.
void TstSubstationPane::unopenableListReported()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    // A folder named sneps1.xml takes the list's place; it exists but cannot be opened as a file.
    QVERIFY(QDir().mkdir(QStringLiteral("sneps1.xml")));
    tavel w;
    w.show();
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    // The listing warning must say the file не открывается, and the combo stays empty.
    button(&w, "pbSne")->click();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    QVERIFY2(ans.seen().at(0).text.contains(QStringLiteral("sneps1.xml")) &&
                 ans.seen().at(0).text.contains(QStringLiteral("не открывается")),
             qPrintable(ans.summary()));
    QCOMPARE(child<QComboBox>(&w, "cbps")->count(), 0);

    // seen is emptied here, so the input dialog of the next click is at index 0 and the warning at
    // index 1.
    ans.clear();
    typeName(ans, QStringLiteral("C"));
    ans.press(QMessageBox::Ok);
    button(&w, "pbAddPs")->click();
    QCOMPARE(ans.unexpected(), 0);
    // pending 0 shows both queued answers, the name and the Ok, were used.
    QCOMPARE(ans.pending(), 0);
    // Adding refuses with a warning naming sneps1.xml, and the folder is not replaced by a file.
    QVERIFY(ans.seen().at(1).text.contains(QStringLiteral("sneps1.xml")));
    QVERIFY(QFileInfo(QStringLiteral("sneps1.xml")).isDir());
}

void TstSubstationPane::summaryPage()
{
    TestDir dir;
    // The list is written directly and no template is copied; B's WBB is written with a comma,
    // 2,5.
    const QByteArray list = "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>\n"
                            " <ROW NAZV='A' WO='0.004' WTR='0.004' WOB='1.5' WB='1' WOT='0.5'/>\n"
                            " <ROW NAZV='B' WO='0.004' WTR='0.004' WBB='2,5' WSK='3' WUPR='0.25' WOPU='0.125'/>\n"
                            "</ROOT>\n";
    QVERIFY(TestDir::writeAll(QStringLiteral("sneps1.xml"), list));
    tavel w;
    w.show();
    // Month index 4 and year 2024 must appear in the page text as май 2024 года.
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(4);
    child<QSpinBox>(&w, "sp_god")->setValue(2024);
    button(&w, "pbSne")->click();

    ModalAnswerer ans;
    QString title, text;
    bool seen = false;
    // The page is taken as whatever modal widget appears; its title and the text of its first
    // QTextEdit are kept before it is closed with NoButton.
    ans.handle([&](QWidget *d) {
        seen = true;
        title = d->windowTitle();
        if (auto *edit = d->findChild<QTextEdit *>())
            text = edit->toPlainText();
        clickMessageBoxButton(d, QMessageBox::NoButton);
    });
    button(&w, "SummaRashPoPs")->click();
    QVERIFY2(seen, qPrintable(ans.summary()));
    QCOMPARE(title, QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанции "));
    QVERIFY2(text.contains(QStringLiteral("май 2024 года")), qPrintable(text));
    // WO is summed as read (0.008 shows 0.01), WTR each rounded first (0.00);
    // WBB written with a comma counts 0; the total is 1. + 2. + 3. + 4. + 5. + 6.
    const QString flat = text.simplified();
    // simplified turns line breaks and runs of spaces into single spaces, so a label and its value
    // match as one string; A's and B's WO, 0.004 each, sum to 0.008, shown as 0.01.
    QVERIFY2(flat.contains(QStringLiteral("Общеподстанционный 0.01")), qPrintable(flat));
    // WTR 0.004 rounds to 0.00 in each row, so the sum shows 0.00 rather than 0.01.
    QVERIFY2(flat.contains(QStringLiteral("трансформаторов 0.00")), qPrintable(flat));
    // WOPU 0.125 is shown as 0.13.
    QVERIFY2(flat.contains(QStringLiteral("ОПУ, РБВ и ЗРУ 0.13")), qPrintable(flat));
    // Row A's WOB 1.5 is shown as 1.50.
    QVERIFY2(flat.contains(QStringLiteral("в т.ч.: 1.50")), qPrintable(flat));
    // The only value for this line is B's WBB, written with a comma, which counts as 0.
    QVERIFY2(flat.contains(QStringLiteral("пневманическим приводом 0.00")), qPrintable(flat));
    QVERIFY2(flat.contains(QStringLiteral("Всего 4.76")), qPrintable(flat));
    // Producing the summary leaves the list file unchanged.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), list);
}

// A component beyond the range of a double: the list is damaged, no page
// (no "inf" on it) and the file stays.
void TstSubstationPane::summaryOfDamagedValues()
{
    TestDir dir;
    // 1e400 is beyond the largest double; row A's WO is valid.
    const QByteArray list = "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>\n"
                            " <ROW NAZV='A' WO='1'/>\n <ROW NAZV='B' WTR='1e400'/>\n</ROOT>\n";
    QVERIFY(TestDir::writeAll(QStringLiteral("sneps1.xml"), list));
    tavel w;
    w.show();
    button(&w, "pbSne")->click();
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    button(&w, "SummaRashPoPs")->click();
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Warning);
    // The warning names the attribute and the row counted from 1, so B is row 2.
    QVERIFY2(ans.seen().at(0).text.contains(QStringLiteral("WTR в строке 2")), qPrintable(ans.summary()));
    QCOMPARE(ans.unexpected(), 0);
    // Nothing is written back.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), list);
}

void TstSubstationPane::paneFollowsEnterprise()
{
    TestDir dir;
    copyAllTemplates();
    tavel w;
    w.show();
    // Without a choice of enterprise the pane opens sneps1.xml.
    button(&w, "pbSne")->click();
    addSubstation(w, QStringLiteral("ПС Первая"));

    // Choosing another enterprise while the pane is shown moves the pane to
    // that enterprise's list.
    QVERIFY(chooseEnterprise(w, QStringLiteral("Северные ЭС")));
    // Switching while the pane is shown creates sneps3.xml at once and empties the combo.
    QCOMPARE(w.substationFile(), QStringLiteral("sneps3.xml"));
    QVERIFY(QFile::exists(QStringLiteral("sneps3.xml")));
    QCOMPARE(comboItems(w), QStringList());
    addSubstation(w, QStringLiteral("ПС Третья"));
    QCOMPARE(namesOf(QStringLiteral("sneps3.xml")), QStringList({QStringLiteral("ПС Третья")}));
    QCOMPARE(namesOf(QStringLiteral("sneps1.xml")), QStringList({QStringLiteral("ПС Первая")}));

    // The auxiliary-needs dialog opens the same enterprise and substation.
    ModalAnswerer ans;
    int nom = 0;
    QString nazv;
    // The sne dialog is answered by recording its nom and nazv.
    answerDialog<sne>(ans, [&](sne *d) {
        nom = d->nom;
        nazv = d->nazv;
    });
    button(&w, "vvodDanPoPs")->click();
    // nom 3 matches sneps3.xml, and nazv is ПС Третья, the only substation in that list.
    QCOMPARE(nom, 3);
    QCOMPARE(nazv, QStringLiteral("ПС Третья"));

    QVERIFY(chooseEnterprise(w, QStringLiteral("Центральные ЭС")));
    // Центральные ЭС brings back the list holding ПС Первая, the one opened before any choice.
    QCOMPARE(comboItems(w), QStringList({QStringLiteral("ПС Первая")}));
}

void TstSubstationPane::paneShownAgainFollowsEnterprise()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    w.show();
    button(&w, "pbSne")->click();
    addSubstation(w, QStringLiteral("A"));
    // pbVis hides the pane and shows the tree; the enterprise is then changed while the pane is
    // hidden.
    button(&w, "pbVis")->click(); // back to the tree
    QVERIFY(chooseEnterprise(w, QStringLiteral("Южные ЭС")));
    button(&w, "pbVis")->click(); // the pane again
    // Showing the pane again picks up the new enterprise's file, sneps2.xml, though it does not
    // exist yet.
    QCOMPARE(w.substationFile(), QStringLiteral("sneps2.xml"));
    QCOMPARE(comboItems(w), QStringList());
    // Adding to a list that does not exist yet creates it from the template.
    addSubstation(w, QStringLiteral("D"));
    // D goes to sneps2.xml, while sneps1.xml keeps only A.
    QCOMPARE(namesOf(QStringLiteral("sneps2.xml")), QStringList({QStringLiteral("D")}));
    QCOMPARE(namesOf(QStringLiteral("sneps1.xml")), QStringList({QStringLiteral("A")}));
}

QTEST_MAIN(TstSubstationPane)
#include "tst_substationpane.moc"
