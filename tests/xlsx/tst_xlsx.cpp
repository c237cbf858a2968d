// The workbook layer: round trips of the report template, the empty-workbook
// and missing-sheet behaviour, formats and merges, damaged workbooks, and a
// cross-check with an independent reader (python3-openpyxl).
#include "controlchars.h"
#include "qxlsx.h"
#include "testdir.h"
#include "zippatch.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace QXlsx;

namespace {

// Returns every part of the zip at path as name to uncompressed bytes, sorted by name because it
// is a QMap, so key lists compare the same whatever order the archive stores them in. The file is
// read whole into memory and unzipped from a QBuffer. An unreadable file or one that is not a zip
// gives an empty map, which callers check with isEmpty().
QMap<QString, QByteArray> zipParts(const QString &path)
{
    QMap<QString, QByteArray> parts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return parts;
    QByteArray bytes = f.readAll();
    // bytes must outlive the QuaZip reading through buf; both are locals of this function, so they
    // do.
    QBuffer buf(&bytes);
    QuaZip zip(&buf);
    if (!zip.open(QuaZip::mdUnzip))
        return parts;
    // goToFirstFile() returns false on an archive with no entries, so the loop body never runs and
    // the map stays empty.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile zf(&zip);
        zf.open(QIODevice::ReadOnly);
        parts.insert(zip.getCurrentFileName(), zf.readAll());
    }
    return parts;
}

// Writes parts into a new zip at path in the map's key order, so names come out sorted rather than
// in any order a source archive had. Used to rebuild spoiled workbooks and to build one by hand.
// Returns false at the first entry that cannot be opened, or when the archive reports an error.
bool writeZip(const QString &path, const QMap<QString, QByteArray> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (auto it = parts.constBegin(); it != parts.constEnd(); ++it) {
        QuaZipFile zf(&zip);
        if (!zf.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key())))
            return false;
        zf.write(it.value());
        zf.close();
    }
    zip.close();
    // The error is read after close(), because closing writes the central directory and a failure
    // there would not show earlier.
    return zip.getZipError() == 0;
}

// Builds a test Format from a string of side letters: each L, R, T or B gives that side a thin
// border, other characters are ignored, and order or repeats do not matter. For example "LRB"
// frames left, right and bottom and leaves top unset. Alignment defaults to horizontal centre, and
// the font is made bold only on request. Tests compare read-back formats against a second call
// with the same arguments.
Format fmt(const QString &borders, Format::HorizontalAlignment align = Format::AlignHCenter, bool bold = false)
{
    Format f;
    for (const QChar c : borders) {
        if (c == QLatin1Char('L'))
            f.setLeftBorderStyle(Format::BorderThin);
        else if (c == QLatin1Char('R'))
            f.setRightBorderStyle(Format::BorderThin);
        else if (c == QLatin1Char('T'))
            f.setTopBorderStyle(Format::BorderThin);
        else if (c == QLatin1Char('B'))
            f.setBottomBorderStyle(Format::BorderThin);
    }
    f.setHorizontalAlignment(align);
    if (bold)
        f.setFontBold(true);
    return f;
}

