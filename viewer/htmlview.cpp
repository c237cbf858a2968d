#include "htmlview.h"
#include "ui_htmlview.h"

#include "core/globals.h"
#include "core/htmlrows.h"
#include "core/reportbook.h"
#include "core/textio.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <memory>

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


// A long table is shown as a run of tables of kChunkRows rows each: the text
// field lays out only what is on screen, while one table of thousands of rows
// would be laid out whole before the first paint. The page file is not
// affected; all pieces get the same column widths.
const int kChunkFrom = 1000; // tables with more rows than this are split
const int kChunkRows = 250;

struct ChunkPlan {
    QString html;            // the text to show
    QVector<int> group;      // per table shown, in order: the split table it belongs to, or -1
    QVector<QString> probe;  // per split table: the page's head and the table's first piece
};

// Splits the long tables of a page at row starts. Pages whose tables nest (a
// table opened before the previous one is closed) are left as they are.
ChunkPlan splitLongTables(const QString &page)
{
    ChunkPlan plan;
    static const QRegularExpression tag(QStringLiteral("<(/?)(table|tr)(?=[\\s>/])[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    struct Table {
        int start, startEnd;      // the start tag
        QVector<int> rows;        // positions of its row starts
    };
    QVector<Table> tables;
    bool open = false;
    auto it = tag.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const bool isTable = m.captured(2).compare(QLatin1String("table"), Qt::CaseInsensitive) == 0;
        if (isTable && !closing) {
            if (open)
                return plan; // nested (or never closed before the next): leave the page as it is
            open = true;
            tables.append({int(m.capturedStart()), int(m.capturedEnd()), {}});
        } else if (isTable) {
            open = false;
        } else if (!closing && open) {
            tables.last().rows.append(int(m.capturedStart()));
        }
    }
    bool any = false;
    for (const Table &t : tables)
        any = any || t.rows.size() > kChunkFrom;
    if (!any)
        return plan;

    int from = 0;
    for (int ti = 0; ti < tables.size(); ++ti) {
        const Table &t = tables.at(ti);
        plan.html += page.midRef(from, t.startEnd - from);
        from = t.startEnd;
        if (t.rows.size() <= kChunkFrom) {
            plan.group.append(-1);
            continue;
        }
        const int id = plan.probe.size();
        plan.group.append(id);
        const QString startTag = page.mid(t.start, t.startEnd - t.start);
        for (int r = kChunkRows; r < t.rows.size(); r += kChunkRows) {
            const int at = t.rows.at(r);
            plan.html += page.midRef(from, at - from);
            from = at;
            if (r == kChunkRows) // the page's head and this table's first piece
                plan.probe.append(page.left(tables.first().start) + page.mid(t.start, at - t.start)
                                  + QStringLiteral("</table>\n</body>\n</html>\n"));
            plan.html += QStringLiteral("</table>\n") + startTag;
            plan.group.append(id);
        }
    }
    plan.html += page.midRef(from);
    return plan;
}

void collectTables(QTextFrame *frame, QVector<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(child))
            out.append(t);
        collectTables(child, out);
    }
}

// Column shares (per cent) of the last table of a page laid out at `width`.
QVector<QTextLength> measureColumns(const QString &page, qreal width)
{
    QTextDocument doc;
    doc.setHtml(page);
    doc.setPageSize(QSizeF(width, -1));
    QVector<QTextTable *> tables;
    collectTables(doc.rootFrame(), tables);
    if (tables.isEmpty())
        return {};
    QTextTable *t = tables.last();
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (int r = 0; r < t->rows(); ++r) {
        QVector<qreal> left;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.column() != c || cell.columnSpan() != 1)
                break;
            left.append(layout->blockBoundingRect(cell.firstCursorPosition().block()).left());
        }
        if (left.size() != t->columns() || left.isEmpty())
            continue;
        const QRectF frame = layout->frameBoundingRect(t);
        const qreal inset = left.first() - frame.left();
        left.append(frame.right() + inset);
        qreal total = 0;
        QVector<qreal> widths;
        for (int c = 0; c + 1 < left.size(); ++c) {
            widths.append(qMax<qreal>(1, left.at(c + 1) - left.at(c)));
            total += widths.last();
        }
        QVector<QTextLength> shares;
        for (qreal w : widths)
            shares.append(QTextLength(QTextLength::PercentageLength, 100.0 * w / total));
        return shares;
    }
    return {};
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
}

HtmlView::~HtmlView()
{
    delete ui;
}

QString HtmlView::GetCrossFilePath(const QString &name)
{
    return QStringLiteral("%1/%2").arg(QDir::currentPath(), core::diskName(name));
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
    page += QStringLiteral("<table border='1' bgcolor='#DEECFC' align='center' width='100%' cellspacing='0' "
                           "cellpadding ='2'>\n");
    page += QStringLiteral("<tr>\n");
    page += pTasklist.join(QString());
    page += QStringLiteral("</body>\n</html>\n");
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
    showPage(zag, page, tip);
}

