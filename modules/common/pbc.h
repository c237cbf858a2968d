#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pbc : public QDialog
{
    Q_OBJECT
public:
    pbc(int nom, QString &nob, int god, int tper, QString &ao1, QWidget *parent = nullptr);
    ~pbc() override;

    int nom, god, tper;
    QString nob, ao;
};
