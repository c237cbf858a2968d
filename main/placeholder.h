#pragma once
// Placeholder body of a dialog that is not built yet: shows what it received.
#include <QDialog>
#include <QStringList>

namespace core {
void setupPlaceholder(QDialog *dlg, const QString &title, const QStringList &lines);
}
