// The current-period totals through the main window's totals button: the
// page, the archive question and the results archive, the refusal of a
// missing or broken results file; the sheet "Суммарные" read back; and the
// auxiliary-consumption and auxiliary-needs dialogs feeding the totals.
#include "../ptsne/ptsnefixture.h"
#include "../sne/cases.h"
#include "../shell/shellhelpers.h"

#include "core/globals.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "f_sum.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "pagecapture.h"
#include "qxlsx.h"
#include "rundays.h"
#include "sne.h"
#include "testdir.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Index 3 gives the results file name rez3.xml and the archive names rez3_<year>.<period>.xml.
const QString kEnterprise = QStringLiteral("Северные ЭС"); // enterprise 3

QString title()
{
    return QString::fromUtf8(core::programTitle);
}

// The page title also gives the file name that HtmlView::pageFileName leaves on disk.
QString pageTitle()
{
    return QStringLiteral("Сводная таблица потерь электроэнергии ") + kEnterprise;
}

// Results file with one band per table. The page shows the PBC band as its minimum, mean and
// maximum (29.00, 30.13, 31.00), and the archive must equal these bytes.
const QByteArray kRez = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n"
                        "     <PBC pbc=\"30.13\" pbcmn=\"29.00\" pbcmx=\"31.00\" pbc110=\"4.44\"/>\n"
                        "     <PTSNE ptsne=\"10.00\" ptsnemn=\"9.00\" ptsnemx=\"11.00\" ssn=\"25.25\"/>\n"
                        "     <PK pk=\"7\" pkmn=\"6\" pkmx=\"8\"/>\n"
                        "     <SNE snesr=\"33.33\"/>\n"
                        "</REZ>\n";

// The main window with enterprise 3, the period and 2024 chosen.
struct Window {
    tavel w;
    explicit Window(int tper)
    {
        w.show();
        // qFatal stops the whole test run, not just this row.
        if (!chooseEnterprise(w, kEnterprise))
            qFatal("no enterprise");
        // Periods 1..13 map to combo indexes 0..12.
        child<QComboBox>(&w, "comb_mes")->setCurrentIndex(tper - 1);
        child<QSpinBox>(&w, "sp_god")->setValue(2024);
    }
    void pressTotals() { button(&w, "pbSum")->click(); }
};

// A missing book or sheet gives a marker string, so a comparison prints it instead of failing
// silently.
QVariant cellOf(const QString &book, const QString &sheet, int row, int col)
{
    QXlsx::Document doc(book);
    if (doc.loadFailed() || !doc.selectSheet(sheet))
        return QVariant(QStringLiteral("<no sheet>"));
    return doc.read(row, col);
}

} // namespace

class TstFsum : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void archiveQuestion_data();
    void archiveQuestion();
    void archiveWriteFails();
    void resultsFileRefused_data();
    void resultsFileRefused();
    void sheetFailureReported();
    void sheetReadBack();
    void dialogsFeedTheTotals();
};

void TstFsum::archiveQuestion_data()
{
    QTest::addColumn<int>("tper");
    QTest::addColumn<QString>("answer"); // yes, no, escape, close
    QTest::addColumn<bool>("older");     // an archive of the period exists before
    QTest::addColumn<bool>("written");   // the archive is then the results file's copy

    QTest::newRow("year, yes") << 13 << "yes" << false << true;
    QTest::newRow("year, yes replaces an older one") << 13 << "yes" << true << true;
    QTest::newRow("January, yes") << 1 << "yes" << false << true;
    QTest::newRow("no writes nothing") << 13 << "no" << false << false;
    QTest::newRow("no keeps the older one") << 13 << "no" << true << false;
    QTest::newRow("Escape keeps the older one") << 13 << "escape" << true << false;
    QTest::newRow("closing the box keeps the older one") << 1 << "close" << true << false;
}

