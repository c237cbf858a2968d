/*
 * Gives a dialog a plain body: its title, the lines stacked in one selectable label, and a Close
 * button.
 */
#include "placeholder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace core {
void setupPlaceholder(QDialog *dlg, const QString &title, const QStringList &lines)
{
    dlg->setWindowTitle(title);
    // The layout, label and button box are children of dlg, so the dialog deletes them with
    // itself.
    auto *lay = new QVBoxLayout(dlg);
    auto *text = new QLabel(lines.join(QLatin1Char('\n')), dlg);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(text);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    // Close emits rejected, so exec() ends with QDialog::Rejected.
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    lay->addWidget(box);
}
}
