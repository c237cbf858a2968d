/*
 * Dialog for the ice-melting table. It opens the module's table without a blank first row and
 * stretches the wire-set column. It hands calculation to ice::PG_ras, keeping pg_row at the row
 * count used.
 */
#include "pg.h"
#include "ui_pg.h"

#include "pg_desc.h"
#include "tablemodule.h"

#include <QHeaderView>

pg::pg(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(pgdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pg)
{
    ui->setupUi(this);
    Options o;
    o.blankFirst = false;
    open(ui->view, ui->lb_nob, ui->pr, o);
    ui->view->horizontalHeader()->setSectionResizeMode(pgdesc::UNOM, QHeaderView::Stretch);
    pg_row = tm->rowCount();
}

pg::~pg()
{
    delete ui;
}

core::CalcResult pg::calculateRows(const core::Rows &rows)
{
    pg_row = tm->rowCount();
    return rasRez = ice::PG_ras(rows, tper);
}

void pg::write_xls()
{
    // Before the base writes the sheet, pg_row takes the number of rows last calculated, not the
    // table's current count.
    pg_row = rasRows.size();
    ModuleDialog::write_xls();
}
