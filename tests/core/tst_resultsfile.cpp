// The results file: template copy, writing and zeroing one element, reading
// it back, and the refusals that keep a broken or unwritable file intact.
#include "globals.h"
#include "numbers.h"
#include "resultsfile.h"
#include "testdir.h"

#include <QDomDocument>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

// The attribute names of the PBC element. Values are matched to names by index, so the order
// matters.
const QStringList pbcNames{"pbc", "pbcmn", "pbcmx"};

// Returns a null element if the file cannot be opened or parsed. Attribute lookups on it then
// yield empty strings, so the comparisons fail instead of crashing. Only direct children of the
// root are searched, and the first match wins.
QDomElement element(const QString &file, const QString &name)
{
    QFile f(file);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QDomElement();
    return doc.documentElement().firstChildElement(name);
}

} // namespace

class TstResultsFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void fileName();
    void copyRez();
    void writeAndZero();
    void rewriteKeepsOtherElements();
    void missingElementIsCreated();
    void read_data();
    void read();
    void readMissingFileOrElement();
    void unparsableFileUntouched();
    void leftoverTempFile();
    void writeFailureKeepsOldFile();
    void messages();
};

void TstResultsFile::fileName()
{
    QCOMPARE(core::resultsFileName(3), QString("rez3.xml"));
}

void TstResultsFile::copyRez()
{
    TestDir dir;
    // copyRez returns 1 when the rezEmpty.xml template is absent and creates nothing.
    QCOMPARE(core::copyRez("rez3.xml"), 1); // no template
    QVERIFY(!QFile::exists("rez3.xml"));

    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QCOMPARE(core::copyRez("rez3.xml"), 0);
    QCOMPARE(TestDir::readAll("rez3.xml"), TestDir::readAll("rezEmpty.xml"));

    QVERIFY(TestDir::writeAll("rez3.xml", "<R><PBC pbc='1.00'/></R>"));
    // When the target already exists, copyRez still returns 0 but leaves the file as it was.
    QCOMPARE(core::copyRez("rez3.xml"), 0); // an existing file is kept
    QCOMPARE(TestDir::readAll("rez3.xml"), QByteArray("<R><PBC pbc='1.00'/></R>"));
}

void TstResultsFile::writeAndZero()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QCOMPARE(core::copyRez("rez3.xml"), 0);

    // The last argument 1 writes the given values, each with two decimals. For example, 12.3 gives
    // "12.30" and -0.001 gives "0.00", with no minus sign.
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {12.3, -1.25, -0.001}, 1), core::RezWrite::Ok);
    QDomElement pbc = element("rez3.xml", "PBC");
    QCOMPARE(pbc.attribute("pbc"), QString("12.30"));
    QCOMPARE(pbc.attribute("pbcmn"), QString("-1.25"));
    QCOMPARE(pbc.attribute("pbcmx"), QString("0.00"));

    const QByteArray bytes = TestDir::readAll("rez3.xml");
    // The rewritten file declares UTF-8 and indents elements by 5 spaces. The empty SNE element
    // from the template is kept.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    QVERIFY(bytes.contains("\n     <PBC "));     // indent of 5
    QVERIFY(bytes.contains("\n     <SNE/>"));

    // Zeroing: every listed attribute becomes "0"; values are not used.
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {}, 0), core::RezWrite::Ok);
    pbc = element("rez3.xml", "PBC");
    for (const QString &n : pbcNames)
        QCOMPARE(pbc.attribute(n), QString("0"));
    QCOMPARE(core::readResults("rez3.xml", "PBC", pbcNames, core::roundHalf), QVector<double>(3, 0.0));
    // Nothing but the template and the results file in the directory.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TstResultsFile::rewriteKeepsOtherElements()
{
    TestDir dir;
    // A file in windows-1251 with a Cyrillic attribute elsewhere.
    QByteArray src = "<?xml version='1.0' encoding='windows-1251'?>\n<ROOT><PIT pit='5.50' x='";
    src += QTextCodec::codecForName("windows-1251")->fromUnicode(QString("Южные"));
    src += "'/><PBC pbc='9' keep='1'/></ROOT>";
    QVERIFY(TestDir::writeAll("rez1.xml", src));

    // Only the named attribute changes. The file is rewritten as UTF-8, other elements and
    // attributes survive, and the integer 7 becomes "7.00".
    QCOMPARE(core::wrAtribRez("rez1.xml", "PBC", {"pbc"}, {7}, 1), core::RezWrite::Ok);
    const QByteArray bytes = TestDir::readAll("rez1.xml");
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(!bytes.contains("windows-1251"));
    QVERIFY(bytes.contains(QString("Южные").toUtf8()));
    QCOMPARE(element("rez1.xml", "PIT").attribute("x"), QString("Южные"));
    QCOMPARE(element("rez1.xml", "PIT").attribute("pit"), QString("5.50"));
    QCOMPARE(element("rez1.xml", "PBC").attribute("keep"), QString("1"));
    QCOMPARE(element("rez1.xml", "PBC").attribute("pbc"), QString("7.00"));
}

