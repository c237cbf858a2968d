/*
 * Lays out the results of a level calculation twice: as HTML rows for a report page and as cells
 * of a spreadsheet sheet. Both draw one line per input row, numbered from 1, with the row's chosen
 * columns and its minimum, mean and maximum loss. A total line and one line per voltage level
 * follow. LevelLayout supplies the column counts and positions in which module pages differ.
 */
#include "levelreport.h"

#include "htmlrows.h"
#include "reportbook.h"

namespace core {

namespace {

const int kFirstRow = 6; // the first table line of a module sheet

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

void addLevelTableRow(QStringList &out, int i, const QStringList &cells, double mn, double mean, double mx)
{
    out << QStringLiteral("<tr>\n");
    // Row cells are escaped because they come from user or file data. The number and the losses
    // are produced here and are not escaped.
    addCell(out, QString::number(i + 1));
    for (const QString &c : cells)
        addCell(out, htmlEscape(c));
    addValue(out, mn);
    addValue(out, mean);
    addValue(out, mx);
}

void addLevelTotalRows(QStringList &out, const LevelTotals &t, const LevelLayout &l)
{
    // Each LossSum is shown through its band as three cells: minimum, mean, maximum.
    auto losses = [&](const LossSum &s) {
        const Band b = s.band();
        addValue(out, b.min);
        addValue(out, b.mean);
        addValue(out, b.max);
    };

    out << QStringLiteral("<tr><th colspan=\"3\"><br> Всего: </th>");
    addValue(out, t.ssn);
    QStringList empty;
    // pageTotalBlanks empty header cells fill the columns between the power total and the losses.
    for (int k = 0; k < l.pageTotalBlanks; ++k)
        empty << QStringLiteral("<th> </th>");
    out << empty.join(QLatin1Char(' '));
    losses(t.total);

    // The caption's rowspan is fixed at 4 to cover the 6-10 kV row here and the three rows from
    // rest below.
    out << QStringLiteral("<tr><th colspan=\"%1\" rowspan=\"4\" ><br>В том числе потери, отнесенные к уровню :</th>"
                          "<th colspan=\"2\"><br>6-10 кВ</th>")
               .arg(l.pageCaptionSpan);
    losses(t.level[Level6_20]);
    const struct {
        const char *label;
        int after;
        ReportLevel lv;
    } rest[] = {{"35 кВ", 10, Level35}, {"110 кВ", 9, Level110}, {"220 кВ", 10, Level220}};
    for (const auto &r : rest) {
        // Each label is padded with 11 blanks before it and with the count in rest after it. For
        // example, "35 кВ" gets 11 blanks, the label, then 10 blanks.
        out << QStringLiteral("<tr><th colspan=\"2\"><br>") + blanks(11) + QString::fromUtf8(r.label) +
                   blanks(r.after) + QStringLiteral("</th>");
        losses(t.level[r.lv]);
    }
    out << QStringLiteral("</tr>\n");
}

QStringList levelPageRows(const QStringList &headers, const Rows &rows, int columns, const LevelResult &r,
                          const LevelLayout &l)
{
    QStringList out;
    QString head;
    for (const QString &h : headers)
        head += thCell("rowspan", 2, h);
    out << head + thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        QStringList cells;
        // row.value(c) gives an empty text for a row shorter than columns. The result vectors'
        // value(i) gives 0 for a missing index, so short rows or short results still print.
        for (int c = 0; c < columns; ++c)
            cells << row.value(c);
        addLevelTableRow(out, i, cells, r.dwmn1v.value(i), r.dw1v.value(i), r.dwmx1v.value(i));
    }
    addLevelTotalRows(out, r.t, l);
    return out;
}

void fillLevelSheet(QXlsx::Document &doc, const Rows &rows, const QVector<SheetCell> &kinds, const LevelResult &res,
                    const LevelLayout &l)
{
    const LevelTotals &t = res.t;
    const SheetFormats F = sheetFormats();
    const int n = rows.size();
    // The losses take the last three sheet columns. For example, sheetColumns 10 puts the minimum,
    // mean and maximum in columns 8, 9 and 10.
    const int mnCol = l.sheetColumns - 2;
    SheetArea area;
    area.firstLine = kFirstRow;
    area.lastColumn = l.sheetColumns;
    removeMergedRanges(doc, area);

    for (int i = 0; i < n; ++i) {
        const QStringList &row = rows.at(i);
        const int r = kFirstRow + i;
        // The first row gets fmtLRT, the last fmtLRB and the rest fmtLR. With one row, i == 0 is
        // tested first, so fmtLRT is used.
        const QXlsx::Format &fm = i == 0 ? F.fmtLRT : (i == n - 1 ? F.fmtLRB : F.fmtLR);
        doc.write(r, 1, QString::number(i + 1), fm);
        // Row values start in column 2 after the number. Only as many columns as kinds are
        // written, each converted by its kind, even if the row holds more.
        for (int c = 0; c < kinds.size(); ++c) {
            const QString text = row.value(c);
            QVariant v;
            switch (kinds.at(c)) {
            case SheetCell::Text: v = text; break;
            case SheetCell::Whole: v = wholeNumber(text); break;
            case SheetCell::Number: v = toPointNumber(text); break;
            }
            doc.write(r, 2 + c, v, fm);
        }
        doc.write(r, mnCol, res.dwmn1v.value(i), fm);
        doc.write(r, mnCol + 1, res.dw1v.value(i), fm);
        doc.write(r, mnCol + 2, res.dwmx1v.value(i), fm);
    }

    // Below the table: nothing of an earlier, longer one stays.
    const int total = kFirstRow + n;
    clearColumns(doc, area, total, total + LevelCount, QString(), F.fmtNB);

    auto losses = [&](int r, const LossSum &s, const QXlsx::Format &fm) {
        const Band b = s.band();
        // The sheet gets values rounded to two decimals, while the row losses above go in
        // unrounded.
        doc.write(r, mnCol, roundFrac(b.min, 2), fm);
        doc.write(r, mnCol + 1, roundFrac(b.mean, 2), fm);
        doc.write(r, mnCol + 2, roundFrac(b.max, 2), fm);
    };

    const QString blank = QStringLiteral(" ");
    // Every column left of the losses gets a blank with fmtLRB. Column 2 gets the caption and
    // sheetPowerColumn the power total; if sheetPowerColumn is 2, the caption wins because it is
    // tested first.
    for (int c = 1; c < mnCol; ++c) {
        QVariant v = blank;
        if (c == 2)
            v = QStringLiteral("Всего:");
        else if (c == l.sheetPowerColumn)
            v = t.ssn;
        doc.write(total, c, v, F.fmtLRB);
    }
    losses(total, t.total, F.fmtLRB);

    doc.write(total + 1, 1, QStringLiteral("В том числе потери, отнесенные к уровню :"), F.fmtNB);
    // Level lines start on the line after the total, the same line as the caption in column 1.
    // Only the last level takes fmtLRB.
    for (int k = 0; k < LevelCount; ++k) {
        const int r = total + 1 + k;
        doc.write(r, l.sheetLabelColumn, l.sheetLabels.value(k), F.fmtNB);
        losses(r, t.level[k], k == LevelCount - 1 ? F.fmtLRB : F.fmtLR);
    }
}

} // namespace core
