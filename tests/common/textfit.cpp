#include "textfit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>

namespace {

QString nameOf(const QWidget *w)
{
    const QString n = w->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// The text a label or button shows, without its markup.
QString plainText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument d;
    d.setHtml(text);
    return d.toPlainText();
}

void addWidth(QList<ClippedText> &out, const QString &name, const QString &text, int needed, int has)
{
    if (needed > has)
        out.append({name, QStringLiteral("width"), text, needed, has});
}

void addHeight(QList<ClippedText> &out, const QString &name, const QString &text, int needed, int has)
{
    if (needed > has)
        out.append({name, QStringLiteral("height"), text, needed, has});
}

// A text of more than one line must find room for all its lines; one line
// is not held to its height (a line of 9-point text in a 16-pixel label is
// read whole, its line spacing only is larger).
void checkLines(QList<ClippedText> &out, const QWidget *w, const QString &text)
{
    QString plain = plainText(text).trimmed();
    if (!plain.contains(QLatin1Char('\n')) && !plain.contains(QChar(0x2028)))
        return;
    plain.replace(QChar(0x2028), QLatin1Char('\n'));
    addHeight(out, nameOf(w), text, w->fontMetrics().size(Qt::TextShowMnemonic, plain).height(), w->height());
}

// A push button draws its text centred between its frame and margins and cuts
// both ends of a text that is wider. The style's margins are found as what it
// adds to a very large content, so that a style's minimum button width (80 in
// Fusion) does not count as room for the text.
void checkPushButton(QList<ClippedText> &out, QPushButton *b)
{
    const QString text = b->text();
    if (text.isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    opt.features = QStyleOptionButton::None;
    if (b->isFlat())
        opt.features |= QStyleOptionButton::Flat;
    if (b->menu())
        opt.features |= QStyleOptionButton::HasMenu;
    if (b->autoDefault() || b->isDefault())
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (b->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;

    QSize content = b->fontMetrics().size(Qt::TextShowMnemonic, text);
    if (!opt.icon.isNull()) {
        content.rwidth() += opt.iconSize.width() + 4; // gap QPushButton leaves after an icon
        content.setHeight(qMax(content.height(), opt.iconSize.height()));
    }
    const int big = 4000;
    const QSize framed = b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(big, big), b);
    addWidth(out, nameOf(b), text, content.width() + framed.width() - big, b->width());
    checkLines(out, b, text);
}

// Check boxes and radio buttons: indicator, spacing and text, as the style
// sizes them.
void checkIndicatorButton(QList<ClippedText> &out, QAbstractButton *b)
{
    if (b->text().isEmpty())
        return;
    addWidth(out, nameOf(b), b->text(), b->sizeHint().width(), b->width());
    checkLines(out, b, b->text());
}

void checkLabel(QList<ClippedText> &out, QLabel *l)
{
    const QString text = l->text();
    if (text.isEmpty())
        return;
    if (l->wordWrap()) {
        // A wrapped text needs the height of its lines at the label's width;
        // a word longer than the width is not wrapped but cut.
        int neededWidth = 0;
        const QString plain = plainText(text);
        const QMargins m = l->contentsMargins();
        const int frame = m.left() + m.right() + 2 * l->margin();
        for (const QString &word : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            neededWidth = qMax(neededWidth, l->fontMetrics().horizontalAdvance(word) + frame);
        addWidth(out, nameOf(l), text, neededWidth, l->width());
        addHeight(out, nameOf(l), text, l->heightForWidth(l->width()), l->height());
        return;
    }
    addWidth(out, nameOf(l), text, l->sizeHint().width(), l->width());
    checkLines(out, l, text);
}

void checkGroupBox(QList<ClippedText> &out, QGroupBox *g)
{
    const QString title = g->title();
    if (title.isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = title;
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QFontMetrics fm = g->fontMetrics();
    QSize base(fm.horizontalAdvance(title) + fm.horizontalAdvance(QLatin1Char(' ')), fm.height());
    if (g->isCheckable()) {
        base.rwidth() += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, g)
                         + g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, g);
        base.setHeight(qMax(base.height(), g->style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, g)));
    }
    const QSize needed = g->style()->sizeFromContents(QStyle::CT_GroupBox, &opt, base, g);
    addWidth(out, nameOf(g), title, needed.width(), g->width());
}

// Every shown section of a horizontal header: its text (lines included) with
// the style's section margins, in the font the model gives the section.
void checkHeader(QList<ClippedText> &out, QHeaderView *h)
{
    if (h->orientation() != Qt::Horizontal || !h->model())
        return;
    QAbstractItemModel *m = h->model();
    for (int logical = 0; logical < h->count(); ++logical) {
        if (h->isSectionHidden(logical))
            continue;
        const QString text = m->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(h);
        opt.section = logical;
        opt.orientation = Qt::Horizontal;
        opt.text = text;
        const QVariant font = m->headerData(logical, Qt::Horizontal, Qt::FontRole);
        // Measured on the header itself: a font measured without a device
        // takes QtTest's 96 dots per inch, the painted one the screen's.
        const QFont sectionFont = font.isValid() ? qvariant_cast<QFont>(font).resolve(h->font()) : h->font();
        opt.fontMetrics = QFontMetrics(sectionFont, h);
        const QVariant icon = m->headerData(logical, Qt::Horizontal, Qt::DecorationRole);
        opt.icon = qvariant_cast<QIcon>(icon);
        // The section the table is sorted by also holds the sort arrow; where
        // a click on a header sorts by it, every section may come to hold it.
        const bool sortable = h->isSortIndicatorShown() && h->sectionsClickable();
        if (sortable || (h->isSortIndicatorShown() && h->sortIndicatorSection() == logical))
            opt.sortIndicator = QStyleOptionHeader::SortDown;
        const QSize needed = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h);
        const QString name = nameOf(h->parentWidget()) + QStringLiteral(" column %1").arg(logical + 1);
        addWidth(out, name, text, needed.width(), h->sectionSize(logical));
        addHeight(out, name, text, needed.height(), h->height());
    }
}

