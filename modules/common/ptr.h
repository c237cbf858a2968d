#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class ptr : public QDialog
{
    Q_OBJECT
public:
    ptr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptr() override;

    int nom, god, tper;
    QString nob, ao;
};
