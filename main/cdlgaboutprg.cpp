#include "cdlgaboutprg.h"

CDlgAboutPrg::CDlgAboutPrg(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // Few machines have the title's font, Arial: each puts a font of its own
    // in its place, and in some the two wrapped lines are taller (Noto Sans)
    // or become three. The label gets the height its lines need in the font
    // it got, and the program line moves down with it.
    ensurePolished();
    const int grow = label->heightForWidth(label->width()) - label->height();
    if (grow > 0) {
        label->resize(label->width(), label->height() + grow);
        LineInfo->move(LineInfo->x(), LineInfo->y() + grow);
        resize(width(), qMax(height(), LineInfo->geometry().bottom() + 1 + label->y()));
    }
    // A window of its own (it has no parent) that stays above the others.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    move(500, 220);
}

CDlgAboutPrg::~CDlgAboutPrg() = default;
