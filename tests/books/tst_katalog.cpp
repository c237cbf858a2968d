// The reference-book files without a window: reading and writing the rows,
// the type list and the transformer look-up the modules use.
#include "core/globals.h"
#include "core/katalog.h"
#include "testdir.h"

#include <QDir>
#include <QtTest>

namespace {

// Builds a whole catalogue document in memory: the XML declaration, a root with fixed attributes,
// then one self-closing Obm_tr element per row string. Each row string is pasted in as it is, so
// callers must pass attribute text that is already valid XML. An empty list gives a root holding
// nothing.
QByteArray trBook(const QList<QByteArray> &rows)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<katalog_obm_tr created=\"01.02.2024 10:00:00\" modeling_authority=\"KVARO\">\n";
    for (const QByteArray &r : rows)
        out += "  <Obm_tr " + r + "/>\n";
    out += "</katalog_obm_tr>\n";
    return out;
}

// Joins the attribute text for one book row, with X fixed at 1 and QX at 2, so rows differ only in
// name, S, R, PX and Unom. Values are not escaped, so a name containing a double quote would break
// the document.
QByteArray trRow(const QString &name, const char *s, const char *r, const char *px, const char *unom)
{
    return "name=\"" + name.toUtf8() + "\" S=\"" + s + "\" R=\"" + r + "\" X=\"1\" PX=\"" + px +
           "\" QX=\"2\" Unom=\"" + unom + "\"";
}

} // namespace

class TestKatalog : public QObject
{
    Q_OBJECT
private slots:
    // Core's process-wide set-up runs once, before any slot calls the look-up, read or write
    // functions.
    void initTestCase() { core::initProcessGlobals(); }

    void delProb_data();
    void delProb();
    void typeKey_data();
    void typeKey();
    void lookup_data();
    void lookup();
    void lookupLastMatchWins();
    void lookupMissingAndBroken();
    void typeListFromBook();
    void typeListMissingAndBroken();
    void readRows();
    void readBrokenKeepsRowsBefore();
    void documentBytes();
    void writeReplacesWholeFile();
    void writeFailureKeepsOldFile();
    void writeDropsCharactersXmlCannotCarry();
    void starterCatalogues();
};

// In these cases delProb removes every plain space anywhere in the string, while a tab survives,
// and empty input stays empty. So "TM 630 10" becomes "TM63010" and cannot collide with "TM 1000
// 10", which becomes "TM100010".
void TestKatalog::delProb_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("no blank") << "TM-1000" << "TM-1000";
    QTest::newRow("two words") << "TM 1000/10" << "TM1000/10";
    QTest::newRow("three words 630") << "TM 630 10" << "TM63010";
    QTest::newRow("three words 1000") << "TM 1000 10" << "TM100010";
    QTest::newRow("cyrillic") << QStringLiteral("ТМ 100/10") << QStringLiteral("ТМ100/10");
    QTest::newRow("double blank") << "TM  100" << "TM100";
    QTest::newRow("leading blank") << " TM100" << "TM100";
    QTest::newRow("trailing blank") << "TM100 " << "TM100";
    QTest::newRow("tab stays") << "TM\t100" << "TM\t100";
    QTest::newRow("empty") << "" << "";
}

void TestKatalog::delProb()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(core::delProb(in), out);
}

// Two type names count as the same when their typeKey results are equal. The cases expect Cyrillic
// Т and М to match Latin T and M, even when only one letter is swapped, and spaces to be ignored.
// A third letter such as Г against G, or a difference in letter case, still keeps names apart.
void TestKatalog::typeKey_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    const QString cyr = QStringLiteral("ТМ 100/10");  // Cyrillic Т, М
    const QString lat = QStringLiteral("TM 100/10");  // Latin T, M
    const QString mixed = QStringLiteral("TМ 100/10"); // Latin T, Cyrillic М
    QTest::newRow("cyrillic = latin") << cyr << lat << true;
    QTest::newRow("cyrillic = cyrillic") << cyr << cyr << true;
    QTest::newRow("mixed = latin") << mixed << lat << true;
    QTest::newRow("630 10 vs 1000 10") << "TM 630 10" << "TM 1000 10" << false;
    QTest::newRow("blanks differ only") << "TM 630/10" << "TM630/10" << true;
    QTest::newRow("third letter stays") << QStringLiteral("ТМГ 100") << QStringLiteral("TMG 100") << false;
    QTest::newRow("case matters") << "tm 100/10" << "TM 100/10" << false;
    QTest::newRow("one letter") << QStringLiteral("Т") << "T" << true;
}

