#pragma once
// Small helpers for driving the main window in tests.
#include "modalanswer.h"
#include "tavel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <functional>

template <class T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

inline QPushButton *button(QWidget *w, const char *name) { return child<QPushButton>(w, name); }

// Makes the enterprise named `name` current through the tree, as a click does.
inline bool chooseEnterprise(tavel &w, const QString &name)
{
    auto *tree = child<QTreeWidget>(&w, "tree");
    const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty())
        return false;
    tree->setCurrentItem(items.first());
    return true;
}

// Answers the next modal window of class D with `inspect` and rejects it;
// message boxes that come first are dismissed (and stay recorded). The reject
// comes from the event loop, so that a question the dialog asks on closing
// is answered like any other modal window.
template <class D>
void answerDialog(ModalAnswerer &ans, std::function<void(D *)> inspect)
{
    ans.handle([&ans, inspect](QWidget *w) {
        if (auto *d = qobject_cast<D *>(w)) {
            inspect(d);
            QTimer::singleShot(0, d, &QDialog::reject);
            return;
        }
        clickMessageBoxButton(w, QMessageBox::NoButton);
        answerDialog<D>(ans, inspect);
    });
}

// Copies every template file the build made into the working directory.
inline void copyAllTemplates()
{
    QDir src(QStringLiteral(TAVEL_TEMPLATES_DIR));
    for (const QString &f : src.entryList(QDir::Files))
        QFile::copy(src.filePath(f), QDir::current().filePath(f));
}

// Closes every modal dialog that shows up, also one shown before its exec()
// (which the window system does not know as modal, so ModalAnswerer cannot
// see it); `fn` sees each before it is closed.
class ModalCloser : public QObject
{
public:
    explicit ModalCloser(std::function<void(QDialog *)> fn) : m_fn(std::move(fn))
    {
        m_timer.setInterval(15);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<QDialog *>(top);
                if (d && d->isVisible() && d->isModal()) {
                    ++count;
                    m_fn(d);
                    clickMessageBoxButton(d, QMessageBox::NoButton);
                    return;
                }
            }
        });
        m_timer.start();
    }
    int count = 0;

private:
    std::function<void(QDialog *)> m_fn;
    QTimer m_timer;
};
