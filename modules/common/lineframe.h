#pragma once
// The frame of the four line-loss dialogs (ptuvl, ptukl, pk, pg): a QDialog
// base that holds what they share and answers the buttons they share.
//
// How a line dialog is built on it (ptuvl is the model; the descriptions of
// ptukl, pk and pg are in place, modules/<prefix>/<prefix>_desc.cpp; delete
// the placeholder modules/common/<prefix>.* when the dialog comes):
//   class ptukl : public LineDialog {             // Q_OBJECT, Ui::ptukl *ui
//       ptukl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent)
//           : LineDialog(ptukldesc::desc(), nom, nob, god, tper, ao, parent), ui(new Ui::ptukl) {
//           ui->setupUi(this);                    // connects the slots below by name
//           openFrame(ui->view, ui->lb_nob, ui->pr);   // legacy move, read, fill
//           ui->tbLin->setText("Справочник линий");    // ptukl only
//       }
//   Its own slots are thin calls:
//       on_ptuklDelAll_clicked() / on_delAll_clicked() -> deleteAll();
//       on_<prefix>_finished(int)                      -> closingQuestion();
//       on_tbLin_clicked() (ptukl, pk, pg)              -> openLineBook();
//       its "Расчет" slot (pb_ras, pg_ras ...)          -> runLayoutCalculation(
//           [this](const core::Rows &rows) { return <calculation>(rows, tper, god); },
//           <its line::SheetLayout>, <its line::PageLayout>);
//   The calculation is a plain function over the rows giving a line::Result
//   (linecalc.h: Sums for the level bands, addRow for each row with its
//   non-finite guard, checkRow for the row message); PTUVL_ras.cpp shows it
//   with its two layouts (linereport.h). pk, whose sums are single precision
//   and whose sheet differs, gives runCalculation its own sheet and page, or
//   builds a TableModule::Road itself (tm->calculate). The road (row message,
//   results element, sheet, page, the mark the archive guard reads) is
//   TableModule's.
//   Row insertion, duplication and the default row come from the
//   description's columns; the slots on_pb_ins_clicked, on_pbDubl_clicked,
//   on_pb_del_clicked, on_pb_rarh_clicked, on_pbNull_clicked and
//   on_pb_warh_clicked are the frame's and need only the form's buttons of
//   those names.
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
    // file and the table (the default row when it gave none). `pr` gets two
    // blanks first (not in pg: blankFirst false), one blank after the fill;
    // on a failed legacy move the table keeps the form's row.
    void openFrame(QTableWidget *view, QLabel *lb_nob, QLabel *pr, bool blankFirst = true);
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
    // write_xls and wrHtml of that shape, on the last calculation: the sheet
    // written and saved (a failure is shown), the page shown modally.
    void writeLayoutSheet(const line::SheetLayout &layout);
    void showLayoutPage(const line::PageLayout &layout);

    QLabel *m_pr = nullptr;

private:
    core::ModuleDesc m_desc;
};
