#include "ptuvl.h"
#include "ui_ptuvl.h"

#include "PTUVL_ras.h"
#include "core/globals.h"
#include "ptuvl_desc.h"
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
    runLayoutCalculation([this](const core::Rows &rows) { return uvl::calculate(rows, tper, god, ptuvl_zona); },
                         uvl::sheetLayout(), uvl::pageLayout());
}

void ptuvl::write_xls()
{
    writeLayoutSheet(uvl::sheetLayout());
}

void ptuvl::wrHtml()
{
    showLayoutPage(uvl::pageLayout());
}

void ptuvl::on_ptuvlDelAll_clicked()
{
    deleteAll();
}

void ptuvl::on_ptuvl_finished(int)
{
    closingQuestion();
}