void TstResultsFile::missingElementIsCreated()
{
    TestDir dir;
    QVERIFY(TestDir::writeAll("rez2.xml", "<ROOT><PIT/></ROOT>"));
    // An element missing from the file is appended as the last child of the root.
    QCOMPARE(core::wrAtribRez("rez2.xml", "PK", {"pk", "pk110"}, {1.5, 2}, 1), core::RezWrite::Ok);
    // An attribute absent from the element, here pk6, reads as 0.
    QCOMPARE(core::readResults("rez2.xml", "PK", {"pk", "pk110", "pk6"}, core::roundHalf),
             (QVector<double>{1.5, 2, 0}));
    // Created directly under the root, after what was there.
    QFile f("rez2.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&f));
    QCOMPARE(doc.documentElement().lastChildElement().tagName(), QString("PK"));
}

void TstResultsFile::read_data()
{
    // Each row gives the attribute text and the value expected under roundHalf and under
    // roundFrac. Only "2.675" separates them (2.68 against 2.67). Text with a comma, empty text
    // and letters all read as 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("half");
    QTest::addColumn<double>("frac");
    QTest::newRow("12.125") << "12.125" << 12.13 << 12.13;
    QTest::newRow("-12.125") << "-12.125" << -12.13 << -12.13;
    QTest::newRow("7.5") << "7.5" << 7.5 << 7.5;
    QTest::newRow("2.675") << "2.675" << 2.68 << 2.67; // each module's own round
    QTest::newRow("zeroed") << "0" << 0.0 << 0.0;
    QTest::newRow("comma") << "1,5" << 0.0 << 0.0;
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("letters") << "abc" << 0.0 << 0.0;
}

void TstResultsFile::read()
{
    QFETCH(QString, text);
    QFETCH(double, half);
    QFETCH(double, frac);
    QDomDocument doc;
    // Two PBC elements are present, and only the first is read; the second's 99 never appears.
    QVERIFY(doc.setContent(QString("<R><PBC pbc='%1'/><PBC pbc='99'/></R>").arg(text)));
    // The vector starts with two entries, so the result shows it is resized to one value per name
    // and overwritten.
    QVector<double> values{42, 43};
    core::rdAtribRez("PBC", doc.documentElement(), {"pbc"}, values, core::roundHalf);
    QCOMPARE(values, QVector<double>{half});
    core::rdAtribRez("PBC", doc.documentElement(), {"pbc"}, values, core::roundFrac);
    QCOMPARE(values, QVector<double>{frac});
}

void TstResultsFile::readMissingFileOrElement()
{
    TestDir dir;
    // A missing file gives one zero per name.
    QCOMPARE(core::readResults("rez3.xml", "PBC", pbcNames, core::roundHalf), QVector<double>(3, 0.0));
    QVERIFY(TestDir::writeAll("rez3.xml", "<R><PIT pbc='5'/><X><PBC pbc='5'/></X></R>"));
    // Only children of the root count.
    QCOMPARE(core::readResults("rez3.xml", "PBC", pbcNames, core::roundHalf), QVector<double>(3, 0.0));
    QVERIFY(TestDir::writeAll("rez3.xml", "not xml"));
    QCOMPARE(core::readResults("rez3.xml", "PBC", pbcNames, core::roundHalf), QVector<double>(3, 0.0));
    QVector<double> values{1};
    // A null element also resizes the vector to one zero per name, here from 1 entry to 3.
    core::rdAtribRez("PBC", QDomElement(), pbcNames, values, core::roundHalf);
    QCOMPARE(values, QVector<double>(3, 0.0));
}

void TstResultsFile::unparsableFileUntouched()
{
    TestDir dir;
    const QByteArray broken = "<?xml version=\"1.0\"?>\n<REZ>\n <PBC pbc=\"1.00\"/>\n <PIT";
    QVERIFY(TestDir::writeAll("rez3.xml", broken));
    QString error;
    // An unparsable file gives Unreadable and fills the error text, and the file keeps its bytes.
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {1, 2, 3}, 1, &error), core::RezWrite::Unreadable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestDir::readAll("rez3.xml"), broken);
    // Zeroing mode refuses the same file the same way.
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {}, 0), core::RezWrite::Unreadable);
    QCOMPARE(TestDir::readAll("rez3.xml"), broken);
    // No scratch file is left behind.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), QStringList{"rez3.xml"});

    // A missing file is not created by the write.
    QCOMPARE(core::wrAtribRez("rez4.xml", "PBC", pbcNames, {1, 2, 3}, 1), core::RezWrite::Unreadable);
    QVERIFY(!QFile::exists("rez4.xml"));
}

