// The main window: settings file, start-up, enterprise selection, the values
// every button hands to its dialog, the notices on an empty enterprise name,
// the form and the about box.
#include "CDlgKatLin.h"
#include "CDlgKatTR.h"
#include "cdlgaboutprg.h"
#include "globals.h"
#include "shellhelpers.h"
#include "pipewatchdog.h"
#include "tavel.h"
#include "testdir.h"

#include "f_sum.h"
#include "pbc.h"
#include "period.h"
#include "pg.h"
#include "pirm.h"
#include "pit.h"
#include "pk.h"
#include "pshr.h"
#include "ptdgr.h"
#include "ptr.h"
#include "ptsne.h"
#include "ptukl.h"
#include "ptuvl.h"
#include "sne.h"
#include "waitlimit.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QSettings>
#include <QTextCodec>
#include <QToolBar>
#include <QtTest>

namespace {

// The text every dialog receives in its `ao` field; module, substation and period dialogs and the
// totals placeholder are all compared against it, while the window's own title, checked in
// startupState, is the shorter text.
const QString title = QStringLiteral("Программа ТАВЕЛ-Уч (версия V1.24.12)");

// What one dialog was handed when it came up. The fields start at -1, empty or null, so a value
// the inspector never copied stays recognisable, and `seen` stays false when the expected dialog
// never appeared.
struct Received {
    bool seen = false;
    // `prizn` is filled only for Period dialogs, which open with 1 or 2.
    int nom = -1, god = -1, tper = -1, prizn = -1;
    // `nazv` is copied only from sne dialogs.
    QString nob, ao, nazv;
    QWidget *parent = nullptr;
};

// Registers with answerDialog an inspector that copies the public fields and parent of the next
// dialog of class D into `r`. It must be called before the click, because the click blocks until
// the modal dialog is answered. `r` is captured by reference and must outlive that click. Message
// boxes shown before D are dismissed by answerDialog, so a warning does not hide the dialog.
template <class D>
void expectModule(ModalAnswerer &ans, Received &r)
{
    answerDialog<D>(ans, [&r](D *d) {
        r.seen = true;
        r.nom = d->nom;
        r.nob = d->nob;
        r.god = d->god;
        r.tper = d->tper;
        r.ao = d->ao;
        r.parent = d->parentWidget();
    });
}

using Expect = std::function<void(ModalAnswerer &, Received &)>;
// A data row cannot carry a template argument, so this maps the class name in
// moduleReceivesSelection_data to the typed expectModule. It has one entry for each of the eleven
// classes listed there.
QMap<QString, Expect> moduleExpectations()
{
    return {
        {QStringLiteral("ptsne"), expectModule<ptsne>}, {QStringLiteral("pirm"), expectModule<pirm>},
        {QStringLiteral("pbc"), expectModule<pbc>},     {QStringLiteral("pshr"), expectModule<pshr>},
        {QStringLiteral("ptr"), expectModule<ptr>},     {QStringLiteral("ptdgr"), expectModule<ptdgr>},
        {QStringLiteral("pit"), expectModule<pit>},     {QStringLiteral("ptuvl"), expectModule<ptuvl>},
        {QStringLiteral("pg"), expectModule<pg>},       {QStringLiteral("ptukl"), expectModule<ptukl>},
        {QStringLiteral("pk"), expectModule<pk>},
    };
}

// Builds a new QSettings on tavel.ini in the working directory at each call, so a read right after
// a change shows what is already in the file while the window is still alive.
QVariant iniValue(const QString &key)
{
    QSettings s(QStringLiteral("tavel.ini"), QSettings::IniFormat);
    return s.value(key);
}

} // namespace

// Each test makes its own TestDir before any window, and reads and writes tavel.ini and other
// files by relative path.
class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any window, so the process-wide values that startupState checks are already
    // in place.
    void initTestCase();

    void settingsSurviveRestart();
    void startupDoesNotOverwriteStoredPeriod();
    void firstStartWritesNothing();
    void brokenSettings_data();
    void brokenSettings();
    void settingsNotAFile_data();
    void settingsNotAFile();
    void periodAndYearWrittenOnChange();

    void enterpriseTree();
    void moduleReceivesSelection_data();
    void moduleReceivesSelection();
    void emptyNameNotice_data();
    void emptyNameNotice();
    void auxiliaryNeedsDialogs();
    void totalsAndPeriodDialogs();
    void totalsAndPeriodOpenWithoutName();

    void formTexts_data();
    void formTexts();
    void startupState();
    void leftPaneToggle();
    void referenceBooks_data();
    void referenceBooks();
    void aboutBox();
    void closeAction();
    void pictures();
};

