#pragma once
// Losses in capacitor banks ("БСК") and static compensators ("СТК"): the
// table of devices of an enterprise, its calculation, results element PBC,
// archive, sheet "БСК" and report page.
#include "leveldialog.h"

namespace Ui { class pbc; }

class pbc : public LevelDialog
{
    Q_OBJECT
public:
    pbc(int nom, QString &nob, int god, int tper, QString &ao1, QWidget *parent = nullptr);
    ~pbc() override;

    Ui::pbc *ui;
    const QString &ao2 = ao; // the program title

public slots:
    void on_pb_pbc_ras_clicked() { calculate(); }
    void on_pbNull_clicked() { zero(); }
    void on_InsButton_clicked() { insertRow(); }
    void on_DelButton_clicked() { deleteRow(); }
    void on_pbDubl_clicked() { duplicateRow(); }
    void on_delAll_clicked() { deleteAll(); }
    void on_pbcWArx_clicked() { writeArchive(); }
    void on_pbcRArx_clicked() { readArchive(); }
    void on_pbc_finished(int) { askSaveOnClose(); }
};
