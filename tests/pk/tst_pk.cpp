// The corona dialog: form, weather shares into all rows, rows, the
// construction combo through save and reopening, the calculation and its stops.
#include "core/globals.h"
#include "linestop.h"
#include "modalanswer.h"
#include "tabledialog.h"
#include "pk.h"
#include "tablemodule.h"
#include "testdir.h"

#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The viewer's window title is this name without ".html", as calculation() checks with chopped(5).
const char *const kPage = "Потери электроэнергии на корону ВЛ .html";
// The workbook that both the calculation and write_xls put the "Корона" sheet into.
const char *const kBook = "Tavel-Южные ЭС.5.2024.xlsx";

// Builds the dialog's input file as windows-1251 XML, one ROW per entry, attributes in column
// order from NAME to KONSTR; NOM 3, MEC 5 and GOD 2024 match the arguments openDialog passes.
QByteArray inputFile(const QList<QStringList> &rows)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &c = rows.at(i);
        // QString::arg with several strings takes at most nine, so %10 and %11 are filled by the
        // chained calls after it.
        s += QStringLiteral(" <ROW NOM= '3'  NAME = '%1'  UNOM = '%2'  SF = '%3'  L = '%4'  NL = '%5'  TD = '%6'  "
                            "TS = '%7'  TI = '%8'  OTKL = '%9'  KONSTR = '%10'  MEC= '5'  GOD= '2024'> %11</ROW>\r\n")
                 .arg(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5), c.value(6), c.value(7),
                      c.value(8))
                 .arg(c.value(9))
                 .arg(i + 1);
    }
    // Encoded to match the declared encoding, so the Cyrillic names and constructions read back as
    // written.
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s + "</ROOT>\r\n");
}

// Columns: name, voltage, section, length, line count, humidity, snow, rime, days off,
// construction.
const QStringList kFirst{"ВЛ-110", "110", "120", "10", "1", "0", "0", "0", "0", "110ст"};
const QStringList k220{"ВЛ-220", "220", "300", "50", "2", "0", "0", "0", "1", "220ст"};
// The row a dialog opened without an input file shows.
const QStringList kDefault{"Новая", "10", "50", "10", "200", "0", "0", "0", "0", "110ст"};
// The row pb_ins adds; its voltage 10, like kDefault's, is rejected by the calculation.
const QStringList kInserted{"Новый", "10", "50", "50.0", "1", "0", "0", "0", "0", "110ст"};

using Dlg = TableDlg<pk>;

// The arguments 3, 5, 2024 tie the dialog to pk3.xml and to the archive pk3_2024.5A.xml.
Dlg openDialog()
{
    return openTableDialog<pk>(3, 5, 2024);
}

} // namespace

class TstPk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void openWithoutFile();
    void insertAll();
    void lineBook();
    void rows();
    void constructionKept();
    void calculation();
    void calculationStops_data();
    void calculationStops();
};

void TstPk::openWithoutFile()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.d->objectName(), QStringLiteral("pk"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Потери ЭЭ на корону"));
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    // Without an input file the table gets one default row and pk_row 1, and no message box
    // appears.
    QCOMPARE(dlg.view->rowCount(), 1);
    QCOMPARE(dlg.row(0), kDefault);
    QCOMPARE(dlg.d->pk_row, 1);
    QStringList headers;
    for (int c = 0; c < 10; ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"Название\n линии ", "Uраб.,B", "Fсум,мм", " Длина,км ", "Кол-во", "Влажность",
                                   "Снег", "Изморозь", "Откл.дней", "Конструкция"}));
    QCOMPARE(dlg.view->columnWidth(0), 140);
    QCOMPARE(dlg.view->columnWidth(4), 70);
    QCOMPARE(dlg.view->columnWidth(9), 100);
    QCOMPARE(dlg.d->size(), QSize(1046, 676));
    for (const char *s : {"dsVl", "dsSn", "dsIzm"}) {
        const QDoubleSpinBox *b = dlg.d->findChild<QDoubleSpinBox *>(QLatin1String(s));
        QVERIFY2(b, s);
        QCOMPARE(b->decimals(), 1);
        QCOMPARE(b->maximum(), 100.0);
    }
    QCOMPARE(ans.seen().size(), 0);
}

