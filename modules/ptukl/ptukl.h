#pragma once
// Losses in the insulation of cable lines: the table of cable groups of an
// enterprise (voltage, section, summed length, days off), its calculation,
// results element PTUKL, archive, sheet "КЛ" and report page. Everything but
// the form and the calculation is the line frame's (lineframe.h).
#include "lineframe.h"

namespace Ui { class ptukl; }

class ptukl : public LineDialog
{
    Q_OBJECT
public:
    ptukl(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~ptukl() override;

    Ui::ptukl *ui;
    int ptukl_row = 0; // table rows at the last calculation

    // Sheet "КЛ" (saved) and report page of the last calculation, as
    // "Расчет" makes them.
    void write_xls();
    void wrHtml();

public slots:
    void on_pb_ras_clicked();
    void on_ptuklDelAll_clicked();
    void on_ptukl_finished(int result);
    void on_tbLin_clicked();
};