// The extra checks show that latinTypeLetters changes only a leading Т followed by М. In "ТМГ" the
// Г stays Cyrillic, and "МТ", the reversed pair, is returned unchanged.
void TestKatalog::typeKey()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(core::typeKey(a) == core::typeKey(b), same);
    QCOMPARE(core::latinTypeLetters(QStringLiteral("ТМГ")), QStringLiteral("TMГ"));
    QCOMPARE(core::latinTypeLetters(QStringLiteral("МТ")), QStringLiteral("МТ"));
}

// Each row is a whole book, a voltage string and a type name, with the expected status and the R,
// PX and S values of the entry found. Every value is expected to be zero when nothing matches.
void TestKatalog::lookup_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QString>("u");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("px");
    QTest::addColumn<int>("s");

    // Two entries share the name ТМ 630/10 but have Unom 10 and 6. The voltage argument alone
    // decides which one is returned.
    const QByteArray cyr = trBook({trRow(QStringLiteral("ТМ 1000/10"), "1000", "1.22", "2.45", "10"),
                                   trRow(QStringLiteral("ТМ 630/10"), "630", "1.915", "1.31", "10"),
                                   trRow(QStringLiteral("ТМ 630/10"), "630", "9", "9", "6")});
    QTest::newRow("latin row, cyrillic book") << cyr << "10" << "TM 1000/10" << int(core::TrLookup::Found) << 1.22
                                              << 2.45 << 1000;
    QTest::newRow("row taken from the list") << cyr << "10" << QStringLiteral("ТМ 630/10")
                                             << int(core::TrLookup::Found) << 1.915 << 1.31 << 630;
    QTest::newRow("voltage picks the entry") << cyr << "6" << QStringLiteral("ТМ 630/10")
                                             << int(core::TrLookup::Found) << 9.0 << 9.0 << 630;
    QTest::newRow("blanks ignored") << cyr << "10" << "TM1000/10" << int(core::TrLookup::Found) << 1.22 << 2.45
                                    << 1000;
    // The voltage is compared as text, not as a number. So "10.0" never equals the Unom "10" and
    // the result is NotFound.
    QTest::newRow("voltage 10.0 is not 10") << cyr << "10.0" << "TM 1000/10" << int(core::TrLookup::NotFound)
                                            << 0.0 << 0.0 << 0;
    QTest::newRow("unknown type") << cyr << "10" << "TM 2500/10" << int(core::TrLookup::NotFound) << 0.0 << 0.0
                                  << 0;

    const QByteArray words = trBook({trRow("TM 1000 10", "1000", "1.22", "2.45", "10"),
                                     trRow("TM 630 10", "630", "1.915", "1.31", "10")});
    QTest::newRow("TM 630 10 is not TM 1000 10")
        << words << "10" << "TM 630 10" << int(core::TrLookup::Found) << 1.915 << 1.31 << 630;
    QTest::newRow("TM 1000 10 is not TM 630 10")
        << words << "10" << "TM 1000 10" << int(core::TrLookup::Found) << 1.22 << 2.45 << 1000;

    // The expected results show that an absent value, "1000.5" for the integer S, "abc", "1,5",
    // nan and inf all read as 0. An S of 400 padded with spaces still reads as 400.
    const QByteArray odd = trBook({"name=\"TM-1\" Unom=\"10\"",
                                   "name=\"TM-2\" S=\"1000.5\" R=\"abc\" PX=\"1,5\" Unom=\"10\"",
                                   "name=\"TM-3\" S=\" 400 \" R=\"nan\" PX=\"inf\" Unom=\"10\""});
    QTest::newRow("missing values read 0") << odd << "10" << "TM-1" << int(core::TrLookup::Found) << 0.0 << 0.0 << 0;
    QTest::newRow("unreadable values read 0")
        << odd << "10" << "TM-2" << int(core::TrLookup::Found) << 0.0 << 0.0 << 0;
    QTest::newRow("no inf or nan") << odd << "10" << "TM-3" << int(core::TrLookup::Found) << 0.0 << 0.0 << 400;

    // The only entry sits inside a group under a root named other. The look-up is expected to find
    // Obm_tr elements at any depth, whatever the root is called.
    QByteArray nested = "<?xml version=\"1.0\"?><other><g><Obm_tr name=\"TM-5\" S=\"5\" R=\"5\" PX=\"5\" "
                        "Unom=\"35\"/></g></other>";
    QTest::newRow("any depth, any root") << nested << "35" << "TM-5" << int(core::TrLookup::Found) << 5.0 << 5.0
                                         << 5;
}

