// Document: the workbook as a set of zip parts. Every part that is not
// changed is written back byte for byte; a changed worksheet is written from
// its cell model, with every element of the sheet it does not model (views,
// page set-up, drawings...) copied as it was.
#include "qxlsx.h"
#include "xlsxutil.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QRegExp>
#include <QSaveFile>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace QXlsx {

using namespace detail;

namespace {

// Namespace URIs, relationship types and content types that the package format defines, used in
// the parts and entries this file generates.
const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPkgRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kRelTypeWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char kRelTypeStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kCtWorksheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char kCtStyles[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
// Prepended to every part this file writes from its model.
const char kXmlDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Start offset of the tag that ends at "end" (QXmlStreamReader reports the
// offset after a token; a tag's attributes can never hold '<').
int tagStart(const QString &s, qint64 end)
{
    // Searching back from end - 1 finds the '<' that opens the tag whose '>' sits at end - 1.
    return s.lastIndexOf(QLatin1Char('<'), int(end) - 1);
}

bool selfClosed(const QString &s, qint64 end)
{
    // A tag such as <c r="A1"/> ends in "/>" just before the offset; end >= 2 keeps both reads
    // inside the string.
    return end >= 2 && s.at(int(end) - 1) == QLatin1Char('>') && s.at(int(end) - 2) == QLatin1Char('/');
}

QString prefixOf(const QXmlStreamReader &r)
{
    const QStringRef p = r.prefix();
    // Gives "x:" for a prefixed element, so tags written back use the same prefix as the file;
    // empty for the default namespace.
    return p.isEmpty() ? QString() : p.toString() + QLatin1Char(':');
}

// Text of the tag that ends at "end".
QString tagText(const QString &s, qint64 end)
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
    // from is the start of the element's own start tag, so the returned text covers the whole
    // element, start tag included.
    const int from = tagStart(s, start);
    int level = selfClosed(s, start) ? 0 : 1;
    if (level == 0)
        r.readNext(); // the end token of a self-closed element
    // level counts the open elements; onStart runs after the increment, so the element's direct
    // children see level 2 and their children level 3.
    while (level > 0 && !r.atEnd()) {
        const auto it = r.readNext();
        if (it == QXmlStreamReader::StartElement) {
            ++level;
            onStart(level);
        } else if (it == QXmlStreamReader::EndElement) {
            --level;
        }
    }
    // characterOffset is just past the '>' of the end tag, so the cut ends exactly at the
    // element's end.
    return s.mid(from, int(r.characterOffset()) - from);
}

QString rawAttributes(const QXmlStreamReader &r, std::initializer_list<const char *> skip)
{
    QString out;
    // Namespace declarations are not part of attributes(), so they are rebuilt first and a copied
    // tag keeps its prefix bindings.
    for (const QXmlStreamNamespaceDeclaration &ns : r.namespaceDeclarations()) {
        out += ns.prefix().isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:") + ns.prefix() + QStringLiteral("=\"");
        appendEscaped(out, ns.namespaceUri().toString(), true);
        out += QLatin1Char('"');
    }
    for (const QXmlStreamAttribute &a : r.attributes()) {
        bool drop = false;
        // Only unprefixed attributes are dropped, so a prefixed attribute with a skipped local
        // name stays.
        if (a.prefix().isEmpty())
            for (const char *k : skip)
                if (a.name() == QLatin1String(k))
                    drop = true;
        if (drop)
            continue;
        out += QLatin1Char(' ');
        out += a.qualifiedName();
        out += QStringLiteral("=\"");
        // value() holds the unescaped text, so it is escaped again before being written inside
        // quotes.
        appendEscaped(out, a.value().toString(), true);
        out += QLatin1Char('"');
    }
    return out;
}

// The index of a name is the border style number kept in BorderInfo and written back through this
// table by styleFor.
const char *const kBorderNames[] = {"none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
const char *const kAlignNames[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous",
                                   "distributed"};

int borderFromName(const QStringRef &n)
{
    // A side without a style attribute has no border, style 0.
    if (n.isEmpty())
        return 0;
    for (int i = 0; i < 8; ++i)
        if (n == QLatin1String(kBorderNames[i]))
            return i;
    // Styles beyond the eight named ones fall to the nearest one: the medium dash kinds to medium,
    // the dash-dot kinds to dashed, and any other unknown name to thin.
    if (n == QLatin1String("mediumDashed") || n == QLatin1String("mediumDashDot") || n == QLatin1String("mediumDashDotDot"))
        return Format::BorderMedium;
    if (n == QLatin1String("dashDot") || n == QLatin1String("dashDotDot") || n == QLatin1String("slantDashDot"))
        return Format::BorderDashed;
    return Format::BorderThin;
}

int alignFromName(const QStringRef &n)
{
    for (int i = 0; i < 8; ++i)
        if (n == QLatin1String(kAlignNames[i]))
            return i;
    // A missing or unknown horizontal alignment counts as general, index 0.
    return 0;
}

// One top-level child of a part's root element. Modelled children keep an
// empty raw text and are written from the model.
struct Elem
{
    QString name;
    // Verbatim text of the element for unmodelled children; written back unchanged in its original
    // place.
    QString raw;
};

// Position rank of the children of <worksheet>, used to insert a missing one.
int worksheetRank(const QString &n)
{
    // The position in this list is the rank; insertByRank uses it to put a child the sheet lacks
    // where the schema expects it.
    static const char *const order[] = {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData",
                                        "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                        "autoFilter", "sortState", "dataConsolidate", "customSheetViews",
                                        "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
                                        "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter",
                                        "rowBreaks", "colBreaks", "customProperties", "cellWatches",
                                        "ignoredErrors", "smartTags", "drawing"};
    for (int i = 0; i < int(sizeof(order) / sizeof(order[0])); ++i)
        if (n == QLatin1String(order[i]))
            return i;
    // Unknown names rank after every listed one, so an inserted child never lands after them.
    return 1000;
}

void insertByRank(QList<Elem> &list, const Elem &e, int (*rank)(const QString &))
{
    const int r = rank(e.name);
    // The new element goes before the first one of higher rank, else at the end; with sheetPr (0),
    // sheetViews (2) and sheetData (5), an inserted dimension (1) goes between sheetPr and
    // sheetViews.
    int pos = list.size();
    for (int i = 0; i < list.size(); ++i)
        if (rank(list.at(i).name) > r) {
            pos = i;
            break;
        }
    list.insert(pos, e);
}

int findElem(const QList<Elem> &list, const QString &name)
{
    // First child of that name, or -1 when the part has none.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).name == name)
            return i;
    return -1;
}

struct Rel
{
    QString id, type, target, mode;
};

QList<Rel> parseRels(const QByteArray &data, bool *ok)
{
    QList<Rel> rels;
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
        // Relationship elements are matched by local name wherever they appear; their attributes
        // are read as given.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = r.attributes();
            rels.append({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                         a.value(QLatin1String("Target")).toString(), a.value(QLatin1String("TargetMode")).toString()});
        }
    }
    *ok = !r.hasError();
    return rels;
}

// Part name of a relationship target, seen from the part "source".
QString resolveTarget(const QString &source, const QString &target)
{
    // A leading slash means a path from the package root; part names are stored without it.
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : source.left(slash + 1);
    // With source xl/workbook.xml, the target worksheets/sheet1.xml becomes
    // xl/worksheets/sheet1.xml; cleanPath resolves ".." steps.
    return QDir::cleanPath(dir + target);
}

QString relsPathOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    // xl/workbook.xml gives xl/_rels/workbook.xml.rels.
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString relativeTarget(const QString &source, const QString &part)
{
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : source.left(slash + 1);
    // The inverse of resolveTarget for parts in the source's folder; any other part gets an
    // absolute target such as /docProps/app.xml.
    if (!dir.isEmpty() && part.startsWith(dir))
        return part.mid(dir.size());
    return QLatin1Char('/') + part;
}

// Inserts "text" just before the closing tag of the document's root element.
QByteArray insertBeforeRootEnd(const QByteArray &doc, const QByteArray &text)
{
    // The last "</" is taken as the root's end tag; a document with none, for example a
    // self-closed root, comes back unchanged.
    const int end = doc.lastIndexOf("</");
    if (end < 0)
        return doc;
    QByteArray out = doc;
    out.insert(end, text);
    return out;
}

QString numberText(double v)
{
    // The shortest text that reads back as the same double, so 0.1 is written as "0.1" and not
    // with seventeen digits.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString floatText(float v)
{
    // The first precision from 6 to 9 whose text reads back as the same float: 0.1f gives "0.1" at
    // 6 instead of "0.100000001". Nine significant digits are enough for any float to read back
    // exactly.
    for (int prec = 6; prec <= 9; ++prec) {
        const QString s = QString::number(double(v), 'g', prec);
        if (s.toFloat() == v)
            return s;
    }
    return QString::number(double(v), 'g', 9);
}

} // namespace

// ---------------------------------------------------------------------------

struct Cell
{
    // Raw keeps a cell as the file held it until a write replaces it; Empty, Number, Text and Bool
    // are written from the model.
    enum Kind : quint8 { Empty, Number, Text, Bool, Raw };
    // -1 means the cell has no s attribute.
    qint32 style = -1;
    Kind kind = Empty;
    // The value of a Number cell, or 0 or 1 for a Bool cell.
    double num = 0;
    QString text;    // Text: the text; Raw: the cell's inner XML
    QString rawType; // Raw: the t attribute
    QString rawAttrs; // Raw: attributes other than r, s, t
};

struct Row
{
    QString attrs; // attributes other than r and spans, as written
    // The map keeps the cells ordered by column, which is the order they are written in.
    std::map<int, Cell> cells;
};

struct Col
{
    // One-based column numbers, both ends included.
    int min = 0, max = 0;
    QString attrs; // attributes other than min and max
};

