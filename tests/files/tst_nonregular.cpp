// Every reader meets a pipe, a link to a pipe or a link to a device in place
// of its file: it refuses it at once, without blocking or reading. Books,
// type lists and workbooks larger than their limit are refused unread. Saves
// never replace a pipe or write through a link to one; a link to a regular
// file is followed as before.
#include "core/archiveview.h"
#include "core/globals.h"
#include "core/katalog.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/snelist.h"
#include "core/textio.h"
#include "core/xmlguard.h"
#include "qxlsx.h"
#include "pipewatchdog.h"
#include "testdir.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A reader: true when it refused the name; a save: true when it wrote.
using Reader = std::function<bool(const QString &name)>;
using Save = Reader;

enum class Kind { Fifo, LinkToFifo, LinkToDevice };

} // namespace

Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Kind)

class TestNonRegular : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void readersRefuse_data();
    void readersRefuse();
    void oversizeRefusedUnread_data();
    void oversizeRefusedUnread();
    void savesKeepSpecialFiles_data();
    void savesKeepSpecialFiles();
    void linkToRegularFileFollowed();
};

// Builds one row for each reader and each kind, named "<reader>, <kind>". The eleven readers times
// three kinds give 33 rows.
void TestNonRegular::readersRefuse_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<Kind>("kind");
    const QVector<QPair<const char *, Reader>> readers = {
        {"input table file", [](const QString &n) {
             QFile f(n);
             return core::readInputState(f) == core::InputState::Unopenable;
         }},
        {"backup source", [](const QString &n) {
             // Refusal takes two conditions: the copy reports Failed, and no copyB.xml was made
             // beside the source.
             return core::copyBackup(n, QStringLiteral("copyB.xml")) == core::Backup::Failed &&
                    !QFile::exists(QStringLiteral("copyB.xml"));
         }},
        {"results file", [](const QString &n) {
             QDomDocument doc;
             return core::parseResults(n, doc) == core::RezLoad::Unreadable;
         }},
        {"book", [](const QString &n) {
             return core::readKatalog(n, QStringLiteral("Wire"), {QStringLiteral("name")}).status ==
                    core::KatalogRows::NotOpened;
         }},
        {"type list", [](const QString &n) {
             QStringList l;
             return core::readAttributeList(n, QStringLiteral("name"), QStringLiteral("Obm_tr"), l) ==
                    core::ListRead::NotOpened;
         }},
        {"transformer look-up", [](const QString &n) {
             return core::lookupTransformer(QStringLiteral("10"), QStringLiteral("ТМ-630"), n).status ==
                    core::TrLookup::NotOpened;
         }},
        {"archive", [](const QString &n) {
             const core::ArchiveFile a = core::readArchiveFile(n, {QStringLiteral("NAME")}, {});
             // The archive must fail to open and report exactly core::notRegularText(). The
             // workbook template row checks for that same text.
             return !a.opened && a.openError == core::notRegularText();
         }},
        {"substation list", [](const QString &n) { return !core::SubstationList(n).load(); }},
        {"workbook", [](const QString &n) { return QXlsx::Document(n).loadFailed(); }},
        // The templates: nothing is made from a special file in their place.
        {"results-file template", [](const QString &n) {
             // The template readers take no name, so the pipe is renamed to the template's fixed
             // name. The row passes only if the rename worked and the reader refused.
             const bool ok = QFile::rename(n, QStringLiteral("rezEmpty.xml"));
             // A result of 1 from copyRez is taken as the refusal, and rez3.xml must not have
             // appeared.
             const bool refused = core::copyRez(QStringLiteral("rez3.xml")) == 1 && !QFile::exists("rez3.xml");
             return ok && refused;
         }},
        {"workbook template", [](const QString &n) {
             const bool ok = QFile::rename(n, QStringLiteral("Tavel-sostav.xlsx"));
             // missing starts true, so `!missing` proves com_xls cleared it: a special file must
             // be told apart from a missing template.
             bool missing = true;
             QString why;
             const QString book = core::com_xls(QStringLiteral("Южные ЭС"), 5, 2024, &missing, &why);
             // The reason must be notRegularText(), and the book name that com_xls returns must
             // not exist on disk.
             return ok && !missing && why == core::notRegularText() && !QFile::exists(book);
         }},
    };
    for (const auto &r : readers) {
        QTest::newRow(qPrintable(QString("%1, pipe").arg(r.first))) << r.second << Kind::Fifo;
        QTest::newRow(qPrintable(QString("%1, link to a pipe").arg(r.first))) << r.second << Kind::LinkToFifo;
        QTest::newRow(qPrintable(QString("%1, link to a device").arg(r.first))) << r.second << Kind::LinkToDevice;
    }
}

