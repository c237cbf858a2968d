// The auxiliary-needs dialog through its widgets: the calculation's results
// element, archive line, sheet "СНЕ" and report page for a table of cases;
// the input file, its legacy name and template; the substation row.
#include "cases.h"
#include "modalanswer.h"
#include "pagecapture.h"
#include "testdir.h"

#include "core/globals.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/snelist.h"
#include "archive/readarx.h"
#include "htmlview.h"
#include "qxlsx.h"
#include "sne.h"
#include "ui_sne.h"

#include <QDomDocument>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Enterprise name passed as the dialog's nob argument; the tests expect it back in the form's
// nob_lb label, in the NAZV attribute of the saved ROW and at the start of sheet cell A2.
const QString kNob = QStringLiteral("Центральные ЭС");

// The program title, passed as the dialog's a argument; calculation expects it at the end of sheet
// cell A2, after the enterprise name and 13 blanks.
QString ao()
{
    return QString::fromUtf8(core::programTitle);
}

// Sets each cell named by the pairs that sneInputPairs takes from inputs; a name the dialog has no
// cell for fails with that name. QVERIFY2 returns only from this helper, so the caller goes on
// with the failure already recorded.
void fill(sne &dlg, const QString &inputs)
{
    // Pairs are (attribute name, text), and cell() looks the line edit up by attribute name, not
    // by object name.
    for (const auto &p : sneInputPairs(inputs)) {
        QLineEdit *e = dlg.cell(p.first);
        QVERIFY2(e, qUtf8Printable(p.first));
        e->setText(p.second);
    }
}

// Parses the whole file into the caller's doc, so the document stays alive alongside the element
// it returns. Gives a null element when the file does not open, does not parse, or its root has no
// child with that tag.
QDomElement readElement(const QString &file, const QString &tag, QDomDocument &doc)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QDomElement();
    return doc.documentElement().firstChildElement(tag);
}

// The first ROW of a substation list with that name.
QDomElement readRow(const QString &file, const QString &name, QDomDocument &doc)
{
    // Scans the root's ROW children in file order and compares NAZV exactly, so the first of two
    // rows with the same name wins. Gives a null element when nothing matches or the file does not
    // open or parse.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QDomElement();
    for (QDomElement r = doc.documentElement().firstChildElement(QStringLiteral("ROW")); !r.isNull();
         r = r.nextSiblingElement(QStringLiteral("ROW")))
        if (r.attribute(QStringLiteral("NAZV")) == name)
            return r;
    return QDomElement();
}

// "12.50" -> "12.5", "0.00" -> "0": the archive's form of a two-decimal value.
QString shortForm(QString t)
{
    // Strips every trailing zero and then a bare trailing point, so the input must carry a decimal
    // point: "1.40" -> "1.4", "0.00" -> "0." -> "0", "-0.00" -> "-0" -> "0".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The input file, the archive and the substation list declare windows-1251 in their XML header, so
// expected text is encoded the same way before the byte-for-byte compare.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// The eleven result names in the order of a case's expected figures. want[i] belongs to kNames[i],
// and the second member of each kPageOrder entry indexes this list.
const QStringList kNames = {"wo", "wopu", "wtr", "wb", "wot", "wz", "wob", "wbb", "wsk", "wupr", "snesr"};

// Page rows and sheet rows: (label of the page row, index into the eleven values).
const QList<QPair<QString, int>> kPageOrder = {
    {"<tr><td>1.</td><td>Общеподстанционный</td>", 0},
    {"<tr><td>1.1</td><td>В том числе на обогрев помещений ОПУ, РБВ и ЗРУ</td>", 1},
    {"<tr><td>2.</td><td>На обдув и охлаждение трансформаторов</td>", 2},
    {"<tr><td>3.</td><td>На обогрев оборудования, в т.ч.:</td>", 6},
    {"<tr><td>3.1</td><td>На обогрев выключателей</td>", 3},
    {"<tr><td>3.2</td><td>На обогрев приводов отделителей и короткозамыкателей</td>", 4},
    {"<tr><td>3.3</td><td>На обогрев ячеек КРУН</td>", 5},
    {"<tr><td>4.</td><td>На обеспечение работы воздушных выключателей и <br> масляных выключателей с "
     "пневманическим приводом</td>",
     7},
    {"<tr><td>5.</td><td>На вспомогательные устройства и здание СК", 8},
    {"<tr><td>6.</td><td>На систему управления подстанций", 9},
    {"<tr><td> </td><td>Всего", 10},
};

} // namespace

// Each private slot is one QtTest test; a slot ending in _data supplies the rows its namesake
// fetches with QFETCH.
class tst_sne : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test slot, so every dialog below is built after
    // core::initProcessGlobals.
    void initTestCase() { core::initProcessGlobals(); }

    void calculation_data();
    void calculation();
    void archiveWorkedExampleBytes();
    void archiveReplaceQuestion();
    void archiveWithoutResults();
    void archiveRefusedFromDamagedResults_data();
    void archiveRefusedFromDamagedResults();
    void zeroing();
    void resultsTemplateMissing();
    void saveAndReadBack();
    void saveKeepsBackupOfPreviousSave();
    void cellsWiredToTheirAttributes();
    void readErrorKeepsRowsBeforeIt_data();
    void readErrorKeepsRowsBeforeIt();
    void legacyFileOnly();
    void legacyMoveFails();
    void neitherFileNorTemplate_data();
    void neitherFileNorTemplate();
    void templateCopiedOnFirstOpening();
    void closeSavesNothing();
    void modeFollowsName();
    void formTexts_data();
    void formTexts();
    void substationReadWrite();
    void substationMissingListCreatedFromItsTemplate();
    void substationListNotParsable();
    void saveFailureReported();
    void workbookTemplateMissingReported();
    void archiveBrowserOpened();
    void brokenResultsFileUntouched();
};

// One row per SneCase. expected holds eleven blank-separated two-decimal figures in kNames order,
// and calculation checks that count before indexing.
void tst_sne::calculation_data()
{
    // Column order must match the order of the << values in newRow below.
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<bool>("ch1");
    QTest::addColumn<bool>("ch2");
    QTest::addColumn<QString>("expected");
    for (const SneCase &c : sneCases())
        QTest::newRow(c.name) << c.inputs << c.tper << c.god << c.ch1 << c.ch2 << c.expected;
}