// A read-only line (a text the program shows, not one the user types).
void checkReadOnlyLine(QList<ClippedText> &out, QLineEdit *e)
{
    if (!e->isReadOnly() || e->text().isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins tm = e->textMargins();
    const QMargins cm = e->contentsMargins();
    const int horizontalMargin = 2; // QLineEdit's fixed inner margin on each side
    const int needed = e->fontMetrics().horizontalAdvance(e->text()) + 2 * opt.lineWidth + 2 * horizontalMargin
                       + tm.left() + tm.right() + cm.left() + cm.right();
    addWidth(out, nameOf(e), e->text(), needed, e->width());
}

QString shownText(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->isReadOnly() ? e->text() : QString();
    return QString();
}

// A text widget that a sibling stacked above it covers (a widget placed or
// widened over its neighbour) is cut as well, whatever its own size.
void checkCovered(QList<ClippedText> &out, QWidget *w)
{
    QWidget *parent = w->parentWidget();
    if (!parent || shownText(w).isEmpty())
        return;
    const QObjectList &siblings = parent->children();
    for (int i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        auto *s = qobject_cast<QWidget *>(siblings.at(i));
        if (!s || s->isWindow() || !s->isVisible())
            continue;
        const QRect common = s->geometry() & w->geometry();
        if (!common.isEmpty())
            out.append({nameOf(w), QStringLiteral("covered by ") + nameOf(s), shownText(w), common.width(), 0});
    }
}

} // namespace

QList<ClippedText> clippedTexts(QWidget *root)
{
    QList<ClippedText> out;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    for (QWidget *w : all) {
        if (w != root && !w->isVisibleTo(root))
            continue;
        if (auto *b = qobject_cast<QPushButton *>(w))
            checkPushButton(out, b);
        else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            checkIndicatorButton(out, static_cast<QAbstractButton *>(w));
        else if (auto *l = qobject_cast<QLabel *>(w))
            checkLabel(out, l);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            checkGroupBox(out, g);
        else if (auto *h = qobject_cast<QHeaderView *>(w))
            checkHeader(out, h);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            checkReadOnlyLine(out, e);
        if (w != root)
            checkCovered(out, w);
    }
    return out;
}

QString textsThatDoNotFit(QWidget *root)
{
    QStringList lines;
    for (const ClippedText &c : clippedTexts(root))
        lines << QStringLiteral("%1 (%2): \"%3\" needs %4 px, has %5").arg(c.widget, c.kind, c.text).arg(c.needed).arg(c.has);
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("%1: %2 text(s) cut\n").arg(nameOf(root)).arg(lines.size()) + lines.join(QLatin1Char('\n'));
}

void useDesktopFont()
{
    // QtTest measures fonts without a device at 96 dots per inch; the program
    // at the screen's own resolution (100 under Xvfb and offscreen), so a
    // width the program computes from its texts (columns sized to their
    // contents) comes out as wide as the program makes it.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
    // Without a desktop theme the offscreen platform's default font differs
    // from the one a desktop session (xcb) gives every window, "Sans Serif"
    // at 9 points; measure in that.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
}

void showForTextCheck(QWidget *root)
{
    useDesktopFont();
    root->show();
    QTest::qWaitForWindowExposed(root);
    const QList<QLayout *> layouts = root->findChildren<QLayout *>();
    for (QLayout *l : layouts)
        l->activate();
    if (root->layout())
        root->layout()->activate();
    QApplication::processEvents();
}
