#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the module dialog shows what it received until it is built.
class ptukl : public QDialog
{
    Q_OBJECT
public:
    ptukl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptukl() override;

    int nom, god, tper;
    QString nob, ao;
};
