// The instrument-transformer calculation as a plain function (worked cases,
// stops), its report page and its module sheet read back from the workbook.
#include "PIT_ras.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/reportbook.h"
#include "reportcheck.h"
#include "sheetdump.h"
#include "testdir.h"

#include <QtTest>

using pitras::Result;
using Rows = core::Rows;
using Expect = QMap<QString, QString>; // result attribute -> two-decimal text

// Registering Rows and Expect lets QTest::addColumn and QFETCH carry them as data-table columns;
// the data slots below depend on it.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Expect)

namespace {

// Builds one input row in the column order the calculation reads: name, equipment kind, count,
// nominal voltage, report level. The literals are UTF-8 Cyrillic, hence fromUtf8; the name
// defaults to "П" because most cases do not look at it.
QStringList row(const char *kind, const char *k, const char *unom, const char *level, const char *name = "П")
{
    return {QString::fromUtf8(name), QString::fromUtf8(kind), QString::fromUtf8(k), QString::fromUtf8(unom),
            QString::fromUtf8(level)};
}

// The results element as the file gets it: name -> two decimals.
QMap<QString, QString> written(const Result &r)
{
    // Pairs the i-th result name with the i-th entry of values, so the map is right only while
    // resultNames() and values stay index-aligned; values.value(i) yields 0 for an index past the
    // end.
    QMap<QString, QString> out;
    const QStringList names = pitras::resultNames();
    for (int i = 0; i < names.size(); ++i)
        out.insert(names.at(i), core::fixed2(r.values.value(i)));
    return out;
}

} // namespace

