/*
 * Holds the state the four line-loss dialogs share and routes their shared buttons to one
 * TableModule, which openFrame creates and to which the table, results and archive methods
 * delegate. The constructor derives the file names from the prefix and number. openFrame reads the
 * input table file into vrows and shows it. The calculation path stores the rows and the result in
 * rasRows and rasRez, so the sheet, the page and the archive later work on the last calculation.
 */
#include "lineframe.h"

#include "CDlgKatLin.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "tablemodule.h"

#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>

LineDialog::LineDialog(const core::ModuleDesc &desc, int nom_, QString &nob_, int god_, int tper_, QString &ao_,
                       QWidget *parent)
    : QDialog(parent), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_), m_desc(desc)
{
    ls_mes = core::periodNames();
    nmp = desc.prefix;
    // Example: prefix "ptuvl" and nom 3 give nmpNom "ptuvl3", rezNom "rez3" and flRez "rez3.xml".
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
}

LineDialog::~LineDialog() = default;

void LineDialog::openFrame(QTableWidget *view, QLabel *lb_nob, QLabel *pr, bool blankFirst)
{
    m_pr = pr;
    lb_nob->setText(nob);
    if (blankFirst)
        pr->setText(QStringLiteral("  "));

    ModuleContext ctx;
    ctx.dialog = this;
    ctx.nom = nom;
    ctx.nob = nob;
    ctx.god = god;
    ctx.tper = tper;
    ctx.ao = ao;
    ctx.prefix = nmp;
    // tm stays null until this line, so every method that uses tm needs openFrame to have run
    // first.
    tm = new TableModule(m_desc, view, ctx, this);

    if (!tm->moveLegacy())
        return; // nothing is read; the table keeps the form's row
    rdFromXML(core::inputFileName(nmpNom));
    wrTabl();
    pr->setText(QStringLiteral(" "));
}

// ---------------------------------------------------------------------------
// Shared operations

int LineDialog::k_day()
{
    return core::k_day(tper, god);
}

double LineDialog::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

QString LineDialog::com_xls()
{
    return core::com_xls(nob, tper, god);
}

// ---------------------------------------------------------------------------
// Input table file and table

void LineDialog::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void LineDialog::empty_row()
{
    vrows << tm->defaultRow();
}

void LineDialog::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void LineDialog::wrToXML(QString fl)
{
    // flxml is set before saveInput, so it names the file even when the save then fails.
    flxml = core::inputFileName(fl);
    tm->saveInput(fl); // backup first, then the whole file; a failure is shown
}

void LineDialog::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void LineDialog::on_pb_ins_clicked()
{
    tm->insertRow();
}

void LineDialog::on_pbDubl_clicked()
{
    tm->duplicateRow();
}

void LineDialog::on_pb_del_clicked()
{
    tm->deleteRow();
}

void LineDialog::deleteAll()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int LineDialog::copyRez()
{
    // flRez is a public field; rebuilding it here keeps the copy on rez<nom>.xml whatever a caller
    // left in it.
    flRez = rezNom + QStringLiteral(".xml");
    return core::copyRez(flRez);
}

bool LineDialog::wrAtribRez(QString element, QVector<QString> &listAttrib, QVector<double> listVal, int prNull)
{
    QString error;
    const core::RezWrite r =
        core::wrAtribRez(flRez, element, QStringList(listAttrib.toList()), listVal, prNull, &error);
    // Any other outcome is shown in a message naming flRez and the module's source word, and the
    // caller gets false.
    if (r == core::RezWrite::Ok)
        return true;
    QMessageBox::information(this, QString(), core::rezWriteMessage(flRez, m_desc.sourceWord, r, error));
    return false;
}

void LineDialog::rdAtribRez(QString element, QDomElement &docElement, QStringList &listAttrib,
                            QVector<double> &dlistVal)
{
    core::rdAtribRez(element, docElement, listAttrib, dlistVal, &LineDialog::round);
}

void LineDialog::on_pbNull_clicked()
{
    flRez = rezNom + QStringLiteral(".xml");
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation

bool LineDialog::runCalculation(const Calculation &calc, const std::function<void(QXlsx::Document &)> &sheet,
                                const std::function<core::ReportPage()> &page)
{
    flRez = rezNom + QStringLiteral(".xml");
    TableModule::Road road;
    // The lambda keeps the rows and the full line::Result in members, because the sheet and page
    // callbacks of runLayoutCalculation read rasRows and rasRez after it. The archive later reads
    // the per-row losses copied into dw1v, dwmn1v and dwmx1v.
    road.calculate = [this, &calc](const core::Rows &rows) {
        rasRows = rows;
        rasRez = calc(rows);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return static_cast<const core::CalcResult &>(rasRez);
    };
    road.fillSheet = sheet;
    road.page = page;
    return tm->calculate(road);
}

bool LineDialog::runLayoutCalculation(const Calculation &calc, const line::SheetLayout &sheet,
                                      const line::PageLayout &page)
{
    // Both callbacks read rasRows and rasRez instead of taking parameters, so they depend on
    // road.calculate having stored them first.
    return runCalculation(
        calc, [this, &sheet](QXlsx::Document &doc) { line::fillSheet(doc, sheet, rasRows, rasRez); },
        [this, &page] { return line::reportPage(page, rasRows, rasRez, tper, god); });
}

void LineDialog::writeLayoutSheet(const line::SheetLayout &layout)
{
    QString book;
    const core::SheetWrite w = line::writeSheet(layout, nob, ao, tper, god, rasRows, rasRez, &book);
    // The workbook name filled in by writeSheet goes into the message with the layout's sheet
    // name.
    if (w != core::SheetWrite::Ok)
        tm->info(core::sheetWriteMessage(w, book, layout.sheet));
}

void LineDialog::showLayoutPage(const line::PageLayout &layout)
{
    // Before any calculation rasRows is empty, so the page then has no table rows.
    tm->showReport(line::reportPage(layout, rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void LineDialog::on_pb_warh_clicked()
{
    // The guard on the last calculation, the replace question, the file.
    flRez = rezNom + QStringLiteral(".xml");
    tm->archive(&LineDialog::round);
}

void LineDialog::wrToXMLArx(QString fl)
{
    flRez = rezNom + QStringLiteral(".xml");
    // The archive takes the per-row losses of the last calculation, not the rows now on screen.
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &LineDialog::round);
}

void LineDialog::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Reference book and closing

void LineDialog::openLineBook()
{
    // The book deletes itself when it is closed; nothing is read back.
    m_pDlgKatLin = new CDlgKatLin(this);
    m_pDlgKatLin->show();
    m_pDlgKatLin->exec();
}

void LineDialog::closingQuestion()
{
    // Declining leaves the input file and the label untouched.
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    // m_pr is null until openFrame runs, hence the check.
    if (m_pr)
        m_pr->setText(QStringLiteral(" "));
}
