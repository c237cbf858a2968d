/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pg"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pg.h"
#include "placeholder.h"

pg::pg(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("pg"));
    core::setupPlaceholder(this, QStringLiteral("Расход на плавку гололеда"),
                            {QStringLiteral("pg"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pg::~pg() = default;