struct Sheet
{
    QString name;
    QString sheetId;
    // Relationship id of the sheet part in the workbook's relationships.
    QString rid;
    // Part name inside the archive, without a leading slash.
    QString path;
    // False when the workbook's relationship is not of the worksheet type; such a sheet is neither
    // parsed nor written, and every write to it is refused.
    bool worksheet = true;
    // A dirty sheet's part is generated by writeWorksheet at save; any other is copied byte for
    // byte.
    bool dirty = false;
    // Once set, cols is written from the model instead of its raw text.
    bool colsDirty = false;
    QString pfx;
    // The root start tag verbatim, so namespace declarations and attributes survive a rewrite;
    // rootEnd is the matching end tag.
    QString rootStart;
    QString rootEnd;
    // Top-level children of <worksheet> in file order; the order they are written in.
    QList<Elem> children;
    // Rows by row number, ascending.
    std::map<int, Row> rows;
    QList<CellRange> merges;
    QVector<Col> cols;
};

struct Xf
{
    // Indexes into the fonts, fills and borders lists and the parent style xf.
    int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0, xfId = 0;
    int align = 0;
    // Cleared by any attribute or child that a Format cannot express; only pure xfs are reused for
    // a Format.
    bool pure = true; // nothing beyond the properties a Format carries
};

struct BorderInfo
{
    int side[4] = {0, 0, 0, 0}; // left, right, top, bottom
    bool pure = true;
};

struct Styles
{
    // Set once a styles part has been parsed or created; a dirty one is regenerated by writeStyles
    // at save.
    bool present = false;
    bool dirty = false;
    QString path;
    QString pfx;
    QString rootStart;
    QString rootEnd;
    QList<Elem> children;            // fonts, borders, cellXfs modelled
    // The count attribute is left out because writeStyles writes it from the list size; the tag is
    // also left open for that.
    QString fontsTag, bordersTag, xfsTag; // start tags without count
    QStringList fonts, borders, xfs; // raw children
    // Parallel to fonts: whether each font is bold.
    QVector<bool> fontBold;
    QVector<BorderInfo> borderInfo;
    QVector<Xf> xfInfo;
    bool hasCellStyleXfs = false;
    // formatKey of a Format to the index of an xf that shows exactly that format.
    QHash<int, int> cache; // format key -> xf index
    bool cacheFilled = false;
};

class Document::Private
{
public:
    QString fileName;
    bool failed = false;
    QString error;
    // Only the first refused write is recorded, see write().
    QString refusedCell, refusedValue; // the first refused write

    // Archive entries in file order with their bytes; partIndex maps a name to its position in
    // parts, and save writes them in this order.
    QVector<QPair<QString, QByteArray>> parts;
    QHash<QString, int> partIndex;

    bool hasWorkbook = false;
    QString wbPath;
    QString wbRelsPath;
    QVector<Sheet> sheets;
    // Index into sheets of the sheet reads and writes go to, or -1 when there is none.
    int current = -1;
    // Shared strings in file order; a cell of type s holds an index into this list.
    QStringList sst;
    Styles styles;

    // --- parts
    const QByteArray *part(const QString &name) const
    {
        const auto it = partIndex.constFind(name);
        // The pointer points into parts, so it holds only until the next setPart or removePart.
        return it == partIndex.constEnd() ? nullptr : &parts.at(it.value()).second;
    }
    void setPart(const QString &name, const QByteArray &data)
    {
        const auto it = partIndex.constFind(name);
        if (it != partIndex.constEnd()) {
            // A known part keeps its place in the archive order; a new one is appended.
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
        // Removing shifts every later entry down by one, so the whole index is rebuilt.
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

    bool fail(const QString &why)
    {
        // Dropping everything leaves no half-read workbook that a later save could write out.
        clear();
        failed = true;
        // The message names only the file's leaf name, not its folder.
        error = QStringLiteral("Не удалось прочитать книгу \"%1\": %2").arg(QFileInfo(fileName).fileName(), why);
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

// ---------------------------------------------------------------------------
// Loading

namespace {

// Far above any sheet the program reads or writes (a sheet of 100,000 rows
// of 15 cells is about 60 MB), far below what a QByteArray can hold.
qint64 &partLimitRef()
{
    // 128 MB by default; static, so a change through setPartSizeLimit holds for every document
    // read afterwards.
    static qint64 limit = qint64(128) * 1024 * 1024;
    return limit;
}

qint64 partLimit()
{
    return partLimitRef();
}

// A part above the limit, or (whole = true) all parts together above twice it.
QString tooLarge(const QString &part, bool whole = false)
{
    const QString what = whole ? QStringLiteral("части книги вместе с частью \"%1\" больше %2 МБ")
                               : QStringLiteral("часть \"%1\" больше %2 МБ");
    // The figure in the message is the limit in MB, doubled for the whole workbook: with the
    // default, 128 for a part and 256 for all of them.
    return what.arg(part).arg((whole ? 2 : 1) * partLimit() / (1024 * 1024)) +
           QStringLiteral("; книга не открыта, чтобы не сохранить её обрезанной.");
}

} // namespace

qint64 Document::setPartSizeLimit(qint64 bytes)
{
    // The old limit is returned so that a caller can put it back.
    const qint64 old = partLimitRef();
    partLimitRef() = bytes;
    return old;
}

bool Document::Private::load()
{
    QFileInfo fi(fileName);
    // A missing file is no error: the document starts empty, and createWorkbook builds the package
    // on the first write or save.
    if (!fi.exists())
        return true; // a new, empty workbook
    if (fi.isDir())
        return fail(QStringLiteral("это папка, а не файл."));
    // A pipe or a device is never opened (it could block or never end), and
    // a file larger than all parts together may be is refused unread.
    if (!fi.isFile())
        return fail(QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)."));
    // The same cap that loadZip puts on all parts together.
    if (fi.size() > 2 * partLimit())
        return fail(QStringLiteral("файл слишком велик (%1 байт, допустимо не более %2).")
                        .arg(fi.size())
                        .arg(2 * partLimit()));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("файл не открывается (%1).").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    f.close();
    if (!loadZip(bytes))
        return false;
    return parseWorkbook();
}

bool Document::Private::loadZip(const QByteArray &bytes)
{
    // QBuffer needs a non-const array to read from.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    QuaZip zip(&buf);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("файл не является книгой XLSX (архив zip не читается)."));
    qint64 total = 0; // bytes of all parts read so far
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        // Folder entries carry no data and are skipped.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // A part is never cut: one that states or turns out to be larger
        // than the limit refuses the whole workbook before it fills memory.
        const qint64 limit = partLimit();
        QuaZipFileInfo64 info;
        // Zeroed so that, if getCurrentFileInfo fails, both size checks see 0 and only the bytes
        // actually read are measured.
        info.uncompressedSize = 0;
        if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(limit))
            return fail(tooLarge(name));
        // The stated size is checked against the total cap too, before anything of the part is
        // read.
        if (total + qint64(info.uncompressedSize) > 2 * limit)
            return fail(tooLarge(name, true));
        QuaZipFile zf(&zip);
        if (!zf.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("часть \"%1\" не читается.").arg(name));
        QByteArray data;
        // The stated size is only a hint: a file may lie about it.
        data.reserve(int(qMin<quint64>(info.uncompressedSize, quint64(4) << 20)));
        char chunk[65536];
        for (;;) {
            const qint64 n = zf.read(chunk, sizeof chunk);
            if (n <= 0)
                break;
            // Checked before appending, so no part grows past the limit and no total past twice
            // it; the message names the total when the part alone is still within the limit.
            if (data.size() + n > limit || total + data.size() + n > 2 * limit) {
                zf.close();
                return fail(tooLarge(name, data.size() + n <= limit));
            }
            data.append(chunk, int(n));
        }
        total += data.size();
        zf.close();
        // The entry's error is checked after close, which covers faults found while reading or
        // closing the entry.
        if (zf.getZipError() != UNZ_OK)
            return fail(QStringLiteral("часть \"%1\" повреждена.").arg(name));
        // An entry with a name already seen replaces the earlier one's data in that one's place.
        setPart(name, data);
    }
    const int err = zip.getZipError();
    zip.close();
    if (err != UNZ_OK)
        return fail(QStringLiteral("архив zip повреждён."));
    if (parts.isEmpty())
        return fail(QStringLiteral("архив пуст."));
    return true;
}

bool Document::Private::parseWorkbook()
{
    const QByteArray *rootRels = part(QStringLiteral("_rels/.rels"));
    // Without the root relationships or the content types the package cannot be understood, so the
    // load fails.
    if (!rootRels || !part(QStringLiteral("[Content_Types].xml")))
        return fail(QStringLiteral("нет описания частей книги."));
    bool ok = false;
    const QList<Rel> top = parseRels(*rootRels, &ok);
    if (!ok)
        return fail(QStringLiteral("описание частей книги повреждено."));
    // The relationship whose type ends in officeDocument names the workbook; if there are several,
    // the last one is used.
    for (const Rel &r : top)
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            wbPath = resolveTarget(QString(), r.target);
    const QByteArray *wb = wbPath.isEmpty() ? nullptr : part(wbPath);
    if (!wb)
        return fail(QStringLiteral("нет основной части книги."));
    wbRelsPath = relsPathOf(wbPath);
    QList<Rel> rels;
    // The workbook's relationships are optional here, but without them every sheet's lookup below
    // fails.
    if (const QByteArray *wr = part(wbRelsPath)) {
        rels = parseRels(*wr, &ok);
        if (!ok)
            return fail(QStringLiteral("связи книги повреждены."));
    }
    QHash<QString, Rel> byId;
    for (const Rel &r : rels) {
        byId.insert(r.id, r);
        // Relationships are found by the end of their type URI, so any namespace version matches;
        // the last styles entry wins.
        if (r.type.endsWith(QLatin1String("/styles")))
            styles.path = resolveTarget(wbPath, r.target);
    }
    QString sstPath;
    for (const Rel &r : rels)
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            sstPath = resolveTarget(wbPath, r.target);

    int active = 0;
    QXmlStreamReader x(*wb);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("workbookView")) {
            bool okTab = false;
            // The active tab of the last workbookView read; checked against the sheet count at the
            // end.
            const int t = x.attributes().value(QLatin1String("activeTab")).toInt(&okTab);
            if (okTab)
                active = t;
        } else if (x.name() == QLatin1String("sheet")) {
            Sheet sh;
            for (const QXmlStreamAttribute &a : x.attributes()) {
                if (a.name() == QLatin1String("name") && a.prefix().isEmpty())
                    sh.name = a.value().toString();
                else if (a.name() == QLatin1String("sheetId") && a.prefix().isEmpty())
                    sh.sheetId = a.value().toString();
                else if (a.name() == QLatin1String("id") && a.namespaceUri().endsWith(QLatin1String("relationships")))
                    sh.rid = a.value().toString();
            }
            const auto it = byId.constFind(sh.rid);
            // A sheet whose id has no relationship fails the whole load.
            if (it == byId.constEnd())
                return fail(QStringLiteral("лист \"%1\" не найден.").arg(sh.name));
            sh.path = resolveTarget(wbPath, it->target);
            // Other sheet kinds are listed by name but keep no model; their parts are copied
            // unchanged.
            sh.worksheet = it->type.endsWith(QLatin1String("/worksheet"));
            sheets.append(sh);
        }
    }
    if (x.hasError())
        return fail(QStringLiteral("основная часть книги повреждена (%1).").arg(x.errorString()));
    for (Sheet &sh : sheets) {
        const QByteArray *data = part(sh.path);
        if (!data)
            return fail(QStringLiteral("нет части листа \"%1\".").arg(sh.name));
        // Only worksheets are parsed; a broken one fails the load rather than being written back
        // damaged.
        if (sh.worksheet && !parseWorksheet(sh, *data))
            return fail(QStringLiteral("лист \"%1\" повреждён.").arg(sh.name));
    }
    if (!styles.path.isEmpty()) {
        const QByteArray *st = part(styles.path);
        // A styles part the relationships name must exist and parse; a named shared-strings part
        // that is missing is passed over, but one that fails to parse fails the load.
        if (!st || !parseStyles(*st))
            return fail(QStringLiteral("стили книги повреждены."));
    }
    if (!sstPath.isEmpty()) {
        const QByteArray *ss = part(sstPath);
        if (ss && !parseSharedStrings(*ss))
            return fail(QStringLiteral("таблица строк книги повреждена."));
    }
    hasWorkbook = true;
    // An active tab outside the sheet list falls back to the first sheet.
    current = sheets.isEmpty() ? -1 : (active >= 0 && active < sheets.size() ? active : 0);
    return true;
}

