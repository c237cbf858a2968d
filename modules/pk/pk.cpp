/*
 * The corona dialog on the module frame. It is built from pkdesc's description, and it reads a
 * table row through corona::readRow. It fills the three weather-share columns of every row at
 * once, and it passes the calculation and the sheet fill to PK_ras. pkRez is set by calculateRows,
 * and fillSheet and page() then read it. pk_row is set again before each calculation, sheet fill
 * and sheet write.
 */
#include "pk.h"
#include "ui_pk.h"

#include "core/globals.h"
#include "pk_desc.h"
#include "tablemodule.h"

#include <QDoubleSpinBox>

pk::pk(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(pkdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pk)
{
    ui->setupUi(this);
    Options o;
    o.pageTopLevel = true; // the page after the sheet, in a viewer of its own
    open(ui->view, ui->lb_nob, ui->pr, o);
    // open() has already loaded the table, so pk_row starts as its row count.
    pk_row = tm->rowCount();
}

pk::~pk()
{
    delete ui;
}

// The cells are gathered in pkdesc::Col order, so readRow parses them the same way the calculation
// does. The output places take ts, ti, td in that order, which is not the column order TD, TS, TI.
void pk::GetFromPK(int i2, QString &name_, QString &konstr_, double &unom_, double &sf_, double &l_, int &nl_,
                   double &ts_, double &ti_, double &td_, int &otkl_)
{
    QStringList cells;
    for (int c = 0; c < pkdesc::ColumnCount; ++c)
        cells << tm->cellText(i2, c);
    const corona::RowData r = corona::readRow(cells);
    name_ = r.name;
    konstr_ = r.konstr;
    unom_ = r.unom;
    sf_ = r.sf;
    l_ = r.l;
    nl_ = r.nl;
    ts_ = r.ts;
    ti_ = r.ti;
    td_ = r.td;
    otkl_ = r.otkl;
}

void pk::on_pbInsAll_clicked()
{
    // Each spin value is written with one decimal, e.g. 12.34 becomes "12.3". Every row gets the
    // same three texts, replacing what was typed.
    const QString vl = QString::number(ui->dsVl->value(), 'f', 1);
    const QString sn = QString::number(ui->dsSn->value(), 'f', 1);
    const QString izm = QString::number(ui->dsIzm->value(), 'f', 1);
    for (int r = 0; r < tm->rowCount(); ++r) {
        tm->setCellText(r, pkdesc::TD, vl);
        tm->setCellText(r, pkdesc::TS, sn);
        tm->setCellText(r, pkdesc::TI, izm);
    }
}

core::CalcResult pk::calculateRows(const core::Rows &rows)
{
    // Before a calculation pk_row counts the table's rows, not the rows passed in.
    pk_row = tm->rowCount();
    pkRez = corona::PK_ras(rows, tper, god, pk_zona);
    return pkRez.base;
}

void pk::fillSheet(QXlsx::Document &doc)
{
    // Before a sheet fill or write, pk_row counts rasRows, the rows given to the sheet.
    pk_row = rasRows.size();
    corona::fillSheet(doc, rasRows, pkRez);
}

void pk::write_xls()
{
    pk_row = rasRows.size();
    ModuleDialog::write_xls();
}
