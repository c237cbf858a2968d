// Saving an input table file over a full disk, over a name that cannot be
// read or next to a backup that cannot be replaced: the backup of the previous
// save stays byte for byte, the user is told why no new backup was made, and
// the input file changes only when he agrees and the write succeeds.
#include "core/globals.h"
#include "core/textio.h"
#include "fulldisk.h"
#include "modalanswer.h"
#include "pit.h"
#include "sne.h"
#include "tabledialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// FullDisk leaves no room for the save. Folder puts a directory where the input file belongs.
// BackupFolder puts one where the backup belongs, so only the copy fails.
enum class Fault { FullDisk, Folder, BackupFolder };
enum class Module { Pit, Sne };

// This is a valid empty table with a trailing comment. It matches no file the code writes, so
// finding it unchanged shows the backup was never replaced.
const QByteArray kOldBackup = "<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n</ROOT>\r\n<!-- old -->";

// Returns an empty array when the template cannot be opened, which the check after its use
// catches.
QByteArray templateBytes(const QString &name)
{
    QFile f(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pit input before the save, or with the row the insert button adds, running number 2, as the
// saved file should be.
QByteArray pitInput(bool inserted = false)
{
    return toCp1251(QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>\r\n<ROOT>\r\n"
                                   " <ROW NOM= '3'  NAMES = 'Ввод 1'  TIP = 'ТТ'  K = '4'  UNOM = '110'  UNOM2 = "
                                   "'110'  MEC= '5'  GOD= '2024'> 1</ROW>\r\n") +
                    (inserted ? QStringLiteral(" <ROW NOM= '3'  NAMES = 'Новый'  TIP = 'ТТ'  K = '1'  UNOM = '0.4'  "
                                               "UNOM2 = '6-20'  MEC= '5'  GOD= '2024'> 2</ROW>\r\n")
                              : QString()) +
                    QStringLiteral("</ROOT>\r\n"));
}

// The auxiliary-needs template as the dialog of enterprise 3, May 2024, saves
// it with 7 typed into N35.
QByteArray sneSaved(const QByteArray &empty)
{
    // Each replacement must find its text in the template. Otherwise the expected bytes keep the
    // empty value and the comparison fails.
    return QByteArray(empty)
        .replace("NOM= '0'", "NOM= '3'")
        .replace("NAZV = ''", "NAZV = '" + toCp1251(QStringLiteral("Северные ЭС")) + "'")
        .replace(" N35 = ''", " N35 = '7'")
        .replace("MEC= '1'", "MEC= '5'");
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the two enums.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Module)

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }
    void copyBackupKeepsOldBackup();
    void saveKeepsBackup_data();
    void saveKeepsBackup();
};

// The core copy: a missing source and a failed copy leave the old backup.
void TestBackup::copyBackupKeepsOldBackup()
{
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("x.xml", "new"));
        QVERIFY(TestDir::writeAll("xB.xml", kOldBackup));
        // A good copy overwrites the backup. Without a source, NoSource is returned and the backup
        // keeps the last copy. A directory as the source gives Failed with a message.
        QCOMPARE(core::copyBackup("x.xml", "xB.xml"), core::Backup::Copied);
        QCOMPARE(TestDir::readAll("xB.xml"), QByteArray("new"));
        QVERIFY(QFile::remove("x.xml"));
        QCOMPARE(core::copyBackup("x.xml", "xB.xml"), core::Backup::NoSource);
        QCOMPARE(TestDir::readAll("xB.xml"), QByteArray("new"));
        QVERIFY(QDir().mkdir("x.xml"));
        QString error;
        QCOMPARE(core::copyBackup("x.xml", "xB.xml", &error), core::Backup::Failed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestDir::readAll("xB.xml"), QByteArray("new"));
    }
    FullDisk disk;
    // The files are written before the disk is filled, so the setup itself succeeds.
    QVERIFY(TestDir::writeAll("x.xml", QByteArray(8192, 'n')));
    QVERIFY(TestDir::writeAll("xB.xml", kOldBackup));
    disk.fill();
    QString error;
    QCOMPARE(core::copyBackup("x.xml", "xB.xml", &error), core::Backup::Failed);
    disk.release();
    QVERIFY(!error.isEmpty());
    QCOMPARE(TestDir::readAll("xB.xml"), kOldBackup);
    // Hidden files are not listed, so the disk filler does not count. No visible temporary copy
    // may remain.
    QCOMPARE(QDir().entryList(QDir::Files), (QStringList{"x.xml", "xB.xml"}));
}

// There are two modules times four cases. Answering No keeps the old input. Answering Yes tries
// the write without a new backup.
void TestBackup::saveKeepsBackup_data()
{
    QTest::addColumn<Module>("module");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("saveAnyway");
    QTest::newRow("pit, full disk, no") << Module::Pit << Fault::FullDisk << false;
    QTest::newRow("pit, full disk, save anyway") << Module::Pit << Fault::FullDisk << true;
    QTest::newRow("pit, folder in place of the input file") << Module::Pit << Fault::Folder << true;
    QTest::newRow("pit, folder in place of the backup") << Module::Pit << Fault::BackupFolder << true;
    QTest::newRow("sne, full disk, no") << Module::Sne << Fault::FullDisk << false;
    QTest::newRow("sne, full disk, save anyway") << Module::Sne << Fault::FullDisk << true;
    QTest::newRow("sne, folder in place of the input file") << Module::Sne << Fault::Folder << true;
    QTest::newRow("sne, folder in place of the backup") << Module::Sne << Fault::BackupFolder << true;
}

