// Input table files and archive files: the exact bytes, the read-back, the
// backup, the legacy move and the failure paths.
#include "globals.h"
#include "moduledesc.h"
#include "numbers.h"
#include "tablefile.h"
#include "testdir.h"
#include "textio.h"

#include <QTextCodec>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// Builds a column from its attribute name and the lead text written before its value. Every lead
// here is ASCII, so Latin-1 conversion is enough.
core::ColumnDesc col(const char *attr, const char *lead)
{
    core::ColumnDesc c;
    c.attr = QString::fromLatin1(attr);
    c.lead = QString::fromLatin1(lead);
    return c;
}

// Leads in the PTUKL table put a space on both sides of '='. There is no own closing, so
// inputBytes expects each row tag to end as "'> 1</ROW>". Result and archive names come from the
// generic helpers for the four levels 6, 35, 110 and 220.
core::ModuleDesc ptukl()
{
    core::ModuleDesc m;
    m.prefix = "ptukl";
    m.element = "PTUKL";
    m.label = "PTUKL";
    m.columns = {col("NAMES", " NAMES = "), col("UNOM", " UNOM = "), col("F", " F = "), col("L", " L = "),
                 col("OTKL", " OTKL = ")};
    const QStringList lv{"6", "35", "110", "220"};
    m.resultNames = core::genericResultNames("ptukl", lv);
    m.rezNames = core::genericArchiveNames(lv, false);
    return m;
}

// Unlike PTUKL, the leads put no space before '=', and K has none after it. The closing "' >"
// makes inputBytes expect "GOD= '2024' >1</ROW>" rather than "'> 1</ROW>".
core::ModuleDesc pg()
{
    core::ModuleDesc m;
    m.prefix = "pg";
    m.element = "PG";
    m.label = "PG";
    m.closing = "' >";
    m.columns = {col("NAMES", " NAMES= "), col("UNOM", " UNOM= "), col("K", " K="), col("TIP", " TIP= "),
                 col("UNOM2", " UNOM2= "), col("W", " W= ")};
    const QStringList lv{"6", "35", "110", "220"};
    m.resultNames = core::genericResultNames("pg", lv);
    m.rezNames = core::genericArchiveNames(lv, false);
    return m;
}

// ptsne has its own declaration, spelled "Windows-1251", which emptyTable expects verbatim. It has
// only three result names and no rezNames. Its Ptsne style gives the "<REZ ptsne= ...> </REZ>"
// form that archiveBytes expects.
core::ModuleDesc ptsne()
{
    core::ModuleDesc m;
    m.prefix = "ptsne";
    m.element = "PTSNE";
    m.label = "ptsne";
    m.declaration = "<?xml version = '1.0' encoding='Windows-1251'?>";
    m.columns = {col("NAME", " NAME = "), col("UNOM", " UNOM = "),   col("TIP", " TIP = "),
                 col("ST", " ST = "),     col("KZ", " KZ = "),       col("TG", " TG = "),
                 col("W", " W = "),       col("UNOM2", " UNOM2 = "), col("OTKL", " OTKL = ")};
    m.resultNames = QStringList{"ptsne", "ptsnemn", "ptsnemx"};
    m.rezStyle = core::RezStyle::Ptsne;
    return m;
}

// Turns readable Cyrillic in the source into the windows-1251 bytes the file writer is expected to
// produce.
QByteArray cp1251(const char *utf8)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(QString::fromUtf8(utf8));
}

// Limits the size of files this process may write, so that a write fails
// even for a user whom permissions do not stop.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // If SIGXFSZ were not ignored, a write past the limit would terminate the whole test
        // process. Ignored, the write just fails with an error the save code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // it back without privileges.
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    // The limits in force before the object was made, restored on destruction.
    rlimit m_old{};
};

} // namespace

class TstTableFile : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once, before the first test function.
    void initTestCase() { core::initProcessGlobals(); }

    void names();
    void inputBytes_data();
    void inputBytes();
    void emptyTable();
    void escapesAndReadBack();
    void unrepresentableCharacters();
    void declarationSpellings();
    void readsByAttributeName();
    void truncatedAndEmptyFiles();
    void missingFile();
    void saveWithBackup();
    void saveFailureKeepsOldFile();
    void legacyMove();
    void legacyMessages();
    void archiveBytes_data();
    void archiveBytes();
    void archiveReadBack();
    void archiveWithoutRows();
    void saveKinds_data();
    void saveKinds();
    void fileOrderAndSavedRows();
    void archiveReadsItsOwnNames();
};

