#include "f_sum.h"
#include "placeholder.h"

#include <QDialog>

f_sum::f_sum(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *)
    : nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao_)
{
}

f_sum::~f_sum() = default;

void f_sum::sump()
{
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("f_sum"));
    core::setupPlaceholder(&dlg, QStringLiteral("Суммарные потери"),
                            {QStringLiteral("f_sum"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
    dlg.exec();
}
