#pragma once
// Losses in current-limiting reactors: the table of reactors of an
// enterprise, its calculation, results element PTR, archive, sheet "ТР",
// report page and the energy exchange workbook "enerptr.xlsx".
#include "PTR_ras.h"
#include "moduledialog.h"

namespace Ui { class ptr; }

class ptr : public ModuleDialog
{
    Q_OBJECT
public:
    ptr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptr() override;

    Ui::ptr *ui;
    reactor::Result rasRez; // the last calculation (sums sdw ... sdwmx5, snf)

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override
    {
        return rasRez = reactor::calculate(rows, tper, god);
    }
    void fillSheet(QXlsx::Document &doc) override { reactor::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return reactor::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_ptr_ras_clicked() { calculate(); }
    void on_wrToXlsx_clicked();
    void on_rdFromXlsx_clicked();
};
