/*
 * Shows a placeholder dialog, via core::setupPlaceholder, with a title and the prefix "pit"
 * followed by the number, name, year, period and `ao` it was given.
 */
#include "pit.h"
#include "placeholder.h"

pit::pit(int nom_, QString &nob_, int god_, int tper_, QString &ao, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao)
{
    setObjectName(QStringLiteral("pit"));
    core::setupPlaceholder(this, QStringLiteral("Потери в ТТ, ТН, счетчиках, ОПН, РВ, УПВЧ и проводах ПС"),
                            {QStringLiteral("pit"), QString::number(nom), nob, QString::number(god),
                             QString::number(tper), ao});
}

pit::~pit() = default;
