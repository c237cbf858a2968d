#include "pit.h"
#include "ui_pit.h"

#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "htmlview.h"
#include "pit_desc.h"
#include "tablemodule.h"

pit::pit(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::pit), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_)
{
    ui->setupUi(this);
    ui->lb_nob->setText(nob);
    ls_mes = core::periodNames();
    ui->pr->setText(QStringLiteral("  "));

    nmp = QStringLiteral("pit");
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
    tm = new TableModule(pitdesc::desc(), ui->view, ctx, this);

    if (!tm->moveLegacy()) {
        ui->view->setRowCount(0); // nothing of the module's own to work on
        return;
    }
    rdFromXML(nmpNom + QStringLiteral(".xml"));
    wrTabl();
    ui->pr->setText(QStringLiteral(" "));
}

pit::~pit()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Input table file and table

void pit::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void pit::empty_row()
{
    vrows << tm->defaultRow();
}

void pit::wrTabl()
{
    tm->fillOrDefault(vrows);
}

void pit::wrToXML(QString fl)
{
    flxml = fl + QStringLiteral(".xml");
    tm->saveInput(fl);
}

void pit::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

// ---------------------------------------------------------------------------
// Row buttons

void pit::on_pb_ins_clicked()
{
    tm->insertRow();
}

void pit::on_pb_del_clicked()
{
    tm->deleteRow();
}

void pit::on_pbDubl_clicked()
{
    tm->duplicateRow();
}

void pit::on_delAll_clicked()
{
    tm->deleteAll();
}

void pit::on_pitDelAll_clicked()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Calculation, results element, sheet and page

int pit::k_day()
{
    return core::k_day(tper, god);
}

double pit::round(double x, int n)
{
    return pitras::round(x, n);
}

void pit::on_pit_ras_clicked()
{
    flRez = rezNom + QStringLiteral(".xml");
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        rasRez = pitras::PIT_ras(rasRows, tper, god);
        dw1v = rasRez.dw1v;
        dwmn1v = rasRez.dwmn1v;
        dwmx1v = rasRez.dwmx1v;
        return core::CalcResult(rasRez);
    };
    road.fillSheet = [this](QXlsx::Document &doc) { pitras::fillSheet(doc, rasRows, rasRez); };
    road.page = [this] {
        core::ReportPage page = pitras::reportPage(rasRows, rasRez, tper, god);
        ListHTML = page.rows;
        return page;
    };
    tm->calculate(road);
}

void pit::on_pbNull_clicked()
{
    flRez = rezNom + QStringLiteral(".xml");
    tm->zeroResults();
}

void pit::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &pit::round);
}

void pit::GetFromPIT(int row, QString &names, QString &tip, int &k1, QString &unz1s, QString &unom2)
{
    names = tm->cellText(row, pitras::NAMES);
    tip = tm->cellText(row, pitras::TIP);
    k1 = core::wholeNumber(tm->cellText(row, pitras::K));
    unz1s = tm->cellText(row, pitras::UNOM);
    unom2 = tm->cellText(row, pitras::UNOM2);
}

QString pit::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

void pit::write_xls()
{
    QString book;
    const core::SheetWrite w =
        core::writeModuleSheet(nob, ao, tper, god, pitras::sheetName(), core::SheetHeader::Table,
                               [this](QXlsx::Document &doc) { pitras::fillSheet(doc, rasRows, rasRez); }, &book);
    if (w != core::SheetWrite::Ok)
        tm->info(core::sheetWriteMessage(w, book, pitras::sheetName()));
}

void pit::wrHtml()
{
    const core::ReportPage page = pitras::reportPage(rasRows, rasRez, tper, god);
    ListHTML = page.rows;
    HtmlView view(ao, nob, this);
    view.HtmlBody(page.title, page.caption, ListHTML, QStringLiteral("html"));
    view.exec(); // shown and run modally
}

// ---------------------------------------------------------------------------
// Archive

void pit::on_pb_warh_clicked()
{
    flRez = rezNom + QStringLiteral(".xml");
    tm->archive(&pit::round);
}

void pit::wrToXMLArx(QString fl)
{
    flRez = rezNom + QStringLiteral(".xml");
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &pit::round);
}

void pit::on_pb_rarh_clicked()
{
    tm->openArchiveBrowser();
    ui->pr->setText(QStringLiteral(" "));
}

// ---------------------------------------------------------------------------
// Closing

void pit::on_pit_finished(int)
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    ui->pr->setText(QStringLiteral(" "));
}