// Returns the first interpreter, the absolute path before a PATH lookup, that can import openpyxl
// and exit with 0 within 30 seconds. A program that fails to start makes waitForFinished() return
// false, so the loop moves on. An empty result makes the cross-check tests skip.
QString python()
{
    for (const QString &p : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess proc;
        proc.start(p, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (proc.waitForFinished(30000) && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0)
            return p;
    }
    return QString();
}

// Runs a python script with the arguments; its standard output is JSON.
QJsonDocument runPython(const QString &py, const QString &script, const QStringList &args, QString *err)
{
    // The script is passed with -c and the extra arguments follow it, so the script reads them as
    // sys.argv[1], sys.argv[2] and so on.
    QProcess proc;
    proc.start(py, QStringList{QStringLiteral("-c"), script} + args);
    // On a 60-second timeout err explains it and an empty document is returned; callers test the
    // result with isEmpty() or isObject() and print err.
    if (!proc.waitForFinished(60000)) {
        *err = QStringLiteral("python did not finish");
        return {};
    }
    *err = QString::fromUtf8(proc.readAllStandardError());
    // Standard error is kept in err even on success, so a failing script's traceback reaches the
    // test message. A non-zero exit gives an empty document, and output that is not JSON gives a
    // null one.
    if (proc.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(proc.readAllStandardOutput());
}

// Sets the uncompressed size that the zip's headers (central and local)
// state for `part`, leaving the data as it is.
bool patchStatedSize(QByteArray &zip, const QByteArray &part, quint32 size)
{
    // Writes v little-endian, lowest byte first, as zip headers store integers: 100 becomes the
    // bytes 0x64, 0, 0, 0.
    auto put32 = [&zip](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((v >> (8 * i)) & 0xff);
    };
    // get16 and get32 read unsigned little-endian values; the uchar casts keep bytes above 0x7f
    // from sign-extending into the higher bits.
    auto get16 = [&zip](int at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    auto get32 = [&zip](int at) {
        return quint32(uchar(zip[at])) | quint32(uchar(zip[at + 1])) << 8 | quint32(uchar(zip[at + 2])) << 16
               | quint32(uchar(zip[at + 3])) << 24;
    };
    // Each hit of the signature PK\1\2 is taken as a central directory header; the next search
    // starts four bytes on, past the current signature.
    for (int at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        // In a central header the name length sits at offset 28 and the name itself starts at
        // offset 46; the entry is matched by comparing those bytes to part.
        const int nameLen = get16(at + 28);
        if (zip.mid(at + 46, nameLen) != part)
            continue;
        // Offset 24 of the central header holds the uncompressed size.
        put32(at + 24, size);
        // Offset 42 holds where the entry's local header starts, and that header keeps its own
        // uncompressed size at offset 22. Both are changed so a reader trusting either header sees
        // the same stated size; the compressed data and CRC stay as they were. Only the first
        // matching entry is patched.
        put32(int(get32(at + 42)) + 22, size);
        return true;
    }
    // No central entry has that name; the caller's QVERIFY turns this into a failure.
    return false;
}

// Names of the two template sheets most tests select. They are compared exactly, since
// selectSheet() is case-sensitive as missingSheetKeepsCurrent checks.
const QString kSne = QStringLiteral("СНЕ");
const QString kTsn = QStringLiteral("ТСН");

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows of the slot with
// the same name without that suffix.
class TestXlsx : public QObject
{
    Q_OBJECT
private slots:
    void templatesHaveTheirSheets();
    void reportTemplateRoundTrip();
    void valuesReadBack_data();
    void valuesReadBack();
    void emptyWorkbookGetsSheet1();
    void missingSheetKeepsCurrent();
    void invalidFormatKeepsStyle();
    void stylesAreNotDuplicated();
    void mergeRules();
    void damagedWorkbookIsLeftAlone_data();
    void damagedWorkbookIsLeftAlone();
    void damagedEntryName_data();
    void damagedEntryName();
    void failedSaveKeepsOldFile();
    void oversizedPartIsRefused_data();
    void oversizedPartIsRefused();
    void partsTogetherAboveTheLimit();
    void farColumnsKeepTheirPlace();
    void lastSheetRowOpens();
    void openpyxlReadsWhatWeWrite();
    void foreignWorkbookKeepsItsContents();
    void sharedStringsOfAnotherProgram();
    void libreOfficeOpensSavedWorkbook();
};

// Checks the template files themselves, read straight from the templates directory and never
// saved: sheet order, the first sheet being current after load, the labels around the cells other
// tests write, empty data rows and where the merges lie. Later tests rely on each of these facts.
void TestXlsx::templatesHaveTheirSheets()
{
    Document book(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"));
    QVERIFY(!book.loadFailed());
    const QStringList expected = {QStringLiteral("СНЕ"), QStringLiteral("ТСН"), QStringLiteral("ТТ,ТН,Сч и пр."),
                                  QStringLiteral("СК"), QStringLiteral("БСК"), QStringLiteral("ШР"),
                                  QStringLiteral("ТР"), QStringLiteral("Дуг.Р"), QStringLiteral("Изол.ВЛ"),
                                  QStringLiteral("КЛ"), QStringLiteral("Корона"), QStringLiteral("Пл.гол"),
                                  QStringLiteral("Суммарные")};
    // The exact list and order of all 13 sheets; the openpyxl test counts 13 as well.
    QCOMPARE(book.sheetNames(), expected);
    QCOMPARE(book.currentSheetName(), kSne);
    // the labels around the cells the auxiliary-needs sheet writes
    QCOMPARE(book.read(7, 2).toString(), QStringLiteral("Общеподстанционный"));
    QCOMPARE(book.read(16, 2).toString(), QStringLiteral("На систему управления подстанций"));
    QCOMPARE(book.read(17, 2).toString(), QStringLiteral("Всего"));
    // Row 7, column 3 is the cell reportTemplateRoundTrip and libreOfficeOpensSavedWorkbook fill,
    // so it must start empty.
    QVERIFY(!book.read(7, 3).isValid());
    QVERIFY(book.selectSheet(kTsn));
    QCOMPARE(book.read(4, 8).toString(), QStringLiteral("Расход на с/н, тыс.кВт.ч"));
    QCOMPARE(book.read(5, 15).toString(), QStringLiteral("макс."));
    for (int c = 1; c <= 15; ++c)
        QVERIFY2(!book.read(6, c).isValid(), "the data rows start empty");
    // mergeCells() refuses overlaps (see mergeRules), so a template merge reaching row 6 or below
    // would make merges over the data rows fail.
    for (const CellRange &m : book.mergedCells())
        QVERIFY2(m.lastRow() <= 5, "template merges stay above the data rows");

    Document period(QStringLiteral(TAVEL_TEMPLATES_DIR "/periodEmpty.xlsx"));
    QVERIFY(!period.loadFailed());
    // In this template the current sheet after load is the first one as well.
    QCOMPARE(period.currentSheetName(), period.sheetNames().first());
    QCOMPARE(period.read(41, 2).toString(), QStringLiteral("Измерительные трансформаторы тока"));
    QCOMPARE(period.read(51, 1).toString(), QStringLiteral("Итого"));
    // every number cell of the totals is framed in the template, so that a
    // write with an empty format shows the frame
    for (int r : {7, 22, 25, 27, 30, 32, 37, 51})
        QCOMPARE(period.cellFormat(r, 4).leftBorderStyle(), Format::BorderThin);
    QCOMPARE(period.cellFormat(51, 8).bottomBorderStyle(), Format::BorderThin);
}

// Copies the report template under a name with spaces and Cyrillic, writes texts and numbers with
// several formats into two sheets, merges and unmerges, saves over the same file, reopens it and
// checks values, formats, template labels and merges. It then compares the zip part by part with
// the copy taken before any write.
void TestXlsx::reportTemplateRoundTrip()
{
    TestDir dir;
    const QString name = QStringLiteral("Tavel-Южные ЭС.13.2024.xlsx");
    QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), name));
    // The snapshot is taken before the Document opens the file, so the comparison at the end sees
    // only what the save changed.
    const QMap<QString, QByteArray> before = zipParts(name);
    QVERIFY(!before.isEmpty());

    const Format lrb = fmt(QStringLiteral("LRB"));
    const Format lrt = fmt(QStringLiteral("LRT"));
    const Format hl = fmt(QString(), Format::AlignLeft);
    // nb sets all four sides explicitly to none, unlike a default Format; the read back at row 9
    // must compare equal to this explicit form.
    Format nb;
    nb.setLeftBorderStyle(Format::BorderNone);
    nb.setRightBorderStyle(Format::BorderNone);
    nb.setTopBorderStyle(Format::BorderNone);
    nb.setBottomBorderStyle(Format::BorderNone);
    const Format boldAll = fmt(QStringLiteral("LRTB"), Format::AlignHCenter, true);
    {
        Document book(name);
        QVERIFY(!book.loadFailed());
        QVERIFY(book.selectSheet(kSne));
        book.write(2, 1, QStringLiteral("Южные ЭС             Программа ТАВЕЛ-Уч (версия V1.24.12)"));
        book.write(7, 3, 12.35, lrb);
        book.write(17, 3, 1234.5, lrb);
        QVERIFY(book.selectSheet(kTsn));
        book.write(6, 1, QStringLiteral("1"), lrt);
        book.write(6, 2, QStringLiteral("ПС Южная"), lrt);
        book.write(6, 8, 200.0, lrt);
        // "2,71" is written as a string and must come back as that string, not as a number.
        book.write(7, 13, QStringLiteral("2,71"), lrb);
        book.write(8, 1, QStringLiteral("Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:"), hl);
        // An empty string with a format: row 9 keeps the style but reads as an invalid QVariant
        // (checked below).
        book.write(9, 1, QString(), nb);
        // An int with a bold, fully framed format; the read back compares the whole Format and
        // then the bold flag again.
        book.write(10, 7, 3, boldAll);
        QVERIFY(book.mergeCells(CellRange(8, 1, 8, 6)));
        QVERIFY(book.mergeCells(CellRange(QStringLiteral("A12:C12"))));
        // Unmerging the range just merged must succeed and leave no trace; the reopen checks
        // A12:C12 is absent.
        QVERIFY(book.unmergeCells(CellRange(QStringLiteral("A12:C12"))));
        QVERIFY(book.saveAs(name));
    }
    Document book(name);
    QVERIFY2(!book.loadFailed(), qPrintable(book.errorString()));
    // The reopened book is on the first sheet again, although kTsn was the last one selected
    // before saving.
    QCOMPARE(book.currentSheetName(), kSne);
    QCOMPARE(book.read(2, 1).toString(), QStringLiteral("Южные ЭС             Программа ТАВЕЛ-Уч (версия V1.24.12)"));
    QCOMPARE(book.read(7, 3), QVariant(12.35));
    QCOMPARE(book.read(17, 3), QVariant(1234.5));
    QCOMPARE(book.cellFormat(7, 3), lrb);
    QCOMPARE(book.read(7, 2).toString(), QStringLiteral("Общеподстанционный"));
    QVERIFY(book.selectSheet(kTsn));
    QCOMPARE(book.read(6, 1), QVariant(QStringLiteral("1")));
    QCOMPARE(book.read(6, 8), QVariant(200.0));
    QCOMPARE(book.read(7, 13), QVariant(QStringLiteral("2,71")));
    QCOMPARE(book.cellFormat(6, 2), lrt);
    QCOMPARE(book.cellFormat(7, 13), lrb);
    QCOMPARE(book.cellFormat(8, 1), hl);
    QCOMPARE(book.cellFormat(9, 1), nb);
    QCOMPARE(book.cellFormat(10, 7), boldAll);
    QVERIFY(book.cellFormat(10, 7).fontBold());
    QVERIFY(!book.read(9, 1).isValid());
    QCOMPARE(book.read(4, 2).toString(), QStringLiteral("Подстанция")); // template label kept
    const QList<CellRange> merges = book.mergedCells();
    QVERIFY(merges.contains(CellRange(8, 1, 8, 6)));
    QVERIFY(!merges.contains(CellRange(12, 1, 12, 3)));
    // H4:J4 comes from the template and must survive next to the new merge.
    QVERIFY(merges.contains(CellRange(QStringLiteral("H4:J4"))));

    // every part but the two sheets and the styles is unchanged byte for byte
    const QMap<QString, QByteArray> after = zipParts(name);
    // The save neither adds nor drops any part.
    QCOMPARE(after.keys(), before.keys());
    int changed = 0;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (after.value(it.key()) == it.value())
            continue;
        ++changed;
        QVERIFY2(it.key() == QLatin1String("xl/worksheets/sheet1.xml")
                     || it.key() == QLatin1String("xl/worksheets/sheet2.xml")
                     || it.key() == QLatin1String("xl/styles.xml"),
                 qPrintable(it.key()));
    }
    // At least two parts must differ, since both sheets were written; styles.xml may or may not
    // change.
    QVERIFY(changed >= 2);
}

