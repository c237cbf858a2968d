// Damaged and hostile files: nesting far deeper than a root and its rows,
// numbers beyond the range of a double, a folder where a file should be,
// names and characters that no message may show as they are. Each is refused
// with its message, crashes nothing and stays byte for byte.
#include "controlchars.h"
#include "globals.h"
#include "moduledesc.h"
#include "numbers.h"
#include "resultsfile.h"
#include "showntext.h"
#include "snelist.h"
#include "tablefile.h"
#include "testdir.h"
#include "xmlguard.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QtTest>

namespace {

// A root holding `depth` - 1 nested elements.
QByteArray nested(const QByteArray &head, const QByteArray &root, int depth, const QByteArray &rowAttrs = QByteArray())
{
    QByteArray s = head + '<' + root + '>';
    // Reserves about 12 bytes per level, since "<ROW>" and "</ROW>" take 11 before rowAttrs. A
    // 50,000-deep string can then grow without repeated reallocation; longer rowAttrs only make
    // the reserve a hint.
    s.reserve(s.size() + depth * 12);
    // Writes depth - 1 opening tags, each carrying rowAttrs. Depth 3 gives
    // <R><ROW><ROW></ROW></ROW></R>, and a depth of 1 or less gives only the empty root.
    for (int i = 1; i < depth; ++i)
        s += "<ROW" + rowAttrs + '>';
    // The closing tags come in a second loop, so the text stays well-formed and only its depth can
    // make a reader refuse it.
    for (int i = 1; i < depth; ++i)
        s += "</ROW>";
    s += "</" + root + ">\n";
    return s;
}

// A module with prefix ptukl and two columns, NAMES and UNOM. With it, deepInputTable expects
// readInputFile to give each row as the pair of those values, such as {"a", "6"}.
core::ModuleDesc twoColumns()
{
    core::ModuleDesc m;
    m.prefix = "ptukl";
    m.element = "PTUKL";
    m.label = "PTUKL";
    core::ColumnDesc a, b;
    a.attr = "NAMES";
    a.lead = " NAMES = ";
    b.attr = "UNOM";
    b.lead = " UNOM = ";
    m.columns = {a, b};
    return m;
}

} // namespace

// Each slot writes its file into a TestDir. Where a file is refused, the slot compares its bytes
// afterwards with what was written, so a refusal that rewrote the file fails the test.
class TstDamaged : public QObject
{
    Q_OBJECT
private slots:
    // Runs core::initProcessGlobals once, before the first slot.
    void initTestCase() { core::initProcessGlobals(); }

