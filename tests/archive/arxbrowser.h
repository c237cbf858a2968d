#pragma once
// The archive browser as the tests drive it: built for enterprise 3
// ("Южные ЭС"), year 2024, shown without blocking, and its "За период"
// pressed for a chosen start period and list row.
#include "core/globals.h"
#include "readarx.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

inline Readarx *browser(const QString &prefix = QStringLiteral("ptsne"), int tper = 5)
{
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle), nmp = prefix;
    auto *r = new Readarx(3, nob, 2024, tper, ao, nmp, nullptr);
    r->setWindowModality(Qt::NonModal);
    r->show();
    return r;
}

// Chooses the start period and the list row with this label and presses "За период".
inline void run(Readarx &r, int from, const QString &label)
{
    r.findChild<QComboBox *>("cbmes")->setCurrentIndex(from - 1);
    QListWidget *l = r.findChild<QListWidget *>("lsper");
    const QList<QListWidgetItem *> it = l->findItems(label, Qt::MatchExactly);
    QVERIFY(it.size() == 1);
    l->setCurrentItem(it.first());
    r.findChild<QPushButton *>("rasArh")->click();
}

// The rows of the last report the browser showed, as one text.
inline QString page(const Readarx &r)
{
    return r.lastReport.join(QString());
}