// Worked names: the stem "ptsne3" gives "ptsne3.xml", and the backup inserts B before the
// extension. The archive stem is "<stem>_<year>.<month>A". Month 13 passes through as given,
// without a range check.
void TstTableFile::names()
{
    QCOMPARE(core::inputFileName("ptsne3"), QString("ptsne3.xml"));
    QCOMPARE(core::backupFileName("ptsne3"), QString("ptsne3B.xml"));
    QCOMPARE(core::legacyFileName("ptsne"), QString("ptsne.xml"));
    QCOMPARE(core::archiveStem("ptsne3", 2024, 5), QString("ptsne3_2024.5A"));
    QCOMPARE(core::archiveStem("pg3", 2024, 13), QString("pg3_2024.13A"));
}

// Each row gives the module and its exact expected ROW line. The two modules differ in lead
// spacing and in how the tag closes before the running number.
void TstTableFile::inputBytes_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QByteArray>("row"); // the ROW line, windows-1251 bytes

    QTest::newRow("ptukl") << "ptukl" << QStringList{"КЛ-1", "10", "50", "2.5", "0"}
                           << (" <ROW NOM= '3'  NAMES = '" + cp1251("КЛ-1") +
                               "'  UNOM = '10'  F = '50'  L = '2.5'  OTKL = '0'  MEC= '5'  GOD= '2024'> 1</ROW>");
    QTest::newRow("pg") << "pg" << QStringList{"ВЛ-1", "110", "1.2", "АС-70", "110", "5"}
                        << (" <ROW NOM= '3'  NAMES= '" + cp1251("ВЛ-1") + "'  UNOM= '110'  K='1.2'  TIP= '" +
                            cp1251("АС-70") + "'  UNOM2= '110'  W= '5'  MEC= '5'  GOD= '2024' >1</ROW>");
}

// The enterprise 3 goes to NOM, the month 5 to MEC and the year 2024 to GOD. The text after '>' is
// the running row number, so two identical rows differ only there. Lines end in CR LF, and modules
// without their own declaration get the lowercase "windows-1251" one.
void TstTableFile::inputBytes()
{
    QFETCH(QString, module);
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, row);
    const core::ModuleDesc m = module == "pg" ? pg() : ptukl();
    QByteArray row2 = row;
    // The running number sits directly before "</ROW>" in both modules' lines, so this single
    // replacement gives the second row's line for either.
    row2.replace("1</ROW>", "2</ROW>");
    const QByteArray expected = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n" + row + "\r\n" +
                                row2 + "\r\n</ROOT>\r\n";
    const QByteArray got = core::inputFileBytes(m, 3, 5, 2024, {cells, cells});
    QCOMPARE(got, expected);
    // "КЛ" in windows-1251 bytes.
    if (module == "ptukl")
        QVERIFY(got.contains("'\xCA\xCB-1'"));
}

// An empty table still writes the opening and closing ROOT. Reading it back is opened, error-free
// and rowless, so an empty table is not treated as damage.
void TstTableFile::emptyTable()
{
    QCOMPARE(core::inputFileBytes(ptsne(), 3, 5, 2024, {}),
             QByteArray("<?xml version = '1.0' encoding='Windows-1251'?>\r\n<ROOT>\r\n</ROOT>\r\n"));
    TestDir dir;
    QVERIFY(core::writeInputFile(ptsne(), "ptsne3", 3, 5, 2024, {}));
    const core::ReadResult r = core::readInputFile(ptsne(), "ptsne3.xml");
    QVERIFY(r.opened);
    QVERIFY(r.xmlError.isEmpty());
    QCOMPARE(r.rows.size(), 0);
}

