#include "ptr.h"
#include "ui_ptr.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "ptr_desc.h"
#include "tablemodule.h"


ptr::ptr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::ptr), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));

    nmp = QStringLiteral("ptr");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");

    tm = new TableModule(ptrdesc::desc(), ui->view, {this, nom, nob, god, tper, ao, nmp}, this);

    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

ptr::~ptr()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void ptr::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void ptr::empty_row()
{
    vrows << tm->defaultRow();
    tm->showDefaultRowNotice();
}

void ptr::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void ptr::wrToXML(QString fl)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void ptr::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void ptr::on_pb_ins_clicked()
{
    tm->insertRow();
}

void ptr::on_pb_del_clicked()
{
    tm->deleteRow();
}

void ptr::on_pbDubl_clicked()
{
    tm->duplicateRow();
}

void ptr::on_ptrDelAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int ptr::copyRez()
{
    return core::copyRez(flRez);
}

void ptr::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &ptr::round);
}

double ptr::round(double chislo, int n)
{
    return reactor::round(chislo, n);
}

int ptr::k_day()
{
    return core::k_day(tper, god);
}

void ptr::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void ptr::on_ptr_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = reactor::calculate(rasRows, tper, god);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { reactor::fillSheet(doc, rasRows, rasRez); };
    road.page = [this] { return reactor::reportPage(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString ptr::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void ptr::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { reactor::fillSheet(doc, rasRows, rasRez); });
}

void ptr::wrHtml()
{
    tm->showReport(reactor::reportPage(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void ptr::on_pb_warh_clicked()
{
    tm->archive(&ptr::round);
}

void ptr::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &ptr::round);
}

void ptr::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Energy exchange workbook

void ptr::on_wrToXlsx_clicked()
{
    tm->exportEnergy();
}

void ptr::on_rdFromXlsx_clicked()
{
    tm->importEnergy();
}

// ---------------------------------------------------------------------------
// Closing

void ptr::on_ptr_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
