#include "PSHR_ras.h"

#include "core/numbers.h"
#include "core/periods.h"

#include <cmath>

namespace shr {

namespace {

core::LevelLayout layout()
{
    core::LevelLayout l;
    l.pageTotalBlanks = 3;
    l.pageCaptionSpan = 5;
    l.sheetColumns = 10;
    l.sheetPowerColumn = 4;
    l.sheetLabelColumn = 6;
    l.sheetLabels = QStringList{QStringLiteral("6-20 кВ"), QStringLiteral("35 кВ"), QStringLiteral("110 кВ"),
                                QStringLiteral("220-330 кВ")};
    return l;
}

} // namespace

QStringList resultNames()
{
    return core::levelResultNames(QStringLiteral("pshr"));
}

bool lossPower(const QString &unom, double *dp)
{
    // The 6-20 kV item takes the norm of a three-phase 6-10 kV group; 330 kV,
    // which the norms do not list, that of 220 kV.
    static const struct {
        const char *unom;
        double dp;
    } norms[] = {{"6-20", 10.5}, {"35", 6}, {"110", 5.4}, {"220", 4.7}, {"330", 4.7}};
    for (const auto &n : norms) {
        if (unom == QLatin1String(n.unom)) {
            *dp = n.dp;
            return true;
        }
    }
    return false;
}

Result calculate(const core::Rows &rows)
{
    Result res;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        const int nr1 = core::wholeNumber(row.value(NR));
        const double power = core::toPointNumber(row.value(SN));
        const QString un = row.value(UNOM);
        const int t1 = core::wholeNumber(row.value(TR));
        double norm = 0;
        if (!lossPower(un, &norm)) {
            res.stop(i, QStringLiteral("Не выбрано номинальное напряжение сети в строке %1. "
                                                   "Расчет не выполнен.")
                                        .arg(i + 1));
            return res;
        }
        if (nr1 < 1) {
            res.stop(i, QStringLiteral("Число 3-фазных групп в строке %1 должно быть целым числом "
                                                   "не меньше 1. Расчет не выполнен.")
                                        .arg(i + 1));
            return res;
        }
        const float dp = static_cast<float>(norm);
        const float tdp = static_cast<float>(t1) * dp;
        const double dw1 = static_cast<double>(tdp) * 0.001;
        const double d = 6 / std::sqrt(static_cast<double>(nr1));
        const core::RowBand b = core::rowBand(dw1, d);
        if (!res.addRow(b, core::reportLevel(row.value(UNOM2), true), power)) {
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
    page.title = QStringLiteral("Потери электроэнергии в шунтирующих реакторах ");
    page.caption = core::periodCaption(tper, god);
    page.rows = core::levelPageRows({QStringLiteral("N п/п"), QStringLiteral("Подстанция"), QStringLiteral("Число 3-фазных<br>групп"),
                     QStringLiteral("Мощность реакторов<br>или группы,МВА"), QStringLiteral("U ном.<br>сети,кВ"),
                     QStringLiteral("Число час<br>работы"), QStringLiteral("U отчета<br>кВ")},
                                    rows, ColumnCount, res, layout());
    return page;
}

void fillSheet(QXlsx::Document &doc, const core::Rows &rows, const Result &res)
{
    using K = core::SheetCell;
    core::fillLevelSheet(doc, rows, {K::Text, K::Whole, K::Number, K::Text, K::Whole, K::Text}, res, layout());
}

} // namespace shr