    // With kTwoLevelDepth, a root holding only children passes. Any grandchild fails, as in the
    // three-level row, and so does text that is not well-formed. Each failure must come with an
    // error text, and each pass must leave the text empty.
    void depthCheck_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::newRow("root only") << QByteArray("<R/>") << true;
        QTest::newRow("root and rows") << QByteArray("<R><a/><a x='1'>t</a></R>") << true;
        QTest::newRow("three levels") << QByteArray("<R><a><b/></a></R>") << false;
        // nested("", "R", 50000) is a root over 49,999 nested rows, far past two levels.
        QTest::newRow("50,000 levels") << nested("", "R", 50000) << false;
        QTest::newRow("not well-formed") << QByteArray("<R><a></R>") << false;
    }
    void depthCheck()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, ok);
        // QBuffer reads xml in place; the check must leave it at position 0 so the same device can
        // be handed on.
        QBuffer buf(&xml);
        QVERIFY(buf.open(QIODevice::ReadOnly));
        QString error;
        QCOMPARE(core::checkXmlDepth(&buf, core::kTwoLevelDepth, &error), ok);
        QCOMPARE(buf.pos(), qint64(0)); // rewound for the real reader
        QCOMPARE(error.isEmpty(), ok);
        // Only the 50,000-deep row is longer than 1000 bytes, so only its message is required to
        // name the depth limit.
        if (!ok && xml.size() > 1000)
            QVERIFY2(error.contains(core::tooDeepText(core::kTwoLevelDepth)), qPrintable(error));
    }

    // A results file nested 50,000 deep: no DOM is built from it, the
    // write refuses it, the reads report it; not one byte changes.
    void deepResultsFile()
    {
        TestDir dir;
        // The results root REZ holds 49,999 nested ROW elements, after a UTF-8 declaration.
        const QByteArray bytes = nested("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "REZ", 50000);
        QVERIFY(TestDir::writeAll("rez3.xml", bytes));

        QString error;
        // Asking to write pbc = 1.0 under PBC must give Unreadable, with an error that names the
        // depth limit of 2.
        QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", {"pbc"}, {1.0}, 1, &error), core::RezWrite::Unreadable);
        QVERIFY2(error.contains(core::tooDeepText(2)), qPrintable(error));
        // rezWriteMessage builds the shown message from the outcome; here it only has to name the
        // file.
        QVERIFY(core::rezWriteMessage("rez3.xml", "pbc", core::RezWrite::Unreadable, error).contains("rez3.xml"));

        error.clear();
        // On a damaged file, readResults still gives one 0.0 per requested name, here two, rather
        // than an empty vector.
        QCOMPARE(core::readResults("rez3.xml", "PBC", {"pbc", "pbcmn"}, core::roundHalf, &error),
                 QVector<double>(2, 0.0));
        QVERIFY(!error.isEmpty());
        // The refused write must leave the file untouched.
        QCOMPARE(TestDir::readAll("rez3.xml"), bytes);
    }

    // Each row gives the text of ptsne, whether the file counts as damaged, and the expected first
    // figure. Only an overflowing number, inf or nan marks damage. An underflow such as 1e-400 and
    // a zero with a huge exponent read 0 without damage. So does text that is no number at all,
    // including a decimal comma and empty text.
    void resultValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<double>("value");
        QTest::newRow("1e307 stays a number") << "1e307" << false << 1e307;
        QTest::newRow("1e20") << "1e20" << false << 1e20;
        // A tie of -12.125 goes away from zero to -12.13.
        QTest::newRow("-12.125") << "-12.125" << false << -12.13;
        QTest::newRow("1e400") << "1e400" << true << 0.0;
        QTest::newRow("-1.5e999") << "-1.5e999" << true << 0.0;
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << true << 0.0;
        QTest::newRow("inf") << "inf" << true << 0.0;
        QTest::newRow("nan") << "nan" << true << 0.0;
        QTest::newRow("1e-400 is zero") << "1e-400" << false << 0.0;
        QTest::newRow("0.000e999 is zero") << "0.000e999" << false << 0.0;
        QTest::newRow("not a number") << "abc" << false << 0.0;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void resultValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, damaged);
        QFETCH(double, value);
        TestDir dir;
        // One PTSNE holds the text under test and a sound ptsne6. An empty SNE is the target of
        // the write check below.
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n     <PTSNE ptsne=\"" +
                                 text.toUtf8() + "\" ptsne6=\"2.50\"/>\n     <SNE/>\n</REZ>\n";
        QVERIFY(TestDir::writeAll("rez3.xml", bytes));

        QString error;
        const QVector<double> v =
            core::readResults("rez3.xml", "PTSNE", {"ptsne", "ptsne6"}, core::roundFrac, &error);
        // An error text appears exactly on the damaged rows.
        QCOMPARE(!error.isEmpty(), damaged);
        QCOMPARE(v.value(0), value);
        // Whatever the text, the first figure is finite, so inf, nan and overflow never reach the
        // caller.
        QVERIFY(std::isfinite(v.value(0)));
        // A damaged file gives no figures at all.
        QCOMPARE(v.value(1), damaged ? 0.0 : 2.5);
        // The reason must name both the attribute and its element.
        if (damaged)
            QVERIFY2(error.contains("ptsne") && error.contains("PTSNE"), qPrintable(error));

        // The same check on an element already parsed.
        QDomDocument doc;
        QVERIFY(doc.setContent(bytes));
        QVector<double> values;
        error.clear();
        // rdAtribRez gets the names in the other order, ptsne6 first, and fills values in that
        // order. It returns false on damage, yet still leaves {2.5, 0.0} in values, unlike
        // readResults, which gives no figures.
        QCOMPARE(core::rdAtribRez("PTSNE", doc.documentElement(), {"ptsne6", "ptsne"}, values, core::roundFrac, &error),
                 !damaged);
        QCOMPARE(values, (QVector<double>{2.5, value}));
        QCOMPARE(error.isEmpty(), !damaged);

        // Writing another module's element: a damaged file stays as it is.
        error.clear();
        // Writing wo under SNE touches a different element, yet a damaged PTSNE must still make
        // the whole file Unreadable. A sound file lets the write through to some other outcome.
        const core::RezWrite w = core::wrAtribRez("rez3.xml", "SNE", {"wo"}, {1.0}, 1, &error);
        QCOMPARE(w == core::RezWrite::Unreadable, damaged);
        if (damaged) {
            QCOMPARE(TestDir::readAll("rez3.xml"), bytes);
            // The message opens with a fixed Russian sentence naming the file, followed by the
            // reason.
            QVERIFY(core::damagedResultsMessage("rez3.xml", error).startsWith("Файл результатов rez3.xml поврежден: "));
        }
    }

    // A substation list nested 5,000 deep: refused before a DOM, listing
    // reports it, nothing is saved over it.
    void deepSubstationList()
    {
        TestDir dir;
        // A windows-1251 declaration, root ROOT and 4,999 nested ROW elements, each with
        // NAZV="PS".
        const QByteArray bytes =
            nested("<?xml version='1.0' encoding='windows-1251'?>\n", "ROOT", 5000, " NAZV=\"PS\"");
        QVERIFY(TestDir::writeAll("sneps1.xml", bytes));

        core::SubstationList list("sneps1.xml");
        // load refuses the file, and its error names both the file and the depth limit.
        QVERIFY(!list.load());
        QVERIFY2(list.errorString().contains("sneps1.xml") && list.errorString().contains(core::tooDeepText(2)),
                 qPrintable(list.errorString()));
        // With nothing loaded, both add and save fail, so nothing is written over the file.
        QVERIFY(!list.add("Новая", 1, 2024, 1));
        QVERIFY(!list.save());

        QString xmlError;
        // Even with a depth fault reported through xmlError, names still returns what it met at
        // row level.
        QCOMPARE(list.names(&xmlError), QStringList{"PS"}); // the one row at its own level
        QVERIFY(xmlError.contains(core::tooDeepText(2)));
        QCOMPARE(TestDir::readAll("sneps1.xml"), bytes);
    }

    // damaged holds a fragment expected in the reason, or empty for a clean row. One value beyond
    // a double names its attribute and its row, counted from 1. Sums that overflow only when
    // added, across rows or across one row's columns, name the range instead. Text that is no
    // number reads 0 and is no damage.
    void substationSums_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("damaged"); // a piece of the reason, or empty
        QTest::newRow("1e400 in row 2") << QByteArray("<ROW WO='1'/><ROW NAZV='Б' WSK='1e400'/>") << "WSK в строке 2";
        QTest::newRow("two sums beyond a double")
            << QByteArray("<ROW WO='1e308'/><ROW WO='1e308'/>") << "пределы";
        QTest::newRow("total beyond a double")
            << QByteArray("<ROW WO='1e308' WTR='1e308'/>") << "пределы";
        QTest::newRow("no number reads 0") << QByteArray("<ROW WO='abc' WTR='1,5'/>") << "";
    }
    void substationSums()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, damaged);
        QDomDocument doc;
        QVERIFY(doc.setContent("<ROOT>" + rows + "</ROOT>"));
        // sumSubstations works on an already parsed document and reports in s.damaged.
        const core::SubstationSums s = core::sumSubstations(doc);
        QCOMPARE(s.damaged.isEmpty(), damaged.isEmpty());
        // QString::contains with an empty fragment is true, so for the clean row only the isEmpty
        // check above counts.
        QVERIFY2(s.damaged.contains(damaged), qPrintable(s.damaged));
    }

    void deepInputTable()
    {
        TestDir dir;
        // One sound ROW, then a G element nested 5,000 deep inside the same ROOT, with CRLF line
        // ends.
        QByteArray bytes = "<?xml version='1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                           " <ROW NOM= '3'  NAMES = 'a'  UNOM = '6'> 1</ROW>\r\n";
        bytes += nested("", "G", 5000) + "</ROOT>\r\n";
        QVERIFY(TestDir::writeAll("ptukl3.xml", bytes));
        // The file opens, the depth error is kept in xmlError, and the result counts as damaged,
        // yet the rows read before the deep part come back.
        const core::ReadResult r = core::readInputFile(twoColumns(), "ptukl3.xml");
        QVERIFY(r.opened);
        QVERIFY(r.xmlError.contains(core::tooDeepText(2)));
        QVERIFY(r.damaged());
        QCOMPARE(r.rows, (core::Rows{{"a", "6"}})); // the row before the fault
        QCOMPARE(TestDir::readAll("ptukl3.xml"), bytes);
    }

    // A folder sits at the input file's path. readInputFile must call it unopenable and damaged,
    // give an open error and no rows, and leave the folder in place.
    void folderNamedLikeInputFile()
    {
        TestDir dir;
        QVERIFY(QDir().mkdir("ptukl3.xml"));
        const core::ReadResult r = core::readInputFile(twoColumns(), "ptukl3.xml");
        QVERIFY(!r.opened);
        QVERIFY(r.unopenable);
        QVERIFY(r.damaged());
        QVERIFY(!r.openError.isEmpty());
        QVERIFY(r.rows.isEmpty());
        // The message wraps the open error between a Russian sentence naming the file and the
        // module prefix in brackets.
        const QString msg = core::unopenableInputMessage("ptukl3.xml", r.openError, "ptukl");
        QVERIFY(msg.startsWith("Файл исходных данных ptukl3.xml не открывается: "));
        QVERIFY(msg.endsWith("(ptukl)"));
        QVERIFY(QFileInfo("ptukl3.xml").isDir());

        // A path with nothing at it is neither unopenable nor damaged, unlike the folder.
        const core::ReadResult missing = core::readInputFile(twoColumns(), "ptukl4.xml");
        QVERIFY(!missing.unopenable);
        QVERIFY(!missing.damaged());
    }

    // max bounds the number of UTF-16 units shown, and a longer text is cut to max units plus an
    // ellipsis. Control characters, line and paragraph separators, direction overrides,
    // noncharacters and lone surrogates each become one '?'.
    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("xl/workbook.xml") << 80 << QStringLiteral("xl/workbook.xml");
        QTest::newRow("Cyrillic kept") << QStringLiteral("Лист «Ю»") << 80 << QStringLiteral("Лист «Ю»");
        QTest::newRow("cut") << QStringLiteral("abcdef") << 4 << QStringLiteral("abcd…");
        QTest::newRow("exactly the bound") << QStringLiteral("abcd") << 4 << QStringLiteral("abcd");
        // The length 13 keeps the embedded NUL from ending the literal. "\x1b" and "f" are split
        // so the hex escape does not swallow the f.
        QTest::newRow("NUL, tab, CR, LF, ESC, DEL")
            << QString::fromLatin1("a\0b\tc\rd\ne\x1b" "f\x7fg", 13) << 80 << QStringLiteral("a?b?c?d?e?f?g");
        QTest::newRow("C1 control") << QStringLiteral("a\u0085b") << 80 << QStringLiteral("a?b");
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << 80
                                                       << QStringLiteral("a?b?c");
        QTest::newRow("direction override") << QStringLiteral("a\u202Eb") << 80 << QStringLiteral("a?b");
        QTest::newRow("noncharacter") << QStringLiteral("a\uFFFFb") << 80 << QStringLiteral("a?b");
        QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << 80
                                        << QStringLiteral("a?b");
        // U+1D11E lies outside the Basic Multilingual Plane, so in a QString it is a surrogate
        // pair of two units.
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        QTest::newRow("pair kept") << (QStringLiteral("a") + clef) << 80 << (QStringLiteral("a") + clef);
        // "ab" plus the two-unit pair is 4 units, over the bound of 3. Cutting at 3 would split
        // the pair, so both halves are dropped and "ab…" remains.
        QTest::newRow("pair never split") << (QStringLiteral("ab") + clef) << 3 << QStringLiteral("ab…");
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, shown);
        QCOMPARE(core::shownText(text, max), shown);
        // Besides the exact text, the result itself is checked for control characters.
        QVERIFY(!hasControlChar(core::shownText(text, max)));
    }

    // Names and characters from inside a file reach a message bounded and
    // without control characters, whichever reader reports them.
    void namesInMessages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray longName(3000, 'n'); // within the reader's limit of 4 KiB for a name
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // Each row puts a 3,000-byte name into a different fault: overflow, a duplicate attribute,
        // an undeclared prefix or entity, or a PUBLIC identifier with a direction override. The
        // reason would carry the whole name if it were not bounded.
        QTest::newRow("results: a long attribute name beyond a double")
            << "rez3.xml" << decl + "<REZ><PBC " + longName + "=\"1e999\"/></REZ>\n";
        QTest::newRow("results: a long element name beyond a double")
            << "rez3.xml" << decl + "<REZ><P" + longName + " pbc=\"1e999\"/></REZ>\n";
        QTest::newRow("results: a long public identifier with a direction override")
            << "rez3.xml" << decl + "<!DOCTYPE REZ PUBLIC \"\xe2\x80\xae" + longName + "\" \"x\"><REZ><PBC/></REZ>";
        QTest::newRow("results: a long attribute twice")
            << "rez3.xml" << decl + "<REZ><PBC " + longName + "=\"1\" " + longName + "=\"2\"/></REZ>";
        QTest::newRow("results: a long undeclared prefix")
            << "rez3.xml" << decl + "<REZ><" + longName + ":PBC/></REZ>";
        QTest::newRow("input table: a long undeclared entity")
            << "ptukl3.xml" << "<ROOT><ROW NOM='1' NAMES='&" + longName + ";'/></ROOT>";
        QTest::newRow("substation list: a long name with a direction override, beyond a double")
            << "sneps3.xml"
            << "<?xml version='1.0' encoding='windows-1251'?><ROOT><ROW NAZV='&#x202E;" + longName +
                   "' WO='1e400'/></ROOT>";
        QTest::newRow("substation list listing: a long undeclared entity")
            << "sneps3.xml" << "<?xml version='1.0' encoding='windows-1251'?><ROOT><ROW NAZV='&" + longName + ";'/></ROOT>";
    }
    void namesInMessages()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        TestDir dir;
        QVERIFY(TestDir::writeAll(file, bytes));
        QString why;
        // Each file kind goes to its own reader. Results go to readResults, and input tables to
        // readInputFile's xmlError. A substation list goes to sumSubstations if load succeeds, or
        // otherwise to names.
        if (file.startsWith("rez")) {
            core::readResults(file, "PBC", {"pbc"}, core::roundHalf, &why);
        } else if (file.startsWith("ptukl")) {
            why = core::readInputFile(twoColumns(), file).xmlError;
        } else {
            core::SubstationList list(file);
            if (list.load())
                why = core::sumSubstations(list.document()).damaged;
            else
                list.names(&why);
        }
        QVERIFY(!why.isEmpty());
        // The name alone is 3,000 bytes, yet the reason must stay within 300 characters and hold
        // no control character. On failure, only the first 400 characters are printed.
        QVERIFY2(why.size() <= 300 && !hasControlChar(why), qUtf8Printable(why.left(400)));
        // Reporting the fault must leave the file byte for byte.
        QCOMPARE(TestDir::readAll(file), bytes);
    }

    void unreadableInputFile()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("ptukl3.xml", "<ROOT/>"));
        // With only write permission for the owner, the file should be unreadable. A user who can
        // open it anyway, such as root, cannot produce the case, so the test is skipped.
        QFile::setPermissions("ptukl3.xml", QFileDevice::WriteOwner);
        QFile probe("ptukl3.xml");
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
        const core::ReadResult r = core::readInputFile(twoColumns(), "ptukl3.xml");
        QVERIFY(r.unopenable);
        QVERIFY(r.damaged());
    }
};

QTEST_GUILESS_MAIN(TstDamaged)
#include "tst_damaged.moc"
