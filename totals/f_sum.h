#pragma once
// The loss totals of the current period of one enterprise: read from its
// results file, written into the sheet "Суммарные" of the report workbook,
// shown as the two-table totals page and, on request, kept as the results
// archive of the period. Never shown itself: everything happens in sump().
#include "sumtotals.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class f_sum : public QDialog
{
    Q_OBJECT
public:
    f_sum(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~f_sum() override;

    // Reads, totals, sheet, page, then the archive question.
    void sump();

    // "Tavel-<enterprise>.<period>.<year>.xlsx", copied from the template when missing.
    QString com_xls();
    // Fills the sheet "Суммарные"; a failure is reported, the run goes on.
    void write_xls();
    // Shows the totals page modally.
    void wrHtml();
    // Copies the results file whole to the results archive of the period
    // (temporary file, then rename); a failure is reported.
    bool writeArchive();
    // The results archive's name: rezNom + "_" + year + "." + period + ".xml".
    QString archiveName() const;

    static double round(double chislo, int n);

    int nom, god, tper;
    QString nob, ao;
    QStringList ls_mes; // the twelve month names
    QString flRez;      // rezNom + ".xml"
    QString rez;        // "rez"
    QString rezNom;     // "rez" + enterprise number
    totals::FileValues values; // what the results file holds
    totals::Totals tot;        // what the sheet and the page print
};
