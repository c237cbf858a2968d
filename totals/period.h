#pragma once
// The period dialog: the totals over a range of results archives of one
// enterprise and year (mode 1) or over the current results files of all
// enterprises (mode 2), written into the period workbook and shown as a
// two-table page; it also deletes a chosen results archive.
#include "sumtotals.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class Period; }

class Period : public QDialog
{
    Q_OBJECT
public:
    Period(int nom, QString &nob, int god, int tper, int prizn, QString &ao, QWidget *parent = nullptr);
    ~Period() override;

    // Archive period label of a file name: rez3_2024.5.xml -> 2024/5.
    static QString lsv(QString fl);
    static double round(double chislo, int n);
    // Band of a sum s with squared spread sd (single-precision factors).
    static void smnmx(double s, double sd, double &mn, double &mx);
    // Reads one file into `file`; a file that cannot be read gives zeros
    // (the summation names it in its notice).
    bool rdFlRez(QString fl);
    static bool rdAtribRez(QString element, QDomElement &docElement, QStringList &listAttrib,
                           QVector<double> &dlistVal);

    Ui::Period *ui;
    QStringList ls_mes; // "Январь" ... "Год"
    int nom;
    QString nob;
    int god;
    int tper;  // the main window's period
    int prizn; // 1 archive periods, 2 head organisation
    QString ao;
    int ftper = 1;  // start period
    int ttper = 0;  // end period, or number of files in mode 2
    QString mesGod; // text of the list's current row
    QString flGod;  // "Tavel-" + enterprise + "." + year
    QStringList lsfl;

    totals::FileValues file; // the last file read
    core::RezLoad fileLoad = core::RezLoad::Ok;
    QString fileError;
    totals::Totals tot;      // the range totals of the last summation

public slots:
    void on_cbmes_currentIndexChanged(int index);
    void on_lsper_currentTextChanged(const QString &currentText);
    void on_DelArh_clicked();
    void on_rasArh_clicked();

private:
    void info(const QString &text);
};
