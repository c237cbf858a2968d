#include "PBC_ras.h"

#include "core/numbers.h"
#include "core/periods.h"

namespace bsk {

namespace {

const int kSpread = 6; // every row: a band of +-12 %

core::LevelLayout layout()
{
    core::LevelLayout l;
    l.pageTotalBlanks = 2;
    l.pageCaptionSpan = 4;
    l.sheetColumns = 9;
    l.sheetPowerColumn = 4;
    l.sheetLabelColumn = 5;
    l.sheetLabels = QStringList{QStringLiteral("6-10 кВ"), QStringLiteral("35 кВ"), QStringLiteral("110 кВ"),
                                QStringLiteral("220-330 кВ")};
    return l;
}

} // namespace

QStringList resultNames()
{
    return core::levelResultNames(QStringLiteral("pbc"));
}

double specificLoss(const QString &tip)
{
    return tip == QStringLiteral("БСК") ? 0.003 : 0.006;
}

Result calculate(const core::Rows &rows)
{
    Result res;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int hours = core::wholeNumber(row.value(T));
        const double power = core::toPointNumber(row.value(SN));
        const double dw1 = hours * (power * specificLoss(row.value(TIP)));
        const core::RowBand b = core::rowBand(dw1, kSpread);
        if (!res.addRow(b, core::reportLevel(row.value(UNOM2)), power)) {
            res.stop(i, core::nonFiniteRowText(i + 1));
            return res;
        }
    }
    res.finish();
    return res;
}

Page reportPage(const core::Rows &rows, const Result &res, int tper, int god)
{
    Page page;
    page.title = QStringLiteral("Потери в батареях конденсаторов ");
    page.caption = core::periodCaption(tper, god);
    page.rows = core::levelPageRows({QStringLiteral("N п/п"), QStringLiteral("Подстанция"), QStringLiteral("Тип КУ"),
                     QStringLiteral("Мощность<br>КУ,Мвар"), QStringLiteral("Число часов<br>работы КУ"),
                     QStringLiteral("U отчета")},
                                    rows, ColumnCount, res, layout());
    return page;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    using K = core::SheetCell;
    core::fillLevelSheet(doc, rows, {K::Text, K::Text, K::Text, K::Whole, K::Text}, res, layout());
}

} // namespace bsk
