#include "tavel.h"
#include "globals.h"

tavel::tavel(QWidget *parent) : QMainWindow(parent)
{
    ::core::initProcessGlobals();
    setWindowTitle(QStringLiteral("Программа ТАВЕЛ-Уч"));
}

tavel::~tavel() = default;
