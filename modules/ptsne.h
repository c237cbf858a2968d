#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class ptsne : public QDialog
{
    Q_OBJECT
public:
    ptsne(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptsne() override;

    int nom, god, tper;
    QString nob, ao;
};