// Expected escaping: apostrophe becomes &apos;, ampersand &amp;, '<' &lt;, while '>' stays as is.
// Tab, CR and LF become &#9;, &#13; and &#10;. Values are neither trimmed nor converted (" 10 ",
// "2,5" stay).
void TstTableFile::escapesAndReadBack()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    // Pasted texts carry line breaks: CR LF, a lone CR, a lone LF.
    const core::Rows rows{{"O'Neil & <Co>", " 10 ", "", "2,5", "Об'ект-1"},
                          {"a\tb", "35", "50", "1", "x > y \"q\""},
                          {"a\r\nb", "\r", "\n", "x\r\n\r\ny", " \r\n "}};
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 5, 2024, rows));

    const QByteArray bytes = TestDir::readAll("ptukl3.xml");
    QVERIFY(bytes.contains(" NAMES = 'O&apos;Neil &amp; &lt;Co>'  UNOM = ' 10 '  F = ''  L = '2,5'"));
    QVERIFY(bytes.contains(cp1251("'Об&apos;ект-1'")));
    QVERIFY(bytes.contains("'a&#9;b'"));
    QVERIFY(bytes.contains("'a&#13;&#10;b'"));
    // No raw line break may survive inside a value, or the row would be split across lines of the
    // file.
    QVERIFY(!bytes.contains("\r\nb"));
    QVERIFY(!bytes.contains("\n\n"));
    // Equal counts mean every LF in the file is preceded by CR.
    QCOMPARE(bytes.count("\r\n"), bytes.count("\n")); // no bare LF
    QVERIFY(bytes.endsWith("</ROOT>\r\n"));

    const core::ReadResult r = core::readInputFile(m, "ptukl3.xml");
    QVERIFY(r.opened);
    QVERIFY2(r.xmlError.isEmpty(), qPrintable(r.xmlError));
    QCOMPARE(r.rows, rows);
    // NOM is the enterprise given to the writer, repeated on every row, not a row index.
    QCOMPARE(r.nom, (QStringList{"3", "3", "3"}));

    // Saved again from what was read: the same bytes.
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 5, 2024, r.rows));
    // Writing back the read rows reproduces the bytes, so the read and write of these values loses
    // nothing.
    QCOMPARE(TestDir::readAll("ptukl3.xml"), bytes);
}

// Ω has no windows-1251 byte and is expected as a numeric character reference. The Cyrillic
// letters and € are in the code page and stay as plain bytes. Reading back restores the original
// text.
void TstTableFile::unrepresentableCharacters()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    const core::Rows rows{{"Ω-линия €", "10", "50", "1", "0"}};
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 5, 2024, rows));
    const QByteArray bytes = TestDir::readAll("ptukl3.xml");
    QVERIFY(bytes.contains("'&#937;-" + cp1251("линия €") + "'"));
    QCOMPARE(core::readInputFile(m, "ptukl3.xml").rows, rows);
}

void TstTableFile::declarationSpellings()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    const core::Rows rows{{"Подстанция Южная", "10", "50", "1", "0"}};
    QByteArray lower = core::inputFileBytes(m, 3, 5, 2024, rows);
    QByteArray upper = lower;
    upper.replace("encoding='windows-1251'", "encoding='Windows-1251'");
    // Guards that the replacement actually happened, so the two files really differ in spelling.
    QVERIFY(upper != lower);
    QVERIFY(TestDir::writeAll("lower.xml", lower));
    QVERIFY(TestDir::writeAll("upper.xml", upper));
    // The locale codec must not matter: the declaration decides.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const core::ReadResult a = core::readInputFile(m, "lower.xml");
    const core::ReadResult b = core::readInputFile(m, "upper.xml");
    // The codec is restored before the comparisons because a failing QCOMPARE returns at once and
    // would otherwise leave UTF-8 set for later tests.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("CP1251"));
    QCOMPARE(a.rows, rows);
    QCOMPARE(b.rows, rows);
    // The writer does not depend on the locale codec either.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QByteArray again = core::inputFileBytes(m, 3, 5, 2024, rows);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("CP1251"));
    QCOMPARE(again, lower);
}

