#pragma once
// Losses in synchronous compensators and in generators run as compensators:
// the table of machines of an enterprise, its calculation, results element
// PIRM, archive, sheet "СК" and report page.
#include "PIRM_ras.h"
#include "moduledialog.h"

namespace Ui { class pirm; }

class pirm : public ModuleDialog
{
    Q_OBJECT
public:
    pirm(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pirm() override;

    Ui::pirm *ui;
    irm::Result rasRez; // the last calculation

    void GetFromPIRM(int i2, QString &tx, QString &unom2, QString &tip, int &tr, float &sn, float &wqg,
                     float &wqp, float &qm);

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override { return rasRez = irm::calculate(rows, tper); }
    void fillSheet(QXlsx::Document &doc) override { irm::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override { return irm::reportPage(rasRows, rasRez, tper, god); }

public slots:
    void on_pb_ras_clicked() { calculate(); }
};