void tst_sne::calculation()
{
    QFETCH(QString, inputs);
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(bool, ch1);
    QFETCH(bool, ch2);
    QFETCH(QString, expected);
    // Guards the indexing of want[0..10] below; a case with a stray blank or a missing figure
    // fails here rather than further on.
    const QStringList want = expected.split(QLatin1Char(' '));
    QCOMPARE(want.size(), 11);

    // All three templates are needed for a full run: resultsTemplateMissing and
    // workbookTemplateMissingReported show what happens without rezEmpty.xml or Tavel-sostav.xlsx.
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));

    // Created before the dialog, so a message box raised while the constructor reads its input
    // file is caught too.
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    // nom 1 with an empty nazv gives enterprise mode, where results go to rez1.xml and files are
    // prefixed sne1 (see modeFollowsName).
    sne dlg(1, nob, god, tper, a, nazv, nullptr);
    fill(dlg, inputs);
    dlg.ui->ch1->setChecked(ch1);
    dlg.ui->ch2->setChecked(ch2);
    // The page is registered with the answerer before the click, because it appears while the
    // click is being handled.
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    // A dialog nothing was queued for would count as unexpected; the summary lists what was seen.
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QVERIFY(page.shown);

    // Results element SNE: eleven lower-case names, two decimals.
    QDomDocument doc;
    // A null element here means rez1.xml was not written or has no SNE child.
    const QDomElement e = readElement(QStringLiteral("rez1.xml"), QStringLiteral("SNE"), doc);
    QVERIFY(!e.isNull());
    // Exactly eleven attributes: no input or stray value may end up in the results element.
    QCOMPARE(e.attributes().count(), 11);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(e.attribute(kNames[i]), want[i]);

    // Report page: every row with its figure, in page order, and the caption.
    QCOMPARE(page.title, QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанций "));
    // The rows are matched as one contiguous string, so a row out of order or inserted between
    // them fails. For example, row "3." carries want[6] (wob) and its sub-rows 3.1 to 3.3 carry
    // wb, wot and wz.
    QString rows = QStringLiteral("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>");
    for (const auto &r : kPageOrder)
        rows += r.first + s3 + want[r.second] + s2;
    rows += QStringLiteral("</tr>\n");
    QVERIFY2(page.source.contains(rows), qUtf8Printable(page.source));
    // The period caption comes from the same tper and god the dialog was given.
    QVERIFY(page.source.contains(core::periodCaption(tper, god)));
    // The page is also written to page.file; its UTF-8 text must hold the same rows as the source
    // shown.
    QFile pageFile(page.file);
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(pageFile.readAll()).contains(rows));

    // Sheet "СНЕ": C7..C17 numbers in page order, header cells A2 and B3.
    QXlsx::Document book(core::reportWorkbookName(nob, tper, god));
    QVERIFY(!book.loadFailed());
    QVERIFY(book.selectSheet(QStringLiteral("СНЕ")));
    // Rows 7 to 17 of column C follow kPageOrder: k = 0 is row 7 with want[0] (wo), and k = 10 is
    // row 17 with want[10] (snesr).
    for (int k = 0; k < kPageOrder.size(); ++k) {
        const QVariant v = book.read(7 + k, 3);
        // The cell must hold a number, not text, so a figure written as a string fails even when
        // its digits match.
        QCOMPARE(int(v.type()), int(QVariant::Double));
        QCOMPARE(QString::number(v.toDouble(), 'f', 2), want[kPageOrder[k].second]);
    }
    // A2 is the enterprise name, 13 blanks and the program title.
    QCOMPARE(book.read(2, 1).toString(), nob + QString(13, QLatin1Char(' ')) + a);
    const QString b3 = book.read(3, 2).toString();
    // Only the prefix is checked, because the calculation date follows it.
    QVERIFY2(b3.startsWith(QStringLiteral("Расчетный период: ") + core::periodNameLower(tper) + QLatin1Char(' ') +
                           QString::number(god) + QString(12, QLatin1Char(' ')) + QStringLiteral("Дата расчета: ")),
             qUtf8Printable(b3));
    QCOMPARE(book.read(7, 2).toString(), QStringLiteral("Общеподстанционный")); // template labels kept

    // Archive: only the REZ line, values in their shortest two-decimal form.
    dlg.ui->pb_save_warx->click();
    QCOMPARE(ma.unexpected(), 0);
    // Builds " <REZ " and then " name= 'value' " for each name, so neighbouring attributes are two
    // blanks apart; the last one closes with "' />".
    QString line = QStringLiteral(" <REZ ");
    for (int i = 0; i < 11; ++i)
        line += QStringLiteral(" ") + kNames[i] + QStringLiteral("= '") + shortForm(want[i]) +
                (i < 10 ? QStringLiteral("' ") : QStringLiteral("' />"));
    // Archive name is sne, nom, an underscore, god, a point, tper and "A": god 2024 with tper 5
    // gives sne1_2024.5A.xml.
    const QByteArray bytes = TestDir::readAll(QStringLiteral("sne1_%1.%2A.xml").arg(god).arg(tper));
    // Compares the whole file in windows-1251 with CRLF line ends; only the REZ line sits under
    // ROOT.
    QCOMPARE(bytes, cp1251(QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n") + line +
                           QStringLiteral("\r\n</ROOT>\r\n")));
}

// Pins the exact archive bytes for sneBase. nom 3 and tper 1 give sne3_2024.1A.xml, and "1.40" and
// "0.00" appear as '1.4' and '0'.
void tst_sne::archiveWorkedExampleBytes()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("rezEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(3, nob, 2024, 1, a, nazv, nullptr);
    fill(dlg, sneBase());
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    dlg.ui->pb_save_warx->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QCOMPARE(TestDir::readAll(QStringLiteral("sne3_2024.1A.xml")),
             QByteArray("<?xml version = '1.0' encoding='windows-1251'?>\r\n"
                        "<ROOT>\r\n"
                        " <REZ  wo= '35.63'  wopu= '33.28'  wtr= '1.95'  wb= '5.25'  wot= '1.4'  wz= '0.36'  "
                        "wob= '7.01'  wbb= '3.83'  wsk= '0'  wupr= '5.27'  snesr= '53.68' />\r\n"
                        "</ROOT>\r\n"));
}

// An archive already present for the date raises a question: No keeps the file, Yes overwrites it.
void tst_sne::archiveReplaceQuestion()
{
    TestDir dir;
    const QByteArray old("old archive");
    // Written before the dialog exists, so the file is already there at the first click.
    QVERIFY(TestDir::writeAll(QStringLiteral("sne2_2024.13A.xml"), old));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    // tper 13 goes into the archive name as it stands: sne2_2024.13A.xml.
    sne dlg(2, nob, 2024, 13, a, nazv, nullptr);

    // Queued before the click; the question is answered from this queue.
    ma.press(QMessageBox::No);
    dlg.ui->pb_save_warx->click();
    QCOMPARE(ma.seen().size(), 1);
    QCOMPARE(ma.seen()[0].title, QStringLiteral("ТАВЕЛ-ст"));
    QCOMPARE(ma.seen()[0].text, QStringLiteral("Архив за эту расчетную дату существует. Заменить?"));
    QCOMPARE(ma.seen()[0].icon, QMessageBox::Question);
    // Still the old bytes after No.
    QCOMPARE(TestDir::readAll(QStringLiteral("sne2_2024.13A.xml")), old);

    ma.press(QMessageBox::Yes);
    dlg.ui->pb_save_warx->click();
    QCOMPARE(ma.seen().size(), 2);
    // No rez2.xml exists here, so the replacement archive carries zeros, ending in snesr= '0'.
    QVERIFY(TestDir::readAll(QStringLiteral("sne2_2024.13A.xml")).contains("snesr= '0' />"));
    QCOMPARE(ma.unexpected(), 0);
}

