// The file side of the four line modules, byte for byte: input table files
// written from their descriptions and read back, the archive, zeroing of PK.
#include "core/numbers.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"
#include "pg_desc.h"
#include "pk_desc.h"
#include "ptukl_desc.h"
#include "ptuvl_desc.h"
#include "testdir.h"

#include <QTextCodec>
#include <QtTest>

// Qt Test runs each private slot as one test; inputFile_data gives inputFile one data row per
// module prefix, and the other slots check names, the archive and zeroing for the modules'
// descriptions.
class TstLineFiles : public QObject
{
    Q_OBJECT
private slots:
    void inputFile_data();
    void inputFile();
    void names();
    void ptuvlArchive();
    void pkZeroingAndArchive();
};

namespace {
// Maps a module prefix to its description. Any prefix other than the first three falls through to
// the pg description, so a misspelled prefix quietly tests pg.
const core::ModuleDesc *descOf(const QString &prefix)
{
    if (prefix == QLatin1String("ptuvl"))
        return &ptuvldesc::desc();
    if (prefix == QLatin1String("ptukl"))
        return &ptukldesc::desc();
    if (prefix == QLatin1String("pk"))
        return &pkdesc::desc();
    return &pgdesc::desc();
}

// Files are compared byte for byte, so every expected text is encoded to windows-1251 before
// comparing, as the written files are.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("windows-1251")->fromUnicode(s);
}

// One name carries an apostrophe, an ampersand, angle brackets and Cyrillic letters, so a single
// cell checks escaping and the single-byte encoding together.
const QString kName = QStringLiteral("O'Neil & <Co> Линия");
// The expected escaping turns the apostrophe, the ampersand and '<' into entities but leaves '>'
// as it is.
const QString kNameEsc = QStringLiteral("O&apos;Neil &amp; &lt;Co> Линия");
// Every expected input file begins with this declaration: single quotes, spaces around the first
// '=', CRLF line ends, then the opening ROOT.
const QString kDecl = QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n");
} // namespace

// The column prefix picks the module, row is one table row of cells, and line is the exact first
// ROW line written for it. The layouts differ in small ways that the comparison keeps: pk writes
// NAME instead of NAMES, and pg writes "NAMES=" and "UNOM=" with no space before '=' and ends with
// "' >1" instead of "'> 1".
void TstLineFiles::inputFile_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("line");

    // The six cells fill NAMES, UNOM, K, TD, TS and OTKL in order. NOM comes from the number 3,
    // and MEC and GOD come from the month 5 and year 2024 given to writeInputFile.
    QTest::newRow("ptuvl") << "ptuvl" << QStringList{kName, "110", "10", "20", "5", "0"}
                           << " <ROW NOM= '3'  NAMES = '" + kNameEsc +
                                  "'  UNOM = '110'  K = '10'  TD = '20'  TS = '5'  OTKL = '0'  MEC= '5'  GOD= "
                                  "'2024'> 1</ROW>";
    QTest::newRow("ptukl") << "ptukl" << QStringList{kName, "10", "50", "2.5", "0"}
                           << " <ROW NOM= '3'  NAMES = '" + kNameEsc +
                                  "'  UNOM = '10'  F = '50'  L = '2.5'  OTKL = '0'  MEC= '5'  GOD= '2024'> 1</ROW>";
    // The pk row has ten cells, the last with Cyrillic letters, which must survive the
    // windows-1251 round trip.
    QTest::newRow("pk") << "pk" << QStringList{kName, "110", "120", "10", "1", "0", "0", "0", "0", "110ст"}
                        << " <ROW NOM= '3'  NAME = '" + kNameEsc +
                               "'  UNOM = '110'  SF = '120'  L = '10'  NL = '1'  TD = '0'  TS = '0'  TI = '0'  "
                               "OTKL = '0'  KONSTR = '110ст'  MEC= '5'  GOD= '2024'> 1</ROW>";
    // pg keeps "10,5" with its comma exactly as typed, and an empty last cell is written as W= ''.
    QTest::newRow("pg") << "pg" << QStringList{kName, "3x400", "10,5", "20", "110", ""}
                        << " <ROW NOM= '3'  NAMES= '" + kNameEsc +
                               "'  UNOM= '3x400'  K='10,5'  TIP= '20'  UNOM2= '110'  W= ''  MEC= '5'  GOD= '2024' >1"
                               "</ROW>";
}