// Each row holds a value to write and what reading it back must give. Texts come back unchanged:
// no formula, link, trimming, markup or _xHHHH_ escape handling. Numbers of any type come back as
// double, and an empty string as an invalid QVariant. For 0.1 + 0.2 the stored double is
// 0.30000000000000004, which needs 17 significant digits to round trip; the float 0.1f must come
// back as the double 0.1 and not as its widened value 0.100000001490116.
void TestXlsx::valuesReadBack_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("formula-like text") << QVariant(QStringLiteral("=SUM(A1:A3)")) << QVariant(QStringLiteral("=SUM(A1:A3)"));
    QTest::newRow("link-like text") << QVariant(QStringLiteral("http://example.org")) << QVariant(QStringLiteral("http://example.org"));
    QTest::newRow("blanks kept") << QVariant(QStringLiteral("  два  пробела ")) << QVariant(QStringLiteral("  два  пробела "));
    QTest::newRow("markup") << QVariant(QStringLiteral("<b>&amp;\"'</b>")) << QVariant(QStringLiteral("<b>&amp;\"'</b>"));
    QTest::newRow("line breaks") << QVariant(QStringLiteral("a\r\nb\nc")) << QVariant(QStringLiteral("a\r\nb\nc"));
    QTest::newRow("control char") << QVariant(QStringLiteral("x\x01y")) << QVariant(QStringLiteral("x\x01y"));
    QTest::newRow("escape-like text") << QVariant(QStringLiteral("_x000D_")) << QVariant(QStringLiteral("_x000D_"));
    QTest::newRow("number text") << QVariant(QStringLiteral("200,00")) << QVariant(QStringLiteral("200,00"));
    QTest::newRow("int") << QVariant(42) << QVariant(42.0);
    QTest::newRow("negative double") << QVariant(-1.25) << QVariant(-1.25);
    QTest::newRow("long double") << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2);
    QTest::newRow("float") << QVariant(0.1f) << QVariant(0.1);
    QTest::newRow("zero") << QVariant(0) << QVariant(0.0);
    QTest::newRow("empty text") << QVariant(QString()) << QVariant();
}

// Writes a value into a new book, reads it from memory, saves, reopens and reads it again.
void TestXlsx::valuesReadBack()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    TestDir dir;
    const QString name = QStringLiteral("значения.xlsx");
    {
        // A name that does not exist yet gives an empty book, not a load failure (see
        // emptyWorkbookGetsSheet1).
        Document book(name);
        QVERIFY(book.write(3, 2, value));
        QCOMPARE(book.read(3, 2), expected);
        QVERIFY(book.saveAs(name));
    }
    Document book(name);
    QVERIFY(!book.loadFailed());
    const QVariant got = book.read(3, 2);
    QCOMPARE(got, expected);
    // QVariant equality converts between number types, so int 42 would compare equal to 42.0; the
    // type check makes the int row fail unless a double comes back. It is skipped for an invalid
    // QVariant, which has no type to compare.
    if (expected.isValid())
        QCOMPARE(int(got.type()), int(expected.type()));
}

// A Document on a missing file is a successful empty load with no sheets. The first write creates
// a sheet named Sheet1, selectSheet() never creates one, and text too long for a cell is refused
// and leaves the cell empty.
void TestXlsx::emptyWorkbookGetsSheet1()
{
    TestDir dir;
    const QString name = QStringLiteral("enersne.xlsx");
    {
        Document book(name);
        QVERIFY(!book.loadFailed());
        QVERIFY(book.sheetNames().isEmpty());
        QVERIFY(!book.read(1, 1).isValid());
        // Selecting by name on a book without sheets fails and does not add the sheet.
        QVERIFY(!book.selectSheet(QStringLiteral("Лист1")));
        QVERIFY(book.write(1, 1, QStringLiteral("npp")));
        QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Sheet1")});
        QVERIFY(book.write(2, 1, 1));
        // The write fails as a whole: the read below shows nothing was stored.
        QVERIFY(!book.write(3, 1, QString(40000, QLatin1Char('x')))); // more than a cell holds
        QVERIFY(!book.read(3, 1).isValid());
        QVERIFY(book.saveAs(name));
    }
    Document book(name);
    QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    QCOMPARE(book.currentSheetName(), QStringLiteral("Sheet1"));
    QCOMPARE(book.read(1, 1), QVariant(QStringLiteral("npp")));
    QCOMPARE(book.read(2, 1), QVariant(1.0));

    // a workbook saved without any cell still has its one sheet
    Document blank;
    QVERIFY(blank.saveAs(QStringLiteral("blank.xlsx")));
    QCOMPARE(Document(QStringLiteral("blank.xlsx")).sheetNames(), QStringList{QStringLiteral("Sheet1")});
}

// Opens the template from its own directory and never saves, so the file stays untouched. Failed
// selects, even one differing only in letter case, keep the current sheet, so the write after them
// lands on КЛ. addSheet() is stricter than selectSheet(): it refuses a name equal to an existing
// one ignoring case, and a name containing a slash.
void TestXlsx::missingSheetKeepsCurrent()
{
    Document book(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"));
    QVERIFY(book.selectSheet(QStringLiteral("КЛ")));
    QVERIFY(!book.selectSheet(QStringLiteral("Лист1")));
    QVERIFY(!book.selectSheet(QStringLiteral("кл"))); // names match exactly
    QCOMPARE(book.currentSheetName(), QStringLiteral("КЛ"));
    QVERIFY(book.write(40, 1, QStringLiteral("x")));
    QVERIFY(book.selectSheet(QStringLiteral("КЛ")));
    QCOMPARE(book.read(40, 1), QVariant(QStringLiteral("x")));
    QVERIFY(!book.addSheet(QStringLiteral("кл"))); // no second sheet of that name
    QVERIFY(!book.addSheet(QStringLiteral("a/b")));
}

// Writing with a default Format, one that is not valid, must keep the style the cell already has
// in the template, both for the cell's full Format and for a border of another cell.
void TestXlsx::invalidFormatKeepsStyle()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("periodEmpty.xlsx")));
    const QString name = QStringLiteral("Tavel-Южные ЭС.2024.xlsx");
    // The copy is renamed to a report-like name with Cyrillic and spaces before it is opened.
    QVERIFY(QFile::rename(QStringLiteral("periodEmpty.xlsx"), name));
    Format templateStyle;
    {
        Document book(name);
        templateStyle = book.cellFormat(41, 3);
        QVERIFY(templateStyle.isValid());
        QVERIFY(book.write(41, 3, 1.5, Format()));
        // An int zero reads back as the double 0.0.
        QVERIFY(book.write(41, 7, 0, Format()));
        QVERIFY(book.saveAs(name));
    }
    Document book(name);
    QCOMPARE(book.read(41, 3), QVariant(1.5));
    QCOMPARE(book.read(41, 7), QVariant(0.0));
    QCOMPARE(book.cellFormat(41, 3), templateStyle);
    QCOMPARE(book.cellFormat(41, 7).rightBorderStyle(), Format::BorderThin);
}

