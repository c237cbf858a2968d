#pragma once
// The archive browser: lists the archive files of one loss module,
// enterprise and year ("ptsne3_2024.5A.xml" shown as 2024/5A), lets the user
// pick a start period and a last period, shows the archived period or the
// range of periods with their sum as a report page, and deletes a chosen
// archive file. What each module's views read and show is its view
// description (core/archiveview).
#include "core/archiveview.h"

#include <QDialog>
#include <QHash>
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

    // What the views read and sum: the rows of the last one-period view, the
    // totals of the last archive file read, the lists and sums of the last range.
    const core::ArchiveView *view = nullptr; // nullptr: the module has no archive views
    QVector<core::ArchiveRow> rows;
    QHash<QString, QString> totals;
    core::ArchiveRange range;
    QString yearText;
    // The report rows handed to the viewer by the last view.
    QStringList lastReport;

    // Archive period label of a file name: ptsne3_2024.5A.xml -> 2024/5A.
    static QString lsv(QString fl);
    // Loss band of a sum sr with squared spreads skv.
    static void rasMnmx(double sr, double skv, double &mx, double &mn);
    static double round(double chislo, int n);

    // The archive file of period p: pbc3_2024.5A.xml.
    QString archiveFile(int p) const;
    // Row reader and totals reader of the module's view: false when the file
    // could not be opened (row reader) or gave no totals (totals reader).
    // *openError gets why the file was not opened.
    bool rdFromXML(const QString &fl, QString *openError = nullptr);
    bool rdFromXmlArx(const QString &fl);
    // Single-period and range views.
    void wrHtml_Arx();
    void wrHtml_Arx2();

    void rdFromXML_pbc(QString fl) { rdFromXML(fl); }
    void rdFromXmlArx_pbc(QString flarx) { rdFromXmlArx(flarx); }
    void rdFromXmlArx_pit(QString fl) { rdFromXmlArx(fl); }
    void wrHtml_Arx_pbc() { wrHtml_Arx(); }
    void wrHtml_Arx2_pbc() { wrHtml_Arx2(); }

public slots:
    void on_cbmes_currentIndexChanged(int index);
    void on_lsper_currentTextChanged(const QString &currentText);
    void on_DelArh_clicked();
    void on_rasArh_clicked();

private:
    void listFiles();
    void showReport(const QString &title, const QString &caption);
};
