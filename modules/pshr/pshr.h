#pragma once
// Losses in shunt reactors: the table of reactor groups of an enterprise,
// its calculation, results element PSHR, archive, sheet "ШР" and report page.
#include "PSHR_ras.h"
#include "moduledialog.h"

namespace Ui { class pshr; }

class pshr : public ModuleDialog
{
    Q_OBJECT
public:
    pshr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pshr() override;

    Ui::pshr *ui;
    shr::Result rasRez; // the last calculation

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override { return rasRez = shr::calculate(rows); }
    void fillSheet(QXlsx::Document &doc) override { shr::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return shr::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_pb_ras_clicked() { calculate(); }
};