void TstMainWindow::initTestCase()
{
    core::initProcessGlobals();
}

void TstMainWindow::settingsSurviveRestart()
{
    TestDir dir;
    {
        // The window lives only in this block, so whatever it writes while being destroyed is on
        // disk before the file is read.
        tavel w;
        // Index 12 is the thirteenth entry, "Год"; the file stores index + 1, so tper=13.
        child<QComboBox>(&w, "comb_mes")->setCurrentIndex(12);
        child<QSpinBox>(&w, "sp_god")->setValue(2024);
    }
    // The raw bytes are searched rather than read through QSettings, so the keys are checked
    // exactly as the window wrote them.
    const QByteArray ini = TestDir::readAll(QStringLiteral("tavel.ini"));
    QVERIFY2(ini.contains("tper=13"), ini.constData());
    QVERIFY2(ini.contains("y=2024"), ini.constData());

    tavel w;
    w.show();
    QCOMPARE(child<QComboBox>(&w, "comb_mes")->currentText(), QStringLiteral("Год"));
    QCOMPARE(child<QSpinBox>(&w, "sp_god")->value(), 2024);

    // ... and a module opened after the restart gets them.
    ModalAnswerer ans;
    Received r;
    // Registered before the click, which returns only once the dialog is rejected.
    expectModule<pbc>(ans, r);
    button(&w, "pbPBC")->click();
    QVERIFY(r.seen);
    QCOMPARE(r.tper, 13);
    QCOMPARE(r.god, 2024);
}

void TstMainWindow::startupDoesNotOverwriteStoredPeriod()
{
    TestDir dir;
    // A period and year are on disk before the first window is built.
    QVERIFY(TestDir::writeAll(QStringLiteral("tavel.ini"), "[General]\ny=2024\ntper=5\n"));
    // Two windows in turn: the first period notification of each start (the
    // combo being filled with "Январь") must never reach the file.
    for (int i = 0; i < 2; ++i) {
        tavel w;
        // "Май" is index 4, matching tper=5 read from the file.
        QCOMPARE(child<QComboBox>(&w, "comb_mes")->currentText(), QStringLiteral("Май"));
        QCOMPARE(child<QSpinBox>(&w, "sp_god")->value(), 2024);
        // Read while the window is still alive, so a write made during construction, when the
        // combo is filled and first reports "Январь", would show up here.
        QCOMPARE(iniValue(QStringLiteral("tper")).toInt(), 5);
        QCOMPARE(iniValue(QStringLiteral("y")).toInt(), 2024);
    }
}

void TstMainWindow::firstStartWritesNothing()
{
    TestDir dir;
    {
        tavel w;
        // With no file, the period is the first month and the year is 2015, the lowest the spin
        // box accepts.
        QCOMPARE(child<QComboBox>(&w, "comb_mes")->currentIndex(), 0);
        QCOMPARE(child<QSpinBox>(&w, "sp_god")->value(), 2015);
    }
    // Nothing was changed by hand, so even the destroyed window left no file behind.
    QVERIFY(!QFile::exists(QStringLiteral("tavel.ini")));
}

void TstMainWindow::brokenSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    // `present` tells a missing file from an empty one, since both rows carry the same empty
    // bytes.
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("osValue");

    QTest::newRow("missing") << QByteArray() << false << 1 << 2015 << QString();
    QTest::newRow("empty") << QByteArray() << true << 1 << 2015 << QString();
    // The explicit length keeps the embedded zero byte, which a plain C string would end at.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe\x01=[[\n\x7f\x80\x81", 11) << true << 1 << 2015
                                    << QString();
    // A tper outside 1..13 falls back to the first period, while a valid year in the same file is
    // still taken.
    QTest::newRow("tper 0") << QByteArray("[General]\ny=2020\ntper=0\n") << true << 1 << 2020 << QString();
    QTest::newRow("tper 14") << QByteArray("[General]\ny=2020\ntper=14\n") << true << 1 << 2020 << QString();
    QTest::newRow("tper -3") << QByteArray("[General]\ny=2020\ntper=-3\n") << true << 1 << 2020 << QString();
    // The number does not fit an int and there is no y key, so both values fall back to their
    // defaults.
    QTest::newRow("tper huge") << QByteArray("[General]\ntper=99999999999999999999\n") << true << 1 << 2015
                               << QString();
    QTest::newRow("tper text") << QByteArray("[General]\ny=2020\ntper=abc\n") << true << 1 << 2020 << QString();
    // Years outside the spin box range land on its nearest end: 1999 gives 2015 and 2100 gives
    // 2030. Negative or text years give 2015.
    QTest::newRow("year below") << QByteArray("[General]\ny=1999\ntper=3\n") << true << 3 << 2015 << QString();
    QTest::newRow("year above") << QByteArray("[General]\ny=2100\ntper=3\n") << true << 3 << 2030 << QString();
    QTest::newRow("year negative") << QByteArray("[General]\ny=-2024\ntper=3\n") << true << 3 << 2015 << QString();
    QTest::newRow("year text") << QByteArray("[General]\ny=abc\ntper=3\n") << true << 3 << 2015 << QString();
    QTest::newRow("year 2030, Год") << QByteArray("[General]\ny=2030\ntper=13\n") << true << 13 << 2030 << QString();
    // Keys without any section header, with CRLF line ends, are still read; `os` reaches the
    // global `os`.
    QTest::newRow("no section, os linux") << QByteArray("y=2022\r\ntper=7\r\nos=linux\r\n") << true << 7 << 2022
                                          << QStringLiteral("linux");
    // Keys inside a named group are not read, so the defaults apply.
    QTest::newRow("keys in a group") << QByteArray("[other]\ny=2022\ntper=7\n") << true << 1 << 2015 << QString();
}

