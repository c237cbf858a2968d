// The reason part of a failed file operation: Russian text from the kind of
// failure, told from errno, Qt's error kind and what stands in the path's
// place; never the system's English words, never the path.
#include "core/fileerror.h"
#include "testdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What make puts at the path before failureReason or removeFile looks at it; Nothing leaves the
// path empty.
enum class Place { Nothing, Regular, Folder, Fifo, DanglingLink, LinkToFolder };

// Inside this void helper, a failed QVERIFY or QCOMPARE only returns from make. The failure is
// recorded, but the calling slot goes on.
void make(Place place, const QString &name)
{
    // encodeName gives the path in the file system's encoding, which the POSIX calls below need
    // for the Cyrillic name.
    const QByteArray p = QFile::encodeName(name);
    switch (place) {
    case Place::Nothing: break;
    case Place::Regular: QVERIFY(TestDir::writeAll(name, "x")); break;
    case Place::Folder: QVERIFY(QDir().mkdir(name)); break;
    case Place::Fifo: QCOMPARE(mkfifo(p.constData(), 0600), 0); break;
    // The target nowhere/none does not exist, so the link dangles.
    case Place::DanglingLink: QCOMPARE(symlink("nowhere/none", p.constData()), 0); break;
    // The link points at a real folder, dir, made beside it in the same test folder.
    case Place::LinkToFolder:
        QVERIFY(QDir().mkdir("dir"));
        QCOMPARE(symlink("dir", p.constData()), 0);
        break;
    }
}

} // namespace

// Lets Place and the two enums serve as QTest data columns.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(core::FileOp)
Q_DECLARE_METATYPE(QFileDevice::FileError)

class TstFileError : public QObject
{
    Q_OBJECT
private slots:
    void reason_data();
    void reason();
    void removeFile_data();
    void removeFile();
    void withReason();
};

// Each row gives the thing at the path, the operation, the errno and Qt error kind passed in, and
// the expected reason. A row with neither error number falls back to the thing at the path or to a
// generic text.
void TstFileError::reason_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<core::FileOp>("op");
    QTest::addColumn<int>("err");
    QTest::addColumn<QFileDevice::FileError>("qtError");
    QTest::addColumn<QString>("expected");
    const auto W = core::FileOp::Write;
    const auto R = core::FileOp::Read;
    const auto none = QFileDevice::NoError;
    const QString space = QStringLiteral("на диске нет свободного места");
    const QString access = QStringLiteral("нет прав доступа к файлу или папке");
    QTest::newRow("full disk") << Place::Regular << W << ENOSPC << QFileDevice::WriteError << space;
    QTest::newRow("quota") << Place::Nothing << W << EDQUOT << none << space;
    // With err 0, Qt's ResourceError alone still reads as a full disk.
    QTest::newRow("full disk, only Qt's kind") << Place::Regular << W << 0 << QFileDevice::ResourceError << space;
    QTest::newRow("no permission") << Place::Regular << W << EACCES << QFileDevice::OpenError << access;
    QTest::newRow("not permitted") << Place::Nothing << R << EPERM << none << access;
    QTest::newRow("read-only file system")
        << Place::Nothing << W << EROFS << QFileDevice::OpenError << QStringLiteral("папка доступна только для чтения");
    QTest::newRow("not found") << Place::Nothing << R << ENOENT << QFileDevice::OpenError
                               << QStringLiteral("файл или папка не найдены");
    // With no error at all and nothing at the path, the reason is still "not found".
    QTest::newRow("not found, nothing caught") << Place::Nothing << R << 0 << none
                                               << QStringLiteral("файл или папка не найдены");
    QTest::newRow("is a folder (errno)") << Place::Nothing << W << EISDIR << none << QStringLiteral("это папка, а не файл");
    QTest::newRow("too large") << Place::Regular << W << EFBIG << none << QStringLiteral("файл слишком велик");
    // An errno without a text of its own appears as its number.
    QTest::newRow("other: error number") << Place::Regular << W << EIO << none << QStringLiteral("ошибка системы 5");
    QTest::newRow("nothing known") << Place::Regular << W << 0 << none << QStringLiteral("ошибка файловой системы");
    // What is in the file's place wins over a stale or vague error number.
    QTest::newRow("folder in place") << Place::Folder << W << EIO << none << QStringLiteral("это папка, а не файл");
    // A link to a folder counts as a folder, even with no error given.
    QTest::newRow("link to a folder") << Place::LinkToFolder << R << 0 << none << QStringLiteral("это папка, а не файл");
    QTest::newRow("pipe in place") << Place::Fifo << R << 0 << none
                                   << QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)");
    // A dangling link is told apart from a plain ENOENT.
    QTest::newRow("dangling link") << Place::DanglingLink << W << ENOENT << QFileDevice::OpenError
                                   << QStringLiteral("это ссылка на несуществующий файл");
}

void TstFileError::reason()
{
    QFETCH(Place, place);
    QFETCH(core::FileOp, op);
    QFETCH(int, err);
    QFETCH(QFileDevice::FileError, qtError);
    QFETCH(QString, expected);
    TestDir dir;
    // Every row uses the same Cyrillic name, and the expected reasons never contain it.
    const QString name = QStringLiteral("Сводная таблица.html");
    make(place, name);
    QCOMPARE(core::failureReason(name, op, err, qtError), expected);
}

// Only the regular file is removed, with an empty reason. Each refusal explains itself by the
// thing at the path.
void TstFileError::removeFile_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular") << Place::Regular << true << QString();
    QTest::newRow("missing") << Place::Nothing << false << QStringLiteral("файл или папка не найдены");
    QTest::newRow("folder") << Place::Folder << false << QStringLiteral("это папка, а не файл");
    QTest::newRow("pipe") << Place::Fifo << false
                          << QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)");
    QTest::newRow("dangling link") << Place::DanglingLink << false << QStringLiteral("это ссылка на несуществующий файл");
}

void TstFileError::removeFile()
{
    QFETCH(Place, place);
    QFETCH(bool, removed);
    QFETCH(QString, reason);
    TestDir dir;
    const QString name = QStringLiteral("pit3_2024.5A.xml");
    make(place, name);
    QString why;
    QCOMPARE(core::removeFile(name, &why), removed);
    QCOMPARE(why, reason);
    // Whatever was there and refused is still there.
    QCOMPARE(QFileInfo(name).isSymLink() || QFileInfo::exists(name), place != Place::Nothing && !removed);
}

// An empty reason leaves the message as it is. Otherwise a new line, "Причина: ", the reason and a
// full stop are added.
void TstFileError::withReason()
{
    QCOMPARE(core::withReason(QStringLiteral("Невозможно удалить архивный файл a.xml"), QString()),
             QStringLiteral("Невозможно удалить архивный файл a.xml"));
    QCOMPARE(core::withReason(QStringLiteral("Невозможно удалить архивный файл a.xml"),
                              QStringLiteral("папка доступна только для чтения")),
             QStringLiteral("Невозможно удалить архивный файл a.xml\nПричина: папка доступна только для чтения."));
}

QTEST_GUILESS_MAIN(TstFileError)
#include "tst_fileerror.moc"
