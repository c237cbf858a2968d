#pragma once
// The dialog of a table module, over one TableModule: the members and
// operations every module dialog names, and the buttons they share.
//
// How a module's dialog is built on it (modules/ptr/ptr.* is a plain one):
//   class ptr : public ModuleDialog {                // Q_OBJECT, Ui::ptr *ui
//       ptr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent)
//           : ModuleDialog(ptrdesc::desc(), nom, nob, god, tper, ao, parent), ui(new Ui::ptr) {
//           ui->setupUi(this);
//           open(ui->view, ui->lb_nob, ui->pr);      // buttons, legacy move, read, fill
//       }
//       reactor::Result rasRez;                      // its calculation's result
//   protected:
//       core::CalcResult calculateRows(const core::Rows &rows) override
//       { rasRez = reactor::calculate(rows, tper, god); return rasRez; }
//       void fillSheet(QXlsx::Document &doc) override { reactor::fillSheet(doc, rasRows, rasRez); }
//       core::ReportPage page() override { return reactor::reportPage(rasRows, rasRez, tper, god); }
//   public slots:
//       void on_ptr_ras_clicked() { calculate(); }   // its "Расчет" button
//   };
// The description (modules/<prefix>/<prefix>_desc.cpp) gives the columns,
// the default row, the results element and the texts; the calculation, the
// sheet and the page are plain functions of the module (<PREFIX>_ras.*).
//
// open() connects the shared buttons of the form by their object names:
//   insert       pb_ins, InsButton          delete      pb_del, DelButton
//   duplicate    pbDubl, pbDupl             delete all  delAll, <prefix>DelAll, ptgrDelAll
//   zeroing      pbNull                     archive     pb_warh, pbcWArx, pshr_warh
//   browser      pb_rarh, pbcRArx, pshr_rarh
//   reference    tbTr (transformer book), tbLin (line book)
// and the dialog's finished signal to the closing question. A module adds
// only the slots of its own buttons.
#include "core/calcresult.h"
#include "core/moduledesc.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace QXlsx { class Document; }
class CDlgKatLin;
class CDlgKatTR;
class QLabel;
class QTableWidget;
class TableModule;

// How a module differs in the shared frame.
struct ModuleDialogOptions {
    bool blankFirst = true;        // the status label gets two blanks before the table is read
    bool clearOnFailedMove = false; // no row at all when the legacy file could not be moved
    bool pageFirst = false;        // "Расчет" shows the page before it fills the sheet
    bool pageTopLevel = false;     // the report viewer has no parent window
    int typeColumn = -1;           // the column whose list is the transformer type list
    QString typeListErrorLead;     // the lead of a broken book's message
};

class ModuleDialog : public QDialog
{
    Q_OBJECT
public:
    ~ModuleDialog() override;

    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QStringList ls_mes;    // the 13 period names
    QString nmp;           // the module prefix
    QString nmpNom;        // nmp + nom
    QString rez;           // "rez"
    QString rezNom;        // rez + nom
    QString flRez;         // rezNom + ".xml"
    QString flxml;         // input table file, set when it is saved
    core::Rows vrows;      // the rows read from the input table file
    QStringList vlstp;     // the transformer type list as last read (a module with a type column)
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;    // the rows that calculation was made on
    CDlgKatTR *m_pDlgKatTR = nullptr;   // the book last opened by the tool button
    CDlgKatLin *m_pDlgKatLin = nullptr; // the same for the line book
    TableModule *tm = nullptr;

    const core::ModuleDesc &desc() const { return m_desc; }

    // Days of the period, rounding to n decimals (half away from zero on the
    // fractional part), report workbook name (copied from its template when
    // missing).
    int k_day();
    static double round(double chislo, int n);
    QString com_xls(QString tdr = QString());
    // Whether a successful calculation still belongs to the rows on screen.
    bool prArx() const;

    // Input table file and table.
    void rdFromXML(QString fl);
    void empty_row();
    void wrTabl();
    void wrToXML(QString fl, bool pr = true);
    void copyFlBak(QString fl);
    // The transformer type list: attribute `atr` of every element `token` of
    // the book `fl`; a broken book is reported with the module's lead text.
    int lstip(QString fl, QString atr, QString token, QStringList &matr);

    // Results file, archive, sheet and page.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    // The sheet (saved; a failure is shown) and the page (shown modally) of
    // the last calculation, as "Расчет" makes them.
    void write_xls();
    void wrHtml();

protected:
    using Options = ModuleDialogOptions;

    ModuleDialog(const core::ModuleDesc &desc, int nom, QString &nob, int god, int tper, QString &ao,
                 QWidget *parent);

    // After setupUi: the enterprise name, the shared buttons, the legacy
    // move, the input table file and the table (the default row when it gave
    // none). `pr` gets one blank after the fill.
    void open(QTableWidget *view, QLabel *nobLabel, QLabel *pr, const Options &options = Options());

    // The module's own: its calculation on the rows (keeping its result),
    // its sheet and its page of the last calculation.
    virtual core::CalcResult calculateRows(const core::Rows &rows) = 0;
    virtual void fillSheet(QXlsx::Document &doc) = 0;
    virtual core::ReportPage page() = 0;

    // "Расчет" on the rows on screen: the calculation (rasRows and the
    // per-row losses keep it), then TableModule's road: the row message, the
    // results element, the sheet and the page. True when the results element
    // was written.
    bool calculate();

    // What the shared buttons do.
    void insertRow();
    void deleteRow();
    void duplicateRow();
    void deleteAll();
    void zero();
    void writeArchive();
    void readArchive();
    void openTrBook();
    void openLineBook();
    void closingQuestion();

    QLabel *m_pr = nullptr;

private:
    void connectButtons();
    void readTypeList();

    core::ModuleDesc m_desc;
    Options m_opt;
};
