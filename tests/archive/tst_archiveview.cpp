// The archive views without a window: the reader, the range summation and
// the page rows of every module's view description.
#include "arxfixture.h"
#include "core/archiveview.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/tablefile.h"
#include "pirm_desc.h"
#include "pit_desc.h"
#include "ptdgr_desc.h"
#include "ptr_desc.h"
#include "testdir.h"

#include <QtTest>

namespace {

// Builds the text one value cell takes in a joined page: the fragment s3, the cell's text, then
// s2. The expected pages below are written as chains of these.
QString C(const QString &t)
{
    return s3 + t + s2;
}

// The texts of the value cells that follow fragment `at` (the first fragment
// starting with it), up to the next fragment that is no cell.
QStringList cellsAfter(const QStringList &rows, const QString &at)
{
    // Unlike the helper of the same name in arxcells.h, this one takes only full cells and has no
    // marker for an empty cell fragment. A cell whose text is empty still counts and gives "".
    QStringList out;
    int i = 0;
    // If no fragment starts with `at`, i ends at rows.size(), the loop below never runs, and the
    // result is empty.
    while (i < rows.size() && !rows.at(i).startsWith(at))
        ++i;
    // Each cell is three fragments, s3, its text and a closing one, so the step is 3. Only the
    // middle one is kept. The walk stops at the first fragment that is not s3, such as the next
    // row's start, or when fewer than three fragments remain.
    for (++i; i + 2 < rows.size() + 0 && rows.at(i) == s3; i += 3)
        out << rows.at(i + 1);
    return out;
}

// Turns a REZ attribute list into the hash form that addRangePeriod and archivePeriodRows take.
// QHash::insert replaces, so a repeated name keeps its last value.
QHash<QString, QString> rezHash(const Attrs &a)
{
    QHash<QString, QString> h;
    for (const auto &p : a)
        h.insert(p.first, p.second);
    return h;
}

} // namespace