// Without a results file the archive is still written, with all eleven values '0'; no message is
// shown and rez1.xml is not created by the save.
void tst_sne::archiveWithoutResults()
{
    TestDir dir;
    ModalAnswerer ma;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 5, a, nazv, nullptr);
    dlg.ui->pb_save_warx->click();
    QCOMPARE(ma.seen().size(), 0);
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1_2024.5A.xml")),
             QByteArray("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                        " <REZ  wo= '0'  wopu= '0'  wtr= '0'  wb= '0'  wot= '0'  wz= '0'  wob= '0'  wbb= '0'  "
                        "wsk= '0'  wupr= '0'  snesr= '0' />\r\n</ROOT>\r\n"));
    QVERIFY(!QFile::exists(QStringLiteral("rez1.xml")));
}

// A results value beyond the range of a double: the results file is damaged,
// no archive is written from it and the file stays as it is.
void tst_sne::archiveRefusedFromDamagedResults_data()
{
    // Each row is the content put into rez1.xml before the archive save.
    QTest::addColumn<QByteArray>("rez");
    // 1e400 lies beyond the range of a double.
    QTest::newRow("value 1e400") << QByteArray("<REZ>\n <SNE wo=\"1e400\" wtr=\"2.00\"/>\n</REZ>\n");
    // 50,000 SNE elements opened under the first SNE and never closed.
    QByteArray deep = "<REZ><SNE wo=\"1.00\">";
    for (int i = 0; i < 50000; ++i)
        deep += "<SNE>";
    QTest::newRow("nested 50,000 deep") << deep;
}

// Shared by both rows: one message naming rez1.xml as damaged, no archive, and rez1.xml left byte
// for byte.
void tst_sne::archiveRefusedFromDamagedResults()
{
    QFETCH(QByteArray, rez);
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(TestDir::writeAll(QStringLiteral("rez1.xml"), rez));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 5, a, nazv, nullptr);
    // One Ok for the single damage message.
    ma.press(QMessageBox::Ok);
    dlg.ui->pb_save_warx->click();
    QCOMPARE(ma.seen().size(), 1);
    QVERIFY2(ma.seen()[0].text.startsWith(QStringLiteral("Файл результатов rez1.xml поврежден: ")),
             qUtf8Printable(ma.seen()[0].text));
    // No archive file exists afterwards.
    QVERIFY(!QFile::exists(QStringLiteral("sne1_2024.5A.xml")));
    // The damaged results file is neither rewritten nor replaced.
    QCOMPARE(TestDir::readAll(QStringLiteral("rez1.xml")), rez);
    QCOMPARE(ma.unexpected(), 0);
}

// Zeroing after a calculation sets all eleven results attributes to "0" and shows nothing else.
void tst_sne::zeroing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("rezEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    fill(dlg, sneBase());
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    QVERIFY(page.shown);
    // The page file as written by the calculation; zeroing must not touch it.
    const QByteArray pageBefore = TestDir::readAll(page.file);

    dlg.ui->pbNull->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QCOMPARE(ma.seen().size(), 1); // only the page of the calculation
    QDomDocument doc;
    const QDomElement e = readElement(QStringLiteral("rez1.xml"), QStringLiteral("SNE"), doc);
    // Every result name is compared; a null element would give empty strings and fail here.
    for (const QString &n : kNames)
        QCOMPARE(e.attribute(n), QStringLiteral("0"));
    // The page file is unchanged byte for byte.
    QCOMPARE(TestDir::readAll(page.file), pageBefore);
}

void tst_sne::resultsTemplateMissing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    fill(dlg, sneBase());
    // One Ok, because the message replaces the page.
    ma.press(QMessageBox::Ok);
    dlg.ui->rasPes->click();
    QCOMPARE(ma.seen().size(), 1); // the message; no page
    QCOMPARE(ma.seen()[0].text,
             QStringLiteral("Ошибка копирования файла результата в sne\nПричина: нет шаблона rezEmpty.xml."));
    QCOMPARE(ma.seen()[0].icon, QMessageBox::Information);
    QVERIFY(!QFile::exists(QStringLiteral("rez1.xml")));
    QVERIFY(!QFile::exists(core::reportWorkbookName(nob, 1, 2024)));
    // The range brackets 35.63, the wo figure that sneBase yields in archiveWorkedExampleBytes.
    QCOMPARE(dlg.wo7 > 35.6 && dlg.wo7 < 35.7, true); // members keep the new values

    // Zeroing needs the same template and reports its absence with a second message.
    ma.press(QMessageBox::Ok);
    dlg.ui->pbNull->click();
    QCOMPARE(ma.seen().size(), 2);
    QVERIFY(ma.seen()[1].text.contains(QStringLiteral("rezEmpty.xml")));
    QCOMPARE(ma.unexpected(), 0);
}

void tst_sne::saveAndReadBack()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    ModalAnswerer ma;
    // A second enterprise name, used to check that NAZV is written with Cyrillic text.
    QString nob = QStringLiteral("Южные ЭС"), a = ao(), nazv;
    // Attribute order of the input ROW; index i gets the text i + 1, so each position can be
    // checked, e.g. NB110 gets "16".
    const QStringList attrs = core::sneInputAttrs();
    {
        // The block ends the first dialog before the file is checked and read back by a new one.
        sne dlg(2, nob, 2024, 7, a, nazv, nullptr);
        // The constructor has already copied the template to sne2.xml.
        QCOMPARE(QFile::exists(QStringLiteral("sne2.xml")), true);
        for (int i = 0; i < attrs.size(); ++i)
            dlg.cell(attrs[i])->setText(QString::number(i + 1));
        // Blanks and the decimal comma are stored as typed; the save does not trim or parse the
        // text.
        dlg.cell(QStringLiteral("SSK"))->setText(QStringLiteral(" 12,5 "));
        // An empty cell is stored as an empty attribute, not left out.
        dlg.cell(QStringLiteral("NKB"))->setText(QString());
        // Quote, ampersand and less-than must come out escaped, and the Cyrillic letter in
        // windows-1251.
        dlg.cell(QStringLiteral("SPL"))->setText(QStringLiteral("a'b&c<d Ж"));
        // pushButton_5 is the "СОХРАНИТЬ" (save) button, as formTexts checks.
        dlg.ui->pushButton_5->click();
    }
    QCOMPARE(ma.seen().size(), 0);

    // NOM is nom and NAZV is nob; the inputs follow in attrs order.
    QString row = QStringLiteral(" <ROW NOM= '2'  NAZV = 'Южные ЭС' ");
    for (int i = 0; i < attrs.size(); ++i) {
        QString v = QString::number(i + 1);
        if (attrs[i] == QLatin1String("SSK"))
            v = QStringLiteral(" 12,5 ");
        else if (attrs[i] == QLatin1String("NKB"))
            v = QString();
        else if (attrs[i] == QLatin1String("SPL"))
            v = QStringLiteral("a&apos;b&amp;c&lt;d Ж");
        row += QStringLiteral(" ") + attrs[i] + QStringLiteral(" = '") + v + QStringLiteral("' ");
    }
    // MEC takes tper and GOD takes god of the dialog that saved.
    row += QStringLiteral(" MEC= '7'  GOD= '2024'> </ROW>");
    QCOMPARE(TestDir::readAll(QStringLiteral("sne2.xml")),
             cp1251(QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n") + row +
                    QStringLiteral("\r\n</ROOT>\r\n")));
    // The first save keeps the template it replaced as the backup.
    QCOMPARE(TestDir::readAll(QStringLiteral("sne2B.xml")), TestDir::readAll(QStringLiteral(TAVEL_TEMPLATES_DIR "/sneEmpty.xml")));

    // A different god and tper read the same sne2.xml, since the input file is named by nom alone.
    sne again(2, nob, 2023, 13, a, nazv, nullptr);
    QCOMPARE(again.cell(QStringLiteral("N35"))->text(), QStringLiteral("1"));
    QCOMPARE(again.cell(QStringLiteral("NB110"))->text(), QStringLiteral("16"));
    // The line edit l1103 shows the NB110 value.
    QCOMPARE(again.ui->l1103->text(), QStringLiteral("16")); // NB110 is row 6, 110 kV
    QCOMPARE(again.ui->l1102->text(), QStringLiteral("15")); // NPN110 is row 5, 110 kV
    QCOMPARE(again.cell(QStringLiteral("SSK"))->text(), QStringLiteral(" 12,5 "));
    QCOMPARE(again.cell(QStringLiteral("NKB"))->text(), QString());
    QCOMPARE(again.cell(QStringLiteral("SPL"))->text(), QStringLiteral("a'b&c<d Ж"));
    // OXB is the last of the 41 inputs, so its "41" shows that the whole row was read back.
    QCOMPARE(again.cell(QStringLiteral("OXB"))->text(), QStringLiteral("41"));
    // Given totals are stored, the boxes start unchecked all the same.
    QVERIFY(!again.ui->ch1->isChecked());
    QVERIFY(!again.ui->ch2->isChecked());
    QCOMPARE(ma.unexpected(), 0);
}

