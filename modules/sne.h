#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the auxiliary-needs dialog shows what it received until it is built.
class sne : public QDialog
{
    Q_OBJECT
public:
    sne(int nom, QString &nob, int god, int tper, QString &ao, QString &nazv, QWidget *parent = nullptr);
    ~sne() override;

    int nom, god, tper;
    QString nob, ao, nazv;
};
