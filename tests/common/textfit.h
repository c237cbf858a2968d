#pragma once
// Checks that a window shows every text of its buttons, labels, check boxes,
// group box titles, table headers and read-only line edits whole, in the
// fonts of this machine: each such widget must be at least as large as its
// text in its own font plus the margins its style draws around it, and no
// sibling stacked above it may cover it.
//
// Any dialog test can call it on its own window:
//
//     showForTextCheck(&dlg);
//     const QString bad = textsThatDoNotFit(&dlg);
//     QVERIFY2(bad.isEmpty(), bad.toUtf8().constData());

#include <QList>
#include <QString>

class QWidget;

struct ClippedText {
    QString widget;   // object name (class name when it has none)
    QString kind;     // "width", "height" or "covered by <sibling>"
    QString text;     // the text that does not fit
    int needed = 0;   // pixels the text needs with its margins
    int has = 0;      // pixels the widget gives it (0 when covered)
};

// Every text under `root` (root included) that its widget cuts. Only widgets
// visible within root are looked at: show the window first.
QList<ClippedText> clippedTexts(QWidget *root);

// The same as one message, one line per cut text; empty when all fit.
QString textsThatDoNotFit(QWidget *root);

// Gives the application the font a desktop session gives it, so that the
// offscreen platform measures texts as the program shows them. Call it
// before building the windows (showForTextCheck calls it too).
void useDesktopFont();

// Shows the window, waits until it is on screen and its layouts are set.
void showForTextCheck(QWidget *root);
