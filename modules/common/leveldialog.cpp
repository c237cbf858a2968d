/*
 * Runs one table module dialog over a TableModule. open() creates the TableModule, moves the
 * legacy file and reads the input file into the table. The calculation keeps its rows and result
 * in members, so the sheet, the page and the archive all use the last calculation. Closing asks
 * whether to save. Most operations pass straight to TableModule or core helpers, with file names
 * built from the module prefix and nom.
 */
#include "leveldialog.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "tablemodule.h"

#include <QLabel>

LevelDialog::LevelDialog(const core::ModuleDesc &desc, const Functions &fn, int nom_, QString &nob_, int god_,
                         int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_), m_desc(desc), m_fn(fn)
{
    ls_mes = core::periodNames();
    nmp = desc.prefix;
    // With nom 3 this gives rezNom "rez3" and flRez "rez3.xml", and nmpNom is the prefix followed
    // by 3.
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
}

void LevelDialog::open(QTableWidget *view, QLabel *nobLabel, QLabel *pr)
{
    m_pr = pr;
    nobLabel->setText(nob);
    pr->setText(QStringLiteral("  "));
    // tm stays null until this line runs, so every operation that uses tm needs open() to have
    // been called first; the dialog owns the TableModule as its parent.
    tm = new TableModule(m_desc, view, ModuleContext{this, nom, nob, god, tper, ao, nmp}, this);
    // The status label shows two spaces while loading and one space once the table is filled, so
    // two spaces left there mark an open that stopped early.
    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    pr->setText(QStringLiteral(" "));
}

// ---------------------------------------------------------------------------
// Input table file and table

void LevelDialog::rdFromXML(QString fl)
{
    // Replaces vrows with the file's rows; nothing read earlier is kept.
    vrows = tm->readInput(fl);
}

void LevelDialog::empty_row()
{
    // Only vrows grows; the table changes when wrTabl runs.
    vrows << tm->defaultRow();
}

void LevelDialog::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void LevelDialog::wrToXML(QString fl, bool)
{
    // flxml records the name with its extension, while saveInput takes the bare name.
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void LevelDialog::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

void LevelDialog::insertRow()
{
    tm->insertRow();
}

void LevelDialog::deleteRow()
{
    tm->deleteRow();
}

void LevelDialog::duplicateRow()
{
    tm->duplicateRow();
}

void LevelDialog::deleteAll()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int LevelDialog::copyRez()
{
    return core::copyRez(flRez);
}

// The dialog writes its own element only.
bool LevelDialog::wrAtribRez(QString, QVector<QString> &names, QVector<double> values, int prNull)
{
    const QStringList list(names.toList());
    // A prNull of 0 zeroes the named results and reports a failed copy or write with the module's
    // own messages; any other value writes the given values.
    return prNull != 0 ? tm->writeResults(list, values)
                       : tm->zeroResults(list, m_desc.texts.zeroCopyFailed, m_desc.texts.zeroWriteFailed);
}

void LevelDialog::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &LevelDialog::round);
}

double LevelDialog::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

void LevelDialog::zero()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void LevelDialog::calculate()
{
    TableModule::Road road;
    // Storing the rows and the result in members is what lets the sheet, the page and the archive
    // use this calculation later; the per-row losses are copied for wrToXMLArx.
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = m_fn.calculate(rasRows);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { fillSheet(doc); };
    // The page reads rasRows and rasRez when it is built, not when it is set up here.
    road.page = [this] { return m_fn.page(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString LevelDialog::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void LevelDialog::fillSheet(QXlsx::Document &doc) const
{
    m_fn.fillSheet(doc, rasRows, rasRez);
}

void LevelDialog::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { fillSheet(doc); });
}

void LevelDialog::wrHtml()
{
    // Shows the last calculation; before any calculation the rows and result are still
    // default-constructed.
    tm->showReport(m_fn.page(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void LevelDialog::writeArchive()
{
    tm->archive(&LevelDialog::round);
}

void LevelDialog::wrToXMLArx(QString fl)
{
    // Archives the per-row losses of the last calculation.
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &LevelDialog::round);
}

void LevelDialog::readArchive()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Closing

void LevelDialog::askSaveOnClose()
{
    // When the user declines, nothing is written and the status label is left as it is.
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    m_pr->setText(QStringLiteral(" "));
}