void TstMainWindow::brokenSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, present);
    QFETCH(int, period);
    QFETCH(int, year);
    QFETCH(QString, osValue);

    TestDir dir;
    if (present)
        QVERIFY(TestDir::writeAll(QStringLiteral("tavel.ini"), ini));
    tavel w;
    auto *comb = child<QComboBox>(&w, "comb_mes");
    // The combo keeps all thirteen periods whatever the file held.
    QCOMPARE(comb->count(), 13);
    QCOMPARE(comb->currentIndex() + 1, period);
    QCOMPARE(child<QSpinBox>(&w, "sp_god")->value(), year);
    // The global `os` stays empty unless the file's general keys set it.
    QCOMPARE(os, osValue);

    // The program goes on working: the next choice is stored and read back.
    comb->setCurrentIndex(period == 4 ? 5 : 3);
    // The choice always differs from the period already shown. For period 4, index 3 is current,
    // so index 5 is taken and chosen becomes 6; otherwise index 3 gives chosen 4. A choice equal
    // to the current one would raise no change to store.
    const int chosen = comb->currentIndex() + 1;
    // Stored at once even though the file was broken when the window started.
    QCOMPARE(iniValue(QStringLiteral("tper")).toInt(), chosen);
    // A second window, built while the first still lives, starts from the value just written.
    tavel again;
    QCOMPARE(child<QComboBox>(&again, "comb_mes")->currentIndex() + 1, chosen);
}

// A pipe, a folder or a link to a pipe in the settings file's place is never
// opened: the window comes up at once with the defaults of a missing file,
// says once why, and writes nothing there later.
void TstMainWindow::settingsNotAFile_data()
{
    // 0 makes a pipe, 1 a folder and 2 a symbolic link to a pipe.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    // The link gets the same reason as the pipe, so the link is judged by what it points to.
    const QString special = QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)");
    QTest::newRow("pipe") << 0 << special;
    QTest::newRow("folder") << 1 << QStringLiteral("это папка, а не файл");
    QTest::newRow("link to a pipe") << 2 << special;
}

void TstMainWindow::settingsNotAFile()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);
    TestDir dir;
    // Encoded names are used because mkfifo and symlink take native byte paths.
    const QByteArray ini = QFile::encodeName(dir.file(QStringLiteral("tavel.ini")));
    const QByteArray pipe = QFile::encodeName(dir.file(QStringLiteral("pipe")));
    if (kind == 0)
        QCOMPARE(mkfifo(ini.constData(), 0600), 0);
    else if (kind == 1)
        QVERIFY(QDir().mkdir(QStringLiteral("tavel.ini")));
    else
        QVERIFY(mkfifo(pipe.constData(), 0600) == 0 && symlink(pipe.constData(), ini.constData()) == 0);
    // Given both paths; its finish() result is checked once the window is gone.
    PipeWatchdog dog({ini, pipe});
    ModalAnswerer ans;
    // The error box is answered with Ok.
    ans.press(QMessageBox::Ok);
    {
        tavel w;
        w.show();
        QVERIFY(w.isVisible());
        // The notice can come after show() returns, so the count is polled up to kWaitLimitMs.
        QTRY_COMPARE_WITH_TIMEOUT(ans.seen().size(), 1, kWaitLimitMs);
        QCOMPARE(child<QComboBox>(&w, "comb_mes")->currentIndex(), 0);
        QCOMPARE(child<QSpinBox>(&w, "sp_god")->value(), 2015);
        QCOMPARE(os, QString());
        // Changes made after the notice, to prove they are not written into the special file.
        child<QComboBox>(&w, "comb_mes")->setCurrentIndex(4);
        child<QSpinBox>(&w, "sp_god")->setValue(2027);
        // Gives any write queued by these changes time to run before the window is destroyed.
        QTest::qWait(50);
    }
    QVERIFY2(!dog.finish(), "the program waited on the pipe");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral("Ошибка"));
    QCOMPARE(ans.seen().at(0).text, QStringLiteral("Файл настроек tavel.ini не прочитан: ") + reason +
                                        QStringLiteral(".\nГод и расчетный период взяты по умолчанию и в этот "
                                                       "файл не записываются."));
    // Still what it was; nothing written beside it.
    const QFileInfo fi(QStringLiteral("tavel.ini"));
    // A folder stays a folder; a pipe or a link to one is still no regular file.
    QVERIFY(kind == 1 ? fi.isDir() : !fi.isFile());
    // Hidden files are listed too. tavel.ini is dropped from the list, so any other file written
    // beside it would leave the list non-empty.
    QStringList left = QDir().entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("tavel.ini"));
    QCOMPARE(left, QStringList());
}

