#include "htmlview.h"
#include "ui_htmlview.h"

#include "core/fileerror.h"
#include "core/globals.h"
#include "core/htmlrows.h"
#include "core/reportbook.h"
#include "core/textio.h"
#include "core/xmlguard.h"
#include "pagegrid.h"
#include "pageprinter.h"
#include "pagetable.h"
#include "windowfit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLayout>
#include <QPaintEngine>
#include <QToolBar>
#include <QTemporaryFile>
#include <QProgressDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

// The viewer's icons live in the resources of this library.
static void initViewerResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// Longest file name (in bytes) the usual Linux file systems take.
const int kMaxNameBytes = 255;

// The report title made into a plain file name of the working directory:
// no separator, no NUL, no leading "..", and short enough for the file system.
QString safeStem(const QString &title, bool utf8Names)
{
    QString stem = title;
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    stem.replace(QLatin1Char('\\'), QLatin1Char('_'));
    stem.replace(QChar(0), QLatin1Char('_'));
    if (stem.startsWith(QLatin1String("..")))
        stem.replace(0, 2, QStringLiteral("__"));
    const QString ext = QStringLiteral(".html");
    auto bytes = [&](const QString &s) {
        return utf8Names ? (s + ext).toUtf8().size() : (s + ext).toLocal8Bit().size();
    };
    while (!stem.isEmpty() && bytes(stem) > kMaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.at(stem.size() - 1).isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

const char *const kHead[] = {
    "<meta name='qrichtext' content='1' />\n",
    "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8' />\n",
    "<style type='text/css'>p, li { white-space: pre-wrap; } </style>\n",
    "</head>\n",
    "<body>\n",
};

const char *const kBodyStyle =
    "<body style = 'font-size:11pt; font-weight:400; font-style:normal; text-decoration:none; "
    "background-color: #FFFFDF'>\n";

// The UTF-8 bytes of a page of many rows, made piece by piece without the
// whole page as text: headings, table start, rows, end.
QByteArray utf8Page(const QString &headings, const QString &start, const QStringList &rows, const QString &end)
{
    qint64 size = headings.size() + start.size() + end.size();
    for (const QString &r : rows)
        size += r.size();
    QByteArray bytes;
    bytes.reserve(int(std::min<qint64>(size * 2, std::numeric_limits<int>::max() / 2)));
    QString chunk;
    chunk.reserve(1 << 16);
    auto flush = [&](bool all) {
        // A pair of surrogates stays together.
        QChar keep;
        if (!all && !chunk.isEmpty() && chunk.at(chunk.size() - 1).isHighSurrogate()) {
            keep = chunk.at(chunk.size() - 1);
            chunk.chop(1);
        }
        bytes += chunk.toUtf8();
        chunk.resize(0);
        if (!keep.isNull())
            chunk += keep;
    };
    auto add = [&](const QString &piece) {
        chunk += piece;
        if (chunk.size() >= (1 << 16) - 512)
            flush(false);
    };
    add(headings);
    add(start);
    for (const QString &r : rows)
        add(r);
    add(end);
    flush(true);
    return bytes;
}

// A long table's print shows its progress from the start: it takes a
// good part of a second and more.
const int kPrintProgressAfterMs = 0;

// The preview window: as wide as its whole toolbar (and at least as wide as
// a portrait page at the window's height asks for), as high as the screen's
// free area, inside that area.
void sizePreview(QDialog *preview, const QRect &available)
{
    if (available.isEmpty())
        return;
    preview->ensurePolished();
    if (preview->layout())
        preview->layout()->activate();
    int wide = preview->sizeHint().width();
    if (auto *bar = preview->findChild<QToolBar *>()) {
        // The toolbar's own frame and the margins of what holds it.
        int around = 0;
        for (QWidget *w = bar->parentWidget(); w && w != preview->parentWidget(); w = w->parentWidget())
            if (w->layout()) {
                const QMargins m = w->layout()->contentsMargins();
                around += m.left() + m.right();
            }
        wide = std::max(wide, bar->sizeHint().width() + around + 8);
    }
    const QMargins frame = windowFrameMargins(preview);
    const int high = available.height() - frame.top() - frame.bottom();
    const QSize size(std::max(wide, high * 3 / 4), high);
    preview->resize(size);
    const int frameWidth = size.width() + frame.left() + frame.right();
    fitWindowInto(preview, available, QPoint(available.center().x() - frameWidth / 2, available.top()));
}

} // namespace

HtmlView::HtmlView(QString &ao, QString &nob_, QWidget *parent)
    : QDialog(parent), ui(new Ui::HtmlView), aoEnergo(ao), nob(nob_)
{
    init();
}

HtmlView::HtmlView(const QString &ao, const QString &nob_, QWidget *parent)
    : QDialog(parent), ui(new Ui::HtmlView), aoEnergo(ao), nob(nob_)
{
    init();
}

void HtmlView::init()
{
    initViewerResources();
    ui->setupUi(this);
    connect(ui->ActNext, &QPushButton::clicked, this, &HtmlView::OnActNextClick);
    connect(ui->ActPrev, &QPushButton::clicked, this, &HtmlView::OnActPrevClick);
    connect(ui->PreviewButton, &QPushButton::clicked, this, &HtmlView::OnPrintPreviewClick);
    // Enter in the search line looks for the next match.
    connect(ui->ValueFind, &QLineEdit::returnPressed, this, [this] { FindTextInEditor(false); });
    // Every report shows the viewer and then runs it with exec(): being modal
    // from the start, it is the active modal window from the first show().
    setModal(true);
    move(20, 20);
    // The text field and the table follow the window's size; a window larger
    // than the screen's free area is made to fit it.
    ui->textEdit->installEventFilter(this);
    connect(ui->textEdit, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_selfMove)
            m_inTable = false;
    });
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fitWindowInto(this, screen->availableGeometry(), pos());
}

