/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "ptdgr"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "ptdgr.h"
#include "placeholder.h"

ptdgr::ptdgr(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("ptdgr"));
    core::setupPlaceholder(this, QStringLiteral("Потери в трансформаторах дугогасящих реакторов"),
                            {QStringLiteral("ptdgr"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

ptdgr::~ptdgr() = default;