void TstFsum::archiveQuestion()
{
    QFETCH(int, tper);
    QFETCH(QString, answer);
    QFETCH(bool, older);
    QFETCH(bool, written);

    TestDir dir;
    copyAllTemplates();
    QVERIFY(TestDir::writeAll("rez3.xml", kRez));
    // For example, the year of 2024 gives rez3_2024.13.xml.
    const QString archive = QStringLiteral("rez3_2024.%1.xml").arg(tper);
    const QByteArray old = "<REZ><PBC pbc=\"1\"/></REZ>";
    if (older)
        QVERIFY(TestDir::writeAll(archive, old));

    Window win(tper);
    ModalAnswerer ans;
    Page page;
    // Modal answers are taken in the order they are registered: first the page viewer, then the
    // archive question.
    expectPage(ans, page);
    ans.handle([answer](QWidget *w) {
        if (answer == QLatin1String("yes"))
            clickMessageBoxButton(w, QMessageBox::Yes);
        else if (answer == QLatin1String("no"))
            clickMessageBoxButton(w, QMessageBox::No);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
    });
    win.pressTotals();

    // Exactly two modals: the page, then the question.
    QCOMPARE(ans.seen().size(), 2);
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("HtmlView"));
    const ModalSeen &q = ans.seen().at(1);
    QCOMPARE(q.title, QStringLiteral("ТАВЕЛ v1.0"));
    QCOMPARE(q.text, QStringLiteral("Записать результат в архив ?"));
    QCOMPARE(q.icon, QMessageBox::Question);

    // The page: title, caption of the period, a figure of each table.
    QVERIFY(page.shown);
    QVERIFY(page.source.contains("<title>" + pageTitle() + "</title>"));
    QVERIFY(page.source.contains("Расчетный период: " + core::periodCaption(tper, 2024) + "</h2>"));
    QVERIFY(page.source.contains(tper == 13 ? "год 2024 года" : "январь 2024 года"));
    // Row 3 of the page shows the minimum, the mean and the maximum, in that order.
    QVERIFY(page.source.contains("<tr><td>3.</td><td>В батареях конденсаторов</td>" + s3 + "29.00" + s2 + s3 +
                                 "30.13" + s2 + s3 + "31.00" + s2 + "</tr>"));
    QVERIFY(QFile::exists(HtmlView::pageFileName(pageTitle())));

    // Only Yes copies the results file. Every other answer leaves an older archive as it was and
    // creates no new one.
    if (written)
        QCOMPARE(TestDir::readAll(archive), kRez);
    else if (older)
        QCOMPARE(TestDir::readAll(archive), old);
    else
        QVERIFY(!QFile::exists(archive));
    // The results file itself is never changed.
    QCOMPARE(TestDir::readAll("rez3.xml"), kRez);
}

void TstFsum::archiveWriteFails()
{
    TestDir dir;
    copyAllTemplates();
    QVERIFY(TestDir::writeAll("rez3.xml", kRez));
    // A directory with the archive's name makes the copy fail after Yes. The three answers are:
    // dismiss the page, Yes to the question, Ok to the error box.
    QVERIFY(QDir().mkdir("rez3_2024.13.xml"));
    Window win(13);
    ModalAnswerer ans;
    ans.dismiss().press(QMessageBox::Yes).press(QMessageBox::Ok);
    win.pressTotals();
    QCOMPARE(ans.seen().size(), 3);
    QCOMPARE(ans.seen().at(2).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(2).text, QStringLiteral("Ошибка копирования файла rez3.xml в файл rez3_2024.13.xml\n"
                                                   "Причина: файл rez3_2024.13.xml не записан: это папка, а не файл."));
    // The directory stays in place.
    QVERIFY(QFileInfo("rez3_2024.13.xml").isDir());
}

void TstFsum::resultsFileRefused_data()
{
    QTest::addColumn<QByteArray>("rez"); // empty: no file; "dir": a directory of that name
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("malformed") << QByteArray("<?xml version=\"1.0\"?>\n<REZ>\n<PBC pbc=\"5\">\n");
    QTest::newRow("no root element") << QByteArray("<?xml version=\"1.0\"?>\n");
    QTest::newRow("not readable (a directory)") << QByteArray("dir");
    // Finite values whose sums are not: nothing is written from them.
    QTest::newRow("1e308: the grand total overflows")
        << QByteArray("<REZ><PBC pbc=\"1e308\"/><PIRM pirm=\"1e308\"/></REZ>");
    QTest::newRow("1e308: a level total overflows")
        << QByteArray("<REZ><PBC pbc6=\"1e308\"/><PTR ptr6=\"1.5e308\"/></REZ>");
    QTest::newRow("1e308: a band overflows")
        << QByteArray("<REZ><PBC pbc=\"1e308\" pbcmn=\"-1e308\" pbcmx=\"1e308\"/></REZ>");
    // Each value is finite; only their sum along a row of the structure sheet overflows.
    QTest::newRow("1e308: only a row sum of the structure overflows")
        << QByteArray("<REZ><PIT pittt6=\"1e308\" pittt35=\"1e308\"/></REZ>");
}

