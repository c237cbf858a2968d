/*
 * Keeps a list widget and a list of file names in step: fillList adds one row per name in the same
 * order, so row r stands for files.at(r), and deleteCurrent removes the file from disk before
 * dropping the row and the name at that same index.
 */
#include "archivelist.h"

#include "core/archivelisting.h"
#include "core/fileerror.h"

#include <QListWidget>

namespace arx {

void fillList(QListWidget *list, const QStringList &files)
{
    list->clear();
    for (const QString &fl : files)
        list->addItem(core::archiveLabel(fl));
    list->setCurrentRow(-1);
}

Deletion deleteCurrent(QListWidget *list, QStringList &files, QString *fileName, QString *reason)
{
    const int r = list->currentRow();
    if (fileName)
        fileName->clear();
    if (r < 0 || r >= files.size() || !list->currentItem())
        return Deletion::NoRow;
    const QString fl = files.at(r);
    if (fileName)
        *fileName = fl;
    // The disk file goes first; when its removal fails, the list and files stay as they were.
    if (!core::removeFile(fl, reason))
        return Deletion::Failed;
    files.removeAt(r);
    delete list->takeItem(r);
    return Deletion::Removed;
}

} // namespace arx