// Writes the page whole, reads it back and shows it. A page that cannot be
// written or read back is reported and shown from memory, never left empty.
void HtmlView::showPage(const QString &zag, const QString &page, const QString &tip)
{
    const QString path = pageFileName(zag);
    const QString shownName = safeStem(zag, os == QLatin1String("linux")) + QStringLiteral(".html");
    m_pageFile.clear();
    setWindowTitle(zag);

    QString source = page;
    QString error;
    if (!core::saveFileAtomic(path, page.toUtf8(), &error)) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"),
                             QStringLiteral("Не удалось записать страницу отчета \"%1\" в рабочую папку.\n%2")
                                 .arg(shownName, error));
    } else {
        m_pageFile = path;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            source = QString::fromUtf8(bytes.constData(), bytes.size());
        } else {
            QMessageBox::warning(this, QStringLiteral("Ошибка"),
                                 QStringLiteral("Не удалось прочитать записанную страницу отчета \"%1\".\n%2")
                                     .arg(shownName, f.errorString()));
        }
    }
    htmlSource = source;

    const bool html = tip == QLatin1String("html");
    if (document || !html) {
        if (!document) {
            document = new QTextDocument(this);
            fitTextField();
            ui->textEdit->setDocument(document);
        }
        if (html)
            document->setHtml(htmlSource);
        else
            document->setPlainText(htmlSource);
        ui->textEdit->setTextCursor(QTextCursor(document)); // searches start at the top
        return;
    }
    document = new QTextDocument(this);
    fitTextField();
    const ChunkPlan plan = splitLongTables(htmlSource);
    if (plan.html.isEmpty()) {
        // Attached while empty: the page is laid out once, when it is loaded.
        ui->textEdit->setDocument(document);
        document->setHtml(htmlSource);
        ui->textEdit->setTextCursor(QTextCursor(document));
        return;
    }
    // Loaded before it is attached, so that the column widths of the pieces
    // are set while nothing is laid out yet.
    document->setHtml(plan.html);
    QVector<QTextTable *> tables;
    collectTables(document->rootFrame(), tables);
    if (tables.size() == plan.group.size()) {
        const qreal width = ui->textEdit->viewport()->width();
        QVector<QVector<QTextLength>> shares(plan.probe.size());
        for (int g = 0; g < plan.probe.size(); ++g)
            shares[g] = measureColumns(plan.probe.at(g), width);
        for (int i = 0; i < tables.size(); ++i) {
            const int g = plan.group.at(i);
            if (g < 0 || shares.at(g).size() != tables.at(i)->columns())
                continue;
            QTextTableFormat f = tables.at(i)->format();
            f.setColumnWidthConstraints(shares.at(g));
            tables.at(i)->setFormat(f);
        }
    }
    ui->textEdit->setDocument(document);
}

// The text field takes its final size before it gets its document, and its
// vertical scroll bar is always there: a long report is then laid out once,
// not again on showing and when the scroll bar appears.
void HtmlView::fitTextField()
{
    QTextEdit *edit = ui->textEdit;
    if (edit->isVisible())
        return;
    QResizeEvent resize(edit->size(), QSize());
    QCoreApplication::sendEvent(edit, &resize);
    edit->setAttribute(Qt::WA_PendingResizeEvent, false);
    edit->viewport()->setAttribute(Qt::WA_PendingResizeEvent, false);
}

void HtmlView::FindTextInEditor(bool backward)
{
    const QString text = ui->ValueFind->text();
    if (!document || text.isEmpty())
        return;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    const QTextCursor found = document->find(text, ui->textEdit->textCursor(), flags);
    if (!found.isNull())
        ui->textEdit->setTextCursor(found);
}

void HtmlView::OnActNextClick(bool)
{
    FindTextInEditor(false);
}

void HtmlView::OnActPrevClick(bool)
{
    FindTextInEditor(true);
}

QTextDocument *HtmlView::makePrintDocument() const
{
    auto *doc = new QTextDocument;
    doc->setHtml(ui->textEdit->toHtml());
    return doc;
}

void HtmlView::printDocument(QPrinter *printer)
{
    std::unique_ptr<QTextDocument> doc(makePrintDocument());
    doc->print(printer);
}

void HtmlView::OnPrintPreviewClick(bool)
{
    if (!document)
        return;
    // No printer is needed: without one the preview renders for PDF output.
    QPrinter printer(QPrinter::ScreenResolution);
    std::unique_ptr<QPrintPreviewDialog> preview(new QPrintPreviewDialog(&printer));
    std::unique_ptr<QTextDocument> doc(makePrintDocument());
    QTextDocument *d = doc.get();
    connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
            [d](QPrinter *p) { d->print(p); });
    preview->exec();
}
