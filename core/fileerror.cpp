/*
 * Turns a failed file operation into a kind of failure and a Russian reason. classifyFailure first
 * looks at what occupies the path (a folder, a special file, a dangling link), then at whether the
 * parent folder is gone. It then maps the error number, then Qt's resource error, and finally
 * probes the place with access and statvfs. failureReason and removeFile turn the kind into text
 * through failureText, and withReason adds that text to a message.
 */
#include "fileerror.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace core {

// Disk quota exhaustion counts as no space, like a full disk. Any error number not listed here
// becomes Other.
FileFailure failureFromErrno(int err)
{
    switch (err) {
    case 0:
        return FileFailure::None;
    case ENOSPC:
    case EDQUOT:
        return FileFailure::NoSpace;
    case EACCES:
    case EPERM:
        return FileFailure::NoPermission;
    case EROFS:
        return FileFailure::ReadOnly;
    case ENOENT:
        return FileFailure::NotFound;
    case EISDIR:
        return FileFailure::Folder;
    case EFBIG:
        return FileFailure::TooLarge;
    default:
        return FileFailure::Other;
    }
}

QString failureText(FileFailure kind, int err)
{
    switch (kind) {
    case FileFailure::NoSpace:
        return QStringLiteral("на диске нет свободного места");
    case FileFailure::NoPermission:
        return QStringLiteral("нет прав доступа к файлу или папке");
    case FileFailure::ReadOnly:
        return QStringLiteral("папка доступна только для чтения");
    case FileFailure::NotFound:
        return QStringLiteral("файл или папка не найдены");
    case FileFailure::Folder:
        return QStringLiteral("это папка, а не файл");
    case FileFailure::NotRegular:
        return notRegularText();
    case FileFailure::TooLarge:
        return QStringLiteral("файл слишком велик");
    case FileFailure::Damaged:
        return QStringLiteral("файл поврежден");
    case FileFailure::DanglingLink:
        return QStringLiteral("это ссылка на несуществующий файл");
    case FileFailure::Other:
        // Only Other with a real error number shows it; Other with 0 and None both fall through to
        // the generic file-system text.
        if (err != 0)
            return QStringLiteral("ошибка системы %1").arg(err);
        break;
    case FileFailure::None:
        break;
    }
    return QStringLiteral("ошибка файловой системы");
}

