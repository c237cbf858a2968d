// The report workbook frame: names on disk, template copy, cell formats,
// header cells read back through the workbook layer, and the refusals.
#include "globals.h"
#include "periods.h"
#include "reportbook.h"
#include "rundays.h"
#include "testdir.h"
#include "fulldisk.h"

#include <QDate>
#include <QLocale>
#include <QTextCodec>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Whether a file of exactly these name bytes exists in the working directory.
bool existsRaw(const QByteArray &bytes)
{
    // stat() receives the name bytes exactly as given, with no Qt file-name conversion, so the
    // caller can check which byte sequence actually reached the file system; any stat failure, not
    // only a missing file, gives false.
    struct stat st;
    return ::stat(bytes.constData(), &st) == 0;
}

// A small workbook with the sheets the tests need, made by the workbook layer.
bool makeTemplate(const QString &name, const QStringList &sheets)
{
    // Each sheet gets its own marker text in A1, so later checks can tell template cells from
    // cells a module wrote; the first addSheet that fails returns before saveAs, so no file is
    // written.
    QXlsx::Document doc;
    for (const QString &s : sheets) {
        if (!doc.addSheet(s))
            return false;
        doc.write(1, 1, QStringLiteral("шаблон ") + s);
    }
    return doc.saveAs(name);
}

// Swaps the global os setting for the lifetime of the guard and puts the old value back in the
// destructor, so a failing QCOMPARE that returns early still restores it; m_old is initialised
// from os before the constructor body overwrites it.
class OsSetting
{
public:
    explicit OsSetting(const QString &value) : m_old(os) { os = value; }
    ~OsSetting() { os = m_old; }

private:
    QString m_old;
};

} // namespace

// Qt Test runs the private slots in declaration order, so refusedCellStopsTheSave runs after
// workbookNotCreatable even though it is defined earlier; each slot named X_data supplies the rows
// for slot X.
class TstReportBook : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { core::initProcessGlobals(); }

    void workbookName();
    void linuxNamesReachDiskAsUtf8_data();
    void linuxNamesReachDiskAsUtf8();
    void comXlsCopiesTemplateOnce();
    void formats_data();
    void formats();
    void tableSheetHeader();
    void sneSheetHeader();
    void realTemplate();
    void missingSheet();
    void missingTemplate();
    void brokenWorkbookNotSavedOver();
    void saveFailureKeepsOldWorkbook();
    void refusedCellStopsTheSave_data();
    void workbookNotCreatable_data();
    void workbookNotCreatable();
    void refusedCellStopsTheSave();
    void removeMergedRangesInArea();
    void clearColumnsToLastUsedLine();
};

void TstReportBook::workbookName()
{
    // With an empty os setting, names pass through unchanged in both directions.
    OsSetting s{QString()};
    // Month 13 is accepted. The "%1" in the second name is kept literally, for example "%1 ЭС"
    // with month 5 and year 2024 gives "Tavel-%1 ЭС.5.2024.xlsx".
    QCOMPARE(core::reportWorkbookName("Южные ЭС", 13, 2024), QString("Tavel-Южные ЭС.13.2024.xlsx"));
    QCOMPARE(core::reportWorkbookName("%1 ЭС", 5, 2024), QString("Tavel-%1 ЭС.5.2024.xlsx"));
    QCOMPARE(core::diskName("Южные"), QString("Южные"));
    QCOMPARE(core::displayName("Южные"), QString("Южные"));
}

void TstReportBook::linuxNamesReachDiskAsUtf8_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &n : core::enterpriseNames())
        QTest::newRow(qPrintable(n)) << n;
    // "И" is D0 98 in UTF-8; 0x98 is the one byte windows-1251 leaves unused.
    QTest::newRow("И") << QString("Итоги ТАВЕЛ");
}