HtmlView::~HtmlView()
{
    finishWrite(parentWidget());
    delete ui;
}

QString HtmlView::GetCrossFilePath(const QString &name)
{
    // A working folder that has gone away has no path: the bare name then
    // fails to open like any file of that folder, and the page is never
    // written at the root instead.
    const QString dir = QDir::currentPath();
    if (dir.isEmpty())
        return core::diskName(name);
    return QStringLiteral("%1/%2").arg(dir, core::diskName(name));
}

QString HtmlView::pageFileName(const QString &zag)
{
    const bool utf8Names = (os == QLatin1String("linux"));
    const QString name = safeStem(zag, utf8Names) + QStringLiteral(".html");
    return utf8Names ? GetCrossFilePath(name) : name;
}

void HtmlView::HtmlBody(QString zag, QString period, QStringList pTasklist, QString tip)
{
    const QString ts = stamp();
    const QString title = core::htmlEscape(zag);
    QString page;
    page += QStringLiteral("<html>\n<head>\n");
    page += QStringLiteral("<title>") + title + QStringLiteral("</title>\n");
    for (const char *piece : kHead)
        page += QString::fromUtf8(piece);
    page += QStringLiteral("<caption><h2 align = 'center'>") + title + QStringLiteral("<br>")
            + core::htmlEscape(nob) + QLatin1Char(' ') + core::htmlEscape(aoEnergo) + QStringLiteral(" (") + ts
            + QStringLiteral(")</h2>\n");
    if (!period.isEmpty())
        page += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + core::htmlEscape(period)
                + QStringLiteral("</h2>\n");
    page += QString::fromUtf8(kBodyStyle);
    const QString start = QStringLiteral("<table border='1' bgcolor='#DEECFC' align='center' width='100%' "
                                         "cellspacing='0' cellpadding ='2'>\n<tr>\n");
    const QString end = QStringLiteral("</body>\n</html>\n");
    // The writer makes the page text and writes it while the page is shown.
    const QString headings = page;
    startWrite(zag, [headings, start, pTasklist, end] { return utf8Page(headings, start, pTasklist, end); });
    if (tip == QLatin1String("html")) {
        // The table read from the rows themselves (no list of the page's
        // pieces made for it): a long one is shown without the page text.
        // A page asking for spans beyond what the reader takes goes to the
        // table view at any length: the text document would take them as
        // they are.
        PageGrid grid;
        if (grid.read(start, pTasklist, end) && (grid.rows() > m_tableFrom || grid.oversizedSpans())) {
            showLongPage(zag, headings, std::move(grid));
            return;
        }
    }
    page += start;
    page += pTasklist.join(QString());
    page += end;
    showPage(zag, page, tip);
}

