#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// table of devices of an enterprise, its calculation, results element PBC,
// archive, sheet "БСК" and report page. A thin dialog over TableModule.
#include "PBC_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class pbc; }
namespace QXlsx { class Document; }
class TableModule;

class pbc : public QDialog
{
    Q_OBJECT
public:
    pbc(int nom, QString &nob, int god, int tper, QString &ao1, QWidget *parent = nullptr);
    ~pbc() override;

    Ui::pbc *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao2;
    QStringList ls_mes;
    QString nmp;    // "pbc"
    QString nmpNom; // "pbc" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    core::Rows vrows;                     // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;                   // the rows that calculation was made on
    bsk::Result rasRez;                   // and its result
    TableModule *tm;

    // Input table file and table.
    void rdFromXML(QString fl);
    void empty_row();
    void wrTabl();
    void wrToXML(QString fl, bool pr = false);
    void copyFlBak(QString fl);

    // Results file, archive, sheet and page.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    QString com_xls(QString tdr = QString());
    void write_xls();
    void wrHtml();
    static double round(double chislo, int n);

public slots:
    void on_pb_pbc_ras_clicked();
    void on_pbNull_clicked();
    void on_InsButton_clicked();
    void on_DelButton_clicked();
    void on_pbDubl_clicked();
    void on_delAll_clicked();
    void on_pbcWArx_clicked();
    void on_pbcRArx_clicked();
    void on_pbc_finished(int result);

private:
    void fillSheet(QXlsx::Document &doc) const;
};