// Each save first moves the previous sne1.xml to sne1B.xml, so after two saves the backup holds
// the first save.
void tst_sne::saveKeepsBackupOfPreviousSave()
{
    TestDir dir;
    ModalAnswerer ma;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    // Non-numeric text is accepted; saving does not validate numbers.
    dlg.cell(QStringLiteral("N35"))->setText(QStringLiteral("first"));
    dlg.ui->pushButton_5->click();
    const QByteArray first = TestDir::readAll(QStringLiteral("sne1.xml"));
    dlg.cell(QStringLiteral("N35"))->setText(QStringLiteral("second"));
    dlg.ui->pushButton_5->click();
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1B.xml")), first);
    QVERIFY(TestDir::readAll(QStringLiteral("sne1.xml")).contains("N35 = 'second'"));
    // No message is shown at either save.
    QCOMPARE(ma.seen().size(), 0);
}

void tst_sne::cellsWiredToTheirAttributes()
{
    // The form's value cells by object name and the attribute each one is
    // stored under, in the order of the input file.
    const QList<QPair<const char *, const char *>> wiring = {
        {"l351", "N35"},        {"l352", "NOPU35"},      {"l353", "NPER35"},      {"l354", "NM35"},
        {"l355", "NPN35"},      {"l356", "NB35"},        {"l357", "NKZ35"},       {"l110351", "N110_35"},
        {"l110352", "NOPU110_35"}, {"l110353", "NPER110_35"}, {"l11061", "N110_10"}, {"l11062", "NOPU110_10"},
        {"l11063", "NPER110_10"}, {"l1101", "NM110"},    {"l1102", "NPN110"},     {"l1103", "NB110"},
        {"l1104", "NKZ110"},    {"l2201", "N220"},       {"l2202", "NOPU220"},    {"l2203", "NPER220"},
        {"l2204", "NM220"},     {"l2205", "NPN220"},     {"l2206", "NB220"},      {"l2207", "NKZ220"},
        {"l8", "NPB"},          {"l9", "NPZ"},           {"l10", "NKP"},          {"l101", "NKRZ"},
        {"l102", "NKS"},        {"l103", "NKB"},         {"l11", "NPSK"},         {"l12", "NPSK2"},
        {"l13", "NSK"},         {"l14", "SSK"},          {"l15", "NTD"},          {"l16", "STD7"},
        {"l17", "NTS"},         {"l18", "STS"},          {"l19", "SPL"},          {"lohl", "OXTR"},
        {"lobg", "OXB"},
    };
    // One entry per input attribute; a changed table size fails here before any lookup.
    QCOMPARE(wiring.size(), 41);
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    {
        // tper 3, which the save writes as MEC= '3'.
        sne dlg(1, nob, 2024, 3, a, nazv, nullptr);
        for (int i = 0; i < wiring.size(); ++i) {
            QLineEdit *e = dlg.findChild<QLineEdit *>(QLatin1String(wiring[i].first));
            QVERIFY2(e, wiring[i].first);
            // Distinct texts v0 to v40, so two cells wired to swapped attributes would show in the
            // row compare.
            e->setText(QStringLiteral("v%1").arg(i));
        }
        dlg.ui->pushButton_5->click();
    }
    // Expected row in wiring order, which must also be the order the dialog writes.
    QString row = QStringLiteral(" <ROW NOM= '1'  NAZV = '") + kNob + QStringLiteral("' ");
    for (int i = 0; i < wiring.size(); ++i)
        row += QStringLiteral(" ") + QLatin1String(wiring[i].second) + QStringLiteral(" = 'v%1' ").arg(i);
    row += QStringLiteral(" MEC= '3'  GOD= '2024'> </ROW>");
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1.xml")),
             cp1251(QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n") + row +
                    QStringLiteral("\r\n</ROOT>\r\n")));

    // Read back, every value returns to its own cell.
    sne again(1, nob, 2024, 3, a, nazv, nullptr);
    for (int i = 0; i < wiring.size(); ++i)
        QCOMPARE(again.findChild<QLineEdit *>(QLatin1String(wiring[i].first))->text(), QStringLiteral("v%1").arg(i));
    QCOMPARE(ma.unexpected(), 0);
}

// Each row gives damaged file bytes and what N35 must show afterwards: "7" when the first complete
// ROW was read before the fault, empty when nothing could be read.
void tst_sne::readErrorKeepsRowsBeforeIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("n35"); // what the form shows of the rows before the fault
    // One complete ROW with N35 = 7 and NM220 = 3, followed by the damage.
    const QByteArray head = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                            " <ROW NOM= '1'  N35 = '7'  NM220 = '3'> </ROW>\r\n";
    // The second row breaks off inside its tag.
    QTest::newRow("cut row") << head + " <ROW NOM= '1'  N35 = '8' <broken\r\n" << "7";
    // 5,000 ROW elements opened inside G and never closed.
    QByteArray deep = head + "<G>";
    for (int i = 0; i < 5000; ++i)
        deep += "<ROW N35 = '9'>";
    QTest::newRow("nested 5,000 deep") << deep << "7";
    QTest::newRow("not XML at all") << QByteArray("\xff\xfe garbage <<") << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