void TstReportBook::linuxNamesReachDiskAsUtf8()
{
    QFETCH(QString, name);
    TestDir dir;
    // The test fails outright unless the locale codec is windows-1251, because the second block
    // builds its expected bytes with that codec.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("windows-1251"));
    {
        OsSetting s("linux");
        // Under "linux" the returned string is a disk form that differs from the readable name. It
        // lands on disk as the UTF-8 bytes of the readable name, which existsRaw checks, and
        // displayName maps it back.
        const QString disk = core::reportWorkbookName(name, 13, 2024);
        QCOMPARE(core::displayName(disk), QString("Tavel-%1.13.2024.xlsx").arg(name));
        QFile f(disk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(existsRaw(("Tavel-" + name + ".13.2024.xlsx").toUtf8()));
    }
    {
        // Any other setting: the name goes through the locale code page.
        OsSetting s("windows");
        QFile f(core::reportWorkbookName(name, 5, 2024));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray cp = QTextCodec::codecForName("windows-1251")->fromUnicode("Tavel-" + name + ".5.2024.xlsx");
        // Only names without U+0418 get the raw-byte check in this block.
        if (!name.contains(QChar(0x0418)))
            QVERIFY(existsRaw(cp));
    }
}

void TstReportBook::comXlsCopiesTemplateOnce()
{
    TestDir dir;
    OsSetting s{QString()};
    bool missing = false;
    // With no template, the workbook is reported missing and nothing is created.
    QString name = core::com_xls("Южные ЭС", 5, 2024, &missing);
    QVERIFY(missing);
    QVERIFY(!QFile::exists(name));

    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"БСК"}));
    // Once the template exists, the first call copies it byte for byte under the readable workbook
    // name.
    name = core::com_xls("Южные ЭС", 5, 2024, &missing);
    QCOMPARE(name, QString("Tavel-Южные ЭС.5.2024.xlsx"));
    QVERIFY(!missing);
    QCOMPARE(TestDir::readAll(name), TestDir::readAll("Tavel-sostav.xlsx"));

    // Both files are overwritten with different bytes, so a copy made again from the template
    // would show up in the final compare.
    QVERIFY(TestDir::writeAll(name, "filled"));
    QVERIFY(TestDir::writeAll("Tavel-sostav.xlsx", "other"));
    core::com_xls("Южные ЭС", 5, 2024, &missing);
    QVERIFY(!missing);
    QCOMPARE(TestDir::readAll(name), QByteArray("filled")); // never recreated
}

void TstReportBook::formats_data()
{
    using F = QXlsx::Format;
    // Each row gives the expected left, right, top and bottom border styles, the horizontal
    // alignment and the boldness for one SheetFormats member. Enum values are stored as int so all
    // the style columns share one type.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("bold");
    // Short aliases keep the rows readable, for example fmtRB is no border except thin on the
    // right and bottom, with general alignment.
    const int T = F::BorderThin, N = F::BorderNone, C = F::AlignHCenter, L = F::AlignLeft, G = F::AlignHGeneral;
    QTest::newRow("fmtR") << "fmtR" << N << T << N << N << C << false;
    QTest::newRow("fmtL") << "fmtL" << T << N << N << N << C << false;
    QTest::newRow("fmtLR") << "fmtLR" << T << T << N << N << C << false;
    QTest::newRow("fmtLRB") << "fmtLRB" << T << T << N << T << C << false;
    QTest::newRow("fmtLRBT") << "fmtLRBT" << T << T << T << T << C << false;
    QTest::newRow("fmtLRT") << "fmtLRT" << T << T << T << N << C << false;
    QTest::newRow("fmtT") << "fmtT" << N << N << T << N << C << false;
    QTest::newRow("fmtB") << "fmtB" << N << N << N << T << C << false;
    QTest::newRow("fmtA") << "fmtA" << T << T << T << T << C << false;
    QTest::newRow("fmtHA") << "fmtHA" << N << N << N << N << L << false;
    QTest::newRow("fmtNB") << "fmtNB" << N << N << N << N << G << false;
    QTest::newRow("fmtLo") << "fmtLo" << T << N << N << N << L << false;
    QTest::newRow("fmtRB") << "fmtRB" << N << T << N << T << G << false;
    QTest::newRow("fmtLB") << "fmtLB" << T << N << N << T << G << false;
    QTest::newRow("fmtLBLeft") << "fmtLBLeft" << T << N << N << T << L << false;
    // fmtLBo and fmtLRBo are the only bold formats in the table.
    QTest::newRow("fmtLBo") << "fmtLBo" << T << N << N << N << G << true;
    QTest::newRow("fmtLRBo") << "fmtLRBo" << T << T << N << N << C << true;
}

