#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the period dialog shows what it received until it is built.
class Period : public QDialog
{
    Q_OBJECT
public:
    Period(int nom, QString &nob, int god, int tper, int prizn, QString &ao, QWidget *parent = nullptr);
    ~Period() override;

    int nom, god, tper, prizn;
    QString nob, ao;
};