// lookupTransformer takes no path, so the test relies on it reading kat_tr.xml from where
// TestDir::writeAll placed it. Each row gets a fresh TestDir, so books from different rows never
// mix.
void TestKatalog::lookup()
{
    QFETCH(QByteArray, book);
    QFETCH(QString, u);
    QFETCH(QString, tip);
    QFETCH(int, status);
    QFETCH(double, r);
    QFETCH(double, px);
    QFETCH(int, s);
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", book));
    const core::TrLookup res = core::lookupTransformer(u, tip);
    QCOMPARE(int(res.status), status);
    QCOMPARE(res.params.r, r);
    QCOMPARE(res.params.pxx, px);
    QCOMPARE(res.params.s, s);
}

// Both the Cyrillic and the Latin ТМ 400/10 entries at Unom 10 match "TM400/10" by key, and the 35
// kV entry does not. matches is 2 and the values come from the later matching entry (S 401), so
// each new match replaces the one before it.
void TestKatalog::lookupLastMatchWins()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml", trBook({trRow(QStringLiteral("ТМ 400/10"), "400", "3.44", "0.95", "10"),
                                                    trRow("TM 400/10", "401", "3.5", "1.1", "10"),
                                                    trRow("TM 400/10", "999", "9", "9", "35")})));
    const core::TrLookup res = core::lookupTransformer("10", "TM400/10");
    QCOMPARE(int(res.status), int(core::TrLookup::Found));
    QCOMPARE(res.matches, 2);
    QCOMPARE(res.params.s, 401);
    QCOMPARE(res.params.r, 3.5);
    QCOMPARE(res.params.pxx, 1.1);
}

// With no file written, the status is NotOpened. The next two cases show that a matching entry is
// not returned when the document is broken later on, and that an empty file counts as XmlError
// rather than NotOpened.
void TestKatalog::lookupMissingAndBroken()
{
    TestDir dir;
    core::TrLookup res = core::lookupTransformer("10", "TM-1000");
    QCOMPARE(int(res.status), int(core::TrLookup::NotOpened));

    // A fault after a match still fails the look-up.
    QByteArray broken = trBook({trRow("TM-1000", "1000", "1.22", "2.45", "10")});
    // An unclosed Obm_tr is put just before the root's end tag. The parser therefore fails only
    // after it has read the matching TM-1000 entry.
    broken.replace("</katalog_obm_tr>", "<Obm_tr name=\"x\"></katalog_obm_tr>");
    QVERIFY(TestDir::writeAll("kat_tr.xml", broken));
    res = core::lookupTransformer("10", "TM-1000");
    QCOMPARE(int(res.status), int(core::TrLookup::XmlError));
    QVERIFY(!res.errorText.isEmpty());

    QVERIFY(TestDir::writeAll("kat_tr.xml", QByteArray()));
    QCOMPARE(int(core::lookupTransformer("10", "TM-1000").status), int(core::TrLookup::XmlError));
}

