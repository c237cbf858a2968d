/*
 * Dialog for the auxiliary-transformer table. It opens the table in the ModuleDialog frame, with
 * the type column's items taken from the transformer book. It runs tsn::calculate and hands the
 * energy workbook exchange to the table model.
 */
#include "ptsne.h"
#include "ui_ptsne.h"

#include "core/katalog.h"
#include "ptsne_desc.h"
#include "tablemodule.h"

static void initPtsneResources()
{
    Q_INIT_RESOURCE(resources);
}

ptsne::ptsne(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : ModuleDialog(ptsnedesc::desc(), nom_, nob_, god_, tper_, ao_, parent), ui(new Ui::ptsne)
{
    initPtsneResources();
    ui->setupUi(this);
    Options o;
    o.typeColumn = ptsnedesc::TIP;
    o.typeListErrorLead = QStringLiteral("Ошибка чтения справочника трансформаторов %1: ")
                              .arg(QString::fromLatin1(core::katTrFileName));
    open(ui->view, ui->lb_nob, ui->pr, o);
}

ptsne::~ptsne()
{
    delete ui;
}

core::CalcResult ptsne::calculateRows(const core::Rows &rows)
{
    // A new book look-up is made for every calculation, because a look-up keeps the book it read
    // at its first call. The result stays in rasRez for fillSheet and page.
    return rasRez = tsn::calculate(rows, tper, god, tsn::bookLookup(QString::fromLatin1(core::katTrFileName)));
}

void ptsne::rdTablwrXLSX()
{
    tm->exportEnergy();
}

void ptsne::rdXLSXwrTabl()
{
    tm->importEnergy();
}