bool Document::Private::parseWorksheet(Sheet &sh, const QByteArray &data)
{
    // Parsed from a QString so that the reader's characterOffset indexes s directly.
    const QString s = QString::fromUtf8(data);
    QXmlStreamReader r(s);
    qint64 off = 0;
    int depth = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        // The offset just past the token read, used to cut tags out of s.
        off = r.characterOffset();
        if (t == QXmlStreamReader::EndElement) {
            --depth;
            // Depth 0 after an end tag means the root closed; its end tag is kept for writing.
            if (depth == 0)
                sh.rootEnd = tagText(s, off);
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (depth == 0) {
            // A part whose root is not worksheet fails the sheet.
            if (r.name() != QLatin1String("worksheet"))
                return false;
            sh.pfx = prefixOf(r);
            sh.rootStart = tagText(s, off);
            // A self-closed root is split into an open tag and an end tag, so children can be
            // written between them; its end token is consumed and reading stops.
            if (selfClosed(s, off)) {
                sh.rootStart.chop(2);
                sh.rootStart += QLatin1Char('>');
                sh.rootEnd = QStringLiteral("</") + sh.pfx + QStringLiteral("worksheet>");
                r.readNext();
                break;
            }
            ++depth;
            continue;
        }
        // a child of <worksheet>
        const QString name = r.name().toString();
        // Start of this child's tag; raw copies of the child are cut from here.
        const int start = tagStart(s, off);
        if (name == QLatin1String("sheetData")) {
            int lastRow = 0;
            while (!r.atEnd()) {
                const auto tt = r.readNext();
                if (tt == QXmlStreamReader::EndElement && r.name() == QLatin1String("sheetData"))
                    break;
                if (tt != QXmlStreamReader::StartElement || r.name() != QLatin1String("row"))
                    continue;
                const QXmlStreamAttributes ra = r.attributes();
                // A row without r follows the previous one: after row 3, it becomes row 4.
                int rowNo = ra.hasAttribute(QLatin1String("r")) ? ra.value(QLatin1String("r")).toInt() : lastRow + 1;
                // 1048576 is the largest row number a sheet can have; a row outside 1 to it fails
                // the sheet.
                if (rowNo < 1 || rowNo > 1048576)
                    return false;
                lastRow = rowNo;
                // operator[] merges rows that repeat a number into one Row; the later row's
                // attributes replace the earlier's.
                Row &row = sh.rows[rowNo];
                // r is written from the map key and spans is not written back, so neither is kept.
                row.attrs = rawAttributes(r, {"r", "spans"});
                int lastCol = 0;
                while (!r.atEnd()) {
                    const auto ct = r.readNext();
                    if (ct == QXmlStreamReader::EndElement && r.name() == QLatin1String("row"))
                        break;
                    if (ct != QXmlStreamReader::StartElement)
                        continue;
                    // Any other child of a row is skipped whole.
                    if (r.name() != QLatin1String("c")) {
                        r.skipCurrentElement();
                        continue;
                    }
                    const QXmlStreamAttributes ca = r.attributes();
                    // A cell without r takes the column after the previous cell of the row: after
                    // C (3) it is column 4.
                    int cr = rowNo, cc = lastCol + 1;
                    if (ca.hasAttribute(QLatin1String("r"))
                        && !parseCellRef(ca.value(QLatin1String("r")).toString(), &cr, &cc))
                        return false;
                    lastCol = cc;
                    Cell cell;
                    // Every cell starts as Raw, kept as it stands, unless it is found below to be
                    // empty or a plain number.
                    cell.kind = Cell::Raw;
                    if (ca.hasAttribute(QLatin1String("s")))
                        cell.style = ca.value(QLatin1String("s")).toInt();
                    cell.rawType = ca.value(QLatin1String("t")).toString();
                    cell.rawAttrs = rawAttributes(r, {"r", "s", "t"});
                    // Just past the c start tag: the cell's inner XML begins here.
                    const qint64 cOff = r.characterOffset();
                    const bool empty = selfClosed(s, cOff);
                    // Reads to the c end tag, nested elements included; for a self-closed c this
                    // consumes its end token.
                    int level = 1;
                    while (!r.atEnd() && level > 0) {
                        const auto it = r.readNext();
                        if (it == QXmlStreamReader::StartElement)
                            ++level;
                        else if (it == QXmlStreamReader::EndElement)
                            --level;
                    }
                    if (!empty) {
                        const qint64 endOff = r.characterOffset();
                        // innerEnd is the start of </c>, so text holds exactly the inner XML, for
                        // example "<v>5</v>".
                        const int innerEnd = tagStart(s, endOff);
                        cell.text = s.mid(int(cOff), innerEnd - int(cOff));
                    }
                    // No type, no other attributes and no content: the cell is Empty, though its
                    // style is kept.
                    if (cell.text.isEmpty() && cell.rawAttrs.isEmpty() && cell.rawType.isEmpty()) {
                        cell.kind = Cell::Empty;
                    } else if (cell.rawAttrs.isEmpty() && (cell.rawType.isEmpty() || cell.rawType == QLatin1String("n"))) {
                        // a plain number cell: keep the number, not its text
                        const int open = 3 + sh.pfx.size();
                        const QString &t = cell.text;
                        if (t.size() > 2 * open + 1 && t.startsWith(QLatin1Char('<') + sh.pfx + QLatin1String("v>"))
                            && t.endsWith(QLatin1String("</") + sh.pfx + QLatin1String("v>"))) {
                            bool ok = false;
                            const double v = t.midRef(open, t.size() - 2 * open - 1).toDouble(&ok);
                            // A value that is not a number, or is infinite or NaN, leaves the cell
                            // Raw.
                            if (ok && std::isfinite(v)) {
                                cell.kind = Cell::Number;
                                cell.num = v;
                                cell.text.clear();
                                cell.rawType.clear();
                            }
                        }
                    }
                    // A cell whose r names another row is stored in that row; cr and cc come from
                    // its reference.
                    if (cr == rowNo)
                        sh.rows[rowNo].cells[cc] = cell;
                    else
                        sh.rows[cr].cells[cc] = cell;
                }
            }
            // Recorded with empty raw text: sheetData is always written from the rows.
            sh.children.append({name, QString()});
        } else if (name == QLatin1String("mergeCells")) {
            while (!r.atEnd()) {
                const auto tt = r.readNext();
                if (tt == QXmlStreamReader::EndElement && r.name() == QLatin1String("mergeCells"))
                    break;
                if (tt == QXmlStreamReader::StartElement && r.name() == QLatin1String("mergeCell")) {
                    const CellRange cr(r.attributes().value(QLatin1String("ref")).toString());
                    // Merge references that do not parse are dropped.
                    if (cr.isValid())
                        sh.merges.append(cr);
                }
            }
            sh.children.append({name, QString()});
        } else if (name == QLatin1String("dimension")) {
            // dimension is never copied; writeWorksheet computes it from the cells.
            r.skipCurrentElement();
            sh.children.append({name, QString()});
        } else {
            if (name == QLatin1String("cols")) {
                // keep the raw element, and a model for width changes
                const qint64 colsStart = start;
                while (!r.atEnd()) {
                    const auto tt = r.readNext();
                    if (tt == QXmlStreamReader::EndElement && r.name() == QLatin1String("cols"))
                        break;
                    if (tt == QXmlStreamReader::StartElement && r.name() == QLatin1String("col")) {
                        Col c;
                        c.min = r.attributes().value(QLatin1String("min")).toInt();
                        c.max = r.attributes().value(QLatin1String("max")).toInt();
                        c.attrs = rawAttributes(r, {"min", "max"});
                        // Entries with min below 1 or max below min stay only in the raw text.
                        if (c.min >= 1 && c.max >= c.min)
                            sh.cols.append(c);
                    }
                }
                const qint64 e = r.characterOffset();
                sh.children.append({name, s.mid(int(colsStart), int(e - colsStart))});
            } else {
                // Any other child, for example pageMargins or drawing, is copied verbatim.
                r.skipCurrentElement();
                const qint64 e = r.characterOffset();
                sh.children.append({name, s.mid(start, int(e) - start)});
            }
        }
        if (r.hasError())
            return false;
    }
    if (r.hasError())
        return false;
    // A sheet without sheetData gets an empty slot at its schema place, so cells written later
    // have somewhere to go.
    if (findElem(sh.children, QStringLiteral("sheetData")) < 0)
        insertByRank(sh.children, {QStringLiteral("sheetData"), QString()}, worksheetRank);
    return true;
}

