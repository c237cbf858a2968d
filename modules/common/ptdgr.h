#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class ptdgr : public QDialog
{
    Q_OBJECT
public:
    ptdgr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptdgr() override;

    int nom, god, tper;
    QString nob, ao;
};
