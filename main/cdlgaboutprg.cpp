#include "cdlgaboutprg.h"

CDlgAboutPrg::CDlgAboutPrg(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // A window of its own (it has no parent) that stays above the others.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    move(500, 220);
}

CDlgAboutPrg::~CDlgAboutPrg() = default;