bool Document::Private::parseSharedStrings(const QByteArray &data)
{
    QXmlStreamReader r(data);
    QString cur;
    bool inSi = false;
    int skipDepth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (inSi && (r.name() == QLatin1String("rPh") || r.name() == QLatin1String("phoneticPr"))) {
                r.skipCurrentElement();
            } else if (inSi && r.name() == QLatin1String("t")) {
                // Each t, plain or inside a rich-text run, adds its text, so a string in several
                // runs reads as one.
                cur += r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("si")) {
            inSi = false;
            // The position in sst is the number a cell of type s refers to.
            sst.append(decodeCellText(cur));
        }
    }
    Q_UNUSED(skipDepth);
    return !r.hasError();
}

bool Document::Private::parseStyles(const QByteArray &data)
{
    Styles &st = styles;
    const QString s = QString::fromUtf8(data);
    QXmlStreamReader r(s);
    int depth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        const qint64 off = r.characterOffset();
        if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 0)
                st.rootEnd = tagText(s, off);
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (depth == 0) {
            // The root must be styleSheet with content; an empty styles part is refused.
            if (r.name() != QLatin1String("styleSheet") || selfClosed(s, off))
                return false;
            st.pfx = prefixOf(r);
            st.rootStart = tagText(s, off);
            ++depth;
            continue;
        }
        const QString name = r.name().toString();
        const int start = tagStart(s, off);
        // Only fonts, borders and cellXfs are modelled; every other child is copied verbatim.
        const bool container = name == QLatin1String("fonts") || name == QLatin1String("borders")
            || name == QLatin1String("cellXfs");
        if (!container) {
            // When the file has cellStyleXfs, new xfs point to its first entry with xfId="0".
            if (name == QLatin1String("cellStyleXfs"))
                st.hasCellStyleXfs = true;
            r.skipCurrentElement();
            const qint64 e = r.characterOffset();
            st.children.append({name, s.mid(start, int(e) - start)});
            continue;
        }
        // The start tag is rebuilt without its count, which writeStyles puts back from the list
        // size.
        QString tag = QLatin1Char('<') + r.qualifiedName().toString() + rawAttributes(r, {"count"});
        if (name == QLatin1String("fonts"))
            st.fontsTag = tag;
        else if (name == QLatin1String("borders"))
            st.bordersTag = tag;
        else
            st.xfsTag = tag;
        st.children.append({name, QString()});
        // An empty container keeps empty lists; its end token is consumed here.
        if (selfClosed(s, off)) {
            r.readNext();
            continue;
        }
        while (!r.atEnd()) {
            const auto tt = r.readNext();
            // Each item is read through its own end tag, so the first end tag met at this level is
            // the container's.
            if (tt == QXmlStreamReader::EndElement)
                break; // end of the container
            if (tt != QXmlStreamReader::StartElement)
                continue;
            const QString item = r.name().toString();
            if (item == QLatin1String("font")) {
                bool bold = false;
                // Bold when a b child is present with a val other than 0 or false, <b/> included.
                st.fonts.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    if (level == 2 && r.name() == QLatin1String("b"))
                        bold = r.attributes().value(QLatin1String("val")) != QLatin1String("0")
                            && r.attributes().value(QLatin1String("val")) != QLatin1String("false");
                }));
                st.fontBold.append(bold);
            } else if (item == QLatin1String("border")) {
                BorderInfo bi;
                const QXmlStreamAttributes ba = r.attributes();
                // A diagonal border cannot be expressed by a Format, so the border is not pure.
                if (ba.value(QLatin1String("diagonalUp")) == QLatin1String("1")
                    || ba.value(QLatin1String("diagonalDown")) == QLatin1String("1"))
                    bi.pure = false;
                st.borders.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    if (level == 2) {
                        const QStringRef side = r.name();
                        const int style = borderFromName(r.attributes().value(QLatin1String("style")));
                        int idx = -1;
                        if (side == QLatin1String("left") || side == QLatin1String("start"))
                            idx = 0;
                        else if (side == QLatin1String("right") || side == QLatin1String("end"))
                            idx = 1;
                        else if (side == QLatin1String("top"))
                            idx = 2;
                        else if (side == QLatin1String("bottom"))
                            idx = 3;
                        // A style on a child other than the four sides, such as diagonal, makes
                        // the border impure.
                        if (idx >= 0)
                            bi.side[idx] = style;
                        else if (style != 0)
                            bi.pure = false;
                    } else if (level == 3 && r.name() == QLatin1String("color")) {
                        const QXmlStreamAttributes ca = r.attributes();
                        // Only the automatic colour or indexed 64 counts as plain; any other side
                        // colour makes the border impure.
                        if (!(ca.value(QLatin1String("auto")) == QLatin1String("1")
                              || ca.value(QLatin1String("indexed")) == QLatin1String("64")))
                            bi.pure = false;
                    }
                }));
                st.borderInfo.append(bi);
            } else if (item == QLatin1String("xf")) {
                Xf xf;
                for (const QXmlStreamAttribute &a : r.attributes()) {
                    const QStringRef n = a.name();
                    if (n == QLatin1String("numFmtId"))
                        xf.numFmtId = a.value().toInt();
                    else if (n == QLatin1String("fontId"))
                        xf.fontId = a.value().toInt();
                    else if (n == QLatin1String("fillId"))
                        xf.fillId = a.value().toInt();
                    else if (n == QLatin1String("borderId"))
                        xf.borderId = a.value().toInt();
                    else if (n == QLatin1String("xfId"))
                        xf.xfId = a.value().toInt();
                    else if (n == QLatin1String("quotePrefix") || n == QLatin1String("pivotButton"))
                        xf.pure = xf.pure && (a.value() == QLatin1String("0") || a.value() == QLatin1String("false"));
                }
                st.xfs.append(readElement(r, s, r.characterOffset(), [&](int level) {
                    if (level == 2 && r.name() == QLatin1String("alignment")) {
                        for (const QXmlStreamAttribute &a : r.attributes()) {
                            // Only horizontal is mapped; any other alignment attribute, such as
                            // wrapText or vertical, makes the xf impure.
                            if (a.name() == QLatin1String("horizontal"))
                                xf.align = alignFromName(a.value());
                            else
                                xf.pure = false;
                        }
                    } else if (level == 2) {
                        // Any other child of the xf, such as protection, makes it impure.
                        xf.pure = false;
                    }
                }));
                st.xfInfo.append(xf);
            } else {
                r.skipCurrentElement();
            }
        }
        if (r.hasError())
            return false;
    }
    // Index 0 of fonts and of xfs serves as the default, so the part needs at least one of each.
    if (r.hasError() || st.fonts.isEmpty() || st.xfs.isEmpty())
        return false;
    // styleFor and formatOf read index 0 of the borders, so a plain border is added when the file
    // has none.
    if (st.borders.isEmpty()) {
        // a styles part without borders: add the plain one, so that index 0 exists
        st.borders.append(QStringLiteral("<%1border><%1left/><%1right/><%1top/><%1bottom/><%1diagonal/></%1border>").arg(st.pfx));
        st.borderInfo.append(BorderInfo());
        if (st.bordersTag.isEmpty()) {
            st.bordersTag = QLatin1Char('<') + st.pfx + QStringLiteral("borders");
            // The order of styleSheet children, used to insert a missing borders container where
            // the schema expects it.
            auto rank = [](const QString &n) {
                static const char *const o[] = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                                "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
                for (int i = 0; i < 11; ++i)
                    if (n == QLatin1String(o[i]))
                        return i;
                return 100;
            };
            // The unary + turns the captureless lambda into the function pointer insertByRank
            // takes.
            insertByRank(st.children, {QStringLiteral("borders"), QString()}, +rank);
        }
        // Marked dirty so the added border is written at save.
        st.dirty = true;
    }
    st.present = true;
    return true;
}

// ---------------------------------------------------------------------------
// A workbook from nothing

