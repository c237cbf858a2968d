#pragma once
// Losses in instrument transformers, meters, HF-coupling devices, surge and
// valve arresters and substation wires and buses: the table of an enterprise,
// its calculation (PIT_ras), results element PIT, archive, sheet
// "ТТ,ТН,Сч и пр." and report page.
#include "PIT_ras.h"
#include "moduledialog.h"

namespace Ui { class pit; }

class pit : public ModuleDialog
{
    Q_OBJECT
public:
    pit(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pit() override;

    Ui::pit *ui;
    pitras::Result rasRez; // the last calculation (group values, ssn)
    QStringList ListHTML;  // report rows of the last page

    // One table row as the calculation and the sheet read it.
    void GetFromPIT(int row, QString &names, QString &tip, int &k1, QString &unz1s, QString &unom2);

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override
    {
        return rasRez = pitras::PIT_ras(rows, tper, god);
    }
    void fillSheet(QXlsx::Document &doc) override { pitras::fillSheet(doc, rasRows, rasRez); }
    core::ReportPage page() override;

public slots:
    void on_pit_ras_clicked() { calculate(); }
};
