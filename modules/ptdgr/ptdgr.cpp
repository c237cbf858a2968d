#include "ptdgr.h"
#include "ui_ptdgr.h"

#include "core/katalog.h"
#include "ptdgr_desc.h"

static void initPtdgrResources()
{
    Q_INIT_RESOURCE(resources);
}

ptdgr::ptdgr(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(ptdgrdesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptdgr)
{
    initPtdgrResources();
    ui->setupUi(this);
    Options o;
    o.typeColumn = dgr::TIP;
    o.typeListErrorLead = dgr::listErrorLead();
    o.pageFirst = true; // the sheet is filled when the viewer is closed
    open(ui->view, ui->lb_nob, ui->pr, o);
}

ptdgr::~ptdgr()
{
    delete ui;
}

core::CalcResult ptdgr::calculateRows(const core::Rows &rows)
{
    ptdgr_row = rows.size();
    // The book is read once for the whole calculation.
    return rasRez = dgr::calculate(rows, tper, god, core::trBookLookup(QString::fromLatin1(core::katTrFileName)));
}