// A damaged input file is reported by name when the form opens; the form
// shows what was read before the fault, and saving replaces the file only
// when the user agrees (the old file then goes to the backup).
void tst_sne::readErrorKeepsRowsBeforeIt()
{
    // The file is damaged before the dialog opens, so the report comes from the constructor.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, n35);
    TestDir dir;
    QVERIFY(TestDir::writeAll(QStringLiteral("sne1.xml"), bytes));
    ModalAnswerer ma;
    // Ok for the warning raised while the dialog is built.
    ma.press(QMessageBox::Ok);
    // The reader logs a debug line starting with this text; QtTest keeps it out of the output and
    // fails the row if it never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error READ XML :")));
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 1);
    QCOMPARE(ma.seen()[0].icon, QMessageBox::Warning);
    QVERIFY2(ma.seen()[0].text.startsWith(QStringLiteral("Файл исходных данных sne1.xml поврежден: ")),
             qUtf8Printable(ma.seen()[0].text));
    QCOMPARE(dlg.cell(QStringLiteral("N35"))->text(), n35);
    // NM220 is checked only where the first row was read.
    if (!n35.isEmpty())
        QCOMPARE(dlg.cell(QStringLiteral("NM220"))->text(), QStringLiteral("3"));

    // No: nothing is written.
    dlg.cell(QStringLiteral("NPB"))->setText(QStringLiteral("5"));
    ma.press(QMessageBox::No);
    dlg.ui->pushButton_5->click();
    QCOMPARE(ma.seen().size(), 2);
    QCOMPARE(ma.seen()[1].icon, QMessageBox::Question);
    QVERIFY(ma.seen()[1].text.contains(QStringLiteral("sne1.xml")));
    // After No the damaged bytes stay and no backup is made.
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1.xml")), bytes);
    QVERIFY(!QFile::exists(QStringLiteral("sne1B.xml")));

    // Yes: the form is saved, the damaged file kept as the backup; the next
    // save asks no more.
    ma.press(QMessageBox::Yes);
    dlg.ui->pushButton_5->click();
    QCOMPARE(ma.seen().size(), 3);
    QVERIFY(TestDir::readAll(QStringLiteral("sne1.xml")).contains("NPB = '5'"));
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1B.xml")), bytes);
    // The question is asked once; this third save shows no dialog, so the count stays 3.
    dlg.ui->pushButton_5->click();
    QCOMPARE(ma.seen().size(), 3);
    QCOMPARE(ma.unexpected(), 0);
}

// With only the legacy sne.xml present, the dialog moves it to sne4.xml unchanged, reads it
// silently and does not copy the template.
void tst_sne::legacyFileOnly()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    const QByteArray legacy = cp1251(QStringLiteral(
        "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
        " <ROW NOM= '0'  NAZV = 'Старое'  N35 = '4'  NTD = '2'  STD7 = '16,5'> </ROW>\r\n</ROOT>\r\n"));
    // Legacy file written before the dialog; sne4.xml does not exist yet.
    QVERIFY(TestDir::writeAll(QStringLiteral("sne.xml"), legacy));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(4, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 0);
    QVERIFY(!QFile::exists(QStringLiteral("sne.xml")));
    QCOMPARE(TestDir::readAll(QStringLiteral("sne4.xml")), legacy);
    QCOMPARE(dlg.cell(QStringLiteral("N35"))->text(), QStringLiteral("4"));
    QCOMPARE(dlg.cell(QStringLiteral("STD7"))->text(), QStringLiteral("16,5"));
    // NM35 is absent from the legacy row, so its cell stays empty.
    QCOMPARE(dlg.cell(QStringLiteral("NM35"))->text(), QString());
}

// The legacy file cannot take the input file's name (a link into a folder
// that does not exist stands there): the user is told why, the legacy file
// stays, the form stays empty and the template is not copied either.
void tst_sne::legacyMoveFails()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    const QByteArray legacy = cp1251(QStringLiteral(
        "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
        " <ROW NOM= '0'  NAZV = 'Старое'  N35 = '4'> </ROW>\r\n</ROOT>\r\n"));
    QVERIFY(TestDir::writeAll(QStringLiteral("sne.xml"), legacy));
    // A dangling symbolic link holds the name sne4.xml, so the legacy file cannot be moved there.
    QVERIFY(QFile::link(QStringLiteral("no-such-dir/x.xml"), QStringLiteral("sne4.xml")));
    ModalAnswerer ma;
    ma.press(QMessageBox::Ok);
    QString nob = kNob, a = ao(), nazv;
    sne dlg(4, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 1);
    // The message title is a single blank, and the text is compared exactly, including its
    // spacing.
    QCOMPARE(ma.seen()[0].title, QStringLiteral(" "));
    QCOMPARE(ma.seen()[0].text, QStringLiteral("SNE - Ошибка при переименовании файла sne.xmlв sne4.xml \n "
                                               "Возможны проблемы с диском\nПричина: это ссылка на несуществующий файл."));
    QCOMPARE(TestDir::readAll(QStringLiteral("sne.xml")), legacy);
    // The link is left in place, and the legacy file keeps its bytes.
    QVERIFY(QFileInfo(QStringLiteral("sne4.xml")).isSymLink());
    // Nothing is read, neither from the legacy file nor from the template.
    QCOMPARE(dlg.cell(QStringLiteral("N35"))->text(), QString());
    QCOMPARE(ma.unexpected(), 0);
}

// Either no template at all, or a named pipe where the template should be; reason is the end of
// the message in each case.
void tst_sne::neitherFileNorTemplate_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no template") << false << QStringLiteral("нет шаблона sneEmpty.xml.");
    QTest::newRow("a pipe in the template's place")
        << true << QStringLiteral("шаблон sneEmpty.xml: это не обычный файл (канал, устройство или иной особый файл).");
}

void tst_sne::neitherFileNorTemplate()
{
    QFETCH(bool, pipe);
    QFETCH(QString, reason);
    TestDir dir;
    // A FIFO named sneEmpty.xml in the current directory; the message must call it not a regular
    // file.
    if (pipe)
        QVERIFY(mkfifo("sneEmpty.xml", 0600) == 0);
    ModalAnswerer ma;
    // Ok for the copy error raised while the dialog is built.
    ma.press(QMessageBox::Ok);
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 1);
    QCOMPARE(ma.seen()[0].title, QStringLiteral(" "));
    QCOMPARE(ma.seen()[0].text, QStringLiteral("SNE - Ошибка при копирования файла sneEmpty.xmlв sne1.xml \n "
                                               "Возможны проблемы с диском\nПричина: ") +
                                    reason);
    // The failed copy leaves no sne1.xml.
    QVERIFY(!QFile::exists(QStringLiteral("sne1.xml")));
    for (const QString &attr : core::sneInputAttrs())
        QCOMPARE(dlg.cell(attr)->text(), QString());

    // The form is still usable: saving creates the input file.
    dlg.cell(QStringLiteral("NPB"))->setText(QStringLiteral("3"));
    dlg.ui->pushButton_5->click();
    QVERIFY(TestDir::readAll(QStringLiteral("sne1.xml")).contains("NPB = '3'"));
    QVERIFY(!QFile::exists(QStringLiteral("sne1B.xml")));
    QCOMPARE(ma.unexpected(), 0);
}

// On first opening the template is copied to sne5.xml as it is, and every cell starts empty.
void tst_sne::templateCopiedOnFirstOpening()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(5, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 0);
    QCOMPARE(TestDir::readAll(QStringLiteral("sne5.xml")), TestDir::readAll(QStringLiteral("sneEmpty.xml")));
    for (const QString &attr : core::sneInputAttrs())
        QCOMPARE(dlg.cell(attr)->text(), QString());
}