// Each row makes its own TestDir and its own pipe. The links use the absolute path from dir.file,
// so they resolve from any folder.
void TestNonRegular::readersRefuse()
{
    QFETCH(Reader, reader);
    QFETCH(Kind, kind);
    TestDir dir;
    QVERIFY(mkfifo("pipe", 0600) == 0);
    QString name = QStringLiteral("pipe");
    if (kind == Kind::LinkToFifo) {
        QVERIFY(QFile::link(dir.file("pipe"), "name.xml"));
        name = QStringLiteral("name.xml");
    } else if (kind == Kind::LinkToDevice) {
        // /dev/null is a character device, so the link's target is special but not a pipe.
        QVERIFY(QFile::link("/dev/null", "name.xml"));
        name = QStringLiteral("name.xml");
    }
    // The template readers take the pipe under the template's name.
    PipeWatchdog dog({QFile::encodeName(dir.file("pipe")), QFile::encodeName(dir.file("rezEmpty.xml")),
                  QFile::encodeName(dir.file("Tavel-sostav.xlsx"))});
    // The watchdog covers the pipe's path and both template names, because the template rows move
    // the pipe under one of those names.
    const bool refused = reader(name);
    // A true result from finish() is read as the reader having waited on the pipe. It is checked
    // before the result, so a blocked reader is reported as such.
    QVERIFY2(!dog.finish(), "the reader waited on the pipe");
    QVERIFY(refused);
    // The device must still be there and still not a regular file, so the reader neither replaced
    // nor removed it.
    if (kind == Kind::LinkToDevice)
        QVERIFY(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
}

// The three XML readers get one byte more than core::kBookSizeLimit.
void TestNonRegular::oversizeRefusedUnread_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<qint64>("size");
    QTest::newRow("book") << Reader([](const QString &n) {
        return core::readKatalog(n, QStringLiteral("Wire"), {QStringLiteral("name")}).status ==
               core::KatalogRows::NotOpened;
    }) << core::kBookSizeLimit + 1;
    QTest::newRow("type list") << Reader([](const QString &n) {
        QStringList l;
        return core::readAttributeList(n, QStringLiteral("name"), QStringLiteral("Obm_tr"), l) ==
               core::ListRead::NotOpened;
    }) << core::kBookSizeLimit + 1;
    QTest::newRow("transformer look-up") << Reader([](const QString &n) {
        return core::lookupTransformer(QStringLiteral("10"), QStringLiteral("ТМ-630"), n).status ==
               core::TrLookup::NotOpened;
    }) << core::kBookSizeLimit + 1;
    QTest::newRow("workbook") << Reader([](const QString &n) {
        // setPartSizeLimit returns the previous limit, which is restored right after the load so
        // that the 1 MiB limit affects only this row. Its file of 2 MiB + 1 = 2,097,153 bytes is
        // one byte over twice that limit.
        const qint64 old = QXlsx::Document::setPartSizeLimit(1024 * 1024);
        QXlsx::Document doc(n);
        QXlsx::Document::setPartSizeLimit(old);
        // The load must fail because of size, shown by the Russian words "too large" in
        // errorString(), and not for some other reason.
        return doc.loadFailed() && doc.errorString().contains(QStringLiteral("слишком велик"));
    }) << qint64(2 * 1024 * 1024 + 1);
}

// A sparse file of the size: refused by its size alone (its bytes, zeros,
// would otherwise be read and fail only as XML or zip).
void TestNonRegular::oversizeRefusedUnread()
{
    QFETCH(Reader, reader);
    QFETCH(qint64, size);
    TestDir dir;
    QFile f("big.xml");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // resize grows the empty file to `size` bytes without writing any data.
    QVERIFY(f.resize(size));
    f.close();
    QVERIFY(reader("big.xml"));
    QString reason;
    QFile g("big.xml");
    // This tests the bound of openRegularFile. For the book row, size is kBookSizeLimit + 1: with
    // a limit of size - 1 the file is one byte over and refused with the size reason, and with a
    // limit of exactly size it opens. The limit is therefore inclusive.
    QVERIFY(!core::openRegularFile(g, QIODevice::ReadOnly, size - 1, &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("файл слишком велик")), qUtf8Printable(reason));
    QVERIFY(core::openRegularFile(g, QIODevice::ReadOnly, size, &reason));
}

