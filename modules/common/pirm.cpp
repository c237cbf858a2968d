/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pirm"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pirm.h"
#include "placeholder.h"

pirm::pirm(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("pirm"));
    core::setupPlaceholder(this, QStringLiteral("Потери в СК и генераторах в режиме СК"),
                            {QStringLiteral("pirm"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pirm::~pirm() = default;
