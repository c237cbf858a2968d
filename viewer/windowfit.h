#pragma once
// Windows that fit the screen: a window larger than the screen's available
// area (the desktop less its panels) is made smaller and moved so that all of
// it, frame included, is on screen. Windows that fit are left as they are.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QObject;
class QWidget;

// Where a window frame of `frameSize` goes on `available`: at `wanted` (its
// top-left corner) where it fits, else moved just enough to fit; a frame
// larger than the area is made as large as the area.
QRect fitFrame(const QSize &frameSize, const QPoint &wanted, const QRect &available);

// The frame around a window's client area: the window's own once it has one,
// else that of another shown window, else a usual title bar and border.
QMargins windowFrameMargins(const QWidget *window);

// Sizes and moves `window` (its frame at `wanted`) into `available`.
void fitWindowInto(QWidget *window, const QRect &available, const QPoint &wanted);
// The same into the available area of the window's screen; a window that
// fits where it stands is not touched.
void fitWindowToScreen(QWidget *window);

// Makes every window of the application fit its screen as it is shown.
void installWindowFit(QObject *application);
