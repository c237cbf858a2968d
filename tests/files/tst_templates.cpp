// Every template is checked before anything is made from it: a template that
// is too large (a sparse file of 2 GB), damaged, a folder or a pipe is refused
// with its reason and nothing is written; a missing template is told apart.
// An XML template is checked by the rule of the reader of the file made from
// it: the check accepts exactly what that reader accepts.
#include "controlchars.h"
#include "core/globals.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/snelist.h"
#include "core/templatecopy.h"
#include "sumtotals.h"
#include "testdir.h"
#include "zippatch.h"

#include <QtTest>
#include <functional>

#include <sys/stat.h>

namespace {

enum class Fault { Missing, Oversized, Damaged, DamagedEntryName, Folder, Pipe };

struct Outcome {
    bool made = false;    // the file was made
    bool missing = false; // reported as a missing template
    QString text;         // the reason or message
};

struct User {
    QString tpl;    // the template
    QString made;   // the file made from it
    std::function<Outcome()> run;
    // Whether the reader of the made file takes it (empty: not checked here).
    std::function<bool()> read;
};

QVector<User> users()
{
    return {
        {QStringLiteral("rezEmpty.xml"), QStringLiteral("rez3.xml"),
         [] {
             QString why;
             const int r = core::copyRez(QStringLiteral("rez3.xml"), &why);
             return Outcome{r == 0, why.startsWith(QStringLiteral("нет шаблона")), why};
         },
         // the next results write
         [] {
             return core::wrAtribRez(QStringLiteral("rez3.xml"), QStringLiteral("PBC"), {QStringLiteral("pbc")}, {1.0},
                                     1) == core::RezWrite::Ok;
         }},
        {QStringLiteral("rezPsEmpty.xml"), QStringLiteral("sneps3.xml"),
         [] {
             core::SubstationList list(QStringLiteral("sneps3.xml"));
             const bool ok = list.ensureExists();
             return Outcome{ok, list.errorString().startsWith(QStringLiteral("Нет файла шаблона")), list.errorString()};
         },
         [] { return core::SubstationList(QStringLiteral("sneps3.xml")).load(); }},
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

namespace {

int userOf(const QString &tpl)
{
    const QVector<User> all = users();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).tpl == tpl)
            return i;
    return -1;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void refusedBeforeCopy_data();
    void refusedBeforeCopy();
    void goodTemplateCopied_data();
    void goodTemplateCopied();
    void checkFollowsReader_data();
    void checkFollowsReader();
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
        if (tpl.endsWith(QLatin1String(".xlsx")))
            QTest::newRow(qPrintable(tpl + QStringLiteral(", entry name length 4,000")))
                << i << Fault::DamagedEntryName << QStringLiteral("файл поврежден");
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
    case Fault::DamagedEntryName: {
        // The central directory states a name running past the end of the
        // file: nothing of the name may come from memory the file did not fill.
        QVERIFY(dir.copyTemplate(u.tpl));
        QByteArray bytes = TestDir::readAll(u.tpl);
        QVERIFY(zippatch::nameRoom(bytes, 0) < 4000);
        QVERIFY(zippatch::setNameLength(bytes, 0, 4000));
        QVERIFY(TestDir::writeAll(u.tpl, bytes));
        break;
    }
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
    const bool left = fault == Fault::Oversized || fault == Fault::Damaged || fault == Fault::DamagedEntryName
                      || fault == Fault::Pipe;
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), left ? QStringList{u.tpl} : QStringList());
    QCOMPARE(o.missing, fault == Fault::Missing);
    QVERIFY2(o.text.size() < 400 && !hasControlChar(o.text), qUtf8Printable(o.text.left(500)));
    QVERIFY2(o.text.contains(reason), qUtf8Printable(o.text));
    QVERIFY2(o.text.contains(u.tpl), qUtf8Printable(o.text) /* the template is named */);
    // The same template gives the same message every time.
    for (int again = 0; again < 2; ++again)
        QCOMPARE(u.run().text, o.text);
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

// The check of an XML template runs the rule of the reader of the file made
// from it: what it passes, that reader reads (the results file's next write,
// the substation list's load); what it refuses, the reader would refuse too,
// and nothing is copied.
void TestTemplates::checkFollowsReader_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    // rezEmpty.xml: its module elements, the first holding `attrs`; `tail`
    // after the root's start tag.
    auto rez = [](const QByteArray &attrs, const QByteArray &tail = QByteArray()) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>" + tail + "\n     <PBC" + attrs +
               "/>\n     <SNE/>\n</REZ>\n";
    };
    // rezPsEmpty.xml in windows-1251: one row holding `attrs`.
    auto ps = [](const QByteArray &attrs, const QByteArray &tail = QByteArray()) {
        return "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT>" + tail + "\n <ROW NAZV='\xcf\xd1 1'" + attrs +
               "/>\n</ROOT>\n";
    };
    const int r = userOf(QStringLiteral("rezEmpty.xml"));
    const int p = userOf(QStringLiteral("rezPsEmpty.xml"));
    QTest::newRow("rezEmpty.xml, well-formed") << r << rez(" pbc=\"1.00\"") << false;
    QTest::newRow("rezEmpty.xml, control character ending an attribute name") << r << rez(" pbc\x01=\"1\"") << true;
    QTest::newRow("rezEmpty.xml, control character inside an attribute name") << r << rez(" pb\x1f" "c=\"1\"") << true;
    QTest::newRow("rezEmpty.xml, NUL ending an attribute name") << r << rez(QByteArray(" pbc\0=\"1\"", 9)) << true;
    QTest::newRow("rezEmpty.xml, DEL ending an attribute name") << r << rez(" pbc\x7f=\"1\"") << true;
    QTest::newRow("rezEmpty.xml, attribute name starting with ^") << r << rez(" ^bc=\"1\"") << true;
    QTest::newRow("rezEmpty.xml, no-break space in an attribute name") << r << rez(" pb\xc2\xa0" "c=\"1\"") << true;
    QTest::newRow("rezEmpty.xml, control character ending an instruction's target") << r << rez("", "<?pi\x01?>") << true;
    QTest::newRow("rezEmpty.xml, value beyond a double") << r << rez(" pbc=\"1e999\"") << true;
    QTest::newRow("rezEmpty.xml, control character in a value") << r << rez(" pbc=\"\x01\"") << true;
    QTest::newRow("rezEmpty.xml, undeclared entity") << r << rez(" pbc=\"&x;\"") << true;
    QTest::newRow("rezEmpty.xml, an attribute twice") << r << rez(" pbc=\"1\" pbc=\"2\"") << true;
    QTest::newRow("rezPsEmpty.xml, well-formed") << p << ps(" WO='1'") << false;
    QTest::newRow("rezPsEmpty.xml, control character ending an attribute name") << p << ps(" WO\x01='1'") << true;
    QTest::newRow("rezPsEmpty.xml, no-break space in an attribute name") << p << ps(" W\xa0O='1'") << true;
    QTest::newRow("rezPsEmpty.xml, bullet ending an instruction's target") << p << ps("", "<?pi\x95?>") << true;
    // The list takes such a value as it is; its summary names it later.
    QTest::newRow("rezPsEmpty.xml, value beyond a double") << p << ps(" WO='1e999'") << false;
    QTest::newRow("rezPsEmpty.xml, undeclared entity") << p << ps(" WO='&x;'") << true;
}

void TestTemplates::checkFollowsReader()
{
    QFETCH(int, user);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    const User u = users().at(user);
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll(u.tpl, bytes));
        const Outcome o = u.run();
        QVERIFY2(o.made == !refused, qUtf8Printable(o.text));
        if (refused) {
            QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{u.tpl});
            QVERIFY2(o.text.contains(QStringLiteral("файл поврежден")) && o.text.contains(u.tpl),
                     qUtf8Printable(o.text));
        } else {
            QCOMPARE(TestDir::readAll(u.made), bytes);
            QVERIFY(u.read()); // what was made is read
        }
    }
    // The reader's own verdict on the same bytes.
    TestDir dir;
    QVERIFY(TestDir::writeAll(u.made, bytes));
    QCOMPARE(u.read(), !refused);
}

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