// The close button (pushButton_6) hides the dialog and leaves the input file and its backup
// untouched, even after an edit.
void tst_sne::closeSavesNothing()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    const QByteArray before = TestDir::readAll(QStringLiteral("sne1.xml"));
    // Shown first, so isVisible afterwards proves that the close took effect.
    dlg.show();
    dlg.cell(QStringLiteral("N35"))->setText(QStringLiteral("99"));
    dlg.ui->pushButton_6->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(TestDir::readAll(QStringLiteral("sne1.xml")), before);
    QVERIFY(!QFile::exists(QStringLiteral("sne1B.xml")));
    QCOMPARE(ma.seen().size(), 0);
}

// An empty nazv gives enterprise mode; a non-empty one gives substation mode, with its own results
// file, hidden archive and zeroing buttons and a read-only name field.
void tst_sne::modeFollowsName()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), empty, name = QStringLiteral("ПС 1");
    // Enterprise mode: results in rez<nom>.xml and file prefix sne<nom>.
    sne ent(1, nob, 2024, 1, a, empty, nullptr);
    QCOMPARE(ent.windowTitle(), QStringLiteral("Нормативный расход на собственные нужды подстанций"));
    QVERIFY(ent.ui->lbNazvPs->isHidden() && ent.ui->lnNazvPs->isHidden());
    QVERIFY(!ent.ui->pb_save_warx->isHidden() && !ent.ui->pb_read_arx->isHidden() && !ent.ui->pbNull->isHidden());
    QCOMPARE(ent.flRez, QStringLiteral("rez1.xml"));
    QCOMPARE(ent.nmpNom, QStringLiteral("sne1"));
    QCOMPARE(ent.ui->nob_lb->text(), kNob);

    // Substation mode: both names turn to sneps<nom>, and the list file doubles as the results
    // file.
    sne ps(1, nob, 2024, 1, a, name, nullptr);
    QVERIFY(!ps.ui->lbNazvPs->isHidden() && !ps.ui->lnNazvPs->isHidden());
    QVERIFY(ps.ui->pb_save_warx->isHidden() && ps.ui->pb_read_arx->isHidden() && ps.ui->pbNull->isHidden());
    QCOMPARE(ps.ui->lnNazvPs->text(), name);
    // Shown but disabled, so the name cannot be changed from the form.
    QVERIFY(!ps.ui->lnNazvPs->isEnabled());
    QCOMPARE(ps.flRez, QStringLiteral("sneps1.xml"));
    QCOMPARE(ps.nmpNom, QStringLiteral("sneps1"));
    QCOMPARE(ma.seen().size(), 0);
}

// Rows for captions, which are line edits, and for other widgets; readOnly is checked only for
// line edits.
void tst_sne::formTexts_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    const QList<QPair<const char *, const char *>> captions = {
        {"lineEdit_22", "  Напряжение подстанции, кВ   "},
        {"lineEdit_25", "35"},
        {"lineEdit_6", "110/6-10"},
        {"lineEdit_28", "110/35/6"},
        {"lineEdit_34", "220"},
        {"lineEdit", "  1. Общее число ПС:"},
        {"lineEdit_2", "  2. Число ПС с ОПУ:"},
        {"lineEdit_3", "  3. Число ПС с перем. опер. током:"},
        {"lineEdit_33", "   Напряжение оборудования, кВ  "},
        {"lineEdit_8", "35"},
        {"lineEdit_40", "110"},
        {"lineEdit_45", "220"},
        {"lineEdit_29", "  4. Число масляных выключателей:"},
        {"lineEdit_30", "  5. в т.ч. с пневматическим приводом:"},
        {"lineEdit_31", "  6. Число воздушных выключателей"},
        {"lineEdit_32", "  7. Число отделителей и кз-телей"},
        {"lineEdit_60", "  8. Число ПС с воздушными выключателями"},
        {"lineEdit_64", "  9. Число ПС с ЗРУ"},
        {"lineEdit_61", "10.Число ячеек с КРУН:  полных"},
        {"lineEdit_63", "только с РЗА:"},
        {"lineEdit_62", "только со счетчиками:"},
        {"lineEdit_65", "только с выключателями:"},
        {"lineEdit_66", " 11.Число ПС с СК типа КС:"},
        {"lineEdit_67", " 12.Число ПС с СК типа КСВ:"},
        {"lineEdit_68", " 13.Число СК:"},
        {"lineEdit_69", " 14.Суммарная мощность СК, МВ·А"},
        {"lineEdit_70", " 15.Число трансформаторов типа Д"},
        {"lineEdit_71", " 16. Суммарная мощность трансформаторов типа Д, МВ·А"},
        {"lineEdit_72", " 17.Число трансформаторов типа ДЦ и Ц"},
        {"lineEdit_73", " 18. Суммарная мощность трансф-ров типа ДЦ и Ц, МВ·А"},
        {"lineEdit_74", " 19. Суммарная площадь зданий ОПУ на ПС 110/35/6 и выше, тыс.кв.м"},
    };
    // Every caption is read-only except lineEdit_3.
    for (const auto &c : captions) {
        QString text = QString::fromUtf8(c.second);
        const QString obj = QLatin1String(c.first);
        // The three sub-rows of row 10 stand 41 blanks in.
        if (obj == QLatin1String("lineEdit_63") || obj == QLatin1String("lineEdit_62") ||
            obj == QLatin1String("lineEdit_65"))
            text.prepend(QString(41, QLatin1Char(' ')));
        // The row name is the object name.
        QTest::newRow(c.first) << obj << text << (obj != QLatin1String("lineEdit_3"));
    }
    const QList<QPair<const char *, const char *>> others = {
        {"label", "Норма суммарного расхода,тыс.кВтч"},
        {"ch1", "на охлаждение тр-ров"},
        {"ch2", "на обогрев выкл."},
        {"rasPes", "РАСЧЕТ"},
        {"pushButton_5", "СОХРАНИТЬ"},
        {"pushButton_6", "ЗАКРЫТЬ"},
        {"pb_save_warx", "Запись в архив"},
        {"pb_read_arx", "Просмотр архива"},
        {"pbNull", "Обнулить результаты"},
        {"lbNazvPs", "Название ПС :"},
    };
    // readOnly is false here and is not looked at, since none of these is a line edit.
    for (const auto &c : others)
        QTest::newRow(c.first) << QString::fromLatin1(c.first) << QString::fromUtf8(c.second) << false;
}

// Finds the widget by object name and reads its text through the first cast that fits; a widget of
// another kind leaves shown empty and fails the compare.
void tst_sne::formTexts()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QWidget *w = dlg.findChild<QWidget *>(object);
    QVERIFY(w);
    QString shown;
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        shown = e->text();
        QCOMPARE(e->isReadOnly(), readOnly);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        shown = b->text();
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        shown = l->text();
    }
    QCOMPARE(shown, text);
    // Both boxes for given totals start unchecked.
    QVERIFY(!dlg.ui->ch1->isChecked() && !dlg.ui->ch2->isChecked());
    QCOMPARE(ma.seen().size(), 0);
}

