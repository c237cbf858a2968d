#pragma once
// No-load losses in the transformers of arc-suppression reactors: the table
// of transformer groups of an enterprise with their types from the
// transformer reference book, its calculation, results element PTDGR,
// archive, report page and sheet "Дуг.Р".
#include "PTDGR_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class ptdgr; }
class TableModule;
class CDlgKatTR;

class ptdgr : public QDialog
{
    Q_OBJECT
public:
    ptdgr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptdgr() override;

    Ui::ptdgr *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    int ptdgr_row = 0; // rows of the last calculation
    QString ao;
    QString flxml;     // input table file, set when it is saved
    QStringList ls_mes;
    QStringList vlstp; // the transformer type list as last read
    QString nmp;       // "ptdgr"
    QString nmpNom;    // "ptdgr" + nom
    QString rez;       // "rez"
    QString rezNom;    // "rez" + nom
    CDlgKatTR *m_pDlgKatTR = nullptr; // the book last opened by the tool button
    core::Rows vrows;  // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    QString flRez;     // rezNom + ".xml"
    core::Rows rasRows; // the rows that calculation was made on
    dgr::Result rasRez; // and its result (sums sdw ... sdwmx5, ssk)
    TableModule *tm;

    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl, bool pr = true);
    void copyFlBak(QString fl);
    void wrToXMLArx(QString fl);
    int lstip(QString fl, QString atr, QString token, QStringList &matr);
    int copyRez();
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    QString com_xls(QString tdr = QString());
    void write_xls();
    void wrHtml();
    int k_day();
    static double round(double chislo, int n);

public slots:
    void on_dgr_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDubl_clicked();
    void on_ptgrDelAll_clicked();
    void on_pb_warh_clicked();
    void on_pb_rarh_clicked();
    void on_tbTr_clicked();
    void on_ptdgr_finished(int result);
};