void HtmlView::HtmlBody3(QString zag, QString period, QStringList htmlBD1, QStringList htmlBD2, QString tip)
{
    const QString ts = stamp();
    const QString title = core::htmlEscape(zag);
    const QString table = QStringLiteral(
        "<table border='1' bgcolor='#DEECFC' align='center' width='80%' cellspacing='0' cellpadding ='2'>\n");
    QString page;
    page += QStringLiteral("<html>\n<head>\n");
    page += QStringLiteral("<title>") + title + QStringLiteral("</title>\n");
    for (const char *piece : kHead)
        page += QString::fromUtf8(piece);
    page += QStringLiteral("<caption><h1 align = 'center'>Программа расчета потерь электроэнергии в оборудовании "
                           "сетей и подстанций ТАВЕЛ-ст</h1>\n");
    page += QStringLiteral("<caption><h2 align = 'center'>") + title + QStringLiteral("<br>")
            + core::htmlEscape(aoEnergo) + QStringLiteral(" (") + ts + QStringLiteral(")</h2>\n");
    if (!period.isEmpty())
        page += QStringLiteral("<caption><h2 align = 'center'>Расчетный период: ") + core::htmlEscape(period)
                + QStringLiteral("</h2>\n");
    page += QString::fromUtf8(kBodyStyle);
    page += table + QStringLiteral("<tr>\n") + htmlBD1.join(QString()) + QStringLiteral("</table>\n");
    page += table + htmlBD2.join(QString()) + QStringLiteral("</table>\n");
    page += QStringLiteral("</body>\n</html>\n");
    startWrite(zag, [page] { return page.toUtf8(); });
    showPage(zag, page, tip);
}

// ---------------------------------------------------------------------------
// The page file

// The write running in its worker thread and what came of it.
struct PageWrite {
    std::thread thread;
    QString path, shownName;
    QByteArray bytes; // the page's UTF-8 text, once the worker has it
    bool ok = false;
    QString error;
    bool reported = false;
};

// The worker makes the page text (when it is not made yet), its UTF-8 bytes,
// and writes them whole under a temporary name, syncs and renames.
void HtmlView::startWrite(const QString &zag, std::function<QByteArray()> makePage)
{
    finishWrite(this);
    m_write.reset(new PageWrite);
    m_write->path = pageFileName(zag);
    m_write->shownName = safeStem(zag, os == QLatin1String("linux")) + QStringLiteral(".html");
    PageWrite *w = m_write.get();
    w->thread = std::thread([this, w, makePage] {
        w->bytes = makePage();
        w->ok = core::saveFileAtomic(w->path, w->bytes, &w->error);
        QMetaObject::invokeMethod(this, [this] { finishWrite(this); }, Qt::QueuedConnection);
    });
}

void HtmlView::joinWrite() const
{
    if (m_write && m_write->thread.joinable()) {
        m_write->thread.join();
    }
}

// Waits for the writer; a page that could not be written is reported once
// (at once when the writer is done, or when the viewer closes before).
void HtmlView::finishWrite(QWidget *reportTo)
{
    if (!m_write)
        return;
    joinWrite();
    if (m_write->ok || m_write->reported)
        return;
    m_write->reported = true;
    QMessageBox::warning(reportTo, QStringLiteral("Ошибка"),
                         core::withReason(QStringLiteral("Не удалось записать страницу отчета \"%1\" в рабочую папку.")
                                              .arg(m_write->shownName),
                                          m_write->error));
}

