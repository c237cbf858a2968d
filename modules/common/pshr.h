#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pshr : public QDialog
{
    Q_OBJECT
public:
    pshr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pshr() override;

    int nom, god, tper;
    QString nob, ao;
};
