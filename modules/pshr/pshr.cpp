#include "pshr.h"
#include "ui_pshr.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "pshr_desc.h"
#include "tablemodule.h"

pshr::pshr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::pshr), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    nmp = QStringLiteral("pshr");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));

    tm = new TableModule(pshrdesc::desc(), ui->view, ModuleContext{this, nom, nob, god, tper, ao, nmp}, this);
    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

pshr::~pshr()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void pshr::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void pshr::empty_row()
{
    vrows << tm->defaultRow();
}

void pshr::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void pshr::wrToXML(QString fl, bool)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void pshr::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

void pshr::on_pb_ins_clicked()
{
    tm->insertRow();
}

void pshr::on_pb_del_clicked()
{
    tm->deleteRow();
}

void pshr::on_pbDupl_clicked()
{
    tm->duplicateRow();
}

void pshr::on_delAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int pshr::copyRez()
{
    return core::copyRez(flRez);
}

// The dialog writes its own element only.
bool pshr::wrAtribRez(QString, QVector<QString> &names, QVector<double> values, int prNull)
{
    const QStringList list(names.toList());
    const core::ModuleTexts &t = pshrdesc::desc().texts;
    return prNull != 0 ? tm->writeResults(list, values) : tm->zeroResults(list, t.zeroCopyFailed, t.zeroWriteFailed);
}

void pshr::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &pshr::round);
}

double pshr::round(double chislo, int n)
{
    return shr::round(chislo, n);
}

void pshr::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void pshr::on_pb_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = shr::calculate(rasRows);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { fillSheet(doc); };
    road.page = [this] { return shr::reportPage(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString pshr::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void pshr::fillSheet(QXlsx::Document &doc) const
{
    shr::fillSheet(doc, rasRows, rasRez);
}

void pshr::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { fillSheet(doc); });
}

void pshr::wrHtml()
{
    tm->showPage(shr::reportPage(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void pshr::on_pshr_warh_clicked()
{
    tm->archive(&pshr::round);
}

void pshr::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &pshr::round);
}

void pshr::on_pshr_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Closing

void pshr::on_pshr_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
