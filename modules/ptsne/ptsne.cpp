#include "ptsne.h"
#include "ui_ptsne.h"

#include "CDlgKatTR.h"
#include "core/katalog.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "ptsne_desc.h"
#include "tablemodule.h"

#include <QMessageBox>

static void initPtsneResources()
{
    Q_INIT_RESOURCE(resources);
}

ptsne::ptsne(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::ptsne), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    initPtsneResources();
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));
    ui->tbTr->setToolTip(QStringLiteral("Справочник трансформаторов"));

    nmp = QStringLiteral("ptsne");
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");

    tm = new TableModule(ptsnedesc::desc(), ui->view, {this, nom, nob, god, tper, ao, nmp}, this);

    if (!tm->moveLegacy())
        return; // the table keeps the form's empty row
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

ptsne::~ptsne()
{
    delete ui;
}

bool ptsne::prArx() const
{
    return tm->calculated();
}

// ---------------------------------------------------------------------------
// Input table file and table

void ptsne::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void ptsne::lstip(QString fl, QString atr, QString token, QStringList &matr)
{
    TableModule::readTypeList(fl, atr, token, matr,
                              QStringLiteral("Ошибка чтения справочника трансформаторов %1: ").arg(fl));
}

void ptsne::empty_row()
{
    vrows << tm->defaultRow();
}

void ptsne::wrTabl()
{
    // The type list is read once for the whole table: every row's list is
    // the same, and a broken book is reported once.
    lstip(QString::fromLatin1(core::katTrFileName), QStringLiteral("name"), QStringLiteral("Obm_tr"), vlstp);
    tm->setColumnItems(ptsnedesc::TIP, vlstp);
    if (vrows.isEmpty())
        empty_row();
    tm->fill(vrows);
}

void ptsne::wrToXML(QString fl)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void ptsne::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void ptsne::on_pb_ins_clicked()
{
    tm->insertRow(); // the type list as last read
}

void ptsne::on_pb_del_clicked()
{
    tm->deleteRow();
}

void ptsne::on_pbDubl_clicked()
{
    if (ui->view->currentRow() < 0)
        return;
    // The book may have changed since: a duplicate shows its present list.
    lstip(QString::fromLatin1(core::katTrFileName), QStringLiteral("name"), QStringLiteral("Obm_tr"), vlstp);
    tm->setColumnItems(ptsnedesc::TIP, vlstp);
    tm->duplicateRow();
}

void ptsne::on_ptsneDelAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int ptsne::copyRez()
{
    return core::copyRez(flRez);
}

bool ptsne::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    return tm->writeAttributes(element, QStringList(names.toList()), values, prNull);
}

void ptsne::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &ptsne::round);
}

double ptsne::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

int ptsne::k_day()
{
    return core::k_day(tper, god);
}

void ptsne::on_pbNull_clicked()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void ptsne::on_ptsne_ras_clicked()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = tsn::calculate(rasRows, tper, god, tsn::bookLookup(QString::fromLatin1(core::katTrFileName)));
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { tsn::fillSheet(doc, rasRows, rasRez); };
    road.page = [this] { return tsn::reportPage(rasRows, rasRez, tper, god); };
    tm->calculate(road);
}

QString ptsne::com_xls()
{
    return core::com_xls(nob, tper, god);
}

void ptsne::write_xls()
{
    tm->writeSheet([this](QXlsx::Document &doc) { tsn::fillSheet(doc, rasRows, rasRez); });
}

void ptsne::wrHtml()
{
    tm->showReport(tsn::reportPage(rasRows, rasRez, tper, god));
}

// ---------------------------------------------------------------------------
// Archive

void ptsne::on_pb_warh_clicked()
{
    tm->archive(&ptsne::round);
}

void ptsne::wrToXMLArx(QString fl)
{
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &ptsne::round);
}

void ptsne::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Reference book

void ptsne::on_tbTr_clicked()
{
    // The book deletes itself when it is closed; nothing is read back.
    m_pDlgKatTR = new CDlgKatTR(this);
    m_pDlgKatTR->show();
    m_pDlgKatTR->exec();
}

// ---------------------------------------------------------------------------
// Energy exchange workbook

void ptsne::on_wrW_clicked()
{
    rdTablwrXLSX();
}

void ptsne::on_rdW_clicked()
{
    rdXLSXwrTabl();
}

void ptsne::rdTablwrXLSX()
{
    tm->exportEnergy();
}

void ptsne::rdXLSXwrTabl()
{
    tm->importEnergy();
}

// ---------------------------------------------------------------------------
// Closing

void ptsne::on_ptsne_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
