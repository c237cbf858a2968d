#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class ptuvl : public QDialog
{
    Q_OBJECT
public:
    ptuvl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptuvl() override;

    int nom, god, tper;
    QString nob, ao;
};