QString HtmlView::pageFile() const
{
    joinWrite();
    return m_write && m_write->ok ? m_write->path : QString();
}

QString HtmlView::pageSource() const
{
    joinWrite();
    if (htmlSource.isNull() && m_write)
        htmlSource = QString::fromUtf8(m_write->bytes); // read back from what was written
    return htmlSource;
}

// ---------------------------------------------------------------------------
// Showing the page

void HtmlView::beginPage(const QString &zag, bool table)
{
    setWindowTitle(zag);
    if (!document) {
        document = new QTextDocument(this);
        showTable(table);
        fitTextField();
        ui->textEdit->setDocument(document);
    } else {
        showTable(table);
    }
    m_inTable = false;
    m_cell = -1;
}

// A page shown as rich text (or as its source): shown from the text the file
// receives, so what is shown is what the page holds and the first paint does
// not wait for the disk.
void HtmlView::showPage(const QString &zag, const QString &page, const QString &tip)
{
    beginPage(zag, false);
    htmlSource = page;
    if (tip == QLatin1String("html"))
        document->setHtml(page);
    else
        document->setPlainText(page);
    selectInText(QTextCursor(document)); // searches start at the top
}

// A long page: its headings in the text field, its table in the table view.
void HtmlView::showLongPage(const QString &zag, const QString &headings, PageGrid grid)
{
    beginPage(zag, true);
    htmlSource.clear(); // the writer has it
    // The headings in the page's own styles.
    document->setHtml(headings + QStringLiteral("</body>\n</html>\n"));
    auto *model = new PageTableModel(std::move(grid), m_table->font(), m_table);
    m_table->setPage(model);
    if (m_model)
        m_model->deleteLater();
    m_model = model;
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_selfMove || !current.isValid())
                    return;
                m_inTable = true;
                m_cell = m_model->grid().cellAt(current.row(), current.column());
                m_matchStart = m_matchLength = 0;
                m_table->setMatch(-1, 0, 0);
            });
    fitHeadings();
    selectInText(QTextCursor(document)); // searches start at the top
}

// The table view below the text field, or the text field alone.
void HtmlView::showTable(bool on)
{
    QTextEdit *edit = ui->textEdit;
    if (on && !m_table) {
        m_table = new PageTableView(this);
        QPalette pal = m_table->palette();
        pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xDF));
        m_table->setPalette(pal);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_table, 1);
    }
    if (m_table)
        m_table->setVisible(on);
    if (!on && m_model) {
        m_table->setModel(nullptr);
        m_model->deleteLater();
        m_model = nullptr;
    }
    edit->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    edit->setSizePolicy(QSizePolicy::Expanding, on ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    if (!on) {
        edit->setMinimumHeight(0);
        edit->setMaximumHeight(3000);
    }
}

// Above a table the text field is as high as its headings (at most a third
// of the window).
void HtmlView::fitHeadings()
{
    if (!m_table || !m_table->isVisibleTo(this) || !document)
        return;
    QTextEdit *edit = ui->textEdit;
    document->setTextWidth(edit->viewport()->width());
    const int frame = 2 * edit->frameWidth();
    const int h = int(std::ceil(document->size().height())) + frame + 2;
    const int most = std::max(40, height() / 3);
    const int want = std::min(h, most);
    if (edit->height() != want || edit->minimumHeight() != want)
        edit->setFixedHeight(want);
}

