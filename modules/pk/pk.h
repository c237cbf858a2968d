#pragma once
// Corona losses of overhead lines of 110 to 330 kV: the table of line groups
// of an enterprise, its calculation, results element PK (nine attributes),
// archive, sheet "Корона" and report page. Everything but the form, the
// weather-share button and the calculation is the module frame's
// (moduledialog.h).
#include "PK_ras.h"
#include "moduledialog.h"

namespace Ui { class pk; }

class pk : public ModuleDialog
{
    Q_OBJECT
public:
    pk(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pk() override;

    Ui::pk *ui;
    int pk_row = 0; // table rows at the last fill, calculation or sheet write

    // The row last read by GetFromPK.
    QString name, konstr;
    double unom = 0, sf = 0, l = 0, td = 0, ts = 0, ti = 0;
    int nl = 0, otkl = 0;

    corona::Result pkRez; // the last calculation (single-precision sums)

    // Reads table row i2 (from 0) into the given places.
    void GetFromPK(int i2, QString &name, QString &konstr, double &unom, double &sf, double &l, int &nl, double &ts,
                   double &ti, double &td, int &otkl);
    void write_xls();

protected:
    core::CalcResult calculateRows(const core::Rows &rows) override;
    void fillSheet(QXlsx::Document &doc) override;
    core::ReportPage page() override { return corona::reportPage(rasRows, pkRez, tper, god); }

public slots:
    void on_pb_ras_clicked() { calculate(); }
    void on_pbInsAll_clicked();
};
