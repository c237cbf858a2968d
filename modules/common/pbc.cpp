/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pbc"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pbc.h"
#include "placeholder.h"

pbc::pbc(int nom_, QString &nob_, int god_, int tper_, QString &ao1, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao1)
{
    setObjectName(QStringLiteral("pbc"));
    core::setupPlaceholder(this, QStringLiteral("Потери в БСК и СТК"),
                            {QStringLiteral("pbc"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pbc::~pbc() = default;
