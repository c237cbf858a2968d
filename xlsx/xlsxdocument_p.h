#pragma once
// The workbook layer's inside, shared by its parts: the package (zip parts,
// workbook, relationships), the sheet cells, the styles and the shared
// strings. Not for use outside xlsx/.
#include "qxlsx.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <initializer_list>
#include <map>

namespace QXlsx {
namespace detail {

inline constexpr char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kXmlDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Start offset of the tag that ends at "end" (QXmlStreamReader reports the
// offset after a token; a tag's attributes can never hold '<').
inline int tagStart(const QString &s, qint64 end)
{
    return s.lastIndexOf(QLatin1Char('<'), int(end) - 1);
}

inline bool selfClosed(const QString &s, qint64 end)
{
    return end >= 2 && s.at(int(end) - 1) == QLatin1Char('>') && s.at(int(end) - 2) == QLatin1Char('/');
}

inline QString prefixOf(const QXmlStreamReader &r)
{
    const QStringRef p = r.prefix();
    return p.isEmpty() ? QString() : p.toString() + QLatin1Char(':');
}

// Text of the tag that ends at "end".
inline QString tagText(const QString &s, qint64 end)
{
    const int b = tagStart(s, end);
    return s.mid(b, int(end) - b);
}

// Reads the element whose start tag ends at "start" through to its end tag,
// calling onStart(level) at every start tag inside it (level 2 = its
// children). Returns the element's whole text.
template<class OnStart>
QString readElement(QXmlStreamReader &r, const QString &s, qint64 start, OnStart onStart)
{
    const int from = tagStart(s, start);
    int level = selfClosed(s, start) ? 0 : 1;
    if (level == 0)
        r.readNext(); // the end token of a self-closed element
    while (level > 0 && !r.atEnd()) {
        const auto it = r.readNext();
        if (it == QXmlStreamReader::StartElement) {
            ++level;
            onStart(level);
        } else if (it == QXmlStreamReader::EndElement) {
            --level;
        }
    }
    return s.mid(from, int(r.characterOffset()) - from);
}

// The start tag's namespace declarations and attributes as written, without
// the unprefixed attributes named in `skip`.
QString rawAttributes(const QXmlStreamReader &r, std::initializer_list<const char *> skip);

// One top-level child of a part's root element. Modelled children keep an
// empty raw text and are written from the model.
struct Elem
{
    QString name;
    QString raw;
};

// Inserts `e` before the first child that ranks after it.
void insertByRank(QList<Elem> &list, const Elem &e, int (*rank)(const QString &));
int findElem(const QList<Elem> &list, const QString &name);

} // namespace detail

using detail::Elem;

struct Cell
{
    enum Kind : quint8 { Empty, Number, Text, Bool, Raw };
    qint32 style = -1;
    Kind kind = Empty;
    double num = 0;
    QString text;    // Text: the text; Raw: the cell's inner XML
    QString rawType; // Raw: the t attribute
    QString rawAttrs; // Raw: attributes other than r, s, t
};

struct Row
{
    QString attrs; // attributes other than r and spans, as written
    std::map<int, Cell> cells;
};

struct Col
{
    int min = 0, max = 0;
    QString attrs; // attributes other than min and max
};

struct Sheet
{
    QString name;
    QString sheetId;
    QString rid;
    QString path;
    bool worksheet = true;
    bool dirty = false;
    bool colsDirty = false;
    QString pfx;
    QString rootStart;
    QString rootEnd;
    QList<Elem> children;
    std::map<int, Row> rows;
    QList<CellRange> merges;
    QVector<Col> cols;
};

struct Xf
{
    int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0, xfId = 0;
    int align = 0;
    bool pure = true; // nothing beyond the properties a Format carries
};

struct BorderInfo
{
    int side[4] = {0, 0, 0, 0}; // left, right, top, bottom
    bool pure = true;
};

struct Styles
{
    bool present = false;
    bool dirty = false;
    QString path;
    QString pfx;
    QString rootStart;
    QString rootEnd;
    QList<Elem> children;            // fonts, borders, cellXfs modelled
    QString fontsTag, bordersTag, xfsTag; // start tags without count
    QStringList fonts, borders, xfs; // raw children
    QVector<bool> fontBold;
    QVector<BorderInfo> borderInfo;
    QVector<Xf> xfInfo;
    bool hasCellStyleXfs = false;
    QHash<int, int> cache; // format key -> xf index
    bool cacheFilled = false;
};

class Document::Private
{
public:
    QString fileName;
    bool failed = false;
    QString error;
    // errno of the file operation that failed (0: the failure was not the
    // file system's), and Qt's kind of it.
    int fileErrno = 0;
    QFileDevice::FileError fileError = QFileDevice::NoError;
    bool fileFailed = false;
    // Refused as a damaged file without a more precise reason.
    bool damaged = false;
    QString refusedCell, refusedValue; // the first refused write

    QVector<QPair<QString, QByteArray>> parts;
    QHash<QString, int> partIndex;

    bool hasWorkbook = false;
    QString wbPath;
    QString wbRelsPath;
    QVector<Sheet> sheets;
    int current = -1;
    QStringList sst;
    Styles styles;

    // --- parts
    const QByteArray *part(const QString &name) const
    {
        const auto it = partIndex.constFind(name);
        return it == partIndex.constEnd() ? nullptr : &parts.at(it.value()).second;
    }
    void setPart(const QString &name, const QByteArray &data)
    {
        const auto it = partIndex.constFind(name);
        if (it != partIndex.constEnd()) {
            parts[it.value()].second = data;
        } else {
            partIndex.insert(name, parts.size());
            parts.append(qMakePair(name, data));
        }
    }
    void removePart(const QString &name)
    {
        const auto it = partIndex.constFind(name);
        if (it == partIndex.constEnd())
            return;
        parts.remove(it.value());
        partIndex.clear();
        for (int i = 0; i < parts.size(); ++i)
            partIndex.insert(parts.at(i).first, i);
    }

    void clear()
    {
        parts.clear();
        partIndex.clear();
        hasWorkbook = false;
        wbPath.clear();
        wbRelsPath.clear();
        sheets.clear();
        current = -1;
        sst.clear();
        styles = Styles();
    }

    void fileFailure(int err, QFileDevice::FileError kind)
    {
        fileFailed = true;
        fileErrno = err;
        fileError = kind;
    }

    bool fail(const QString &why)
    {
        clear();
        failed = true;
        error = why;
        return false;
    }

    bool failDamaged()
    {
        fail(QStringLiteral("файл поврежден (имя части в архиве zip не читается)."));
        damaged = true;
        return false;
    }

    bool load();
    bool loadZip(const QByteArray &bytes);
    bool parseWorkbook();
    bool parseWorksheet(Sheet &sh, const QByteArray &data);
    bool parseStyles(const QByteArray &data);
    bool parseSharedStrings(const QByteArray &data);
    void createWorkbook();
    void ensureStyles();
    bool addSheet(const QString &name);
    Sheet *currentSheet(bool create);
    int styleFor(const Format &f);
    void fillStyleCache();
    Format formatOf(int xf) const;
    QVariant cellValue(const Cell &c) const;
    QByteArray writeWorksheet(const Sheet &sh) const;
    QByteArray writeStyles() const;
    void dropCalcChain();
    bool save(const QString &name);
};

} // namespace QXlsx
