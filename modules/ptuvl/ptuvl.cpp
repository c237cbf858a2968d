/*
 * Dialog of the insulator-leakage module: the frame is set up from the module description, and
 * each calculation keeps its table row count and its result for the sheet and the page.
 */
#include "ptuvl.h"
#include "ui_ptuvl.h"

#include "core/globals.h"
#include "ptuvl_desc.h"
#include "tablemodule.h"

ptuvl::ptuvl(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(ptuvldesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptuvl)
{
    ui->setupUi(this);
    open(ui->view, ui->lb_nob, ui->pr);
}

ptuvl::~ptuvl()
{
    delete ui;
}

core::CalcResult ptuvl::calculateRows(const core::Rows &rows)
{
    ptuvl_row = tm->rowCount();
    return rasRez = uvl::calculate(rows, tper, god, ptuvl_zona);
}