void TstMainWindow::periodAndYearWrittenOnChange()
{
    TestDir dir;
    tavel w;
    auto *comb = child<QComboBox>(&w, "comb_mes");
    // Written at once on change: index 12 is stored as 13, then index 0 as 1, without closing the
    // window.
    comb->setCurrentIndex(12);
    QCOMPARE(iniValue(QStringLiteral("tper")).toInt(), 13);
    comb->setCurrentIndex(0);
    QCOMPARE(iniValue(QStringLiteral("tper")).toInt(), 1);
    auto *sp = child<QSpinBox>(&w, "sp_god");
    sp->setValue(2027);
    // Compared as text, the way the year appears in the file.
    QCOMPARE(iniValue(QStringLiteral("y")).toString(), QStringLiteral("2027"));
    // The spin box accepts only 2015 to 2030.
    sp->setValue(2031);
    QCOMPARE(sp->value(), 2030);
    sp->setValue(2014);
    QCOMPARE(sp->value(), 2015);
    QCOMPARE(iniValue(QStringLiteral("y")).toString(), QStringLiteral("2015"));
    // All keys stay in the general section.
    QSettings s(QStringLiteral("tavel.ini"), QSettings::IniFormat);
    // No child groups means every key sits in the general section.
    QCOMPARE(s.childGroups(), QStringList());
}

void TstMainWindow::enterpriseTree()
{
    TestDir dir;
    tavel w;
    auto *tree = child<QTreeWidget>(&w, "tree");
    // Five enterprises, all at the top level with no children.
    QCOMPARE(tree->topLevelItemCount(), 5);
    const QStringList names = {QStringLiteral("Центральные ЭС"), QStringLiteral("Южные ЭС"),
                               QStringLiteral("Северные ЭС"), QStringLiteral("Западные ЭС"),
                               QStringLiteral("Восточные ЭС")};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tree->topLevelItem(i)->text(0), names.at(i));
        QCOMPARE(tree->topLevelItem(i)->childCount(), 0);
    }
    // The first enterprise is current at start, with number 1.
    QCOMPARE(child<QLineEdit>(&w, "ln_ob")->text(), names.at(0));
    QCOMPARE(child<QLineEdit>(&w, "lnNom")->text(), QStringLiteral("1"));
    // Walks from the last entry back to the first, so each choice changes the selection, including
    // the return to the start state. The number is the position + 1: "Восточные ЭС" at i = 4 shows
    // "5".
    for (int i = 4; i >= 0; --i) {
        QVERIFY(chooseEnterprise(w, names.at(i)));
        QCOMPARE(child<QLineEdit>(&w, "ln_ob")->text(), names.at(i));
        QCOMPARE(child<QLineEdit>(&w, "lnNom")->text(), QString::number(i + 1));
    }
}

void TstMainWindow::moduleReceivesSelection_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("cls");
    // Button name and dialog class; pbPtuvk opens the class ptukl.
    const char *rows[][2] = {{"pbPtsne", "ptsne"}, {"pbPirm", "pirm"},   {"pbPBC", "pbc"},     {"pbPshr", "pshr"},
                             {"pbPtr", "ptr"},     {"pbPtdgr", "ptdgr"}, {"pbPit", "pit"},     {"pbPtuvl", "ptuvl"},
                             {"pbPg", "pg"},       {"pbPtuvk", "ptukl"}, {"pbPk", "pk"}};
    for (auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
}

