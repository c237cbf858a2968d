// The substation list file: creation from its template, adding, deleting,
// listing, summing, and what happens to a broken list or an unsafe name.
#include "core/globals.h"
#include "core/snelist.h"
#include "testdir.h"

#include <QTextCodec>
#include <QtTest>

namespace {

// Encodes text to windows-1251 bytes so that expected file contents can be compared byte for byte
// with what the list writes to disk.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// The 56 attributes of a new row, in creation order, written out here on
// their own so that the list in the program is checked, not restated.
const char *const kNewRowOrder =
    "WO WOPU WTR WB WOT WZ WOB WBB WSK WUPR SNESR "
    "N35 NOPU35 NPER35 NM35 NPN35 NB35 NKZ35 N110_35 NOPU110_35 NPER110_35 N110_10 NOPU110_10 NPER110_10 "
    "NM110 NPN110 NB110 NKZ110 N220 NOPU220 NPER220 NM220 NPN220 NB220 NKZ220 NPB NPZ NKP NKRZ NKS NKB "
    "NPSK NPSK2 NSK SSK NTD STD7 NTS STS SPL OXTR OXB";

// Builds one saved row as the list is expected to write it: one leading space, the 52 names of
// kNewRowOrder each set to "0", then NAZV, NGOD, NMEC and NOM, closed with "/>" and a line feed.
QString newRowLine(const QString &nazvEscaped, int ngod, int nmec, int nom)
{
    QString line = QStringLiteral(" <ROW");
    // Splitting on single spaces keeps the order of kNewRowOrder, so a row written with its
    // attributes in any other order fails the comparison.
    for (const QString &a : QString::fromLatin1(kNewRowOrder).split(QLatin1Char(' ')))
        line += QStringLiteral(" %1=\"0\"").arg(a);
    // The name must arrive already escaped, because arg() inserts it as it is; the three numbers
    // are written as plain decimal text.
    line += QStringLiteral(" NAZV=\"%1\" NGOD=\"%2\" NMEC=\"%3\" NOM=\"%4\"/>\n").arg(nazvEscaped).arg(ngod).arg(nmec).arg(nom);
    return line;
}

// Every saved file starts with this single-quoted declaration and a line feed, whatever
// declaration the file had when it was read.
const QString kDecl = QStringLiteral("<?xml version='1.0' encoding='windows-1251'?>\n");

// A hand-written list in windows-1251 with CR LF, as an older file may be.
QByteArray handList(const QStringList &rows)
{
    // Uses CR LF on purpose: the saved-file expectations in the later cases use LF only, so these
    // cases also check that saving rewrites line ends.
    QString s = QStringLiteral("<?xml version='1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n");
    for (const QString &r : rows)
        s += QStringLiteral(" ") + r + QStringLiteral("\r\n");
    s += QStringLiteral("</ROOT>\r\n");
    return cp1251(s);
}

} // namespace

