// One browser session over several archive files of a module: the totals of
// a period read earlier never show in the view of a period whose file holds
// no totals, in either order, for one-period views and ranges.
#include "arxbrowser.h"
#include "arxfixture.h"
#include "core/globals.h"
#include "modalanswer.h"
#include "readarx.h"
#include "testdir.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kMark = QStringLiteral("8642.13");

// Period 1 holds totals, every one of them the mark; period 2 has none.
void writeFiles(const QString &prefix)
{
    const core::ArchiveView *v = core::archiveView(prefix);
    QVERIFY(v);
    Attrs rez;
    for (const QString &n : v->rezNames)
        rez << qMakePair(n, kMark);
    const QVector<Attrs> rows =
        prefix == QLatin1String("sne") ? QVector<Attrs>{} : QVector<Attrs>{{{"DW1", "1.00"}, {"DWMN1", "0.90"}}};
    QVERIFY(writeArx(QStringLiteral("%1%2_2024.1A.xml").arg(prefix).arg(3), rows, &rez));
    QVERIFY(writeArx(QStringLiteral("%1%2_2024.2A.xml").arg(prefix).arg(3), rows, nullptr));
}

bool emptyNotice(const ModalAnswerer &ans)
{
    for (const auto &s : ans.seen())
        if (s.text.contains(QStringLiteral(" нет итогов периода: они показаны пустыми.")))
            return true;
    return false;
}

} // namespace

class TestArxCarryOver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { core::initProcessGlobals(); }

    void views_data()
    {
        QTest::addColumn<QString>("prefix");
        for (const char *p : {"pbc", "pirm", "pshr", "ptr", "ptdgr", "pit", "ptsne", "ptuvl", "ptukl", "pk", "pg", "sne"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }

    // Totals first, then the period without: the second view shows none of
    // the first one's totals and says that they are empty.
    void views()
    {
        QFETCH(QString, prefix);
        TestDir dir;
        writeFiles(prefix);
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(prefix));
        ans.dismiss();
        run(*r, 1, "2024/1A");
        QVERIFY2(page(*r).contains(kMark), qPrintable(page(*r).left(400)));
        QVERIFY(!emptyNotice(ans));

        ans.clear();
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 2, "2024/2A");
        QVERIFY(emptyNotice(ans));
        QVERIFY2(!page(*r).contains(kMark), qPrintable(page(*r)));
        QVERIFY(r->totals.isEmpty());

        // And back: the totals of the first period show again, no notice.
        ans.clear();
        ans.dismiss();
        run(*r, 1, "2024/1A");
        QVERIFY(!emptyNotice(ans));
        QVERIFY2(page(*r).contains(kMark), qPrintable(page(*r).left(400)));
    }

    // The period without totals first, then the one with them, then the
    // first again.
    void viewsOtherOrder()
    {
        TestDir dir;
        writeFiles(QStringLiteral("pbc"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(QStringLiteral("pbc")));
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 2, "2024/2A");
        QVERIFY(emptyNotice(ans));
        QVERIFY(!page(*r).contains(kMark));
        ans.clear();
        ans.dismiss();
        run(*r, 1, "2024/1A");
        QVERIFY(page(*r).contains(kMark));
        ans.clear();
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 2, "2024/2A");
        QVERIFY(emptyNotice(ans));
        QVERIFY(!page(*r).contains(kMark));
    }

    // A range over both, after a view of the period with totals: the period
    // without totals adds nothing and carries nothing of the other.
    void rangeAfterView()
    {
        TestDir dir;
        writeFiles(QStringLiteral("pbc"));
        ModalAnswerer ans;
        std::unique_ptr<Readarx> r(browser(QStringLiteral("pbc")));
        ans.dismiss();
        run(*r, 1, "2024/1A");
        ans.clear();
        ans.press(QMessageBox::Ok).dismiss();
        run(*r, 1, "2024/2A");
        QCOMPARE(r->range.srpot.size(), 2);
        QCOMPARE(r->range.srpot.at(0), kMark);
        QVERIFY2(r->range.srpot.at(1) != kMark, qPrintable(r->range.srpot.at(1)));
        QVERIFY(!page(*r).contains(QStringLiteral("17284.26"))); // never counted twice
    }
};

QTEST_MAIN(TestArxCarryOver)
#include "tst_arxcarryover.moc"
