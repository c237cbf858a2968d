#pragma once
// Losses in shunt reactors: the
// table of reactor groups of an enterprise, its calculation, results element PSHR,
// archive, sheet "ШР" and report page. A thin dialog over TableModule.
#include "PSHR_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class pshr; }
namespace QXlsx { class Document; }
class TableModule;

class pshr : public QDialog
{
    Q_OBJECT
public:
    pshr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pshr() override;

    Ui::pshr *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QStringList ls_mes;
    QString nmp;    // "pshr"
    QString nmpNom; // "pshr" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    core::Rows vrows;                     // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;                   // the rows that calculation was made on
    shr::Result rasRez;                   // and its result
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
    void on_pb_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDupl_clicked();
    void on_delAll_clicked();
    void on_pshr_warh_clicked();
    void on_pshr_rarh_clicked();
    void on_pshr_finished(int result);

private:
    void fillSheet(QXlsx::Document &doc) const;
};