// The reader matches attributes by name in any order and ignores unknown ones such as XTRA. Absent
// columns come back as empty strings. A self-closing ROW without NOM still yields a row, with an
// empty NOM.
void TstTableFile::readsByAttributeName()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("t.xml", "<?xml version='1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                                       " <ROW OTKL='2' XTRA='?' NAMES='b' NOM='3' MEC='1' GOD='2020'> 1</ROW>\r\n"
                                       " <ROW UNOM='6'/>\r\n"
                                       "</ROOT>\r\n"));
    const core::ReadResult r = core::readInputFile(ptukl(), "t.xml");
    QVERIFY(r.xmlError.isEmpty());
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows.at(0), (QStringList{"b", "", "", "", "2"}));
    QCOMPARE(r.rows.at(1), (QStringList{"", "6", "", "", ""})); // no NOM: still a row
    QCOMPARE(r.nom, (QStringList{"3", ""}));
}

void TstTableFile::truncatedAndEmptyFiles()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    const core::Rows rows{{"a", "6", "1", "1", "0"}, {"b", "6", "1", "1", "0"}, {"c", "6", "1", "1", "0"}};
    QByteArray bytes = core::inputFileBytes(m, 3, 5, 2024, rows);
    // indexOf finds the start of "NAMES", so adding 5 cuts just after that word, inside the third
    // row's start tag.
    const int cut = bytes.indexOf("NAMES = 'c'") + 5;
    QVERIFY(TestDir::writeAll("cut.xml", bytes.left(cut)));
    core::ReadResult r = core::readInputFile(m, "cut.xml");
    QVERIFY(r.opened);
    QVERIFY(!r.xmlError.isEmpty());
    // Rows completed before the damage are kept, and the error is reported beside them.
    QCOMPARE(r.rows, rows.mid(0, 2));

    QVERIFY(TestDir::writeAll("empty.xml", QByteArray()));
    r = core::readInputFile(m, "empty.xml");
    // An empty file counts as opened but damaged, unlike a missing one.
    QVERIFY(r.opened);
    QVERIFY(!r.xmlError.isEmpty());
    QCOMPARE(r.rows.size(), 0);
}

void TstTableFile::missingFile()
{
    TestDir dir;
    const core::ReadResult r = core::readInputFile(ptukl(), "ptukl3.xml");
    // A missing file is told apart from a damaged one by opened being false with no XML error.
    QVERIFY(!r.opened);
    QVERIFY(r.xmlError.isEmpty());
    QVERIFY(r.rows.isEmpty());
}

