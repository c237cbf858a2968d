// The cable-insulation dialog (its table sortable) on a 10,000-row input
// table file: opening, then "Расчет" step by step and as the button does it.
//
//   bench_ptukl          10,000 rows
//   bench_ptukl N        N rows
#include "../common/linebench.h"
#include "PTUKL_ras.h"
#include "ptukl.h"
#include "ptukl_desc.h"

int main(int argc, char **argv)
{
    return bench::runLineBench(argc, argv, [](int n) {
        // Voltage and section pairs that have a norm; names out of sort order.
        const QList<QStringList> pairs = {{"6", "50"},   {"10", "240"},  {"20", "95"},
                                          {"35", "150"}, {"110", "500"}, {"220", "800"}};
        bench::LineBench b;
        b.desc = &ptukldesc::desc();
        for (int i = 0; i < n; ++i)
            b.rows << QStringList{QStringLiteral("КЛ %1").arg((i * 7919) % n + 1), pairs.at(i % 6).at(0),
                                  pairs.at(i % 6).at(1), QString::number(0.5 + i % 40), QString::number(i % 4)};
        b.button = "pb_ras";
        b.open = [](QString &nob, QString &ao) { return new ptukl(3, nob, 2024, 5, ao, nullptr); };
        b.calculate = [](const core::Rows &rows) { return kl::calculate(rows, 5, 2024); };
        b.sheet = &kl::sheetLayout();
        b.page = &kl::pageLayout();
        return b;
    });
}
