// The archive browser: the list of a module's archive files and deleting one.
#include "core/globals.h"
#include "modalanswer.h"
#include "readarx.h"
#include "testdir.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
QStringList listed(const Readarx &r)
{
    QStringList out;
    const QListWidget *l = r.findChild<QListWidget *>("lsper");
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

Readarx *browser(const char *prefix = "ptsne")
{
    QString nob = QStringLiteral("Южные ЭС"), ao = QString::fromUtf8(core::programTitle),
            nmp = QString::fromLatin1(prefix);
    auto *r = new Readarx(3, nob, 2024, 5, ao, nmp, nullptr);
    r->setWindowModality(Qt::NonModal);
    r->show();
    return r;
}
} // namespace

class TestReadarx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void labels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        QTest::newRow("month") << "pbc3_2024.5A.xml" << "2024/5A";
        QTest::newRow("year") << "ptsne1_2023.13A.xml" << "2023/13A";
        QTest::newRow("no underscore") << "abc.xml" << "abc";
    }
    void labels()
    {
        QFETCH(QString, file);
        QFETCH(QString, label);
        QCOMPARE(Readarx::lsv(file), label);
    }

    void listsOwnFilesInNameOrder()
    {
        TestDir dir;
        for (const char *f : {"ptsne3_2024.1A.xml", "ptsne3_2024.9A.xml", "ptsne3_2024.13A.xml", "ptsne3_2024.10A.xml",
                              "ptsne3_2023.5A.xml", "ptsne2_2024.5A.xml", "pbc3_2024.5A.xml", "ptsne3_2024.5A.txt"})
            QVERIFY(TestDir::writeAll(f, "x"));
        QVERIFY(QDir().mkdir("ptsne3_2024.7A.xml")); // a folder is not an archive
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        QCOMPARE(listed(*r), QStringList({"2024/10A", "2024/13A", "2024/1A", "2024/9A"}));
        QCOMPARE(r->lsfl, QStringList({"ptsne3_2024.10A.xml", "ptsne3_2024.13A.xml", "ptsne3_2024.1A.xml",
                                       "ptsne3_2024.9A.xml"}));
        QComboBox *cb = r->findChild<QComboBox *>("cbmes");
        QCOMPARE(cb->count(), 13);
        QCOMPARE(cb->itemText(12), QStringLiteral("Год"));
        QCOMPARE(ans.seen().size(), 0);
    }

    void emptyList()
    {
        TestDir dir;
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser("pbc"));
        QCOMPARE(listed(*r), QStringList());
        r->findChild<QPushButton *>("rasArh")->click();
        r->findChild<QPushButton *>("DelArh")->click();
        QCOMPARE(ans.seen().size(), 0);
    }

    void deleteRows()
    {
        TestDir dir;
        for (const char *f : {"ptsne3_2024.1A.xml", "ptsne3_2024.2A.xml", "ptsne3_2024.3A.xml", "ptsne3_2024.4A.xml"})
            QVERIFY(TestDir::writeAll(f, "x"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        QListWidget *l = r->findChild<QListWidget *>("lsper");
        l->setCurrentRow(1);
        QCOMPARE(r->mesGod, QStringLiteral("2024/2A"));
        r->findChild<QPushButton *>("DelArh")->click();
        QVERIFY(!QFile::exists("ptsne3_2024.2A.xml"));
        QCOMPARE(listed(*r), QStringList({"2024/1A", "2024/3A", "2024/4A"}));
        l->setCurrentRow(1);
        r->findChild<QPushButton *>("DelArh")->click();
        QVERIFY(!QFile::exists("ptsne3_2024.3A.xml"));
        QCOMPARE(r->lsfl, QStringList({"ptsne3_2024.1A.xml", "ptsne3_2024.4A.xml"}));
        QVERIFY(QFile::exists("ptsne3_2024.1A.xml"));
        QVERIFY(QFile::exists("ptsne3_2024.4A.xml"));
        QCOMPARE(ans.seen().size(), 0);
    }

    void startAfterEnd()
    {
        TestDir dir;
        QVERIFY(TestDir::writeAll("ptsne3_2024.5A.xml", "x"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser());
        r->findChild<QListWidget *>("lsper")->setCurrentRow(0);
        r->findChild<QComboBox *>("cbmes")->setCurrentIndex(5); // June
        QCOMPARE(r->ftper, 6);
        ans.press(QMessageBox::Ok);
        r->findChild<QPushButton *>("rasArh")->click();
        QCOMPARE(ans.seen().size(), 1);
        QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
        QCOMPARE(ans.seen().at(0).text, QStringLiteral("Начальный месяц больше конечного месяца"));
        QCOMPARE(r->ttper, 5);

        // A valid choice reaches the views, which tell that they come later.
        r->findChild<QComboBox *>("cbmes")->setCurrentIndex(0);
        ans.press(QMessageBox::Ok);
        r->findChild<QPushButton *>("rasArh")->click();
        QCOMPARE(ans.seen().size(), 2);
        QVERIFY(ans.seen().at(1).text.contains("январь - май 2024 года"));
        QCOMPARE(ans.unexpected(), 0);
    }

    void bandOfSum()
    {
        double mx = 0, mn = 0;
        Readarx::rasMnmx(10, 16, mx, mn);
        QCOMPARE(mx, 12.0);
        QCOMPARE(mn, 8.0);
        Readarx::rasMnmx(0, 16, mx, mn);
        QCOMPARE(mx, 0.0);
        QCOMPARE(mn, 0.0);
        QCOMPARE(Readarx::round(0.125, 2), 0.13);
        QCOMPARE(Readarx::round(-0.125, 2), -0.13);
    }
};

QTEST_MAIN(TestReadarx)
#include "tst_readarx.moc"