void TstReportBook::formats()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, align);
    QFETCH(bool, bold);
    const core::SheetFormats f = core::sheetFormats();
    // Maps each row's text name to the member it names. A name missing from the map yields a
    // default Format and fails the isValid check that follows.
    const QMap<QString, QXlsx::Format> all{{"fmtR", f.fmtR},     {"fmtL", f.fmtL},   {"fmtLR", f.fmtLR},
                                           {"fmtLRB", f.fmtLRB}, {"fmtLRBT", f.fmtLRBT}, {"fmtLRT", f.fmtLRT},
                                           {"fmtT", f.fmtT},     {"fmtB", f.fmtB},   {"fmtA", f.fmtA},
                                           {"fmtHA", f.fmtHA},   {"fmtNB", f.fmtNB}, {"fmtLo", f.fmtLo},
                                           {"fmtRB", f.fmtRB},   {"fmtLB", f.fmtLB}, {"fmtLBLeft", f.fmtLBLeft},
                                           {"fmtLBo", f.fmtLBo}, {"fmtLRBo", f.fmtLRBo}};
    const QXlsx::Format fmt = all.value(name);
    QVERIFY(fmt.isValid()); // fmtNB too: it clears the borders a cell had
    QCOMPARE(int(fmt.leftBorderStyle()), left);
    QCOMPARE(int(fmt.rightBorderStyle()), right);
    QCOMPARE(int(fmt.topBorderStyle()), top);
    QCOMPARE(int(fmt.bottomBorderStyle()), bottom);
    QCOMPARE(int(fmt.horizontalAlignment()), align);
    QCOMPARE(fmt.fontBold(), bold);
}

void TstReportBook::tableSheetHeader()
{
    // Created before the workbook is written, so the date stamp the write produces can be checked
    // against it afterwards.
    const RunDays days;
    TestDir dir;
    OsSetting s("linux");
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"СНЕ", "БСК", "ТСН"}));
    const QString ao = QString::fromUtf8(core::programTitle);
    QString book;
    // The callback writes the module's data into the selected sheet. Book receives the workbook
    // name, which is the disk form under "linux".
    const core::SheetWrite r = core::writeModuleSheet(
        "Южные ЭС", ao, 5, 2024, "БСК", core::SheetHeader::Table,
        [](QXlsx::Document &doc) { doc.write(7, 3, 12.5); }, &book);
    QCOMPARE(r, core::SheetWrite::Ok);
    QCOMPARE(core::sheetWriteMessage(r, book, "БСК"), QString());
    // The readable name reaches disk as UTF-8, the same as in linuxNamesReachDiskAsUtf8.
    QVERIFY(existsRaw(QString("Tavel-Южные ЭС.5.2024.xlsx").toUtf8()));

    QXlsx::Document doc(book);
    QVERIFY(!doc.loadFailed());
    QVERIFY(doc.selectSheet("БСК"));
    // The Table header places the enterprise in B2 and the program title in C2. B3 holds the
    // period, with two spaces between month and year (May 2024 gives "май  2024"), and G3 holds
    // the date stamp.
    QCOMPARE(doc.read(2, 2).toString(), QString("Южные ЭС"));
    QCOMPARE(doc.read(2, 3).toString(), ao);
    QCOMPARE(doc.read(3, 2).toString(), QString("Расчетный период: май  2024"));
    QVERIFY2(days.stamped(doc.read(3, 7).toString(), "Дата расчета: "), qUtf8Printable(doc.read(3, 7).toString()));
    QCOMPARE(doc.read(7, 3).toDouble(), 12.5);
    QCOMPARE(doc.read(1, 1).toString(), QString("шаблон БСК")); // the template's cells stay
    // Header cells must carry no format, or a default one.
    QVERIFY(!doc.cellFormat(2, 2).isValid() || doc.cellFormat(2, 2) == QXlsx::Format());
    // Other sheets untouched.
    QVERIFY(doc.selectSheet("ТСН"));
    // B2 of the ТСН sheet stays empty, so the header went only to the sheet that was named.
    QVERIFY(!doc.read(2, 2).isValid());

    // A second module fills its own sheet of the same workbook.
    QCOMPARE(core::writeModuleSheet("Южные ЭС", ao, 5, 2024, "ТСН", core::SheetHeader::Table, nullptr),
             core::SheetWrite::Ok);
    QXlsx::Document again(book);
    QVERIFY(again.selectSheet("БСК"));
    QCOMPARE(again.read(7, 3).toDouble(), 12.5);
    QVERIFY(again.selectSheet("ТСН"));
    QCOMPARE(again.read(3, 2).toString(), QString("Расчетный период: май  2024"));
}

void TstReportBook::refusedCellStopsTheSave_data()
{
    // Each row is a value the workbook layer refuses, paired with the name of the cell the message
    // must report. Overlong text is shown cut to its first 40 characters, as in "C7 (xxx…)".
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("cell");
    QTest::newRow("inf") << QVariant(qInf()) << "C7 (inf)";
    QTest::newRow("nan") << QVariant(qQNaN()) << "C7 (nan)";
    QTest::newRow("text too long for a cell") << QVariant(QString(40000, 'x')) << "C7 (" + QString(40, 'x') + ")";
}