bool HtmlView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->textEdit && event->type() == QEvent::Resize && m_table && m_table->isVisibleTo(this)) {
        const auto *r = static_cast<QResizeEvent *>(event);
        if (r->size().width() != r->oldSize().width())
            QMetaObject::invokeMethod(this, [this] { fitHeadings(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void HtmlView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        fitWindowToScreen(this);
    }
}

// The text field takes its final size before it gets its document, and its
// vertical scroll bar is always there: a long report is then laid out once,
// not again on showing and when the scroll bar appears.
void HtmlView::fitTextField()
{
    QTextEdit *edit = ui->textEdit;
    if (edit->isVisible())
        return;
    if (layout())
        layout()->activate();
    QResizeEvent resize(edit->size(), QSize());
    QCoreApplication::sendEvent(edit, &resize);
    edit->setAttribute(Qt::WA_PendingResizeEvent, false);
    edit->viewport()->setAttribute(Qt::WA_PendingResizeEvent, false);
}

// ---------------------------------------------------------------------------
// Search

void HtmlView::selectInText(const QTextCursor &c)
{
    m_selfMove = true;
    ui->textEdit->setTextCursor(c);
    m_selfMove = false;
}

void HtmlView::FindTextInEditor(bool backward)
{
    const QString text = ui->ValueFind->text();
    if (!document || text.isEmpty())
        return;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (!m_model || !m_inTable) {
        const QTextCursor found = document->find(text, ui->textEdit->textCursor(), flags);
        if (!found.isNull()) {
            selectInText(found);
            m_inTable = false;
            return;
        }
        // The table follows the headings.
        if (m_model && !backward)
            findInTable(text, false, 0, 0);
        return;
    }
    const int from = backward ? m_matchStart - 1 : m_matchStart + m_matchLength;
    if (findInTable(text, backward, m_cell, from) || !backward)
        return;
    // Back from the top of the table into the headings.
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    const QTextCursor found = document->find(text, end, flags);
    if (found.isNull())
        return;
    m_selfMove = true;
    m_table->clearSelection();
    m_table->setCurrentIndex(QModelIndex());
    m_table->setMatch(-1, 0, 0);
    m_selfMove = false;
    selectInText(found);
    m_inTable = false;
}

// The next (or previous) match from position `from` of cell `cell` on, in
// the order of the page; selects its cell.
bool HtmlView::findInTable(const QString &text, bool backward, int cell, int from)
{
    const QVector<PageCell> &cells = m_model->grid().cells();
    int at = -1, found = -1;
    if (!backward) {
        for (int i = std::max(0, cell); i < cells.size(); ++i) {
            at = cells.at(i).text.indexOf(text, i == cell ? from : 0, Qt::CaseInsensitive);
            if (at >= 0) {
                found = i;
                break;
            }
        }
    } else {
        for (int i = std::min(cell, int(cells.size()) - 1); i >= 0; --i) {
            if (i == cell && from < 0)
                continue;
            at = cells.at(i).text.lastIndexOf(text, i == cell ? from : -1, Qt::CaseInsensitive);
            if (at >= 0) {
                found = i;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    m_inTable = true;
    m_cell = found;
    m_matchStart = at;
    m_matchLength = text.size();
    QTextCursor c = ui->textEdit->textCursor();
    if (c.hasSelection()) {
        c.clearSelection();
        selectInText(c);
    }
    const QModelIndex index = m_model->indexOfCell(found);
    const PageCell &hit = cells.at(found);
    m_table->ensureRowsFitted(hit.row, hit.row + hit.rowSpan); // its height known before it is scrolled to
    m_selfMove = true;
    m_table->setCurrentIndex(index);
    m_table->setMatch(found, at, text.size());
    // The whole cell (all its rows and columns) in view.
    m_table->scrollTo(index);
    m_selfMove = false;
    return true;
}

void HtmlView::OnActNextClick(bool)
{
    FindTextInEditor(false);
}

void HtmlView::OnActPrevClick(bool)
{
    FindTextInEditor(true);
}

// ---------------------------------------------------------------------------
// Printing

// What is shown as rich text: the text field's content.
QTextDocument *HtmlView::makePrintDocument() const
{
    auto *doc = new QTextDocument;
    doc->setHtml(ui->textEdit->toHtml());
    return doc;
}

// A long page's table page by page, with a progress window; the program
// answers between the pages, and the window's button stops the printing.
bool HtmlView::printTable(QPrinter *printer)
{
    std::unique_ptr<PagePrinter> own;
    PagePrinter *table = m_pagePrinter;
    if (!table) {
        own.reset(new PagePrinter(m_model->grid(), document, m_table->font()));
        table = own.get();
    }
    // Over the preview when it asks, else over the viewer.
    QWidget *over = QApplication::activeModalWidget();
    QProgressDialog progress(over && over->isVisible() ? over : this);
    progress.setWindowTitle(QStringLiteral("Печать"));
    progress.setLabelText(QStringLiteral("Разметка страниц…"));
    progress.setCancelButtonText(QStringLiteral("Отмена"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0);
    progress.setMinimumDuration(kPrintProgressAfterMs);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const PagePrinter::Result result = table->print(printer, [&progress](int done, int total) {
        if (total > 0) {
            if (progress.maximum() != total)
                progress.setRange(0, total);
            progress.setLabelText(QStringLiteral("Подготовлено страниц: %1 из %2").arg(done).arg(total));
            progress.setValue(done);
        }
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    QGuiApplication::restoreOverrideCursor();
    m_printStopped = result == PagePrinter::Result::Stopped;
    return result == PagePrinter::Result::Printed;
}

bool HtmlView::printDocument(QPrinter *printer)
{
    m_printStopped = false;
    if (!document || m_printing)
        return false;
    m_printing = true;
    // A PDF file is made under a temporary name and put in place whole.
    const bool preview = printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
    const QString target = printer->outputFormat() == QPrinter::PdfFormat && !preview ? printer->outputFileName()
                                                                                      : QString();
    std::unique_ptr<QTemporaryFile> temp;
    if (!target.isEmpty()) {
        temp.reset(new QTemporaryFile(QDir::tempPath() + QStringLiteral("/tavel-print-XXXXXX.pdf")));
        if (!temp->open()) {
            const int err = errno;
            m_printing = false;
            const QString why = core::failureReason(QDir::tempPath() + QStringLiteral("/tavel-print.pdf"),
                                                    core::FileOp::Write, err, temp->error());
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 core::withReason(QStringLiteral("Не удалось записать файл \"%1\".")
                                                      .arg(QDir::toNativeSeparators(target)),
                                                  QStringLiteral("не создан временный файл: ") + why));
            return false;
        }
        temp->close();
        printer->setOutputFileName(temp->fileName());
    }
    bool ok;
    if (m_model) {
        ok = printTable(printer);
    } else {
        std::unique_ptr<QTextDocument> doc(makePrintDocument());
        doc->print(printer);
        ok = printer->printerState() != QPrinter::Error;
    }
    if (!target.isEmpty()) {
        printer->setOutputFileName(target);
        if (ok) {
            QFile made(temp->fileName());
            QByteArray bytes;
            QString error;
            if (!core::openRegularFile(made, QIODevice::ReadOnly, 0, &error) || !core::readRest(made, &bytes, &error) ||
                !core::saveFileAtomic(target, bytes, &error)) {
                ok = false;
                QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                     core::withReason(QStringLiteral("Не удалось записать файл \"%1\".")
                                                          .arg(QDir::toNativeSeparators(target)),
                                                      error));
            }
        }
    }
    m_printing = false;
    return ok;
}

void HtmlView::OnPrintPreviewClick(bool)
{
    if (!document)
        return;
    // No printer is needed: without one the preview renders for PDF output.
    QPrinter printer(QPrinter::ScreenResolution);
    std::unique_ptr<QPrintPreviewDialog> preview(new QPrintPreviewDialog(&printer));
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        sizePreview(preview.get(), screen->availableGeometry());
    // The preview asks for the pages when it opens and again when the page
    // is set up anew: the table is laid out once per page size.
    std::unique_ptr<PagePrinter> table;
    if (m_model)
        table.reset(new PagePrinter(m_model->grid(), document, m_table->font()));
    m_pagePrinter = table.get();
    QPrintPreviewDialog *dialog = preview.get();
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [this, dialog](QPrinter *p) {
        // Stopped by the user: back to the page as it was.
        if (!printDocument(p) && m_printStopped)
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    preview->exec();
    m_pagePrinter = nullptr;
}
