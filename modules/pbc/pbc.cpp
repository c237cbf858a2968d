#include "pbc.h"
#include "ui_pbc.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "pbc_desc.h"
#include "tablemodule.h"

#include <QMessageBox>

namespace {
const char *const copyFailed = "Ошибка копирования файла результата в pbc_ras";
const char *const writeFailed = "Ошибка записи файла результата расчета в xml-файл результата (pbc_ras)";
const char *const zeroFailed = "Ошибка обнуления результата расчета в xml-файл результата (pbc_ras)";
} // namespace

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

    ModuleContext ctx;
    ctx.dialog = this;
    ctx.nom = nom;
    ctx.nob = nob;
    ctx.god = god;
    ctx.tper = tper;
    ctx.ao = ao2;
    ctx.prefix = nmp;
    tm = new TableModule(pbcdesc::desc(), ui->view, ctx, this);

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
    if (vrows.isEmpty())
        empty_row();
    tm->fill(vrows);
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

// ---------------------------------------------------------------------------
// Row buttons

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

bool pbc::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    QString error;
    const core::RezWrite r = core::wrAtribRez(flRez, element, QStringList(names.toList()), values, prNull, &error);
    if (r == core::RezWrite::Ok)
        return true;
    QMessageBox::information(this, QString(), core::rezWriteMessage(flRez, nmp, r, error));
    return false;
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
    tm->zeroResults(bsk::resultNames().mid(0, 15), QString::fromUtf8(copyFailed), QString::fromUtf8(zeroFailed));
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void pbc::on_pb_pbc_ras_clicked()
{
    tm->setCalculated(false);
    rasRows = tm->rows();
    rasRez = bsk::calculate(rasRows);
    dw1v = rasRez.t.dw1v;
    dwmn1v = rasRez.t.dwmn1v;
    dwmx1v = rasRez.t.dwmx1v;
    if (!rasRez.ok) {
        QMessageBox::information(this, QString(), rasRez.error.text);
        return;
    }
    if (copyRez() != 0) {
        QMessageBox::information(this, QString(), QString::fromUtf8(copyFailed));
        return;
    }
    QVector<QString> names = bsk::resultNames().toVector();
    if (!wrAtribRez(QStringLiteral("PBC"), names, rasRez.values, 1)) {
        QMessageBox::information(this, QString(), QString::fromUtf8(writeFailed));
        return;
    }
    tm->setCalculated(true);
    write_xls();
    wrHtml();
}

QString pbc::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void pbc::write_xls()
{
    QString book;
    const core::SheetWrite w = core::writeModuleSheet(
        nob, ao2, tper, god, pbcdesc::desc().sheetName, core::SheetHeader::Table,
        [this](QXlsx::Document &doc) { bsk::fillSheet(doc, rasRows, rasRez); }, &book);
    if (w != core::SheetWrite::Ok)
        QMessageBox::information(this, QString(), core::sheetWriteMessage(w, book, pbcdesc::desc().sheetName));
}

void pbc::wrHtml()
{
    const bsk::Page page = bsk::reportPage(rasRows, rasRez, tper, god);
    HtmlView view(ao2, nob, this);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.exec();
}

// ---------------------------------------------------------------------------
// Archive

void pbc::on_pbcWArx_clicked()
{
    if (!tm->archiveReady(dw1v.size()))
        return;
    const QString fl = core::archiveStem(nmpNom, god, tper);
    if (!TableModule::confirmArchiveReplace(fl + QStringLiteral(".xml")))
        return;
    wrToXMLArx(fl);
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