void TstMainWindow::moduleReceivesSelection()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, cls);
    TestDir dir;
    // Module dialogs open with the build's template files in the working directory.
    copyAllTemplates();
    tavel w;
    w.show();
    // The third enterprise, so every module must receive nom 3.
    QVERIFY(chooseEnterprise(w, QStringLiteral("Северные ЭС")));
    // Index 4 is May, received as tper 5.
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(4);
    child<QSpinBox>(&w, "sp_god")->setValue(2024);

    ModalAnswerer ans;
    Received r;
    moduleExpectations().value(cls)(ans, r);
    button(&w, buttonName.toLatin1().constData())->click();
    // On failure, the summary lists the modal windows that did appear.
    QVERIFY2(r.seen, qPrintable(ans.summary()));
    QCOMPARE(r.nom, 3);
    QCOMPARE(r.nob, QStringLiteral("Северные ЭС"));
    QCOMPARE(r.god, 2024);
    QCOMPARE(r.tper, 5);
    QCOMPARE(r.ao, title);
    // Module dialogs are children of the main window, unlike the sne and Period dialogs below,
    // which have no parent.
    QCOMPARE(r.parent, static_cast<QWidget *>(&w));
}

void TstMainWindow::emptyNameNotice_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("text");
    const QString choose = QStringLiteral("Выберите ПЭС");
    // Ten module buttons share one notice; pbPshr and sneVvodPoPes each have their own text,
    // giving twelve rows.
    for (const char *b : {"pbPtsne", "pbPirm", "pbPBC", "pbPtr", "pbPtdgr", "pbPit", "pbPtuvl", "pbPg", "pbPtuvk",
                          "pbPk"})
        QTest::newRow(b) << QString::fromLatin1(b) << choose;
    QTest::newRow("pbPshr") << QStringLiteral("pbPshr") << QStringLiteral("ПЭС");
    QTest::newRow("sneVvodPoPes") << QStringLiteral("sneVvodPoPes") << QStringLiteral("Выберите об'ект");
}

void TstMainWindow::emptyNameNotice()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, text);
    TestDir dir;
    tavel w;
    w.show();
    // An empty name field is what triggers the notice.
    child<QLineEdit>(&w, "ln_ob")->clear();
    ModalAnswerer ans;
    ans.press(QMessageBox::Ok);
    button(&w, buttonName.toLatin1().constData())->click();
    // Polled, since the box is shown through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(ans.seen().size(), 1, kWaitLimitMs);
    const ModalSeen &s = ans.seen().first();
    QCOMPARE(s.className, QStringLiteral("QMessageBox"));
    QCOMPARE(s.title, QStringLiteral(" "));
    QCOMPARE(s.text, text);
    QCOMPARE(s.icon, QMessageBox::Information);
    // Only the notice came up; ans.unexpected() stays 0.
    QCOMPARE(ans.unexpected(), 0);
}

void TstMainWindow::auxiliaryNeedsDialogs()
{
    TestDir dir;
    copyAllTemplates();
    tavel w;
    w.show();
    QVERIFY(chooseEnterprise(w, QStringLiteral("Западные ЭС")));
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(12);
    child<QSpinBox>(&w, "sp_god")->setValue(2023);

    Received r;
    // Resets `r` first, so the second block cannot pass on values left from the first. Unlike
    // expectModule, it also copies `nazv`.
    auto expectSne = [&r](ModalAnswerer &ans) {
        r = Received();
        answerDialog<sne>(ans, [&r](sne *d) {
            r.seen = true;
            r.nom = d->nom;
            r.nob = d->nob;
            r.god = d->god;
            r.tper = d->tper;
            r.ao = d->ao;
            r.nazv = d->nazv;
            r.parent = d->parentWidget();
        });
    };

    // Enterprise mode: empty substation name, no parent.
    {
        ModalAnswerer ans;
        expectSne(ans);
        button(&w, "sneVvodPoPes")->click();
        QVERIFY2(r.seen, qPrintable(ans.summary()));
        // "Западные ЭС" is the fourth entry, so nom is 4.
        QCOMPARE(r.nom, 4);
        QCOMPARE(r.nob, QStringLiteral("Западные ЭС"));
        QCOMPARE(r.god, 2023);
        QCOMPARE(r.tper, 13);
        QCOMPARE(r.ao, title);
        QCOMPARE(r.nazv, QString());
        QVERIFY(!r.parent);
    }
    // Substation mode with an empty combo: the name is empty too.
    {
        ModalAnswerer ans;
        expectSne(ans);
        // With no substation in the combo, the substation button still opens sne, with an empty
        // name.
        button(&w, "vvodDanPoPs")->click();
        QVERIFY2(r.seen, qPrintable(ans.summary()));
        QCOMPARE(r.nom, 4);
        QCOMPARE(r.nazv, QString());
        QVERIFY(!r.parent);
    }
}

