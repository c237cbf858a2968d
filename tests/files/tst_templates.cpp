// Every template is checked before anything is made from it: a template that
// is too large (a sparse file of 2 GB), damaged, a folder or a pipe is refused
// with its reason and nothing is written; a missing template is told apart.
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/snelist.h"
#include "core/templatecopy.h"
#include "sumtotals.h"
#include "testdir.h"

#include <QtTest>
#include <functional>

#include <sys/stat.h>

namespace {

enum class Fault { Missing, Oversized, Damaged, Folder, Pipe };

struct Outcome {
    bool made = false;    // the file was made
    bool missing = false; // reported as a missing template
    QString text;         // the reason or message
};

struct User {
    QString tpl;    // the template
    QString made;   // the file made from it
    std::function<Outcome()> run;
};

QVector<User> users()
{
    return {
        {QStringLiteral("rezEmpty.xml"), QStringLiteral("rez3.xml"),
         [] {
             QString why;
             const int r = core::copyRez(QStringLiteral("rez3.xml"), &why);
             return Outcome{r == 0, why.startsWith(QStringLiteral("нет шаблона")), why};
         }},
        {QStringLiteral("rezPsEmpty.xml"), QStringLiteral("sneps3.xml"),
         [] {
             core::SubstationList list(QStringLiteral("sneps3.xml"));
             const bool ok = list.ensureExists();
             return Outcome{ok, list.errorString().startsWith(QStringLiteral("Нет файла шаблона")), list.errorString()};
         }},
        // The auxiliary-needs dialog copies its form template with this call.
        {QStringLiteral("sneEmpty.xml"), QStringLiteral("sne3.xml"),
         [] {
             QString why;
             const core::TemplateCopy r = core::copyTemplate(QStringLiteral("sneEmpty.xml"), QStringLiteral("sne3.xml"),
                                                             core::TemplateKind::Xml, &why);
             return Outcome{r == core::TemplateCopy::Copied, r == core::TemplateCopy::Missing,
                            core::templateCopyText(r, QStringLiteral("sneEmpty.xml"), QStringLiteral("sne3.xml"), why)};
         }},
        {QStringLiteral("Tavel-sostav.xlsx"), core::reportWorkbookName(QStringLiteral("Южные ЭС"), 5, 2024),
         [] {
             QString book, why;
             const core::SheetWrite r = core::writeModuleSheet(QStringLiteral("Южные ЭС"), QString(), 5, 2024,
                                                               QStringLiteral("БСК"), core::SheetHeader::Table,
                                                               nullptr, &book, &why);
             return Outcome{QFile::exists(book), r == core::SheetWrite::TemplateMissing,
                            core::sheetWriteMessage(r, book, QStringLiteral("БСК"), why)};
         }},
        {QStringLiteral("periodEmpty.xlsx"), QStringLiteral("Tavel-Южные ЭС.2024.xlsx"),
         [] {
             QString why;
             const totals::BookWrite r = totals::writePeriodBook(QStringLiteral("Tavel-Южные ЭС.2024.xlsx"),
                                                                 QStringLiteral("a2"), QStringLiteral("b3"),
                                                                 totals::Totals(), &why);
             return Outcome{r == totals::BookWrite::Ok, r == totals::BookWrite::TemplateMissing,
                            totals::bookWriteMessage(r, QStringLiteral("Tavel-Южные ЭС.2024.xlsx"), why)};
         }},
    };
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void refusedBeforeCopy_data();
    void refusedBeforeCopy();
    void goodTemplateCopied_data();
    void goodTemplateCopied();
};

void TestTemplates::refusedBeforeCopy_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    const QVector<User> all = users();
    for (int i = 0; i < all.size(); ++i) {
        const QString tpl = all.at(i).tpl;
        QTest::newRow(qPrintable(tpl + QStringLiteral(", missing"))) << i << Fault::Missing << tpl;
        QTest::newRow(qPrintable(tpl + QStringLiteral(", 2 GB sparse"))) << i << Fault::Oversized
                                                                         << QStringLiteral("файл слишком велик (");
        QTest::newRow(qPrintable(tpl + QStringLiteral(", damaged"))) << i << Fault::Damaged << QString();
        QTest::newRow(qPrintable(tpl + QStringLiteral(", folder"))) << i << Fault::Folder
                                                                    << QStringLiteral("это папка, а не файл");
        QTest::newRow(qPrintable(tpl + QStringLiteral(", pipe"))) << i << Fault::Pipe << core::notRegularText();
    }
}

void TestTemplates::refusedBeforeCopy()
{
    QFETCH(int, user);
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    const User u = users().at(user);
    TestDir dir;
    const bool workbook = u.tpl.endsWith(QLatin1String(".xlsx"));
    switch (fault) {
    case Fault::Missing:
        break;
    case Fault::Oversized: {
        QFile f(u.tpl);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30));
        break;
    }
    case Fault::Damaged:
        QVERIFY(TestDir::writeAll(u.tpl, workbook ? QByteArray("PK\3\4 not a workbook") : QByteArray("<ROOT><ROW>")));
        // Each layer has its own words for a damaged file; nothing in them is English.
        reason = workbook ? QString() : QStringLiteral("файл поврежден");
        break;
    case Fault::Folder:
        QVERIFY(QDir().mkdir(u.tpl));
        break;
    case Fault::Pipe:
        QCOMPARE(mkfifo(QFile::encodeName(u.tpl).constData(), 0600), 0);
        break;
    }
    const Outcome o = u.run();
    QVERIFY(!o.made);
    QVERIFY(!QFileInfo::exists(u.made) && !QFileInfo(u.made).isSymLink());
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
             fault == Fault::Oversized || fault == Fault::Damaged || fault == Fault::Pipe ? QStringList{u.tpl}
                                                                                        : QStringList());
    QCOMPARE(o.missing, fault == Fault::Missing);
    QVERIFY2(o.text.contains(reason), qUtf8Printable(o.text));
    QVERIFY2(o.text.contains(u.tpl), qUtf8Printable(o.text) /* the template is named */);
}

// A good XML template is copied byte for byte (the workbooks are filled
// right after they are made).
void TestTemplates::goodTemplateCopied_data()
{
    QTest::addColumn<int>("user");
    const QVector<User> all = users();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).tpl.endsWith(QLatin1String(".xml")))
            QTest::newRow(qPrintable(all.at(i).tpl)) << i;
}

void TestTemplates::goodTemplateCopied()
{
    QFETCH(int, user);
    const User u = users().at(user);
    TestDir dir;
    QVERIFY(dir.copyTemplate(u.tpl));
    const Outcome o = u.run();
    QVERIFY2(o.made, qUtf8Printable(o.text));
    QCOMPARE(TestDir::readAll(u.made), TestDir::readAll(u.tpl));
}

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
