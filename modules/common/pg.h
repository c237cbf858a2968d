#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class pg : public QDialog
{
    Q_OBJECT
public:
    pg(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pg() override;

    int nom, god, tper;
    QString nob, ao;
};
