#pragma once
// Catches the report viewer in a widget test: what it was given is kept and
// the viewer is closed. Tests that use it link the viewer library.
#include "htmlview.h"
#include "modalanswer.h"

#include <QString>

struct Page {
    bool shown = false;
    QString title, source, file;
};

// Queues the answer that captures and closes the report viewer (any other
// modal window in its place is dismissed).
inline void expectPage(ModalAnswerer &ans, Page &page)
{
    ans.handle([&page](QWidget *w) {
        if (auto *v = qobject_cast<HtmlView *>(w)) {
            page.shown = true;
            page.title = v->windowTitle();
            page.source = v->pageSource();
            page.file = v->pageFile();
        }
        clickMessageBoxButton(w, QMessageBox::NoButton);
    });
}