// Exercises the archive views without a window. The cases cover the strict archive file names, the
// XML reader, the modules' writers read back, the single-period page of each view, and the
// multi-period range pages with their totals.
class TestArchiveView : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot, so the process globals the core functions use are set up
    // first.
    void initTestCase() { core::initProcessGlobals(); }

    // Each row pairs a file name with the period archivePeriodOfName should return for stem "pbc3"
    // and year 2024. A 0 means the name is rejected.
    void strictNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("period");
        // Accepted names are stem, underscore, year, a dot, the period number and "A.xml", in
        // exactly that case. Periods 5, 10 and 13 pass.
        QTest::newRow("month") << "pbc3_2024.5A.xml" << 5;
        QTest::newRow("year") << "pbc3_2024.13A.xml" << 13;
        QTest::newRow("ten") << "pbc3_2024.10A.xml" << 10;
        // Period 14 and period 0 are rejected, and so is a leading zero, a ".bak" part, another
        // stem, a missing dot, a lower-case "a" and an upper-case extension.
        QTest::newRow("14") << "pbc3_2024.14A.xml" << 0;
        QTest::newRow("0") << "pbc3_2024.0A.xml" << 0;
        QTest::newRow("leading zero") << "pbc3_2024.05A.xml" << 0;
        QTest::newRow("backup") << "pbc3_2024.5A.bak.xml" << 0;
        QTest::newRow("old") << "pbc3_2024_old.xml" << 0;
        QTest::newRow("no dot") << "pbc3_20245.1A.xml" << 0;
        QTest::newRow("lower a") << "pbc3_2024.5a.xml" << 0;
        QTest::newRow("upper XML") << "pbc3_2024.5A.XML" << 0;
        QTest::newRow("other stem") << "pbc31_2024.5A.xml" << 0;
    }
    void strictNames()
    {
        QFETCH(QString, name);
        QFETCH(int, period);
        QCOMPARE(core::archivePeriodOfName(name, "pbc3", 2024), period);
    }

    // Reads one hand-written pbc archive whole, then the same text cut short, then a file that
    // does not exist.
    void reader()
    {
        TestDir dir;
        const core::ArchiveView &v = *core::archiveView("pbc");
        // ROW wherever it stands, a missing attribute, two REZ (the last counts),
        // windows-1251 texts.
        const QByteArray text = QTextCodec::codecForName("windows-1251")->fromUnicode(QStringLiteral(
            "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
            " <ROW NOM= '3' NAMES= 'ПС &lt;Юг&gt;' TIP= 'БСК' T= '720' SN= '5.5' UNOM2= '10' MEC= '5' GOD= '2024' "
            "DW1= '2.00' DWMN1= '1.00' DWMX1= '3.00'> 1</ROW>\r\n"
            " <X><ROW NAMES= 'Север' T= '8' DW1= '4.00'> 2</ROW></X>\r\n"
            " <REZ  sdw= '1' ssn= '9' />\r\n <REZ  sdw= '123.5' sdwmn= '0' />\r\n</ROOT>\r\n"));
        // The first ROW gives its attributes out of view order, and its NAMES holds escaped angle
        // brackets. The second ROW sits inside an X element and lacks most attributes.
        QVERIFY(TestDir::writeAll("a.xml", text));
        const core::ArchiveFile a = core::readArchiveFile("a.xml", v.rowAttrs, v.rezNames);
        QVERIFY(a.opened);
        QVERIFY(a.xmlError.isEmpty());
        QCOMPARE(a.rows.size(), 2);
        // Cells come in the view's rowAttrs order, not file order, so SN "5.5" precedes T "720".
        // The entities are decoded back to "<" and ">".
        QCOMPARE(a.rows.at(0), QStringList({"ПС <Юг>", "БСК", "5.5", "720", "10", "2.00", "1.00", "3.00"}));
        // A ROW nested in another element is still read. Each attribute it lacks gives an empty
        // cell, so the row keeps the full width of eight.
        QCOMPARE(a.rows.at(1), QStringList({"Север", "", "", "8", "", "4.00", "", ""}));
        QVERIFY(a.haveRez);
        // The later REZ replaces the earlier one whole. Its sdw is 123.5, and the first REZ's ssn
        // 9 is gone.
        QCOMPARE(a.rez.value("sdw"), QString("123.5"));
        QCOMPARE(a.rez.value("sdwmn"), QString("0"));
        QCOMPARE(a.rez.value("ssn"), QString());
        // Every name of rezNames is a key of rez even when the file never had it, as sdwmx5 here.
        QVERIFY(a.rez.contains("sdwmx5"));

        // Truncated: what came before the error stays, the error is told.
        QVERIFY(TestDir::writeAll("t.xml", text.left(text.indexOf("<X>") + 20)));
        // The cut falls 20 characters past "<X>", inside the second ROW. The first row survives,
        // xmlError is set, and the REZ after the cut is never reached.
        const core::ArchiveFile t = core::readArchiveFile("t.xml", v.rowAttrs, v.rezNames);
        QVERIFY(t.opened);
        QVERIFY(!t.xmlError.isEmpty());
        QCOMPARE(t.rows.size(), 1);
        QVERIFY(!t.haveRez);

        // A missing file reports opened false and no rows rather than failing.
        const core::ArchiveFile m = core::readArchiveFile("missing.xml", v.rowAttrs, v.rezNames);
        QVERIFY(!m.opened);
        QVERIFY(m.rows.isEmpty());
    }

    // The modules' own archive writers, read back and shown.
    void writerRoundTrip_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("cells"); // the module's table row
        QTest::addColumn<QStringList>("shown"); // the single-period report row
        // The pit name holds "<", "&" and "'". The report row shows them as HTML entities, so the
        // text cannot break the page markup.
        QTest::newRow("pit") << "pit" << QStringList{"Ввод <1> & 'Б'", "ТТ", "4", "110", "110"}
                             << QStringList{"1", "Ввод &lt;1&gt; &amp; &#39;Б&#39;", "ТТ", "4", "110", "110",
                                            "0.30", "0.37", "0.45"};
        // The ptr report drops the 0.60 cell and swaps the last two cells, 200 and 35. It also
        // shows 2.50 and 0.50 as 2.5 and 0.5.
        QTest::newRow("ptr") << "ptr"
                             << QStringList{"ПС-1", "РБК", "10", "630", "2.50", "0.60", "2", "0.50", "0.5", "200", "35"}
                             << QStringList{"1", "ПС-1", "РБК", "10", "630", "2.5", "2", "0.5", "0.5", "35", "200",
                                            "0.30", "0.37", "0.45"};
        // For pirm, 16.0 comes back as 16, and the decimal comma in 0,5 comes back as a point.
        QTest::newRow("pirm") << "pirm" << QStringList{"ГРЭС", "СК", "16.0", "720", "100.4", "0,5", "12", "110"}
                              << QStringList{"1", "ГРЭС", "СК", "16", "720", "100.4", "0.5", "12", "110",
                                             "0.30", "0.37", "0.45"};
        // The ptdgr report puts the type before the voltage 10, the reverse of the table row.
        QTest::newRow("ptdgr") << "ptdgr" << QStringList{"ДГР-1", "10", "TM-100", "2", "3", "35"}
                               << QStringList{"1", "ДГР-1", "TM-100", "10", "2", "3", "35", "0.30", "0.37", "0.45"};
    }
    // Writes one row with the module's own writer under a strict archive name: enterprise 3,
    // period 5, year 2024. It reads the file back through the view of the same prefix and compares
    // the single-period row.
    void writerRoundTrip()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, shown);
        TestDir dir;
        const core::ModuleDesc &m = prefix == "pit"    ? pitdesc::desc()
                                    : prefix == "ptr"  ? ptrdesc::desc()
                                    : prefix == "pirm" ? pirmdesc::desc()
                                                       : ptdgrdesc::desc();
        // Each REZ value is its index plus 0.5, so a value landing under the wrong name shows up.
        // The first name gets 0.5, the second 1.5, and so on.
        QVector<double> rez;
        for (int i = 0; i < m.archiveRezNames().size(); ++i)
            rez << 0.5 + i;
        const QString file = prefix + "3_2024.5A.xml";
        // The row's three loss values are passed as 0.37, 0.3 and 0.45. The report lists them as
        // 0.30, 0.37, 0.45, which matches its мин., средн., макс. columns.
        QVERIFY(core::writeArchiveFile(file, core::archiveFileBytes(m, 3, 5, 2024, core::savedRows(m, {cells}),
                                                                    {0.37}, {0.3}, {0.45}, rez)));
        const core::ArchiveView &v = *core::archiveView(prefix);
        const core::ArchiveFile a = core::readArchiveFile(file, v.rowAttrs, v.rezNames);
        QVERIFY(a.xmlError.isEmpty());
        QCOMPARE(a.rows.size(), 1);
        QVERIFY(a.haveRez);
        for (const QString &n : v.rezNames)
            QCOMPARE(a.rez.value(n), core::shortest2(0.5 + m.archiveRezNames().indexOf(n)));
        QCOMPARE(cellsAfter(core::archivePeriodRows(v, a.rows, a.rez), "<tr>\n"), shown);
    }

    // One row per view. It gives the ROW attributes as written, their report order, the header
    // start, the total row up to its first value, and whether a quantity cell follows it. It also
    // gives the empty header cells before the totals and the first level row.
    void periodPage_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("fileAttrs");  // ROW attributes in file order
        QTest::addColumn<QStringList>("shown");      // in report order
        QTest::addColumn<QString>("headStart");
        QTest::addColumn<QString>("total");          // total row up to its first value cell
        QTest::addColumn<bool>("qty");
        QTest::addColumn<QString>("empties");
        QTest::addColumn<QString>("level1");

        const QString lv = QStringLiteral(" ><br>В том числе потери, отнесенные к уровню :</th><th colspan=\"2\"><br>");
        // pbc shows SN before T although the file writes T first.
        QTest::newRow("pbc") << "pbc" << QStringList{"NAMES", "TIP", "T", "SN", "UNOM2"}
                             << QStringList{"NAMES", "TIP", "SN", "T", "UNOM2"}
                             << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th><th rowspan=\"2\">Тип КУ</th>"
                                "<th rowspan=\"2\">Мощность<br>КУ,Мвар</th><th rowspan=\"2\">Число часов<br>работы КУ</th>"
                             << "<tr><th colspan=\"3\"><br> Всего: </th>" << true << "<th> </th> <th> </th>"
                             << "<tr><th colspan=\"4\" rowspan=\"4\"" + lv + "6-10 кВ</th>";
        QTest::newRow("pirm") << "pirm" << QStringList{"TX", "TIP", "SN", "TR", "WQG", "WQP", "QM", "UNOM2"}
                              << QStringList{"TX", "TIP", "SN", "TR", "WQG", "WQP", "QM", "UNOM2"}
                              << "<th rowspan=\"2\"> N п/п </th><th rowspan=\"2\">Подстанция<br>станция</th>"
                              << "<tr><th colspan=\"9\"><br> Всего: </th>" << false << ""
                              << "<tr><th colspan=\"7\" rowspan=\"4\"" + lv + "6-10 кВ</th>";
        QTest::newRow("pshr") << "pshr" << QStringList{"NAMES", "NR", "SN", "UNOM", "TR", "UNOM2"}
                              << QStringList{"NAMES", "NR", "SN", "UNOM", "TR", "UNOM2"}
                              << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th><th rowspan=\"2\">Число 3-фазных<br>групп</th>"
                              << "<tr><th colspan=\"3\"><br> Всего: </th>" << true << "<th> </th> <th> </th> <th> </th>"
                              << "<tr><th colspan=\"5\" rowspan=\"4\"" + lv + "6-10 кВ</th>";
        // ptr writes X but never shows it, and shows W after UNOM2.
        QTest::newRow("ptr") << "ptr"
                             << QStringList{"NAMES", "TIP", "IM", "IN", "DP", "X", "NF", "KZ", "TGF", "W", "UNOM2"}
                             << QStringList{"NAMES", "TIP", "IM", "IN", "DP", "NF", "KZ", "TGF", "UNOM2", "W"}
                             << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th><th rowspan=\"2\">Тип<br>реактора</th>"
                             << "<tr><th colspan=\"6\"><br> Всего: </th>" << true
                             << "<th> </th> <th> </th><th> </th><th> </th>"
                             << "<tr><th colspan=\"9\" rowspan=\"4\"" + lv + "6-10 кВ</th>";
        QTest::newRow("ptdgr") << "ptdgr" << QStringList{"NAME", "UNOM", "TIP", "K", "OTKL", "UNOM2"}
                               << QStringList{"NAME", "TIP", "UNOM", "K", "OTKL", "UNOM2"}
                               << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th><th rowspan=\"2\">Тип тр-ра,<br>кВА</th>"
                               << "<tr><th colspan=\"4\"><br> Всего: </th>" << true << "<th> </th> <th> </th>"
                               << "<tr><th colspan=\"5\" rowspan=\"4\"" + lv + "6-10 кВ</th>";
        // pit's levels start at 0.4 kV and span five rows, one more than the other views, which
        // start at 6-10 kV with four.
        QTest::newRow("pit") << "pit" << QStringList{"NAMES", "TIP", "K", "UNOM", "UNOM2"}
                             << QStringList{"NAMES", "TIP", "K", "UNOM", "UNOM2"}
                             << "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Наименование</th><th rowspan=\"2\">Вид<br>оборудования</th>"
                             << "<tr><th colspan=\"6\"> <br> Всего: </th>" << false << ""
                             << "<tr><th colspan=\"4\" rowspan=\"5\"" + lv + "0.4 кВ</th>";
    }
    // Builds two ROWs and a REZ of min 9, mean 10, max 11 and quantity 4. Then it checks the
    // header, both table rows, the total row, the level rows and the page end.
    void periodPage()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, fileAttrs);
        QFETCH(QStringList, shown);
        QFETCH(QString, headStart);
        QFETCH(QString, total);
        QFETCH(bool, qty);
        QFETCH(QString, empties);
        QFETCH(QString, level1);
        TestDir dir;
        const core::ArchiveView &v = *core::archiveView(prefix);
        Attrs row1, row2;
        // Row 1 gets every attribute, each with its lower-cased name plus "1" as its value. Row 2
        // leaves out the second shown column so an absent cell can be checked in place.
        for (const QString &a : fileAttrs) {
            row1 << qMakePair(a, a.toLower() + "1");
            if (a != shown.at(1)) // the second shown column is missing in row 2
                row2 << qMakePair(a, a.toLower() + "2");
        }
        // Only row 1 carries losses, so its last three cells read 1.00, 2.00, 3.00 in min, mean,
        // max order. Row 2's last three cells are empty.
        row1 << qMakePair(QStringLiteral("DW1"), QStringLiteral("2.00"))
             << qMakePair(QStringLiteral("DWMN1"), QStringLiteral("1.00"))
             << qMakePair(QStringLiteral("DWMX1"), QStringLiteral("3.00"));
        const Attrs rez = rezOf("9", "10", "11", "4", v.with04);
        QVERIFY(writeArx("f.xml", {row1, row2}, &rez));
        const core::ArchiveFile a = core::readArchiveFile("f.xml", v.rowAttrs, v.rezNames);
        const QStringList page = core::archivePeriodRows(v, a.rows, a.rez);
        const QString src = page.join(QString());

        QVERIFY(page.at(0).startsWith(headStart));
        QVERIFY(page.at(0).endsWith("<th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"));
        QVERIFY(page.at(1).endsWith("<th>мин.</th><th>средн.</th><th>макс.</th>"));
        // Each expected row starts with its serial number, 1 or 2, before the shown columns.
        QStringList want1{"1"}, want2{"2"};
        for (const QString &s : shown) {
            want1 << s.toLower() + "1";
            want2 << (s == shown.at(1) ? QString() : s.toLower() + "2");
        }
        want1 << "1.00" << "2.00" << "3.00";
        want2 << "" << "" << "";
        QCOMPARE(cellsAfter(page, "<tr>\n"), want1);
        // Searching again past the first "<tr>\n" finds row 2's cells.
        QCOMPARE(cellsAfter(page.mid(page.indexOf("<tr>\n") + 1), "<tr>\n"), want2);
        QVERIFY(!src.contains("x1") || prefix != "ptr"); // the reactance is not shown

        // For a view with a quantity, the cell 4 from ssn comes right after the total label. The
        // view's empty header cells come next, then 9, 10 and 11.
        QString wantTotal = total + (qty ? C("4") : QString()) + empties + C("9") + C("10") + C("11");
        QVERIFY2(src.contains(wantTotal), qPrintable(src));
        QVERIFY(src.contains(level1 + C("9") + C("10") + C("11")));
        QCOMPARE(src.count("В том числе"), 1);
        // The level rows after the first one each start this way. There are three of them (35, 110
        // and 220 kV), and four when the view has 0.4 kV.
        QCOMPARE(src.count("<tr><th colspan=\"2\"><br>"), v.with04 ? 4 : 3);
        QVERIFY(src.endsWith(C("11") + "</tr>\n"));
    }

    // The capacitor-bank pages whole.
    void pbcPagesWhole()
    {
        // Compares both pbc pages character for character, first the single-period page and then a
        // two-period range.
        const core::ArchiveView &v = *core::archiveView("pbc");
        const QVector<core::ArchiveRow> rows{{"ПС-1", "БСК", "5.5", "720", "10", "2.00", "1.00", "3.00"}};
        QHash<QString, QString> rez = rezHash(rezOf("9", "10", "11", "4"));
        // Level 3 is the 35 kV row. Its mean shows as "0", the stored text left unformatted.
        rez["sdw3"] = "0";
        const QString lead = "<th rowspan=\"2\">N п/п</th><th rowspan=\"2\">Подстанция</th><th rowspan=\"2\">Тип КУ</th>"
                             "<th rowspan=\"2\">Мощность<br>КУ,Мвар</th><th rowspan=\"2\">Число часов<br>работы КУ</th>"
                             "<th rowspan=\"2\">U отчета</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>"
                             "<tr><th>мин.</th><th>средн.</th><th>макс.</th>";
        const QString one =
            lead + "<tr>\n" + C("1") + C("ПС-1") + C("БСК") + C("5.5") + C("720") + C("10") + C("1.00") + C("2.00") +
            C("3.00") + "<tr><th colspan=\"3\"><br> Всего: </th>" + C("4") + "<th> </th> <th> </th>" + C("9") + C("10") +
            C("11") +
            "<tr><th colspan=\"4\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
            "<th colspan=\"2\"><br>6-10 кВ</th>" + C("9") + C("10") + C("11") +
            "<tr><th colspan=\"2\"><br>           35 кВ          </th>" + C("9") + C("0") + C("11") +
            "<tr><th colspan=\"2\"><br>           110 кВ         </th>" + C("9") + C("10") + C("11") +
            "<tr><th colspan=\"2\"><br>           220 кВ          </th>" + C("9") + C("10") + C("11") + "</tr>\n";
        QCOMPARE(core::archivePeriodRows(v, rows, rez).join(QString()), one);

        // Adds period 4 with min 9, mean 10, max 11 and ssn 4, then period 5 with 18, 20, 22 and
        // 5.5.
        core::ArchiveRange r;
        const QHash<QString, QString> a = rezHash(rezOf("9", "10", "11", "4"));
        const QHash<QString, QString> b = rezHash(rezOf("18", "20", "22", "5.5"));
        core::addRangePeriod(r, v, 4, "2024", &a);
        core::addRangePeriod(r, v, 5, "2024", &b);
        // Each range row is the label "period/year", the period's ssn, then its min, mean and max
        // as stored.
        const QString range =
            "<th rowspan=\"2\">Расчетный период</th><th rowspan=\"2\">Мощность БК, <br>МВАР</th>"
            "<th colspan=\"3\">Потери электроэнергии,тыс.кВтч</th><tr><th>мин.</th><th>средн.</th><th>макс.</th>"
            "<tr>\n" + C("4/2024") + C("4") + C("9") + C("10") + C("11") +
            "<tr>\n" + C("5/2024") + C("5.5") + C("18") + C("20") + C("22") +
            "<tr><th  colspan=\"2\" ><br>ВСЕГО:</th>" + C("27.76") + C("30.00") + C("32.24") +
            "<tr><th rowspan=\"4\" ><br>В том числе потери,<br>отнесенные к уровню :</th><th><br>6-10 кВ</th>" +
            C("27.00") + C("30.00") + C("33.00") + "<tr><th colspan=\"1\"><br> 35 кВ </th>" + C("27.00") + C("30.00") +
            C("33.00") + "<tr><th colspan=\"1\"><br> 110 кВ </th>" + C("27.00") + C("30.00") + C("33.00") +
            "<tr><th colspan=\"1\"><br> 220 кВ </th>" + C("27.00") + C("30.00") + C("33.00");
        QCOMPARE(core::archiveRangeRows(v, r).join(QString()), range);
    }

    // Each period string holds min, mean, max and ssn, passed through rezOf. For views with a
    // quantity, the expected total starts with the summed ssn.
    void rangeTotals_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("periods"); // "mn sr mx ssn" per period; "-" = no totals
        QTest::addColumn<QStringList>("total");   // cells of the ВСЕГО: row
        QTest::newRow("band") << "pbc" << QStringList{"9 10 11 1", "18 20 22 2"}
                              << QStringList{"27.76", "30.00", "32.24"};
        QTest::newRow("means sum to 0") << "pirm" << QStringList{"-2 5 9 1", "1 -5 4 1"}
                                        << QStringList{"0.00", "0.00", "0.00"};
        // ssn 4+4+5 gives 13 and the means 10+1+0 give 11. The bounds come out 10.00 and 12.00.
        QTest::newRow("ptr count") << "ptr" << QStringList{"9 10 11 4", "1 1 1 4", "0 0 0 5"}
                                   << QStringList{"13", "10.00", "11.00", "12.00"};
        // The ssn "x" adds nothing, so the count stays 2.5. The count cell is shown as its own
        // text, not with two decimals.
        QTest::newRow("ptdgr count") << "ptdgr" << QStringList{"1 1 1 2.5", "1 1 1 x"}
                                     << QStringList{"2.5", "2.00", "2.00", "2.00"};
        QTest::newRow("pit count") << "pit" << QStringList{"9 10 11 57", "18 20 22 60"}
                                   << QStringList{"117", "27.76", "30.00", "32.24"};
        // A "-" period is added with no REZ at all. It still takes a row, but it changes no total.
        QTest::newRow("gap adds 0") << "pit" << QStringList{"9 10 11 57", "-", "18 20 22 60"}
                                    << QStringList{"117", "27.76", "30.00", "32.24"};
        // A comma decimal, text, nan, inf and an overflowing 1e400 all leave every total at 0.00.
        QTest::newRow("not numbers") << "pshr" << QStringList{"a 10,5 nan 1", "inf 1e400 2 1"}
                                     << QStringList{"0.00", "0.00", "0.00"};
    }
    // Feeds the periods in order as periods 1, 2, 3 and so on of 2024. It then reads the cells
    // after the total row, whose start depends on whether the view's quantity column is General6.
    void rangeTotals()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, periods);
        QFETCH(QStringList, total);
        const core::ArchiveView &v = *core::archiveView(prefix);
        core::ArchiveRange r;
        for (int p = 0; p < periods.size(); ++p) {
            const QStringList f = periods.at(p).split(' ');
            if (f.size() < 4) {
                core::addRangePeriod(r, v, p + 1, "2024", nullptr);
                continue;
            }
            const QHash<QString, QString> h = rezHash(rezOf(f[0], f[1], f[2], f[3], v.with04));
            core::addRangePeriod(r, v, p + 1, "2024", &h);
        }
        // Every period, even one without totals, adds one entry to rp and srpot.
        QCOMPARE(r.rp.size(), periods.size());
        QCOMPARE(r.srpot.size(), periods.size());
        const QStringList page = core::archiveRangeRows(v, r);
        QCOMPARE(cellsAfter(page, v.rangeQty == core::RangeQty::General6 ? "<tr><th><br>ВСЕГО:" : "<tr><th  colspan"),
                 total);
        // A zero total that came from negative parts must not print as "-0.00".
        QVERIFY(!page.join(QString()).contains("-0.00"));
    }

    // A missing period shows its label with empty cells; the 0.4 kV sums take
    // only the periods that have them.
    void rangeGapAndLevel04()
    {
        // Period 3 has 0.4 kV values, period 4 has none at all, and period 5 lacks the 0.4 kV
        // level.
        const core::ArchiveView &v = *core::archiveView("pit");
        core::ArchiveRange r;
        const QHash<QString, QString> a = rezHash(rezOf("1", "2", "3", "5", true));
        const QHash<QString, QString> b = rezHash(rezOf("10", "20", "30", "7", false)); // no sdw1
        core::addRangePeriod(r, v, 3, "2024", &a);
        core::addRangePeriod(r, v, 4, "2024", nullptr);
        core::addRangePeriod(r, v, 5, "2024", &b);
        const QStringList page = core::archiveRangeRows(v, r);
        QStringList rows;
        // Collects each period row, the ones that begin with a bare "<tr>\n", as its cells joined
        // by "|". The total and level rows start differently and are skipped.
        for (int i = 0; i < page.size(); ++i)
            if (page.at(i) == "<tr>\n")
                rows << cellsAfter(page.mid(i), "<tr>\n").join('|');
        // The missing period 4 keeps its label and shows four empty cells: quantity, min, mean and
        // max.
        QCOMPARE(rows, QStringList({"3/2024|5|1|2|3", "4/2024||||", "5/2024|7|10|20|30"}));
        // The 0.4 kV row sums only period 3, giving 1.00, 2.00 and 3.00. The 6-10 kV row below
        // adds both periods: 1+10, 2+20, 3+30.
        QCOMPARE(cellsAfter(page, "<tr><th rowspan=\"5\""), QStringList({"1.00", "2.00", "3.00"}));
        QCOMPARE(cellsAfter(page, "<tr><th colspan=\"1\"><br> 6-10 кВ"), QStringList({"11.00", "22.00", "33.00"}));
    }
};

// Supplies main, which runs the slots of TestArchiveView in declaration order.
QTEST_MAIN(TestArchiveView)
#include "tst_archiveview.moc"
