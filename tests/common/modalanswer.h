#pragma once
// Answers modal windows (message boxes, questions, modal dialogs) from a timer,
// so that a widget test never waits for a human. Every modal window that shows
// up is recorded; answers are taken from a queue in order. A modal window for
// which no answer is queued is recorded as unexpected and dismissed.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

struct ModalSeen {
    QString className;          // e.g. "QMessageBox", "pbc"
    QString title;              // window title
    QString text;               // message box text (empty for other dialogs)
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool expected = true;       // false when no answer was queued for it
};

class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswerer(QObject *parent = nullptr);
    ~ModalAnswerer() override;

    // The next modal message box gets this button pressed.
    ModalAnswerer &press(QMessageBox::StandardButton button);
    // The next modal window is handed to fn; fn must close it (accept, reject, done).
    ModalAnswerer &handle(std::function<void(QWidget *)> fn);
    // The next modal window is closed (Escape for message boxes, reject for dialogs).
    ModalAnswerer &dismiss();

    int pending() const { return m_queue.size(); }
    const QList<ModalSeen> &seen() const { return m_seen; }
    int unexpected() const;
    // Text of every message box seen, joined by "\n---\n" (for failure messages).
    QString summary() const;
    void clear() { m_seen.clear(); }

private slots:
    void poll();

private:
    QTimer m_timer;
    QList<std::function<void(QWidget *)>> m_queue;
    QList<ModalSeen> m_seen;
    // Windows already answered that are still on screen: a window is answered
    // once per showing, also when a box it opened closes before it does.
    QList<QPointer<QWidget>> m_answered;
};

// Closes a message box by the given standard button (or its escape path).
void clickMessageBoxButton(QWidget *w, QMessageBox::StandardButton button);
