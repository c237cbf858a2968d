#pragma once
// Reading a calculation result, a report page and a module sheet in tests.
#include "core/calcresult.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "qxlsx.h"

#include <QFile>
#include <QTest>
#include <functional>

// "mean/min/max" of every row, blank-separated.
inline QString perRowText(const core::CalcResult &r)
{
    QStringList out;
    for (int i = 0; i < r.dw1v.size(); ++i)
        out << core::fixed2(r.dw1v.at(i)) + "/" + core::fixed2(r.dwmn1v.value(i)) + "/" +
                   core::fixed2(r.dwmx1v.value(i));
    return out.join(' ');
}

// The results element's values in two decimals, blank-separated.
inline QString valuesText(const core::CalcResult &r)
{
    QStringList out;
    for (double v : r.values)
        out << core::fixed2(v);
    return out.join(' ');
}

// A value cell of a report page.
inline QString valueCell(const QString &text)
{
    return s3 + text + s2;
}

// Fills `sheet` of "book.xlsx" (a copy of the report workbook template the
// first time) with `fill` and saves it.
inline void fillSheetOfBook(const QString &sheet, const std::function<void(QXlsx::Document &)> &fill)
{
    const QString book = QStringLiteral("book.xlsx");
    if (!QFile::exists(book))
        QVERIFY(QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/Tavel-sostav.xlsx"), book));
    QXlsx::Document doc(book);
    QVERIFY(!doc.loadFailed());
    QVERIFY(doc.selectSheet(sheet));
    fill(doc);
    QVERIFY(doc.saveAs(book));
}

// Merged ranges of the selected sheet that reach below its header rows.
inline int mergedBelowHeader(const QXlsx::Document &doc)
{
    int n = 0;
    for (const QXlsx::CellRange &m : doc.mergedCells())
        if (m.lastRow() >= 6)
            ++n;
    return n;
}
