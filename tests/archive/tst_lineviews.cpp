// The archive views of the four line modules: files written by each module's
// own archive writer read back and shown, their total and level rows, and the
// line range variant (the period cell over two columns, no quantity).
#include "arxcells.h"
#include "core/archiveview.h"
#include "core/globals.h"
#include "core/tablefile.h"
#include "pg_desc.h"
#include "pk_desc.h"
#include "ptukl_desc.h"
#include "ptuvl_desc.h"
#include "testdir.h"

#include <QtTest>

namespace {

// Any prefix other than the first three falls back to the pg description.
const core::ModuleDesc &descOf(const QString &prefix)
{
    if (prefix == "ptuvl")
        return ptuvldesc::desc();
    if (prefix == "ptukl")
        return ptukldesc::desc();
    if (prefix == "pk")
        return pkdesc::desc();
    return pgdesc::desc();
}

} // namespace

class TestLineViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void periodPage_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("cells");    // the module's table row, file order
        QTest::addColumn<QStringList>("shown");    // the page row, report order
        QTest::addColumn<QString>("headStart");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("levelSpan");
        QTest::addColumn<QString>("title");

        // The three loss cells come from the per-row figures passed as 0.37, 0.3 and 0.45. They
        // show as 0.30, 0.37, 0.45 under мин., средн., макс.
        QTest::newRow("ptuvl") << "ptuvl" << QStringList{"ВЛ-1", "110", "12", "3", "4", "5"}
                               << QStringList{"1", "ВЛ-1", "110", "12", "3", "4", "5", "0.30", "0.37", "0.45"}
                               << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>"
                                  "<th rowspan=\"2\">U ном.<br>сети,кВ</th><th rowspan=\"2\">Длина<br>линий,км</th>"
                                  "<th rowspan=\"2\">Влажные<br>осадки,%</th><th rowspan=\"2\">Туман<br>,%</th>"
                                  "<th rowspan=\"2\">Откл.<br>дней</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"
                               << "<tr><th colspan=\"7\"> <br> Всего: </th>" << 5
                               << "Потери электроэнергии от токов утечки по изоляторам ВЛ";
        QTest::newRow("ptukl") << "ptukl" << QStringList{"КЛ-1", "10", "95", "2", "1"}
                               << QStringList{"1", "КЛ-1", "10", "95", "2", "1", "0.30", "0.37", "0.45"}
                               << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>"
                                  "<th rowspan=\"2\">U ном.<br>сети,кВ</th><th rowspan=\"2\">Сечение<br>мм в кв.</th>"
                               << "<tr><th colspan=\"6\"> <br> Всего: </th>" << 4
                               << "Потери электроэнергии в изоляции кабельных линий ";
        // The last two file cells, "3" and "110ст", appear swapped on the page.
        QTest::newRow("pk") << "pk" << QStringList{"ВЛ-2", "110", "240", "30", "2", "10", "20", "5", "3", "110ст"}
                            << QStringList{"1", "ВЛ-2", "110", "240", "30", "2", "10", "20", "5", "110ст", "3",
                                           "0.30", "0.37", "0.45"}
                            << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">   Линия   </th>"
                               "<th rowspan=\"2\">Uраб.сети,<br>кВ</th>"
                            << "<tr><th colspan=\"11\"><br> Всего: </th>" << 9 << "Потери электроэнергии на корону ВЛ";
        QTest::newRow("pg") << "pg" << QStringList{"ВЛ-3", "3xАС-120", "15", "10", "110", "200"}
                            << QStringList{"1", "ВЛ-3", "3xАС-120", "15", "10", "110", "200", "0.30", "0.37", "0.45"}
                            << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">     Линия     </th>"
                               "<th rowspan=\"2\">Число проводов и<br> сечение</th>"
                            << "<tr><th colspan=\"7\"> <br> Всего: </th>" << 5 << "Потери электроэнергии на плавку гололеда";
    }
    void periodPage()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, shown);
        QFETCH(QString, headStart);
        QFETCH(QString, total);
        QFETCH(int, levelSpan);
        QFETCH(QString, title);
        TestDir dir;
        const core::ModuleDesc &m = descOf(prefix);
        QVector<double> rez;
        // Fifteen totals, 0.5, 1.5 and so on up to 14.5, so each shown cell reveals which total it
        // came from.
        for (int i = 0; i < 15; ++i)
            rez << 0.5 + i;
        const QString file = prefix + "3_2024.5A.xml";
        QVERIFY(core::writeArchiveFile(file, core::archiveFileBytes(m, 3, 5, 2024, core::savedRows(m, {cells}),
                                                                    {0.37}, {0.3}, {0.45}, rez)));
        const core::ArchiveView *v = core::archiveView(prefix);
        QVERIFY(v);
        QCOMPARE(v->title, title);
        // The line modules keep no ssn quantity total.
        QVERIFY(!v->rezNames.contains("ssn"));
        const core::ArchiveFile a = core::readArchiveFile(file, v->rowAttrs, v->rezNames);
        QVERIFY(a.xmlError.isEmpty());
        QCOMPARE(a.rows.size(), 1);
        const QStringList page = core::archivePeriodRows(*v, a.rows, a.rez);
        QVERIFY2(page.at(0).startsWith(headStart), qPrintable(page.at(0)));
        QCOMPARE(page.at(1), QString("<tr><th>мин.</th><th>средн.</th><th>макс.</th>"));
        QCOMPARE(cellsAfter(page, "<tr>\n"), shown);
        // The total row: "Всего:" over the columns before the losses and three cells.
        QCOMPARE(cellsAfter(page, total), (QStringList{"1.5", "0.5", "2.5"}));
        // The level block begins ten entries after the start of the total row. Its label spans
        // levelSpan columns, two fewer than the total row's colspan (7 and 5 for ptuvl).
        QCOMPARE(page.at(page.indexOf(total) + 10), QString("<tr><th colspan=\"%1\" rowspan=\"4\" ><br>В том числе потери, "
                                                            "отнесенные к уровню :</th><th colspan=\"2\"><br>6-10 кВ</th>")
                                                        .arg(levelSpan));
        // The 220 kV row takes the last three totals in the same order as the total row: 13.5,
        // 12.5, 14.5.
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"2\"><br>           220 кВ"), (QStringList{"13.5", "12.5", "14.5"}));
    }

    void missingAttribute()
    {
        TestDir dir;
        Attrs rez = rezOf("1", "2", "3", "");
        // One attribute of the view is missing from this row. Its cell is empty on the page and
        // the rest shift nowhere.
        QVERIFY(writeArx("ptuvl3_2024.5A.xml", {{{"NAMES", "ВЛ"}, {"UNOM", "35"}, {"K", "1"}, {"TD", "2"},
                                                 {"OTKL", "0"}, {"DW1", "1.00"}, {"DWMN1", "0.50"}, {"DWMX1", "1.50"}}},
                         &rez));
        const core::ArchiveView &v = *core::archiveView("ptuvl");
        const core::ArchiveFile a = core::readArchiveFile("ptuvl3_2024.5A.xml", v.rowAttrs, v.rezNames);
        QCOMPARE(cellsAfter(core::archivePeriodRows(v, a.rows, a.rez), "<tr>\n"),
                 (QStringList{"1", "ВЛ", "35", "1", "2", "", "0", "0.50", "1.00", "1.50"}));
    }

    void range_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("rangeTitle");
        QTest::newRow("ptuvl") << "ptuvl" << "Архив потерь электроэнергии от токов утечки по изоляторам ВЛ";
        QTest::newRow("ptukl") << "ptukl" << "Архив потерь электроэнергии в изоляции кабельных линий";
        QTest::newRow("pk") << "pk" << "Архив потерь электроэнергии на корону ВЛ";
        QTest::newRow("pg") << "pg" << "Архив потерь электроэнергии на плавку гололеда ";
    }
    void range()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, rangeTitle);
        const core::ArchiveView &v = *core::archiveView(prefix);
        QCOMPARE(v.rangeTitle, rangeTitle);
        // A quantity in the file is neither shown nor summed.
        const QHash<QString, QString> r1 = hashOf(rezOf("9", "10", "11", "7"));
        const QHash<QString, QString> r2 = hashOf(rezOf("18", "20", "22", "7"));
        core::ArchiveRange range;
        core::addRangePeriod(range, v, 4, "2024", &r1);
        // The missing period shows its label over two columns with three empty cells.
        core::addRangePeriod(range, v, 5, "2024", nullptr);
        core::addRangePeriod(range, v, 6, "2024", &r2);
        const QStringList page = core::archiveRangeRows(v, range);
        QCOMPARE(page.at(0), QString("<th rowspan=\"2\" colspan=\"2\">Расчетный период</th>"
                                     "<th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th>"));
        QCOMPARE(cellsAfter(page, "<tr><td align='center' colspan=\"2\" ><br>4/2024</td>"),
                 (QStringList{"9", "10", "11"}));
        QCOMPARE(cellsAfter(page, "<tr><td align='center' colspan=\"2\" ><br>5/2024</td>"), (QStringList{"", "", ""}));
        // A range has no ROW lines.
        QVERIFY(!page.contains("<tr>\n"));
        // The ВСЕГО row's outer cells differ from the plain sums 27 and 33 that the 220 kV row
        // shows. Only the middle cell, 30.00, matches.
        QCOMPARE(cellsAfter(page, "<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>"), (QStringList{"27.76", "30.00", "32.24"}));
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"1\"><br> 220 кВ </th>"), (QStringList{"27.00", "30.00", "33.00"}));
    }

    void rangeOfZeros()
    {
        const core::ArchiveView &v = *core::archiveView("ptukl");
        // Each sum of opposite signs is exactly zero and shows as 0.00.
        const QHash<QString, QString> r1 = hashOf(rezOf("-1", "0", "1", ""));
        const QHash<QString, QString> r2 = hashOf(rezOf("1", "0", "-1", ""));
        core::ArchiveRange range;
        core::addRangePeriod(range, v, 1, "2024", &r1);
        core::addRangePeriod(range, v, 2, "2024", &r2);
        QCOMPARE(cellsAfter(core::archiveRangeRows(v, range), "<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>"),
                 (QStringList{"0.00", "0.00", "0.00"}));
    }

    // Corona stores 0 for 6-20 and 35 kV; the views show the zeros as stored
    // and 0.00 in a range.
    void coronaZeros()
    {
        TestDir dir;
        const core::ModuleDesc &m = pkdesc::desc();
        // The first three totals, then zeros for 6-20 and 35 kV, then 4, 3, 5 for 110 kV and 6, 5,
        // 7 for 220 kV.
        QVector<double> rez{10, 9, 11, 0, 0, 0, 0, 0, 0, 4, 3, 5, 6, 5, 7};
        QVERIFY(core::writeArchiveFile("pk3_2024.5A.xml",
                                       core::archiveFileBytes(m, 3, 5, 2024, {}, {}, {}, {}, rez)));
        const core::ArchiveView &v = *core::archiveView("pk");
        const core::ArchiveFile a = core::readArchiveFile("pk3_2024.5A.xml", v.rowAttrs, v.rezNames);
        QVERIFY(a.haveRez);
        const QStringList page = core::archivePeriodRows(v, a.rows, a.rez);
        // In a one-period view, the stored zeros show unformatted, as "0".
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"9\" rowspan=\"4\""), (QStringList{"0", "0", "0"}));
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"2\"><br>           35 кВ"), (QStringList{"0", "0", "0"}));
        // The stored 4, 3, 5 show as 3, 4, 5, in the same reordering as the other rows.
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"2\"><br>           110 кВ"), (QStringList{"3", "4", "5"}));
        core::ArchiveRange range;
        // The totals read from the file feed a one-period range directly.
        core::addRangePeriod(range, v, 5, "2024", &a.rez);
        const QStringList rp = core::archiveRangeRows(v, range);
        // The range formats the same zeros to two decimals.
        QCOMPARE(cellsAfter(rp, "<tr><th rowspan=\"4\""), (QStringList{"0.00", "0.00", "0.00"}));
        QCOMPARE(cellsAfter(rp, "<tr><th colspan=\"1\"><br> 35 кВ </th>"), (QStringList{"0.00", "0.00", "0.00"}));
        QCOMPARE(cellsAfter(rp, "<tr><th colspan=\"1\"><br> 110 кВ </th>"), (QStringList{"3.00", "4.00", "5.00"}));
    }
};

// No widgets are used here, so a core application is enough.
QTEST_GUILESS_MAIN(TestLineViews)
#include "tst_lineviews.moc"
