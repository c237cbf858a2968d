#pragma once
// Losses in current-limiting reactors: the table of reactors of an
// enterprise, its calculation, results element PTR, archive, sheet "ТР",
// report page and the energy exchange workbook "enerptr.xlsx".
#include "PTR_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class ptr; }
class TableModule;

class ptr : public QDialog
{
    Q_OBJECT
public:
    ptr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptr() override;

    Ui::ptr *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;    // "ptr"
    QString nmpNom; // "ptr" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    QStringList ls_mes;
    core::Rows vrows;   // the rows read from the input table file
    QVector<double> dw1v, dwmn1v, dwmx1v; // per-row losses of the last calculation
    core::Rows rasRows; // the rows that calculation was made on
    reactor::Result rasRez; // and its result (sums sdw ... sdwmx5, snf)
    TableModule *tm;

    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl);
    void copyFlBak(QString fl);
    void wrToXMLArx(QString fl);
    int copyRez();
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    QString com_xls(QString tdr = QString());
    void write_xls();
    void wrHtml();
    int k_day();
    static double round(double chislo, int n);

public slots:
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDubl_clicked();
    void on_ptrDelAll_clicked();
    void on_ptr_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_warh_clicked();
    void on_pb_rarh_clicked();
    void on_wrToXlsx_clicked();
    void on_rdFromXlsx_clicked();
    void on_ptr_finished(int result);
};
