#pragma once
// The frame of the four line-loss dialogs (ptuvl, ptukl, pk, pg): a QDialog
// base that holds what they share and answers the buttons they share.
//
// How a line dialog is built on it (ptuvl is the model):
//   class ptuvl : public LineDialog {            // Q_OBJECT, Ui::ptuvl *ui
//       ptuvl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent)
//           : LineDialog(ptuvldesc::desc(), nom, nob, god, tper, ao, parent), ui(new Ui::ptuvl) {
//           ui->setupUi(this);                   // connects the slots below by name
//           openFrame(ui->view, ui->lb_nob, ui->pr);  // legacy move, read, fill
//       }
//   Its own slots are thin calls:
//       on_<X>DelAll_clicked() / on_delAll_clicked()  -> deleteAll();
//       on_<prefix>_finished(int)                      -> closingQuestion();
//       on_tbLin_clicked() (ptukl, pk, pg)              -> openLineBook();
//       its "Расчет" slot -> runCalculation(calc, sheet, page): its
//       calculation over the rows giving a line::Result (linecalc.h: Sums,
//       addRow, checkRow), and its sheet and page; for the ptuvl/ptukl/pg
//       shape these are its line::SheetLayout and line::PageLayout
//       (linereport.h), see runLayoutCalculation. The road itself (row
//       message, results element, sheet, page, the mark the archive guard
//       reads) is TableModule::calculate.
//   Row insertion, duplication and the default row come from the
//   description's columns (line::Desc, <prefix>_desc.cpp); the slots
//   on_pb_ins_clicked, on_pbDubl_clicked, on_pb_del_clicked, on_pb_rarh_clicked,
//   on_pbNull_clicked and on_pb_warh_clicked are the frame's and need only
//   the form's buttons of those names.
#include "core/tablefile.h"
#include "linecalc.h"
#include "linedesc.h"
#include "linereport.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class CDlgKatLin;
class QLabel;
class QTableWidget;
class TableModule;

class LineDialog : public QDialog
{
    Q_OBJECT
public:
    ~LineDialog() override;

    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QString nmp;            // module prefix
    QString nmpNom;         // nmp + nom
    QString rez;            // "rez"
    QString rezNom;         // rez + nom
    QString flRez;          // rezNom + ".xml"
    QString flxml;          // input table file last written
    QStringList ls_mes;     // the 13 period names
    core::Rows vrows;       // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;     // the rows of the last calculation
    line::Result rasRez;    // and its result (sums, row losses, values)
    CDlgKatLin *m_pDlgKatLin = nullptr; // the book last opened from this dialog
    TableModule *tm = nullptr;

    const core::ModuleDesc &desc() const { return m_desc; }

    // Days of the period, rounding to n decimals (half away from zero on the
    // fractional part), report workbook name (copied from its template when missing).
    int k_day();
    static double round(double chislo, int n);
    QString com_xls();

    // Input table file.
    void rdFromXML(QString fl);
    void wrTabl();
    void empty_row();
    void wrToXML(QString fl);
    void copyFlBak(QString fl);

    // Results file and archive (the archive takes the losses of the last calculation).
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &listAttrib, QVector<double> listVal, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &listAttrib, QVector<double> &dlistVal);
    void wrToXMLArx(QString fl);

public slots:
    void on_pb_ins_clicked();
    void on_pbDubl_clicked();
    void on_pb_del_clicked();
    void on_pb_rarh_clicked();
    void on_pbNull_clicked();
    void on_pb_warh_clicked();

protected:
    LineDialog(const core::ModuleDesc &desc, int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent);

    // After setupUi: the enterprise name, the legacy move, the input table
    // file and the table (the default row when it gave none). `pr` is
    // blanked; on a failed legacy move the table keeps the form's row.
    void openFrame(QTableWidget *view, QLabel *lb_nob, QLabel *pr);
    void deleteAll();
    void closingQuestion();
    void openLineBook();

    // "Расчет" on the rows on screen: `calc` gives the result (rasRows and
    // rasRez keep it), then TableModule's road: the row message (nothing
    // written), the results element, `sheet` on the selected module sheet,
    // `page` in the report viewer. True when the results element was written.
    using Calculation = std::function<line::Result(const core::Rows &rows)>;
    bool runCalculation(const Calculation &calc, const std::function<void(QXlsx::Document &)> &sheet,
                        const std::function<core::ReportPage()> &page);
    // The same with the sheet and page of the ptuvl/ptukl/pg shape.
    bool runLayoutCalculation(const Calculation &calc, const line::SheetLayout &sheet, const line::PageLayout &page);

    QLabel *m_pr = nullptr;

private:
    core::ModuleDesc m_desc;
};
