// The archive browser: the list of a module's archive files, deleting one,
// and "За период" with its single-period and range views.
#include "arxbrowser.h"
#include "arxfixture.h"
#include "core/globals.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "readarx.h"
#include "testdir.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Collects the labels of the "lsper" list in display order, so tests can compare the whole list at
// once. The lookup result is used unchecked, so the browser must have a QListWidget of that name.
QStringList listed(const Readarx &r)
{
    QStringList out;
    const QListWidget *l = r.findChild<QListWidget *>("lsper");
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// A capacitor-bank archive of period p: one row "ПС-p" and the totals
// (p, 2p, 3p) at every level, ssn p.
bool pbcArchive(int p, double scale = 1)
{
    // The period as decimal text serves as both the row's SN and the suffix of its name, so period
    // 5 gives the row "ПС-5".
    const QString n = QString::number(p);
    const Attrs row{{"NAMES", "ПС-" + n}, {"TIP", "БСК"}, {"T", "720"}, {"SN", n}, {"UNOM2", "10"},
                    {"DW1", "2.00"}, {"DWMN1", "1.00"}, {"DWMX1", "3.00"}};
    // The scale multiplies only the three totals, not the row. With p = 4 and scale 1000 the
    // totals are 4000, 8000 and 12000, which is where the 8000 checked in gapAfterLargeTotals
    // comes from.
    const Attrs rez = rezOf(QString::number(p * scale), QString::number(2 * p * scale),
                            QString::number(3 * p * scale), n);
    // The file name carries the period before "A", so p = 13 writes "pbc3_2024.13A.xml". The write
    // result is returned so that callers can wrap the call in QVERIFY.
    return writeArx(QStringLiteral("pbc3_2024.%1A.xml").arg(p), {row}, &rez);
}

} // namespace

