#pragma once
// No-load losses in the transformers of arc-suppression reactors: the table
// of transformer groups of an enterprise with their types from the
// transformer reference book, its calculation, results element PTDGR,
// archive, report page and sheet "Дуг.Р".
#include "PTDGR_ras.h"
#include "moduledialog.h"

namespace Ui { class ptdgr; }

class ptdgr : public ModuleDialog
{
    Q_OBJECT
public:
    ptdgr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptdgr() override;

    Ui::ptdgr *ui;
    int ptdgr_row = 0;  // rows of the last calculation
    dgr::Result rasRez; // the last calculation (sums sdw ... sdwmx5, ssk)

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override { dgr::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return dgr::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_dgr_ras_clicked() { calculate(); }
};