// Three saves, each tried over a pipe and through a link to a pipe, give six rows. throughLink
// tells the two apart.
void TestNonRegular::savesKeepSpecialFiles_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<bool>("throughLink");
    const QVector<QPair<const char *, Save>> saves = {
        {"file written whole", [](const QString &n) { return core::saveFileAtomic(n, "x"); }},
        {"book", [](const QString &n) {
             return core::writeKatalog(n, QStringLiteral("katalog_wire"), QStringLiteral("Wire"),
                                       {QStringLiteral("name")}, {{QStringLiteral("А")}}, QDateTime::currentDateTime()) ==
                    core::KatalogWrite::Ok;
         }},
        {"workbook", [](const QString &n) {
             QXlsx::Document doc;
             doc.write(1, 1, 1.5);
             return doc.saveAs(n);
         }},
    };
    for (const auto &s : saves) {
        QTest::newRow(qPrintable(QString("%1 over a pipe").arg(s.first))) << s.second << false;
        QTest::newRow(qPrintable(QString("%1 through a link to a pipe").arg(s.first))) << s.second << true;
    }
}

void TestNonRegular::savesKeepSpecialFiles()
{
    QFETCH(Save, save);
    QFETCH(bool, throughLink);
    TestDir dir;
    QVERIFY(mkfifo("pipe", 0600) == 0);
    QString name = QStringLiteral("pipe");
    if (throughLink) {
        QVERIFY(QFile::link(dir.file("pipe"), "name.xml"));
        name = QStringLiteral("name.xml");
    }
    PipeWatchdog dog({QFile::encodeName(dir.file("pipe"))});
    // Each save must report that it wrote nothing. The watchdog's result is not checked here: the
    // checks below look only at what is left on disk.
    QVERIFY(!save(name));
    dog.finish();
    struct stat st {};
    // lstat, not stat, looks at "pipe" itself, which must still be a FIFO and not a regular file
    // put in its place.
    QVERIFY(lstat("pipe", &st) == 0 && S_ISFIFO(st.st_mode));
    if (throughLink)
        QCOMPARE(QFileInfo("name.xml").symLinkTarget(), dir.file("pipe"));
    // QDir::System lists the FIFO and any special files, and Hidden lists any dot-named leftover.
    // The exact list shows that no temporary file from the save was left behind.
    QStringList left = QDir().entryList(QDir::Files | QDir::System | QDir::Hidden);
    QCOMPARE(left, throughLink ? QStringList({"name.xml", "pipe"}) : QStringList({"pipe"}));
}

// A link to a regular file: read through it, and a save replaces the file it
// points to.
void TestNonRegular::linkToRegularFileFollowed()
{
    TestDir dir;
    QVERIFY(QDir().mkdir("real"));
    QVERIFY(TestDir::writeAll("real/rez3.xml", "<?xml version=\"1.0\"?>\n<REZ><PBC pbc=\"5\"/></REZ>\n"));
    QVERIFY(QFile::link(dir.file("real/rez3.xml"), "rez3.xml"));
    QDomDocument doc;
    // Reading goes through the link to the real file and must succeed.
    QCOMPARE(core::parseResults("rez3.xml", doc), core::RezLoad::Ok);
    QVERIFY(core::saveFileAtomic("rez3.xml", "new"));
    // The atomic save, given the link's name, replaced the contents of the file the link points
    // to.
    QCOMPARE(TestDir::readAll("real/rez3.xml"), QByteArray("new"));
    // The link itself is still a symlink, not a regular file written in its place.
    QVERIFY(QFileInfo("rez3.xml").isSymLink());
}

// QTEST_MAIN supplies main(), which runs every private slot in declaration order, each _data slot
// feeding its test.
QTEST_MAIN(TestNonRegular)
#include "tst_nonregular.moc"