void TstMainWindow::totalsAndPeriodDialogs()
{
    TestDir dir;
    copyAllTemplates();
    tavel w;
    w.show();
    QVERIFY(chooseEnterprise(w, QStringLiteral("Южные ЭС")));
    child<QComboBox>(&w, "comb_mes")->setCurrentIndex(1);
    child<QSpinBox>(&w, "sp_god")->setValue(2025);

    // Both buttons open the same Period class: pbPeriod passes prizn 1 and pbMn passes prizn 2.
    for (int prizn : {1, 2}) {
        ModalAnswerer ans;
        Received r;
        answerDialog<Period>(ans, [&r](Period *d) {
            r.seen = true;
            r.nom = d->nom;
            r.nob = d->nob;
            r.god = d->god;
            r.tper = d->tper;
            r.prizn = d->prizn;
            r.ao = d->ao;
            r.parent = d->parentWidget();
        });
        button(&w, prizn == 1 ? "pbPeriod" : "pbMn")->click();
        QVERIFY2(r.seen, qPrintable(ans.summary()));
        QCOMPARE(r.nom, 2);
        QCOMPARE(r.nob, QStringLiteral("Южные ЭС"));
        QCOMPARE(r.god, 2025);
        QCOMPARE(r.tper, 2);
        QCOMPARE(r.prizn, prizn);
        QCOMPARE(r.ao, title);
        // Period dialogs have no parent widget.
        QVERIFY(!r.parent);
    }

    // The period totals are not a window themselves: what they show comes up.
    QStringList shown;
    // The totals dialog is shown before its exec(), where ModalAnswerer cannot see it, so
    // ModalCloser polls every 15 ms for visible modal dialogs instead.
    ModalCloser closer([&shown](QDialog *d) {
        // A placeholder dialog lists what it received, one line each in this label; any other
        // dialog is recorded by its class name.
        if (auto *text = d->findChild<QLabel *>(QStringLiteral("placeholderText")))
            shown = text->text().split(QLatin1Char('\n'));
        else
            shown << QString::fromLatin1(d->metaObject()->className());
    });
    button(&w, "pbSum")->click();
    // At least one modal dialog came up and was closed before the click returned.
    QVERIFY(closer.count > 0);
    // Checked only for the placeholder: nom 2, the name, year 2025, tper 2 (index 1) and the
    // title.
    if (shown.value(0) == QLatin1String("f_sum")) // the placeholder lists what it received
        QCOMPARE(shown, QStringList({QStringLiteral("f_sum"), QStringLiteral("2"), QStringLiteral("Южные ЭС"),
                                     QStringLiteral("2025"), QStringLiteral("2"), title}));
}

void TstMainWindow::totalsAndPeriodOpenWithoutName()
{
    TestDir dir;
    copyAllTemplates();
    tavel w;
    w.show();
    // The name field is emptied, yet the period button opens without the notice the module buttons
    // give.
    child<QLineEdit>(&w, "ln_ob")->clear();
    ModalAnswerer ans;
    Received r;
    answerDialog<Period>(ans, [&r](Period *d) {
        r.seen = true;
        r.nob = d->nob;
    });
    // Blocks until the inspector has run and the dialog is rejected.
    button(&w, "pbPeriod")->click();
    QVERIFY(r.seen);
    // The dialog still gets the enterprise chosen last, not the edited field.
    QCOMPARE(r.nob, QStringLiteral("Центральные ЭС"));
}

void TstMainWindow::formTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const char *rows[][2] = {
        {"pbSne", "Нормативный расход на собственные нужды"},
        {"pbPtsne", "Фактический расход на собственные нужды ПС и потери в ТСН"},
        {"pbPirm", "Потери в СК и генераторах в режиме СК"},
        {"pbPBC", "Потери в БСК и СТК"},
        {"pbPshr", "Потери в шунтирующих реакторах"},
        {"pbPtr", "Потери в токоограничивающих реакторах"},
        {"pbPtdgr", "Потери в трансформаторах дугогасящих реакторов"},
        {"pbPit", "Потери в ТТ, ТН, счетчиках, ОПН, РВ, УПВЧ и проводах ПС "},
        {"pbPtuvl", "Потери от утечки по изоляторам ВЛ"},
        {"pbPg", "Расход на плавку гололеда"},
        {"pbPtuvk", "Потери в изоляции кабельных линий"},
        {"pbSum", "Суммарные потери за расчетный период и запись в архив"},
        {"pbPeriod", "Суммарные потери за период из архива"},
        {"pbMn", "Суммарные потери головной организации"},
        {"pbPk", "Потери на корону"},
        {"pbVis", "<>"},
        {"vvodDanPoPs", "Ввод данных по ПС"},
        {"pbAddPs", "Добавить ПС"},
        {"delPs", "Удалить ПС"},
        {"SummaRashPoPs", "Сумма расходов по всем ПС"},
        {"sneVvodPoPes", "Ввод данных по ПЭС"},
        {"label_3", "Расчетный период :"},
        {"lb_mes", "Месяц"},
        {"lb_god", "Год"},
        {"label_2", "Название "},
        {"label_4", "Наименование подстанции"},
        {"label_5", "Расчет по подстанциям"},
        {"label_6", "Расчет по  данным по ПЭС"},
        {"lb_god_2", "<html><head/><body><p>Номер</p></body></html>"},
        {"label", "<html><head/><body><p>Выбор ЭС</p></body></html>"},
    };
    // Object names are ASCII, while the expected texts are UTF-8 literals in this source.
    for (auto &r : rows)
        QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
}

