/*
 * Builds the dialog from the pbc description; the form is set up before open() receives its
 * widgets.
 */
#include "pbc.h"
#include "ui_pbc.h"

#include "pbc_desc.h"

pbc::pbc(int nom_, QString &nob_, int god_, int tper_, QString &ao1, QWidget *parent)
    : ModuleDialog(pbcdesc::desc(), nom_, nob_, god_, tper_, ao1, parent), ui(new Ui::pbc)
{
    ui->setupUi(this);
    open(ui->view, ui->nob_lb, ui->pr);
}

pbc::~pbc()
{
    delete ui;
}