void TestBackup::saveKeepsBackup()
{
    QFETCH(Module, module);
    QFETCH(Fault, fault);
    QFETCH(bool, saveAnyway);
    // Only a failed backup: the input file is written without a new one.
    const bool saved = fault == Fault::BackupFolder;
    const QString stem = module == Module::Pit ? QStringLiteral("pit3") : QStringLiteral("sne3");
    const QString input = stem + ".xml", backup = stem + "B.xml";

    FullDisk disk;
    const QByteArray old = module == Module::Pit ? pitInput() : templateBytes("sneEmpty.xml");
    QVERIFY(!old.isEmpty());
    if (fault == Fault::Folder)
        QVERIFY(QDir().mkdir(input));
    else
        QVERIFY(TestDir::writeAll(input, old));
    if (fault == Fault::BackupFolder) {
        QVERIFY(QDir().mkdir(backup));
        QVERIFY(TestDir::writeAll(backup + "/keep.xml", kOldBackup));
    } else {
        QVERIFY(TestDir::writeAll(backup, kOldBackup));
    }

    // Answers are queued in the order the message boxes are expected. Opening with a folder as the
    // input shows exactly one box, answered Ok.
    ModalAnswerer ans;
    if (fault == Fault::Folder)
        ans.press(QMessageBox::Ok); // the input file does not open
    QString nob = QStringLiteral("Северные ЭС"), ao = QString::fromUtf8(core::programTitle), nazv;
    TableDlg<pit> pitDlg;
    std::unique_ptr<sne> sneDlg;
    if (module == Module::Pit) {
        pitDlg = openTableDialog<pit>(3, 5, 2024);
        pitDlg.click("pb_ins");
    } else {
        sneDlg.reset(new sne(3, nob, 2024, 5, ao, nazv, nullptr));
        // Made non-modal so show() returns and the test can type into the dialog and click its
        // buttons.
        sneDlg->setWindowModality(Qt::NonModal);
        sneDlg->show();
        QLineEdit *n35 = sneDlg->findChild<QLineEdit *>("l351");
        QVERIFY(n35);
        n35->setText("7");
    }
    QCOMPARE(ans.seen().size(), fault == Fault::Folder ? 1 : 0);
    // Cleared so the indexes checked after the save count only the boxes shown while saving.
    ans.clear();

    if (fault == Fault::FullDisk)
        disk.fill();
    if (module == Module::Pit)
        ans.press(QMessageBox::Yes); // "Сохранить исходную информацию ?"
    if (fault == Fault::Folder)
        ans.press(QMessageBox::Yes); // replace the file that was not read
    ans.press(saveAnyway ? QMessageBox::Yes : QMessageBox::No); // without a new backup?
    // When the user agrees but the write cannot succeed, one more information box reports it.
    if (saveAnyway && !saved)
        ans.press(QMessageBox::Ok); // the write fails too
    if (module == Module::Pit)
        pitDlg.close();
    else
        sneDlg->findChild<QPushButton *>("pushButton_5")->click();
    disk.release();

    // Every box shown had a queued answer, and every queued answer was used.
    QVERIFY2(ans.unexpected() == 0 && ans.pending() == 0, qUtf8Printable(ans.summary()));
    // The question about the backup names it and says the old one stays.
    const ModalSeen &q = ans.seen().at(ans.seen().size() - (saveAnyway && !saved ? 2 : 1));
    QCOMPARE(q.icon, QMessageBox::Question);
    QVERIFY2(q.text.startsWith(QStringLiteral("Резервная копия %1 файла %2 не записана: ").arg(backup, input)),
             qUtf8Printable(q.text));
    QVERIFY2(q.text.endsWith(QStringLiteral(".\nПрежняя резервная копия оставлена без изменений.\n"
                                            "Сохранить исходную информацию без новой резервной копии?")),
             qUtf8Printable(q.text));
    if (saveAnyway && !saved) {
        QCOMPARE(ans.seen().last().icon, QMessageBox::Information);
        QVERIFY2(ans.seen().last().text.contains(input), qUtf8Printable(ans.seen().last().text));
    }

    // The backup as it was; the input file as it was or with the new rows.
    if (fault == Fault::BackupFolder) {
        QVERIFY(QFileInfo(backup).isDir());
        QCOMPARE(QDir(backup).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"keep.xml"});
        QCOMPARE(TestDir::readAll(backup + "/keep.xml"), kOldBackup);
    } else {
        QCOMPARE(TestDir::readAll(backup), kOldBackup);
    }
    if (fault == Fault::Folder)
        QVERIFY(QFileInfo(input).isDir());
    else if (saved)
        QCOMPARE(TestDir::readAll(input), module == Module::Pit ? pitInput(true) : sneSaved(old));
    else
        QCOMPARE(TestDir::readAll(input), old);
    QStringList files = QDir().entryList(QDir::Files | QDir::Hidden);
    files.removeAll(".filler");
    // Names sort with '.' before 'B', so "pit3.xml" comes before "pit3B.xml". A path that is a
    // directory is missing from the file list.
    const QStringList left = fault == Fault::Folder         ? QStringList{backup}
                             : fault == Fault::BackupFolder ? QStringList{input}
                                                            : QStringList{input, backup};
    QCOMPARE(files, left);
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