void TstMainWindow::formTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TestDir dir;
    tavel w;
    // Looked up as QObject and read through the "text" property, so buttons and labels are covered
    // by the same code.
    QObject *o = w.findChild<QObject *>(name);
    QVERIFY(o);
    QCOMPARE(o->property("text").toString(), text);
}

void TstMainWindow::startupState()
{
    TestDir dir;
    tavel w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Программа ТАВЕЛ-Уч"));
    // At start the label "pr", the substation pane and the menu bar are hidden; only the
    // enterprise tree shows.
    QVERIFY(child<QLabel>(&w, "pr")->isHidden());
    QVERIFY(child<QGroupBox>(&w, "gbsne")->isHidden());
    QVERIFY(child<QMenuBar>(&w, "menubar")->isHidden());
    QVERIFY(!child<QTreeWidget>(&w, "tree")->isHidden());
    // The substation file name the window starts with.
    QCOMPARE(w.substationFile(), QStringLiteral("sneps1.xml"));

    auto *comb = child<QComboBox>(&w, "comb_mes");
    QStringList items;
    // Collects every entry, so order and count are both compared: twelve months, then "Год".
    for (int i = 0; i < comb->count(); ++i)
        items << comb->itemText(i);
    QCOMPARE(items, QStringList({QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                                 QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
                                 QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                                 QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь"),
                                 QStringLiteral("Год")}));

    // The process-wide values.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("windows-1251"));
    QCOMPARE(s2, QStringLiteral("</span></p>\n"));
    QVERIFY(s3.startsWith(QStringLiteral("<td align='center'> <p style=\"")));
    // Five enterprises, the same count the tree shows.
    QCOMPARE(kol_pes, 5);
    // All three zones start at 2.
    QCOMPARE(sne_zona, 2);
    QCOMPARE(pk_zona, 2);
    QCOMPARE(ptuvl_zona, 2);

    // The tool bar carries its four actions with their icons, so "Выход"
    // stays reachable while the menu bar is hidden.
    auto *bar = child<QToolBar>(&w, "toolBar");
    // Visible, while the menu bar is hidden.
    QVERIFY(bar->isVisible());
    QStringList acts;
    // Separators carry no object name and are skipped; every real action must have an icon.
    for (QAction *a : bar->actions()) {
        if (a->isSeparator())
            continue;
        acts << a->objectName();
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
    }
    QCOMPARE(acts, QStringList({QStringLiteral("actionClose"), QStringLiteral("action"), QStringLiteral("action_2"),
                                QStringLiteral("action_3")}));
    auto *close = w.findChild<QAction *>(QStringLiteral("actionClose"));
    // Alt+X closes the window without the menu bar.
    QCOMPARE(close->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    QCOMPARE(close->text(), QStringLiteral("Выход"));
    QCOMPARE(w.findChild<QAction *>(QStringLiteral("action"))->toolTip(), QStringLiteral("Справочник трансформатов"));
    QCOMPARE(w.findChild<QAction *>(QStringLiteral("action_3"))->text(), QStringLiteral("Информация"));
}

void TstMainWindow::leftPaneToggle()
{
    TestDir dir;
    tavel w;
    auto *gb = child<QGroupBox>(&w, "gbsne");
    auto *tree = child<QTreeWidget>(&w, "tree");
    auto *label = child<QLabel>(&w, "label");
    // pbVis swaps the tree and its label for the substation pane, and a second click swaps them
    // back.
    button(&w, "pbVis")->click();
    QVERIFY(!gb->isHidden());
    QVERIFY(tree->isHidden());
    QVERIFY(label->isHidden());
    button(&w, "pbVis")->click();
    QVERIFY(gb->isHidden());
    QVERIFY(!tree->isHidden());
    QVERIFY(!label->isHidden());
    // Showing the substation pane does not create the substation file.
    QVERIFY(!QFile::exists(QStringLiteral("sneps1.xml")));
}

void TstMainWindow::referenceBooks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("bookClass");
    QTest::newRow("transformers") << QStringLiteral("action") << QStringLiteral("CDlgKatTR");
    QTest::newRow("wires and cables") << QStringLiteral("action_2") << QStringLiteral("CDlgKatLin");
}

