// Format and CellRange of the workbook layer.
#include "qxlsx.h"
#include "xlsxutil.h"

#include <QStringList>

namespace QXlsx {

// Shared state of a Format behind a QSharedDataPointer: a setter detaches it before changing it,
// so a copied Format never sees later changes made to the original or to other copies.
class Format::Private : public QSharedData
{
public:
    // Every setter sets this and nothing clears it, so calling setFontBold(false) on a new Format
    // makes it valid even though every property still holds its default.
    bool valid = false;
    BorderStyle left = BorderNone;
    BorderStyle right = BorderNone;
    BorderStyle top = BorderNone;
    BorderStyle bottom = BorderNone;
    HorizontalAlignment align = AlignHGeneral;
    bool bold = false;
};

Format::Format() : d(new Private) {}
Format::Format(const Format &other) = default;
Format &Format::operator=(const Format &other) = default;
Format::~Format() = default;

bool Format::isValid() const { return d->valid; }

void Format::setBorderStyle(BorderStyle style)
{
    d->left = d->right = d->top = d->bottom = style;
    d->valid = true;
}
void Format::setLeftBorderStyle(BorderStyle style)
{
    d->left = style;
    d->valid = true;
}
void Format::setRightBorderStyle(BorderStyle style)
{
    d->right = style;
    d->valid = true;
}
void Format::setTopBorderStyle(BorderStyle style)
{
    d->top = style;
    d->valid = true;
}
void Format::setBottomBorderStyle(BorderStyle style)
{
    d->bottom = style;
    d->valid = true;
}
Format::BorderStyle Format::leftBorderStyle() const { return d->left; }
Format::BorderStyle Format::rightBorderStyle() const { return d->right; }
Format::BorderStyle Format::topBorderStyle() const { return d->top; }
Format::BorderStyle Format::bottomBorderStyle() const { return d->bottom; }

void Format::setHorizontalAlignment(HorizontalAlignment align)
{
    d->align = align;
    d->valid = true;
}
Format::HorizontalAlignment Format::horizontalAlignment() const { return d->align; }

void Format::setFontBold(bool bold)
{
    d->bold = bold;
    d->valid = true;
}
bool Format::fontBold() const { return d->bold; }

bool Format::operator==(const Format &o) const
{
    // valid takes part in equality, so a default Format and one explicitly set to BorderNone,
    // AlignHGeneral and not bold compare unequal.
    return d->valid == o.d->valid && d->left == o.d->left && d->right == o.d->right && d->top == o.d->top
        && d->bottom == o.d->bottom && d->align == o.d->align && d->bold == o.d->bold;
}

// ---------------------------------------------------------------------------

CellRange::CellRange() = default;

CellRange::CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn)
    : m_top(firstRow), m_left(firstColumn), m_bottom(lastRow), m_right(lastColumn)
{
}

// Accepts "A1:C3" or a single "B2" after trimming. More than one colon, or a reference that does
// not parse, leaves the default members (-1, -1, -2, -2), which isValid() rejects.
CellRange::CellRange(const QString &ref)
{
    const QStringList parts = ref.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 2)
        return;
    int r1, c1, r2, c2;
    if (!detail::parseCellRef(parts.first(), &r1, &c1))
        return;
    if (parts.size() == 2) {
        if (!detail::parseCellRef(parts.last(), &r2, &c2))
            return;
    } else {
        r2 = r1;
        c2 = c1;
    }
    // Corners may come in any order: "C3:A1" gives rows 1..3 and columns 1..3, the same range as
    // "A1:C3".
    m_top = qMin(r1, r2);
    m_bottom = qMax(r1, r2);
    m_left = qMin(c1, c2);
    m_right = qMax(c1, c2);
}

bool CellRange::isValid() const
{
    // The upper bounds are the sheet size, 1048576 rows and 16384 columns. A reversed range built
    // by the four-int constructor, such as rows 5..2, is invalid.
    return m_top >= 1 && m_left >= 1 && m_bottom >= m_top && m_right >= m_left && m_bottom <= 1048576
        && m_right <= 16384;
}

QString CellRange::toString() const
{
    if (!isValid())
        return QString();
    const QString a = detail::cellRef(m_top, m_left);
    // A one-cell range prints as its single reference, so rows 2..2 and columns 2..2 give "B2"
    // rather than "B2:B2".
    if (m_top == m_bottom && m_left == m_right)
        return a;
    return a + QLatin1Char(':') + detail::cellRef(m_bottom, m_right);
}

bool CellRange::intersects(const CellRange &o) const
{
    if (!isValid() || !o.isValid())
        return false;
    // Closed intervals on both axes: A1:B2 and B2:C3 share the cell B2 and intersect, while A1:B2
    // and C1:D2 do not.
    return m_top <= o.m_bottom && o.m_top <= m_bottom && m_left <= o.m_right && o.m_left <= m_right;
}

} // namespace QXlsx
