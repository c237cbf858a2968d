#pragma once
// A small workbook layer: opens an existing .xlsx, keeps every part it does not
// touch, writes and reads cells, merges ranges and saves the workbook whole.
// Rows and columns count from 1.

#include <QFileDevice>
#include <QList>
#include <QObject>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace QXlsx {

class Format
{
public:
    enum BorderStyle {
        BorderNone = 0,
        BorderThin,
        BorderMedium,
        BorderDashed,
        BorderDotted,
        BorderThick,
        BorderDouble,
        BorderHair
    };
    enum HorizontalAlignment {
        AlignHGeneral = 0,
        AlignLeft,
        AlignHCenter,
        AlignRight,
        AlignHFill,
        AlignHJustify,
        AlignHMerge,
        AlignHDistributed
    };

    Format();
    Format(const Format &other);
    Format &operator=(const Format &other);
    ~Format();

    // A format is valid once any property has been set on it. An invalid
    // format written with a cell keeps the cell's existing style.
    bool isValid() const;

    void setBorderStyle(BorderStyle style); // all four sides at once
    void setLeftBorderStyle(BorderStyle style);
    void setRightBorderStyle(BorderStyle style);
    void setTopBorderStyle(BorderStyle style);
    void setBottomBorderStyle(BorderStyle style);
    BorderStyle leftBorderStyle() const;
    BorderStyle rightBorderStyle() const;
    BorderStyle topBorderStyle() const;
    BorderStyle bottomBorderStyle() const;

    void setHorizontalAlignment(HorizontalAlignment align);
    HorizontalAlignment horizontalAlignment() const;

    void setFontBold(bool bold);
    bool fontBold() const;

    bool operator==(const Format &other) const;
    bool operator!=(const Format &other) const { return !(*this == other); }

private:
    class Private;
    QSharedDataPointer<Private> d;
};

class CellRange
{
public:
    CellRange(); // invalid
    CellRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    explicit CellRange(const QString &ref); // "A1:C3" or "B2"

    bool isValid() const;
    int firstRow() const { return m_top; }
    int firstColumn() const { return m_left; }
    int lastRow() const { return m_bottom; }
    int lastColumn() const { return m_right; }
    QString toString() const; // "A1:C3"
    bool intersects(const CellRange &other) const;
    bool operator==(const CellRange &o) const
    {
        return m_top == o.m_top && m_left == o.m_left && m_bottom == o.m_bottom && m_right == o.m_right;
    }

private:
    int m_top = -1, m_left = -1, m_bottom = -2, m_right = -2;
};

class Document : public QObject
{
    Q_OBJECT
public:
    // Opens the workbook "name" (a Cyrillic name is fine; the file goes through
    // QFile). A missing file gives an empty workbook without sheets; a file
    // that exists but cannot be read gives loadFailed() == true and an empty
    // workbook that refuses to save over the file.
    explicit Document(const QString &name, QObject *parent = nullptr);
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    bool loadFailed() const;
    // Why the load or the last save failed, in Russian, without the file's
    // name (the caller names the workbook as the user reads it).
    QString errorString() const;
    // Whether that failure was the file system's (opening, writing or
    // replacing the file, or something other than a file in its place):
    // the caller then tells its reason from fileErrno() (errno caught at the
    // failure, 0 when none), fileError() and a look at the path.
    bool fileFailed() const;
    // Whether the file was refused as damaged without a more precise
    // reason (a zip entry whose name cannot be read whole, or is no
    // well-formed part name): the caller gives the reason of a damaged file.
    bool damaged() const;
    int fileErrno() const;
    QFileDevice::FileError fileError() const;
    // The largest workbook file that is read (twice the part limit).
    static qint64 fileSizeLimit();

    // A part whose stated or actual uncompressed size is above this limit
    // (128 MB), or parts that together pass twice the limit, refuse the whole
    // workbook (loadFailed(), a Russian errorString());
    // nothing is cut. Returns the old limit; tests lower it.
    static qint64 setPartSizeLimit(qint64 bytes);

    QStringList sheetNames() const;
    // Selects a sheet by name; false (and the current sheet stays) when missing.
    bool selectSheet(const QString &name);
    QString currentSheetName() const;
    bool addSheet(const QString &name); // appends and selects it

    // QString -> text cell (never a formula); int, double, float -> number cell.
    // An invalid format keeps the cell's style; a valid one replaces it.
    // Writing into a workbook without sheets creates "Sheet1".
    bool write(int row, int column, const QVariant &value, const Format &format = Format());
    // The first write() this workbook refused (a number that is not finite, a
    // text too long for a cell, a place outside the sheet): the cell as
    // "C7" and the value as text; empty cell when every write was taken.
    QString refusedCell() const;
    QString refusedValue() const;
    // Number -> double, text -> QString, empty -> invalid QVariant.
    QVariant read(int row, int column) const;
    Format cellFormat(int row, int column) const;

    // A range that is stored already, or overlaps a stored one, is not stored again.
    bool mergeCells(const CellRange &range, const Format &format = Format());
    bool unmergeCells(const CellRange &range);
    QList<CellRange> mergedCells() const;
    // The last row of the selected sheet that holds a cell (a value or only a
    // format); 0 for an empty sheet.
    int lastUsedRow() const;

    // Layout, used when building templates.
    bool setColumnWidth(int firstColumn, int lastColumn, double width);
    bool setRowHeight(int row, double height);

    // Writes a temporary file beside the target and renames it over it.
    bool save();
    bool saveAs(const QString &name);

private:
    bool writeValue(int row, int column, const QVariant &value, const Format &format);
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace QXlsx