void TstPk::insertAll()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pk3.xml", inputFile({kFirst, k220})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.d->findChild<QDoubleSpinBox *>("dsVl")->setValue(12.5);
    dlg.d->findChild<QDoubleSpinBox *>("dsSn")->setValue(0);
    dlg.d->findChild<QDoubleSpinBox *>("dsIzm")->setValue(3);
    // pbInsAll copies the three spin values into columns 5..7 of every row with one decimal,
    // leaving each row's days off in column 8.
    dlg.click("pbInsAll");
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(dlg.row(r).mid(5, 3), QStringList({"12.5", "0.0", "3.0"}));
        QCOMPARE(dlg.cell(r, 8), r == 0 ? kFirst.at(8) : k220.at(8));
    }
    QCOMPARE(dlg.row(1).mid(0, 5), k220.mid(0, 5));
    QCOMPARE(dlg.cell(1, 9), QStringLiteral("220ст"));
    // The row as the calculation and the sheet read it.
    pk &d = *dlg.d;
    // GetFromPK parses row index 1 into the fields: td gets the humidity column and ti the rime
    // column.
    d.GetFromPK(1, d.name, d.konstr, d.unom, d.sf, d.l, d.nl, d.ts, d.ti, d.td, d.otkl);
    QCOMPARE(d.name, QStringLiteral("ВЛ-220"));
    QCOMPARE(d.konstr, QStringLiteral("220ст"));
    QCOMPARE(d.unom, 220.0);
    QCOMPARE(d.l, 50.0);
    QCOMPARE(d.nl, 2);
    QCOMPARE(d.td, 12.5);
    QCOMPARE(d.ti, 3.0);
    QCOMPARE(d.otkl, 1);
}

void TstPk::lineBook()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("kat_lin.xml"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QString cls;
    // Records the class of the modal dialog tbLin opens and rejects it, so the click returns.
    ans.handle([&cls](QWidget *w) {
        cls = QString::fromLatin1(w->metaObject()->className());
        static_cast<QDialog *>(w)->reject();
    });
    dlg.d->findChild<QToolButton *>("tbLin")->click();
    QVERIFY2(cls == QStringLiteral("CDlgKatLin"), qPrintable(ans.summary()));
    QCOMPARE(ans.unexpected(), 0);
    // Closing the line catalogue leaves the pk dialog open.
    QVERIFY(dlg.d->isVisible());
}

void TstPk::rows()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pk3.xml", inputFile({kFirst})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    dlg.view->setCurrentCell(0, 0);
    // pb_ins places kInserted after the current row 0.
    dlg.click("pb_ins");
    QCOMPARE(dlg.row(1), kInserted);
    dlg.view->setCurrentCell(0, 0);
    // pbDubl copies row 0 directly below it, pushing the inserted row to index 2.
    dlg.click("pbDubl");
    QCOMPARE(dlg.row(1), kFirst);
    QCOMPARE(dlg.row(2), kInserted);
    QCOMPARE(dlg.view->rowCount(), 3);
    // The inserted row, calculated unchanged, is rejected by its voltage "10".
    ans.press(QMessageBox::Ok);
    dlg.click("pb_ras");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Неверное напряжениет в строке 3"));
    dlg.click("delAll");
    QCOMPARE(dlg.view->rowCount(), 0);
}

void TstPk::constructionKept()
{
    TestDir dir;
    QStringList odd = k220;
    // A construction missing from the combo's list shows as a blank cell.
    odd[9] = "500ст"; // not a type: a blank combo
    QVERIFY(TestDir::writeAll("pk3.xml", inputFile({kFirst, odd})));
    ModalAnswerer ans;
    {
        Dlg dlg = openDialog();
        QCOMPARE(dlg.cell(1, 9), QString());
        dlg.d->tm->setCellText(0, 9, QStringLiteral("220жб/2ц"));
        // Yes answers the save prompt raised on reject, which writes pk3.xml with the edited
        // construction.
        ans.press(QMessageBox::Yes);
        dlg.d->reject();
    }
    QVERIFY(TestDir::readAll("pk3.xml").contains(QTextCodec::codecForName("windows-1251")->fromUnicode(
        QStringLiteral("KONSTR = '220жб/2ц'"))));
    Dlg again = openDialog();
    QCOMPARE(again.cell(0, 9), QStringLiteral("220жб/2ц"));
    QCOMPARE(again.cell(1, 9), QString());
}

