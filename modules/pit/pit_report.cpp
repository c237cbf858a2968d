// The report page and the module sheet of the instrument-transformer losses.
#include "PIT_ras.h"

#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/tablesheet.h"

namespace pitras {

namespace {

// Rows may hold fewer cells than columns; a missing cell reads as empty text instead of indexing
// past the end.
QString cell(const QStringList &row, int c)
{
    return c < row.size() ? row.at(c) : QString();
}

// Labels of the eight summary blocks, groups TT ... PR then the total.
const char *const pageLabels[GroupCount] = {
    "Итого в ТТ:", "Итого в ТH:", // "ТH": a Latin H, as the page has always shown it
    "Итого в счетчиках прямого включения:", "Итого в УПВЧ:", "Итого в ОПН:", "Итого в РВ:", "Итого в СППС:",
    "Всего:"};
const char *const sheetLabels[GroupCount] = {"Итого в ТТ", "Итого в ТН", "Итого в счетчиках прямого включения",
                                             "Итого в УПВЧ", "Итого в ОПН", "Итого в РВ", "Итого в СППС", "Всего"};

// The order min, mean, max matches the page headers мин., средн., макс. and sheet columns 7, 8, 9.
void addBand(QStringList &out, const Band &b)
{
    core::addValue(out, b.min);
    core::addValue(out, b.mean);
    core::addValue(out, b.max);
}

} // namespace

// Six rows per block: the label row carries the band of level 0 (all levels), then 0.4 kV under a
// caption cell spanning five rows, then one row each for levels 2..5. The last row is labelled "
// 220 кВ" although levelOf also puts "330" rows in level 5.
void pechHTML(QStringList &out, const QString &nm, const Band (&levels)[LevelCount])
{
    out << QStringLiteral("<tr><td colspan=\"6\"><br>") + nm + QStringLiteral("</td>");
    addBand(out, levels[0]);
    out << QStringLiteral("<tr><td colspan=\"4\" rowspan=\"5\"><br>В том числе потери, отнесенные к уровню :</td>")
        << QStringLiteral("<td><br> 0.4 кВ</td> <td></td>");
    addBand(out, levels[1]);
    const char *const others[] = {" 6-20 кВ", " 35 кВ", " 110 кВ", " 220 кВ"};
    for (int lv = 2; lv < LevelCount; ++lv) {
        out << QStringLiteral("<tr><td><br>") + QString::fromUtf8(others[lv - 2]) + QStringLiteral("</td> <td></td>");
        addBand(out, levels[lv]);
    }
}

core::ReportPage reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    core::ReportPage page;
    page.title = QStringLiteral("Потери в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС ");
    page.caption = core::periodCaption(tper, god);
    QStringList &out = page.rows;
    out.reserve(rows.size() * 28 + 8 * 24 + 2);

    out << core::thCell("rowspan", 2, QStringLiteral("N п/п")) + core::thCell("rowspan", 2, QStringLiteral("Наименование")) +
               core::thCell("rowspan", 2, QStringLiteral("Вид<br>оборудования")) +
               core::thCell("rowspan", 2, QStringLiteral("Количество<br>оборудования")) +
               core::thCell("rowspan", 2, QStringLiteral("U ном.<br>кВ")) +
               core::thCell("rowspan", 2, QStringLiteral("U отчета<br>кВ")) +
               core::thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
    out << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");

    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        out << QStringLiteral("<tr>\n");
        core::addCell(out, QString::number(i + 1));
        // Cells are HTML-escaped because names are free text. The losses are taken by row index,
        // and value(i) yields a default for rows past those the calculation reached.
        for (int c : {NAMES, TIP, K, UNOM, UNOM2})
            core::addCell(out, core::htmlEscape(cell(row, c)));
        core::addValue(out, res.dwmn1v.value(i));
        core::addValue(out, res.dw1v.value(i));
        core::addValue(out, res.dwmx1v.value(i));
    }
    for (int g = 0; g < GroupCount; ++g)
        pechHTML(out, QString::fromUtf8(pageLabels[g]), res.g[g]);
    return page;
}

