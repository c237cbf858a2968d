/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pk"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pk.h"
#include "placeholder.h"

pk::pk(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("pk"));
    core::setupPlaceholder(this, QStringLiteral("Потери на корону"),
                            {QStringLiteral("pk"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pk::~pk() = default;