// A substation row is read into the form, saved and calculated in sneps1.xml, while the other row,
// rez1.xml and the input template stay as they were.
void tst_sne::substationReadWrite()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("rezEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const QString south = QStringLiteral("ПС Южная"), north = QStringLiteral("ПС Северная");
    {
        // The list is built through core::SubstationList rather than the dialog: north is added
        // first, then south, which gets two inputs set.
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.ensureExists());
        QVERIFY(list.load());
        QVERIFY(list.add(north, 1, 2024, 1));
        QVERIFY(list.add(south, 1, 2024, 1));
        list.row(south).setAttribute(QStringLiteral("N35"), QStringLiteral("6"));
        list.row(south).setAttribute(QStringLiteral("OXTR"), QStringLiteral("1,5"));
        QVERIFY(list.save());
    }
    QDomDocument d0;
    // North row serialized with indent 0 before the dialog opens, for comparison after the save
    // and the calculation.
    const QString northBefore = [&] {
        QString s;
        QTextStream ts(&s);
        readRow(QStringLiteral("sneps1.xml"), north, d0).save(ts, 0);
        return s;
    }();

    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv = south;
    // nazv names the south row, so the dialog reads and writes that row of sneps1.xml.
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(dlg.cell(QStringLiteral("N35"))->text(), QStringLiteral("6"));
    QCOMPARE(dlg.cell(QStringLiteral("OXTR"))->text(), QStringLiteral("1,5"));
    // A row made by add shows "0" where no value was set, unlike the empty cells that come from
    // the input template.
    QCOMPARE(dlg.cell(QStringLiteral("NM35"))->text(), QStringLiteral("0"));

    // Save: the 41 inputs of the row, nothing else.
    fill(dlg, sneBase());
    dlg.ui->pushButton_5->click();
    QCOMPARE(ma.seen().size(), 0);
    {
        QDomDocument doc;
        const QDomElement r = readRow(QStringLiteral("sneps1.xml"), south, doc);
        QVERIFY(!r.isNull());
        QCOMPARE(r.attribute(QStringLiteral("N35")), QStringLiteral("10"));
        QCOMPARE(r.attribute(QStringLiteral("STD7")), QStringLiteral("32"));
        QCOMPARE(r.attribute(QStringLiteral("NB110")), QStringLiteral("0"));
        // Saving writes inputs only; the result attribute WO stays "0".
        QCOMPARE(r.attribute(QStringLiteral("WO")), QStringLiteral("0"));
        // NGOD carries the year the dialog was opened with.
        QCOMPARE(r.attribute(QStringLiteral("NGOD")), QStringLiteral("2024"));
    }

    // Calculation: the eleven values under upper-case names in this row only.
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QVERIFY(page.shown);
    // The page title ends with the substation's name.
    QCOMPARE(page.title,
             QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанции ПС Южная "));
    // Same figures as the enterprise case in archiveWorkedExampleBytes.
    const QStringList want =
        QStringLiteral("35.63 33.28 1.95 5.25 1.40 0.36 7.01 3.83 0.00 5.27 53.68").split(QLatin1Char(' '));
    {
        QDomDocument doc;
        const QDomElement r = readRow(QStringLiteral("sneps1.xml"), south, doc);
        for (int i = 0; i < 11; ++i) {
            // Results go under upper-case names in the row; the lower-case results names must not
            // appear there.
            QCOMPARE(r.attribute(kNames[i].toUpper()), want[i]);
            QVERIFY(!r.hasAttribute(kNames[i]));
        }
        QCOMPARE(r.attribute(QStringLiteral("N35")), QStringLiteral("10"));
    }
    QDomDocument d1;
    QString northAfter;
    {
        QTextStream ts(&northAfter);
        readRow(QStringLiteral("sneps1.xml"), north, d1).save(ts, 0);
    }
    // The north row is unchanged as text.
    QCOMPARE(northAfter, northBefore);
    // Results file untouched; the enterprise's sheet "СНЕ" shows the substation.
    QDomDocument rez;
    // No results reach rez1.xml from substation mode.
    QCOMPARE(readElement(QStringLiteral("rez1.xml"), QStringLiteral("SNE"), rez).attributes().count(), 0);
    QXlsx::Document book(core::reportWorkbookName(nob, 1, 2024));
    QVERIFY(book.selectSheet(QStringLiteral("СНЕ")));
    // C7 holds wo and C17 holds snesr, as in the enterprise case.
    QCOMPARE(book.read(7, 3).toDouble(), 35.63);
    QCOMPARE(book.read(17, 3).toDouble(), 53.68);
    // The list stays in windows-1251 and parses.
    QVERIFY(TestDir::readAll(QStringLiteral("sneps1.xml")).contains(cp1251(south)));

    // Another tper reads the same row, since the list is chosen by nom and the row by name.
    sne reopened(1, nob, 2024, 5, a, nazv, nullptr);
    QCOMPARE(reopened.cell(QStringLiteral("N35"))->text(), QStringLiteral("10"));
    QCOMPARE(reopened.cell(QStringLiteral("SPL"))->text(), QStringLiteral("0.5"));
    QCOMPARE(ma.unexpected(), 0);
}

// A missing sneps2.xml is created as a copy of rezPsEmpty.xml; its lack of the named row is
// reported at save and at calculation, and the list stays unchanged.
void tst_sne::substationMissingListCreatedFromItsTemplate()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv = QStringLiteral("ПС Новая");
    sne dlg(2, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 0);
    // The created list is a byte copy of the substation template.
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps2.xml")), TestDir::readAll(QStringLiteral("rezPsEmpty.xml")));
    const QByteArray list = TestDir::readAll(QStringLiteral("sneps2.xml"));

    // Saving: the missing row is reported; nothing is written.
    fill(dlg, sneBase());
    ma.press(QMessageBox::Ok);
    dlg.ui->pushButton_5->click();
    // Exactly one message, of the Information kind, naming the substation.
    QCOMPARE(ma.seen().size(), 1);
    QCOMPARE(ma.seen()[0].icon, QMessageBox::Information);
    QVERIFY(ma.seen()[0].text.contains(nazv));
    QVERIFY(ma.seen()[0].text.contains(QStringLiteral("не записаны")));
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps2.xml")), list);

    // Calculating: reported likewise, then the sheet and the page.
    ma.press(QMessageBox::Ok);
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    // The save message, the calculation message and the page.
    QCOMPARE(ma.seen().size(), 3);
    QVERIFY(ma.seen()[1].text.contains(nazv));
    QVERIFY(ma.seen()[1].text.contains(QStringLiteral("не записаны")));
    QVERIFY(page.shown);
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps2.xml")), list);
    // rez2.xml is not created: substation mode does not write the enterprise results.
    QVERIFY(!QFile::exists(QStringLiteral("rez2.xml")));
}

