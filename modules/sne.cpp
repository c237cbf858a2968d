/*
 * A dialog that only displays what it was given: the module name and each constructor argument,
 * passed to core::setupPlaceholder under the auxiliary-needs title.
 */
#include "sne.h"
#include "placeholder.h"

sne::sne(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QString &nazv_, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao_), nazv(nazv_)
{
    setObjectName(QStringLiteral("sne"));
    core::setupPlaceholder(this, QStringLiteral("Нормативный расход на собственные нужды"),
                            {QStringLiteral("sne"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao, nazv});
}

sne::~sne() = default;
