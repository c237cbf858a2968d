// Windows of the program on small screens: a window larger than the screen's
// free area is made to fit it as it is shown, frame included; one that fits
// is left where and as large as it is. The corona dialog (1046 px wide, no
// layouts) keeps every widget inside on a 1024 x 768 screen.
#include "globals.h"
#include "htmlview.h"
#include "modalanswer.h"
#include "pk.h"
#include "readarx.h"
#include "shellhelpers.h"
#include "testdir.h"
#include "windowfit.h"

#include <QScreen>
#include <QtTest>
#include <functional>

namespace {
QString enterprise = QStringLiteral("Центральные ЭС");
QString programTitle = QString::fromUtf8(core::programTitle);
} // namespace

class TstWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        core::initProcessGlobals();
        installWindowFit(qApp);
    }

    void shownInsideTheScreen_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("corona dialog") << 0;
        QTest::newRow("report viewer") << 1;
        QTest::newRow("archive browser (fits as it is)") << 2;
    }
    void shownInsideTheScreen()
    {
        QFETCH(int, which);
        TestDir dir;
        copyAllTemplates();
        ModalAnswerer ans;
        std::unique_ptr<QWidget> w;
        if (which == 0) {
            w.reset(new pk(1, enterprise, 2024, 5, programTitle));
        } else if (which == 1) {
            auto *v = new HtmlView(programTitle, enterprise);
            v->resize(1240, 723); // as designed
            w.reset(v);
        } else {
            QString prefix = QStringLiteral("pk");
            w.reset(new Readarx(1, enterprise, 2024, 5, programTitle, prefix));
        }
        const QSize designed = w->size();
        w->move(20, 20);
        w->setWindowModality(Qt::NonModal);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect available = w->screen()->availableGeometry();
        QVERIFY2(available.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 min %5x%6").arg(w->frameGeometry().x()).arg(w->frameGeometry().y()).arg(w->frameGeometry().width()).arg(w->frameGeometry().height()).arg(w->minimumWidth()).arg(w->minimumHeight())));
        const QMargins m = windowFrameMargins(w.get());
        const QSize frame = designed + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (available.contains(QRect(QPoint(20, 20), frame))) {
            QCOMPARE(w->size(), designed);
            QCOMPARE(w->pos(), QPoint(20, 20));
        } else {
            QCOMPARE(w->frameGeometry().size(), frame.boundedTo(available.size()));
        }
        w->hide();
    }

    // Fitted to a 1024 x 768 screen less a panel and a window frame, the
    // corona dialog cuts none of its widgets.
    void coronaDialogOnA1024Screen()
    {
        TestDir dir;
        copyAllTemplates();
        ModalAnswerer ans;
        pk dlg(1, enterprise, 2024, 5, programTitle);
        QVERIFY(dlg.width() > 1024);
        fitWindowInto(&dlg, QRect(0, 0, 1024 - 8, 768 - 40 - 34), QPoint(20, 20));
        QVERIFY(dlg.width() <= 1016);
        for (QWidget *child : dlg.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            QVERIFY2(dlg.rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }
};

QTEST_MAIN(TstWindowFit)
#include "tst_windowfit.moc"
