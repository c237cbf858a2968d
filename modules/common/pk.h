#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pk : public QDialog
{
    Q_OBJECT
public:
    pk(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pk() override;

    int nom, god, tper;
    QString nob, ao;
};
