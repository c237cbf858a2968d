/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "ptr"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "ptr.h"
#include "placeholder.h"

ptr::ptr(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("ptr"));
    core::setupPlaceholder(this, QStringLiteral("Потери в токоограничивающих реакторах"),
                            {QStringLiteral("ptr"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

ptr::~ptr() = default;