// readAttributeList is expected to collect the name attribute of each Obm_tr at any depth, in
// document order, and to skip Wire. An element without the attribute adds an empty string, and
// duplicate names are kept.
void TestKatalog::typeListFromBook()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_obm_tr>\n"
                              "  <Obm_tr name=\"TM-1000\" Unom=\"10\"/>\n"
                              "  <Wire name=\"АС-50\"/>\n"
                              "  <g><Obm_tr name=\"ТМ 630/10\" Unom=\"6\"/></g>\n"
                              "  <Obm_tr Unom=\"6\"/>\n"
                              "  <Obm_tr name=\"TM-1000\" Unom=\"35\"/>\n"
                              "</katalog_obm_tr>\n"));
    // The list is seeded with "old" to prove the call clears it before adding names.
    QStringList names{"old"};
    QCOMPARE(int(core::readAttributeList("kat_tr.xml", "name", "Obm_tr", names)), int(core::ListRead::Ok));
    QCOMPARE(names, QStringList({"TM-1000", QStringLiteral("ТМ 630/10"), "", "TM-1000"}));
}

// A missing file still empties the list. When the parse breaks, the names read before the broken
// element are kept, and the error text comes back through the optional pointer.
void TestKatalog::typeListMissingAndBroken()
{
    TestDir dir;
    QStringList names{"old"};
    QCOMPARE(int(core::readAttributeList("kat_tr.xml", "name", "Obm_tr", names)), int(core::ListRead::NotOpened));
    QVERIFY(names.isEmpty());

    QVERIFY(TestDir::writeAll("kat_tr.xml", "<?xml version=\"1.0\"?>\n<k>\n<Obm_tr name=\"A\"/>\n"
                                            "<Obm_tr name=\"B\"/>\n<Obm_tr name=\"C\" <\n</k>\n"));
    QString err;
    QCOMPARE(int(core::readAttributeList("kat_tr.xml", "name", "Obm_tr", names, &err)),
             int(core::ListRead::XmlError));
    QCOMPARE(names, QStringList({"A", "B"}));
    QVERIFY(!err.isEmpty());
}

// Each row holds the values in the order of katTrAttributes, which documentBytes shows as name, S,
// R, X, PX, QX, Unom. The attribute order in the file does not matter, and absent attributes read
// as "0". Entities are decoded, the unknown QY is ignored, nested Obm_tr elements count, and Wire
// elements are skipped.
void TestKatalog::readRows()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_tr.xml",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<root created=\"x\">\n"
                              "  <Obm_tr name=\"A &amp; B\" S=\"10\" QY=\"5\" Unom=\"10\"/>\n"
                              "  <deep><Obm_tr Unom=\"6\" name=\"Б\"/></deep>\n"
                              "  <Wire name=\"W\"/>\n"
                              "</root>\n"));
    const core::KatalogRows rows = core::readKatalog("kat_tr.xml", "Obm_tr", core::katTrAttributes());
    QCOMPARE(int(rows.status), int(core::KatalogRows::Ok));
    QCOMPARE(rows.rows.size(), 2);
    QCOMPARE(rows.rows.at(0), QStringList({"A & B", "10", "0", "0", "0", "0", "10"}));
    QCOMPARE(rows.rows.at(1), QStringList({QStringLiteral("Б"), "0", "0", "0", "0", "0", "6"}));

    // A file that does not exist gives NotOpened, not an empty Ok result.
    QCOMPARE(int(core::readKatalog("nofile.xml", "Obm_tr", core::katTrAttributes()).status),
             int(core::KatalogRows::NotOpened));
}

// The unquoted value on the file's fifth line stops the parse. The status is XmlError, the two
// rows before it are kept, and errorLine is 5, so line numbers start at 1.
void TestKatalog::readBrokenKeepsRowsBefore()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<katalog_wire>\n"
                                             "  <Wire name=\"A\" Unom=\"10\"/>\n"
                                             "  <Wire name=\"B\" Unom=\"10\"/>\n"
                                             "  <Wire name=\"C\" Unom=10/>\n"
                                             "</katalog_wire>\n"));
    const core::KatalogRows rows = core::readKatalog("kat_lin.xml", "Wire", core::katLinAttributes());
    QCOMPARE(int(rows.status), int(core::KatalogRows::XmlError));
    QCOMPARE(rows.rows.size(), 2);
    QCOMPARE(rows.errorLine, qint64(5));
    QVERIFY(!rows.errorText.isEmpty());
}

