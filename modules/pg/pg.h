#pragma once
// Energy spent on melting ice off overhead lines: the table of lines of an
// enterprise, its calculation, results element PG, archive, sheet "Пл.гол"
// and report page. Everything but the form and the calculation is the module
// frame's (moduledialog.h).
#include "PG_ras.h"
#include "moduledialog.h"

namespace Ui { class pg; }

class pg : public ModuleDialog
{
    Q_OBJECT
public:
    pg(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pg() override;

    Ui::pg *ui;
    int pg_row = 0;       // table rows at the last fill, calculation or sheet write
    line::Result rasRez; // the last calculation

    void write_xls();

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override { line::fillSheet(doc, ice::sheetLayout(), rasRows, rasRez); }
    core::ReportPage page() override { return line::reportPage(ice::pageLayout(), rasRows, rasRez, tper, god); }

public slots:
    void on_pg_ras_clicked() { calculate(); }
};
