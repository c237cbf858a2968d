/*
 * The dialog of the instrument-transformer losses. It hands the module description to
 * ModuleDialog, which runs the table, calculation and archive. On top of that it adds only the
 * report page, which it also keeps in ListHTML, and a reader of one table row through tm.
 */
#include "pit.h"
#include "ui_pit.h"

#include "core/numbers.h"
#include "pit_desc.h"
#include "tablemodule.h"

pit::pit(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(pitdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::pit)
{
    ui->setupUi(this);
    Options o;
    o.clearOnFailedMove = true; // nothing of the module's own to work on
    open(ui->view, ui->lb_nob, ui->pr, o);
    // After the archive browser the status label is blank again.
    connect(ui->pb_rarh, &QPushButton::clicked, this, [this] { ui->pr->setText(QStringLiteral(" ")); });
}

pit::~pit()
{
    delete ui;
}

core::ReportPage pit::page()
{
    core::ReportPage p = pitras::reportPage(rasRows, rasRez, tper, god);
    // ListHTML is replaced each time page() runs, so it holds the rows of the last page built.
    ListHTML = p.rows;
    return p;
}

void pit::GetFromPIT(int row, QString &names, QString &tip, int &k1, QString &unz1s, QString &unom2)
{
    names = tm->cellText(row, pitras::NAMES);
    tip = tm->cellText(row, pitras::TIP);
    k1 = core::wholeNumber(tm->cellText(row, pitras::K));
    unz1s = tm->cellText(row, pitras::UNOM);
    unom2 = tm->cellText(row, pitras::UNOM2);
}