// The output is compared byte for byte. created is written as day.month.year hours:minutes:seconds
// with two-digit padding, and rows are indented by two spaces. Values are written as given: blank,
// padded and non-numeric text are all kept. Less-than, ampersand and double quote are escaped, but
// the apostrophe is not.
void TestKatalog::documentBytes()
{
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    const QByteArray doc = core::katalogDocument(
        "katalog_obm_tr", "Obm_tr", core::katTrAttributes(),
        {{QStringLiteral("ТМ 100/10"), "100", "19.7", "45", "0.33", "2.6", "10"},
         {"a<b&\"c'", "", " 1 ", "x", "0", "0", "110"}},
        when);
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<katalog_obm_tr created=\"05.03.2024 07:08:09\" modeling_authority=\"KVARO\">\n"
        "  <Obm_tr name=\"\xd0\xa2\xd0\x9c 100/10\" S=\"100\" R=\"19.7\" X=\"45\" PX=\"0.33\" QX=\"2.6\" "
        "Unom=\"10\"/>\n"
        "  <Obm_tr name=\"a&lt;b&amp;&quot;c'\" S=\"\" R=\" 1 \" X=\"x\" PX=\"0\" QX=\"0\" Unom=\"110\"/>\n"
        "</katalog_obm_tr>\n";
    QCOMPARE(doc, expected);

    // With no rows, the root element closes itself instead of having an empty body.
    const QByteArray empty = core::katalogDocument("katalog_wire", "Wire", core::katLinAttributes(), {}, when);
    QCOMPARE(empty, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<katalog_wire created=\"05.03.2024 07:08:09\" modeling_authority=\"KVARO\"/>\n"));
}

// A 5000-byte junk file must be replaced completely. The new bytes equal katalogDocument for the
// same rows and time, and reading the file back gives the same rows.
void TestKatalog::writeReplacesWholeFile()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("kat_lin.xml", QByteArray(5000, 'x')));
    // One Wire row follows katLinAttributes, which gives eight values. starterCatalogues later
    // treats index 2 as a 0/1 flag and index 7 as the voltage.
    const QVector<QStringList> rows{{"A", "50", "1", "0.6", "0.4", "2.8", "0", "10"}};
    const QDateTime when = QDateTime::currentDateTime();
    QString err;
    QCOMPARE(int(core::writeKatalog("kat_lin.xml", "katalog_wire", "Wire", core::katLinAttributes(), rows, when, &err)),
             int(core::KatalogWrite::Ok));
    QCOMPARE(TestDir::readAll("kat_lin.xml"),
             core::katalogDocument("katalog_wire", "Wire", core::katLinAttributes(), rows, when));
    const core::KatalogRows back = core::readKatalog("kat_lin.xml", "Wire", core::katLinAttributes());
    QCOMPARE(back.rows, rows);
    // Only the target file may remain, so any temporary file written on the way must be renamed or
    // removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kat_lin.xml"}); // no temporary left
}

