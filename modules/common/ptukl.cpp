/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "ptukl"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "ptukl.h"
#include "placeholder.h"

ptukl::ptukl(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("ptukl"));
    core::setupPlaceholder(this, QStringLiteral("Потери в изоляции кабельных линий"),
                            {QStringLiteral("ptukl"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

ptukl::~ptukl() = default;
