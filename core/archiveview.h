#pragma once
// The archive views of the archive browser, without a window: one reader of
// archive files, one range summation and one page writer, each driven by a
// module's view description (which ROW attributes, which columns, captions
// and titles). Texts read from a file are kept exactly as stored.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

// How the range report shows the period quantity (`ssn`) in its total row.
enum class RangeQty {
    NotSummed,  // the "ВСЕГО:" caption spans the period and quantity columns
    General6,   // summed, six significant digits, no trailing zeros (13)
    Whole       // summed, fixed notation without decimals (117)
};

// The shape of a view's pages.
enum class ArchiveLayout {
    Losses,          // table rows, loss totals, level rows, a loss band over a range
    AuxTransformers, // ptsne: consumption by metered side and level, plain range sums
    AuxNeeds         // sne: the normative components of the period, no table rows
};

// In a reportOrder: the consumption with and without the row's loss, by the
// metered side: on "НН" the computed sum, then the stored text; otherwise
// the stored text, then the computed difference.
constexpr int kMeteredConsumption = -1;

struct ArchiveView {
    QString prefix;            // "pbc"
    QStringList rowAttrs;      // ROW attributes in member order (v0, v1, ...)
    QVector<int> reportOrder;  // members shown after the row number, in column order;
                               // kMeteredConsumption: two consumption cells
    int sideMember = -1;       // with kMeteredConsumption: the metered side ("НН" or another)
    int meteredMember = -1;    // with kMeteredConsumption: the metered consumption
    QStringList rezNames;      // REZ attributes the totals reader takes
    bool with04 = false;       // a 0.4 kV level (sdw1, sdwmn1, sdwmx1)
    QString totalsReader = QStringLiteral("pbc"); // names the totals reader in its messages
    QString head1;             // first header fragment
    QString head2;             // second header row
    QString totalHead;         // total row up to its values
    bool totalQty = false;     // the stored ssn under the quantity column
    QString totalEmpty;        // empty header cells after it
    int levelSpan = 4;         // columns of the first level row's caption
    QString title;             // single-period report title
    QString rangeTitle;        // range report title
    QString rangeQtyHead;      // range header of the quantity column
    RangeQty rangeQty = RangeQty::NotSummed;
    bool lineRange = false;    // range: the period cell spans two columns, no quantity column
    ArchiveLayout layout = ArchiveLayout::Losses;
    QString totalsErrorLabel;  // non-empty: the totals reader's XML error text before the description
};

// The view of a module prefix; nullptr when the browser shows none for it.
const ArchiveView *archiveView(const QString &prefix);

// One row of an archive: its attributes in rowAttrs order, then DW1, DWMN1, DWMX1.
using ArchiveRow = QStringList;

struct ArchiveFile {
    bool opened = false;       // false: missing or unreadable file
    QString openError;         // why it was not opened
    QString xmlError;          // non-empty: the stream stopped on this error
    QVector<ArchiveRow> rows;  // every ROW, wherever it stands
    bool haveRez = false;      // a REZ element was read
    QHash<QString, QString> rez; // the last REZ's texts by name (missing: empty)
};

// Reads an archive file as an XML stream (the declaration's encoding is
// honoured). Rows and totals read before an XML error are kept. Empty
// rowAttrs or rezNames skip that part.
ArchiveFile readArchiveFile(const QString &fileName, const QStringList &rowAttrs, const QStringList &rezNames);

// A text of an archive as a number: "." is the decimal point, a text that is
// no number counts 0.
double archiveNumber(const QString &text);

// Range lists and level sums. Levels: 0 = 0.4 kV, 1 = 6-20, 2 = 35,
// 3 = 110, 4 = 220 kV; each (minimum, mean, maximum).
struct ArchiveRange {
    QStringList rp, rasx, mnpot, srpot, mxpot;
    double lev[5][3] = {};
    QStringList low;           // ptsne: the loss of the low-side metered transformers
    double qty[5] = {};        // ptsne: the consumption of each level
};

// Adds period p of a range: its label p + "/" + yearText and the totals
// (nullptr: the period has none; its lists get empty entries, its sums 0;
// a ptsne period shows 0.00 for its losses, an sne period an empty value).
void addRangePeriod(ArchiveRange &range, const ArchiveView &v, int p, const QString &yearText,
                    const QHash<QString, QString> *rez);

// The report rows of a single period and of a range.
QStringList archivePeriodRows(const ArchiveView &v, const QVector<ArchiveRow> &rows,
                              const QHash<QString, QString> &rez);
QStringList archiveRangeRows(const ArchiveView &v, const ArchiveRange &range);

// The message that stops a range report whose sums are not finite: the
// archive files summed and the value printed.
QString archiveRangeOverflowMessage(const QStringList &files, const QString &value);

// Strict archive file names: stem + "_" + year + "." + period (1..13, no
// leading zero) + "A.xml"; 0 when the name is not one.
int archivePeriodOfName(const QString &fileName, const QString &stem, int god);

} // namespace core
