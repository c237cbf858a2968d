#pragma once
// Losses in synchronous compensators and in generators run as compensators:
// the table of machines of an enterprise, its calculation, results element
// PIRM, archive, sheet "СК" and report page.
#include "PIRM_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class pirm; }
class TableModule;

class pirm : public QDialog
{
    Q_OBJECT
public:
    pirm(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pirm() override;

    Ui::pirm *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;    // "pirm"
    QString nmpNom; // "pirm" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    QStringList ls_mes;
    core::Rows vrows;                     // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;                   // the rows that calculation was made on
    irm::Result rasRez;                   // and its result
    TableModule *tm;

    // Input table file and table.
    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl);
    void copyFlBak(QString fl);

    // Results file, archive, sheet and page.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    void GetFromPIRM(int i2, QString &tx, QString &unom2, QString &tip, int &tr, float &sn, float &wqg,
                     float &wqp, float &qm);
    QString com_xls();
    void write_xls();
    void wrHtml();
    static double round(double chislo, int n);

public slots:
    void on_pb_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDubl_clicked();
    void on_delAll_clicked();
    void on_pirmDelAll_clicked();
    void on_pb_warh_clicked();
    void on_pb_rarh_clicked();
    void on_pirm_finished(int result);
};