void TstPk::calculation()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("pk3.xml", inputFile({kFirst, k220})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QString viewerTitle;
    bool topLevel = false;
    // Records the report viewer's title and whether it has a parent, then rejects it.
    ans.handle([&](QWidget *w) {
        viewerTitle = w->windowTitle();
        topLevel = w->parentWidget() == nullptr;
        static_cast<QDialog *>(w)->reject();
    });
    dlg.click("pb_ras");
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(viewerTitle, QString::fromUtf8(kPage).chopped(5));
    QVERIFY(topLevel);
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
    const QDomElement el = resultsElement("PK");
    // pk adds the two lines' means: 0.62 at 110 kV plus 54.46 for the 220 line gives 55.08; no
    // line at 6 or 35 kV leaves pk6 and pk35 unwritten.
    QCOMPARE(el.attribute("pk"), QStringLiteral("55.08"));
    QCOMPARE(el.attribute("pkmn"), QStringLiteral("35.82"));
    QCOMPARE(el.attribute("pkmx"), QStringLiteral("74.34"));
    QCOMPARE(el.attribute("pk110"), QStringLiteral("0.62"));
    QCOMPARE(el.attribute("pkmx220"), QStringLiteral("73.72"));
    QVERIFY(!el.hasAttribute("pk6") && !el.hasAttribute("pk35"));
    QCOMPARE(dlg.d->dw1v.size(), 2);
    QCOMPARE(dlg.d->dw1v.at(1), 54.46);
    // pk_row follows the row count after the run.
    QCOMPARE(dlg.d->pk_row, 2);
    QXlsx::Document doc(QString::fromUtf8(kBook));
    QVERIFY(doc.selectSheet("Корона"));
    QCOMPARE(doc.read(8, 1).toString(), QStringLiteral("ИТОГО:"));
    QCOMPARE(doc.read(8, 13).toDouble(), 55.08);
    // write_xls alone writes the same sheet again.
    QVERIFY(QFile::remove(QString::fromUtf8(kBook)));
    dlg.d->write_xls();
    QXlsx::Document again(QString::fromUtf8(kBook));
    QVERIFY(again.selectSheet("Корона"));
    QCOMPARE(again.read(8, 1).toString(), QStringLiteral("ИТОГО:"));
    // The archive takes the rows of this calculation.
    dlg.click("pb_warh");
    QVERIFY(QFile::exists("pk3_2024.5A.xml"));
    QVERIFY(TestDir::readAll("pk3_2024.5A.xml").contains("sdw2= '0'"));
}

void TstPk::calculationStops_data()
{
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QString>("text");
    // Each bad row sits between kFirst and k220, so every message names row 2.
    QStringList lines = kFirst, section = kFirst, huge = kFirst;
    lines[4] = "0";
    // A section written with a decimal comma ends in the zero-section stop.
    section[2] = "0,5";
    huge[3] = "1e38"; // a loss beyond single precision
    huge[9] = "330/2пр";
    QTest::newRow("voltage") << kDefault << "Неверное напряжениет в строке 2";
    QTest::newRow("lines") << lines << "Нулевое кол-во линий в строке 2";
    QTest::newRow("section") << section << "Нулевое сечение фазы  в строке 2";
    QTest::newRow("not finite") << huge << "Проверьте исходные данные в строке 2";
}

void TstPk::calculationStops()
{
    QFETCH(QStringList, bad);
    QFETCH(QString, text);
    expectRowStop<pk>("pk3.xml", inputFile({kFirst, bad, k220}), "pb_ras", text, QString::fromUtf8(kPage),
                      QString::fromUtf8(kBook), 1);
}

QTEST_MAIN(TstPk)
#include "tst_pk.moc"
