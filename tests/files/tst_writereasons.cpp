// The writers that share a shape (report page, report workbook, backup, input
// table, archive) on a full disk, in a read-only folder, with a folder or a
// link to nothing in the file's place, and with the working folder gone: the
// message names the file as the user reads it, gives the reason in Russian
// (no mis-decoded Cyrillic, no English words of the system) and the old file
// is unchanged.
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/tablefile.h"
#include "core/textio.h"
#include "fulldisk.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "pit_desc.h"
#include "testdir.h"

#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

enum class Fault { FullDisk, ReadOnly, Folder, DanglingLink, FolderGone };
enum class Writer { Page, Workbook, Backup, Input, Archive };

const QString kNob = QStringLiteral("Северные ЭС");
const QString kAo = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");
const QString kTitle = QStringLiteral("Сводная таблица потерь Северные ЭС");

// What a writer touches: its file as on disk and as the user reads it.
struct Target {
    QString disk, shown;
};

Target target(Writer w)
{
    switch (w) {
    case Writer::Page:
        return {core::diskName(kTitle + QStringLiteral(".html")), kTitle + QStringLiteral(".html")};
    case Writer::Workbook: {
        const QString book = core::reportWorkbookName(kNob, 6, 2029);
        return {book, core::displayName(book)};
    }
    case Writer::Backup: return {QStringLiteral("pit3B.xml"), QStringLiteral("pit3B.xml")};
    case Writer::Input: return {QStringLiteral("pit3.xml"), QStringLiteral("pit3.xml")};
    case Writer::Archive: return {QStringLiteral("pit3_2029.6A.xml"), QStringLiteral("pit3_2029.6A.xml")};
    }
    return {};
}

QByteArray oldBytes(Writer w)
{
    if (w == Writer::Workbook) {
        QFile f(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return QByteArray("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n</ROOT>\r\n<!-- old -->\r\n");
}

core::Rows pitRows()
{
    return {{QStringLiteral("Ввод 1"), QStringLiteral("БСК"), QStringLiteral("4"), QStringLiteral("110"),
             QStringLiteral("110")}};
}

// Runs the writer and returns the message the user sees ("" when it worked).
QString write(Writer w)
{
    const core::ModuleDesc &m = pitdesc::desc();
    switch (w) {
    case Writer::Page: {
        ModalAnswerer modal;
        modal.press(QMessageBox::Ok);
        {
            HtmlView view(kAo, kNob, nullptr);
            view.HtmlBody(kTitle, QString(), {QStringLiteral("<tr><td>1</td></tr>")}, QStringLiteral("html"));
        }
        return modal.seen().isEmpty() ? QString() : modal.seen().first().text;
    }
    case Writer::Workbook: {
        QString book, reason;
        const core::SheetWrite r = core::writeModuleSheet(kNob, kAo, 6, 2029, QStringLiteral("БСК"),
                                                          core::SheetHeader::Table, nullptr, &book, &reason);
        return core::sheetWriteMessage(r, book, QStringLiteral("БСК"), reason);
    }
    case Writer::Backup: {
        QString reason;
        if (core::copyBackup(QStringLiteral("pit3.xml"), QStringLiteral("pit3B.xml"), &reason) != core::Backup::Failed)
            return QString();
        return core::backupFailedText(QStringLiteral("pit3.xml"), QStringLiteral("pit3B.xml"), reason);
    }
    case Writer::Input: {
        QString error;
        if (core::writeInputFile(m, QStringLiteral("pit3"), 3, 6, 2029, pitRows(), &error, core::BackupStep::Skip))
            return QString();
        return core::inputWriteFailedText(QStringLiteral("pit3.xml"), error);
    }
    case Writer::Archive: {
        const QByteArray bytes = core::archiveFileBytes(m, 3, 6, 2029, pitRows(), {1.0}, {0.5}, {1.5},
                                                        QVector<double>(m.archiveReadNames().size(), 0.0));
        QString error;
        if (core::writeArchiveFile(QStringLiteral("pit3_2029.6A.xml"), bytes, &error))
            return QString();
        return core::archiveWriteFailedText(QStringLiteral("pit3_2029.6A.xml"), error);
    }
    }
    return QString();
}

// UTF-8 Cyrillic read through windows-1251: "Р" or "С" followed by a
// character of the code page's upper half below "А" ("РЎРµ", "Р­РЎ").
const QRegularExpression kMisdecoded(QStringLiteral(
    "[РС][ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—™љ›њќћџ\\x{00A0}ЎўЈ¤Ґ¦§©Є«¬\\x{00AD}®Ї°±Ііґµ¶·№є»јЅѕї]"));

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)

class TestWriteReasons : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void cleanup() { os.clear(); }
    void reasonNamedAndRussian_data();
    void reasonNamedAndRussian();
};

