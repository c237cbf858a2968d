#pragma once
// Actual auxiliary consumption of the substations and the losses in their
// auxiliary transformers (ТСН): the table of transformers of an enterprise,
// its calculation, results element PTSNE, archive, sheet "ТСН", report page
// and the energy exchange workbook "enersne.xlsx".
#include "PTSNE_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class ptsne; }
class TableModule;
class CDlgKatTR;

class ptsne : public QDialog
{
    Q_OBJECT
public:
    ptsne(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptsne() override;

    Ui::ptsne *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;    // "ptsne"
    QString nmpNom; // "ptsne" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    QStringList ls_mes;
    core::Rows vrows;     // the rows read from the input table file
    QStringList vlstp;    // the transformer type list
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;   // the rows that calculation was made on
    tsn::Result rasRez;   // and its result
    CDlgKatTR *m_pDlgKatTR = nullptr; // the book last opened by the tool button
    TableModule *tm;

    // Whether a successful calculation still belongs to the rows on screen.
    bool prArx() const;

    // Input table file and table.
    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl);
    void copyFlBak(QString fl);
    void lstip(QString fl, QString atr, QString token, QStringList &matr);

    // Results file, archive, sheet and page.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    QString com_xls();
    void write_xls();
    void wrHtml();
    int k_day();
    static double round(double chislo, int n);

    // Energy exchange workbook.
    void rdTablwrXLSX();
    void rdXLSXwrTabl();

public slots:
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDubl_clicked();
    void on_ptsneDelAll_clicked();
    void on_ptsne_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_warh_clicked();
    void on_pb_rarh_clicked();
    void on_tbTr_clicked();
    void on_wrW_clicked();
    void on_rdW_clicked();
    void on_ptsne_finished(int result);
};
