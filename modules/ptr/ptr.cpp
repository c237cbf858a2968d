/*
 * Dialog for the reactor table: it hands ptrdesc::desc() and the session values to ModuleDialog,
 * sets up its form, and then opens with three of its widgets.
 */
#include "ptr.h"
#include "ui_ptr.h"

#include "ptr_desc.h"
#include "tablemodule.h"

ptr::ptr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(ptrdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptr)
{
    ui->setupUi(this);
    // open receives widgets from ui, so setupUi has to run first.
    open(ui->view, ui->lb_nob, ui->pr);
}

ptr::~ptr()
{
    delete ui;
}

// ---------------------------------------------------------------------------
// Energy exchange workbook

void ptr::on_wrToXlsx_clicked()
{
    tm->exportEnergy();
}

void ptr::on_rdFromXlsx_clicked()
{
    tm->importEnergy();
}
