#include "pbc.h"
#include "ui_pbc.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "pbc_desc.h"
#include "tablemodule.h"

pbc::pbc(int nom_, QString &nob_, int god_, int tper_, QString &ao1, QWidget *parent)
    : QDialog(parent), ui(new Ui::pbc), nom(nom_), nob(nob_), god(god_), tper(tper_), ao2(ao1)
{
    ui->setupUi(this);
    ui->nob_lb->setText(nob);
    nmp = QStringLiteral("pbc");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));

    tm = new TableModule(pbcdesc::desc(), ui->view, ModuleContext{this, nom, nob, god, tper, ao2, nmp}, this);
    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

pbc::~pbc()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void pbc::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void pbc::empty_row()
{
    vrows << tm->defaultRow();
}

void pbc::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void pbc::wrToXML(QString fl, bool)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void pbc::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

void pbc::on_InsButton_clicked()
{
    tm->insertRow();
}

void pbc::on_DelButton_clicked()
{
    tm->deleteRow();
}

void pbc::on_pbDubl_clicked()
{
    tm->duplicateRow();
}

void pbc::on_delAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int pbc::copyRez()
{
    return core::copyRez(flRez);
}

// The dialog writes its own element only.
bool pbc::wrAtribRez(QString, QVector<QString> &names, QVector<double> values, int prNull)
{
    const QStringList list(names.toList());
    const core::ModuleTexts &t = pbcdesc::desc().texts;
    return prNull != 0 ? tm->writeResults(list, values) : tm->zeroResults(list, t.zeroCopyFailed, t.zeroWriteFailed);
}

void pbc::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &pbc::round);
}

double pbc::round(double chislo, int n)
{
    return bsk::round(chislo, n);
}

void pbc::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void pbc::on_pb_pbc_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = bsk::calculate(rasRows);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { fillSheet(doc); };
    road.page = [this] { return bsk::reportPage(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString pbc::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void pbc::fillSheet(QXlsx::Document &doc) const
{
    bsk::fillSheet(doc, rasRows, rasRez);
}

void pbc::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { fillSheet(doc); });
}

void pbc::wrHtml()
{
    tm->showPage(bsk::reportPage(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void pbc::on_pbcWArx_clicked()
{
    tm->archive(&pbc::round);
}

void pbc::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &pbc::round);
}

void pbc::on_pbcRArx_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Closing

void pbc::on_pbc_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
