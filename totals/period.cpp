#include "period.h"
#include "placeholder.h"

Period::Period(int nom_, QString &nob_, int god_, int tper_, int prizn_, QString &ao_, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), prizn(prizn_), nob(nob_), ao(ao_)
{
    setObjectName(QStringLiteral("Period"));
    core::setupPlaceholder(this, QStringLiteral("Период"),
                            {QStringLiteral("Period"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), QString::number(prizn), ao});
}

Period::~Period() = default;
