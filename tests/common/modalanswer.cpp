/*
 * A timer polls every 15 ms for a visible modal window not yet answered in its current showing,
 * records its class, title and, for message boxes, text and icon, then answers it. Answers queued
 * by press(), handle() and dismiss() are used in order, one per window; once the queue is empty,
 * windows are dismissed and marked unexpected. The answer runs on a later event-loop turn through
 * a guarded pointer, so a window destroyed before then is skipped.
 */
#include "modalanswer.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent)
{
    // Polling begins at construction, and the timer fires only while an event loop runs, such as
    // the nested loop of a modal exec().
    m_timer.setInterval(15);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer &ModalAnswerer::press(QMessageBox::StandardButton button)
{
    m_queue.append([button](QWidget *w) { clickMessageBoxButton(w, button); });
    return *this;
}

ModalAnswerer &ModalAnswerer::handle(std::function<void(QWidget *)> fn)
{
    m_queue.append(std::move(fn));
    return *this;
}

ModalAnswerer &ModalAnswerer::dismiss()
{
    m_queue.append([](QWidget *w) { clickMessageBoxButton(w, QMessageBox::NoButton); });
    return *this;
}

int ModalAnswerer::unexpected() const
{
    int n = 0;
    for (const ModalSeen &s : m_seen)
        if (!s.expected)
            ++n;
    return n;
}

QString ModalAnswerer::summary() const
{
    QStringList parts;
    for (const ModalSeen &s : m_seen)
        parts << QStringLiteral("[%1] '%2': %3%4").arg(s.className, s.title, s.text,
                                                     s.expected ? QString() : QStringLiteral(" (unexpected)"));
    return parts.join(QStringLiteral("\n---\n"));
}

// The window to answer: the active modal widget, or a visible modal dialog
// that was shown before exec() made it modal (activeModalWidget() misses those);
// never one answered before that is still on screen.
static QWidget *findModal(const QList<QPointer<QWidget>> &answered)
{
    // A window counts only when it is non-null, visible and not in the answered list.
    auto fresh = [&answered](QWidget *w) { return w && w->isVisible() && !answered.contains(w); };
    QWidget *w = QApplication::activeModalWidget();
    if (fresh(w))
        return w;
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (fresh(t) && (t->isModal() || t->windowModality() != Qt::NonModal))
            return t;
    }
    return nullptr;
}

void ModalAnswerer::poll()
{
    // Windows that were destroyed or hidden leave the list, so the same window shown again is
    // answered again.
    m_answered.erase(std::remove_if(m_answered.begin(), m_answered.end(),
                                    [](const QPointer<QWidget> &p) { return !p || !p->isVisible(); }),
                     m_answered.end());
    QWidget *w = findModal(m_answered);
    if (!w)
        return;
    m_answered.append(w);
    ModalSeen s;
    s.className = QString::fromLatin1(w->metaObject()->className());
    s.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        s.text = box->text();
        s.icon = box->icon();
    }
    // Set from the queue before the answer is taken, so only the windows that find it empty are
    // marked unexpected.
    s.expected = !m_queue.isEmpty();
    m_seen.append(s);
    std::function<void(QWidget *)> fn;
    if (m_queue.isEmpty())
        fn = [](QWidget *x) { clickMessageBoxButton(x, QMessageBox::NoButton); };
    else
        fn = m_queue.takeFirst();
    // Run the answer from the event loop, not from this slot: closing the
    // window may open another modal one (a question on closing), which this
    // timer must be free to answer.
    QPointer<QWidget> target(w);
    QTimer::singleShot(0, this, [target, fn]() {
        if (target)
            fn(target);
    });
}

void clickMessageBoxButton(QWidget *w, QMessageBox::StandardButton button)
{
    // Fallback order: the requested button, then the escape button, No, Ok and the default button,
    // with reject() when none exists; NoButton skips the first step, which is how dismiss() closes
    // a box.
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        QAbstractButton *b = nullptr;
        if (button != QMessageBox::NoButton)
            b = box->button(button);
        if (!b)
            b = box->escapeButton();
        if (!b)
            b = box->button(QMessageBox::No);
        if (!b)
            b = box->button(QMessageBox::Ok);
        if (!b)
            b = box->defaultButton();
        if (b) {
            b->click();
            return;
        }
        box->reject();
        return;
    }
    if (auto *dlg = qobject_cast<QDialog *>(w)) {
        dlg->reject();
        return;
    }
    w->close();
}
