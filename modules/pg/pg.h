#pragma once
// Energy spent on melting ice off overhead lines: the table of lines of an
// enterprise, its calculation, results element PG, archive, sheet "Пл.гол"
// and report page. Everything but the form and the calculation is the line
// frame's (lineframe.h).
#include "lineframe.h"

namespace Ui { class pg; }

class pg : public LineDialog
{
    Q_OBJECT
public:
    pg(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pg() override;

    Ui::pg *ui;
    int pg_row = 0; // table rows at the last fill or sheet write

    void write_xls();
    void wrHtml();

public slots:
    void on_pg_ras_clicked();
    void on_delAll_clicked();
    void on_tbLin_clicked();
    void on_pg_finished(int result);
};