// The backup is a copy of the input file present before the save. With no input file, nothing is
// copied and an existing backup is left untouched.
void TstTableFile::saveWithBackup()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    // No input table file yet: an older backup stays as it is.
    QVERIFY(TestDir::writeAll("ptukl3B.xml", "older"));
    const core::Rows first{{"first", "6", "1", "1", "0"}};
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 5, 2024, first));
    QCOMPARE(TestDir::readAll("ptukl3B.xml"), QByteArray("older"));
    const QByteArray firstBytes = TestDir::readAll("ptukl3.xml");
    QCOMPARE(firstBytes, core::inputFileBytes(m, 3, 5, 2024, first));

    // Saving twice: the backup holds the first save.
    const core::Rows second{{"second", "6", "1", "1", "0"}};
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 6, 2025, second));
    QCOMPARE(TestDir::readAll("ptukl3B.xml"), firstBytes);
    QCOMPARE(TestDir::readAll("ptukl3.xml"), core::inputFileBytes(m, 3, 6, 2025, second));
    // Nothing else is left in the directory.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TstTableFile::saveFailureKeepsOldFile()
{
    TestDir dir;
    const core::ModuleDesc m = ptukl();
    const core::Rows small{{"a", "6", "1", "1", "0"}};
    QVERIFY(core::writeInputFile(m, "ptukl3", 3, 5, 2024, small));
    const QByteArray old = TestDir::readAll("ptukl3.xml");

    core::Rows big;
    for (int i = 0; i < 200; ++i)
        big << QStringList{QString("row %1").arg(i), "6", "1", "1", "0"};
    QString error;
    bool ok = true;
    {
        // The limit is old size plus 16 bytes. The backup copy of the old file (old size) still
        // fits, so it is made, but 200 rows do not. The scope ends the limit before any read or
        // later write.
        FileSizeLimit limit(old.size() + 16);
        ok = core::writeInputFile(m, "ptukl3", 3, 5, 2024, big, &error);
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    // The old input file is intact after the failed write, so the new content never overwrote it
    // in place.
    QCOMPARE(TestDir::readAll("ptukl3.xml"), old);
    // No temporary file is left behind.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), (QStringList{"ptukl3.xml", "ptukl3B.xml"}));

    // A target that cannot be a file at all.
    QVERIFY(QDir(".").mkdir("dir.xml"));
    // A directory under the target name makes the save fail with a message, and the directory
    // remains a directory.
    QVERIFY(!core::saveFileAtomic("dir.xml", "x", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo("dir.xml").isDir());
}

// Moved renames pg.xml to pg3.xml with the content intact. When pg3.xml already exists, NotNeeded
// is returned, the legacy file stays, and the newer file is not overwritten.
void TstTableFile::legacyMove()
{
    TestDir dir;
    QCOMPARE(core::moveLegacyFile("pg", "pg3"), core::LegacyMove::NotNeeded);

    QVERIFY(TestDir::writeAll("pg.xml", "legacy"));
    QCOMPARE(core::moveLegacyFile("pg", "pg3"), core::LegacyMove::Moved);
    QVERIFY(!QFile::exists("pg.xml"));
    QCOMPARE(TestDir::readAll("pg3.xml"), QByteArray("legacy"));

    // Both present: the legacy file is left alone.
    QVERIFY(TestDir::writeAll("pg.xml", "older"));
    QCOMPARE(core::moveLegacyFile("pg", "pg3"), core::LegacyMove::NotNeeded);
    QCOMPARE(TestDir::readAll("pg.xml"), QByteArray("older"));
    QCOMPARE(TestDir::readAll("pg3.xml"), QByteArray("legacy"));
}

// The message starts with the module label, PG or ptsne, and is compared character for character,
// spacing included. For ptsne it ends with " (ptsne)".
void TstTableFile::legacyMessages()
{
    QCOMPARE(core::legacyMoveMessage(pg(), "pg3"),
             QString("PG - Ошибка при переименовании файла pg.xmlв pg3.xml \n Возможны проблемы с диском"));
    QCOMPARE(core::legacyMoveMessage(ptsne(), "ptsne3"),
             QString("ptsne - Ошибка при переименовании файла ptsne.xmlв ptsne3.xml \n Возможны проблемы с "
                     "диском (ptsne)"));
}

// Archive rows are the input rows plus DW1, DWMN1 and DWMX1 with two decimals, so -0.001 is
// written as "0.00". REZ values use their shortest form (12345.67, 0.3) and missing ones are
// written as 0.
void TstTableFile::archiveBytes_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray decl = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n";
    // The generic REZ line has two spaces after "<REZ" and ends with " />". The ptsne style ends
    // with "> </REZ>".
    QByteArray pgRez = " <REZ  sdw= '12345.67'  sdwmn= '0.3'  sdwmx= '1234567.25'  sdw2= '35.5'";
    for (const char *n : {"sdwmn2", "sdwmx2", "sdw3", "sdwmn3", "sdwmx3", "sdw4", "sdwmn4", "sdwmx4", "sdw5",
                          "sdwmn5"})
        pgRez += QByteArray("  ") + n + "= '0'";
    pgRez += "  sdwmx5= '-1.25' />\r\n";
    QTest::newRow("pg") << "pg"
                        << (decl + " <ROW NOM= '3'  NAMES= 'O&apos;Neil &amp; &lt;Co>'  UNOM= '110'  K='1.2'  TIP= '" +
                            cp1251("АС-70") +
                            "'  UNOM2= '110'  W= '5'  MEC= '5'  GOD= '2024'  DW1= '1.50'  DWMN1= '0.00'  "
                            "DWMX1= '1234567.25'> 1</ROW>\r\n" +
                            pgRez + "</ROOT>\r\n");
    QTest::newRow("ptsne") << "ptsne"
                           << (decl + " <ROW NOM= '3'  NAME = '" + cp1251("ПС-1") +
                               "'  UNOM = '6'  TIP = 'TM'  ST = '" + cp1251("НН") +
                               "'  KZ = '0.7'  TG = '0.5'  W = '200'  UNOM2 = '6-20'  OTKL = '0'  MEC= '5'  GOD= "
                               "'2024'  DW1= '1.50'  DWMN1= '0.00'  DWMX1= '1234567.25'> 1</ROW>\r\n"
                               " <REZ ptsne= '12345.67'  ptsnemn= '0.3'  ptsnemx= '1234567.25'> </REZ>\r\n"
                               "</ROOT>\r\n");
}

// For pg the four values are padded to the 15 REZ names, so indexes 4 to 13 are zero and -1.25 at
// index 14 lands on sdwmx5. ptsne has only three REZ names, so the fourth value, 35.5, is expected
// nowhere in its file.
void TstTableFile::archiveBytes()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, expected);
    QVector<double> rez{12345.67, 0.3, 1234567.25, 35.5};
    core::Rows rows;
    core::ModuleDesc m;
    if (module == "pg") {
        m = pg();
        rows << QStringList{"O'Neil & <Co>", "110", "1.2", "АС-70", "110", "5"};
        rez.resize(15);
        rez[14] = -1.25;
    } else {
        m = ptsne();
        rows << QStringList{"ПС-1", "6", "TM", "НН", "0.7", "0.5", "200", "6-20", "0"};
    }
    const QByteArray got = core::archiveFileBytes(m, 3, 5, 2024, rows, {1.5}, {-0.001}, {1234567.25}, rez);
    QCOMPARE(got, expected);
}

