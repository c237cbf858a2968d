/*
 * Cable-insulation dialog. It hides the sort indicator, opens the table in the module frame and
 * records the row count before each calculation and each sheet write. The last calculation is kept
 * in rasRez for the sheet and the page.
 */
#include "ptukl.h"
#include "ui_ptukl.h"

#include "ptukl_desc.h"
#include "tablemodule.h"

#include <QHeaderView>

ptukl::ptukl(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(ptukldesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptukl)
{
    ui->setupUi(this);
    // The table is sortable by a header click, but shows no sort until then.
    ui->view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    open(ui->view, ui->lb_nob, ui->pr);
    ui->tbLin->setText(QStringLiteral("Справочник линий"));
}

ptukl::~ptukl()
{
    delete ui;
}

core::CalcResult ptukl::calculateRows(const core::Rows &rows)
{
    ptukl_row = tm->rowCount();
    return rasRez = kl::calculate(rows, tper, god);
}

void ptukl::write_xls()
{
    // The row count is refreshed before the frame's sheet write runs.
    ptukl_row = tm->rowCount();
    ModuleDialog::write_xls();
}
