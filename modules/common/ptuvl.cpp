/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "ptuvl"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "ptuvl.h"
#include "placeholder.h"

ptuvl::ptuvl(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("ptuvl"));
    core::setupPlaceholder(this, QStringLiteral("Потери от утечки по изоляторам ВЛ"),
                            {QStringLiteral("ptuvl"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

ptuvl::~ptuvl() = default;
