#pragma once
// Sheet and page tests of a module with level totals: the rows calculated
// and written into the module's sheet of the report workbook of "Южные ЭС",
// May 2024, then read back cell by cell.
#include "core/calcresult.h"
#include "core/tablefile.h"
#include "linecalc.h"
#include "core/reportbook.h"
#include "qxlsx.h"

#include <QtTest>

using LevelCalc = line::Result (*)(const core::Rows &);
using LevelFill = void (*)(QXlsx::Document &, const core::Rows &, const line::Result &);

inline QString levelNob()
{
    return QStringLiteral("Южные ЭС");
}

inline void writeLevelSheet(const QString &sheet, LevelCalc calc, LevelFill fill, const core::Rows &rows)
{
    const line::Result r = calc(rows);
    QVERIFY2(r.ok, qPrintable(r.error.text));
    QCOMPARE(core::writeModuleSheet(levelNob(), QStringLiteral("Программа"), 5, 2024, sheet,
                                    core::SheetHeader::Table, [&](QXlsx::Document &doc) { fill(doc, rows, r); }),
             core::SheetWrite::Ok);
}

struct SheetRead {
    QXlsx::Document doc{core::reportWorkbookName(levelNob(), 5, 2024)};
    explicit SheetRead(const QString &sheet) { doc.selectSheet(sheet); }
    QVariant at(int r, int c) const { return doc.read(r, c); }
    // Thin borders on exactly the sides given.
    bool borders(int r, int c, bool l, bool rt, bool t, bool b) const
    {
        const QXlsx::Format f = doc.cellFormat(r, c);
        const auto on = [](QXlsx::Format::BorderStyle s) { return s == QXlsx::Format::BorderThin; };
        return on(f.leftBorderStyle()) == l && on(f.rightBorderStyle()) == rt && on(f.topBorderStyle()) == t &&
               on(f.bottomBorderStyle()) == b;
    }
    int mergedBelowHeadings() const
    {
        int n = 0;
        for (const QXlsx::CellRange &m : doc.mergedCells())
            n += m.lastRow() >= 6;
        return n;
    }
    // "row,column" of the first cell in rows from..to, columns 1..cols that
    // holds more than blanks; empty when there is none.
    QString firstFilled(int from, int to, int cols) const
    {
        for (int r = from; r <= to; ++r)
            for (int c = 1; c <= cols; ++c)
                if (!at(r, c).toString().trimmed().isEmpty())
                    return QStringLiteral("%1,%2").arg(r).arg(c);
        return QString();
    }
};
