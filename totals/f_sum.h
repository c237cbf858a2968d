#pragma once
#include <QObject>
#include <QString>

// Placeholder: the period totals show what they received until they are built.
class f_sum : public QObject
{
    Q_OBJECT
public:
    f_sum(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~f_sum() override;
    void sump();

    int nom, god, tper;
    QString nob, ao;
};