// A cell the workbook refuses leaves the whole workbook as it was, and the
// message names the cell.
void TstReportBook::refusedCellStopsTheSave()
{
    QFETCH(QVariant, value);
    QFETCH(QString, cell);
    TestDir dir;
    OsSetting s{QString()};
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"БСК"}));
    const QString ao = QString::fromUtf8(core::programTitle);
    QString book, refused;
    // A first, successful write sets a baseline workbook (1.5 in C8), whose bytes the refused
    // write must leave as they were.
    QCOMPARE(core::writeModuleSheet("Южные ЭС", ao, 5, 2024, "БСК", core::SheetHeader::Table,
                                    [](QXlsx::Document &doc) { doc.write(8, 3, 1.5); }, &book),
             core::SheetWrite::Ok);
    const QByteArray before = TestDir::readAll(book);
    const core::SheetWrite r = core::writeModuleSheet(
        "Южные ЭС", ao, 5, 2024, "БСК", core::SheetHeader::Table,
        [&value](QXlsx::Document &doc) {
            // This valid write comes before the refused cell, and the final byte compare shows it
            // is not saved either: the save is all or nothing.
            doc.write(8, 3, 2.5);
            doc.write(7, 3, value);
            doc.write(9, 3, qInf()); // only the first is named
        },
        &book, &refused);
    QCOMPARE(r, core::SheetWrite::CellRefused);
    QCOMPARE(refused, cell);
    // The message names the sheet, the readable workbook name and the refused cell, and says the
    // workbook is unchanged.
    QCOMPARE(core::sheetWriteMessage(r, book, "БСК", refused),
             "Лист \"БСК\" книги отчета Tavel-Южные ЭС.5.2024.xlsx не заполнен: не удалось записать ячейку " + cell +
                 ". Книга не изменена.");
    QCOMPARE(TestDir::readAll(book), before);
}

void TstReportBook::workbookNotCreatable_data()
{
    // Both rows leave the template in place while making the workbook impossible to create, one by
    // filling the disk and one by making the working directory read-only.
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full disk") << false;
    QTest::newRow("read-only working directory") << true;
}

// The template is there but no workbook can be made from it: the message says
// so, not that the template is missing, and no workbook is left behind.
void TstReportBook::workbookNotCreatable()
{
    QFETCH(bool, readOnly);
    FullDisk disk;
    if (readOnly && !disk.onTmpfs())
        QSKIP("a read-only working directory needs a tmpfs of its own (root)");
    OsSetting s{QString()};
    // The template is made, and its bytes saved, before the disk is filled or made read-only.
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"БСК"}));
    const QByteArray tpl = TestDir::readAll("Tavel-sostav.xlsx");
    if (readOnly)
        QVERIFY(disk.makeReadOnly());
    else
        disk.fill();
    QString book, reason;
    const core::SheetWrite r = core::writeModuleSheet("Южные ЭС", QString::fromUtf8(core::programTitle), 5, 2024,
                                                      "БСК", core::SheetHeader::Table, nullptr, &book, &reason);
    // Space is released right after the call, before any check, so the file listing and reads
    // below run normally and an early return cannot leave the disk full.
    disk.release();
    QCOMPARE(r, core::SheetWrite::CreateFailed);
    QVERIFY(!reason.isEmpty());
    QCOMPARE(core::sheetWriteMessage(r, book, "БСК", reason),
             "Книгу отчета Tavel-Южные ЭС.5.2024.xlsx не удалось создать в рабочей папке из шаблона "
             "Tavel-sostav.xlsx: " + reason + ". Лист \"БСК\" не заполнен.");
    // Only the template is left, so no partial workbook remains.
    QCOMPARE(QDir().entryList(QStringList{"*.xlsx"}, QDir::Files), QStringList{"Tavel-sostav.xlsx"});
    QCOMPARE(TestDir::readAll("Tavel-sostav.xlsx"), tpl);
}