// Each test slot makes its own TestDir first and then uses bare relative file names. A
// ModalAnswerer made before the browser records every message box and view that opens.
class TestReadarx : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the first test slot, so every test below runs with
    // these globals set.
    void initTestCase() { core::initProcessGlobals(); }

    // Each row maps an archive file name to the label the browser lists. A name without an
    // underscore keeps only its part before ".xml".
    void labels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::newRow("month") << "pbc3_2024.5A.xml" << "2024/5A";
        QTest::newRow("year") << "ptsne1_2023.13A.xml" << "2023/13A";
        QTest::newRow("no underscore") << "abc.xml" << "abc";
    }
    void labels()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        // lsv is static, so the label rule is checked without building a browser.
        QCOMPARE(Readarx::lsv(file), label);
    }

    // Of the fifteen files written, only four plain "ptsne3_2024.<n>A.xml" names with n from 1 to
    // 13 are listed. Other years, modules, extensions, case, a zero-padded "05A", period 14 and
    // extra name parts are all left out.
    void listsOwnFilesInNameOrder()
    {
        TestDir dir;
        for (const char *f : {"ptsne3_2024.1A.xml", "ptsne3_2024.9A.xml", "ptsne3_2024.13A.xml", "ptsne3_2024.10A.xml",
                              "ptsne3_2023.5A.xml", "ptsne2_2024.5A.xml", "pbc3_2024.5A.xml", "ptsne3_2024.5A.txt",
                              "ptsne3_2024.14A.xml", "ptsne3_2024.05A.xml", "ptsne3_2024.5A.bak.xml",
                              "ptsne3_2024_old.xml", "ptsne3_20245.1A.xml", "PTSNE3_2024.2A.xml", "ptsne3_2024.3a.xml"})
            QVERIFY(TestDir::writeAll(f, "x"));
        // The directory has a name that would otherwise match, so this shows that only files are
        // taken.
        QVERIFY(QDir().mkdir("ptsne3_2024.7A.xml")); // a folder is not an archive
        // The answerer exists before the browser is built, so a box raised while listing would be
        // counted by the final check.
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        // The order is plain text order of the names. "10A" sorts before "1A" because '0' sorts
        // before 'A', and "13A" sorts before "1A" because '3' sorts before 'A'.
        QCOMPARE(listed(*r), QStringList({"2024/10A", "2024/13A", "2024/1A", "2024/9A"}));
        // lsfl holds the file names in step with the shown labels, one entry per row.
        QCOMPARE(r->lsfl, QStringList({"ptsne3_2024.10A.xml", "ptsne3_2024.13A.xml", "ptsne3_2024.1A.xml",
                                       "ptsne3_2024.9A.xml"}));
        QComboBox *cb = r->findChild<QComboBox *>("cbmes");
        // Twelve month entries come first and "Год" is the thirteenth. In startAfterEnd, index 5
        // yields ftper 6, so index i stands for period i + 1.
        QCOMPARE(cb->count(), 13);
        QCOMPARE(cb->itemText(12), QStringLiteral("Год"));
        QCOMPARE(ans.seen().size(), 0);
    }

    // With no archive at all, neither the view button nor the delete button may raise any box.
    void emptyList()
    {
        TestDir dir;
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        QCOMPARE(listed(*r), QStringList());
        r->findChild<QPushButton *>("rasArh")->click();
        r->findChild<QPushButton *>("DelArh")->click();
        QCOMPARE(ans.seen().size(), 0);
    }

    // Each deletion removes both the file and its row, so row indexes shift down after it.
    void deleteRows()
    {
        TestDir dir;
        for (const char *f : {"ptsne3_2024.1A.xml", "ptsne3_2024.2A.xml", "ptsne3_2024.3A.xml", "ptsne3_2024.4A.xml"})
            QVERIFY(TestDir::writeAll(f, "x"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        QListWidget *l = r->findChild<QListWidget *>("lsper");
        // Selecting a row sets mesGod to that row's label.
        l->setCurrentRow(1);
        QCOMPARE(r->mesGod, QStringLiteral("2024/2A"));
        r->findChild<QPushButton *>("DelArh")->click();
        QVERIFY(!QFile::exists("ptsne3_2024.2A.xml"));
        QCOMPARE(listed(*r), QStringList({"2024/1A", "2024/3A", "2024/4A"}));
        // After the first deletion, row 1 now holds "2024/3A", so the second click deletes the 3A
        // file.
        l->setCurrentRow(1);
        r->findChild<QPushButton *>("DelArh")->click();
        QVERIFY(!QFile::exists("ptsne3_2024.3A.xml"));
        // lsfl shrinks together with the list, and the untouched files stay on disk.
        QCOMPARE(r->lsfl, QStringList({"ptsne3_2024.1A.xml", "ptsne3_2024.4A.xml"}));
        QVERIFY(QFile::exists("ptsne3_2024.1A.xml"));
        QVERIFY(QFile::exists("ptsne3_2024.4A.xml"));
        QCOMPARE(ans.seen().size(), 0);
    }

    // The only archive is period 5, and the start is set to June, which lies after it.
    void startAfterEnd()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("ptsne3_2024.5A.xml", "x"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        r->findChild<QListWidget *>("lsper")->setCurrentRow(0);
        // Index 5 is the sixth entry, June, which gives ftper 6.
        r->findChild<QComboBox *>("cbmes")->setCurrentIndex(5); // June
        QCOMPARE(r->ftper, 6);
        // The answer is queued before the click, because the warning opens during the click
        // itself.
        ans.press(QMessageBox::Ok);
        r->findChild<QPushButton *>("rasArh")->click();
        QCOMPARE(ans.seen().size(), 1);
        // The warning has a title of one blank and names the start month as later than the end
        // month.
        QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
        QCOMPARE(ans.seen().at(0).text, QStringLiteral("Начальный месяц больше конечного месяца"));
        // ttper comes from the selected "2024/5A" row even though the run was refused.
        QCOMPARE(r->ttper, 5);

        QCOMPARE(ans.unexpected(), 0);
    }

    // Periods 1 to 5 and the year file 13 exist. Periods 6 to 12 are absent so that the year range
    // has gaps.
    void dispatcher()
    {
        TestDir dir;
        for (int p : {1, 2, 3, 4, 5, 13})
            QVERIFY(pbcArchive(p));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        const QString title = QStringLiteral("Потери электроэнергии в батареях конденсаторов");
        const QString rangeTitle = QStringLiteral("Архив потерь электроэнергии в батареях конденсаторов");

        // One period: May.
        ans.dismiss();
        // The start and end are the same period, so the single-period view with its own title
        // opens.
        run(*r, 5, "2024/5A");
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).className, QString("HtmlView"));
        QCOMPARE(ans.seen().at(0).title, title);
        QVERIFY(page(*r).contains("ПС-5"));
        // The 15 is the third total of period 5, that is 3 × 5.
        QVERIFY(page(*r).contains(s3 + "15" + s2 + "<tr><th colspan=\"4\" rowspan=\"4\""));
        // The page is also saved to a file named after the view's title, and that copy names the
        // month in words.
        QVERIFY(QFile::exists(HtmlView::pageFileName(title)));
        QVERIFY(QString::fromUtf8(TestDir::readAll(HtmlView::pageFileName(title))).contains("май 2024 года"));

        // A second one-period view shows only its own rows.
        ans.clear();
        ans.dismiss();
        // A second single-period run must replace the rows of the first, so only "ПС-1" remains
        // and rows holds one entry.
        run(*r, 1, "2024/1A");
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(page(*r).contains("ПС-1"));
        QVERIFY(!page(*r).contains("ПС-5"));
        QCOMPARE(r->rows.size(), 1);

        // A range, twice: the same sums.
        ans.clear();
        ans.dismiss();
        // Start 1 and end 5 differ, so the range view opens, with one entry per period written as
        // month/year.
        run(*r, 1, "2024/5A");
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).title, rangeTitle);
        QCOMPARE(r->range.rp, QStringList({"1/2024", "2/2024", "3/2024", "4/2024", "5/2024"}));
        const QString first = page(*r);
        // The middle figure is the sum of the middle totals, 2 + 4 + 6 + 8 + 10 = 30. The other
        // two lie 7.42 below and above it.
        QVERIFY(first.contains("<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>" + s3 + "22.58" + s2 + s3 + "30.00" + s2 + s3 + "37.42" + s2));
        QVERIFY(QString::fromUtf8(TestDir::readAll(HtmlView::pageFileName(rangeTitle))).contains("январь - май 2024 года"));
        ans.dismiss();
        // Running the same range again must give the same page, so nothing is summed twice across
        // runs.
        run(*r, 1, "2024/5A");
        QCOMPARE(page(*r), first);

        // Start after the last period.
        ans.clear();
        ans.press(QMessageBox::Ok);
        // Start 6 lies after end 5, so the same refusal appears as in startAfterEnd.
        run(*r, 6, "2024/5A");
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).text, QString("Начальный месяц больше конечного месяца"));

        // The year's archive last: thirteen periods, those without a file named once.
        ans.clear();
        // The first answer is for the notice of missing files and the dismissal is for the view
        // that follows it.
        ans.press(QMessageBox::Ok).dismiss();
        // The range from 1 to 13 spans thirteen periods. The seven without a file, 6 to 12, are
        // listed in one notice, each with its expected file name.
        run(*r, 1, "2024/13A");
        QCOMPARE(ans.seen().size(), 2);
        const QString notice = ans.seen().at(0).text;
        for (int p = 6; p <= 12; ++p)
            QVERIFY(notice.contains(QStringLiteral("%1/2024 - pbc3_2024.%1A.xml").arg(p)));
        QVERIFY(!notice.contains("5/2024"));
        QCOMPARE(r->range.rp.size(), 13);
        // Index 12 is period 13, whose middle total is 2 × 13 = 26. Index 6 is the missing period
        // 7 and holds an empty string.
        QCOMPARE(r->range.srpot.value(12), QString("26"));
        QCOMPARE(r->range.srpot.value(6), QString());
        // A missing period still gets its row in the table, with all value cells empty.
        QVERIFY(page(*r).contains(s3 + "7/2024" + s2 + s3 + s2 + s3 + s2 + s3 + s2 + s3 + s2));
        QCOMPARE(ans.unexpected(), 0);
    }

    void unknownPrefix()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("abc3_2024.5A.xml", "x"));
        ModalAnswerer ans;
        // The prefix "abc" has no report of its own, so the run raises no box and leaves
        // lastReport empty.
        std::unique_ptr<Readarx> r(browser("abc"));
        run(*r, 5, "2024/5A");
        QCOMPARE(ans.seen().size(), 0);
        QVERIFY(r->lastReport.isEmpty());
    }

    // A gap after a file with large totals: nothing of it is carried over.
    void gapAfterLargeTotals()
    {
        TestDir dir;
        for (int p = 1; p <= 4; ++p)
            QVERIFY(pbcArchive(p, p == 4 ? 1000 : 1));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        ans.dismiss();
        run(*r, 4, "2024/4A");
        // The one-period view of period 4 is run first so that its large values are in memory
        // before the gap.
        QVERIFY(page(*r).contains(s3 + "8000" + s2));
        // Period 2 is removed outright and period 3 becomes a root with no rows, so both count as
        // gaps.
        QVERIFY(QFile::remove("pbc3_2024.2A.xml"));
        QVERIFY(TestDir::writeAll("pbc3_2024.3A.xml", "<?xml version = '1.0' encoding='windows-1251'?><ROOT></ROOT>"));
        ans.clear();
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 1, "2024/4A");
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(ans.seen().at(0).text.contains("2/2024 - pbc3_2024.2A.xml"));
        QVERIFY(ans.seen().at(0).text.contains("3/2024 - pbc3_2024.3A.xml"));
        // Only the periods that were read have a value. The gaps are empty rather than holding
        // 8000 from the earlier view.
        QCOMPARE(r->range.srpot, QStringList({"2", "", "", "8000"}));
        // 6-10 кВ mean: 2 + 0 + 0 + 8000.
        QVERIFY(page(*r).contains("<th><br>6-10 кВ</th>" + s3 + "4001.00" + s2 + s3 + "8002.00" + s2));
    }

    // A truncated file is named by both readers; its rows before the error are shown.
    void truncatedFile()
    {
        TestDir dir;
        QVERIFY(pbcArchive(2));
        const QByteArray bytes = TestDir::readAll("pbc3_2024.2A.xml");
        // The file is cut 12 bytes after the start of "<REZ", so it ends inside the totals element
        // after the rows.
        QVERIFY(TestDir::writeAll("pbc3_2024.2A.xml", bytes.left(bytes.indexOf("<REZ") + 12)));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        // Three Ok answers are queued for the three error boxes, and the dismissal closes the view
        // that still opens afterwards.
        ans.press(QMessageBox::Ok).press(QMessageBox::Ok).press(QMessageBox::Ok).dismiss();
        run(*r, 2, "2024/2A");
        QCOMPARE(ans.seen().size(), 4);
        // Each of the two readers reports the same file under its own name.
        QVERIFY(ans.seen().at(0).text.startsWith(" Ошибка readarx(rdFromXML_pbc) Error READ XML : "));
        QVERIFY(ans.seen().at(0).text.contains("pbc3_2024.2A.xml"));
        QVERIFY(ans.seen().at(1).text.startsWith(" Ошибка readarx(rdFromXmlArx_pbc) Error READ XML : "));
        QVERIFY(ans.seen().at(1).text.contains("pbc3_2024.2A.xml"));
        QVERIFY(ans.seen().at(2).text.contains("pbc3_2024.2A.xml"));
        // Despite the errors the view opens last, showing the row read before the cut.
        QCOMPARE(ans.seen().at(3).className, QString("HtmlView"));
        QVERIFY(page(*r).contains("ПС-2"));
        // The totals could not be read, so the "Всего" row has empty value cells.
        QVERIFY(page(*r).contains("<tr><th colspan=\"3\"><br> Всего: </th>" + s3 + s2));
    }

    // A file removed after the listing: named, and no report.
    void removedBeforeView()
    {
        TestDir dir;
        QVERIFY(pbcArchive(5));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        // The file goes away after the browser has listed it, so its label is still selectable.
        QVERIFY(QFile::remove("pbc3_2024.5A.xml"));
        ans.press(QMessageBox::Ok);
        run(*r, 5, "2024/5A");
        QCOMPARE(ans.seen().size(), 1);
        QVERIFY(ans.seen().at(0).text.contains("pbc3_2024.5A.xml"));
        // The run names the missing file in one box and produces no report.
        QVERIFY(r->lastReport.isEmpty());
        QCOMPARE(ans.unexpected(), 0);
    }

    void bandOfSum()
    {
        double mx = 0, mn = 0;
        // A sum of 10 with 16 gives a band from 8 to 12.
        Readarx::rasMnmx(10, 16, mx, mn);
        QCOMPARE(mx, 12.0);
        QCOMPARE(mn, 8.0);
        // A zero sum gives a zero band at both ends.
        Readarx::rasMnmx(0, 16, mx, mn);
        QCOMPARE(mx, 0.0);
        QCOMPARE(mn, 0.0);
        // 0.125 is exact in binary, so these two lines check that halves round away from zero on
        // both signs.
        QCOMPARE(Readarx::round(0.125, 2), 0.13);
        QCOMPARE(Readarx::round(-0.125, 2), -0.13);
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestReadarx in order.
QTEST_MAIN(TestReadarx)
#include "tst_readarx.moc"
