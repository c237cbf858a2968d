#include "linereport.h"

#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/periods.h"

namespace line {

namespace {

void addBand(QStringList &out, const Sums &s, int k)
{
    core::addValue(out, s.min(k));
    core::addValue(out, s.mean(k));
    core::addValue(out, s.max(k));
}

} // namespace

QStringList pageLevelLabels()
{
    return {QStringLiteral("<br>6-10 кВ"), QStringLiteral("<br>             35 кВ           "),
            QStringLiteral("<br>           110 кВ           "), QStringLiteral("<br>           220 кВ            ")};
}

core::ReportPage reportPage(const PageLayout &layout, const core::Rows &rows, const Result &res, int tper, int god)
{
    core::ReportPage page;
    page.title = layout.title;
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;

    QString head;
    for (const QString &h : layout.headers)
        head += core::thCell("rowspan", 2, h);
    head += core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << head << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    double totalLength = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        if (layout.length)
            totalLength += layout.length(row.value(layout.lengthColumn));
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        for (const QString &text : row)
            core::addCell(out, core::htmlEscape(text));
        core::addValue(out, res.dwmn1v.value(i));
        core::addValue(out, res.dw1v.value(i));
        core::addValue(out, res.dwmx1v.value(i));
    }

    const Sums &s = res.sums;
    out << QStringLiteral("<tr>") << core::thCell("colspan", layout.totalSpan, QStringLiteral("<br> Всего: "));
    core::addValue(out, totalLength);
    out << layout.afterLength;
    addBand(out, s, 0);

    for (int k = 1; k <= 4; ++k) {
        out << QStringLiteral("<tr>");
        if (k == 1)
            out << QStringLiteral("<th colspan=\"%1\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>")
                       .arg(layout.levelSpan);
        out << core::thCell("colspan", 2, layout.levelLabels.value(k - 1));
        addBand(out, s, k);
    }
    out << QStringLiteral("</tr>\n");
    return page;
}

void fillSheet(QXlsx::Document &doc, const SheetLayout &layout, const core::Rows &rows, const Result &res)
{
    const core::SheetFormats F = core::sheetFormats();
    const int n = rows.size();
    const int first = layout.firstRow;
    const int ncol = layout.columns;
    const QString empty;

    // What an earlier write left in the module's area goes first: its merged
    // ranges, and its figures down to the sheet's last used row.
    const core::SheetArea area{first, 1, ncol};
    core::removeMergedRanges(doc, area);
    core::clearColumns(doc, area, first, first + n + 14, empty, F.fmtNB);

    // Table rows.
    double totalLength = 0;
    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int rr = first + i;
        const QXlsx::Format &fm = i == 0 ? F.fmtLRT : (i == n - 1 ? F.fmtLRB : F.fmtLR);
        doc.write(rr, 1, QString::number(i + 1), fm);
        const QVariantList cells = layout.cells ? layout.cells(row) : QVariantList();
        for (int c = 0; c < cells.size() && c + 2 <= ncol - 3; ++c)
            doc.write(rr, c + 2, cells.at(c), fm);
        doc.write(rr, ncol - 2, res.dwmn1v.value(i), fm);
        doc.write(rr, ncol - 1, res.dw1v.value(i), fm);
        doc.write(rr, ncol, res.dwmx1v.value(i), fm);
        if (layout.rowLength)
            totalLength += layout.rowLength(row);
    }

    // Total row.
    const Sums &s = res.sums;
    const int tr = first + n;
    for (int c = 1; c <= ncol - 3; ++c) {
        if (c == 2)
            doc.write(tr, c, QStringLiteral("Всего:"), F.fmtLRB);
        else if (c == layout.lengthColumn)
            doc.write(tr, c, totalLength, F.fmtLRB);
        else
            doc.write(tr, c, QStringLiteral(" "), F.fmtLRB);
    }
    doc.write(tr, ncol - 2, core::roundFrac(s.min(0), 2), F.fmtLRB);
    doc.write(tr, ncol - 1, core::roundFrac(s.mean(0), 2), F.fmtLRB);
    doc.write(tr, ncol, core::roundFrac(s.max(0), 2), F.fmtLRB);

    // Level rows.
    for (int k = 1; k <= 4; ++k) {
        const int rr = tr + k;
        const QXlsx::Format &fm = k == 4 ? F.fmtLRB : F.fmtLR;
        const bool rnd = layout.roundLevel.value(k - 1, true);
        auto v = [rnd](double x) { return rnd ? core::roundFrac(x, 2) : x; };
        doc.write(rr, layout.labelColumn, layout.levelLabels.value(k - 1), layout.labelBordered ? fm : F.fmtNB);
        doc.write(rr, ncol - 2, v(s.min(k)), fm);
        doc.write(rr, ncol - 1, v(s.mean(k)), fm);
        doc.write(rr, ncol, v(s.max(k)), fm);
    }

    // The label of the levels stands in column 1 of the first level row; the
    // range around it is merged and unmerged again, so no merge remains.
    const QXlsx::CellRange labelRange(tr + 1, 1, tr + 1, layout.labelMergeLast);
    doc.mergeCells(labelRange, QXlsx::Format());
    doc.write(tr + 1, 1, QStringLiteral("В том числе потери, отнесенные к уровню :"), F.fmtNB);
    doc.unmergeCells(labelRange);
}

core::SheetWrite writeSheet(const SheetLayout &layout, const QString &nob, const QString &ao, int tper, int god,
                            const core::Rows &rows, const Result &res, QString *workbookName)
{
    return core::writeModuleSheet(nob, ao, tper, god, layout.sheet, core::SheetHeader::Table,
                                  [&](QXlsx::Document &doc) { fillSheet(doc, layout, rows, res); }, workbookName);
}

} // namespace line
