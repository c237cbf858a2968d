#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pit : public QDialog
{
    Q_OBJECT
public:
    pit(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pit() override;

    int nom, god, tper;
    QString nob, ao;
};
