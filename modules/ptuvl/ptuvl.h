#pragma once
// Losses from leakage currents over the insulators of overhead lines: the
// table of line groups of an enterprise, its calculation, results element
// PTUVL, archive, sheet "Изол.ВЛ" and report page. Everything but the form
// and the calculation is the line frame's (lineframe.h).
#include "lineframe.h"

namespace Ui { class ptuvl; }

class ptuvl : public LineDialog
{
    Q_OBJECT
public:
    ptuvl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptuvl() override;

    Ui::ptuvl *ui;
    int ptuvl_row = 0; // table rows at the last calculation

    // Sheet "Изол.ВЛ" (saved) and report page of the last calculation, as
    // "Расчет" makes them.
    void write_xls();
    void wrHtml();

public slots:
    void on_ptuvl_ras_clicked();
    void on_ptuvlDelAll_clicked();
    void on_ptuvl_finished(int result);
};