void TstTableFile::archiveReadBack()
{
    TestDir dir;
    const core::ModuleDesc m = pg();
    const core::Rows rows{{"Об'ект & <1>", "35", "1", "AC", "35", "2"}, {"b", "6", "1", "AC", "6-20", "3"}};
    const QString name = core::archiveStem("pg3", 2024, 5) + ".xml";
    // The two rows get DWMN1 0.5 and 1.5, written as "0.50" and "1.50". All 15 REZ values are
    // 7.25.
    QVERIFY(core::writeArchiveFile(name, core::archiveFileBytes(m, 3, 5, 2024, rows, {1, 2}, {0.5, 1.5},
                                                                {1.5, 2.5}, QVector<double>(15, 7.25))));
    // The input reader (which the archive browser also relies on) reads the rows.
    const core::ReadResult r = core::readInputFile(m, name);
    QVERIFY2(r.xmlError.isEmpty(), qPrintable(r.xmlError));
    QCOMPARE(r.rows, rows);

    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A plain stream reader checks the extra archive attributes, which the table reader does not
    // return.
    QXmlStreamReader xml(&f);
    QStringList dw;
    QXmlStreamAttributes rez;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "ROW")
            dw << xml.attributes().value("DWMN1").toString();
        if (xml.name() == "REZ")
            rez = xml.attributes();
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(dw, (QStringList{"0.50", "1.50"}));
    QCOMPARE(rez.size(), 15);
    QCOMPARE(rez.value("sdwmx5").toString(), QString("7.25"));
}

// Two values are given for eleven names, so the nine without a value are written as 0. With no
// rows, the REZ line is the only content.
void TstTableFile::archiveWithoutRows()
{
    // The auxiliary-needs archive: no ROW, the eleven names in the generic style.
    core::ModuleDesc m;
    m.prefix = "sne";
    m.rezNames = QStringList{"wo", "wopu", "wtr", "wb", "wot", "wz", "wob", "wbb", "wsk", "wupr", "snesr"};
    const QByteArray got = core::archiveFileBytes(m, 3, 5, 2024, {}, {}, {}, {}, {100.5, 2});
    QCOMPARE(got, QByteArray("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                             " <REZ  wo= '100.5'  wopu= '2'  wtr= '0'  wb= '0'  wot= '0'  wz= '0'  wob= '0'  "
                             "wbb= '0'  wsk= '0'  wupr= '0'  snesr= '0' />\r\n</ROOT>\r\n"));
}