void TstFsum::resultsFileRefused()
{
    QFETCH(QByteArray, rez);
    TestDir dir;
    copyAllTemplates();
    if (rez == "dir")
        QVERIFY(QDir().mkdir("rez3.xml"));
    else if (!rez.isEmpty())
        QVERIFY(TestDir::writeAll("rez3.xml", rez));
    // The period 5 workbook starts as a copy of the template, so its bytes can show that nothing
    // was written.
    const QString book = core::reportWorkbookName(kEnterprise, 5, 2024);
    QVERIFY(QFile::copy("Tavel-sostav.xlsx", book));
    const QByteArray bookBytes = TestDir::readAll(book);
    QVERIFY(TestDir::writeAll("rez3_2024.5.xml", "older"));

    Window win(5);
    ModalAnswerer ans;
    // A single Ok for the error box: a refused file produces neither the page nor the question.
    ans.press(QMessageBox::Ok);
    win.pressTotals();
    QCOMPARE(ans.seen().size(), 1); // no page, no question
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("QMessageBox"));
    QVERIFY2(ans.seen().at(0).text.contains("rez3.xml"), qPrintable(ans.summary()));
    // For the overflow rows, the message must show the non-finite sum as " = inf): ", " = -inf): "
    // or " = nan): ".
    if (QByteArray(QTest::currentDataTag()).startsWith("1e308"))
        QVERIFY2(QRegularExpression(" = (-?inf|nan)\\): ").match(ans.seen().at(0).text).hasMatch(),
                 qPrintable(ans.summary()));
    // The workbook, the page file and the older archive must all stay as they were.
    QCOMPARE(TestDir::readAll(book), bookBytes);
    QVERIFY(!QFile::exists(HtmlView::pageFileName(pageTitle())));
    QCOMPARE(TestDir::readAll("rez3_2024.5.xml"), QByteArray("older"));
}

void TstFsum::sheetFailureReported()
{
    // No workbook template: the sheet is reported, the page and the question follow.
    TestDir dir;
    // copyAllTemplates is not called, so the workbook template is missing. The answers are: Ok to
    // the sheet error, then the page, then No to the archive question.
    QVERIFY(TestDir::writeAll("rez3.xml", kRez));
    Window win(5);
    ModalAnswerer ans;
    Page page;
    ans.press(QMessageBox::Ok);
    expectPage(ans, page);
    ans.press(QMessageBox::No);
    win.pressTotals();
    QCOMPARE(ans.seen().size(), 3);
    QVERIFY(ans.seen().at(0).text.contains("Tavel-sostav.xlsx"));
    QVERIFY(ans.seen().at(0).text.contains("\"Суммарные\""));
    QVERIFY(page.shown);
    QCOMPARE(ans.seen().at(2).text, QStringLiteral("Записать результат в архив ?"));
}

