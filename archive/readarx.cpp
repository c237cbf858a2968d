#include "readarx.h"
#include "placeholder.h"

Readarx::Readarx(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QString &nmp_, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao_), nmp(nmp_)
{
    setObjectName(QStringLiteral("Readarx"));
    core::setupPlaceholder(this, QStringLiteral("Архив"),
                            {QStringLiteral("Readarx"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao, nmp});
}

Readarx::~Readarx() = default;
