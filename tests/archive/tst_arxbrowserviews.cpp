// The browser's "За период" for the line modules, auxiliary consumption and
// auxiliary needs: both reports of each, the page file each one writes, gaps
// in a range after a period with large values, and the sne reader's message.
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

// Reads the page file that HtmlView writes under the given title. If the file cannot be opened it
// returns an empty string, so a later contains check fails instead of throwing.
QString pageFile(const QString &title)
{
    QFile f(HtmlView::pageFileName(title));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The totals of an auxiliary-needs archive; snesr as given.
Attrs sneRez(const QString &snesr)
{
    // Ten components get the distinct values 1 to 10, and snesr takes the caller's value. A range
    // test can then follow snesr alone.
    return {{"wo", "1"}, {"wopu", "2"}, {"wtr", "3"}, {"wb", "4"}, {"wot", "5"}, {"wz", "6"},
            {"wob", "7"}, {"wbb", "8"}, {"wsk", "9"}, {"wupr", "10"}, {"snesr", snesr}};
}

} // namespace

class TestArxBrowserViews : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first slot, so each later archiveView lookup finds the process globals
    // set up.
    void initTestCase() { core::initProcessGlobals(); }

    // Each module's read-archive browser shows one period and a range.
    void bothReports_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("rowCell");   // a ROW attribute shown as stored
        QTest::addColumn<QString>("periodHead");
        QTest::addColumn<QString>("rangeHead");
        // Every line module shares this range head, where the period cell spans two columns. ptsne
        // and sne each have their own head.
        const QString line = "<th rowspan=\"2\" colspan=\"2\">Расчетный период</th>";
        QTest::newRow("ptuvl") << "ptuvl" << "NAMES" << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>" << line;
        QTest::newRow("ptukl") << "ptukl" << "NAMES" << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>" << line;
        QTest::newRow("pk") << "pk" << "NAME" << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">   Линия   </th>" << line;
        QTest::newRow("pg") << "pg" << "NAMES" << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">     Линия     </th>" << line;
        QTest::newRow("ptsne") << "ptsne" << "NAME" << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th>"
                               << "<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">Расход электроэнергии, ";
        // sne has an empty rowCell, so its files hold totals only and the row check below is
        // skipped.
        QTest::newRow("sne") << "sne" << "" << "<th>N п/п</th><th>   Составляющая потерь   </th>"
                             << "<th>Расчетный период</th><th>Потери электроэнергии,тыс.кВтч<br> Среднее значение</th>";
    }
    void bothReports()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, rowCell);
        QFETCH(QString, periodHead);
        QFETCH(QString, rangeHead);
        TestDir dir;
        // sne needs the component totals of sneRez. Every other prefix takes its totals from the
        // fixture's rezOf.
        const Attrs rez = prefix == "sne" ? sneRez("12.5") : rezOf("1", "2", "3", "");
        // An empty rowCell writes no ROW. Otherwise it writes one row whose name attribute is the
        // module's own (NAMES or NAME) and whose DW1 is 2.00.
        const QVector<Attrs> rows = rowCell.isEmpty() ? QVector<Attrs>{}
                                                      : QVector<Attrs>{{{rowCell, "Объект-1"}, {"DW1", "2.00"}}};
        // Writes periods 1 and 2 of 2024 with file code 3. For "pk" these are pk3_2024.1A.xml and
        // pk3_2024.2A.xml.
        for (int p = 1; p <= 2; ++p)
            QVERIFY(writeArx(QStringLiteral("%1%2_2024.%3A.xml").arg(prefix).arg(3).arg(p), rows, &rez));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(prefix));
        // Queues the dismissal of the page window that the run opens.
        ans.dismiss();
        // The first period and the last archive are the same, so this is the one-period report of
        // February.
        run(*r, 2, "2024/2A");
        // On failure, the first 200 characters of the page are printed.
        QVERIFY2(page(*r).startsWith(periodHead), qPrintable(page(*r).left(200)));
        if (!rowCell.isEmpty())
            QVERIFY(page(*r).contains(s3 + "Объект-1" + s2));
        // title names the page file of a one-period report, and rangeTitle names the page file of
        // a range. Both are checked below.
        const core::ArchiveView &v = *core::archiveView(prefix);
        QVERIFY(pageFile(v.title).contains("февраль 2024 года"));
        // Drops what the first run recorded, so the checks that follow concern the range run
        // alone.
        ans.clear();
        ans.dismiss();
        // The first period 1 is now before the last archive, February, so the run builds the
        // January to February range.
        run(*r, 1, "2024/2A");
        QVERIFY2(page(*r).startsWith(rangeHead), qPrintable(page(*r).left(200)));
        QVERIFY(pageFile(v.rangeTitle).contains("январь - февраль 2024 года"));
        QCOMPARE(ans.unexpected(), 0);
    }

    // The caption names the period of the shown archive, the year too.
    void sneYearCaption()
    {
        TestDir dir;
        const Attrs rez = sneRez("7");
        // Period 13 of 2024, written with totals only.
        QVERIFY(writeArx("sne3_2024.13A.xml", {}, &rez));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("sne", 4));
        ans.dismiss();
        run(*r, 13, "2024/13A");
        // For period 13 the caption reads "год 2024 года".
        QVERIFY(pageFile(core::archiveView("sne")->title).contains("год 2024 года"));
    }

    // A missing period after one with large values: its label, nothing
    // carried over, named in one notice.
    void gapAfterLargeValues_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("ptsne") << "ptsne";
        QTest::newRow("sne") << "sne";
    }
    void gapAfterLargeValues()
    {
        QFETCH(QString, prefix);
        TestDir dir;
        const bool sne = prefix == "sne";
        // For sne, snesr carries the value. For ptsne, consumption and the three loss totals carry
        // it and sdw21 stays 0, so the range sums are plain.
        auto rez = [sne](const QString &v) {
            return sne ? sneRez(v)
                       : Attrs{{"ssn", v}, {"sdw", v}, {"sdwmn", v}, {"sdwmx", v}, {"sdw21", "0"}, {"ssn_6", v}};
        };
        // The large value goes to period 4. Periods 1 and 3 get 10.5 and 20, whose sum is 30.50.
        const Attrs big = rez("90000"), a1 = rez("10.5"), a3 = rez("20");
        QVERIFY(writeArx(prefix + "3_2024.4A.xml", {}, &big));
        QVERIFY(writeArx(prefix + "3_2024.1A.xml", {}, &a1));
        QVERIFY(writeArx(prefix + "3_2024.3A.xml", {}, &a3));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(prefix));
        ans.dismiss();
        // Viewing period 4 first loads 90000 into the browser before the range is built.
        run(*r, 4, "2024/4A");
        QVERIFY(page(*r).contains("90000"));
        // With period 4 removed and period 2 rewritten as a ROOT with no REZ, the range 1 to 3 has
        // a gap in its middle.
        QVERIFY(QFile::remove(prefix + "3_2024.4A.xml"));
        QVERIFY(TestDir::writeAll(prefix + "3_2024.2A.xml", "<?xml version = '1.0' encoding='windows-1251'?><ROOT></ROOT>"));
        ans.clear();
        // Ok answers the notice that names the gap, and dismiss answers the page window.
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 1, "2024/3A");
        QCOMPARE(ans.seen().size(), 2);
        // The notice names the gap period and its file together, as "2/2024 -
        // <prefix>3_2024.2A.xml".
        QVERIFY(ans.seen().at(0).text.contains("2/2024 - " + prefix + "3_2024.2A.xml"));
        // None of the 90000 seen earlier reaches the gap period or the sums.
        QVERIFY(!page(*r).contains("90000"));
        if (sne) {
            // sne keeps each period's snesr as stored, with an empty entry for the gap. The total
            // is 10.5 + 20 = 30.50.
            QCOMPARE(r->range.srpot, QStringList({"10.5", "", "20"}));
            QVERIFY(page(*r).endsWith("<tr><th><br>ВСЕГО:</th>" + s3 + "30.50" + s2));
        } else {
            // For ptsne, rasx keeps consumption as stored, while srpot is formatted to two
            // decimals and gives the gap 0.00.
            QCOMPARE(r->range.rasx, QStringList({"10.5", "", "20"}));
            QCOMPARE(r->range.srpot, QStringList({"10.50", "0.00", "20.00"}));
            // The 6-20 kV row sums ssn_6 over the periods: 10.5 + 20 = 30.50.
            QVERIFY(page(*r).contains("6-20 кВ </td>" + s3 + "30.50" + s2));
        }
    }

    // Two periods whose totals are 1e308 (or -1e308): the range sum is no
    // number, the report stops with the files named and no page is written.
    void rangeOverflowStops_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("total"); // every total of the archive
        QTest::addColumn<QString>("count"); // its quantity, ssn
        // Each of the twelve prefixes gets one row whose values add up above the largest double
        // and one whose values add up below the lowest.
        for (const char *p : {"pbc", "pirm", "pshr", "ptr", "ptdgr", "pit", "ptuvl", "ptukl", "pk", "pg", "ptsne",
                              "sne"}) {
            // 1e308 + 1e308 overflows to infinity, which is not a finite number.
            QTest::newRow(p) << QString::fromLatin1(p) << QStringLiteral("1e308") << QStringLiteral("1e308");
            QTest::newRow(qPrintable(QString::fromLatin1(p) + QStringLiteral(", below the lowest number")))
                << QString::fromLatin1(p) << QStringLiteral("-1e308") << QStringLiteral("-1e308");
        }
        // Only the summed quantity goes below the lowest number: its cell
        // alone would show "-inf".
        for (const char *p : {"ptr", "ptdgr", "pit"})
            QTest::newRow(qPrintable(QString::fromLatin1(p) + QStringLiteral(", quantity below the lowest number")))
                << QString::fromLatin1(p) << QStringLiteral("1") << QStringLiteral("-1e308");
    }
    void rangeOverflowStops()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, total);
        QFETCH(QString, count);
        TestDir dir;
        const core::ArchiveView *v = core::archiveView(prefix);
        QVERIFY(v);
        Attrs rez;
        // Every total the view reads gets the total value, except ssn, which gets count. In a
        // "quantity below" row the totals are 1 each, and ssn sums to -2e308, which is -inf.
        for (const QString &n : v->rezNames)
            rez << qMakePair(n, n == QLatin1String("ssn") ? count : total);
        const QString f1 = prefix + "3_2024.1A.xml", f2 = prefix + "3_2024.2A.xml";
        QVERIFY(writeArx(f1, {}, &rez));
        QVERIFY(writeArx(f2, {}, &rez));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(prefix));
        // Only an Ok is queued: the report stops, so no page window is expected.
        ans.press(QMessageBox::Ok);
        run(*r, 1, "2024/2A");
        // Exactly one dialog may appear. On failure the answerer's summary is printed.
        QVERIFY2(ans.unexpected() == 0 && ans.seen().size() == 1, qPrintable(ans.summary()));
        QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
        const QString text = ans.seen().at(0).text;
        // Both files are named, in period order and joined by ", ".
        QVERIFY2(text.startsWith("Сумма за периоды по архивным файлам " + f1 + ", " + f2 +
                                 " не является конечным числом ("),
                 qUtf8Printable(text));
        QVERIFY2(text.endsWith("): значения слишком велики. Отчет не сформирован."), qUtf8Printable(text));
        // No range page file is written under rangeTitle.
        QVERIFY(!QFile::exists(HtmlView::pageFileName(v->rangeTitle)));
        QVERIFY(!page(*r).contains("inf"));
    }

    // The sne totals reader keeps its own message and names the file.
    void sneXmlError()
    {
        TestDir dir;
        // The document ends without closing ROOT, so the read fails after REZ has been seen.
        QVERIFY(TestDir::writeAll("sne3_2024.5A.xml",
                                  "<?xml version = '1.0' encoding='windows-1251'?><ROOT><REZ  wo= '1' snesr= '2' />"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("sne"));
        // Ok answers the reader's error and dismiss answers the page window, which still opens.
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 5, "2024/5A");
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(ans.seen().at(0).text.startsWith(" Ошибка readarx rdFromXmlArx_sne  Error READ XML : "));
        QVERIFY(ans.seen().at(0).text.contains("sne3_2024.5A.xml"));
        // The second dialog is the page window itself.
        QCOMPARE(ans.seen().at(1).className, QString("HtmlView"));
        // The snesr value 2, read before the error, still reaches the Всего row.
        QVERIFY(page(*r).contains("<tr><td> </td><td>Всего" + s3 + "2" + s2));
    }
};

// QTEST_MAIN starts a full application object, which the browser's widgets require.
QTEST_MAIN(TestArxBrowserViews)
#include "tst_arxbrowserviews.moc"