void TstFsum::sheetReadBack()
{
    using namespace totals;
    // Used below to check the "Дата расчета" stamp in B3.
    const RunDays days;
    TestDir dir;
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QString nob = kEnterprise, ao = title();
    const QString book = core::reportWorkbookName(nob, 13, 2024);
    {
        // Marks outside the cell map, on this sheet and on another one.
        QXlsx::Document doc("Tavel-sostav.xlsx");
        QVERIFY(doc.selectSheet("БСК"));
        doc.write(9, 9, "mark");
        QVERIFY(doc.selectSheet("Суммарные"));
        doc.write(60, 10, 4.5);
        QVERIFY(doc.saveAs(book));
    }

    // The totals are filled in by hand instead of read from a results file, so every written cell
    // has a known source.
    f_sum sum(3, nob, 2024, 13, ao);
    Totals &t = sum.tot;
    for (int c = 0; c < CompCount; ++c)
        t.comp[c] = {c + 0.5, c + 1.006, c + 2.25};
    // The grand total goes to row 17 (100.004 is written as 100.0). sum04 goes to row 18, the
    // levels from L6 to row 19 on, ptsnew to row 25, snesr1 to row 27, and pk, pk110 and pk220 to
    // rows 30 to 32.
    t.sum = {100.004, 101.5, 103};
    t.sum04 = {4, 5, 6};
    t.level[L6] = {5.9, 6.125, 6.3};
    t.level[L220] = {21, 22, 23};
    t.ptsnew = 25.254;
    t.snesr1 = 33.336;
    t.pk = {6, 7, 8};
    t.pk110 = {2.5, 3, 3.5};
    t.pk220 = {3.5, 4, 4.5};
    t.compLevel[Pbc][L220] = 1.006;
    t.compLevel[Pirm][L220] = 2.006; // C37 = 1.01 + 2.01
    t.compLevel[Pirm][L6] = 0.1;
    t.compLevel[Pshr][L110] = 0.2;
    t.compLevel[Ptr][L35] = 0.004;   // rounds to 0: adds nothing anywhere
    t.compLevel[Ptukl][L220] = 12;
    t.compLevel[Ptsne][L6] = 50;     // no row of the structure
    // Groups go to the structure rows too: column 6 for 6 kV and column 7 for 0.4 kV; 0.126 is
    // written as 0.13.
    t.group[Tt][G04] = 0.126;
    t.group[Tt][G6] = 1.5;
    t.group[Pr][G04] = 0.75;
    sum.write_xls();

    QXlsx::Document doc(book);
    QVERIFY(!doc.loadFailed());
    QVERIFY(doc.selectSheet("Суммарные"));
    const auto num = [&doc](int row, int col) {
        const QVariant v = doc.read(row, col);
        if (v.type() != QVariant::Double && v.type() != QVariant::Int)
            qWarning("cell %d,%d is not a number: %s", row, col, qPrintable(v.toString()));
        return v.toDouble();
    };
    // Expected values are compared for exact equality, so each one is written as the same double
    // sum that the rounded cells should produce. Column 8 is the row total and row 51 holds the
    // column sums.
    const QVector<QPair<QPoint, double>> want = {
        {{7, 3}, 0.5},    {{7, 4}, 1.01},   {{7, 5}, 2.25},   {{16, 3}, 9.5},   {{16, 4}, 10.01},
        {{16, 5}, 11.25}, {{17, 3}, 100.0}, {{17, 4}, 101.5}, {{17, 5}, 103},   {{18, 3}, 4},
        {{18, 5}, 6},     {{19, 4}, 6.13},  {{20, 4}, 0},     {{22, 5}, 23},    {{25, 4}, 25.25},
        {{27, 4}, 33.34}, {{30, 3}, 6},     {{31, 4}, 3},     {{32, 5}, 4.5},
        {{37, 3}, 1.01 + 2.01}, {{37, 6}, 0.1}, {{37, 8}, 1.01 + 2.01 + 0.1},
        {{38, 4}, 0.2},   {{38, 8}, 0.2},   {{39, 5}, 0},     {{39, 8}, 0},
        {{41, 6}, 1.5},   {{41, 7}, 0.13},  {{41, 8}, 1.5 + 0.13}, {{47, 7}, 0.75}, {{47, 8}, 0.75},
        {{50, 3}, 12},    {{50, 8}, 12},
        {{51, 3}, 1.01 + 2.01 + 12}, {{51, 4}, 0.2}, {{51, 5}, 0}, {{51, 6}, 0.1 + 1.5},
        {{51, 7}, 0.13 + 0.75},
    };
    for (const auto &w : want)
        QVERIFY2(num(w.first.x(), w.first.y()) == w.second,
                 qPrintable(QString("%1,%2: %3 != %4").arg(w.first.x()).arg(w.first.y())
                                .arg(num(w.first.x(), w.first.y()), 0, 'g', 17).arg(w.second, 0, 'g', 17)));
    // The grand total of the structure is compared within a tolerance, because the order of its
    // additions may differ.
    QVERIFY(qAbs(num(51, 8) - (1.01 + 2.01 + 12 + 0.2 + 0.1 + 1.5 + 0.13 + 0.75)) < 1e-9);
    // G of the rows without 0.4 kV: the number 0.
    for (int row : {37, 38, 39, 40, 48, 49, 50}) {
        const QVariant g = doc.read(row, 7);
        QVERIFY2(g.type() == QVariant::Double || g.type() == QVariant::Int, qPrintable(QString::number(row)));
        QCOMPARE(g.toDouble(), 0.0);
    }
    // A2 is the enterprise, 13 spaces, then the program title.
    QCOMPARE(doc.read(2, 1).toString(), nob + QString(13, ' ') + ao);
    const QString b3 = doc.read(3, 2).toString();
    QVERIFY2(days.stamped(b3, "Расчетный период: год 2024" + QString(20, ' ') + "Дата расчета: "), qUtf8Printable(b3));
    // The mark at J60 of the same sheet survives the write.
    QCOMPARE(doc.read(60, 10).toDouble(), 4.5);
    QCOMPARE(doc.read(7, 2).toString(), QStringLiteral("В трансформаторах собственных нужд"));
    QCOMPARE(doc.read(24, 4), QVariant()); // between the tables: untouched
    QVERIFY(doc.selectSheet("БСК"));
    QCOMPARE(doc.read(9, 9).toString(), QStringLiteral("mark"));
}

