#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pirm : public QDialog
{
    Q_OBJECT
public:
    pirm(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pirm() override;

    int nom, god, tper;
    QString nob, ao;
};
