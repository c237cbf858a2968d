// The ice-melting dialog: form, default, inserted and duplicated rows (the
// two "1x330"), the calculation and its stops.
#include "core/globals.h"
#include "linestop.h"
#include "modalanswer.h"
#include "tabledialog.h"
#include "pg.h"
#include "testdir.h"

#include <QComboBox>
#include <QDomDocument>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCodec>
#include <QtTest>
#include <memory>

namespace {

// These are the report page and workbook file names that the calculation is expected to write in
// the test directory.
const char *const kPage = "Потери электроэнергии на плавку гололеда ВЛ.html";
const char *const kBook = "Tavel-Южные ЭС.5.2024.xlsx";

// Builds the input XML that the dialog reads, one ROW element per row. The six attributes hold the
// line, wire set, length, ice wall, voltage and W cells. NOM 3, MEC 5 and GOD 2024 are the same
// numbers openDialog passes, and the element text is the 1-based row number.
QByteArray inputFile(const QList<QStringList> &rows)
{
    QString s = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &c = rows.at(i);
        // c.value returns an empty string for a missing cell, so a short list yields empty
        // attributes instead of failing.
        s += QStringLiteral(" <ROW NOM= '3'  NAMES= '%1'  UNOM= '%2'  K='%3'  TIP= '%4'  UNOM2= '%5'  W= '%6'  "
                            "MEC= '5'  GOD= '2024' > %7</ROW>\r\n")
                 .arg(c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5))
                 .arg(i + 1);
    }
    // The text is encoded to windows-1251 to match the encoding declared in its first line, so
    // Cyrillic names come back unchanged.
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s + "</ROOT>\r\n");
}

// kRow has a wire set and a length but no W, so its loss comes from the norm. kOwnW has its own W
// and no wire set or length.
const QStringList kRow{"ВЛ-110", "3x400", "10", "20", "110", ""};
const QStringList kOwnW{"ВЛ-35", "", "", "5", "35", "120"};

using Dlg = TableDlg<pg>;

Dlg openDialog()
{
    return openTableDialog<pg>(3, 5, 2024);
}

} // namespace

class TstPg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void openWithoutFile();
    void insertAndDuplicate();
    void calculation();
    void calculationStops_data();
    void calculationStops();
};

// With no pg3.xml in the directory, the dialog opens with one default row and raises no message
// box.
void TstPg::openWithoutFile()
{
    TestDir dir;
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.d->objectName(), QStringLiteral("pg"));
    QCOMPARE(dlg.d->windowTitle(), QStringLiteral("Расход электроэнергии на плавку гололеда"));
    QCOMPARE(dlg.d->size(), QSize(941, 595));
    QCOMPARE(dlg.d->findChild<QLabel *>("lb_nob")->text(), QStringLiteral("Южные ЭС"));
    // "35" is no wire set: the default row's wire-set cell shows nothing.
    QCOMPARE(dlg.row(0), QStringList({"Новая", "", "10.2", "10", "35", "100"}));
    QCOMPARE(dlg.d->pg_row, 1);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << dlg.view->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"    Линия   ", "  Число проводов и  \n сечение  ", " Длина линии,\nкм ",
                                   "Стенка,мм", " Uном,В ", "W,тыс.кВт"}));
    QCOMPARE(dlg.view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    // No modal window appeared while the dialog opened.
    QCOMPARE(ans.seen().size(), 0);
}

void TstPg::insertAndDuplicate()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("pg3.xml", inputFile({kRow, {"ВЛ-1x330", "1x330", "5", "15", "220", ""}})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    // With no current cell, pb_ins adds the new row after the two rows read from the file, at
    // index 2.
    dlg.view->setCurrentIndex(QModelIndex());
    dlg.click("pb_ins");
    QCOMPARE(dlg.row(2), QStringList({"Новая линия", "4x600", "100.1", "5", "6-20", "100"}));
    // A row showing "1x330" is duplicated showing the first "1x330".
    dlg.view->setCurrentCell(1, 0);
    dlg.click("pbDubl");
    QCOMPARE(dlg.row(2), QStringList({"ВЛ-1x330", "1x330", "5", "15", "220", ""}));
    // Editing the duplicate's wire-set cell opens a combo box; index 7 is expected, the first of
    // the two "1x330" entries rather than the second.
    dlg.view->edit(dlg.view->model()->index(2, 1));
    QComboBox *editor = dlg.view->findChild<QComboBox *>();
    QVERIFY(editor);
    QCOMPARE(editor->currentIndex(), 7);
    QCOMPARE(ans.seen().size(), 0);
}

// The file has one row, 3x400 with a 20 mm wall over 10 km at 110 kV, for May. That is 0.237 × 10
// × 8.3 × 0.01 = 0.19671, shown as 0.20, with a band of 0.16 to 0.24 and all of it at 110 kV.
void TstPg::calculation()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("pg3.xml", inputFile({kRow})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QWidget *viewerParent = nullptr;
    // The calculation opens a viewer window; the handler records its parent and rejects it, so the
    // click returns.
    ans.handle([&](QWidget *w) {
        viewerParent = w->parentWidget();
        static_cast<QDialog *>(w)->reject();
    });
    dlg.click("pg_ras");
    QCOMPARE(ans.unexpected(), 0);
    // The viewer must be parented to the dialog itself.
    QCOMPARE(viewerParent, static_cast<QWidget *>(dlg.d.get()));
    QVERIFY(QFile::exists(QString::fromUtf8(kPage)));
    const QDomElement el = resultsElement("PG");
    QCOMPARE(el.attributes().count(), 15);
    QCOMPARE(el.attribute("pg"), QStringLiteral("0.20"));
    QCOMPARE(el.attribute("pgmn"), QStringLiteral("0.16"));
    QCOMPARE(el.attribute("pgmx"), QStringLiteral("0.24"));
    QCOMPARE(el.attribute("pg110"), QStringLiteral("0.20"));
    QCOMPARE(el.attribute("pg220"), QStringLiteral("0.00"));
    QCOMPARE(dlg.d->dw1v.size(), 1);
    // The dialog keeps the per-row loss rounded to two decimals.
    QCOMPARE(dlg.d->dw1v.at(0), 0.2);
    QXlsx::Document doc(QString::fromUtf8(kBook));
    QVERIFY(doc.selectSheet("Пл.гол"));
    // One input row puts the sheet's total at row 7.
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("Всего:"));
}

void TstPg::calculationStops_data()
{
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QString>("text");
    // The bad row is always second, between kRow and kOwnW, so each message names row 2. A 40 mm
    // wall is not in the wall list, a comma decimal fails as a length, and "nan" fails as a W.
    QTest::newRow("ice wall") << QStringList{"X", "", "", "40", "35", "120"} << "Задайте стенку гололеда в 2 строке";
    QTest::newRow("10,5") << QStringList{"X", "3x400", "10,5", "20", "35", ""}
                          << "Проверьте исходные данные в 2 строке";
    QTest::newRow("nan") << QStringList{"X", "3x400", "10", "20", "35", "nan"}
                         << "Проверьте исходные данные в 2 строке";
}

void TstPg::calculationStops()
{
    QFETCH(QStringList, bad);
    QFETCH(QString, text);
    expectRowStop<pg>("pg3.xml", inputFile({kRow, bad, kOwnW}), "pg_ras", text, QString::fromUtf8(kPage),
                      QString::fromUtf8(kBook), 1);
}

QTEST_MAIN(TstPg)
#include "tst_pg.moc"