// AsTyped keeps spaces. Whole trims integers but leaves other text as typed. FloatComma accepts
// comma or point and writes like printf's %g with six significant digits (0.1234567 gives
// 0.123457, 1500000 gives 1.5e+06). FloatPoint leaves a comma value as typed. Text that is not a
// number stays as typed in every kind.
void TstTableFile::saveKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");
    using K = core::SaveKind;
    QTest::newRow("as typed") << int(K::AsTyped) << " 0,70 " << " 0,70 ";
    QTest::newRow("whole") << int(K::Whole) << " 12" << "12";
    QTest::newRow("whole, fraction as typed") << int(K::Whole) << "1.5" << "1.5";
    QTest::newRow("whole, word as typed") << int(K::Whole) << "два" << "два";
    QTest::newRow("comma: comma") << int(K::FloatComma) << "0,70" << "0.7";
    QTest::newRow("comma: point") << int(K::FloatComma) << "200.00" << "200";
    QTest::newRow("comma: single precision") << int(K::FloatComma) << "0.1234567" << "0.123457";
    QTest::newRow("comma: exponent") << int(K::FloatComma) << "1500000" << "1.5e+06";
    QTest::newRow("comma: word as typed") << int(K::FloatComma) << "нет" << "нет";
    QTest::newRow("point: comma as typed") << int(K::FloatPoint) << "0,70" << "0,70";
    QTest::newRow("point: point") << int(K::FloatPoint) << "0.70" << "0.7";
    QTest::newRow("point: small") << int(K::FloatPoint) << "0.00001" << "1e-05";
}

void TstTableFile::saveKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, saved);
    // The kind travels through the data table as an int and is cast back here.
    QCOMPARE(core::savedText(core::SaveKind(kind), text), saved);
}

void TstTableFile::fileOrderAndSavedRows()
{
    // A module whose file writes T before SN, and converts SN.
    core::ModuleDesc m;
    m.prefix = "pbc";
    m.columns = {col("NAMES", " NAMES = "), col("SN", " SN = "), col("T", " T = ")};
    // SN is written through FloatComma, so "1,50" is saved as "1.5". T keeps its default kind, and
    // "8760" stays unchanged.
    m.columns[1].save = core::SaveKind::FloatComma;
    // Column order is NAMES, SN, T. File order {0, 2, 1} writes NAMES, then T, then SN.
    m.fileOrder = {0, 2, 1};
    const core::Rows typed{{"БК", "1,50", "8760"}};
    const core::Rows saved = core::savedRows(m, typed);
    QCOMPARE(saved, core::Rows({{"БК", "1.5", "8760"}}));
    // The head stops right after the year value, without its closing quote, so the module's
    // closing text can follow.
    QCOMPARE(core::rowHead(m, 1, saved.at(0), 5, 2024),
             QStringLiteral(" <ROW NOM= '1'  NAMES = 'БК'  T = '8760'  SN = '1.5'  MEC= '5'  GOD= '2024"));

    // Reading goes by name: the columns come back in column order.
    TestDir dir;
    QVERIFY(core::writeInputFile(m, "pbc1", 1, 5, 2024, saved));
    QCOMPARE(core::readInputFile(m, "pbc1.xml").rows, saved);
}

// While archiveNames, rezNames and zeroNames are empty, each accessor returns resultNames. Once
// set, each returns its own list.
void TstTableFile::archiveReadsItsOwnNames()
{
    core::ModuleDesc m;
    m.resultNames = QStringList{"pit", "pitmn", "pittt", "ssn"};
    QCOMPARE(m.archiveReadNames(), m.resultNames);
    QCOMPARE(m.archiveRezNames(), m.resultNames);
    QCOMPARE(m.zeroingNames(), m.resultNames);
    m.archiveNames = QStringList{"pit", "pitmn", "ssn"};
    m.rezNames = QStringList{"sdw", "sdwmn", "ssn"};
    m.zeroNames = QStringList{"pit", "pitmn"};
    QCOMPARE(m.archiveReadNames(), QStringList({"pit", "pitmn", "ssn"}));
    QCOMPARE(m.archiveRezNames(), QStringList({"sdw", "sdwmn", "ssn"}));
    QCOMPARE(m.zeroingNames(), QStringList({"pit", "pitmn"}));
    // The REZ line pairs the values read back with the REZ names by position.
    const QByteArray got = core::archiveFileBytes(m, 1, 5, 2024, {}, {}, {}, {}, {1.5, 1.25, 4});
    // Values pair with the REZ names by position: 1.5 with sdw, 1.25 with sdwmn and 4 with ssn.
    QVERIFY2(got.contains(" <REZ  sdw= '1.5'  sdwmn= '1.25'  ssn= '4' />"), got.constData());
}

QTEST_GUILESS_MAIN(TstTableFile)
#include "tst_tablefile.moc"
