#include "calcresult.h"

#include <cmath>

namespace core {

RowError rowError(int row, const QString &text)
{
    RowError e;
    e.row = row;
    e.text = text;
    e.title = QStringLiteral(" ");
    return e;
}

bool allFinite(const CalcResult &r)
{
    for (const QVector<double> *v : {&r.dw1v, &r.dwmn1v, &r.dwmx1v, &r.values})
        for (double x : *v)
            if (!std::isfinite(x))
                return false;
    return true;
}

} // namespace core