void TstReportBook::sneSheetHeader()
{
    const RunDays days;
    TestDir dir;
    OsSetting s{QString()};
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"СНЕ", "БСК"}));
    const QString ao = QString::fromUtf8(core::programTitle);
    QCOMPARE(core::writeModuleSheet("Центральные ЭС", ao, 13, 2024, "СНЕ", core::SheetHeader::Sne, nullptr),
             core::SheetWrite::Ok);
    QXlsx::Document doc("Tavel-Центральные ЭС.13.2024.xlsx");
    QVERIFY(doc.selectSheet("СНЕ"));
    // The Sne header puts the enterprise, 13 spaces and the title together in A2. B3 shows month
    // 13 as "год", followed by 12 spaces and the date stamp; B2 stays empty, unlike the Table
    // layout.
    QCOMPARE(doc.read(2, 1).toString(), "Центральные ЭС" + QString(13, ' ') + ao);
    const QString b3 = doc.read(3, 2).toString();
    QVERIFY2(days.stamped(b3, "Расчетный период: год 2024" + QString(12, ' ') + "Дата расчета: "), qUtf8Printable(b3));
    QVERIFY(!doc.read(2, 2).isValid());
}

void TstReportBook::realTemplate()
{
    // Uses the built template from the templates directory and is skipped if it is absent.
    const QString tpl = QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx");
    if (!QFile::exists(tpl))
        QSKIP("the workbook template has not been built");
    TestDir dir;
    OsSetting s("linux");
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const QStringList sheets{"СНЕ", "ТСН", "ТТ,ТН,Сч и пр.", "СК", "БСК", "ШР", "ТР", "Дуг.Р",
                             "Изол.ВЛ", "КЛ", "Корона", "Пл.гол", "Суммарные"};
    // mid(1, 11) takes indices 1 to 11, ТСН to Пл.гол, so СНЕ and Суммарные are never written. All
    // 13 sheets must still exist afterwards.
    for (const QString &sheet : sheets.mid(1, 11))
        QCOMPARE(core::writeModuleSheet("Западные ЭС", "ao", 2, 2024, sheet, core::SheetHeader::Table, nullptr),
                 core::SheetWrite::Ok);
    QXlsx::Document doc(core::reportWorkbookName("Западные ЭС", 2, 2024));
    QVERIFY(!doc.loadFailed());
    for (const QString &sheet : sheets)
        QVERIFY2(doc.sheetNames().contains(sheet), qPrintable(sheet));
    QVERIFY(doc.selectSheet("Пл.гол"));
    // February 2024 gives "февраль  2024", with the same double space.
    QCOMPARE(doc.read(3, 2).toString(), QString("Расчетный период: февраль  2024"));
}

void TstReportBook::missingSheet()
{
    TestDir dir;
    OsSetting s{QString()};
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"СНЕ"}));
    // The workbook exists already with one sheet; the module's sheet is missing.
    const QString name = core::com_xls("Южные ЭС", 5, 2024);
    const QByteArray before = TestDir::readAll(name);
    bool called = false;
    QString book;
    const core::SheetWrite r = core::writeModuleSheet(
        "Южные ЭС", "ao", 5, 2024, "БСК", core::SheetHeader::Table,
        [&](QXlsx::Document &) { called = true; }, &book);
    // NoSheet is reported before the callback would run, and the file bytes are unchanged.
    QCOMPARE(r, core::SheetWrite::NoSheet);
    QVERIFY(!called);
    QCOMPARE(TestDir::readAll(name), before);
    const QString msg = core::sheetWriteMessage(r, book, "БСК");
    QVERIFY(msg.contains("БСК"));
    QVERIFY(msg.contains("Tavel-Южные ЭС.5.2024.xlsx"));
}

void TstReportBook::missingTemplate()
{
    TestDir dir;
    OsSetting s("linux");
    QString book;
    const core::SheetWrite r =
        core::writeModuleSheet("Южные ЭС", "ao", 5, 2024, "БСК", core::SheetHeader::Table, nullptr, &book);
    QCOMPARE(r, core::SheetWrite::TemplateMissing);
    // Nothing, not even a hidden file, is created when the template is missing.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList());
    const QString msg = core::sheetWriteMessage(r, book, "БСК");
    QVERIFY(msg.contains("Tavel-sostav.xlsx"));
    QVERIFY(msg.contains("Tavel-Южные ЭС.5.2024.xlsx")); // readable, not the disk form
}