namespace {

// What stands in the path's place (a link is followed): None when a regular
// file or nothing is there.
FileFailure placeKind(const QByteArray &p)
{
    struct stat ls;
    // If lstat fails, nothing is reported here, so the caller goes on to the error number. For a
    // non-link, st is the lstat result itself.
    if (lstat(p.constData(), &ls) != 0)
        return FileFailure::None;
    struct stat st = ls;
    if (S_ISLNK(ls.st_mode) && stat(p.constData(), &st) != 0)
        return errno == ENOENT ? FileFailure::DanglingLink : FileFailure::None;
    if (S_ISDIR(st.st_mode))
        return FileFailure::Folder;
    if (!S_ISREG(st.st_mode))
        return FileFailure::NotRegular;
    return FileFailure::None;
}

bool readOnlyMount(const QByteArray &dir)
{
    struct statvfs vfs;
    // A failed statvfs counts as not read-only.
    return statvfs(dir.constData(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
}

// A look at the folder a write goes into, and at the file it replaces.
FileFailure probeWrite(const QByteArray &p, const QByteArray &dir)
{
    struct statvfs vfs;
    // The read-only mount is checked before the write permission, so that a read-only disk is not
    // reported as missing rights.
    if (statvfs(dir.constData(), &vfs) != 0)
        return failureFromErrno(errno);
    if (vfs.f_flag & ST_RDONLY)
        return FileFailure::ReadOnly;
    if (access(dir.constData(), W_OK) != 0)
        return errno == EROFS ? FileFailure::ReadOnly : FileFailure::NoPermission;
    // An existing file that is not writable blocks the write; a missing file only needs the
    // writable folder checked above.
    if (access(p.constData(), F_OK) == 0 && access(p.constData(), W_OK) != 0)
        return errno == EROFS ? FileFailure::ReadOnly : FileFailure::NoPermission;
    // f_bavail counts the blocks free to unprivileged users, so zero means an ordinary write
    // cannot grow the file.
    if (vfs.f_bavail == 0)
        return FileFailure::NoSpace;
    return FileFailure::None;
}

FileFailure probeRead(const QByteArray &p)
{
    if (access(p.constData(), F_OK) != 0)
        return FileFailure::NotFound;
    if (access(p.constData(), R_OK) != 0)
        return FileFailure::NoPermission;
    return FileFailure::None;
}

} // namespace

FileFailure classifyFailure(const QString &path, FileOp op, int err, QFileDevice::FileError qtError)
{
    const QByteArray p = QFile::encodeName(path);
    // The folder as the path gives it ("." for a bare name), so that a
    // working folder that is gone is still looked at.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).path());
    // The place wins over the error number, so a folder at the path gives Folder whatever errno
    // says.
    const FileFailure place = placeKind(p);
    if (place != FileFailure::None)
        return place;
    // A folder that is gone (the working folder removed under the program)
    // may be answered with any error number.
    struct stat ds;
    // If stat of the folder fails, only ENOENT means it is gone. If stat succeeds, a link count of
    // 0 marks a folder that has been removed but is still in use as the working folder.
    if (stat(dir.constData(), &ds) != 0 ? errno == ENOENT : ds.st_nlink == 0)
        return FileFailure::NotFound;
    FileFailure kind = failureFromErrno(err);
    // A read-only mount may answer a write with "no permission".
    if (kind == FileFailure::NoPermission && op == FileOp::Write && readOnlyMount(dir))
        return FileFailure::ReadOnly;
    // Only None and Other go on to the later checks; every specific kind is trusted as mapped.
    if (kind != FileFailure::None && kind != FileFailure::Other)
        return kind;
    if (qtError == QFileDevice::ResourceError)
        return FileFailure::NoSpace;
    const FileFailure seen = op == FileOp::Write ? probeWrite(p, dir) : probeRead(p);
    if (seen != FileFailure::None)
        return seen;
    // The probes found nothing: a nonzero error number gives Other, so the text shows the number;
    // zero gives the generic text.
    return err != 0 ? FileFailure::Other : FileFailure::None;
}

QString failureReason(const QString &path, FileOp op, int err, QFileDevice::FileError qtError)
{
    return failureText(classifyFailure(path, op, err, qtError), err);
}

QString tooLargeText(qint64 size, qint64 limit)
{
    return QStringLiteral("файл слишком велик (%1 байт, допустимо не более %2)").arg(size).arg(limit);
}

QString notRegularText()
{
    return QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)");
}

QString withReason(const QString &message, const QString &reason)
{
    // An empty reason leaves the message unchanged.
    if (reason.isEmpty())
        return message;
    const bool closed = reason.endsWith(QLatin1Char('.'));
    // A reason already ending in "." gets no second dot. For example, the reason "файл поврежден"
    // becomes "\nПричина: файл поврежден." after the message.
    return message + QStringLiteral("\nПричина: ") + reason + (closed ? QString() : QStringLiteral("."));
}

bool removeFile(const QString &name, QString *reason)
{
    const QByteArray p = QFile::encodeName(name);
    // A folder, special file or dangling link at the name is reported without calling unlink.
    FileFailure kind = placeKind(p);
    int err = 0;
    if (kind == FileFailure::None) {
        if (::unlink(p.constData()) == 0)
            return true;
        // errno is saved before classifyFailure runs, because its own stat and access calls can
        // overwrite it.
        err = errno;
        kind = classifyFailure(name, FileOp::Write, err);
    }
    // reason may be null; then only the false return reports the failure. When the place check
    // refused the removal, err stays 0.
    if (reason)
        *reason = failureText(kind, err);
    return false;
}

} // namespace core
