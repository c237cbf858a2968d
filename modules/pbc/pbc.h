#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// table of devices of an enterprise, its calculation, results element PBC,
// archive, sheet "БСК" and report page.
#include "PBC_ras.h"
#include "moduledialog.h"

namespace Ui { class pbc; }

class pbc : public ModuleDialog
{
    Q_OBJECT
public:
    pbc(int nom, QString &nob, int god, int tper, QString &ao1, QWidget *parent = nullptr);
    ~pbc() override;

    Ui::pbc *ui;
    const QString &ao2 = ao; // the program title
    bsk::Result rasRez;      // the last calculation

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override { return rasRez = bsk::calculate(rows); }
    void fillSheet(QXlsx::Document &doc) override { bsk::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return bsk::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_pb_pbc_ras_clicked() { calculate(); }
};
