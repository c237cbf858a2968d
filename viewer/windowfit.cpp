/*
 * Keeps top-level windows inside the available area of their screen, frame included. fitFrame
 * clamps a frame rectangle into an area, and windowFrameMargins gives the frame thickness used to
 * turn a client size into a frame size and back. fitWindowInto and fitWindowToScreen use both to
 * resize and move a window. The WindowFit event filter, installed on the application, calls
 * fitWindowToScreen as each window other than a popup or tooltip is shown.
 */
#include "windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

QRect fitFrame(const QSize &frameSize, const QPoint &wanted, const QRect &available)
{
    const QSize size = frameSize.boundedTo(available.size());
    // QRect::right() is inclusive, hence the +1: with an area from x 0 to 1919 and a width of 800,
    // a wanted x of 1500 becomes min(1500, 1120) = 1120, and a negative x is raised to 0.
    const int x = std::max(available.left(), std::min(wanted.x(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(), std::min(wanted.y(), available.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

QMargins windowFrameMargins(const QWidget *window)
{
    auto marginsOf = [](const QWidget *w) -> QMargins {
        if (!w || !w->isVisible() || !w->windowHandle())
            return QMargins();
        return w->windowHandle()->frameMargins();
    };
    QMargins m = marginsOf(window);
    // Null margins mean no frame is known yet, for example a window not shown or without a native
    // handle, so the other shown windows are asked next.
    if (!m.isNull())
        return m;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == window)
            continue;
        m = marginsOf(top);
        if (!m.isNull())
            return m;
    }
    // No window shows its frame yet (or the platform draws none): a usual
    // title bar and border, so that the frame stays on screen too.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal"))
        return QMargins();
    // A guess at a common decoration, used only so that the fitted frame, title bar included,
    // still lands inside the area.
    return QMargins(4, 30, 4, 4);
}

void fitWindowInto(QWidget *window, const QRect &available, const QPoint &wanted)
{
    const QMargins m = windowFrameMargins(window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    const QSize least = window->minimumSize();
    const QRect frame = fitFrame(window->size() + extra, wanted, available);
    // The client size is never taken below the window's minimum size, so a window whose minimum is
    // larger than the area can still reach past it.
    const QSize client = (frame.size() - extra).expandedTo(least);
    if (client != window->size())
        window->resize(client);
    // move() places the frame's corner.
    if (window->pos() != frame.topLeft())
        window->move(frame.topLeft());
}

static QRect availableFor(const QWidget *window)
{
    QScreen *screen = window->screen();
    // screen() can be null before the window is placed; the screen under the frame's centre is
    // tried next, then the primary screen.
    if (!screen)
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fitWindowToScreen(QWidget *window)
{
    const QRect available = availableFor(window);
    if (available.isEmpty())
        return;
    const QMargins m = windowFrameMargins(window);
    const QRect frame(window->pos(), window->size() + QSize(m.left() + m.right(), m.top() + m.bottom()));
    // The window is touched only when its frame reaches outside the area, and it is fitted from
    // where it stands now.
    if (!available.contains(frame))
        fitWindowInto(window, available, window->pos());
}

namespace {
class WindowFit : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                fitWindowToScreen(w);
        }
        // Returning false lets the Show event go on to the window unchanged; the filter only
        // reacts to it.
        return false;
    }
};
} // namespace

void installWindowFit(QObject *application)
{
    application->installEventFilter(new WindowFit(application));
}
