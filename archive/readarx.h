#pragma once
// The archive browser: lists the archive files of one loss module,
// enterprise and year ("ptsne3_2024.5A.xml" shown as 2024/5A), lets the user
// pick a start period and a last period, and deletes a chosen archive file.
#include <QDialog>
#include <QString>
#include <QStringList>

namespace Ui { class Readarx; }

class Readarx : public QDialog
{
    Q_OBJECT
public:
    Readarx(int nom, QString &nob, int god, int tper, QString &ao, QString &nmp, QWidget *parent = nullptr);
    ~Readarx() override;

    Ui::Readarx *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;
    QString mesGod;   // label of the list's current row: 2024/5A
    QString nmpNom;   // nmp + nom
    int ftper = 1;    // start period (combo index + 1)
    int ttper = 0;    // last period, from the chosen label
    QStringList lsfl; // file of each list row
    QStringList ls_mes;

    // Archive period label of a file name: ptsne3_2024.5A.xml -> 2024/5A.
    static QString lsv(QString fl);
    // Loss band of a sum sr with squared spreads skv.
    static void rasMnmx(double sr, double skv, double &mx, double &mn);
    static double round(double chislo, int n);

public slots:
    void on_cbmes_currentIndexChanged(int index);
    void on_lsper_currentTextChanged(const QString &currentText);
    void on_DelArh_clicked();
    void on_rasArh_clicked();

private:
    void listFiles();
};