void TstResultsFile::leftoverTempFile()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QCOMPARE(core::copyRez("rez3.xml"), 0);
    // A truncated temp.xml is present before the write.
    QVERIFY(TestDir::writeAll("temp.xml", "<half"));
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {1, 2, 3}, 1), core::RezWrite::Ok);
    QCOMPARE(core::readResults("rez3.xml", "PBC", pbcNames, core::roundHalf), (QVector<double>{1, 2, 3}));
    // The scratch name of other writers is not touched.
    QCOMPARE(TestDir::readAll("temp.xml"), QByteArray("<half"));
}

void TstResultsFile::writeFailureKeepsOldFile()
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QCOMPARE(core::copyRez("rez3.xml"), 0);
    QCOMPARE(core::wrAtribRez("rez3.xml", "PBC", pbcNames, {1, 2, 3}, 1), core::RezWrite::Ok);
    const QByteArray old = TestDir::readAll("rez3.xml");

    QStringList many;
    QVector<double> values;
    // Sixty extra attributes, pit0 to pit59 with values 0 to 59, make the rewritten file larger
    // than the old one.
    for (int i = 0; i < 60; ++i) {
        many << QString("pit%1").arg(i);
        values << i;
    }
    // Files of this process may not grow beyond the old size: the write fails
    // as on a full disk, whoever runs the test.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, exceeding the limit fails the write instead of ending the process.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit l = oldLimit;
    l.rlim_cur = old.size();
    setrlimit(RLIMIT_FSIZE, &l);
    QString error;
    const core::RezWrite r = core::wrAtribRez("rez3.xml", "PIT", many, values, 1, &error);
    // The old limit is restored before any check runs.
    setrlimit(RLIMIT_FSIZE, &oldLimit);

    QCOMPARE(int(r), int(core::RezWrite::WriteFailed));
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestDir::readAll("rez3.xml"), old);
    // The failed write leaves no scratch file, only the results file and its template.
    QCOMPARE(QDir(".").entryList(QDir::Files | QDir::Hidden), (QStringList{"rez3.xml", "rezEmpty.xml"}));
}

void TstResultsFile::messages()
{
    // Ok yields an empty message.
    QCOMPARE(core::rezWriteMessage("rez3.xml", "pg(wrAtribRez)", core::RezWrite::Ok, QString()), QString());
    const QString unreadable = core::rezWriteMessage("rez3.xml", "pg(wrAtribRez)", core::RezWrite::Unreadable, "err");
    // Each other result names the file and the given context. WriteFailed adds " в " before the
    // context and includes the reason. The Unreadable and WriteFailed messages differ.
    const QString failed = core::rezWriteMessage("rez3.xml", "ptsne", core::RezWrite::WriteFailed, "disk full");
    QVERIFY(unreadable.contains("rez3.xml"));
    QVERIFY(unreadable.contains("pg(wrAtribRez)"));
    QVERIFY(failed.contains("rez3.xml"));
    QVERIFY(failed.contains(" в ptsne"));
    QVERIFY(failed.contains("disk full"));
    QVERIFY(unreadable != failed);
}

// Generates main for this test class. The moc include is needed for the Q_OBJECT class declared in
// this .cpp.
QTEST_GUILESS_MAIN(TstResultsFile)
#include "tst_resultsfile.moc"