// Three rounds each load the book, write the same 72 cells (24 rows by 3 columns, in three
// formats) and save. styles.xml after rounds two and three must equal the first round's byte for
// byte, so a second write of an equal format finds its existing entry instead of adding one.
void TestXlsx::stylesAreNotDuplicated()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const QString name = QStringLiteral("Tavel-sostav.xlsx");
    QByteArray stylesAfterFirst;
    for (int run = 0; run < 3; ++run) {
        Document book(name);
        QVERIFY(book.selectSheet(kTsn));
        for (int r = 6; r < 30; ++r) {
            book.write(r, 1, r, fmt(QStringLiteral("LR")));
            book.write(r, 2, r, fmt(QStringLiteral("LRB")));
            book.write(r, 3, r, fmt(QStringLiteral("B"), Format::AlignHGeneral, true));
        }
        QVERIFY(book.saveAs(name));
        const QByteArray styles = zipParts(name).value(QStringLiteral("xl/styles.xml"));
        if (run == 0)
            stylesAfterFirst = styles;
        else
            QCOMPARE(styles, stylesAfterFirst); // the same formats find their entries again
    }
    // Checks that the bold format of column 3 really reached the styles part.
    QVERIFY(stylesAfterFirst.contains("<b/>"));
}

// Runs on an in-memory Document with no file. A merge is refused when it repeats a range, overlaps
// one (C8:D10 covers C9:D9 of A9:F9) or spans one cell; a range next to an existing one is
// accepted. unmergeCells() needs the exact range.
void TestXlsx::mergeRules()
{
    Document book;
    QVERIFY(book.mergeCells(CellRange(QStringLiteral("A9:F9"))));
    QVERIFY(!book.mergeCells(CellRange(QStringLiteral("A9:F9"))));  // the same range
    QVERIFY(!book.mergeCells(CellRange(QStringLiteral("C8:D10")))); // overlapping
    QVERIFY(!book.mergeCells(CellRange(QStringLiteral("B2"))));     // one cell
    QVERIFY(book.mergeCells(CellRange(QStringLiteral("A10:C10"))));
    QCOMPARE(book.mergedCells().size(), 2);
    QVERIFY(!book.unmergeCells(CellRange(QStringLiteral("A9:E9")))); // not identical
    QVERIFY(book.unmergeCells(CellRange(QStringLiteral("A9:F9"))));
    QCOMPARE(book.mergedCells(), QList<CellRange>{CellRange(QStringLiteral("A10:C10"))});
    // a merge with a format frames every cell of the range
    QVERIFY(book.mergeCells(CellRange(QStringLiteral("A12:B13")), fmt(QStringLiteral("LRTB"))));
    QCOMPARE(book.cellFormat(13, 2), fmt(QStringLiteral("LRTB")));
}

// Each row gives the bytes of the workbook, and optionally the name of one part of them to spoil
// before the test rezips the rest.
void TestXlsx::damagedWorkbookIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("brokenPart"); // a part of the template to spoil, or empty
    QFile t(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"));
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray good = t.readAll();
    QTest::newRow("not a zip") << QByteArray("Это не книга, а текст.\r\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    // Cutting the file in half drops the central directory, which sits at the end of a zip.
    QTest::newRow("cut in half") << good.left(good.size() / 2) << QString();
    // One byte at a third of the file becomes 0x55; the result may still load, which the test
    // allows.
    QTest::newRow("bit flip") << QByteArray(good).replace(good.size() / 3, 1, "\x55") << QString();
    QTest::newRow("broken sheet xml") << good << QStringLiteral("xl/worksheets/sheet2.xml");
    QTest::newRow("no workbook part") << good << QStringLiteral("xl/workbook.xml");
}

// Every variant must fail to load, with a message and no sheets. A write after the failed load is
// not checked, but neither saveAs() nor save() may succeed, and the file must keep its exact
// bytes.
void TestXlsx::damagedWorkbookIsLeftAlone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, brokenPart);
    TestDir dir;
    const QString name = QStringLiteral("Tavel-Центральные ЭС.5.2024.xlsx");
    if (brokenPart.isEmpty()) {
        QVERIFY(TestDir::writeAll(name, bytes));
    } else {
        QVERIFY(TestDir::writeAll(QStringLiteral("good.xlsx"), bytes));
        QMap<QString, QByteArray> parts = zipParts(QStringLiteral("good.xlsx"));
        QVERIFY(parts.contains(brokenPart));
        // The workbook part is removed outright; any other part is cut at half its length and ends
        // in an unfinished tag, so its XML cannot parse.
        if (brokenPart.endsWith(QLatin1String("workbook.xml")))
            parts.remove(brokenPart);
        else
            parts[brokenPart] = parts[brokenPart].left(parts[brokenPart].size() / 2) + "<c r=";
        QVERIFY(writeZip(name, parts));
        // The rezipped bytes are reread so the final comparison uses exactly what is on disk.
        bytes = TestDir::readAll(name);
    }
    if (QTest::currentDataTag() == QByteArray("bit flip")) {
        // a flip inside stored data may leave the file readable; it must then
        // still give either a clean load or a load failure, never a crash
        Document book(name);
        if (!book.loadFailed())
            return;
    }
    Document book(name);
    QVERIFY(book.loadFailed());
    QVERIFY(!book.errorString().isEmpty());
    QVERIFY(book.sheetNames().isEmpty());
    // The write's result is not checked; what matters is that nothing below reaches the file.
    book.write(1, 1, QStringLiteral("x"));
    QVERIFY(!book.saveAs(name));
    QVERIFY(!book.save());
    QCOMPARE(TestDir::readAll(name), bytes);
}

