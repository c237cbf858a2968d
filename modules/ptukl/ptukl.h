#pragma once
// Losses in the insulation of cable lines: the table of cable groups of an
// enterprise (voltage, section, summed length, days off), its calculation,
// results element PTUKL, archive, sheet "КЛ" and report page. Everything but
// the form and the calculation is the module frame's (moduledialog.h).
#include "PTUKL_ras.h"
#include "moduledialog.h"

namespace Ui { class ptukl; }

class ptukl : public ModuleDialog
{
    Q_OBJECT
public:
    ptukl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptukl() override;

    Ui::ptukl *ui;
    int ptukl_row = 0;    // table rows at the last calculation or sheet write
    line::Result rasRez; // the last calculation

    void write_xls();

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override { line::fillSheet(doc, kl::sheetLayout(), rasRows, rasRez); }
    core::ReportPage page() override { return line::reportPage(kl::pageLayout(), rasRows, rasRez, tper, god); }

public slots:
    void on_pb_ras_clicked() { calculate(); }
};
