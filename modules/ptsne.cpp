/*
 * Keeps the six arguments in fields and passes core::setupPlaceholder the module word, the title
 * and those arguments, with numbers turned to text.
 */
#include "ptsne.h"
#include "placeholder.h"

ptsne::ptsne(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("ptsne"));
    core::setupPlaceholder(this, QStringLiteral("Фактический расход на собственные нужды ПС и потери в ТСН"),
                            {QStringLiteral("ptsne"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

ptsne::~ptsne() = default;