void Document::Private::createWorkbook()
{
    // The smallest package: content types, root relationships, application properties, a workbook
    // with no sheets and its relationships; ensureStyles adds the styles part.
    clear();
    setPart(QStringLiteral("[Content_Types].xml"),
            QByteArray(kXmlDecl)
                + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                  "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                  "</Types>");
    setPart(QStringLiteral("_rels/.rels"),
            QByteArray(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRelNs
                + "\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                  "</Relationships>");
    setPart(QStringLiteral("docProps/app.xml"),
            QByteArray(kXmlDecl)
                + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                  "<Application>TAVEL</Application></Properties>");
    setPart(QStringLiteral("xl/workbook.xml"),
            QByteArray(kXmlDecl) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
                + "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets></sheets></workbook>");
    setPart(QStringLiteral("xl/_rels/workbook.xml.rels"),
            QByteArray(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRelNs + "\"></Relationships>");
    wbPath = QStringLiteral("xl/workbook.xml");
    wbRelsPath = QStringLiteral("xl/_rels/workbook.xml.rels");
    hasWorkbook = true;
    ensureStyles();
}

void Document::Private::ensureStyles()
{
    // A workbook that already has styles keeps them.
    if (styles.present)
        return;
    const QString path = QStringLiteral("xl/styles.xml");
    const QByteArray data = QByteArray(kXmlDecl) + "<styleSheet xmlns=\"" + kMainNs
        + "\"><fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/><charset val=\"204\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    styles = Styles();
    styles.path = path;
    setPart(path, data);
    // The generated text is parsed like a file's, so the model and the part agree from the start.
    parseStyles(data);
    // relationship and content type
    QByteArray rels = part(wbRelsPath) ? *part(wbRelsPath)
                                       : QByteArray(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRelNs + "\"></Relationships>";
    bool ok = false;
    QSet<QString> ids;
    for (const Rel &r : parseRels(rels, &ok))
        ids.insert(r.id);
    // The first unused rIdN: with rId1 and rId2 taken, the styles get rId3.
    int n = 1;
    while (ids.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    rels = insertBeforeRootEnd(rels, QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2\" Target=\"%3\"/>")
                                         .arg(n)
                                         .arg(QLatin1String(kRelTypeStyles), relativeTarget(wbPath, path))
                                         .toUtf8());
    setPart(wbRelsPath, rels);
    const QString ctName = QStringLiteral("[Content_Types].xml");
    // Without a content types part, no override is added.
    if (const QByteArray *ct = part(ctName))
        setPart(ctName, insertBeforeRootEnd(*ct, QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                                     .arg(path, QLatin1String(kCtStyles))
                                                     .toUtf8()));
}

bool Document::Private::addSheet(const QString &name)
{
    if (failed)
        return false;
    // Names a spreadsheet refuses: empty, over 31 characters, holding any of [ ] : * ? / \, or
    // starting or ending with an apostrophe.
    if (name.isEmpty() || name.size() > 31 || name.contains(QRegExp(QStringLiteral("[\\[\\]:*?/\\\\]")))
        || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    // Sheet names must differ regardless of case.
    for (const Sheet &sh : sheets)
        if (sh.name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    if (!hasWorkbook)
        createWorkbook();

    // a free part name
    int n = 1;
    QString path;
    // The first sheetN.xml that no part uses yet.
    do {
        path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n++);
    } while (part(path));
    const QByteArray data = QByteArray(kXmlDecl) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
        + "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"12.75\"/>"
          "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    Sheet sh;
    sh.name = name;
    sh.path = path;
    // The new part is parsed like a file's, so the Sheet model gets its root tags and children.
    if (!parseWorksheet(sh, data))
        return false;
    // Dirty, so the part is generated from the model at save.
    sh.dirty = true;

    // relationship
    QByteArray rels = part(wbRelsPath) ? *part(wbRelsPath)
                                       : QByteArray(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRelNs + "\"></Relationships>";
    bool ok = false;
    QSet<QString> ids;
    for (const Rel &r : parseRels(rels, &ok))
        ids.insert(r.id);
    int k = 1;
    while (ids.contains(QStringLiteral("rId%1").arg(k)))
        ++k;
    sh.rid = QStringLiteral("rId%1").arg(k);
    rels = insertBeforeRootEnd(rels, QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                                         .arg(sh.rid, QLatin1String(kRelTypeWorksheet), relativeTarget(wbPath, path))
                                         .toUtf8());
    // content type
    const QString ctName = QStringLiteral("[Content_Types].xml");
    const QByteArray *ct = part(ctName);
    // Up to here nothing has changed; every part edit is built first and applied together only
    // after all checks pass, so a refused sheet leaves the workbook as it was.
    if (!ct)
        return false;
    const QByteArray newCt = insertBeforeRootEnd(*ct, QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                                         .arg(path, QLatin1String(kCtWorksheet))
                                                         .toUtf8());
    // workbook: a <sheet> element at the end of <sheets>
    int maxId = 0;
    // The new sheetId is one above the highest in use.
    for (const Sheet &o : sheets)
        maxId = qMax(maxId, o.sheetId.toInt());
    sh.sheetId = QString::number(maxId + 1);
    const QString wbText = QString::fromUtf8(*part(wbPath));
    QXmlStreamReader x(wbText);
    int insertAt = -1;
    bool selfClosing = false;
    int sheetsStart = -1, sheetsEnd = -1;
    QString pfx;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheets")) {
            pfx = prefixOf(x);
            const qint64 off = x.characterOffset();
            // A self-closed <sheets/> is replaced by an open and an end tag around the new
            // element.
            if (selfClosed(wbText, off)) {
                selfClosing = true;
                sheetsStart = tagStart(wbText, off);
                sheetsEnd = int(off);
                break;
            }
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("sheets")) {
            // With content, the new sheet goes just before </sheets>, after the others.
            insertAt = tagStart(wbText, x.characterOffset());
            break;
        }
    }
    QString el = QLatin1Char('<') + pfx + QStringLiteral("sheet name=\"");
    appendEscaped(el, name, true);
    // The element declares the r prefix itself, so r:id is bound whatever prefix the workbook's
    // root uses for that namespace.
    el += QStringLiteral("\" sheetId=\"%1\" r:id=\"%2\" xmlns:r=\"%3\"/>").arg(sh.sheetId, sh.rid, QLatin1String(kRelNs));
    QString newWb = wbText;
    if (selfClosing)
        newWb.replace(sheetsStart, sheetsEnd - sheetsStart,
                      QLatin1Char('<') + pfx + QStringLiteral("sheets>") + el + QStringLiteral("</") + pfx
                          + QStringLiteral("sheets>"));
    else if (insertAt >= 0)
        newWb.insert(insertAt, el);
    else
        return false;

    setPart(wbRelsPath, rels);
    setPart(ctName, newCt);
    setPart(wbPath, newWb.toUtf8());
    setPart(path, data);
    sheets.append(sh);
    // The new sheet becomes the current one.
    current = sheets.size() - 1;
    return true;
}

Sheet *Document::Private::currentSheet(bool create)
{
    if (current < 0 || current >= sheets.size()) {
        // With create set, a workbook with no current sheet gets a Sheet1, which becomes current.
        if (!create || failed || !addSheet(QStringLiteral("Sheet1")))
            return nullptr;
    }
    return &sheets[current];
}

// ---------------------------------------------------------------------------
// Styles

namespace {
int formatKey(const Format &f)
{
    // Three bits per side for the styles 0 to 7, the alignment from bit 12 and bold at bit 15: a
    // thin left side (1), centre alignment (2) and bold give 1 + 8192 + 32768 = 40961.
    return int(f.leftBorderStyle()) | int(f.rightBorderStyle()) << 3 | int(f.topBorderStyle()) << 6
        | int(f.bottomBorderStyle()) << 9 | int(f.horizontalAlignment()) << 12 | (f.fontBold() ? 1 << 15 : 0);
}
} // namespace

// Fills the cache with the file's own xfs whose look a Format can express exactly, so styleFor
// reuses them before adding any.
void Document::Private::fillStyleCache()
{
    Styles &st = styles;
    st.cacheFilled = true;
    const QString plainFont = st.fonts.value(0);
    for (int i = 0; i < st.xfInfo.size(); ++i) {
        const Xf &xf = st.xfInfo.at(i);
        // An xf with a number format, a fill, a parent style other than 0 or extra properties
        // differs from what a Format describes and is left out.
        if (!xf.pure || xf.numFmtId != 0 || xf.fillId != 0 || xf.xfId != 0)
            continue;
        if (xf.borderId < 0 || xf.borderId >= st.borderInfo.size() || !st.borderInfo.at(xf.borderId).pure)
            continue;
        bool bold;
        if (xf.fontId == 0)
            bold = st.fontBold.value(0);
        else if (xf.fontId > 0 && xf.fontId < st.fonts.size()) {
            // only the bold twin of the default font counts
            QString f = st.fonts.at(xf.fontId);
            f.remove(QLatin1Char('<') + st.pfx + QStringLiteral("b/>"));
            if (f != plainFont || !st.fontBold.at(xf.fontId))
                continue;
            bold = true;
        } else {
            continue;
        }
        const BorderInfo &b = st.borderInfo.at(xf.borderId);
        // Built like formatKey, so a Format finds the xf that looks as it asks.
        const int key = b.side[0] | b.side[1] << 3 | b.side[2] << 6 | b.side[3] << 9 | xf.align << 12
            | (bold ? 1 << 15 : 0);
        // When several xfs share a key, the first one is used.
        if (!st.cache.contains(key))
            st.cache.insert(key, i);
    }
}

int Document::Private::styleFor(const Format &f)
{
    // Asking for a format creates the styles part if the workbook has none.
    ensureStyles();
    Styles &st = styles;
    if (!st.cacheFilled)
        fillStyleCache();
    const int key = formatKey(f);
    const auto it = st.cache.constFind(key);
    if (it != st.cache.constEnd())
        return it.value();
    const QString &p = st.pfx;
    // font
    int fontId = 0;
    // Font 0 is used when it already has the boldness asked for; otherwise a font is built from
    // font 0's text.
    if (f.fontBold() != st.fontBold.value(0)) {
        QString plain = st.fonts.value(0);
        plain.remove(QLatin1Char('<') + p + QStringLiteral("b/>"));
        QString want = plain;
        if (f.fontBold()) {
            // A self-closed <font/> is opened to hold <b/>; otherwise <b/> goes right after the
            // font's start tag.
            if (want.endsWith(QStringLiteral("/>")) && !want.contains(QStringLiteral("</"))) {
                want.chop(2);
                want += QStringLiteral("><") + p + QStringLiteral("b/></") + p + QStringLiteral("font>");
            } else {
                want.insert(want.indexOf(QLatin1Char('>')) + 1, QLatin1Char('<') + p + QStringLiteral("b/>"));
            }
        }
        // A font with exactly that text is reused before a new one is added.
        fontId = st.fonts.indexOf(want);
        if (fontId < 0) {
            st.fonts.append(want);
            st.fontBold.append(f.fontBold());
            fontId = st.fonts.size() - 1;
            st.dirty = true;
        }
    }
    // border
    const int sides[4] = {f.leftBorderStyle(), f.rightBorderStyle(), f.topBorderStyle(), f.bottomBorderStyle()};
    int borderId = -1;
    // The first pure border with the same four sides is reused.
    for (int i = 0; i < st.borderInfo.size() && borderId < 0; ++i) {
        const BorderInfo &b = st.borderInfo.at(i);
        if (b.pure && b.side[0] == sides[0] && b.side[1] == sides[1] && b.side[2] == sides[2] && b.side[3] == sides[3])
            borderId = i;
    }
    if (borderId < 0) {
        static const char *const sideNames[] = {"left", "right", "top", "bottom"};
        QString b = QLatin1Char('<') + p + QStringLiteral("border>");
        for (int i = 0; i < 4; ++i) {
            b += QLatin1Char('<') + p + QLatin1String(sideNames[i]);
            // Sides are written with the indexed colour 64, which parseStyles counts as plain, so
            // a border made here reads back as pure.
            if (sides[i] != 0)
                b += QStringLiteral(" style=\"") + QLatin1String(kBorderNames[sides[i]]) + QStringLiteral("\"><") + p
                    + QStringLiteral("color indexed=\"64\"/></") + p + QLatin1String(sideNames[i]) + QLatin1Char('>');
            else
                b += QStringLiteral("/>");
        }
        b += QLatin1Char('<') + p + QStringLiteral("diagonal/></") + p + QStringLiteral("border>");
        st.borders.append(b);
        BorderInfo bi;
        for (int i = 0; i < 4; ++i)
            bi.side[i] = sides[i];
        st.borderInfo.append(bi);
        borderId = st.borders.size() - 1;
    }
    // cell format
    QString xf = QStringLiteral("<%1xf numFmtId=\"0\" fontId=\"%2\" fillId=\"0\" borderId=\"%3\"").arg(p).arg(fontId).arg(borderId);
    // xfId="0" is written only when the part has cellStyleXfs for it to point to.
    if (st.hasCellStyleXfs)
        xf += QStringLiteral(" xfId=\"0\"");
    if (fontId != 0)
        xf += QStringLiteral(" applyFont=\"1\"");
    if (borderId != 0)
        xf += QStringLiteral(" applyBorder=\"1\"");
    if (f.horizontalAlignment() != Format::AlignHGeneral)
        xf += QStringLiteral(" applyAlignment=\"1\"><%1alignment horizontal=\"%2\"/></%1xf>")
                  .arg(p, QLatin1String(kAlignNames[f.horizontalAlignment()]));
    else
        xf += QStringLiteral("/>");
    st.xfs.append(xf);
    // Recorded with the values just written, so formatOf and later lookups see the new xf.
    Xf info;
    info.fontId = fontId;
    info.borderId = borderId;
    info.align = f.horizontalAlignment();
    st.xfInfo.append(info);
    st.dirty = true;
    const int idx = st.xfs.size() - 1;
    // Cached, so the next write with the same format reuses this xf.
    st.cache.insert(key, idx);
    return idx;
}

Format Document::Private::formatOf(int xfIndex) const
{
    Format f;
    // A style outside the known xfs gives a default Format.
    if (xfIndex < 0 || xfIndex >= styles.xfInfo.size())
        return f;
    const Xf &xf = styles.xfInfo.at(xfIndex);
    BorderInfo b;
    if (xf.borderId >= 0 && xf.borderId < styles.borderInfo.size())
        b = styles.borderInfo.at(xf.borderId);
    f.setLeftBorderStyle(Format::BorderStyle(b.side[0]));
    f.setRightBorderStyle(Format::BorderStyle(b.side[1]));
    f.setTopBorderStyle(Format::BorderStyle(b.side[2]));
    f.setBottomBorderStyle(Format::BorderStyle(b.side[3]));
    f.setHorizontalAlignment(Format::HorizontalAlignment(xf.align));
    // value() gives false for a font index out of range.
    f.setFontBold(styles.fontBold.value(xf.fontId));
    return f;
}

// ---------------------------------------------------------------------------
// Cells

QVariant Document::Private::cellValue(const Cell &c) const
{
    switch (c.kind) {
    case Cell::Empty:
        return QVariant();
    case Cell::Number:
        return QVariant(c.num);
    case Cell::Text:
        return QVariant(c.text);
    case Cell::Bool:
        return QVariant(c.num != 0);
    case Cell::Raw:
        break;
    }
    // a cell as the file held it
    QXmlStreamReader r(QStringLiteral("<c>") + c.text + QStringLiteral("</c>"));
    r.setNamespaceProcessing(false);
    auto local = [&r]() {
        const QStringRef n = r.name();
        const int colon = n.lastIndexOf(QLatin1Char(':'));
        return colon < 0 ? n : n.mid(colon + 1);
    };
    QString v;
    bool hasV = false;
    QString inl;
    bool hasIs = false;
    int depth = 0;
    bool inIs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2 && local() == QLatin1String("v")) {
                v = r.readElementText();
                hasV = true;
                // readElementText consumed the end tag, so depth is stepped back by hand; the same
                // holds for the branches below.
                --depth;
            } else if (depth == 2 && local() == QLatin1String("is")) {
                inIs = true;
                hasIs = true;
            } else if (inIs && (local() == QLatin1String("rPh") || local() == QLatin1String("phoneticPr"))) {
                r.skipCurrentElement();
                --depth;
            } else if (inIs && local() == QLatin1String("t")) {
                inl += r.readElementText();
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (depth == 2 && local() == QLatin1String("is"))
                inIs = false;
            --depth;
        }
    }
    const QString &type = c.rawType;
    if (type == QLatin1String("inlineStr"))
        return hasIs ? QVariant(decodeCellText(inl)) : QVariant();
    if (!hasV)
        return QVariant();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        // A shared-string index outside the table gives no value.
        return ok && i >= 0 && i < sst.size() ? QVariant(sst.at(i)) : QVariant();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return QVariant(decodeCellText(v));
    // A bool cell is true for 1 or true.
    if (type == QLatin1String("b"))
        return QVariant(v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true"));
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    // Numbers and cells of unknown type: a value that reads as a number gives a double, anything
    // else its text as it stands.
    return ok ? QVariant(d) : QVariant(v);
}

// ---------------------------------------------------------------------------
// Writing the parts

QByteArray Document::Private::writeWorksheet(const Sheet &sh) const
{
    const QString &p = sh.pfx;
    QString out;
    size_t cellCount = 0;
    for (const auto &r : sh.rows)
        cellCount += r.second.cells.size();
    // About 48 characters per cell plus 4096, capped at 200 million characters.
    out.reserve(int(qMin<size_t>(cellCount * 48 + 4096, 200000000)));
    out += QLatin1String(kXmlDecl);
    out += sh.rootStart;
    // the used range
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    // Rows come in ascending order, so the first non-empty row gives minR and the last gives maxR;
    // columns are compared over all rows.
    for (const auto &r : sh.rows) {
        if (r.second.cells.empty())
            continue;
        const int c0 = r.second.cells.begin()->first, c1 = r.second.cells.rbegin()->first;
        // 0 stands for not yet set, since row and column numbers start at 1.
        if (minR == 0)
            minR = r.first;
        maxR = r.first;
        minC = minC == 0 ? c0 : qMin(minC, c0);
        maxC = qMax(maxC, c1);
    }
    QList<Elem> children = sh.children;
    // dimension is always written; mergeCells and cols are added only when the model needs them
    // and the sheet lacks them.
    if (findElem(children, QStringLiteral("dimension")) < 0)
        insertByRank(children, {QStringLiteral("dimension"), QString()}, worksheetRank);
    if (!sh.merges.isEmpty() && findElem(children, QStringLiteral("mergeCells")) < 0)
        insertByRank(children, {QStringLiteral("mergeCells"), QString()}, worksheetRank);
    if (sh.colsDirty && !sh.cols.isEmpty() && findElem(children, QStringLiteral("cols")) < 0)
        insertByRank(children, {QStringLiteral("cols"), QString()}, worksheetRank);

    for (const Elem &e : children) {
        if (e.name == QLatin1String("dimension")) {
            out += QLatin1Char('<') + p + QStringLiteral("dimension ref=\"");
            // A sheet without cells gets A1.
            out += minR == 0 ? QStringLiteral("A1") : CellRange(minR, minC, maxR, maxC).toString();
            out += QStringLiteral("\"/>");
        } else if (e.name == QLatin1String("cols") && sh.colsDirty) {
            if (sh.cols.isEmpty())
                continue;
            out += QLatin1Char('<') + p + QStringLiteral("cols>");
            for (const Col &c : sh.cols)
                out += QStringLiteral("<%1col min=\"%2\" max=\"%3\"%4/>").arg(p).arg(c.min).arg(c.max).arg(c.attrs);
            out += QStringLiteral("</") + p + QStringLiteral("cols>");
        } else if (e.name == QLatin1String("mergeCells")) {
            // A sheet whose merges were all removed writes no mergeCells.
            if (sh.merges.isEmpty())
                continue;
            out += QStringLiteral("<%1mergeCells count=\"%2\">").arg(p).arg(sh.merges.size());
            for (const CellRange &m : sh.merges)
                out += QStringLiteral("<%1mergeCell ref=\"%2\"/>").arg(p, m.toString());
            out += QStringLiteral("</") + p + QStringLiteral("mergeCells>");
        } else if (e.name == QLatin1String("sheetData")) {
            out += QLatin1Char('<') + p + QStringLiteral("sheetData>");
            const QString rowOpen = QLatin1Char('<') + p + QStringLiteral("row r=\"");
            const QString rowClose = QStringLiteral("</") + p + QStringLiteral("row>");
            const QString cOpen = QLatin1Char('<') + p + QStringLiteral("c r=\"");
            const QString cClose = QStringLiteral("</") + p + QStringLiteral("c>");
            const QString vOpen = QLatin1Char('<') + p + QStringLiteral("v>");
            const QString vClose = QStringLiteral("</") + p + QStringLiteral("v>");
            const QString isOpen = QLatin1Char('<') + p + QStringLiteral("is><") + p + QStringLiteral("t");
            const QString isClose = QStringLiteral("</") + p + QStringLiteral("t></") + p + QStringLiteral("is>");
            for (const auto &r : sh.rows) {
                // Rows with no cells and no attributes are dropped; a row with attributes only,
                // such as a height from setRowHeight, is written empty.
                if (r.second.cells.empty() && r.second.attrs.isEmpty())
                    continue;
                out += rowOpen;
                out += QString::number(r.first);
                out += QLatin1Char('"');
                out += r.second.attrs;
                if (r.second.cells.empty()) {
                    out += QStringLiteral("/>");
                    continue;
                }
                out += QLatin1Char('>');
                const QString rowNo = QString::number(r.first);
                for (const auto &cc : r.second.cells) {
                    const Cell &c = cc.second;
                    out += cOpen;
                    out += columnName(cc.first);
                    out += rowNo;
                    out += QLatin1Char('"');
                    // A cell with style -1 gets no s attribute.
                    if (c.style >= 0) {
                        out += QStringLiteral(" s=\"");
                        out += QString::number(c.style);
                        out += QLatin1Char('"');
                    }
                    switch (c.kind) {
                    case Cell::Empty:
                        out += QStringLiteral("/>");
                        break;
                    case Cell::Number:
                        out += QLatin1Char('>');
                        out += vOpen;
                        out += numberText(c.num);
                        out += vClose;
                        out += cClose;
                        break;
                    case Cell::Bool:
                        out += QStringLiteral(" t=\"b\">");
                        out += vOpen;
                        out += c.num != 0 ? QLatin1Char('1') : QLatin1Char('0');
                        out += vClose;
                        out += cClose;
                        break;
                    case Cell::Text: {
                        // New texts are written inline, so the shared-string table never changes.
                        out += QStringLiteral(" t=\"inlineStr\">");
                        out += isOpen;
                        const QString enc = encodeCellText(c.text);
                        if (needsPreserve(enc))
                            out += QStringLiteral(" xml:space=\"preserve\"");
                        out += QLatin1Char('>');
                        appendEscaped(out, enc, false);
                        out += isClose;
                        out += cClose;
                        break;
                    }
                    case Cell::Raw:
                        // A Raw cell is written as read: its type, its other attributes and its
                        // inner XML.
                        if (!c.rawType.isEmpty()) {
                            out += QStringLiteral(" t=\"");
                            appendEscaped(out, c.rawType, true);
                            out += QLatin1Char('"');
                        }
                        out += c.rawAttrs;
                        if (c.text.isEmpty()) {
                            out += QStringLiteral("/>");
                        } else {
                            out += QLatin1Char('>');
                            out += c.text;
                            out += cClose;
                        }
                        break;
                    }
                }
                out += rowClose;
            }
            out += QStringLiteral("</") + p + QStringLiteral("sheetData>");
        } else {
            // Unmodelled children are copied verbatim in their original order.
            out += e.raw;
        }
    }
    out += sh.rootEnd;
    return out.toUtf8();
}

QByteArray Document::Private::writeStyles() const
{
    const Styles &st = styles;
    QString out = QLatin1String(kXmlDecl);
    out += st.rootStart;
    for (const Elem &e : st.children) {
        const QStringList *items = nullptr;
        const QString *tag = nullptr;
        if (e.name == QLatin1String("fonts")) {
            items = &st.fonts;
            tag = &st.fontsTag;
        } else if (e.name == QLatin1String("borders")) {
            items = &st.borders;
            tag = &st.bordersTag;
        } else if (e.name == QLatin1String("cellXfs")) {
            items = &st.xfs;
            tag = &st.xfsTag;
        }
        if (!items) {
            out += e.raw;
            continue;
        }
        out += *tag;
        // The count is the number of items held now, added ones included.
        out += QStringLiteral(" count=\"%1\">").arg(items->size());
        for (const QString &i : *items)
            out += i;
        out += QStringLiteral("</") + st.pfx + e.name + QLatin1Char('>');
    }
    out += st.rootEnd;
    return out.toUtf8();
}

void Document::Private::dropCalcChain()
{
    // Cached formula order; spreadsheet programs rebuild it, and a stale one
    // (a formula cell overwritten with a value) makes them repair the file.
    QString chain;
    // The last part whose name ends in /calcChain.xml.
    for (const auto &p : parts)
        if (p.first.endsWith(QLatin1String("/calcChain.xml")))
            chain = p.first;
    if (chain.isEmpty())
        return;
    removePart(chain);
    const QString leaf = chain.mid(chain.lastIndexOf(QLatin1Char('/')) + 1);
    if (const QByteArray *rels = part(wbRelsPath)) {
        QString t = QString::fromUtf8(*rels);
        // Removes the relationship whose attributes hold the chain's leaf name followed by a
        // quote, as in Target="calcChain.xml".
        t.remove(QRegExp(QStringLiteral("<Relationship\\b[^>]*") + QRegExp::escape(leaf) + QStringLiteral("\"[^>]*/>")));
        setPart(wbRelsPath, t.toUtf8());
    }
    const QString ctName = QStringLiteral("[Content_Types].xml");
    if (const QByteArray *ct = part(ctName)) {
        QString t = QString::fromUtf8(*ct);
        // Removes the content type override for the chain's part name.
        t.remove(QRegExp(QStringLiteral("<Override\\b[^>]*PartName=\"/") + QRegExp::escape(chain) + QStringLiteral("\"[^>]*/>")));
        setPart(ctName, t.toUtf8());
    }
}

bool Document::Private::save(const QString &name)
{
    if (failed) {
        error = QStringLiteral("Книга \"%1\" не была прочитана и не сохраняется.").arg(QFileInfo(fileName).fileName());
        return false;
    }
    if (name.isEmpty()) {
        error = QStringLiteral("Не задано имя файла книги.");
        return false;
    }
    // A workbook without sheets cannot be saved, so an empty one gets a Sheet1 first.
    if (sheets.isEmpty() && !addSheet(QStringLiteral("Sheet1"))) {
        error = QStringLiteral("Книга без листов не сохраняется.");
        return false;
    }
    bool anyDirty = false;
    for (const Sheet &sh : sheets)
        anyDirty = anyDirty || sh.dirty;
    // The chain is dropped only when a sheet changed; an unchanged workbook is written back with
    // it.
    if (anyDirty)
        dropCalcChain();

    QHash<QString, const Sheet *> dirtySheets;
    for (const Sheet &sh : sheets)
        if (sh.dirty)
            dirtySheets.insert(sh.path, &sh);

    QByteArray zipBytes;
    {
        QBuffer buf(&zipBytes);
        QuaZip zip(&buf);
        // Without data descriptors or zip64 extensions every local header holds the entry's sizes.
        zip.setDataDescriptorWritingEnabled(false);
        zip.setZip64Enabled(false);
        if (!zip.open(QuaZip::mdCreate)) {
            error = QStringLiteral("Не удалось собрать архив книги.");
            return false;
        }
        const QDateTime now = QDateTime::currentDateTime();
        // Parts go out in the order they were read; only dirty sheets and dirty styles are
        // generated, the rest copied as read.
        for (const auto &p : parts) {
            QByteArray generated;
            const QByteArray *data = &p.second;
            if (const Sheet *sh = dirtySheets.value(p.first)) {
                generated = writeWorksheet(*sh);
                data = &generated;
            } else if (styles.present && styles.dirty && p.first == styles.path) {
                generated = writeStyles();
                data = &generated;
            }
            QuaZipNewInfo info(p.first);
            info.dateTime = now;
            QuaZipFile zf(&zip);
            // Parts over 1 MB use compression level 1 to keep saving fast; smaller ones use level
            // 6.
            const int level = data->size() > (1 << 20) ? 1 : 6;
            if (!zf.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, level)
                || zf.write(*data) != data->size()) {
                error = QStringLiteral("Не удалось записать часть \"%1\" книги.").arg(p.first);
                return false;
            }
            zf.close();
            if (zf.getZipError() != ZIP_OK) {
                error = QStringLiteral("Не удалось записать часть \"%1\" книги.").arg(p.first);
                return false;
            }
        }
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            error = QStringLiteral("Не удалось собрать архив книги.");
            return false;
        }
    }
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // write()'s count instead of being committed as a cut file.
    // A pipe or a device in its place is never replaced by a workbook (nor
    // written into through a link).
    const QFileInfo target(name);
    // A path that exists and is not a regular file is refused before anything is written there.
    if (target.exists() && !target.isFile()) {
        error = QStringLiteral("Книга \"%1\" не записана: на ее месте %2.")
                    .arg(target.fileName(), target.isDir() ? QStringLiteral("папка")
                                                           : QStringLiteral("не обычный файл (канал, устройство)"));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so the old
    // workbook stays until then.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = QStringLiteral("Книга \"%1\" не записана: %2").arg(QFileInfo(name).fileName(), out.errorString());
        return false;
    }
    const qint64 written = out.write(zipBytes);
    // The file's size is checked as well as write()'s count, so a short write is caught either
    // way.
    if (written != zipBytes.size() || out.size() != zipBytes.size()) {
        error = QStringLiteral("Книга \"%1\" не записана: записано %2 байт из %3.")
                    .arg(QFileInfo(name).fileName())
                    .arg(qMax<qint64>(written, 0))
                    .arg(zipBytes.size());
        out.cancelWriting(); // the temporary file goes, the old workbook stays
        out.commit();
        return false;
    }
    if (!out.commit()) {
        error = QStringLiteral("Книга \"%1\" не записана: %2").arg(QFileInfo(name).fileName(), out.errorString());
        return false;
    }
    // A successful save clears any earlier error.
    error.clear();
    return true;
}

// ---------------------------------------------------------------------------
// Document

Document::Document(const QString &name, QObject *parent) : QObject(parent), d(new Private)
{
    d->fileName = name;
    // The constructor does not report failure itself; loadFailed() and errorString() tell whether
    // the workbook was read.
    d->load();
}

// A document with no file: createWorkbook runs on the first write or sheet added.
Document::Document(QObject *parent) : QObject(parent), d(new Private) {}

Document::~Document() = default;

bool Document::loadFailed() const { return d->failed; }
QString Document::errorString() const { return d->error; }

QStringList Document::sheetNames() const
{
    QStringList names;
    for (const Sheet &sh : d->sheets)
        names << sh.name;
    return names;
}

bool Document::selectSheet(const QString &name)
{
    // Matches names exactly, case included, unlike addSheet's uniqueness check.
    for (int i = 0; i < d->sheets.size(); ++i)
        if (d->sheets.at(i).name == name) {
            d->current = i;
            return true;
        }
    return false;
}

QString Document::currentSheetName() const
{
    return d->current >= 0 && d->current < d->sheets.size() ? d->sheets.at(d->current).name : QString();
}

bool Document::addSheet(const QString &name) { return d->addSheet(name); }

bool Document::write(int row, int column, const QVariant &value, const Format &format)
{
    if (writeValue(row, column, value, format))
        return true;
    // Only the first refused write is recorded: its reference, such as B3, or R0C5 when out of
    // range, and the first 40 characters of its value.
    if (d->refusedCell.isEmpty()) {
        d->refusedCell = row >= 1 && column >= 1 ? detail::cellRef(row, column)
                                                 : QStringLiteral("R%1C%2").arg(row).arg(column);
        d->refusedValue = value.toString().left(40);
    }
    return false;
}

QString Document::refusedCell() const
{
    return d->refusedCell;
}

QString Document::refusedValue() const
{
    return d->refusedValue;
}

bool Document::writeValue(int row, int column, const QVariant &value, const Format &format)
{
    // The row and column limits of a sheet: 1048576 rows, 16384 columns.
    if (row < 1 || row > 1048576 || column < 1 || column > 16384)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    Cell cell;
    switch (int(value.type())) {
    case QVariant::Invalid:
        break;
    case QVariant::String: {
        const QString s = value.toString();
        // 32767 characters is the most a spreadsheet cell holds.
        if (s.size() > 32767)
            return false; // longer than a spreadsheet cell can hold
        // An empty string leaves the cell Empty, which clears its value.
        if (!s.isEmpty()) {
            cell.kind = Cell::Text;
            cell.text = s;
        }
        break;
    }
    case QVariant::Bool:
        cell.kind = Cell::Bool;
        cell.num = value.toBool() ? 1 : 0;
        break;
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: {
        double v = value.toDouble();
        // A float is stored as the decimal it shows: 0.1f is stored as 0.1, not 0.100000001490116.
        if (int(value.type()) == QMetaType::Float) {
            // the decimal text a float shows, not its binary tail
            v = floatText(value.value<float>()).toDouble();
        }
        if (!std::isfinite(v))
            return false;
        cell.kind = Cell::Number;
        cell.num = v;
        break;
    }
    // Any other type that converts to a string is written as text; one that does not is refused.
    default:
        if (value.canConvert<QString>()) {
            const QString s = value.toString();
            if (!s.isEmpty()) {
                cell.kind = Cell::Text;
                cell.text = s;
            }
        } else {
            return false;
        }
    }
    // -2 marks that no format was given: a new cell gets no style, and an existing cell keeps its
    // own.
    const int style = format.isValid() ? d->styleFor(format) : -2;
    Row &r = sh->rows[row];
    auto it = r.cells.find(column);
    if (it == r.cells.end()) {
        cell.style = style >= 0 ? style : -1;
        r.cells.emplace(column, std::move(cell));
    } else {
        // With a format, the new style replaces the cell's; without one, the cell's old style
        // stays under the new value.
        cell.style = style >= 0 ? style : it->second.style;
        it->second = std::move(cell);
    }
    sh->dirty = true;
    return true;
}

QVariant Document::read(int row, int column) const
{
    if (d->current < 0 || d->current >= d->sheets.size())
        return QVariant();
    const Sheet &sh = d->sheets.at(d->current);
    const auto r = sh.rows.find(row);
    if (r == sh.rows.end())
        return QVariant();
    const auto c = r->second.cells.find(column);
    if (c == r->second.cells.end())
        return QVariant();
    return d->cellValue(c->second);
}

Format Document::cellFormat(int row, int column) const
{
    if (d->current < 0 || d->current >= d->sheets.size())
        return Format();
    const Sheet &sh = d->sheets.at(d->current);
    const auto r = sh.rows.find(row);
    if (r == sh.rows.end())
        return Format();
    const auto c = r->second.cells.find(column);
    if (c == r->second.cells.end() || c->second.style < 0)
        return Format();
    return d->formatOf(c->second.style);
}

bool Document::mergeCells(const CellRange &range, const Format &format)
{
    // A single-cell range is not a merge and is refused.
    if (!range.isValid() || (range.firstRow() == range.lastRow() && range.firstColumn() == range.lastColumn()))
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    // A range overlapping an existing merge is refused.
    for (const CellRange &m : sh->merges)
        if (m.intersects(range))
            return false;
    sh->merges.append(range);
    sh->dirty = true;
    if (format.isValid()) {
        const int style = d->styleFor(format);
        // Every cell of the range gets the style, empty cells included, so borders show along the
        // whole merged area.
        for (int r = range.firstRow(); r <= range.lastRow(); ++r)
            for (int c = range.firstColumn(); c <= range.lastColumn(); ++c)
                sh->rows[r].cells[c].style = style;
    }
    return true;
}

bool Document::unmergeCells(const CellRange &range)
{
    if (d->current < 0 || d->current >= d->sheets.size())
        return false;
    Sheet &sh = d->sheets[d->current];
    // Only a range equal to a recorded merge is removed.
    const int i = sh.merges.indexOf(range);
    if (i < 0)
        return false;
    sh.merges.removeAt(i);
    sh.dirty = true;
    return true;
}

QList<CellRange> Document::mergedCells() const
{
    if (d->current < 0 || d->current >= d->sheets.size())
        return {};
    return d->sheets.at(d->current).merges;
}

int Document::lastUsedRow() const
{
    if (d->current < 0 || d->current >= d->sheets.size())
        return 0;
    const std::map<int, Row> &rows = d->sheets.at(d->current).rows;
    // Rows that hold only attributes do not count as used.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

bool Document::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    // Widths from 0 to 255; !(width >= 0) also refuses NaN.
    if (firstColumn < 1 || lastColumn < firstColumn || lastColumn > 16384 || !(width >= 0) || width > 255)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    QVector<Col> out;
    QString keep; // attributes of an entry that the new range cuts, less the width
    // Entries that the new range overlaps are cut around it: with columns 1–10 at width 8, setting
    // 4–5 leaves 1–3 and 6–10 at 8 and adds 4–5.
    for (const Col &c : sh->cols) {
        if (c.max < firstColumn || c.min > lastColumn) {
            out.append(c);
            continue;
        }
        if (c.min < firstColumn) {
            Col a = c;
            a.max = firstColumn - 1;
            out.append(a);
        }
        if (c.max > lastColumn) {
            Col b = c;
            b.min = lastColumn + 1;
            out.append(b);
        }
        // The new entry keeps the other attributes, such as a style, of the first entry it cuts,
        // without that entry's width.
        if (keep.isEmpty()) {
            keep = c.attrs;
            keep.remove(QRegExp(QStringLiteral(" (width|customWidth)=\"[^\"]*\"")));
        }
    }
    Col n;
    n.min = firstColumn;
    n.max = lastColumn;
    n.attrs = QStringLiteral(" width=\"%1\" customWidth=\"1\"").arg(numberText(width)) + keep;
    out.append(n);
    // Entries are kept ordered by their first column, as they are written.
    std::sort(out.begin(), out.end(), [](const Col &a, const Col &b) { return a.min < b.min; });
    sh->cols = out;
    sh->colsDirty = true;
    sh->dirty = true;
    return true;
}

bool Document::setRowHeight(int row, double height)
{
    // Heights from 0 to 409; !(height >= 0) also refuses NaN.
    if (row < 1 || row > 1048576 || !(height >= 0) || height > 409)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    Row &r = sh->rows[row];
    // Any earlier height is removed first, so a row holds one ht and one customHeight.
    r.attrs.remove(QRegExp(QStringLiteral(" (ht|customHeight)=\"[^\"]*\"")));
    r.attrs += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(numberText(height));
    sh->dirty = true;
    return true;
}

bool Document::save() { return d->save(d->fileName); }

bool Document::saveAs(const QString &name)
{
    if (!d->save(name))
        return false;
    // The file name changes only after a successful save.
    d->fileName = name;
    return true;
}

} // namespace QXlsx