class TstSnelist : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    // Checks the fixed names the list depends on; substationListName(3) yields "sneps3.xml", so
    // the number becomes part of the file name.
    void names_of_files()
    {
        QCOMPARE(core::substationListName(3), QStringLiteral("sneps3.xml"));
        QCOMPARE(QString::fromLatin1(core::substationTemplate), QStringLiteral("rezPsEmpty.xml"));
        // The program's row attributes must equal the 52 names of kNewRowOrder followed by NAZV
        // NGOD NMEC NOM, in that order.
        QCOMPARE(core::substationRowAttrs().join(QLatin1Char(' ')),
                 QString::fromLatin1(kNewRowOrder) + QStringLiteral(" NAZV NGOD NMEC NOM"));
        // 52 zero-valued attributes plus the four identifying ones make the 56 counted here.
        QCOMPARE(core::substationRowAttrs().size(), 56);
    }

    // ensureExists() copies the template byte for byte when the list is absent, and the empty list
    // it gives loads with no names.
    void create_from_template()
    {
        TestDir dir;
        QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
        // The program's copy must stay writable even when the template is not.
        QFile::setPermissions(QStringLiteral("rezPsEmpty.xml"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        // The list is bound to its file name only; nothing is read until ensureExists() or load()
        // is called.
        core::SubstationList list(QStringLiteral("sneps2.xml"));
        QVERIFY(list.ensureExists());
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps2.xml")), TestDir::readAll(QStringLiteral("rezPsEmpty.xml")));
        // The template was made read-only just above, so this fails if the copy keeps the
        // template's permissions.
        QVERIFY(QFile::permissions(QStringLiteral("sneps2.xml")) & QFileDevice::WriteOwner);
        QVERIFY(list.load());
        QVERIFY(list.names().isEmpty());

        // An existing list is never replaced by the template.
        TestDir::writeAll(QStringLiteral("sneps2.xml"), handList({QStringLiteral("<ROW NAZV='A'/>")}));
        // The file rewritten just above already exists, so ensureExists() leaves it alone and the
        // hand-written row "A" is what the list reads.
        QVERIFY(list.ensureExists());
        QCOMPARE(list.names(), QStringList{QStringLiteral("A")});
    }

    // With no template in the directory, ensureExists() fails, names the template in its error and
    // creates no list file.
    void create_without_template()
    {
        TestDir dir;
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(!list.ensureExists());
        QVERIFY(list.errorString().contains(QStringLiteral("rezPsEmpty.xml")));
        QVERIFY(!QFile::exists(QStringLiteral("sneps1.xml")));
    }

    // Rows added in memory reach the disk only through save(), which rewrites the whole file in
    // windows-1251.
    void add_writes_the_whole_file()
    {
        TestDir dir;
        QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
        core::SubstationList list(QStringLiteral("sneps3.xml"));
        QVERIFY(list.ensureExists());
        QVERIFY(list.load());
        QString why;
        // On success the reason string stays empty; the arguments 13 and 2024 end up in NMEC and
        // NGOD respectively, as the expected row below shows.
        QVERIFY(list.add(QStringLiteral("ПС Южная"), 13, 2024, 3, &why));
        QVERIFY(why.isEmpty());
        // Quotes, the ampersand and the angle brackets in the name must come out as &quot;, &amp;,
        // &lt; and &gt; in the saved attribute.
        QVERIFY(list.add(QStringLiteral("ПС \"Северная\" & <Новая>"), 5, 2025, 3, &why));
        // add() alone does not touch the file.
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps3.xml")), TestDir::readAll(QStringLiteral("rezPsEmpty.xml")));
        QString error;
        QVERIFY2(list.save(&error), qPrintable(error));

        const QString expected = kDecl + QStringLiteral("<ROOT>\n") + newRowLine(QStringLiteral("ПС Южная"), 2024, 13, 3)
                                 + newRowLine(QStringLiteral("ПС &quot;Северная&quot; &amp; &lt;Новая&gt;"), 2025, 5, 3)
                                 + QStringLiteral("</ROOT>\n");
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps3.xml")), cp1251(expected));
        // No file with a trailing "~" may be left next to the list after a successful save.
        QVERIFY(!QFile::exists(QStringLiteral("sneps3.xml~")));

        // Read back unchanged, by the listing and by the document.
        QCOMPARE(list.names(), (QStringList{QStringLiteral("ПС Южная"), QStringLiteral("ПС \"Северная\" & <Новая>")}));
        // A second list reading the same file must find the escaped name again by its unescaped
        // text.
        core::SubstationList again(QStringLiteral("sneps3.xml"));
        QVERIFY(again.load());
        QCOMPARE(again.row(QStringLiteral("ПС \"Северная\" & <Новая>")).attribute(QStringLiteral("NGOD")),
                 QStringLiteral("2025"));
    }

    // Names add() must refuse: empty or blank, an existing name, control characters including line
    // feed and tab, a lone surrogate, and a character outside the basic plane.
    void add_refuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        // The list in add_refuses already holds a row named "ПС-1", so this case is a duplicate.
        QTest::newRow("duplicate") << QStringLiteral("ПС-1");
        QTest::newRow("control character") << QStringLiteral("ПС\x01");
        QTest::newRow("line feed") << QStringLiteral("ПС\n2");
        QTest::newRow("lone surrogate") << (QStringLiteral("ПС") + QChar(0xD800));
        // The emoji is outside the basic plane, so it is refused, while the basic-plane characters
        // in names_outside_the_code_page are accepted.
        QTest::newRow("beyond the basic plane") << QStringLiteral("ПС \U0001F600");
        QTest::newRow("tab") << QStringLiteral("ПС\t1");
    }
    // For each refused name the reason is set, the document still holds exactly one ROW and the
    // file keeps its original bytes.
    void add_refuses()
    {
        QFETCH(QString, name);
        TestDir dir;
        const QByteArray before = handList({QStringLiteral("<ROW NAZV='ПС-1' WO='1.5'/>")});
        TestDir::writeAll(QStringLiteral("sneps1.xml"), before);
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.load());
        QString why;
        QVERIFY(!list.add(name, 1, 2024, 1, &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(list.document().elementsByTagName(QStringLiteral("ROW")).count(), 1);
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), before);
    }

    // Characters that windows-1251 cannot hold are written as hexadecimal character references,
    // while those it can hold are written as code-page bytes, and both read back as the original
    // name.
    void names_outside_the_code_page()
    {
        TestDir dir;
        QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.ensureExists() && list.load());
        const QString name = QStringLiteral("Ünterwerk 中 € ПС");
        QVERIFY(list.add(name, 1, 2024, 1));
        QVERIFY(list.save());
        const QByteArray bytes = TestDir::readAll(QStringLiteral("sneps1.xml"));
        QVERIFY(bytes.contains("NAZV=\"&#xdc;nterwerk &#x4e2d; \x88 \xcf\xd1\""));
        QCOMPARE(list.names(), QStringList{name});
        core::SubstationList again(QStringLiteral("sneps1.xml"));
        QVERIFY(again.load());
        QVERIFY(!again.row(name).isNull());
    }

    // remove() matches names case-sensitively and deletes only the first row with that name; it
    // returns false when nothing matches.
    void remove_takes_the_first_of_a_name()
    {
        TestDir dir;
        TestDir::writeAll(QStringLiteral("sneps1.xml"),
                          handList({QStringLiteral("<ROW NAZV='A' WO='1'/>"), QStringLiteral("<ROW NAZV='B' WO='2'/>"),
                                    QStringLiteral("<ROW NAZV='A' WO='3'/>")}));
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.load());
        QVERIFY(!list.remove(QStringLiteral("a")));
        // Of the two "A" rows, the first (WO='1') goes, so the later one with WO='3' is the one
        // found on reload.
        QVERIFY(list.remove(QStringLiteral("A")));
        QVERIFY(list.save());
        QCOMPARE(list.names(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        core::SubstationList again(QStringLiteral("sneps1.xml"));
        QVERIFY(again.load());
        QCOMPARE(again.row(QStringLiteral("A")).attribute(QStringLiteral("WO")), QStringLiteral("3"));
        QVERIFY(again.remove(QStringLiteral("A")));
        QVERIFY(again.remove(QStringLiteral("B")));
        QVERIFY(!again.remove(QStringLiteral("B")));
        QVERIFY(again.save());
        // Once the last row is gone, the root is saved as an empty element on one line after the
        // standard declaration.
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), cp1251(kDecl + QStringLiteral("<ROOT/>\n")));
    }

    // What the auxiliary-needs dialog does: find the row, set attributes, save
    // whole. Everything else in the file stays as it was.
    void row_update_keeps_the_rest()
    {
        // Hand-edits one row the same way as the dialog described above: row() returns the live
        // element, setAttribute() changes it, and save() writes the entire document.
        TestDir dir;
        TestDir::writeAll(QStringLiteral("sneps4.xml"),
                          handList({QStringLiteral("<!-- список ПС -->"),
                                    QStringLiteral("<ROW NAZV='Первая' N35='2' EXTRA='x&amp;y' NOM='4'/>"),
                                    QStringLiteral("<ROW NAZV='Вторая' N35=' 7 ' WO='1.25'/>"),
                                    QStringLiteral("<NOTE>текст &lt;важный&gt;</NOTE>")}));
        core::SubstationList list(QStringLiteral("sneps4.xml"));
        QVERIFY(list.load());
        QDomElement row = list.row(QStringLiteral("Первая"));
        QVERIFY(!row.isNull());
        row.setAttribute(QStringLiteral("N35"), QStringLiteral("5"));
        row.setAttribute(QStringLiteral("WO"), QStringLiteral("12.50"));
        QVERIFY(list.save());

        // Known attributes come first in their new-row order (WO, N35, NAZV, NOM), and unknown
        // ones such as EXTRA follow. Values with blanks, the comment and the NOTE element are
        // kept, and the whole file is indented with one space and uses LF.
        const QString expected =
            kDecl + QStringLiteral("<ROOT>\n <!-- список ПС -->\n"
                                   " <ROW WO=\"12.50\" N35=\"5\" NAZV=\"Первая\" NOM=\"4\" EXTRA=\"x&amp;y\"/>\n"
                                   " <ROW WO=\"1.25\" N35=\" 7 \" NAZV=\"Вторая\"/>\n"
                                   " <NOTE>текст &lt;важный&gt;</NOTE>\n</ROOT>\n");
        QCOMPARE(QString::fromLocal8Bit(TestDir::readAll(QStringLiteral("sneps4.xml"))), expected);
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps4.xml")), cp1251(expected));
    }

    // Without a declaration the bytes are read as UTF-8, the XML default, and saving converts the
    // file to windows-1251 under kDecl.
    void file_without_declaration_gets_one()
    {
        TestDir dir;
        TestDir::writeAll(QStringLiteral("sneps1.xml"), QByteArray("<ROOT><ROW NAZV=\"\xd0\x9f\xd0\xa1\"/></ROOT>"));
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.load());
        QVERIFY(list.save());
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")),
                 cp1251(kDecl + QStringLiteral("<ROOT>\n <ROW NAZV=\"ПС\"/>\n</ROOT>\n")));
        QCOMPARE(list.names(), QStringList{QStringLiteral("ПС")});
    }

    // Each case is a file that does not parse, paired with the names that names() can still
    // recover from the part read before the error.
    void malformed_list_is_left_untouched_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("namesBefore");
        // The file is cut part-way and an unfinished row is appended, so only "A" is complete.
        QTest::newRow("cut short") << handList({QStringLiteral("<ROW NAZV='A'/>")}).left(73) + QByteArray("<ROW NAZV='B'")
                                   << QStringList{QStringLiteral("A")};
        QTest::newRow("unclosed row") << handList({QStringLiteral("<ROW NAZV='A'/>"), QStringLiteral("<ROW NAZV='B'>")})
                                      << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // An empty file counts as malformed here, not as a missing list, so ensureExists() must
        // not replace it with the template.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("not xml") << QByteArray("sneps\r\n") << QStringList();
    }
    // Once load() fails, add(), remove() and save() all refuse with a reason, and the file keeps
    // its exact bytes.
    void malformed_list_is_left_untouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, namesBefore);
        TestDir dir;
        TestDir::writeAll(QStringLiteral("sneps1.xml"), bytes);
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.ensureExists());
        QVERIFY(!list.load());
        QVERIFY(!list.isLoaded());
        QVERIFY(!list.errorString().isEmpty());
        QString why;
        QVERIFY(!list.add(QStringLiteral("Новая"), 1, 2024, 1, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(!list.remove(QStringLiteral("A")));
        QString error;
        QVERIFY(!list.save(&error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), bytes);

        QString xmlError;
        // names() reports the names read before the parse error and returns that error through its
        // argument.
        QCOMPARE(list.names(&xmlError), namesBefore);
        QVERIFY(!xmlError.isEmpty());
    }

    // A list whose file is absent fails to load and names the file in its error; save() then
    // creates nothing.
    void missing_list()
    {
        TestDir dir;
        core::SubstationList list(QStringLiteral("sneps5.xml"));
        QVERIFY(!list.load());
        QVERIFY(list.errorString().contains(QStringLiteral("sneps5.xml")));
        // Starts with "x" so the check below shows names() clears the error text when the file is
        // simply missing.
        QString xmlError = QStringLiteral("x");
        QVERIFY(list.names(&xmlError).isEmpty());
        QVERIFY(xmlError.isEmpty());
        QVERIFY(!list.save());
        QVERIFY(!QFile::exists(QStringLiteral("sneps5.xml")));
    }

    // Each case sums one attribute over the rows and gives the text the summary page shows for it.
    void sums_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("attr");
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("shown"); // the summary row's value text
        const QString two4 = QStringLiteral("<ROW NAZV='a' WO='0.004' WTR='0.004'/>");
        const QString two4b = QStringLiteral("<ROW NAZV='b' WO='0.004' WTR='0.004'/>");
        // WO is summed unrounded: 0.004 + 0.004 = 0.008, shown rounded to two places as "0.01".
        QTest::newRow("WO summed as read") << QStringList{two4, two4b} << "WO" << 0.008 << "0.01";
        // WTR rounds each row first: 0.004 becomes 0.00 twice, so the sum is 0.
        QTest::newRow("WTR rounded first") << QStringList{two4, two4b} << "WTR" << 0.0 << "0.00";
        // A decimal comma is not a number, so '1,5' adds 0 and only 2.25 counts.
        QTest::newRow("decimal comma counts 0")
            << QStringList{QStringLiteral("<ROW WOB='1,5'/>"), QStringLiteral("<ROW WOB='2.25'/>")} << "WOB" << 2.25
            << "2.25";
        // Text, an absent attribute, "nan" and "inf" each add 0, while ' 3.5 ' counts despite its
        // surrounding blanks.
        QTest::newRow("absent and not a number")
            << QStringList{QStringLiteral("<ROW WSK='abc'/>"), QStringLiteral("<ROW/>"), QStringLiteral("<ROW WSK='nan'/>"),
                           QStringLiteral("<ROW WSK='inf'/>"), QStringLiteral("<ROW WSK=' 3.5 '/>")}
            << "WSK" << 3.5 << "3.50";
        // 0.125 + 1.005 must give 1.13, shown as "1.13".
        QTest::newRow("halves away from zero")
            << QStringList{QStringLiteral("<ROW WUPR='0.125'/>"), QStringLiteral("<ROW WUPR='1.005'/>")} << "WUPR"
            << 1.13 << "1.13";
        // -0.001 keeps its sign in the sum but is shown as "0.00", not "-0.00".
        QTest::newRow("negative tiny is no minus zero")
            << QStringList{QStringLiteral("<ROW WO='-0.001'/>")} << "WO" << -0.001 << "0.00";
        QTest::newRow("no rows") << QStringList() << "WBB" << 0.0 << "0.00";
        // WZ rounds each row: 3.335 becomes 3.34, plus 1 gives 4.34, whereas an unrounded sum of
        // 4.335 would fail the 1e-9 check.
        QTest::newRow("parts")
            << QStringList{QStringLiteral("<ROW WB='1.111' WOT='2.222' WZ='3.335' WOPU='0.5'/>"),
                           QStringLiteral("<ROW WB='1' WOT='1' WZ='1' WOPU='0.25'/>")}
            << "WZ" << 4.34 << "4.34";
    }
    // Sums the file's rows, checks the chosen field of SubstationSums, then finds its value text
    // on the summary page.
    void sums()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, attr);
        QFETCH(double, sum);
        QFETCH(QString, shown);
        TestDir dir;
        TestDir::writeAll(QStringLiteral("sneps1.xml"), handList(rows));
        core::SubstationList list(QStringLiteral("sneps1.xml"));
        QVERIFY(list.load());
        const core::SubstationSums s = core::sumSubstations(list.document());
        const QMap<QString, double> got{{"WO", s.wo},   {"WOPU", s.wopu}, {"WTR", s.wtr}, {"WOB", s.wob},
                                        {"WB", s.wb},   {"WOT", s.wot},   {"WZ", s.wz},   {"WBB", s.wbb},
                                        {"WSK", s.wsk}, {"WUPR", s.wupr}};
        // The tolerance absorbs binary rounding of the decimal inputs only, so a difference of
        // 0.005 from rounding in the wrong place still fails.
        QVERIFY(qAbs(got.value(attr) - sum) < 1e-9);

        // Its place in the summary page: the value cell after the row's fragment.
        const QStringList page = core::substationSummaryRows(s);
        const QMap<QString, int> rowOf{{"WO", 1}, {"WOPU", 2}, {"WTR", 3}, {"WOB", 4}, {"WB", 5},
                                       {"WOT", 6}, {"WZ", 7},  {"WBB", 8}, {"WSK", 9}, {"WUPR", 10}};
        // The page starts with one header entry and then four entries per row, so row n starts at
        // 1 + (n - 1) * 4; for WO that is 1, and its value text is at 3.
        const int at = 1 + (rowOf.value(attr) - 1) * 4;
        QCOMPARE(page.at(at + 1), s3);
        QCOMPARE(page.at(at + 2), shown);
        QCOMPARE(page.at(at + 3), s2);
        // Summing reads the document only; the file must still hold exactly the bytes written
        // above.
        QCOMPARE(TestDir::readAll(QStringLiteral("sneps1.xml")), handList(rows)); // the summary writes nothing
    }

    // Checks the layout of the summary page and how its total is formed from the sums.
    void summary_page_rows()
    {
        core::SubstationSums s;
        s.wo = 10.004;  // 1.
        s.wopu = 4.0;   // part of 1.
        s.wtr = 2.5;    // 2.
        s.wob = 3.25;   // 3.
        s.wb = 1.0;
        s.wot = 1.0;
        s.wz = 1.25;
        s.wbb = 0.75;   // 4.
        s.wsk = 0.125;  // 5.
        s.wupr = 1.0;   // 6.
        // The total adds wo, wtr, wob, wbb, wsk and wupr but not wopu, wb, wot or wz: 10.004 + 2.5
        // + 3.25 + 0.75 + 0.125 + 1.0 = 17.629, which rounds to 17.63.
        QCOMPARE(core::substationSummaryTotal(s), 17.63); // 17.629 -> 17.63
        const QStringList rows = core::substationSummaryRows(s);
        // One header entry, eleven groups of four (ten sums and the total), and one closing entry:
        // 46 in all.
        QCOMPARE(rows.size(), 1 + 11 * 4 + 1);
        QCOMPARE(rows.first(), QStringLiteral("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>"));
        QCOMPARE(rows.last(), QStringLiteral("</tr>\n"));
        QStringList values;
        // Takes the third entry of each four-entry group, which holds the shown value; 0.125
        // appears as "0.13".
        for (int i = 1; i + 3 < rows.size(); i += 4)
            values << rows.at(i + 2);
        QCOMPARE(values, (QStringList{"10.00", "4.00", "2.50", "3.25", "1.00", "1.00", "1.25", "0.75", "0.13", "1.00",
                                      "17.63"}));
        // Entry 29 starts the eighth group (WBB) and entry 37 starts the tenth (WUPR); entry 41
        // starts the eleventh, the total.
        QCOMPARE(rows.at(1), QStringLiteral("<tr><td>1.</td><td>Общеподстанционный</td>"));
        QCOMPARE(rows.at(29), QStringLiteral("<tr><td>4.</td><td>На обеспечение работы воздушных выключателей и <br> "
                                             "масляных выключателей с пневманическим приводом</td>"));
        QCOMPARE(rows.at(37), QStringLiteral("<tr><td>6.</td><td>На систему управления подстанций"));
        QCOMPARE(rows.at(41), QStringLiteral("<tr><td> </td><td>Всего"));
        QCOMPARE(QString::fromUtf8(core::substationSummaryTitle),
                 QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанции "));
    }
};

// Runs the slots in declaration order without a GUI application; each *_data slot supplies the
// rows for the slot that follows it.
QTEST_GUILESS_MAIN(TstSnelist)
#include "tst_snelist.moc"
