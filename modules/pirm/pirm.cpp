/*
 * Dialog for the compensator table: it sets up the form and opens the table with clearOnFailedMove
 * set. GetFromPIRM reads one table row through irm::readRow, so its values match what the
 * calculation reads.
 */
#include "pirm.h"
#include "ui_pirm.h"

#include "pirm_desc.h"
#include "tablemodule.h"

pirm::pirm(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(pirmdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pirm)
{
    ui->setupUi(this);
    Options o;
    o.clearOnFailedMove = true; // nothing of the module's own to work on
    open(ui->view, ui->lb_nob, ui->pr, o);
}

pirm::~pirm()
{
    delete ui;
}

void pirm::GetFromPIRM(int i2, QString &tx, QString &unom2, QString &tip, int &tr, float &sn, float &wqg,
                       float &wqp, float &qm)
{
    QStringList row;
    // All ColumnCount cells of row i2 are read, in enum order, before conversion.
    for (int c = 0; c < irm::ColumnCount; ++c)
        row << tm->cellText(i2, c);
    const irm::RowInput r = irm::readRow(row);
    tx = r.tx;
    unom2 = r.unom2;
    tip = r.tip;
    tr = r.tr;
    sn = r.sn;
    wqg = r.wqg;
    wqp = r.wqp;
    qm = r.qm;
}
