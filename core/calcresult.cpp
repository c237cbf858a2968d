#include "calcresult.h"

#include <cmath>

namespace core {

int reportLevel(const QString &text)
{
    static const char *const levels[] = {"6-20", "35", "110", "220"};
    for (int k = 0; k < 4; ++k)
        if (text == QLatin1String(levels[k]))
            return k;
    return -1;
}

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
