#pragma once
// Normative auxiliary consumption of substations: the form of equipment
// counts of an enterprise (enterprise mode) or of one substation (substation
// mode, the substation's row of the substation list file).
#include "qxlsx.h"

#include <QDialog>
#include <QDomElement>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui { class sne; }

class sne : public QDialog
{
    Q_OBJECT
public:
    sne(int nom, QString &nob, int god, int tper, QString &ao, QString &nazv, QWidget *parent = nullptr);
    ~sne() override;

    Ui::sne *ui;
    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nazv;
    QStringList ls_mes;
    QString flxml;
    double wo7 = 0, wopu7 = 0, wtr7 = 0, wob7 = 0, wb7 = 0, wot7 = 0, wz7 = 0, wbb7 = 0, wsk7 = 0, wupr7 = 0;
    QString nmp;
    QString nmpNom;
    QString rez;
    QString rezNom;
    QXlsx::Format fmtL, fmtR, fmtLR, fmtLRB, fmtLRBT, fmtLRT, fmtT, fmtB, fmtA, fmtHA, fmtNB;
    QString flRez;
    // The input file exists but was not read whole (damaged or unopenable):
    // saving asks before it replaces that file.
    bool inputDamaged = false;

    // Form <-> files.
    void rdFromXML(QString fl);
    bool wrToXML(QString fl);
    void copyFlBak(QString fl);
    bool wrPsToXML(QString fl);
    bool wrPsRasXml(QString fl, QVector<QString> &attr, QVector<double> &val);

    // Results file, archive, reports.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    QString com_xls();
    void write_xls();
    void wrHtml();
    int k_day() const;
    static double round(double value, int z);

    // The value cell of each of the 41 input attributes, in file order.
    QLineEdit *cell(const QString &attr) const;
    QStringList cellTexts() const;
    // The report rows of the page and its title, as wrHtml shows them.
    QStringList htmlRows() const;
    QString htmlTitle() const;
    bool substationMode() const { return !nazv.isEmpty(); }

public slots:
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();
    void on_rasPes_clicked();
    void on_pb_save_warx_clicked();
    void on_pb_read_arx_clicked();
    void on_pbNull_clicked();

private:
    void info(const QString &text);
    void warn(const QString &text);
    QVector<QPair<QString, QLineEdit *>> cells_; // attribute -> value cell, file order
};
