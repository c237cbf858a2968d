#pragma once
// The about box: names the program and shows its program line. Created once
// by the main window, shown on "Информация" without blocking, stays on top.
#include <QWidget>

#include "ui_cdlgaboutprg.h"

class CDlgAboutPrg : public QWidget, public Ui_CAboutProgramm
{
    Q_OBJECT
public:
    explicit CDlgAboutPrg(QWidget *parent = nullptr);
    ~CDlgAboutPrg() override;
};