// A list cut off inside its second row still yields the first row; save and calculation report the
// damage and leave the file as it is.
void tst_sne::substationListNotParsable()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    // The first ROW is complete; the second breaks off inside NAZV.
    const QByteArray broken = cp1251(QStringLiteral(
        "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>\n <ROW NAZV=\"ПС А\" N35=\"4\"/>\n <ROW NAZV=\"ПС"));
    QVERIFY(TestDir::writeAll(QStringLiteral("sneps1.xml"), broken));
    ModalAnswerer ma;
    ma.press(QMessageBox::Ok);
    // The reader's debug line is expected, as in readErrorKeepsRowsBeforeIt.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error READ XML :")));
    QString nob = kNob, a = ao(), nazv = QStringLiteral("ПС А");
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(dlg.cell(QStringLiteral("N35"))->text(), QStringLiteral("4")); // rows before the error
    QCOMPARE(ma.seen().size(), 1); // the damaged list is reported on opening
    QVERIFY(ma.seen()[0].text.startsWith(QStringLiteral("Файл исходных данных sneps1.xml поврежден: ")));

    // The save reports an error titled "Ошибка" as a warning and writes nothing.
    ma.press(QMessageBox::Ok);
    dlg.ui->pushButton_5->click();
    QCOMPARE(ma.seen().size(), 2);
    QCOMPARE(ma.seen()[1].title, QStringLiteral("Ошибка"));
    QCOMPARE(ma.seen()[1].icon, QMessageBox::Warning);
    QVERIFY(ma.seen()[1].text.contains(QStringLiteral("sneps1.xml")));
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), broken);

    // The calculation also reports first, then shows its page.
    ma.press(QMessageBox::Ok);
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QCOMPARE(ma.seen()[2].title, QStringLiteral("Ошибка"));
    QVERIFY(page.shown);
    QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), broken);
}

// The input file cannot be replaced (a directory holds its name): the user is
// told, and nothing claims the form was stored.
void tst_sne::saveFailureReported()
{
    TestDir dir;
    // Created before the dialog, so the constructor meets the directory.
    QVERIFY(QDir().mkdir(QStringLiteral("sne1.xml")));
    ModalAnswerer ma;
    ma.press(QMessageBox::Ok);
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    QCOMPARE(ma.seen().size(), 1); // told on opening that the file does not open
    QCOMPARE(ma.seen()[0].icon, QMessageBox::Warning);
    QVERIFY2(ma.seen()[0].text.startsWith(QStringLiteral("Файл исходных данных sne1.xml не открывается: ")),
             qUtf8Printable(ma.seen()[0].text));
    dlg.cell(QStringLiteral("N35"))->setText(QStringLiteral("5"));
    // Replace the damaged file: yes; no backup can be made of a folder: save
    // without one: yes; the write fails.
    ma.press(QMessageBox::Yes).press(QMessageBox::Yes).press(QMessageBox::Ok);
    dlg.ui->pushButton_5->click();
    // The opening warning, two questions and the failure notice.
    QCOMPARE(ma.seen().size(), 4);
    QCOMPARE(ma.seen()[1].icon, QMessageBox::Question);
    QCOMPARE(ma.seen()[2].icon, QMessageBox::Question);
    QVERIFY(ma.seen()[2].text.contains(QStringLiteral("sne1B.xml")));
    QCOMPARE(ma.seen()[3].icon, QMessageBox::Information);
    QVERIFY(ma.seen()[3].text.contains(QStringLiteral("sne1.xml")));
    // The directory is still there.
    QVERIFY(QFileInfo(QStringLiteral("sne1.xml")).isDir());
    QCOMPARE(ma.unexpected(), 0);
}

// Without the workbook template the sheet cannot be filled: said so, and the
// page still follows.
void tst_sne::workbookTemplateMissingReported()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("rezEmpty.xml")));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    fill(dlg, sneBase());
    // Ok for the workbook message, which comes before the page.
    ma.press(QMessageBox::Ok);
    Page page;
    expectPage(ma, page);
    dlg.ui->rasPes->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    // The workbook message and the page.
    QCOMPARE(ma.seen().size(), 2);
    QVERIFY(ma.seen()[0].text.contains(QStringLiteral("Tavel-sostav.xlsx")));
    QVERIFY(page.shown);
    QDomDocument doc;
    // The results are written in spite of the missing workbook.
    QCOMPARE(readElement(QStringLiteral("rez1.xml"), QStringLiteral("SNE"), doc).attribute(QStringLiteral("snesr")),
             QStringLiteral("53.68"));
}

// The archive button opens a Readarx window set up with prefix sne, the dialog's nom and god.
void tst_sne::archiveBrowserOpened()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    // An archive for the dialog's date is already there.
    QVERIFY(TestDir::writeAll(QStringLiteral("sne1_2024.3A.xml"), "<ROOT/>"));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 3, a, nazv, nullptr);
    QString prefix;
    int nomSeen = 0, godSeen = 0;
    // Any window shown is recorded; a Readarx also has its nmp, nom and god copied out. Each one
    // is then closed through clickMessageBoxButton with no button chosen.
    ma.handle([&](QWidget *w) {
        if (auto *r = qobject_cast<Readarx *>(w)) {
            prefix = r->nmp;
            nomSeen = r->nom;
            godSeen = r->god;
        }
        clickMessageBoxButton(w, QMessageBox::NoButton);
    });
    dlg.ui->pb_read_arx->click();
    QCOMPARE(ma.seen().size(), 1);
    QCOMPARE(ma.seen()[0].className, QStringLiteral("Readarx"));
    // The prefix carries no number; nom is passed separately.
    QCOMPARE(prefix, QStringLiteral("sne"));
    QCOMPARE(nomSeen, 1);
    QCOMPARE(godSeen, 2024);
    QCOMPARE(ma.unexpected(), 0);
}

// A results file that does not parse is reported and left as it is; no
// sheet, no page.
void tst_sne::brokenResultsFileUntouched()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("sneEmpty.xml")));
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    // Parses up to the unfinished SNE element.
    const QByteArray broken("<REZ><PBC pbc=\"1.00\"/><SNE");
    QVERIFY(TestDir::writeAll(QStringLiteral("rez1.xml"), broken));
    ModalAnswerer ma;
    QString nob = kNob, a = ao(), nazv;
    sne dlg(1, nob, 2024, 1, a, nazv, nullptr);
    fill(dlg, sneBase());
    // Two Oks: one for the message naming rez1.xml, one for the write error.
    ma.press(QMessageBox::Ok).press(QMessageBox::Ok);
    dlg.ui->rasPes->click();
    QVERIFY2(ma.unexpected() == 0, qUtf8Printable(ma.summary()));
    QCOMPARE(ma.seen().size(), 2);
    QVERIFY(ma.seen()[0].text.contains(QStringLiteral("rez1.xml")));
    QCOMPARE(ma.seen()[1].text, QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (sne)"));
    QCOMPARE(TestDir::readAll(QStringLiteral("rez1.xml")), broken);

    // Zeroing raises two messages of its own as well.
    ma.press(QMessageBox::Ok).press(QMessageBox::Ok);
    dlg.ui->pbNull->click();
    QCOMPARE(ma.seen().size(), 4);
    QCOMPARE(TestDir::readAll(QStringLiteral("rez1.xml")), broken);
    QCOMPARE(ma.unexpected(), 0);
}

// Builds the application object QtTest needs for widgets and runs every slot of tst_sne.
QTEST_MAIN(tst_sne)
#include "tst_sne.moc"