// Writes two rows, checks the exact bytes and reads them back. It then writes an empty table and
// checks both the new file and the backup of the first file.
void TstLineFiles::inputFile()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, row);
    QFETCH(QString, line);
    TestDir dir;
    const core::ModuleDesc &m = *descOf(prefix);
    // The same row is used twice, so the second line differs from the first only in its running
    // number.
    const core::Rows rows{row, row};
    // The stem is, for example, "ptuvl3"; the file is stem plus ".xml" and its backup is stem plus
    // "B.xml".
    const QString stem = prefix + QStringLiteral("3");
    QVERIFY(core::writeInputFile(m, stem, 3, 5, 2024, rows));
    // Derives the second line by changing the running number from 1 to 2. Both replacements are
    // applied because pg writes ">1</ROW>" and the other modules write "> 1</ROW>"; only the one
    // that matches changes anything.
    QString second = line;
    second.replace(QStringLiteral(">1</ROW>"), QStringLiteral(">2</ROW>"))
        .replace(QStringLiteral("> 1</ROW>"), QStringLiteral("> 2</ROW>"));
    // Expected file: declaration, the two rows each ending with CRLF, then the closing ROOT and a
    // final CRLF.
    QCOMPARE(TestDir::readAll(stem + ".xml"), cp1251(kDecl + line + "\r\n" + second + "\r\n</ROOT>\r\n"));

    // Reading back must give no XML error, the cells unescaped to the original strings, and NOM
    // "3" for each row.
    const core::ReadResult back = core::readInputFile(m, stem + ".xml");
    QVERIFY(back.xmlError.isEmpty());
    QCOMPARE(back.rows, rows);
    QCOMPARE(back.nom, QStringList({"3", "3"}));

    // An empty table: declaration, ROOT and nothing else; no row read back.
    QVERIFY(core::writeInputFile(m, stem, 3, 5, 2024, {}));
    // An empty table still writes the declaration and both ROOT tags.
    QCOMPARE(TestDir::readAll(stem + ".xml"), cp1251(kDecl + "</ROOT>\r\n"));
    QCOMPARE(core::readInputFile(m, stem + ".xml").rows.size(), 0);
    // The first save's file is the backup of the second.
    QCOMPARE(TestDir::readAll(stem + "B.xml"), cp1251(kDecl + line + "\r\n" + second + "\r\n</ROOT>\r\n"));
}

// For each of the four modules, checks that the attribute names, result names and message texts
// are built from the prefix. For example, "ptuvl" gives "ptuvlmn6" at index 4 of the archive read
// names.
void TstLineFiles::names()
{
    for (const char *p : {"ptuvl", "ptukl", "pk", "pg"}) {
        const core::ModuleDesc &d = *descOf(QString::fromLatin1(p));
        const QString x = QString::fromLatin1(p);
        QCOMPARE(d.element, x.toUpper());
        // Fifteen archive read names per module, from the plain prefix up to prefix plus "mx220".
        QCOMPARE(d.archiveReadNames().size(), 15);
        QCOMPARE(d.archiveReadNames().at(4), x + "mn6");
        QCOMPARE(d.archiveReadNames().last(), x + "mx220");
        // The archive's REZ attribute names are the same fifteen for every module, from "sdw" to
        // "sdwmx5".
        QCOMPARE(d.rezNames.first(), QStringLiteral("sdw"));
        QCOMPARE(d.rezNames.last(), QStringLiteral("sdwmx5"));
        QCOMPARE(d.rezNames.size(), 15); // no ssn
        QCOMPARE(d.readErrorText, " Ошибка " + x + " Error READ XML : ");
        QCOMPARE(d.texts.rasCopyFailed, "Ошибка копирования файла результата в " + x + "_ras");
        QCOMPARE(d.texts.rasWriteFailed, "Ошибка записи файла результата расчета в xml-файл результата (" + x + "_ras)");
        // The expected text has no space between ".xml" and "в" and a space on each side of the
        // line break. The comparison is exact, so any change to the message breaks it.
        QCOMPARE(core::legacyMoveMessage(d, x + "3"),
                 x.toUpper() + " - Ошибка при переименовании файла " + x + ".xmlв " + x +
                     "3.xml \n Возможны проблемы с диском");
    }
    // pk zeroes nine attributes: the plain, mn and mx names for the whole module, for 110 and for
    // 220.
    QCOMPARE(pkdesc::desc().zeroingNames(),
             QStringList({"pk", "pkmn", "pkmx", "pk110", "pkmn110", "pkmx110", "pk220", "pkmn220", "pkmx220"}));
    // For pk the calculation writes the same nine names it zeroes. For ptuvl the zeroing, result
    // and archive read lists are one and the same list of fifteen.
    QCOMPARE(pkdesc::desc().resultNames, pkdesc::desc().zeroingNames());
    QCOMPARE(ptuvldesc::desc().zeroingNames(), ptuvldesc::desc().resultNames);
    QCOMPARE(ptuvldesc::desc().archiveReadNames(), ptuvldesc::desc().resultNames);
}

