#include "ptukl.h"
#include "ui_ptukl.h"

#include "PTUKL_ras.h"
#include "ptukl_desc.h"
#include "tablemodule.h"

#include <QHeaderView>

ptukl::ptukl(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : LineDialog(ptukldesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptukl)
{
    ui->setupUi(this);
    // The table is sortable by a header click, but shows no sort until then.
    ui->view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    openFrame(ui->view, ui->lb_nob, ui->pr);
    ui->tbLin->setText(QStringLiteral("Справочник линий"));
}

ptukl::~ptukl()
{
    delete ui;
}

void ptukl::on_pb_ras_clicked()
{
    ptukl_row = tm->rowCount();
    runLayoutCalculation([this](const core::Rows &rows) { return kl::calculate(rows, tper, god); }, kl::sheetLayout(),
                         kl::pageLayout());
}

void ptukl::write_xls()
{
    ptukl_row = tm->rowCount();
    writeLayoutSheet(kl::sheetLayout());
}

void ptukl::wrHtml()
{
    showLayoutPage(kl::pageLayout());
}

void ptukl::on_ptuklDelAll_clicked()
{
    deleteAll();
}

void ptukl::on_ptukl_finished(int)
{
    closingQuestion();
}

void ptukl::on_tbLin_clicked()
{
    openLineBook();
}