// The central directory states a part name that is too long, runs past the
// end of the file, or holds a byte no part name holds. The workbook is
// refused as damaged, with a short message free of control characters that
// is the same at every load (nothing of it comes from memory the file did not
// fill), and nothing is written.
void TestXlsx::damagedEntryName_data()
{
    // Each zippatch call below takes the index of an entry in the central directory; the check on
    // entry 3 pins the template's entry order, on which the rows depend.
    QTest::addColumn<QByteArray>("bytes");
    QFile t(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"));
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray good = t.readAll();
    QCOMPARE(zippatch::entryName(good, 3), QByteArray("xl/workbook.xml"));

    QByteArray beyond = good;
    // Entry 0 has fewer than 4000 bytes after its name, so a length of 4000 truly runs past the
    // end of the file.
    QVERIFY(zippatch::nameRoom(good, 0) < 4000);
    QVERIFY(zippatch::setNameLength(beyond, 0, 4000));
    QTest::newRow("name length 4,000, past the end of the file") << beyond;

    QByteArray last = good;
    // Entry 18 exists and entry 19 does not, so entry 18 is the last one and its stretched name
    // can only end past the data.
    QVERIFY(!zippatch::entryName(good, 18).isEmpty() && zippatch::entryName(good, 19).isEmpty());
    QVERIFY(zippatch::setNameLength(last, 18, 4000));
    QTest::newRow("name length 4,000 on the last entry") << last;

    QByteArray within = good;
    // More than 1200 bytes follow entry 0's name, so a 1200-byte name stays inside the file but
    // takes in the bytes of the next headers.
    QVERIFY(zippatch::nameRoom(good, 0) > 1200);
    QVERIFY(zippatch::setNameLength(within, 0, 1200));
    QTest::newRow("name of 1,200 bytes within the file") << within;

    QByteArray longest = good;
    // 65535 is the largest value the 16-bit name length field holds.
    QVERIFY(zippatch::setNameLength(longest, 0, 65535));
    QTest::newRow("name length 65,535") << longest;

    QByteArray none = good;
    QVERIFY(zippatch::setNameLength(none, 0, 0));
    QTest::newRow("empty name") << none;

    QByteArray nul = good;
    // Byte 3 of entry 3's name, the workbook part, becomes NUL.
    QVERIFY(zippatch::setNameByte(nul, 3, 3, '\0'));
    QTest::newRow("NUL in the workbook part's name") << nul;

    QByteArray control = good;
    QVERIFY(zippatch::setNameByte(control, 2, 8, '\x07'));
    QTest::newRow("control byte in another part's name") << control;

    QByteArray del = good;
    QVERIFY(zippatch::setNameByte(del, 2, 8, '\x7f'));
    QTest::newRow("DEL in a part's name") << del;

    QByteArray utf8 = good;
    // The entry is flagged as UTF-8 and a byte 0xff is put in its name; 0xff never occurs in valid
    // UTF-8.
    QVERIFY(zippatch::markUtf8(utf8, 2) && zippatch::setNameByte(utf8, 2, 8, '\xff'));
    QTest::newRow("invalid UTF-8 in a name marked UTF-8") << utf8;
}

// Loads the spoiled file three times. Every load must fail as damaged, not as a file error, with a
// message of at most 200 characters, free of control characters, starting with the damage prefix
// and identical each time. Saves must be refused, and the file bytes and the directory listing
// must stay as they were.
void TestXlsx::damagedEntryName()
{
    QFETCH(QByteArray, bytes);
    TestDir dir;
    const QString name = QStringLiteral("Tavel-Южные ЭС.5.2024.xlsx");
    QVERIFY(TestDir::writeAll(name, bytes));
    QString first;
    for (int load = 0; load < 3; ++load) {
        Document book(name);
        QVERIFY(book.loadFailed());
        const QString why = book.errorString();
        QVERIFY2(why.size() <= 200 && !hasControlChar(why), qUtf8Printable(why.left(300)));
        if (load == 0)
            first = why;
        QCOMPARE(why, first);
        QVERIFY2(why.startsWith(QStringLiteral("файл поврежден")), qUtf8Printable(why));
        QVERIFY(book.damaged());
        // damaged() and fileFailed() tell a broken workbook apart from one that could not be read
        // at all.
        QVERIFY(!book.fileFailed());
        QVERIFY(book.sheetNames().isEmpty());
        book.write(1, 1, QStringLiteral("x"));
        QVERIFY(!book.save());
        QVERIFY(!book.saveAs(name));
        QVERIFY(!book.damaged()); // the save's own refusal is not the load's
    }
    QCOMPARE(TestDir::readAll(name), bytes);
    // Hidden entries are listed too, so a temporary or backup file left by a refused save would
    // show here.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

// Rows with a non-zero stated size patch the sheet's headers to claim that size. 3221225472 is 3
// GiB, and 128 * 1024 * 1024 + 1 is 134217729, one byte above the default limit. The last two rows
// lower the limit to 64 KiB instead; in the final one the headers claim 100 bytes while the real
// data is larger, so the limit must hold for the bytes actually inflated, not only for the stated
// size.
void TestXlsx::oversizedPartIsRefused_data()
{
    QTest::addColumn<quint32>("stated"); // 0: the true size
    QTest::addColumn<qint64>("limit");   // 0: the program's own
    QTest::newRow("header claims 3 GB") << quint32(3221225472u) << qint64(0);
    QTest::newRow("header claims just above the limit") << quint32(128 * 1024 * 1024 + 1) << qint64(0);
    QTest::newRow("true size above the limit") << quint32(0) << qint64(64 * 1024);
    QTest::newRow("header lies small, data above the limit") << quint32(100) << qint64(64 * 1024);
}

// A part larger than the limit is refused whole, with a message naming the
// workbook; nothing is cut, and the file is never saved over.
void TestXlsx::oversizedPartIsRefused()
{
    // Builds a one-sheet book of 3000 rows, optionally patches the stated size of its sheet part,
    // sets the size limit and loads. The load must fail naming the part but not the file; reads,
    // writes and saves then do nothing to the file.
    QFETCH(quint32, stated);
    QFETCH(qint64, limit);
    TestDir dir;
    const QString name = QStringLiteral("Tavel-Южные ЭС.5.2024.xlsx");
    {
        Document book;
        // 3000 rows of about 30 characters each; the 64 KiB rows rely on the sheet part coming out
        // larger than that.
        for (int r = 1; r <= 3000; ++r)
            QVERIFY(book.write(r, 1, QStringLiteral("строка %1 ").arg(r) + QString(20, QLatin1Char('x'))));
        QVERIFY(book.saveAs(name));
    }
    QByteArray bytes = TestDir::readAll(name);
    if (stated) {
        QVERIFY(patchStatedSize(bytes, "xl/worksheets/sheet1.xml", stated));
        QVERIFY(TestDir::writeAll(name, bytes));
    }
    // setPartSizeLimit() returns the previous limit, which Restore puts back in its destructor, so
    // a QVERIFY that returns early still leaves the old limit for later tests. Without a row
    // limit, 128 MiB is set explicitly so the stated-size rows test against that exact value.
    struct Restore {
        qint64 old;
        ~Restore() { Document::setPartSizeLimit(old); }
    } restore{limit ? Document::setPartSizeLimit(limit) : Document::setPartSizeLimit(128 * 1024 * 1024)};

    Document book(name);
    QVERIFY(book.loadFailed());
    // The reason only: the caller names the workbook as the user reads it.
    QVERIFY2(!book.errorString().contains(QStringLiteral(".xlsx")), qPrintable(book.errorString()));
    // The message must name the part that was too big.
    QVERIFY2(book.errorString().contains(QStringLiteral("xl/worksheets/sheet1.xml")), qPrintable(book.errorString()));
    QVERIFY(book.sheetNames().isEmpty());
    QVERIFY(!book.read(1, 1).isValid());
    book.write(1, 1, QStringLiteral("x"));
    QVERIFY(!book.save());
    QCOMPARE(TestDir::readAll(name), bytes);

    // Under the default limit the unpatched workbook opens whole.
    if (!stated) {
        // The limit is put back before the second load; Restore's destructor sets the same value
        // again later.
        Document::setPartSizeLimit(restore.old);
        Document again(name);
        QVERIFY2(!again.loadFailed(), qPrintable(again.errorString()));
        QCOMPARE(again.read(3000, 1).toString().left(12), QStringLiteral("строка 3000 "));
    }
}

// Parts each within the limit but together above twice it: refused as well.
void TestXlsx::partsTogetherAboveTheLimit()
{
    // Three sheets of 1000 rows each. The limit is set to the largest part, so each part passes
    // alone while all parts together exceed twice the limit.
    TestDir dir;
    const QString name = QStringLiteral("three.xlsx");
    {
        Document book;
        for (const QString &sheet : {QStringLiteral("Один"), QStringLiteral("Два"), QStringLiteral("Три")}) {
            QVERIFY(book.addSheet(sheet));
            for (int r = 1; r <= 1000; ++r)
                QVERIFY(book.write(r, 1, QStringLiteral("строка %1 ").arg(r) + QString(20, QLatin1Char('x'))));
        }
        QVERIFY(book.saveAs(name));
    }
    qint64 largest = 0, total = 0;
    for (const QByteArray &part : zipParts(name)) {
        largest = qMax<qint64>(largest, part.size());
        total += part.size();
    }
    // Checks the built file really meets the condition the test is about; otherwise the refusal
    // below would prove nothing.
    QVERIFY(total > 2 * largest);
    const qint64 old = Document::setPartSizeLimit(largest);
    Document book(name);
    // The load happens in the constructor, so the limit is restored right after it and before any
    // QVERIFY could return early.
    Document::setPartSizeLimit(old);
    QVERIFY(book.loadFailed());
    QVERIFY2(book.errorString().contains(QStringLiteral("вместе")), qPrintable(book.errorString()));
    // Under the restored limit the same file loads.
    QVERIFY(!Document(name).loadFailed());
}

// Cells beyond column Z keep their place through save and reopen.
void TestXlsx::farColumnsKeepTheirPlace()
{
    // Column numbers map to letters in bijective base 26: 26 is Z, 27 is AA, 702 (26 × 26 + 26) is
    // ZZ, 703 is AAA, and 16384 is XFD. Each column is written in its own row i + 1, and the test
    // checks the raw cell reference in the sheet XML as well as the read back and that both
    // neighbours stay empty.
    TestDir dir;
    const QString name = QStringLiteral("far.xlsx");
    const QList<QPair<int, QString>> columns = {{1, "A"},    {26, "Z"},    {27, "AA"},  {52, "AZ"},
                                                {53, "BA"},  {702, "ZZ"},  {703, "AAA"}, {16384, "XFD"}};
    {
        Document book;
        for (int i = 0; i < columns.size(); ++i)
            QVERIFY(book.write(i + 1, columns.at(i).first, QStringLiteral("c%1").arg(columns.at(i).first)));
        QVERIFY(book.saveAs(name));
    }
    const QByteArray sheet = zipParts(name).value(QStringLiteral("xl/worksheets/sheet1.xml"));
    Document book(name);
    QVERIFY(!book.loadFailed());
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i).first;
        QVERIFY2(sheet.contains(QStringLiteral("r=\"%1%2\"").arg(columns.at(i).second).arg(i + 1).toLatin1()),
                 qPrintable(columns.at(i).second));
        QCOMPARE(book.read(i + 1, c), QVariant(QStringLiteral("c%1").arg(c)));
        // For column 1 this reads column 0, which must also come back invalid.
        QVERIFY(!book.read(i + 1, c - 1).isValid());
        QVERIFY(!book.read(i + 1, c + 1).isValid());
    }
}