void TstMainWindow::referenceBooks()
{
    QFETCH(QString, action);
    QFETCH(QString, bookClass);
    TestDir dir;
    copyAllTemplates();
    tavel w;
    w.show();
    ModalAnswerer ans;
    // QPointer becomes null when the dialog is deleted, which is how self-deletion is seen at the
    // end.
    QPointer<QWidget> book;
    bool parentless = false;
    // The first modal window is recorded and rejected directly, without waiting for the event
    // loop.
    ans.handle([&](QWidget *d) {
        book = d;
        parentless = !d->parentWidget();
        static_cast<QDialog *>(d)->reject();
    });
    // The reference book opens from a tool bar action rather than a button.
    w.findChild<QAction *>(action)->trigger();
    QVERIFY2(!ans.seen().isEmpty(), qPrintable(ans.summary()));
    QCOMPARE(ans.seen().first().className, bookClass);
    // The book has no parent widget.
    QVERIFY(parentless);
    // Polled, because a deferred deletion happens only once the event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(!book, kWaitLimitMs); // it deletes itself when closed
}

void TstMainWindow::aboutBox()
{
    TestDir dir;
    tavel w;
    w.show();
    auto *info = w.findChild<QAction *>(QStringLiteral("action_3"));
    // The about box already exists, hidden, right after the window is built, so it can be found
    // among the top-level widgets before any trigger.
    CDlgAboutPrg *box = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<CDlgAboutPrg *>(top))
            if (b->isHidden())
                box = b;
    QVERIFY(box);
    QCOMPARE(box->LineInfo->text(), QStringLiteral("Программа ТАВЕЛ-Уч (Версия V1.12.24)"));
    QVERIFY(box->LineInfo->isReadOnly());
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(box->windowTitle(), QStringLiteral("О прогамме ТАВЕЛ-ст"));

    // Any modal window during the triggers would be recorded by this answerer.
    ModalAnswerer ans;
    info->trigger();
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    // Triggering while the box is shown keeps that same box visible.
    info->trigger();
    QVERIFY(box->isVisible());
    box->close();
    QVERIFY(!box->isVisible());
    // After closing, the same box comes back with the same text.
    info->trigger();
    QVERIFY(box->isVisible());
    QCOMPARE(box->LineInfo->text(), QStringLiteral("Программа ТАВЕЛ-Уч (Версия V1.12.24)"));
    // Gives queued events time to run; no modal window appears, since the box is modeless.
    QTest::qWait(50);
    QCOMPARE(ans.seen().size(), 0);
}

void TstMainWindow::closeAction()
{
    TestDir dir;
    tavel w;
    w.show();
    QVERIFY(w.isVisible());
    w.findChild<QAction *>(QStringLiteral("actionClose"))->trigger();
    // The close action hides the window.
    QVERIFY(!w.isVisible());
}

// The window as a person sees it: pictures of the main window, the substation
// pane and the about box, saved when TAVEL_SCREENSHOT_DIR names a folder.
void TstMainWindow::pictures()
{
    TestDir dir;
    // A single template file is put in place before the window starts.
    QVERIFY(dir.copyTemplate(QStringLiteral("rezPsEmpty.xml")));
    tavel w;
    w.show();
    // Grabbing before the window is exposed could give an empty picture.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The fixed size keeps the pictures comparable from one run to the next.
    QCOMPARE(w.size(), QSize(769, 566));
    const QString out = qEnvironmentVariable("TAVEL_SCREENSHOT_DIR");
    auto save = [&out](QWidget *widget, const char *name) {
        // Pending layout and paint events run before grabbing.
        QCoreApplication::processEvents();
        const QPixmap pix = widget->grab();
        QVERIFY(!pix.isNull());
        // The grab is always checked; a file is written only when the variable names a folder.
        if (!out.isEmpty())
            QVERIFY(pix.save(QDir(out).filePath(QString::fromLatin1(name))));
    };
    save(&w, "tavel.png");
    // The second picture is taken after pbSne is clicked.
    button(&w, "pbSne")->click();
    save(&w, "tavel-pane.png");
    w.findChild<QAction *>(QStringLiteral("action_3"))->trigger();
    // Only the visible about box is saved.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<CDlgAboutPrg *>(top))
            if (b->isVisible())
                save(b, "about.png");
}

// The full QApplication is needed, since the tests build and show widgets.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
