#include "pg.h"
#include "ui_pg.h"

#include "PG_ras.h"
#include "pg_desc.h"
#include "tablemodule.h"

#include <QHeaderView>

pg::pg(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : LineDialog(pgdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pg)
{
    ui->setupUi(this);
    openFrame(ui->view, ui->lb_nob, ui->pr, false);
    ui->view->horizontalHeader()->setSectionResizeMode(pgdesc::UNOM, QHeaderView::Stretch);
    pg_row = tm->rowCount();
}

pg::~pg()
{
    delete ui;
}

void pg::on_pg_ras_clicked()
{
    pg_row = tm->rowCount();
    runLayoutCalculation([this](const core::Rows &rows) { return ice::PG_ras(rows, tper); }, ice::sheetLayout(),
                         ice::pageLayout());
}

void pg::write_xls()
{
    pg_row = rasRows.size();
    writeLayoutSheet(ice::sheetLayout());
}

void pg::wrHtml()
{
    showLayoutPage(ice::pageLayout());
}

void pg::on_delAll_clicked()
{
    deleteAll();
}

void pg::on_tbLin_clicked()
{
    openLineBook();
}

void pg::on_pg_finished(int)
{
    closingQuestion();
}