// A workbook with a cell in the last sheet row opens, and the cell is there.
void TestXlsx::lastSheetRowOpens()
{
    TestDir dir;
    const QString name = QStringLiteral("last.xlsx");
    {
        Document book;
        QVERIFY(book.write(1, 1, QStringLiteral("first")));
        // 1048576 is 2^20, the last row a sheet has; the next row is refused both by write() and
        // by CellRange parsing.
        QVERIFY(book.write(1048576, 3, 7.5));
        QVERIFY(!book.write(1048577, 3, 1.0));
        QVERIFY(book.saveAs(name));
    }
    QVERIFY(zipParts(name).value(QStringLiteral("xl/worksheets/sheet1.xml")).contains("r=\"C1048576\""));
    Document book(name);
    QVERIFY2(!book.loadFailed(), qPrintable(book.errorString()));
    QCOMPARE(book.read(1048576, 3), QVariant(7.5));
    QCOMPARE(book.read(1, 1), QVariant(QStringLiteral("first")));
    QVERIFY(QXlsx::CellRange(QStringLiteral("A1048576")).isValid());
    QVERIFY(!QXlsx::CellRange(QStringLiteral("A1048577")).isValid());
}

// Three failed saves: into a directory that does not exist, onto a path that is a directory, and
// over the original while a file size limit stops the write partway. After each one the original
// file keeps its bytes.
void TestXlsx::failedSaveKeepsOldFile()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const QByteArray old = TestDir::readAll(QStringLiteral("Tavel-sostav.xlsx"));
    Document book(QStringLiteral("Tavel-sostav.xlsx"));
    book.write(7, 3, 1.0);
    QVERIFY(!book.saveAs(QStringLiteral("нет такой папки/книга.xlsx")));
    QVERIFY(!book.errorString().isEmpty());
    QVERIFY(QDir().mkdir(QStringLiteral("папка.xlsx")));
    QVERIFY(!book.saveAs(QStringLiteral("папка.xlsx")));
    QCOMPARE(TestDir::readAll(QStringLiteral("Tavel-sostav.xlsx")), old);

    // a disk that fills up in the middle of the write (here: a file size limit)
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, to 2000 bytes, below the size of the workbook, so the old
    // limit can be set back afterwards.
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = book.saveAs(QStringLiteral("Tavel-sostav.xlsx"));
    // The limit is restored before any QVERIFY, so an early return cannot leave the process
    // limited.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    QVERIFY(!saved);
    QVERIFY(!book.errorString().isEmpty());
    QCOMPARE(TestDir::readAll(QStringLiteral("Tavel-sostav.xlsx")), old);
    // no temporary file is left behind
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("Tavel-sostav.xlsx")});
}

