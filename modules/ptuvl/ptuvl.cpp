#include "ptuvl.h"
#include "ui_ptuvl.h"

#include "PTUVL_ras.h"
#include "core/globals.h"
#include "ptuvl_desc.h"
#include "htmlview.h"
#include "tablemodule.h"

ptuvl::ptuvl(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : LineDialog(ptuvldesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptuvl)
{
    ui->setupUi(this);
    openFrame(ui->view, ui->lb_nob, ui->pr);
}

ptuvl::~ptuvl()
{
    delete ui;
}

void ptuvl::on_ptuvl_ras_clicked()
{
    ptuvl_row = tm->rowCount();
    runCalculation([this](const core::Rows &rows) { return uvl::calculate(rows, tper, god, ptuvl_zona); },
                   [this](QXlsx::Document &doc) { fillSheet(doc); }, [this] { return page(); });
}

void ptuvl::fillSheet(QXlsx::Document &doc)
{
    line::fillSheet(doc, uvl::sheetLayout(), rasRows, rasRez);
}

core::ReportPage ptuvl::page() const
{
    return line::reportPage(uvl::pageLayout(), rasRows, rasRez, tper, god);
}

void ptuvl::write_xls()
{
    QString book;
    const core::SheetWrite w = line::writeSheet(uvl::sheetLayout(), nob, ao, tper, god, rasRows, rasRez, &book);
    if (w != core::SheetWrite::Ok)
        tm->info(core::sheetWriteMessage(w, book, uvl::sheetLayout().sheet));
}

void ptuvl::wrHtml()
{
    const core::ReportPage p = page();
    HtmlView view(ao, nob, this);
    view.HtmlBody(p.title, p.caption, p.rows, QStringLiteral("html"));
    view.exec(); // shown and run modally
}

void ptuvl::on_ptuvlDelAll_clicked()
{
    deleteAll();
}

void ptuvl::on_ptuvl_finished(int)
{
    closingQuestion();
}
