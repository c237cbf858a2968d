#pragma once
// Why a file operation failed, as the reason part of a message: in Russian,
// from the kind of failure (the error number caught at the failure, Qt's
// error kind and a look at the path), never from the system's or Qt's own
// English text, and never with the path in it (the message names the file
// as the user reads it).
#include <QFileDevice>
#include <QString>

namespace core {

enum class FileFailure {
    None,         // nothing known: see failureText
    NoSpace,      // no space left on the disk (or the quota is used up)
    NoPermission, // the user may not read or write there
    ReadOnly,     // the folder's file system is mounted read-only
    NotFound,     // no such file (or folder on its way)
    Folder,       // a folder in the file's place
    NotRegular,   // a pipe, a device or another special file in its place
    TooLarge,     // larger than the program or the system takes
    Damaged,      // its contents cannot be used
    DanglingLink, // a link to a file that is not there
    Other         // anything else: the error number is shown
};

enum class FileOp { Read, Write };

// The kind of an error number alone; None for 0, Other for a number without
// a kind of its own.
FileFailure failureFromErrno(int err);

// The reason text of a kind, lower case, without a final period. `err` is
// shown for Other only ("ошибка системы 5").
QString failureText(FileFailure kind, int err = 0);

// The kind of a failed operation on `path`. What is in the path's place comes
// first (a folder, a special file, a dangling link), then `err` (errno caught
// right at the failure), then Qt's error kind, then a look at the folder (read-
// only, not writable, full) or, for a read, at the file.
FileFailure classifyFailure(const QString &path, FileOp op, int err,
                            QFileDevice::FileError qtError = QFileDevice::NoError);
// failureText(classifyFailure(...)).
QString failureReason(const QString &path, FileOp op, int err,
                      QFileDevice::FileError qtError = QFileDevice::NoError);

// "файл слишком велик (N байт, допустимо не более M)".
QString tooLargeText(qint64 size, qint64 limit);
// The reason for a name that is there but is no regular file.
QString notRegularText();

// A message that has no place for a reason of its own, with the reason on a
// line after it: "<message>\nПричина: <reason>." (unchanged when `reason` is
// empty; a reason that ends in a period keeps its own).
QString withReason(const QString &message, const QString &reason);

// Removes the regular file `name`. False with the reason in *reason when it
// is not there, no regular file, or cannot be removed.
bool removeFile(const QString &name, QString *reason = nullptr);

} // namespace core
