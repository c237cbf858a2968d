#pragma once
// Sums of a loss calculation whose rows each carry a mean loss and a band:
// the total and the four reporting voltage levels (6-20, 35, 110, 220 kV),
// each a sum of means and a sum of squared spreads in double precision, and
// the sum of the power column. The results element of such a module holds
// the 15 band values (total, then each level: mean, minimum, maximum) and
// the power sum.
#include "calcresult.h"
#include "numbers.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

// The 16 attributes of such a module's results element: prefix, prefix+"mn",
// prefix+"mx", the same with 6, 35, 110, 220, then "ssn".
QStringList levelResultNames(const QString &prefix);
// Its archive's REZ names by position: sdw, sdwmn, sdwmx, sdw2 ... sdwmx5, ssn.
QStringList levelArchiveNames();

// The four reporting levels, in results order.
enum ReportLevel { Level6_20 = 0, Level35, Level110, Level220, LevelCount, NoLevel = -1 };

// A row's level by the exact text of its reporting voltage: "6-20", "35",
// "110", "220"; with `with330In110` also "330" in the 110 kV level. Any other
// text (an empty cell) belongs to no level.
ReportLevel reportLevel(const QString &unom2, bool with330In110 = false);

// The band of one row with spread d (per cent / 2): maximum (1 + 0.02 d) x,
// minimum (1 - 0.02 d) x, squared spread (maximum - minimum)^2.
struct RowBand {
    double mean = 0, min = 0, max = 0, sq = 0;
};
RowBand rowBand(double dw, double d);

// A sum of means and of squared spreads; its band is lossBand's rule.
struct LossSum {
    double s = 0, q = 0;
    void add(const RowBand &b)
    {
        s += b.mean;
        q += b.sq;
    }
    Band band() const { return lossBand(s, q); }
};

// The sums of such a calculation.
struct LevelTotals {
    LossSum total;
    LossSum level[LevelCount];
    double ssn = 0;

    // The 16 values of the results element, each rounded to two decimals:
    // total mean, minimum, maximum, the same per level, then the power sum.
    QVector<double> values() const;
};

// What such a calculation leaves: per-row mean, minimum and maximum, the
// values of the results element (each rounded to two decimals with
// roundFrac), and its sums.
struct LevelResult : CalcResult {
    LevelTotals t;

    // Adds one row. False, with nothing added, when the row or a sum it
    // enters would give no finite number.
    bool addRow(const RowBand &b, ReportLevel lv, double power);
    // Stops at 0-based row i with the information box `text`.
    void stop(int i, const QString &text);
    // After the last row: the values, and ok.
    void finish();
};

// "Потери в строке N не являются числом..." for a row counted from 1.
QString nonFiniteRowText(int row1);

} // namespace core