void TestWriteReasons::reasonNamedAndRussian_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    const QVector<QPair<const char *, Writer>> writers = {{"page", Writer::Page},
                                                          {"workbook", Writer::Workbook},
                                                          {"backup", Writer::Backup},
                                                          {"input table", Writer::Input},
                                                          {"archive", Writer::Archive}};
    const QVector<std::tuple<const char *, Fault, QString>> faults = {
        {"full disk", Fault::FullDisk, QStringLiteral("на диске нет свободного места")},
        {"read-only", Fault::ReadOnly, QStringLiteral("папка доступна только для чтения")},
        {"folder in place", Fault::Folder, QStringLiteral("это папка, а не файл")},
        {"link to nothing", Fault::DanglingLink, QStringLiteral("это ссылка на несуществующий файл")},
        {"working folder gone", Fault::FolderGone, QStringLiteral("файл или папка не найдены")},
    };
    for (const auto &w : writers) {
        for (const auto &f : faults) {
            // Without its folder the backup has no source to copy: not a
            // write of this shape.
            if (std::get<1>(f) == Fault::FolderGone && w.second == Writer::Backup)
                continue;
            QString reason = std::get<2>(f);
            // The report workbook is made from its template, which went with the folder.
            if (std::get<1>(f) == Fault::FolderGone && w.second == Writer::Workbook)
                reason = QStringLiteral("нет шаблона книги отчета Tavel-sostav.xlsx");
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(w.first, std::get<0>(f))))
                << w.second << std::get<1>(f) << reason;
        }
    }
}

void TestWriteReasons::reasonNamedAndRussian()
{
    QFETCH(Writer, writer);
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    os = QStringLiteral("linux");
    FullDisk disk;
    if (fault == Fault::ReadOnly && !disk.onTmpfs())
        QSKIP("a read-only working folder needs a tmpfs of its own (root)");
    // A folder of its own that can go away (a mount point cannot).
    const QString work = disk.path() + QStringLiteral("/work");
    QVERIFY(QDir().mkdir(work) && QDir::setCurrent(work));
    const Target t = target(writer);
    const QByteArray old = oldBytes(writer);
    QVERIFY(TestDir::writeAll(QStringLiteral("pit3.xml"), old + "<!-- source -->"));
    QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), QStringLiteral("Tavel-sostav.xlsx")));
    const QByteArray diskName = QFile::encodeName(t.disk);
    switch (fault) {
    case Fault::FullDisk:
    case Fault::ReadOnly:
        if (writer != Writer::Input)
            QVERIFY(TestDir::writeAll(t.disk, old));
        if (fault == Fault::FullDisk)
            disk.fill();
        else
            QVERIFY(disk.makeReadOnly());
        if (!disk.onTmpfs() && fault == Fault::FullDisk)
            reason = QStringLiteral("файл слишком велик"); // the size-limit fallback
        break;
    case Fault::Folder:
        if (writer == Writer::Input)
            QVERIFY(QFile::remove(t.disk));
        QVERIFY(QDir().mkdir(t.disk));
        break;
    case Fault::DanglingLink:
        if (writer == Writer::Input)
            QVERIFY(QFile::remove(t.disk));
        QCOMPARE(symlink("gone/nothing", diskName.constData()), 0);
        break;
    case Fault::FolderGone:
        QVERIFY(QDir(work).removeRecursively());
        break;
    }
    const QString text = write(writer);
    disk.release();

    QVERIFY2(text.contains(t.shown), qUtf8Printable(text));
    QVERIFY2(text.contains(reason), qUtf8Printable(text));
    QVERIFY2(!text.contains(kMisdecoded), qUtf8Printable(text));
    // Latin words are only those of the file names.
    QString rest = text;
    rest.remove(t.shown).remove(QStringLiteral("Tavel-sostav.xlsx")).remove(QStringLiteral("pit3.xml"));
    QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qUtf8Printable(text));

    switch (fault) {
    case Fault::FullDisk:
    case Fault::ReadOnly:
        QCOMPARE(TestDir::readAll(t.disk), writer == Writer::Input ? old + "<!-- source -->" : old);
        break;
    case Fault::Folder:
        QVERIFY(QFileInfo(t.disk).isDir());
        break;
    case Fault::DanglingLink:
        QVERIFY(QFileInfo(t.disk).isSymLink());
        QVERIFY(!QFileInfo::exists(t.disk));
        break;
    case Fault::FolderGone:
        break;
    }
    if (fault != Fault::FolderGone) {
        // Nothing half-written is left beside it.
        const QStringList left = QDir().entryList(QDir::Files | QDir::System | QDir::Hidden);
        for (const QString &n : left)
            QVERIFY2(n == t.disk || n == QLatin1String("pit3.xml") || n == QLatin1String("Tavel-sostav.xlsx") ||
                         n == QLatin1String(".filler"),
                     qUtf8Printable(n));
    }
}

QTEST_MAIN(TestWriteReasons)
#include "tst_writereasons.moc"
