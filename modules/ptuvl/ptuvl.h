#pragma once
// Losses from leakage currents over the insulators of overhead lines: the
// table of line groups of an enterprise, its calculation, results element
// PTUVL, archive, sheet "Изол.ВЛ" and report page. Everything but the form
// and the calculation is the module frame's (moduledialog.h).
#include "PTUVL_ras.h"
#include "moduledialog.h"

namespace Ui { class ptuvl; }

class ptuvl : public ModuleDialog
{
    Q_OBJECT
public:
    ptuvl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptuvl() override;

    Ui::ptuvl *ui;
    int ptuvl_row = 0;    // table rows at the last calculation
    line::Result rasRez; // the last calculation

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override { line::fillSheet(doc, uvl::sheetLayout(), rasRows, rasRez); }
    core::ReportPage page() override { return line::reportPage(uvl::pageLayout(), rasRows, rasRez, tper, god); }

public slots:
    void on_ptuvl_ras_clicked() { calculate(); }
};
