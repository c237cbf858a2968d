#include "pshr.h"
#include "ui_pshr.h"

#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "pshr_desc.h"
#include "tablemodule.h"

#include <QMessageBox>

namespace {
const char *const copyFailed = "Ошибка копирования файла результата в pshr_ras";
const char *const writeFailed = "Ошибка записи файла результата расчета в xml-файл результата (pshr_ras)";
const char *const zeroFailed = "Ошибка обнуления результата расчета в xml-файл результата (pshr_ras)";
} // namespace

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

    ModuleContext ctx;
    ctx.dialog = this;
    ctx.nom = nom;
    ctx.nob = nob;
    ctx.god = god;
    ctx.tper = tper;
    ctx.ao = ao;
    ctx.prefix = nmp;
    tm = new TableModule(pshrdesc::desc(), ui->view, ctx, this);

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
    if (vrows.isEmpty())
        empty_row();
    tm->fill(vrows);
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

// ---------------------------------------------------------------------------
// Row buttons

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

bool pshr::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    QString error;
    const core::RezWrite r = core::wrAtribRez(flRez, element, QStringList(names.toList()), values, prNull, &error);
    if (r == core::RezWrite::Ok)
        return true;
    QMessageBox::information(this, QString(), core::rezWriteMessage(flRez, nmp, r, error));
    return false;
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
    tm->zeroResults(shr::resultNames().mid(0, 15), QString::fromUtf8(copyFailed), QString::fromUtf8(zeroFailed));
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

void pshr::on_pb_ras_clicked()
{
    tm->setCalculated(false);
    rasRows = tm->rows();
    rasRez = shr::calculate(rasRows);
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
    QVector<QString> names = shr::resultNames().toVector();
    if (!wrAtribRez(QStringLiteral("PSHR"), names, rasRez.values, 1)) {
        QMessageBox::information(this, QString(), QString::fromUtf8(writeFailed));
        return;
    }
    tm->setCalculated(true);
    write_xls();
    wrHtml();
}

QString pshr::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void pshr::write_xls()
{
    QString book;
    const core::SheetWrite w = core::writeModuleSheet(
        nob, ao, tper, god, pshrdesc::desc().sheetName, core::SheetHeader::Table,
        [this](QXlsx::Document &doc) { shr::fillSheet(doc, rasRows, rasRez); }, &book);
    if (w != core::SheetWrite::Ok)
        QMessageBox::information(this, QString(), core::sheetWriteMessage(w, book, pshrdesc::desc().sheetName));
}

void pshr::wrHtml()
{
    const shr::Page page = shr::reportPage(rasRows, rasRez, tper, god);
    HtmlView view(ao, nob, this);
    view.HtmlBody(page.title, page.caption, page.rows, QStringLiteral("html"));
    view.exec();
}

// ---------------------------------------------------------------------------
// Archive

void pshr::on_pshr_warh_clicked()
{
    if (!tm->archiveReady(dw1v.size()))
        return;
    const QString fl = core::archiveStem(nmpNom, god, tper);
    if (!TableModule::confirmArchiveReplace(fl + QStringLiteral(".xml")))
        return;
    wrToXMLArx(fl);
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