void TstFsum::dialogsFeedTheTotals()
{
    // Enterprise 3, May 2024: the auxiliary-consumption dialog and the
    // auxiliary-needs dialog calculate, then the totals read their results.
    TestDir dir;
    copyAllTemplates();
    writeBook();
    // Results of the auxiliary-consumption calculation come from the rows of the ptsne fixture.
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({rowA, rowB, rowC})));
    {
        ModalAnswerer ans;
        Dlg dlg = openDialog();
        calculate(dlg, ans, true);
        QCOMPARE(ans.unexpected(), 0);
        // With delete-on-close turned off, dlg stays valid through close(), and No answers its
        // save question.
        dlg.d->setAttribute(Qt::WA_DeleteOnClose, false);
        ans.press(QMessageBox::No); // the save question on closing
        dlg.close();
    }
    {
        ModalAnswerer ans;
        QString nob = kEnterprise, ao = title(), nazv;
        sne dlg(kNom, nob, kGod, kTper, ao, nazv, nullptr);
        for (const auto &p : sneInputPairs(sneBase()))
            dlg.cell(p.first)->setText(p.second);
        // One dismiss answers the report viewer that the calculation opens.
        ans.dismiss(); // the report viewer
        dlg.findChild<QPushButton *>("rasPes")->click();
        QCOMPARE(ans.unexpected(), 0);
    }
    // The sheet cells are formatted with two decimals and compared as text with these attributes.
    const QDomElement ptsne = readResultsElement("rez3.xml", "PTSNE");
    const QString ptsneMean = ptsne.attribute("ptsne");
    const QString ptsneMin = ptsne.attribute("ptsnemn");
    const QString ptsneMax = ptsne.attribute("ptsnemx");
    const QString ssn = ptsne.attribute("ssn");
    const QString snesr = readResultsElement("rez3.xml", "SNE").attribute("snesr");
    QVERIFY(ptsneMean.toDouble() > 0 && ssn.toDouble() > 0 && snesr.toDouble() > 0);

    Window win(kTper);
    ModalAnswerer ans;
    // Dismiss the page, then answer No to the archive question.
    ans.dismiss().press(QMessageBox::No);
    win.pressTotals();
    QCOMPARE(ans.seen().size(), 2);
    const QString book = core::reportWorkbookName(kEnterprise, kTper, kGod);
    const auto text = [&](int row, int col) {
        return QString::number(cellOf(book, "Суммарные", row, col).toDouble(), 'f', 2);
    };
    QCOMPARE(text(7, 3), ptsneMin);
    QCOMPARE(text(7, 4), ptsneMean);
    QCOMPARE(text(7, 5), ptsneMax);
    QCOMPARE(text(25, 4), ssn);
    QCOMPARE(text(27, 4), snesr);
    QCOMPARE(text(17, 4), ptsneMean); // the only component with losses
}

QTEST_MAIN(TstFsum)
#include "tst_fsum.moc"
