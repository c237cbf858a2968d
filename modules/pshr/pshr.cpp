/*
 * Builds the shunt-reactor dialog from pshrdesc's description; the calculation, sheet and page go
 * to shr.
 */
#include "pshr.h"
#include "ui_pshr.h"

#include "pshr_desc.h"

pshr::pshr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(pshrdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pshr)
{
    ui->setupUi(this);
    open(ui->view, ui->lb_nob, ui->pr);
}

pshr::~pshr()
{
    delete ui;
}
