// Qt's standard texts in Russian: the translation the program installs at
// start-up turns the standard buttons of its question boxes into "Да" and
// "Нет" without changing what they do; without the file nothing changes.
#include "globals.h"
#include "modalanswer.h"
#include "ptsne.h"
#include "qttranslation.h"
#include "testdir.h"
#include "waitlimit.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

const QByteArray kBook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<katalog_obm_tr created=\"01.01.2025 00:00:00\" modeling_authority=\"KVARO\">\n"
                         "  <Obm_tr name=\"TM-1000\" S=\"1000\" R=\"1.5\" X=\"0\" PX=\"2.1\" QX=\"0\" Unom=\"10\"/>\n"
                         "</katalog_obm_tr>\n";

QString plain(const QAbstractButton *b)
{
    return b ? b->text().remove(QLatin1Char('&')) : QStringLiteral("(none)");
}

} // namespace

class TstQtTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void missingFileKeepsEnglish();
    void saveQuestionSpeaksRussian_data();
    void saveQuestionSpeaksRussian();
    void cleanup();
};

void TstQtTranslation::initTestCase()
{
    core::initProcessGlobals();
}

// Each test installs the translation it needs; none is left for the next,
// whatever the order in which they run.
void TstQtTranslation::cleanup()
{
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void TstQtTranslation::missingFileKeepsEnglish()
{
    QTemporaryDir empty;
    ModalAnswerer ans;
    QVERIFY(!installQtTranslation(qApp, empty.path()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(plain(box.button(QMessageBox::Yes)), QStringLiteral("Yes"));
    QCOMPARE(plain(box.button(QMessageBox::No)), QStringLiteral("No"));
    QCOMPARE(ans.seen().size(), 0); // no message about the missing file
}

void TstQtTranslation::saveQuestionSpeaksRussian_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Да saves") << "yes" << true;
    QTest::newRow("Нет does not") << "no" << false;
    QTest::newRow("Escape is Нет") << "escape" << false;
}

// The auxiliary-consumption dialog's question on closing, answered by its
// standard buttons (and by Escape): the buttons read "Да" and "Нет", Yes
// saves the input table file, No and Escape leave it unwritten.
void TstQtTranslation::saveQuestionSpeaksRussian()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    if (!QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
        QSKIP("qtbase_ru.qm is not installed (package qttranslations5-l10n)");
    QVERIFY(installQtTranslation(qApp));

    TestDir dir;
    QVERIFY(TestDir::writeAll(QStringLiteral("kat_tr.xml"), kBook));
    QString nob = QStringLiteral("Южные ЭС");
    QString ao = QString::fromUtf8(core::programTitle);
    ptsne dlg(3, nob, 2024, 5, ao);
    dlg.setWindowModality(Qt::NonModal); // only the question is modal
    dlg.show();

    QString text, yes, no;
    QMessageBox::ButtonRole yesRole = QMessageBox::InvalidRole, noRole = QMessageBox::InvalidRole;
    ModalAnswerer ans;
    ans.handle([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        text = box->text();
        yes = plain(box->button(QMessageBox::Yes));
        no = plain(box->button(QMessageBox::No));
        yesRole = box->buttonRole(box->button(QMessageBox::Yes));
        noRole = box->buttonRole(box->button(QMessageBox::No));
        if (answer == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            clickMessageBoxButton(box, answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No);
    });
    dlg.reject();
    QTRY_COMPARE_WITH_TIMEOUT(ans.seen().size(), 1, kWaitLimitMs);
    QCOMPARE(ans.unexpected(), 0);
    QCOMPARE(text, QStringLiteral("Сохранить исходную информацию ?"));
    QCOMPARE(yes, QStringLiteral("Да"));
    QCOMPARE(no, QStringLiteral("Нет"));
    QCOMPARE(yesRole, QMessageBox::YesRole);
    QCOMPARE(noRole, QMessageBox::NoRole);
    QCOMPARE(QFile::exists(QStringLiteral("ptsne3.xml")), saved);
}

QTEST_MAIN(TstQtTranslation)
#include "tst_qttranslation.moc"
