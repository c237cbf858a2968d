// The archive views of the auxiliary-consumption module (consumption by
// metered side and level, plain range sums) and of the auxiliary-needs
// dialog (the normative components of a period).
#include "arxcells.h"
#include "core/archiveview.h"
#include "core/globals.h"
#include "core/tablefile.h"
#include "ptsne_desc.h"
#include "testdir.h"

#include <QtTest>

namespace {

const core::ArchiveView &ptsneView()
{
    // Dereferenced without a check: the ptsne view is looked up after initTestCase has run.
    return *core::archiveView("ptsne");
}

QStringList ptsneRow(const QString &side, const QString &w)
{
    // Nine cells in file order: the side is the fourth and the consumption w is the seventh.
    return {"ПС-1", "10", "ТМ-100", side, "0.5", "0.3", w, "35", "0"};
}

} // namespace

class TestAuxViews : public QObject
{
    Q_OBJECT
private slots:
    // Sets up the process globals before any archive view is looked up.
    void initTestCase() { core::initProcessGlobals(); }

    // The module's own archive writer: a row's consumption cells by its side.
    void consumptionBySide_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("w");
        QTest::addColumn<QStringList>("cells");  // columns 8 to 10
        // On НН the ninth column is w plus 5.5, the first value passed to the writer below: 200 +
        // 5.5 = 205.50. The other two columns show w as stored.
        QTest::newRow("НН") << "НН" << "200" << QStringList{"200", "205.50", "200"};
        // On ВН the tenth column is w less 5.5: 200 - 5.5 = 194.50.
        QTest::newRow("ВН") << "ВН" << "200" << QStringList{"200", "200", "194.50"};
        // An empty side and any side other than НН are handled like ВН.
        QTest::newRow("empty side") << "" << "200" << QStringList{"200", "200", "194.50"};
        QTest::newRow("other side") << "СН" << "200" << QStringList{"200", "200", "194.50"};
        // The comma is read as a decimal point, so 200.5 + 5.5 = 206.00. The unchanged cells keep
        // "200,5" as stored.
        QTest::newRow("comma on НН") << "НН" << "200,5" << QStringList{"200,5", "206.00", "200,5"};
        QTest::newRow("comma on ВН") << "ВН" << "200,5" << QStringList{"200,5", "200,5", "195.00"};
        // A non-number counts as 0, so the derived cell is 0 - 5.5 = -5.50, while the others echo
        // "абв".
        QTest::newRow("no number") << "ВН" << "абв" << QStringList{"абв", "абв", "-5.50"};
    }
    void consumptionBySide()
    {
        QFETCH(QString, side);
        QFETCH(QString, w);
        QFETCH(QStringList, cells);
        TestDir dir;
        const core::ModuleDesc &m = ptsnedesc::desc();
        // Thirty-one zero totals, so only the row's own figures matter here.
        QVector<double> rez(31, 0.0);
        // Writes through the module's own writer, with file code 3, period 5, year 2024, the
        // single row, and per-row figures 5.5, 4 and 7.
        QVERIFY(core::writeArchiveFile("ptsne3_2024.5A.xml",
                                       core::archiveFileBytes(m, 3, 5, 2024, core::savedRows(m, {ptsneRow(side, w)}),
                                                              {5.5}, {4}, {7}, rez)));
        const core::ArchiveView &v = ptsneView();
        const core::ArchiveFile a = core::readArchiveFile("ptsne3_2024.5A.xml", v.rowAttrs, v.rezNames);
        QVERIFY(a.xmlError.isEmpty());
        QVERIFY(a.haveRez);
        QCOMPARE(a.rows.size(), 1);
        // The cells of the single ROW line: the row number followed by fourteen columns.
        const QStringList shown = cellsAfter(core::archivePeriodRows(v, a.rows, a.rez), "<tr>\n");
        QCOMPARE(shown.size(), 15);
        // The fifth and sixth stored values, "0.5" and "0.3", appear on the page in swapped order.
        QCOMPARE(shown.mid(0, 7), (QStringList{"1", "ПС-1", "10", "ТМ-100", side, "0.3", "0.5"}));
        QCOMPARE(shown.mid(7, 3), cells);
        // The per-row figures passed as 5.5, 4 and 7 show to two decimals as 4.00, 5.50, 7.00,
        // matching the мин., средн., макс. header.
        QCOMPARE(shown.mid(10), (QStringList{"35", "0", "4.00", "5.50", "7.00"}));
    }

    // No ROW: the headers, three summaries, the consumption row and four
    // level rows, with their figures from the totals.
    void summaries()
    {
        TestDir dir;
        const core::ModuleDesc &m = ptsnedesc::desc();
        QVector<double> rez;
        // Named totals get the values below and every other result name gets 0. An unexpected
        // figure on the page would therefore stand out.
        for (const QString &n : ptsnedesc::resultNames())
            rez << (n == "ssn" ? 100 : n == "sdw" ? 6 : n == "sdwmn" ? 5 : n == "sdwmx" ? 7 : n == "ssn1" ? 40
                  : n == "sdw11" ? 2 : n == "ssn2" ? 60 : n == "sdw21" ? 4 : n == "ssn_6" ? 10.25
                  : n == "ptsnemn6" ? 1 : n == "ptsne6" ? 1.5 : n == "ptsnemx6" ? 2 : 0);
        QVERIFY(core::writeArchiveFile("ptsne3_2024.5A.xml",
                                       core::archiveFileBytes(m, 3, 5, 2024, {}, {}, {}, {}, rez)));
        const core::ArchiveView &v = ptsneView();
        const core::ArchiveFile a = core::readArchiveFile("ptsne3_2024.5A.xml", v.rowAttrs, v.rezNames);
        QVERIFY(a.haveRez);
        const QStringList page = core::archivePeriodRows(v, a.rows, a.rez);
        QVERIFY(page.at(0).startsWith("<th rowspan=\"2\">N п/п</th>"));
        QVERIFY(page.at(0).contains("<th colspan=\"3\">Расход на с/н, тыс.кВт.ч</th>"));
        QCOMPARE(page.at(1), QString("<tr><th>по счетч.</th><th>с уч. ТСН</th><th>без ТСН.</th><th>мин.</th>"
                                     "<th>средн.</th><th>макс.</th>"));
        // With no rows written, no ROW line appears.
        QVERIFY(!page.contains("<tr>\n"));
        // 96.00 and 94.00 agree with 40.00 + 56.00 and 38.00 + 56.00, the figures of the two ТСН
        // rows below. The last three cells are sdwmn, sdw and sdwmx: 5, 6, 7.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"5\" ><br>Сумм. расход"),
                 (QStringList{"|", "|", "96.00", "100.00", "94.00", "|", "5.00", "6.00", "7.00"}));
        QVERIFY(page.contains("<td> </td><td> </td>"));
        // 38.00 matches ssn1 40 less sdw11 2. sdw11 alone shows in the middle loss cell.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"5\"><br>В том числе:     по ТСН"),
                 (QStringList{"|", "|", "40.00", "40.00", "38.00", "|", "0.00", "2.00", "0.00"}));
        // 56.00 matches ssn2 60 less sdw21 4. It appears in both the first and third consumption
        // cells.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"5\"><br>                       по ТСН"),
                 (QStringList{"|", "|", "56.00", "60.00", "56.00", "|", "0.00", "4.00", "0.00"}));
        QVERIFY(page.contains("<td></td><td></td>"));
        // This row shows only ssn, as 100.00.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"5\"><br>Расход на с/нужды"),
                 (QStringList{"|", "|", "|", "100.00", "|", "|", "|", "|", "|", "|"}));
        // The level consumption and its losses as stored.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"5\" rowspan=\"4\" ><br> - отнесенный к напряжению </td>"),
                 (QStringList{"|", "|", "10.25", "|", "|", "|", "1", "1.5", "2"}));
        // A level with nothing stored shows 0.00 consumption. Its losses show "0", without
        // decimals, unlike the formatted consumption.
        QCOMPARE(cellsAfter(page, "<tr><td><br> 220 кВ </td>"),
                 (QStringList{"|", "|", "0.00", "|", "|", "|", "0", "0", "0"}));
        QCOMPARE(page.last(), s2);
    }

    // A level consumption on an exact half rounds away from zero.
    void levelHalf_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.125") << "0.125" << "0.13";
        QTest::newRow("-0.125") << "-0.125" << "-0.13";
        QTest::newRow("no number") << "x" << "0.00";
    }
    void levelHalf()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Neither a file nor rows are used: the period rows are built straight from a single
        // stored ssn_35.
        const QStringList page = core::archivePeriodRows(ptsneView(), {}, hashOf({{"ssn_35", stored}}));
        // value(2) is the third cell after the label, the level consumption. value returns an
        // empty string if the row is short, so the comparison fails rather than crashes.
        QCOMPARE(cellsAfter(page, "<tr><td><br> 35 кВ </td>").value(2), shown);
    }

    // Plain sums, no loss band; a missing period shows its label, an empty
    // consumption and 0.00, and adds nothing, after a period with large values.
    void ptsneRange()
    {
        const core::ArchiveView &v = ptsneView();
        const QHash<QString, QString> big = hashOf({{"ssn", "900000"}, {"sdwmn", "90000"}, {"sdw", "90000"},
                                                    {"sdwmx", "90000"}, {"sdw21", "9000"}, {"ssn_6", "9000"}});
        const QHash<QString, QString> p1 = hashOf({{"ssn", "100"}, {"sdw21", "4"}, {"sdwmn", "9"}, {"sdw", "10"},
                                                   {"sdwmx", "11"}, {"ssn_6", "60"}, {"ptsnemn6", "1"},
                                                   {"ptsne6", "2"}, {"ptsnemx6", "3"}});
        const QHash<QString, QString> p2 = hashOf({{"ssn", "200"}, {"sdw21", "6"}, {"sdwmn", "18"}, {"sdw", "20"},
                                                   {"sdwmx", "22"}, {"ssn_6", "40"}, {"ptsnemn6", "1"},
                                                   {"ptsne6", "2"}, {"ptsnemx6", "3"}});
        // The large period goes into a separate range. The range under test must show nothing of
        // it.
        core::ArchiveRange seen;
        core::addRangePeriod(seen, v, 1, "2024", &big);
        core::ArchiveRange range;
        core::addRangePeriod(range, v, 2, "2024", &p1);
        // A null totals pointer marks a missing period.
        core::addRangePeriod(range, v, 3, "2024", nullptr);
        core::addRangePeriod(range, v, 4, "2024", &p2);
        const QStringList page = core::archiveRangeRows(v, range);
        QCOMPARE(page.at(0), QString("<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">Расход "
                                     "электроэнергии, <br>тыс.кВтч</th><th colspan=\"3\">Потери "
                                     "электроэнергии,тыс.кВтч</th>"));
        // The period row keeps consumption as stored, "100", and formats the three losses to two
        // decimals.
        QCOMPARE(cellsAfter(page, "<tr>\n"), (QStringList{"2/2024", "100", "9.00", "10.00", "11.00"}));
        // The gap row shows its label, an empty consumption, and 0.00 for each loss.
        QCOMPARE(page.mid(page.indexOf("3/2024") - 2, 14),
                 (QStringList{"<tr>\n", s3, "3/2024", s2, s3, "", s2, s3, "0.00", s2, s3, "0.00", s2, s3}));
        // Metered sums subtract sdw21 per period: (100 - 4) + (200 - 6) = 290.00. The losses are
        // plain sums: 9 + 18, 10 + 20, 11 + 22.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"1\"  >Суммарный расход по счетчикам на ТСН </td>"),
                 (QStringList{"290.00", "27.00", "30.00", "33.00"}));
        // With losses included, consumption is the plain sum of ssn: 100 + 200 = 300.00.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"1\"  >Суммарный расход с учетом потерь в ТСН </td>"),
                 (QStringList{"300.00", "27.00", "30.00", "33.00"}));
        // ssn_6 sums to 60 + 40 = 100.00. Each loss is 1 + 1, 2 + 2 and 3 + 3.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"1\"  >Расход на собственные нужды, <br> отнесенные к "
                                  "напряжению          6-20 кВ </td>"),
                 (QStringList{"100.00", "2.00", "4.00", "6.00"}));
        // A level stored in no period shows 0.00 in every cell.
        QCOMPARE(cellsAfter(page, "<tr><td colspan=\"1\"  >Расход на собственные нужды, <br> отнесенные к "
                                  "напряжению          220 кВ </td>"),
                 (QStringList{"0.00", "0.00", "0.00", "0.00"}));
        QCOMPARE(v.rangeTitle, QString("Архив расхода электроэнергии на собсвенные нужды ПС и потерь в ТСН"));
    }

    // The metered consumption of a range: on an exact half away from zero.
    void ptsneRangeHalf()
    {
        const core::ArchiveView &v = ptsneView();
        // 0.375 - 0.25 = 0.125, which lies exactly on a half and is shown as 0.13.
        const QHash<QString, QString> p = hashOf({{"ssn", "0.375"}, {"sdw21", "0.25"}});
        core::ArchiveRange range;
        core::addRangePeriod(range, v, 1, "2024", &p);
        QCOMPARE(cellsAfter(core::archiveRangeRows(v, range),
                            "<tr><td colspan=\"1\"  >Суммарный расход по счетчикам на ТСН </td>")
                     .value(0),
                 QString("0.13"));
    }

    // The auxiliary-needs archive as its dialog writes it: the REZ only.
    void sneComponents()
    {
        TestDir dir;
        // wopu is left out, so row 1.1 is expected to be empty.
        Attrs rez{{"wo", "1.5"}, {"wtr", "2"}, {"wb", "3.1"}, {"wot", "3.2"}, {"wz", "3.3"},
                  {"wob", "3"}, {"wbb", "4"}, {"wsk", "5"}, {"wupr", "6"}, {"snesr", "21.5"}};
        QVERIFY(writeArx("sne3_2024.13A.xml", {}, &rez));
        const core::ArchiveView &v = *core::archiveView("sne");
        // sne has no ROW attributes: its archive is the REZ alone.
        QVERIFY(v.rowAttrs.isEmpty());
        const core::ArchiveFile a = core::readArchiveFile("sne3_2024.13A.xml", v.rowAttrs, v.rezNames);
        QVERIFY(a.haveRez);
        const QStringList page = core::archivePeriodRows(v, a.rows, a.rez);
        QCOMPARE(page.at(0), QString("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>"));
        const QStringList frags{"<tr><td>1.</td>", "<tr><td>1.1</td>", "<tr><td>2.</td>", "<tr><td>3.</td>",
                                "<tr><td>3.1</td>", "<tr><td>3.2</td>", "<tr><td>3.3</td>", "<tr><td>4.</td>",
                                "<tr><td>5.</td>", "<tr><td>6.</td>", "<tr><td> </td><td>Всего"};
        // One value for each component in the order of the fragments above. The empty string
        // belongs to the absent wopu.
        const QStringList values{"1.5", "", "2", "3", "3.1", "3.2", "3.3", "4", "5", "6", "21.5"};
        // One header, eleven rows of four entries each (the opening cell and the three value
        // entries), and a closing entry.
        QCOMPARE(page.size(), 1 + 11 * 4 + 1);
        for (int i = 0; i < 11; ++i) {
            QVERIFY2(page.at(1 + 4 * i).startsWith(frags.at(i)), qPrintable(page.at(1 + 4 * i)));
            QCOMPARE(page.mid(2 + 4 * i, 3), (QStringList{s3, values.at(i), s2}));
        }
        QCOMPARE(page.last(), QString("</tr>\n"));
        QCOMPARE(v.title, QString("Нормативный расход электроэнергии на собственные нужды подстанций "));
    }

    void sneRange()
    {
        const core::ArchiveView &v = *core::archiveView("sne");
        const QHash<QString, QString> big = hashOf({{"snesr", "999999"}});
        const QHash<QString, QString> p1 = hashOf({{"snesr", "10.5"}});
        const QHash<QString, QString> p2 = hashOf({{"snesr", "20"}});
        core::ArchiveRange seen;
        core::addRangePeriod(seen, v, 1, "2024", &big);
        core::ArchiveRange range;
        core::addRangePeriod(range, v, 2, "2024", &p1);
        core::addRangePeriod(range, v, 3, "2024", nullptr);
        core::addRangePeriod(range, v, 4, "2024", &p2);
        const QStringList page = core::archiveRangeRows(v, range);
        // The whole page is compared. The gap keeps an empty cell, the total is 10.5 + 20 = 30.50,
        // and 999999 from the other range appears nowhere.
        QCOMPARE(page, (QStringList{"<th>Расчетный период</th><th>Потери электроэнергии,тыс.кВтч<br> Среднее значение</th>",
                                    "<tr><td align='center'><br>2/2024</td>", s3, "10.5", s2,
                                    "<tr><td align='center'><br>3/2024</td>", s3, "", s2,
                                    "<tr><td align='center'><br>4/2024</td>", s3, "20", s2,
                                    "<tr><th><br>ВСЕГО:</th>", s3, "30.50", s2}));
        QCOMPARE(v.rangeTitle, QString("Архив расхода электроэнергии на собственные нужды подстанций "));
    }
};

// No widgets are used here, so a core application is enough.
QTEST_GUILESS_MAIN(TestAuxViews)
#include "tst_auxviews.moc"
