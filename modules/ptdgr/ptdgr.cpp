#include "ptdgr.h"
#include "ui_ptdgr.h"

#include "CDlgKatTR.h"
#include "core/katalog.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "ptdgr_desc.h"
#include "tablemodule.h"


static void initPtdgrResources()
{
    Q_INIT_RESOURCE(resources);
}

ptdgr::ptdgr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::ptdgr), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    initPtdgrResources();
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    ls_mes = core::periodNames();
    ui->tbTr->setToolTip(QStringLiteral("Справочник трансформаторов"));
    ui->pr->setText(QStringLiteral("  "));

    nmp = QStringLiteral("ptdgr");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");

    tm = new TableModule(ptdgrdesc::desc(), ui->view, {this, nom, nob, god, tper, ao, nmp}, this);

    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

ptdgr::~ptdgr()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void ptdgr::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

int ptdgr::lstip(QString fl, QString atr, QString token, QStringList &matr)
{
    return TableModule::readTypeList(fl, atr, token, matr, dgr::listErrorLead());
}

void ptdgr::empty_row()
{
    vrows << tm->defaultRow();
}

void ptdgr::wrTabl()
{
    // The type list is read once for the whole table: every row's list is
    // the same, and a broken book is reported once.
    lstip(QString::fromLatin1(core::katTrFileName), QStringLiteral("name"), QStringLiteral("Obm_tr"), vlstp);
    tm->setColumnItems(dgr::TIP, vlstp);
    tm->fillOrDefault(vrows);
}

void ptdgr::wrToXML(QString fl, bool)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void ptdgr::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void ptdgr::on_pb_ins_clicked()
{
    tm->insertRow(); // the type list as last read
}

void ptdgr::on_pb_del_clicked()
{
    tm->deleteRow();
}

void ptdgr::on_pbDubl_clicked()
{
    if (ui->view->currentRow() < 0)
        return;
    // The book may have changed since: a duplicate shows its present list.
    lstip(QString::fromLatin1(core::katTrFileName), QStringLiteral("name"), QStringLiteral("Obm_tr"), vlstp);
    tm->setColumnItems(dgr::TIP, vlstp);
    tm->duplicateRow();
}

void ptdgr::on_ptgrDelAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int ptdgr::copyRez()
{
    return core::copyRez(flRez);
}

void ptdgr::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &ptdgr::round);
}

double ptdgr::round(double chislo, int n)
{
    return dgr::round(chislo, n);
}

int ptdgr::k_day()
{
    return core::k_day(tper, god);
}

void ptdgr::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, page and sheet

void ptdgr::on_dgr_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        ptdgr_row = rasRows.size();
        // The book is read once for the whole calculation.
        rasRez = dgr::calculate(rasRows, tper, god, core::trBookLookup(QString::fromLatin1(core::katTrFileName)));
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { dgr::fillSheet(doc, rasRows, rasRez); };
    road.page = [this] { return dgr::reportPage(rasRows, rasRez, tper, god); };
    road.pageFirst = true; // the sheet is filled when the viewer is closed
    tm->calculate(road);
}

QString ptdgr::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void ptdgr::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { dgr::fillSheet(doc, rasRows, rasRez); });
}

void ptdgr::wrHtml()
{
    tm->showReport(dgr::reportPage(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void ptdgr::on_pb_warh_clicked()
{
    tm->archive(&ptdgr::round);
}

void ptdgr::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &ptdgr::round);
}

void ptdgr::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Reference book

void ptdgr::on_tbTr_clicked()
{
    // The book deletes itself when it is closed; nothing is read back.
    m_pDlgKatTR = new CDlgKatTR(this);
    m_pDlgKatTR->show();
    m_pDlgKatTR->exec();
}

// ---------------------------------------------------------------------------
// Closing

void ptdgr::on_ptdgr_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom, true);
    ui->pr->setText(QStringLiteral(" "));
}