// Reads three totals from a hand-made results file and builds the archive bytes for one row in
// month 13.
void TstLineFiles::ptuvlArchive()
{
    TestDir dir;
    // Only three of the fifteen ptuvl attributes exist here. The expected REZ line shows each
    // missing one read as 0, and ptuvlmx220 read into the last slot, sdwmx5.
    QVERIFY(TestDir::writeAll("rez3.xml", "<?xml version=\"1.0\"?>\n<rez><PTUVL ptuvl=\"12345.67\" ptuvlmn=\"7.5\" "
                                          "ptuvlmx220=\"0.3\"/></rez>\n"));
    const core::ModuleDesc &m = ptuvldesc::desc();
    const core::Rows rows{{kName, "110", "10", "20", "5", "0"}};
    const QVector<double> totals = core::readResults("rez3.xml", m.element, m.resultNames, core::roundFrac);
    // The arguments are number 3, month 13 and year 2024, the rows, then the per-row values 1.38,
    // 0.89 and 1.87, and the totals. These per-row values appear on the ROW as DW1, DWMN1 and
    // DWMX1 after GOD.
    const QByteArray bytes = core::archiveFileBytes(m, 3, 13, 2024, rows, {1.38}, {0.89}, {1.87}, totals);
    const QString expected =
        kDecl + " <ROW NOM= '3'  NAMES = '" + kNameEsc +
        "'  UNOM = '110'  K = '10'  TD = '20'  TS = '5'  OTKL = '0'  MEC= '13'  GOD= '2024'  DW1= '1.38'  DWMN1= "
        "'0.89'  DWMX1= '1.87'> 1</ROW>\r\n"
        " <REZ  sdw= '12345.67'  sdwmn= '7.5'  sdwmx= '0'  sdw2= '0'  sdwmn2= '0'  sdwmx2= '0'  sdw3= '0'  sdwmn3= "
        "'0'  sdwmx3= '0'  sdw4= '0'  sdwmn4= '0'  sdwmx4= '0'  sdw5= '0'  sdwmn5= '0'  sdwmx5= '0.3' />\r\n"
        "</ROOT>\r\n";
    QCOMPARE(bytes, cp1251(expected));
    // The archive stem is the input stem plus "_" plus year "." month and "A". For example,
    // "ptuvl3", 2024 and 13 give "ptuvl3_2024.13A".
    QCOMPARE(core::archiveStem("ptuvl3", 2024, 13), QStringLiteral("ptuvl3_2024.13A"));
}

// Zeroes the pk attributes in a results file that also holds other data, then writes calculated
// values and reads them back through the archive's fifteen names.
void TstLineFiles::pkZeroingAndArchive()
{
    TestDir dir;
    // PK already has pk and an extra pk6, and PG has its own value; zeroing must keep both pk6 and
    // PG.
    QVERIFY(TestDir::writeAll("rez3.xml", "<rez><PK pk=\"5\" pk6=\"9\"/><PG pg=\"1\"/></rez>"));
    const core::ModuleDesc &d = pkdesc::desc();
    // With empty values, each of the nine zeroing names is written as "0" and the call reports Ok.
    QCOMPARE(core::wrAtribRez("rez3.xml", d.element, d.zeroingNames(), {}, 0), core::RezWrite::Ok);
    QDomDocument doc;
    QFile f("rez3.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(doc.setContent(&f));
    const QDomNamedNodeMap a = doc.documentElement().firstChildElement("PK").attributes();
    QCOMPARE(a.count(), 10); // the nine zeroed and the old pk6
    for (const QString &n : d.zeroingNames())
        QCOMPARE(a.namedItem(n).nodeValue(), QStringLiteral("0"));
    QCOMPARE(doc.documentElement().firstChildElement("PG").attribute("pg"), QStringLiteral("1"));

    // The calculation writes the nine; the archive reads fifteen: 6-20 and 35 kV read 0.
    QVector<double> nine{1, 0.8, 1.2, 0.4, 0.3, 0.5, 0.6, 0.5, 0.7};
    // Writes the nine values in resultNames order. The expected REZ line puts 1, 0.8 and 1.2 in
    // the whole-module slots, and 0.4, 0.3, 0.5 and 0.6, 0.5, 0.7 in the 110 and 220 slots.
    QCOMPARE(core::wrAtribRez("rez3.xml", d.element, d.resultNames, nine, 1), core::RezWrite::Ok);
    // Removes the kept pk6 attribute from the file before reading; after that the 6-20 kV slots
    // read 0 in the expected REZ line.
    QVERIFY(TestDir::writeAll("rez3.xml", TestDir::readAll("rez3.xml").replace("pk6=\"9\"", "")));
    const QVector<double> totals = core::readResults("rez3.xml", d.element, d.archiveReadNames(), core::roundFrac);
    // No rows and no per-row values: only the REZ line is checked here.
    const QByteArray bytes = core::archiveFileBytes(d, 3, 5, 2024, {}, {}, {}, {}, totals);
    QVERIFY(bytes.contains(" <REZ  sdw= '1'  sdwmn= '0.8'  sdwmx= '1.2'  sdw2= '0'  sdwmn2= '0'  sdwmx2= '0'  "
                           "sdw3= '0'  sdwmn3= '0'  sdwmx3= '0'  sdw4= '0.4'  sdwmn4= '0.3'  sdwmx4= '0.5'  sdw5= "
                           "'0.6'  sdwmn5= '0.5'  sdwmx5= '0.7' />\r\n"));
}

// The test needs no application object; it uses no widgets.
QTEST_APPLESS_MAIN(TstLineFiles)
#include "tst_linefiles.moc"
