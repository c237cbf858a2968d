#pragma once
// Actual auxiliary consumption of the substations and the losses in their
// auxiliary transformers (ТСН): the table of transformers of an enterprise,
// its calculation, results element PTSNE, archive, sheet "ТСН", report page
// and the energy exchange workbook "enersne.xlsx".
#include "PTSNE_ras.h"
#include "moduledialog.h"

namespace Ui { class ptsne; }

class ptsne : public ModuleDialog
{
    Q_OBJECT
public:
    ptsne(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptsne() override;

    Ui::ptsne *ui;
    tsn::Result rasRez; // the last calculation

    // Energy exchange workbook.
    void rdTablwrXLSX();
    void rdXLSXwrTabl();

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override { tsn::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return tsn::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_ptsne_ras_clicked() { calculate(); }
    void on_wrW_clicked() { rdTablwrXLSX(); }
    void on_rdW_clicked() { rdXLSXwrTabl(); }
};
