#pragma once
// The list of archive files that the archive browser and the period dialog
// show: one row per file, labelled by its archive period, kept in step with
// the names behind the rows when a file is deleted.
#include <QString>
#include <QStringList>

class QListWidget;

namespace arx {

// Shows `files` in `list` by their labels (core::archiveLabel); no row is current.
void fillList(QListWidget *list, const QStringList &files);

enum class Deletion { NoRow, Removed, Failed };
// Removes the file behind the list's current row from the working directory.
// Removed: the row and its name in `files` are gone. Failed: nothing changes.
// *fileName gets the file's name (empty for NoRow), *reason why it was not
// removed (Failed).
Deletion deleteCurrent(QListWidget *list, QStringList &files, QString *fileName = nullptr,
                       QString *reason = nullptr);

} // namespace arx
