// The insulator-leakage dialog on a 10,000-row input table file: opening,
// then "Расчет" step by step and as the button does it.
//
//   bench_ptuvl          10,000 rows
//   bench_ptuvl N        N rows
#include "../common/linebench.h"
#include "PTUVL_ras.h"
#include "ptuvl.h"
#include "ptuvl_desc.h"

int main(int argc, char **argv)
{
    return bench::runLineBench(argc, argv, [](int n) {
        const QStringList volts = {"6", "10", "15", "20", "35", "60", "110", "154", "220"};
        bench::LineBench b;
        b.desc = &ptuvldesc::desc();
        for (int i = 0; i < n; ++i)
            b.rows << QStringList{QStringLiteral("ВЛ %1").arg(i + 1), volts.at(i % 9), QString::number(1 + i % 90),
                                  i % 3 ? "0" : "12.5", i % 2 ? "0" : "3", QString::number(i % 4)};
        b.button = "ptuvl_ras";
        b.open = [](QString &nob, QString &ao) { return new ptuvl(3, nob, 2024, 5, ao, nullptr); };
        b.calculate = [](const core::Rows &rows) { return uvl::calculate(rows, 5, 2024, ptuvl_zona); };
        b.sheet = &uvl::sheetLayout();
        b.page = &uvl::pageLayout();
        return b;
    });
}
