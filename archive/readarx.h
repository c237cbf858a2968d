#pragma once
#include <QDialog>
#include <QString>

// Placeholder: the archive browser shows what it received until it is built.
class Readarx : public QDialog
{
    Q_OBJECT
public:
    Readarx(int nom, QString &nob, int god, int tper, QString &ao, QString &nmp, QWidget *parent = nullptr);
    ~Readarx() override;

    int nom, god, tper;
    QString nob, ao, nmp;
};
