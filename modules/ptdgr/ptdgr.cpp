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

#include <QMessageBox>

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

    ModuleContext ctx;
    ctx.dialog = this;
    ctx.nom = nom;
    ctx.nob = nob;
    ctx.god = god;
    ctx.tper = tper;
    ctx.ao = ao;
    ctx.prefix = nmp;
    tm = new TableModule(ptdgrdesc::desc(), ui->view, ctx, this);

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
    QString error;
    if (core::readAttributeList(fl, atr, token, matr, &error) != core::ListRead::XmlError)
        return 0;
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), dgr::listErrorText(error));
    return 1;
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
    if (vrows.isEmpty())
        empty_row();
    tm->fill(vrows);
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
    tm->zeroResults(dgr::zeroNames(), dgr::zeroCopyFailedText(), dgr::zeroWriteFailedText());
}

// ---------------------------------------------------------------------------
// Calculation, page and sheet

void ptdgr::on_dgr_ras_clicked()
{
    tm->setCalculated(false);
    rasRows = tm->rows();
    ptdgr_row = rasRows.size();
    rasRez = dgr::calculate(rasRows, tper, god, core::trBookLookup(QString::fromLatin1(core::katTrFileName)));
    dw1v = rasRez.dw1v;
    dwmn1v = rasRez.dwmn1v;
    dwmx1v = rasRez.dwmx1v;
    if (!rasRez.ok) {
        const dgr::RowError &e = rasRez.error;
        QMessageBox box(e.box == dgr::RowError::Warning ? QMessageBox::Warning : QMessageBox::Information, e.title,
                        e.text, QMessageBox::Ok, e.parentless ? nullptr : this);
        box.exec();
        return;
    }
    if (copyRez() != 0) {
        QMessageBox::information(this, QString(), dgr::copyRezFailedText());
        return;
    }
    if (!tm->writeResults(dgr::resultNames(), rasRez.values)) {
        QMessageBox::information(this, QString(), dgr::writeRezFailedText());
        return;
    }
    tm->setCalculated(true);
    // The page first; the sheet when its viewer is closed.
    wrHtml();
    write_xls();
}

QString ptdgr::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void ptdgr::write_xls()
{
    QString book;
    const core::SheetWrite w = core::writeModuleSheet(
        nob, ao, tper, god, dgr::sheetName(), core::SheetHeader::Table,
        [this](QXlsx::Document &doc) { dgr::fillSheet(doc, rasRows, rasRez); }, &book);
    if (w != core::SheetWrite::Ok)
        QMessageBox::information(this, QString(), core::sheetWriteMessage(w, book, dgr::sheetName()));
}

void ptdgr::wrHtml()
{
    const dgr::Page page = dgr::reportPage(rasRows, rasRez, tper, god);
    HtmlView view(ao, nob, this);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.exec(); // shown and run modally
}

// ---------------------------------------------------------------------------
// Archive

void ptdgr::on_pb_warh_clicked()
{
    if (!tm->archiveReady(dw1v.size()))
        return;
    const QString fl = core::archiveStem(nmpNom, god, tper);
    if (!TableModule::confirmArchiveReplace(fl + QStringLiteral(".xml")))
        return;
    wrToXMLArx(fl);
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