QString sheetName()
{
    return QStringLiteral("ТТ,ТН,Сч и пр.");
}

const core::TableSheet &sheetLayout()
{
    static const core::TableSheet s = [] {
        core::TableSheet l;
        l.columns = 9;
        l.cells = [](const QStringList &row) {
            return QVariantList{cell(row, NAMES), cell(row, TIP).trimmed(), core::wholeNumber(cell(row, K)),
                                cell(row, UNOM), cell(row, UNOM2)};
        };
        // The area below is blanked down to the end of any earlier write.
        l.clearText = QStringLiteral(" ");
        l.clearLines = 90;
        return l;
    }();
    return s;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    using QXlsx::CellRange;
    const core::SheetFormats F = core::sheetFormats();
    // Block k starts at line n + 6k and spans six lines: the label line plus five level lines. The
    // total block (k = 7) therefore ends at n + 47.
    const int n = core::writeTableRows(doc, sheetLayout(), rows, res);

    for (int k = 0; k < GroupCount; ++k) {
        const int b = n + 6 * k;
        const QString label = QString::fromUtf8(sheetLabels[k]);
        if (k < All) {
            // For the groups, columns 1..4 are merged with the no-border format and then unmerged,
            // so the format stays but no merge remains. The total's label skips this step.
            const CellRange r(b, 1, b, 4);
            doc.mergeCells(r, F.fmtNB);
            doc.write(b, 1, label, F.fmtLBo);
            doc.unmergeCells(r);
        } else {
            doc.write(b, 1, label, F.fmtLBo);
        }
        const Band(&lv)[LevelCount] = res.g[k];
        doc.write(b, 7, round(lv[0].min, 2), F.fmtLRBo);
        doc.write(b, 8, round(lv[0].mean, 2), F.fmtLRBo);
        doc.write(b, 9, round(lv[0].max, 2), F.fmtLRBo);
        for (int l = 1; l < LevelCount; ++l) {
            // Only level 5 of the total block gets the bottom-bordered format, which closes the
            // frame of the value columns.
            const QXlsx::Format &fm = k == All && l == 5 ? F.fmtLRB : F.fmtLR;
            doc.write(b + l, 7, round(lv[l].min, 2), fm);
            doc.write(b + l, 8, round(lv[l].mean, 2), fm);
            doc.write(b + l, 9, round(lv[l].max, 2), fm);
        }
    }

    // n + 47 = n + 6·7 + 5 is the last level line of the total block, so columns 1..6 get the
    // bottom border there.
    for (int c = 1; c <= 6; ++c)
        doc.write(n + 47, c, QString(), F.fmtB);

    const QString empty;
    // A second pass over the same blocks. Line r = b + 1 keeps columns 1..4 merged for the level
    // caption, unlike the group labels, and column 5 names the levels from r to r + 4.
    for (int k = 0; k < GroupCount; ++k) {
        const int r = n + 6 * k + 1;
        const bool last = k == All;
        doc.mergeCells(CellRange(r, 1, r, 4), F.fmtL);
        doc.write(r, 1, QStringLiteral("В том числе потери, отнесенные к уровню:"), F.fmtLo);
        doc.write(r, 5, QStringLiteral("0.4 кВ"), F.fmtNB);
        const char *const names[] = {"6-20 кВ", "35 кВ", "110 кВ"};
        for (int j = 0; j < 3; ++j) {
            doc.write(r + 1 + j, 5, QString::fromUtf8(names[j]), F.fmtNB);
            doc.write(r + 1 + j, 1, empty, F.fmtL);
        }
        // Level 5 reads "220-330 кВ" here. In the total block r + 4 = n + 47, so column 1 is
        // rewritten with the left-and-bottom format.
        doc.write(r + 4, 5, QStringLiteral("220-330 кВ"), last ? F.fmtB : F.fmtNB);
        doc.write(r + 4, 1, empty, last ? F.fmtLB : F.fmtL);
    }
}

} // namespace pitras