// QtTest runs the private slots in declaration order, initTestCase first, and each *_data slot
// feeds the slot of the same name without the suffix.
class TstPitRas : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any other slot, so every PIT_ras call below sees the process globals
    // already set up.
    void initTestCase() { core::initProcessGlobals(); }

    // Pins the positions that written() and the file rely on: five triples (overall, then levels
    // 04, 6, 35, 110, 220) fill 0..17, seven groups of six (group total plus five levels) fill
    // 18..59, and ssn is last, 18 + 7 × 6 + 1 = 61.
    void names()
    {
        const QStringList n = pitras::resultNames();
        QCOMPARE(n.size(), 61);
        QCOMPARE(n.mid(0, 6), QStringList({"pit", "pitmn", "pitmx", "pit04", "pitmn04", "pitmx04"}));
        QCOMPARE(n.mid(15, 9), QStringList({"pit220", "pitmn220", "pitmx220", "pittt", "pittt04", "pittt6",
                                             "pittt35", "pittt110", "pittt220"}));
        QCOMPARE(n.mid(54, 7), QStringList({"pitpr", "pitpr04", "pitpr6", "pitpr35", "pitpr110", "pitpr220", "ssn"}));
        // A duplicated name would collapse two fields into one key of written()'s map, so each
        // name must occur once.
        QCOMPARE(n.count("pitch35"), 1);
        // The archive list is the first 18 names, the overall and per-level triples, followed by
        // ssn; rezNames is a separate list of six sdw triples plus ssn.
        QCOMPARE(pitras::archiveNames(), n.mid(0, 18) << "ssn");
        QCOMPARE(pitras::rezNames(),
                 QStringList({"sdw", "sdwmn", "sdwmx", "sdw1", "sdwmn1", "sdwmx1", "sdw2", "sdwmn2", "sdwmx2", "sdw3",
                              "sdwmn3", "sdwmx3", "sdw4", "sdwmn4", "sdwmx4", "sdw5", "sdwmn5", "sdwmx5", "ssn"}));
    }

    // tper is the period, a month number or 13 for the whole year (emptyPage shows 13 as "год");
    // god is the year, whose day count enters the result.
    void cases_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("tper");
        QTest::addColumn<int>("god");
        QTest::addColumn<QString>("dw");   // the rows' means, "; "-joined
        QTest::addColumn<Expect>("expect"); // attributes checked; every other is 0.00

        // With the yearly 1.10 per ТТ at 110 kV seen in the common-year cases, January 2024 is 4 ×
        // 1.10 × 31/366 ≈ 0.373 → 0.37; the band 0.30..0.45 is that mean ± 0.4/√4 of it, that is
        // ±20%.
        QTest::newRow("4 ТТ 110 kV, January") << Rows{row("ТТ", "4", "110", "110")} << 1 << 2024 << "0.37"
            << Expect{{"pit", "0.37"},     {"pitmn", "0.30"},    {"pitmx", "0.45"},   {"pit110", "0.37"},
                      {"pitmn110", "0.30"}, {"pitmx110", "0.45"}, {"pittt", "0.37"},  {"pittt110", "0.37"},
                      {"ssn", "4.00"}};
        // Each kind at 0.4 kV for a common year: the norm itself.
        const struct { const char *kind, *group, *mean, *mn, *mx; } kinds[] = {
            {"ТТ", "tt", "0.05", "0.03", "0.07"}, {"ТН", "tn", "0.00", "0.00", "0.00"},
            {"СОИ", "ch", "0.02", "0.01", "0.03"}, {"СОЭ", "ch", "0.02", "0.01", "0.03"},
            {"СТИ", "ch", "0.09", "0.06", "0.13"}, {"СТЭ", "ch", "0.07", "0.04", "0.10"},
            {"УПВЧ", "bh", "0.00", "0.00", "0.00"}, {"ОПН", "pn", "0.00", "0.00", "0.00"},
            {"РВ", "rv", "0.00", "0.00", "0.00"}, {"СППС", "pr", "0.00", "0.00", "0.00"}};
        // Each kind gets one unit at 0.4 kV for 2023, and its mean lands in pit, pit04, its group
        // line pitXX and pitXX04; the four meter kinds share the ch group. For a count of 1 the
        // band is ±40% of the mean, e.g. 0.05 → 0.03..0.07.
        for (const auto &k : kinds) {
            Expect e{{"pit", k.mean}, {"pitmn", k.mn}, {"pitmx", k.mx}, {"pit04", k.mean}, {"pitmn04", k.mn},
                     {"pitmx04", k.mx}, {QString("pit") + k.group, k.mean}, {QString("pit") + k.group + "04", k.mean},
                     {"ssn", "1.00"}};
            QTest::newRow(qPrintable(QString::fromUtf8(k.kind) + " at 0.4 kV"))
                << Rows{row(k.kind, "1", "0.4", "0.4")} << 13 << 2023 << k.mean << e;
        }
        // The level column, not the nominal voltage, picks the level: nominal 330 with level "35"
        // lands in pit35. Each row gives 1.84 ± 0.4/√100 × 1.84 ≈ ±0.07, and the two summed give
        // 3.68 ± √2 × 0.0736 ≈ ±0.10, so bands add in quadrature; ssn sums the counts to 200.
        QTest::newRow("a meter at two voltages") << Rows{row("СОИ", "100", "0.4", "6-20"), row("СОИ", "100", "330", "35")}
            << 13 << 2023 << "1.84; 1.84"
            << Expect{{"pit", "3.68"}, {"pitmn", "3.58"}, {"pitmx", "3.78"}, {"pit6", "1.84"}, {"pitmn6", "1.77"},
                      {"pitmx6", "1.91"}, {"pit35", "1.84"}, {"pitmn35", "1.77"}, {"pitmx35", "1.91"},
                      {"pitch", "3.68"}, {"pitch6", "1.84"}, {"pitch35", "1.84"}, {"ssn", "200.00"}};
        // СППС is 0.00 at 0.4 kV but 6.00 for one unit at 60 kV, so its norm depends on the
        // nominal voltage; one unit gives ±40%, 3.60..8.40.
        QTest::newRow("СППС at 60 kV") << Rows{row("СППС", "1", "60", "35")} << 13 << 2023 << "6.00"
            << Expect{{"pit", "6.00"}, {"pitmn", "3.60"}, {"pitmx", "8.40"}, {"pit35", "6.00"}, {"pitmn35", "3.60"},
                      {"pitmx35", "8.40"}, {"pitpr", "6.00"}, {"pitpr35", "6.00"}, {"ssn", "1.00"}};
        // Level "330" fills the 220 fields; four units give ±20%, 73.60 ± 14.72.
        QTest::newRow("330 counts at 220 kV") << Rows{row("ТН", "4", "330", "330")} << 13 << 2023 << "73.60"
            << Expect{{"pit", "73.60"}, {"pitmn", "58.88"}, {"pitmx", "88.32"}, {"pit220", "73.60"},
                      {"pitmn220", "58.88"}, {"pitmx220", "88.32"}, {"pittn", "73.60"}, {"pittn220", "73.60"},
                      {"ssn", "4.00"}};
        // A zero count is no stop: the row yields 0.00 and ssn stays 0.
        QTest::newRow("K = 0") << Rows{row("ТТ", "0", "110", "110")} << 5 << 2024 << "0.00" << Expect{};
        // A fractional count also passes with every field at zero, unlike the negative count in
        // stops_data, which stops the run.
        QTest::newRow("a count that is no whole number") << Rows{row("ТТ", "2.5", "110", "110")} << 5 << 2024
                                                         << "0.00" << Expect{};
        // An empty level adds to pit and the group total only, to no level field. 365 units over
        // the leap year give 365 × 1.10 × 366/365 = 402.60, one day's worth above the common
        // year's 401.50; the band 0.4/√365 ≈ 2.09% gives ±8.43.
        QTest::newRow("leap year") << Rows{row("ТТ", "365", "110", "")} << 13 << 2024 << "402.60"
            << Expect{{"pit", "402.60"}, {"pitmn", "394.17"}, {"pitmx", "411.03"}, {"pittt", "402.60"},
                      {"ssn", "365.00"}};
        QTest::newRow("common year") << Rows{row("ТТ", "365", "110", "")} << 13 << 2023 << "401.50"
            << Expect{{"pit", "401.50"}, {"pitmn", "393.09"}, {"pitmx", "409.91"}, {"pittt", "401.50"},
                      {"ssn", "365.00"}};
        // The row bands 0.88 and 0.44 combine as √(0.88² + 0.44²) ≈ 0.98, so 5.50 spans 4.52..6.48
        // rather than ±1.32.
        QTest::newRow("two rows in a group") << Rows{row("ТТ", "4", "110", "110"), row("ТТ", "1", "110", "110")} << 13
            << 2023 << "4.40; 1.10"
            << Expect{{"pit", "5.50"},     {"pitmn", "4.52"},    {"pitmx", "6.48"}, {"pit110", "5.50"},
                      {"pitmn110", "4.52"}, {"pitmx110", "6.48"}, {"pittt", "5.50"}, {"pittt110", "5.50"},
                      {"ssn", "5.00"}};
        // No rows still succeeds: dw is the empty join and every attribute is 0.00.
        QTest::newRow("empty table") << Rows{} << 5 << 2024 << "" << Expect{};
    }

    // Compares every one of the 61 written attributes and takes 0.00 for any the case does not
    // list, so a stray value in an unlisted field fails as well; dwmn1v must hold one entry per
    // input row.
    void cases()
    {
        QFETCH(Rows, rows);
        QFETCH(int, tper);
        QFETCH(int, god);
        QFETCH(QString, dw);
        QFETCH(Expect, expect);
        const Result r = pitras::PIT_ras(rows, tper, god);
        QVERIFY2(r.ok, qPrintable(r.error.text));
        QStringList means;
        for (double x : r.dw1v)
            means << core::fixed2(x);
        QCOMPARE(means.join("; "), dw);
        QCOMPARE(r.dwmn1v.size(), rows.size());
        QCOMPARE(r.values.size(), 61);
        const QMap<QString, QString> got = written(r);
        for (auto it = got.begin(); it != got.end(); ++it)
            QVERIFY2(it.value() == expect.value(it.key(), "0.00"),
                     qPrintable(it.key() + ": " + it.value() + " != " + expect.value(it.key(), "0.00")));
    }

    // r.g is indexed by group and level: index 0 holds the total, and with the one row at 110 kV
    // index 4 carries the same band as the overall total, while index 1 (0.4 kV) and the ТН group
    // stay zero.
    void groupBandsOnPage()
    {
        // A group of one row has the row's band; levels without rows are 0.
        const Result r = pitras::PIT_ras({row("ТТ", "4", "110", "110")}, 1, 2024);
        QCOMPARE(r.g[pitras::TT][4].min, r.g[pitras::All][0].min);
        QCOMPARE(core::fixed2(r.g[pitras::TT][0].max), QString("0.45"));
        QCOMPARE(r.g[pitras::TH][0].mean, 0.0);
        QCOMPARE(r.g[pitras::TT][1].max, 0.0);
    }

    // errorRow counts from 0 while the message counts from 1, so index 2 reads "строке 3".
    void stops_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("errorRow");
        QTest::addColumn<QString>("text");
        const QStringList good = row("ТТ", "1", "10", "6-20");
        QTest::newRow("empty kind in the third row") << Rows{good, good, row("", "1", "10", "6-20")} << 2
                                                     << "Проверьте исходные данные в строке 3";
        // A kind made only of blanks is trimmed to empty and stops like an empty one.
        QTest::newRow("blank kind") << Rows{row("  ", "1", "10", "6-20")} << 0 << "Проверьте исходные данные в строке 1";
        // A meter's empty nominal voltage stops the run even though a meter's norm is the same at
        // every voltage.
        QTest::newRow("empty voltage of a meter") << Rows{good, row("СОИ", "1", "", "35")} << 1
                                                  << "Проверьте исходные данные в строке 2";
        // A negative count has its own message, which quotes the value as it was written.
        QTest::newRow("negative count") << Rows{good, row("ТТ", "-4", "10", "35")} << 1
                                        << "Число оборудования в строке 2 меньше нуля (-4). Расчет не выполнен";
    }

    // On a stop dw1v holds the means of the rows before the bad one only, so rows are handled in
    // order and the first bad row ends the run; values stays empty.
    void stops()
    {
        QFETCH(Rows, rows);
        QFETCH(int, errorRow);
        QFETCH(QString, text);
        const Result r = pitras::PIT_ras(rows, 5, 2024);
        QVERIFY(!r.ok);
        QCOMPARE(r.error.row, errorRow);
        QCOMPARE(r.error.text, text);
        QCOMPARE(r.error.title, QString(" "));
        QVERIFY(!r.error.parentless);
        QCOMPARE(r.dw1v.size(), errorRow); // the rows before it
        QVERIFY(r.values.isEmpty());
    }

    // " ТН " is trimmed before the kind is looked up: one ТН at 35 kV over 2023 gives 3.60, half
    // of the two-unit 7.2 in the sheet tests.
    void kindWithBlanksIsTrimmed()
    {
        const Result r = pitras::PIT_ras({row(" ТН ", "1", "35", "35")}, 13, 2023);
        QVERIFY(r.ok);
        QCOMPARE(core::fixed2(r.dw1v.at(0)), QString("3.60"));
    }

    // The first run fills the 220 fields; pit220 back at zero in the second run shows that PIT_ras
    // carries no totals from one call to the next.
    void secondRunStartsFromZero()
    {
        pitras::PIT_ras({row("ТТ", "100", "330", "330")}, 13, 2023);
        const Result r = pitras::PIT_ras({row("ТТ", "1", "0.4", "0.4")}, 13, 2023);
        QCOMPARE(written(r).value("pit220"), QString("0.00"));
        QCOMPARE(written(r).value("pit"), QString("0.05"));
    }

    // ----------------------------------------------------------------- page

    void page()
    {
        // The name holds <, >, & and a quote, so the data row checks that the page escapes them as
        // HTML entities.
        const Rows rows{row("ТТ", "4", "110", "110", "Ввод <1> & \"Б\"")};
        const Result r = pitras::PIT_ras(rows, 5, 2024);
        // The page is built from the rows and the result of the same run; 4 ТТ at 110 kV for May
        // 2024 give 0.30, 0.37 and 0.45.
        const core::ReportPage p = pitras::reportPage(rows, r, 5, 2024);
        QCOMPARE(p.title, QString("Потери в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС "));
        // The caption is the month name for tper 5; emptyPage shows "год" for 13.
        QCOMPARE(p.caption, QString("май 2024 года"));
        // The first two entries form the two-line heading: six columns span both lines, and the
        // loss column splits into min, mean and max.
        QCOMPARE(p.rows.at(0),
                 QString("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th>"
                         "<th rowspan=\"2\">Вид<br>оборудования</th><th rowspan=\"2\">Количество<br>оборудования</th>"
                         "<th rowspan=\"2\">U ном.<br>кВ</th><th rowspan=\"2\">U отчета<br>кВ</th>"
                         "<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
        QCOMPARE(p.rows.at(1), QString("<tr><th>мин.</th><th>средн.</th><th>макс.</th>"));
        const QString all = p.rows.join(QString());
        auto c = [](const QString &t) { return s3 + t + s2; };
        // A data row starts with "<tr>\n" followed by nine cells in column order: number, name,
        // kind, count, nominal voltage, level, min, mean, max.
        const QString rowText = "<tr>\n" + c("1") + c("Ввод &lt;1&gt; &amp; &quot;Б&quot;") + c("ТТ") + c("4") +
                                c("110") + c("110") + c("0.30") + c("0.37") + c("0.45");
        QVERIFY2(all.contains(rowText), qPrintable(all.left(1200)));

        // Eight blocks, each with its five level lines.
        const QStringList labels{"Итого в ТТ:", "Итого в ТH:", "Итого в счетчиках прямого включения:", "Итого в УПВЧ:",
                                 "Итого в ОПН:", "Итого в РВ:", "Итого в СППС:", "Всего:"};
        // Each label must be found after the previous one, so the blocks keep this order; at >
        // from also requires the first block to lie past the start of the page.
        int from = 0;
        for (const QString &l : labels) {
            const int at = all.indexOf("<tr><td colspan=\"6\"><br>" + l + "</td>", from);
            QVERIFY2(at > from, qPrintable(l));
            from = at;
        }
        // The ТН label is pinned with a Latin H exactly as the page writes it; a Cyrillic Н in the
        // list would make the search fail.
        QVERIFY(labels.at(1).contains(QChar('H'))); // a Latin H
        // Each of the eight blocks opens its level part with a heading cell spanning five lines,
        // one per level from 0.4 kV to 220 kV.
        QCOMPARE(all.count("<tr><td colspan=\"4\" rowspan=\"5\"><br>В том числе потери, отнесенные к уровню :</td>"
                           "<td><br> 0.4 кВ</td> <td></td>"),
                 8);
        QCOMPARE(all.count("<tr><td><br> 220 кВ</td> <td></td>"), 8);
        // The total block's 110 kV line carries the row; its 220 kV line zeros.
        const int total = all.indexOf("<br>Всего:</td>");
        QVERIFY(all.mid(total).contains("<tr><td><br> 110 кВ</td> <td></td>" + c("0.30") + c("0.37") + c("0.45")));
        QVERIFY(all.mid(total).endsWith("<tr><td><br> 220 кВ</td> <td></td>" + c("0.00") + c("0.00") + c("0.00")));
    }

    void emptyPage()
    {
        // With no rows and a year period the page still carries all eight blocks and no data row.
        const Result r = pitras::PIT_ras({}, 13, 2024);
        const core::ReportPage p = pitras::reportPage({}, r, 13, 2024);
        QCOMPARE(p.caption, QString("год 2024 года"));
        QVERIFY(!p.rows.contains("<tr>\n"));
        QCOMPARE(p.rows.join(QString()).count("<tr><td colspan=\"6\">"), 8);
    }

    // ---------------------------------------------------------------- sheet

    void sheetOfThreeRows()
    {
        TestDir dir;
        const Rows rows{row("ТТ", "4", "110", "110", "А"), row(" ТН ", "2", "35", "35", "Б"),
                        row("СОИ", "10", "0.4", "0.4", "В")};
        // Over 2023 the means are 4.40 for four ТТ, 7.20 for two ТН and 0.18 for ten meters at 0.4
        // kV.
        const Result r = pitras::PIT_ras(rows, 13, 2023);
        QVERIFY(r.ok);
        QXlsx::Document doc;
        QVERIFY(doc.addSheet(pitras::sheetName()));
        pitras::fillSheet(doc, rows, r);
        // Saving and reopening checks what actually lands in the file rather than the document in
        // memory.
        QVERIFY(doc.saveAs("s.xlsx"));
        QXlsx::Document back("s.xlsx");
        QVERIFY(back.selectSheet(pitras::sheetName()));
        const core::SheetFormats F = core::sheetFormats();

        QCOMPARE(back.read(6, 1).toString(), QString("1"));
        QCOMPARE(back.read(7, 3).toString(), QString("ТН")); // trimmed
        QCOMPARE(back.read(7, 4).toDouble(), 2.0);           // a number
        QCOMPARE(back.read(8, 6).toString(), QString("0.4"));
        // Column 8 holds the mean and column 7 the min: 4.4 and 4.4 × 0.8 = 3.52.
        QCOMPARE(back.read(6, 8).toDouble(), 4.4);
        QCOMPARE(back.read(6, 7).toDouble(), 3.52);
        // The first data row gets the top border, middle rows left and right only, the last row
        // the bottom border.
        QCOMPARE(back.cellFormat(6, 9), F.fmtLRT);
        QCOMPARE(back.cellFormat(7, 1), F.fmtLR);
        QCOMPARE(back.cellFormat(8, 5), F.fmtLRB);

        // Blocks on lines 9 to 56; the area blanked to line 99.
        QCOMPARE(back.read(9, 1).toString(), QString("Итого в ТТ"));
        // Each block takes six lines, a label line and five level lines, and starts right after
        // the last row: 8 × 6 = 48 lines, 9..56 for three rows.
        QCOMPARE(back.cellFormat(9, 1), F.fmtLBo);
        QCOMPARE(back.read(9, 8).toDouble(), 4.4);
        QCOMPARE(back.cellFormat(9, 8), F.fmtLRBo);
        // The 110 kV line is the block's fourth level line, its start + 4.
        QCOMPARE(back.read(13, 8).toDouble(), 4.4); // 110 kV line of the ТТ block
        QCOMPARE(back.read(12, 8).toDouble(), 0.0);
        QCOMPARE(back.read(15, 1).toString(), QString("Итого в ТН"));
        QCOMPARE(back.read(51, 1).toString(), QString("Всего"));
        // The total line adds the means: 4.4 + 7.2 + 0.18.
        QCOMPARE(back.read(51, 8).toDouble(), 4.4 + 7.2 + 0.18);
        QCOMPARE(back.read(10, 1).toString(), QString("В том числе потери, отнесенные к уровню:"));
        QCOMPARE(back.cellFormat(10, 1), F.fmtLo);
        QCOMPARE(back.read(10, 5).toString(), QString("0.4 кВ"));
        // The last level line is labelled "220-330 кВ" on the sheet, so 220 and 330 share one
        // line.
        QCOMPARE(back.read(14, 5).toString(), QString("220-330 кВ"));
        QCOMPARE(back.read(56, 5).toString(), QString("220-330 кВ"));
        // The final line of the last block carries bottom borders across the table, closing it.
        QCOMPARE(back.cellFormat(56, 5), F.fmtB);
        QCOMPARE(back.cellFormat(56, 1), F.fmtLB);
        QCOMPARE(back.cellFormat(56, 8), F.fmtLRB);
        QCOMPARE(back.cellFormat(56, 3), F.fmtB);
        QCOMPARE(back.cellFormat(14, 1), F.fmtL);
        QCOMPARE(back.read(99, 9).toString(), QString(" "));
        QCOMPARE(back.read(57, 1).toString(), QString(" "));
        QVERIFY(!back.read(100, 1).isValid());
        // Only the level headings are merged, A to D on the line after each block label, one range
        // per block.
        QCOMPARE(back.mergedCells().size(), 8);
        QVERIFY(back.mergedCells().contains(QXlsx::CellRange(10, 1, 10, 4)));
        QVERIFY(back.mergedCells().contains(QXlsx::CellRange(52, 1, 52, 4)));
    }

    void longTableThenShort()
    {
        TestDir dir;
        QXlsx::Document doc;
        QVERIFY(doc.addSheet(pitras::sheetName()));
        // A merge made before the writer runs stands for a heading of the template and must
        // survive every rewrite.
        QVERIFY(doc.mergeCells(QXlsx::CellRange("A4:A5"))); // a template heading
        Rows many;
        for (int i = 0; i < 120; ++i)
            many << row("ТТ", "1", "10", "6-20", "длинная");
        pitras::fillSheet(doc, many, pitras::PIT_ras(many, 5, 2024));
        const int longEnd = doc.lastUsedRow();
        QCOMPARE(longEnd, 126 + 90);
        const Rows few{row("РВ", "3", "35", "35", "короткая")};
        // Writing the one-row table twice checks that a rewrite clears the earlier long table and
        // that repeated runs do not stack merged ranges.
        for (int run = 0; run < 2; ++run)
            pitras::fillSheet(doc, few, pitras::PIT_ras(few, 5, 2024));
        QVERIFY(doc.saveAs("s.xlsx"));
        QXlsx::Document back("s.xlsx");
        QVERIFY(back.selectSheet(pitras::sheetName()));
        for (int line = 7; line <= longEnd; ++line)
            for (int c = 1; c <= 9; ++c) {
                const QString t = back.read(line, c).toString();
                QVERIFY2(t != "длинная" && t != "1", qPrintable(QString("%1,%2: %3").arg(line).arg(c).arg(t)));
            }
        QCOMPARE(back.read(6, 2).toString(), QString("короткая"));
        QCOMPARE(back.read(7, 1).toString(), QString("Итого в ТТ"));
        QCOMPARE(back.read(longEnd, 9).toString(), QString(" "));
        QList<QXlsx::CellRange> merged = back.mergedCells();
        QVERIFY(merged.removeOne(QXlsx::CellRange("A4:A5")));
        // Exactly eight ranges remain beside the template one, so the long run's merges further
        // down are gone.
        QCOMPARE(merged.size(), 8);
        for (int k = 0; k < 8; ++k)
            QVERIFY(merged.contains(QXlsx::CellRange(8 + 6 * k, 1, 8 + 6 * k, 4)));
    }

    void sheetPinned()
    {
        // Every cell the writer leaves in the report workbook, after a
        // longer table: the rows, the blanked area and the eight blocks with
        // their formats and merged ranges.
        TestDir dir;
        // A 20-row run goes first, so the second, shorter write has the longer table's lines below
        // it to deal with.
        Rows many;
        for (int i = 0; i < 20; ++i)
            many << row("ТТ", "1", "10", "6-20", "длинная");
        const QString sheet = pitras::sheetName();
        const Result longRes = pitras::PIT_ras(many, 5, 2024);
        fillSheetOfBook(sheet, [&](QXlsx::Document &doc) { pitras::fillSheet(doc, many, longRes); });
        // The meters at 10 kV report at 0.4 kV (a meter's norm is the same at
        // every voltage), the arresters at 220 kV in the level 330, which
        // counts at 220 kV: each column shows its own voltage.
        const Rows rows{row("ТТ", "4", "110", "110", "А"), row(" ТН ", "2", "35", "35", "Б<&>"),
                        row("СОИ", "10", "10", "0.4", "В"), row("ОПН", "3", "220", "330", "Г")};
        // Over 2023 the means are 4.4, 7.2, 0.18 and 2.22 for three ОПН at level 330; their bands
        // 0.88, 2.04, about 0.02 and 0.51 combine to about 2.28, so the total reads 14 with
        // 11.73..16.28.
        const Result r = pitras::PIT_ras(rows, 13, 2023);
        QVERIFY(r.ok);
        fillSheetOfBook(sheet, [&](QXlsx::Document &doc) { pitras::fillSheet(doc, rows, r); });
        const QStringList expected = {
            "6: '1'{LRTc} 'А'{LRTc} 'ТТ'{LRTc} 4{LRTc} '110'{LRTc} '110'{LRTc} 3.52{LRTc} 4.4{LRTc} 5.28{LRTc} ~",
            "7: '2'{LRc} 'Б<&>'{LRc} 'ТН'{LRc} 2{LRc} '35'{LRc} '35'{LRc} 5.16{LRc} 7.2{LRc} 9.24{LRc} ~",
            "8: '3'{LRc} 'В'{LRc} 'СОИ'{LRc} 10{LRc} '10'{LRc} '0.4'{LRc} 0.16{LRc} 0.18{LRc} 0.21{LRc} ~",
            "9: '4'{LRBc} 'Г'{LRBc} 'ОПН'{LRBc} 3{LRBc} '220'{LRBc} '330'{LRBc} 1.71{LRBc} 2.22{LRBc} 2.73{LRBc} ~",
            "10: 'Итого в ТТ'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 3.52{LRcb} 4.4{LRcb} 5.28{LRcb} ~",
            "11: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "12: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "13: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "14: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 3.52{LRc} 4.4{LRc} 5.28{LRc} ~",
            "15: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "16: 'Итого в ТН'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 5.16{LRcb} 7.2{LRcb} 9.24{LRcb} ~",
            "17: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "18: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "19: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 5.16{LRc} 7.2{LRc} 9.24{LRc} ~",
            "20: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "21: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "22: 'Итого в счетчиках прямого включения'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 0.16{LRcb} 0.18{LRcb} 0.21{LRcb} ~",
            "23: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0.16{LRc} 0.18{LRc} 0.21{LRc} ~",
            "24: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "25: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "26: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "27: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "28: 'Итого в УПВЧ'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 0{LRcb} 0{LRcb} 0{LRcb} ~",
            "29: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "30: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "31: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "32: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "33: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "34: 'Итого в ОПН'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 1.71{LRcb} 2.22{LRcb} 2.73{LRcb} ~",
            "35: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "36: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "37: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "38: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "39: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 1.71{LRc} 2.22{LRc} 2.73{LRc} ~",
            "40: 'Итого в РВ'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 0{LRcb} 0{LRcb} 0{LRcb} ~",
            "41: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "42: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "43: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "44: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "45: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "46: 'Итого в СППС'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 0{LRcb} 0{LRcb} 0{LRcb} ~",
            "47: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "48: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "49: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "50: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "51: {Lc} ' '{} ' '{} ' '{} '220-330 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "52: 'Всего'{Lb} ' '{} ' '{} ' '{} ' '{} ' '{} 11.73{LRcb} 14{LRcb} 16.28{LRcb} ~",
            "53: 'В том числе потери, отнесенные к уровню:'{Ll} ' '{Lc} ' '{Lc} ' '{Lc} '0.4 кВ'{} ' '{} 0.16{LRc} 0.18{LRc} 0.21{LRc} ~",
            "54: {Lc} ' '{} ' '{} ' '{} '6-20 кВ'{} ' '{} 0{LRc} 0{LRc} 0{LRc} ~",
            "55: {Lc} ' '{} ' '{} ' '{} '35 кВ'{} ' '{} 5.16{LRc} 7.2{LRc} 9.24{LRc} ~",
            "56: {Lc} ' '{} ' '{} ' '{} '110 кВ'{} ' '{} 3.52{LRc} 4.4{LRc} 5.28{LRc} ~",
            "57: {LB} {Bc} {Bc} {Bc} '220-330 кВ'{Bc} {Bc} 1.71{LRBc} 2.22{LRBc} 2.73{LRBc} ~",
            "58-116: ' '{} ' '{} ' '{} ' '{} ' '{} ' '{} ' '{} ' '{} ' '{} ~",
            "117: ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
            "merged: A11:D11 A17:D17 A23:D23 A29:D29 A35:D35 A41:D41 A47:D47 A53:D53"};
        QVERIFY(sheetIsPinned(QStringLiteral("book.xlsx"), sheet, 6, 10, expected));
    }
};

QTEST_MAIN(TstPitRas)
#include "tst_pit_ras.moc"
