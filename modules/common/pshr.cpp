/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pshr"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pshr.h"
#include "placeholder.h"

pshr::pshr(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("pshr"));
    core::setupPlaceholder(this, QStringLiteral("Потери в шунтирующих реакторах"),
                            {QStringLiteral("pshr"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pshr::~pshr() = default;
