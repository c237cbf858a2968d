#pragma once
// Line dialog tests: the results element a calculation wrote, and "Расчет"
// that stops at a table row: one information box titled " " with the row's
// message, and the results file, the report workbook and the page left as
// they were.
#include "modalanswer.h"
#include "tabledialog.h"
#include "testdir.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

// The element `name` of the results file "rez3.xml" (null when it cannot be read).
inline QDomElement resultsElement(const QString &name)
{
    static QDomDocument doc;
    QFile f(QStringLiteral("rez3.xml"));
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    return doc.documentElement().firstChildElement(name);
}

// Enterprise 3, May 2024: the input table file `inputName` holds `input`;
// `button` is the dialog's "Расчет"; `kept` rows were calculated before the stop.
template<class D>
void expectRowStop(const QString &inputName, const QByteArray &input, const char *button, const QString &text,
                   const QString &page, const QString &book, int kept)
{
    TestDir dir;
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll(inputName, input));
    const QByteArray rez = TestDir::readAll("rezEmpty.xml");
    QVERIFY(TestDir::writeAll("rez3.xml", rez));
    ModalAnswerer ans;
    TableDlg<D> dlg = openTableDialog<D>(3, 5, 2024);
    ans.press(QMessageBox::Ok);
    dlg.click(button);
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, text);
    QCOMPARE(ans.seen().at(0).title, QStringLiteral(" "));
    QCOMPARE(ans.seen().at(0).icon, QMessageBox::Information);
    QCOMPARE(TestDir::readAll("rez3.xml"), rez);
    QVERIFY(!QFile::exists(book));
    QVERIFY(!QFile::exists(page));
    QCOMPARE(dlg.d->dw1v.size(), kept);
}
