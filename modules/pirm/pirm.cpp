#include "pirm.h"
#include "ui_pirm.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "pirm_desc.h"
#include "tablemodule.h"


pirm::pirm(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::pirm), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));

    nmp = QStringLiteral("pirm");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");

    tm = new TableModule(pirmdesc::desc(), ui->view, ModuleContext{this, nom, nob, god, tper, ao, nmp}, this);

    if (!tm->moveLegacy()) {
        ui->view->setRowCount(0); // nothing of the module's own to work on
        return;
    }
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

pirm::~pirm()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void pirm::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void pirm::empty_row()
{
    vrows << tm->defaultRow();
}

void pirm::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void pirm::wrToXML(QString fl)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void pirm::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void pirm::on_pb_ins_clicked()
{
    tm->insertRow();
}

void pirm::on_pb_del_clicked()
{
    tm->deleteRow();
}

void pirm::on_pbDubl_clicked()
{
    tm->duplicateRow();
}

void pirm::on_delAll_clicked()
{
    tm->deleteAll();
}

void pirm::on_pirmDelAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int pirm::copyRez()
{
    return core::copyRez(flRez);
}

bool pirm::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    return tm->writeAttributes(element, QStringList(names.toList()), values, prNull);
}

void pirm::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &pirm::round);
}

double pirm::round(double chislo, int n)
{
    return irm::round(chislo, n);
}

void pirm::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void pirm::GetFromPIRM(int i2, QString &tx, QString &unom2, QString &tip, int &tr, float &sn, float &wqg,
                       float &wqp, float &qm)
{
    QStringList row;
    for (int c = 0; c < irm::ColumnCount; ++c)
        row << tm->cellText(i2, c);
    const irm::RowInput r = irm::readRow(row);
    tx = r.tx;
    unom2 = r.unom2;
    tip = r.tip;
    tr = r.tr;
    sn = r.sn;
    wqg = r.wqg;
    wqp = r.wqp;
    qm = r.qm;
}

void pirm::on_pb_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = irm::calculate(rasRows, tper);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { irm::fillSheet(doc, rasRows, rasRez); };
    road.page = [this] { return irm::reportPage(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString pirm::com_xls()
{
    return core::com_xls(nob, tper, god);
}

void pirm::write_xls()
{
    QString book;
    const core::SheetWrite w = core::writeModuleSheet(
        nob, ao, tper, god, irm::sheetName(), core::SheetHeader::Table,
        [this](QXlsx::Document &doc) { irm::fillSheet(doc, rasRows, rasRez); }, &book);
    if (w != core::SheetWrite::Ok)
        tm->info(core::sheetWriteMessage(w, book, irm::sheetName()));
}

void pirm::wrHtml()
{
    const irm::Page page = irm::reportPage(rasRows, rasRez, tper, god);
    HtmlView view(ao, nob, this);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.exec(); // shown and run modally
}

// ---------------------------------------------------------------------------
// Archive

void pirm::on_pb_warh_clicked()
{
    tm->archive(&pirm::round);
}

void pirm::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &pirm::round);
}

void pirm::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Closing

void pirm::on_pirm_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
