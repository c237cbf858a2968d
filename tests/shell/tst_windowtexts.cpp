// Every window of the program shows the texts of its buttons, labels, check
// boxes, group box titles and table headers whole in this machine's fonts.
// A dialog joins the table below as it is built.
#include "CDlgKatLin.h"
#include "CDlgKatTR.h"
#include "cdlgaboutprg.h"
#include "globals.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "pirm.h"
#include "pg.h"
#include "pit.h"
#include "pk.h"
#include "ptdgr.h"
#include "ptdgr_desc.h"
#include "ptr.h"
#include "ptr_desc.h"
#include "ptsne.h"
#include "ptukl.h"
#include "readarx.h"
#include "shellhelpers.h"
#include "sne.h"
#include "tavel.h"
#include "testdir.h"
#include "textfit.h"
#include "core/tablefile.h"

#include <QAction>
#include <QFontDatabase>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QString enterprise = QStringLiteral("Центральные ЭС");
QString programTitle = QString::fromUtf8(core::programTitle);

// A window under test: `owner` keeps it (and whatever opened it) alive,
// `window` is the one whose texts are checked.
struct Opened {
    std::shared_ptr<QObject> owner;
    QWidget *window = nullptr;
};

template <class W>
Opened own(W *w)
{
    return {std::shared_ptr<QObject>(w), w};
}

// The main window with the substation pane open (the tree's place).
Opened mainWindowPane()
{
    auto *w = new tavel;
    showForTextCheck(w);
    button(w, "pbSne")->click();
    return own(w);
}

// The about box, as the main window's "Информация" shows it.
Opened aboutBox()
{
    auto *w = new tavel;
    w->findChild<QAction *>(QStringLiteral("action_3"))->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<CDlgAboutPrg *>(top))
            if (b->isVisible())
                return {std::shared_ptr<QObject>(w), b}; // the main window deletes its box
    delete w;
    return {};
}

Opened auxiliaryNeeds(const QString &substation)
{
    QString name = substation;
    return own(new sne(1, enterprise, 2024, 5, programTitle, name));
}

Opened viewer()
{
    auto *v = new HtmlView(programTitle, enterprise);
    v->HtmlBody(QStringLiteral("Отчет"), QStringLiteral("май 2024 года"), {}, QStringLiteral("html"));
    return own(v);
}

Opened archiveBrowser()
{
    QString prefix = QStringLiteral("ptsne");
    return own(new Readarx(1, enterprise, 2024, 5, programTitle, prefix));
}

// A table dialog opened on an input table file of one row, with a
// transformer book of one type.
void oneRowTable(const core::ModuleDesc &desc, const QStringList &row)
{
    TestDir::writeAll(QStringLiteral("kat_tr.xml"),
                      "<katalog_obm_tr><Obm_tr name=\"TM-100\" Unom=\"10\"/></katalog_obm_tr>");
    TestDir::writeAll(desc.prefix + QStringLiteral("1.xml"), core::inputFileBytes(desc, 1, 5, 2024, {row}));
}

struct WindowCase {
    const char *name;
    std::function<Opened()> open;
    std::function<void()> prepare = {}; // files the window reads, after the templates
};

const QList<WindowCase> &windows()
{
    static const QList<WindowCase> list = {
        {"main window", [] { return own(new tavel); }},
        {"main window, substation pane", mainWindowPane},
        {"about box", aboutBox},
        {"wire and cable reference book", [] { return own(new CDlgKatLin); }},
        {"transformer reference book", [] { return own(new CDlgKatTR); }},
        {"auxiliary-needs dialog, enterprise", [] { return auxiliaryNeeds(QString()); }},
        {"auxiliary-needs dialog, substation", [] { return auxiliaryNeeds(QStringLiteral("ПС Северная")); }},
        {"auxiliary-consumption dialog", [] { return own(new ptsne(1, enterprise, 2024, 5, programTitle)); }},
        {"instrument-transformer dialog", [] { return own(new pit(1, enterprise, 2024, 5, programTitle)); }},
        {"synchronous-compensator dialog", [] { return own(new pirm(1, enterprise, 2024, 5, programTitle)); }},
        {"corona dialog", [] { return own(new pk(1, enterprise, 2024, 5, programTitle)); }},
        {"ice-melting dialog", [] { return own(new pg(1, enterprise, 2024, 5, programTitle)); }},
        {"cable-insulation dialog", [] { return own(new ptukl(1, enterprise, 2024, 5, programTitle)); }},
        {"current-limiting-reactor dialog", [] { return own(new ptr(1, enterprise, 2024, 5, programTitle)); },
         [] {
             oneRowTable(ptrdesc::desc(),
                         {"ПС Южная", "РБА-10", "10", "50", "100", "0.6", "2", "0.7", "0.5", "200", "35"});
         }},
        {"arc-suppression-reactor transformer dialog",
         [] { return own(new ptdgr(1, enterprise, 2024, 5, programTitle)); },
         [] { oneRowTable(ptdgrdesc::desc(), {"A", "10", "TM-100", "1", "0", "35"}); }},
        {"report viewer", viewer},
        {"archive browser", archiveBrowser},
    };
    return list;
}

} // namespace

class TstWindowTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        core::initProcessGlobals();
        useDesktopFont();
    }
    void textsFit_data();
    void textsFit();
    void aboutBoxInAnyFont_data();
    void aboutBoxInAnyFont();
    void cleanup() { QFont::removeSubstitutions(QStringLiteral("Arial")); }
    void cutTextsAreFound();
};

void TstWindowTexts::textsFit_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < windows().size(); ++i)
        QTest::newRow(windows().at(i).name) << i;
}

void TstWindowTexts::textsFit()
{
    QFETCH(int, index);
    TestDir dir;
    copyAllTemplates();
    if (windows().at(index).prepare)
        windows().at(index).prepare();
    ModalAnswerer ans;
    Opened o = windows().at(index).open();
    QVERIFY(o.window);
    QVERIFY2(ans.seen().isEmpty(), ans.summary().toUtf8().constData()); // opened as a user finds it
    showForTextCheck(o.window);
    const QString bad = textsThatDoNotFit(o.window);
    // A picture of each window for a person to look at, on request.
    const QString pictures = qEnvironmentVariable("TAVEL_SCREENSHOT_DIR");
    if (!pictures.isEmpty())
        o.window->grab().save(QDir(pictures).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    o.window->hide();
    QVERIFY2(bad.isEmpty(), bad.toUtf8().constData());
}

// Few machines have Arial, the font of the about box's title: each puts a
// font of its own in its place (Noto Sans where it is installed, whose two
// lines need 53 pixels where DejaVu Sans needs 45). The box shows its title
// whole with every font of this machine in Arial's place.
void TstWindowTexts::aboutBoxInAnyFont_data()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : QFontDatabase().families())
        QTest::newRow(qUtf8Printable(family)) << family;
}

void TstWindowTexts::aboutBoxInAnyFont()
{
    QFETCH(QString, family);
    QFont::insertSubstitution(QStringLiteral("Arial"), family);
    CDlgAboutPrg box(nullptr);
    showForTextCheck(&box);
    const QString bad = textsThatDoNotFit(&box);
    box.hide();
    QVERIFY2(bad.isEmpty(), bad.toUtf8().constData());
}

// The check itself: a button narrower than its text, a label lower than its
// wrapped lines, a check box narrower than its text and a label that a later
// sibling covers are reported; the same widgets made large enough and moved
// apart are not.
void TstWindowTexts::cutTextsAreFound()
{
    QWidget w;
    w.resize(600, 300);
    auto *b = new QPushButton(QStringLiteral("Запись W в файл enersne.xlsx"), &w);
    auto *l = new QLabel(QStringLiteral("Расчет по подстанциям и по всем ПЭС сразу"), &w);
    l->setWordWrap(true);
    auto *c = new QCheckBox(QStringLiteral("Отключен"), &w);
    auto *under = new QLabel(QStringLiteral("Выбор ЭС"), &w);
    auto *cover = new QWidget(&w);
    showForTextCheck(&w);
    const QFontMetrics fm = b->fontMetrics();
    const int textWidth = fm.horizontalAdvance(b->text());
    b->setGeometry(0, 0, textWidth, 30);
    l->setGeometry(0, 40, fm.horizontalAdvance(l->text()) / 2, fm.height());
    c->setGeometry(0, 150, fm.horizontalAdvance(c->text()), 30);
    under->setGeometry(0, 200, under->sizeHint().width(), under->sizeHint().height());
    cover->setGeometry(10, 195, 100, 30);

    QStringList found;
    for (const ClippedText &t : clippedTexts(&w))
        found << t.text + " / " + t.kind;
    found.sort();
    QStringList expected = {b->text() + " / width", c->text() + " / width", l->text() + " / height",
                            under->text() + " / covered by QWidget"};
    expected.sort();
    QCOMPARE(found, expected);

    b->resize(b->sizeHint().width() + textWidth, 30);
    l->resize(l->width(), l->heightForWidth(l->width()));
    c->resize(c->sizeHint());
    cover->move(200, 195);
    const QString bad = textsThatDoNotFit(&w);
    QVERIFY2(bad.isEmpty(), bad.toUtf8().constData());
}

QTEST_MAIN(TstWindowTexts)
#include "tst_windowtexts.moc"