// Writes into a copy of the report template text with markup characters, numbers, a bold
// left-aligned cell, formula-like text and a merge, and a negative number on another sheet. It
// then has openpyxl read the file and print values, borders, alignment, merges and the active
// sheet as JSON, and compares them. It is skipped without python3 and openpyxl.
void TestXlsx::openpyxlReadsWhatWeWrite()
{
    const QString py = python();
    if (py.isEmpty())
        QSKIP("python3 with openpyxl is not installed");
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const QString name = QStringLiteral("Tavel-Северные ЭС.1.2025.xlsx");
    QVERIFY(QFile::rename(QStringLiteral("Tavel-sostav.xlsx"), name));
    {
        Document book(name);
        QVERIFY(book.selectSheet(kTsn));
        book.write(6, 2, QStringLiteral("ПС «Северная» & <1>"), fmt(QStringLiteral("LRT")));
        book.write(6, 8, 202.71, fmt(QStringLiteral("LRT")));
        book.write(6, 12, 3, fmt(QStringLiteral("LR"), Format::AlignLeft, true));
        // Text starting with "=" must stay text; openpyxl reports its data type as s, not as a
        // formula.
        book.write(7, 2, QStringLiteral("=1+1"));
        QVERIFY(book.mergeCells(CellRange(QStringLiteral("A9:F9"))));
        QVERIFY(book.selectSheet(QStringLiteral("Суммарные")));
        book.write(7, 4, -0.5);
        QVERIFY(book.saveAs(name));
    }
    const QString script = QStringLiteral(
        "import json, sys, warnings\n"
        "warnings.simplefilter('ignore')\n"
        "import openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb['ТСН']\n"
        "def b(c): return [c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style]\n"
        "out = {'sheets': wb.sheetnames, 'active': wb.active.title,\n"
        "  'b6': ws['B6'].value, 'h6': ws['H6'].value, 'l6': ws['L6'].value, 'b7': ws['B7'].value,\n"
        "  'b7type': ws['B7'].data_type, 'h4': ws['H4'].value,\n"
        "  'b6border': b(ws['B6']), 'b6align': ws['B6'].alignment.horizontal,\n"
        "  'l6bold': bool(ws['L6'].font.b), 'l6align': ws['L6'].alignment.horizontal,\n"
        "  'merges': sorted(str(r) for r in ws.merged_cells.ranges),\n"
        "  'd7': wb['Суммарные']['D7'].value, 'sne': wb['СНЕ']['B7'].value}\n"
        "print(json.dumps(out))\n");
    QString err;
    // The script gets the workbook's full path as its only argument; an empty object means the
    // script failed, and err then holds its standard error.
    const QJsonObject o = runPython(py, script, {dir.file(name)}, &err).object();
    QVERIFY2(!o.isEmpty(), qPrintable(err));
    QCOMPARE(o.value(QStringLiteral("sheets")).toArray().size(), 13);
    QCOMPARE(o.value(QStringLiteral("active")).toString(), kSne);
    QCOMPARE(o.value(QStringLiteral("b6")).toString(), QStringLiteral("ПС «Северная» & <1>"));
    QCOMPARE(o.value(QStringLiteral("h6")).toDouble(), 202.71);
    QCOMPARE(o.value(QStringLiteral("l6")).toDouble(), 3.0);
    QCOMPARE(o.value(QStringLiteral("b7")).toString(), QStringLiteral("=1+1"));
    QCOMPARE(o.value(QStringLiteral("b7type")).toString(), QStringLiteral("s"));
    QCOMPARE(o.value(QStringLiteral("h4")).toString(), QStringLiteral("Расход на с/н, тыс.кВт.ч"));
    // B6 was written with LRT, so its bottom border is unset and openpyxl gives None, which
    // arrives as a JSON null.
    QCOMPARE(o.value(QStringLiteral("b6border")).toArray(),
             QJsonArray({QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"), QJsonValue()}));
    QCOMPARE(o.value(QStringLiteral("b6align")).toString(), QStringLiteral("center"));
    QVERIFY(o.value(QStringLiteral("l6bold")).toBool());
    QCOMPARE(o.value(QStringLiteral("l6align")).toString(), QStringLiteral("left"));
    const QJsonArray merges = o.value(QStringLiteral("merges")).toArray();
    QVERIFY(merges.contains(QStringLiteral("A9:F9")));
    // M4:O4 is a template merge on the sheet and must still be there next to the new one.
    QVERIFY(merges.contains(QStringLiteral("M4:O4")));
    QCOMPARE(o.value(QStringLiteral("d7")).toDouble(), -0.5);
    QCOMPARE(o.value(QStringLiteral("sne")).toString(), QStringLiteral("Общеподстанционный"));
}

void TestXlsx::foreignWorkbookKeepsItsContents()
{
    // A workbook made by another program (shared strings, its own styles,
    // widths, heights, merges, a formula): we change two cells and all the
    // rest reads back the same in the other program.
    const QString py = python();
    if (py.isEmpty())
        QSKIP("python3 with openpyxl is not installed");
    TestDir dir;
    const QString name = dir.file(QStringLiteral("чужая.xlsx"));
    QString err;
    const QString make = QStringLiteral(
        "import sys, openpyxl\n"
        "from openpyxl.styles import Font, Border, Side, PatternFill\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active; ws.title = 'Лист1'\n"
        "ws['A1'] = 'Заголовок'; ws['A1'].font = Font(bold=True, italic=True, color='FF0000')\n"
        "ws['B2'] = 12.5; ws['B3'] = '=B2*2'\n"
        "ws['C4'] = 'цветная'; ws['C4'].fill = PatternFill('solid', fgColor='FFFF00')\n"
        "ws['C4'].border = Border(left=Side(style='medium'))\n"
        "ws.column_dimensions['B'].width = 33\n"
        "ws.row_dimensions[2].height = 40\n"
        "ws.merge_cells('D1:E2')\n"
        "w2 = wb.create_sheet('Второй'); w2['A1'] = 'два'\n"
        "wb.active = 1\n"
        "wb.save(sys.argv[1])\n"
        "print('{}')\n");
    // The script prints {} on success, so a failure gives an empty document and isObject() is
    // false.
    QVERIFY2(runPython(py, make, {name}, &err).isObject(), qPrintable(err));
    {
        Document book(name);
        QVERIFY2(!book.loadFailed(), qPrintable(book.errorString()));
        // The other program made the second sheet active, and loading makes it current.
        QCOMPARE(book.currentSheetName(), QStringLiteral("Второй")); // the active sheet
        QVERIFY(book.selectSheet(QStringLiteral("Лист1")));
        QCOMPARE(book.read(1, 1), QVariant(QStringLiteral("Заголовок")));
        QCOMPARE(book.read(2, 2), QVariant(12.5));
        book.write(5, 1, QStringLiteral("новая"), fmt(QStringLiteral("LRTB")));
        book.write(4, 3, QStringLiteral("цветная2")); // keeps fill and border
        QVERIFY(book.saveAs(name));
    }
    const QString check = QStringLiteral(
        "import json, sys, warnings\n"
        "warnings.simplefilter('ignore')\n"
        "import openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb['Лист1']\n"
        "out = {'a1': ws['A1'].value, 'a1b': bool(ws['A1'].font.b), 'a1i': bool(ws['A1'].font.i),\n"
        "  'b2': ws['B2'].value, 'b3': ws['B3'].value, 'c4': ws['C4'].value,\n"
        "  'c4fill': ws['C4'].fill.fgColor.rgb, 'c4border': ws['C4'].border.left.style,\n"
        "  'a5': ws['A5'].value, 'a5border': ws['A5'].border.bottom.style,\n"
        "  'widthB': ws.column_dimensions['B'].width, 'height2': ws.row_dimensions[2].height,\n"
        "  'merges': [str(r) for r in ws.merged_cells.ranges], 'second': wb['Второй']['A1'].value,\n"
        "  'sheets': wb.sheetnames}\n"
        "print(json.dumps(out))\n");
    const QJsonObject o = runPython(py, check, {name}, &err).object();
    QVERIFY2(!o.isEmpty(), qPrintable(err));
    QCOMPARE(o.value(QStringLiteral("a1")).toString(), QStringLiteral("Заголовок"));
    QVERIFY(o.value(QStringLiteral("a1b")).toBool());
    QVERIFY(o.value(QStringLiteral("a1i")).toBool());
    QCOMPARE(o.value(QStringLiteral("b2")).toDouble(), 12.5);
    QCOMPARE(o.value(QStringLiteral("b3")).toString(), QStringLiteral("=B2*2"));
    QCOMPARE(o.value(QStringLiteral("c4")).toString(), QStringLiteral("цветная2"));
    QCOMPARE(o.value(QStringLiteral("c4fill")).toString(), QStringLiteral("00FFFF00"));
    QCOMPARE(o.value(QStringLiteral("c4border")).toString(), QStringLiteral("medium"));
    QCOMPARE(o.value(QStringLiteral("a5")).toString(), QStringLiteral("новая"));
    QCOMPARE(o.value(QStringLiteral("a5border")).toString(), QStringLiteral("thin"));
    QCOMPARE(o.value(QStringLiteral("widthB")).toDouble(), 33.0);
    QCOMPARE(o.value(QStringLiteral("height2")).toDouble(), 40.0);
    // Exactly one merge, the other program's own, and no extra one from the save.
    QCOMPARE(o.value(QStringLiteral("merges")).toArray(), QJsonArray({QStringLiteral("D1:E2")}));
    QCOMPARE(o.value(QStringLiteral("second")).toString(), QStringLiteral("два"));
    QCOMPARE(o.value(QStringLiteral("sheets")).toArray(), QJsonArray({QStringLiteral("Лист1"), QStringLiteral("Второй")}));
}

// A workbook whose texts live in a shared-strings part, as LibreOffice and
// other spreadsheet programs write it: a plain string, a rich-text string of
// three runs (used by two cells), a string with a phonetic reading, and an
// escaped one. Every cell reads back as its whole string, the runs joined
// within it, never two strings run together; the same after our own save.
void TestXlsx::sharedStringsOfAnotherProgram()
{
    TestDir dir;
    const QString name = QStringLiteral("строки.xlsx");
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray font = "<sz val=\"10\"/><rFont val=\"Arial\"/><family val=\"2\"/><charset val=\"204\"/>";
    QMap<QString, QByteArray> parts;
    parts["[Content_Types].xml"] =
        decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
               "<Override PartName=\"/xl/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
               "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
               "<Override PartName=\"/xl/sharedStrings.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
               "</Types>";
    parts["_rels/.rels"] =
        decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"" + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
               "</Relationships>";
    parts["xl/_rels/workbook.xml.rels"] =
        decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"" + rels + "/styles\" Target=\"styles.xml\"/>"
               "<Relationship Id=\"rId2\" Type=\"" + rels + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "<Relationship Id=\"rId3\" Type=\"" + rels + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
               "</Relationships>";
    parts["xl/workbook.xml"] =
        decl + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rels + "\">"
               "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
               "<sheets><sheet name=\"" + QStringLiteral("Лист1").toUtf8() + "\" sheetId=\"1\" state=\"visible\" "
               "r:id=\"rId2\"/></sheets></workbook>";
    parts["xl/styles.xml"] =
        decl + "<styleSheet xmlns=\"" + main + "\">"
               "<fonts count=\"1\"><font>" + QByteArray(font).replace("rFont", "name") + "</font></fonts>"
               "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
               "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
               "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
               "</styleSheet>";
    // count is 6 uses of 5 unique entries: entry 1, the three-run rich text, is used by both B1
    // and A3.
    parts["xl/sharedStrings.xml"] =
        decl + "<sst xmlns=\"" + main + "\" count=\"6\" uniqueCount=\"5\">"
               "<si><t xml:space=\"preserve\">" + QStringLiteral("Подстанция ").toUtf8() + "</t></si>"
               "<si><r><rPr><b val=\"true\"/>" + font + "</rPr><t xml:space=\"preserve\">" +
               QStringLiteral("ПС ").toUtf8() + "</t></r>"
               "<r><rPr><i val=\"true\"/>" + font + "</rPr><t xml:space=\"preserve\">" +
               QStringLiteral("«Северная»").toUtf8() + "</t></r>"
               "<r><rPr>" + font + "</rPr><t xml:space=\"preserve\">" + QStringLiteral(" 110 кВ").toUtf8() +
               "</t></r></si>"
               "<si><t xml:space=\"preserve\">w</t></si>"
               "<si><t>" + QStringLiteral("東京").toUtf8() + "</t><rPh sb=\"0\" eb=\"2\"><t>" +
               QStringLiteral("トウキョウ").toUtf8() + "</t></rPh><phoneticPr fontId=\"0\"/></si>"
               "<si><t xml:space=\"preserve\">A &amp; B &lt;1&gt;</t></si>"
               "</sst>";
    // Cells with t="s" hold an index into the shared strings; C1 is a plain number.
    parts["xl/worksheets/sheet1.xml"] =
        decl + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rels + "\">"
               "<dimension ref=\"A1:C3\"/><sheetData>"
               "<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"0\" t=\"s\"><v>1</v></c>"
               "<c r=\"C1\" s=\"0\" t=\"n\"><v>12.5</v></c></row>"
               "<row r=\"2\"><c r=\"A2\" s=\"0\" t=\"s\"><v>2</v></c><c r=\"B2\" s=\"0\" t=\"s\"><v>3</v></c>"
               "<c r=\"C2\" s=\"0\" t=\"s\"><v>4</v></c></row>"
               "<row r=\"3\"><c r=\"A3\" s=\"0\" t=\"s\"><v>1</v></c></row>"
               "</sheetData></worksheet>";
    QVERIFY(writeZip(name, parts));

    const QMap<QString, QVariant> expected = {
        {"A1", QStringLiteral("Подстанция ")}, {"B1", QStringLiteral("ПС «Северная» 110 кВ")}, {"C1", 12.5},
        {"A2", QStringLiteral("w")},           {"B2", QStringLiteral("東京")},                 {"C2", QStringLiteral("A & B <1>")},
        {"A3", QStringLiteral("ПС «Северная» 110 кВ")}};
    // Logs and returns false at the first cell whose value differs; it also requires B3, a cell
    // the sheet never defines, to read empty.
    auto check = [&](const Document &book) {
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const CellRange at(it.key());
            const QVariant got = book.read(at.firstRow(), at.firstColumn());
            if (got != it.value()) {
                qWarning().noquote() << it.key() << got.toString();
                return false;
            }
        }
        return !book.read(3, 2).isValid();
    };
    {
        Document book(name);
        QVERIFY2(!book.loadFailed(), qPrintable(book.errorString()));
        QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Лист1")});
        QVERIFY(check(book));
        // A new cell is written so the save rewrites the sheet before the second check.
        QVERIFY(book.write(4, 1, QStringLiteral("новая")));
        QVERIFY(book.saveAs(name));
    }
    Document book(name);
    QVERIFY2(!book.loadFailed(), qPrintable(book.errorString()));
    QVERIFY(check(book));
    QCOMPARE(book.read(4, 1), QVariant(QStringLiteral("новая")));
}

void TestXlsx::libreOfficeOpensSavedWorkbook()
{
    // LibreOffice is not among the build's packages; where it is installed,
    // it must read every sheet of a saved report workbook.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    TestDir dir;
    QVERIFY(dir.copyTemplate(QStringLiteral("Tavel-sostav.xlsx")));
    const QString name = QStringLiteral("Tavel-sostav.xlsx");
    {
        Document book(name);
        QVERIFY(book.selectSheet(kTsn));
        for (int r = 6; r < 9; ++r) {
            book.write(r, 1, QString::number(r - 5), fmt(QStringLiteral("LR")));
            book.write(r, 2, QStringLiteral("ПС «%1» & <N>").arg(r), fmt(QStringLiteral("LR")));
            book.write(r, 8, r * 100.25, fmt(QStringLiteral("LR")));
        }
        book.write(9, 1, QStringLiteral("Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:"), fmt(QStringLiteral("LB"), Format::AlignLeft));
        QVERIFY(book.mergeCells(CellRange(9, 1, 9, 6)));
        QVERIFY(book.selectSheet(kSne));
        book.write(7, 3, 12.5, fmt(QStringLiteral("LRB")));
        QVERIFY(book.saveAs(name));
    }
    // The profile directory lies inside the test directory, so the run neither uses nor changes a
    // user profile. The conversion writes one CSV per sheet, named after the book and the sheet,
    // which the reads below depend on.
    QProcess lo;
    lo.setWorkingDirectory(dir.path());
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                       name});
    // Three minutes for a conversion that may first have to set up its new profile.
    QVERIFY(lo.waitForFinished(180000));
    // Standard error is shown if no CSV appeared.
    const QString tsn = QString::fromUtf8(TestDir::readAll(QStringLiteral("Tavel-sostav-ТСН.csv")));
    QVERIFY2(!tsn.isEmpty(), lo.readAllStandardError().constData());
    const QStringList lines = tsn.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 9);
    QVERIFY2(lines.at(5).startsWith(QStringLiteral("1,ПС «6» & <N>,,,,,,601.5")), qPrintable(lines.at(5)));
    // The label holds commas, so the CSV puts it in quotes.
    QVERIFY(lines.at(8).startsWith(QStringLiteral("\"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:\"")));
    const QString sne = QString::fromUtf8(TestDir::readAll(QStringLiteral("Tavel-sostav-СНЕ.csv")));
    QVERIFY(sne.contains(QStringLiteral("1.,Общеподстанционный,12.5")));
    // Only the presence of the last sheet's CSV is checked, which shows every sheet was read.
    QVERIFY(QFile::exists(QStringLiteral("Tavel-sostav-Суммарные.csv")));
}

// The tests need no GUI, so a QCoreApplication runs them.
QTEST_GUILESS_MAIN(TestXlsx)
#include "tst_xlsx.moc"