void TstReportBook::brokenWorkbookNotSavedOver()
{
    TestDir dir;
    OsSetting s{QString()};
    const QString name = core::reportWorkbookName("Южные ЭС", 5, 2024);
    // Bytes that cannot be loaded as a workbook are placed under the workbook name.
    QVERIFY(TestDir::writeAll(name, "PK\x03\x04 not really a workbook"));
    const core::SheetWrite r = core::writeModuleSheet("Южные ЭС", "ao", 5, 2024, "БСК", core::SheetHeader::Table,
                                                      [](QXlsx::Document &d) { d.write(1, 1, 1); });
    // The load fails, so the callback's write is never saved and the bytes stay exactly as they
    // were.
    QCOMPARE(r, core::SheetWrite::LoadFailed);
    QCOMPARE(TestDir::readAll(name), QByteArray("PK\x03\x04 not really a workbook"));
    QVERIFY(!core::sheetWriteMessage(r, name, "БСК").isEmpty());
}

void TstReportBook::saveFailureKeepsOldWorkbook()
{
    TestDir dir;
    OsSetting s{QString()};
    QVERIFY(makeTemplate("Tavel-sostav.xlsx", {"БСК"}));
    const QString name = core::com_xls("Южные ЭС", 5, 2024);
    const QByteArray before = TestDir::readAll(name);

    // With SIGXFSZ ignored, writing past the size limit makes the write fail with an error instead
    // of ending the process. A 64-byte limit is far smaller than any workbook, so the save fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit l = oldLimit;
    l.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &l);
    const core::SheetWrite r = core::writeModuleSheet("Южные ЭС", "ao", 5, 2024, "БСК", core::SheetHeader::Table,
                                                      nullptr);
    // The old limit is restored before any check runs.
    setrlimit(RLIMIT_FSIZE, &oldLimit);

    QCOMPARE(int(r), int(core::SheetWrite::SaveFailed));
    QCOMPARE(TestDir::readAll(name), before);
    QVERIFY(core::sheetWriteMessage(r, name, "БСК").contains("БСК"));
}

// Generates main for this test class. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp. The two member functions defined after it are still run as slots.
QTEST_GUILESS_MAIN(TstReportBook)
#include "tst_reportbook.moc"

void TstReportBook::removeMergedRangesInArea()
{
    QXlsx::Document doc;
    QVERIFY(doc.addSheet("ТТ,ТН,Сч и пр."));
    const QList<QXlsx::CellRange> keep{QXlsx::CellRange("A4:A5"), QXlsx::CellRange("G4:I4"),
                                       QXlsx::CellRange("K6:L9")};
    const QList<QXlsx::CellRange> gone{QXlsx::CellRange("A7:D7"), QXlsx::CellRange("B5:C6"),
                                       QXlsx::CellRange("I200:K200"), QXlsx::CellRange("H60:H61")};
    for (const QXlsx::CellRange &r : keep + gone)
        QVERIFY(doc.mergeCells(r));
    QCOMPARE(core::removeMergedRanges(doc, core::SheetArea{6, 1, 9}), gone.size());
    QCOMPARE(doc.mergedCells(), keep); // headings above line 6 and columns past 9 stay
    // A second pass finds nothing left to remove and returns 0.
    QCOMPARE(core::removeMergedRanges(doc, core::SheetArea{6, 1, 9}), 0);
}

void TstReportBook::clearColumnsToLastUsedLine()
{
    QXlsx::Document doc;
    QVERIFY(doc.addSheet("Лист"));
    const QXlsx::Format none = core::sheetFormats().fmtNB;
    doc.write(5, 1, QStringLiteral("заголовок"));
    doc.write(150, 3, 7.5);
    doc.write(150, 10, QStringLiteral("чужая"));
    QCOMPARE(doc.lastUsedRow(), 150);
    QCOMPARE(core::clearColumns(doc, core::SheetArea{6, 1, 9}, 20, 110, " ", none), 150);
    QCOMPARE(doc.read(150, 3).toString(), QString(" "));
    QCOMPARE(doc.read(20, 9).toString(), QString(" "));
    QVERIFY(!doc.read(19, 1).isValid());                       // above `from`
    QCOMPARE(doc.read(150, 10).toString(), QString("чужая"));  // outside the columns
    QCOMPARE(doc.read(5, 1).toString(), QString("заголовок"));

    // A short sheet is blanked to the minimum line.
    QXlsx::Document small;
    QVERIFY(small.addSheet("Лист"));
    // An empty sheet reports 0 as its last used line.
    QCOMPARE(small.lastUsedRow(), 0);
    QCOMPARE(core::clearColumns(small, core::SheetArea{6, 1, 2}, 6, 96, " ", none), 96);
    QCOMPARE(small.read(96, 2).toString(), QString(" "));
    QVERIFY(!small.read(97, 1).isValid());
}
