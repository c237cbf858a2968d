// A report page of 10,000 rows: how long the viewer takes to write it, read
// it back and lay it out, and to show it on screen. Prints its figures.
#include "htmlview.h"

#include "core/globals.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::initProcessGlobals();
    os = QStringLiteral("linux");
    const int rowsWanted = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    // A table-module report: number, name, voltage, then mean, minimum and maximum.
    QStringList rows;
    rows << QStringLiteral("<th>N п/п</th><th>Наименование</th><th>Uном, кВ</th><th>dW, тыс.кВт.ч</th>"
                           "<th>dWmin</th><th>dWmax</th>");
    for (int i = 1; i <= rowsWanted; ++i) {
        rows << QStringLiteral("<tr><td>%1</td><td>ПС Подстанция-%1 &amp; Ко</td>").arg(i);
        for (double v : {110.0, i * 1.25, i * 1.1, i * 1.4})
            rows << s3 << QString::number(v, 'f', 2) << s2;
        rows << QStringLiteral("</tr>\n");
    }

    QElapsedTimer t;
    t.start();
    HtmlView view(QString::fromUtf8(core::programTitle), QStringLiteral("Южные ЭС"), nullptr);
    view.HtmlBody(QStringLiteral("Потери в оборудовании ПС"), QStringLiteral("май 2024 года"), rows,
                  QStringLiteral("html"));
    const qint64 written = t.elapsed();

    auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
    view.show();
    QApplication::processEvents();
    view.grab(); // paints the visible part
    const qint64 shown = t.elapsed();

    // The whole document laid out (what scrolling to the end needs).
    const QSizeF size = edit->document()->documentLayout()->documentSize();
    const qint64 laidOut = t.elapsed();

    std::printf("rows: %d\n", rowsWanted);
    std::printf("page file: %lld bytes\n", static_cast<long long>(QFileInfo(view.pageFile()).size()));
    std::printf("written, read back and loaded: %lld ms\n", static_cast<long long>(written));
    std::printf("shown (first paint): %lld ms\n", static_cast<long long>(shown));
    std::printf("laid out whole (%.0f px high): %lld ms\n", size.height(), static_cast<long long>(laidOut));
    std::printf("%s (limit 2000 ms for written and shown)\n", shown < 2000 ? "within" : "OVER");
    return 0;
}