// When a directory already holds the target name, the write cannot replace it. The write reports
// NotOpened with error text, leaves the directory and its content in place, and leaves no stray
// file behind.
void TestKatalog::writeFailureKeepsOldFile()
{
    TestDir dir;
    // The name is taken by a directory: nothing can replace it.
    QVERIFY(QDir(dir.path()).mkpath("kat_tr.xml/inside"));
    QString err;
    QCOMPARE(int(core::writeKatalog("kat_tr.xml", "katalog_obm_tr", "Obm_tr", core::katTrAttributes(), {},
                                    QDateTime::currentDateTime(), &err)),
             int(core::KatalogWrite::NotOpened));
    QVERIFY(!err.isEmpty());
    QVERIFY(QFileInfo(dir.file("kat_tr.xml/inside")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList()); // no temporary left

    // No place to create the file at all.
    QCOMPARE(int(core::writeKatalog(dir.file("missing/kat_tr.xml"), "katalog_obm_tr", "Obm_tr",
                                    core::katTrAttributes(), {}, QDateTime::currentDateTime(), &err)),
             int(core::KatalogWrite::NotOpened));
}

// Control character 1 and U+FFFF must be dropped on writing, while the tab and newline inside the
// attribute survive the round trip. So "A", char 1, "B", U+FFFF, tab "C", newline "D" reads back
// as "AB\tC\nD".
void TestKatalog::writeDropsCharactersXmlCannotCarry()
{
    TestDir dir;
    const QVector<QStringList> rows{{QString("A") + QChar(1) + "B" + QChar(0xFFFF) + "\tC\nD", "1", "2", "3", "4",
                                     "5", "10"}};
    QCOMPARE(int(core::writeKatalog("kat_tr.xml", "katalog_obm_tr", "Obm_tr", core::katTrAttributes(), rows,
                                    QDateTime::currentDateTime())),
             int(core::KatalogWrite::Ok));
    const core::KatalogRows back = core::readKatalog("kat_tr.xml", "Obm_tr", core::katTrAttributes());
    QCOMPARE(int(back.status), int(core::KatalogRows::Ok));
    QCOMPARE(back.rows.at(0).at(0), QString("AB\tC\nD"));
}

void TestKatalog::starterCatalogues()
{
    // The files a new working directory starts with: readable whole, every
    // row with a voltage of its book's list, and the modules' default types
    // found.
    TestDir dir;
    QVERIFY(dir.copyTemplate("kat_tr.xml"));
    QVERIFY(dir.copyTemplate("kat_lin.xml"));
    const core::KatalogRows tr = core::readKatalog("kat_tr.xml", "Obm_tr", core::katTrAttributes());
    QCOMPARE(int(tr.status), int(core::KatalogRows::Ok));
    // Each starter book needs at least ten rows. In the transformer book, index 6 (Unom) must be
    // one of the listed voltages, S at index 1 must be a positive integer, and R at index 2 and PX
    // at index 4 must be positive.
    QVERIFY(tr.rows.size() >= 10);
    const QStringList trU{"6", "10", "15", "20", "35", "66", "110", "150", "220", "330", "500"};
    for (const QStringList &r : tr.rows) {
        QVERIFY2(trU.contains(r.at(6)), qPrintable(r.join(',')));
        QVERIFY2(r.at(1).toInt() > 0 && r.at(2).toDouble() > 0 && r.at(4).toDouble() > 0, qPrintable(r.join(',')));
    }
    // Each default type name must be found at 10 kV. A Cyrillic ТДН type at 110 kV must also give
    // S 10000.
    for (const char *tip : {"TM-1000", "TM-100", "TM 100/10", "TM 1000/10"}) {
        const core::TrLookup res = core::lookupTransformer("10", tip);
        QVERIFY2(res.status == core::TrLookup::Found, tip);
    }
    QCOMPARE(core::lookupTransformer("110", QStringLiteral("ТДН 10000/110")).params.s, 10000);

    const core::KatalogRows lin = core::readKatalog("kat_lin.xml", "Wire", core::katLinAttributes());
    QCOMPARE(int(lin.status), int(core::KatalogRows::Ok));
    QVERIFY(lin.rows.size() >= 10);
    // The line book's voltage list starts at 6.3 where the transformer book's starts at 6. Index 7
    // is Unom, and index 2 must be exactly "0" or "1".
    const QStringList linU{"6.3", "10", "15", "20", "35", "66", "110", "150", "220", "330", "500"};
    for (const QStringList &r : lin.rows) {
        QVERIFY2(linU.contains(r.at(7)), qPrintable(r.join(',')));
        QVERIFY2(r.at(2) == "0" || r.at(2) == "1", qPrintable(r.join(',')));
    }
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no window system is needed. The
// moc include is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestKatalog)
#include "tst_katalog.moc"
