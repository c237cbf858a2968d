#pragma once
// Losses in shunt reactors: the table of reactor groups of an enterprise,
// its calculation, results element PSHR, archive, sheet "ШР" and report page.
#include "leveldialog.h"

namespace Ui { class pshr; }

class pshr : public LevelDialog
{
    Q_OBJECT
public:
    pshr(int nom, QString &nob, int god, int tper, QString &ao, QWidget *parent = nullptr);
    ~pshr() override;

    Ui::pshr *ui;

public slots:
    void on_pb_ras_clicked() { calculate(); }
    void on_pbNull_clicked() { zero(); }
    void on_pb_ins_clicked() { insertRow(); }
    void on_pb_del_clicked() { deleteRow(); }
    void on_pbDupl_clicked() { duplicateRow(); }
    void on_delAll_clicked() { deleteAll(); }
    void on_pshr_warh_clicked() { writeArchive(); }
    void on_pshr_rarh_clicked() { readArchive(); }
    void on_pshr_finished(int) { askSaveOnClose(); }
};
