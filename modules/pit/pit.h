#pragma once
// Losses in instrument transformers, meters, HF-coupling devices, surge and
// valve arresters and substation wires and buses: the table of an enterprise,
// its calculation (PIT_ras), results element PIT, archive, sheet
// "ТТ,ТН,Сч и пр." and report page.
#include "PIT_ras.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class pit; }
class TableModule;

class pit : public QDialog
{
    Q_OBJECT
public:
    pit(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pit() override;

    Ui::pit *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;    // "pit"
    QString nmpNom; // "pit" + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    QStringList ls_mes;
    core::Rows vrows;                      // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v;  // per-row losses of the last calculation
    core::Rows rasRows;                    // the rows that calculation was made on
    pitras::Result rasRez;                 // and its result (group values, ssn)
    QStringList ListHTML;                  // report rows of the last page
    TableModule *tm;

    // Input table file and table.
    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl);
    void copyFlBak(QString fl);

    // Results file, archive, sheet and page.
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    // One table row as the calculation and the sheet read it.
    void GetFromPIT(int row, QString &names, QString &tip, int &k1, QString &unz1s, QString &unom2);
    QString com_xls(QString tdr = QString());
    void write_xls();
    void wrHtml();
    int k_day();
    static double round(double x, int n);

public slots:
    void on_pb_ins_clicked();
    void on_pb_del_clicked();
    void on_pbDubl_clicked();
    void on_delAll_clicked();
    void on_pitDelAll_clicked();
    void on_pit_ras_clicked();
    void on_pbNull_clicked();
    void on_pb_warh_clicked();
    void on_pb_rarh_clicked();
    void on_pit_finished(int result);
};
