// Document: the workbook as a set of zip parts. Every part that is not
// changed is written back byte for byte; a changed worksheet is written from
// its cell model, with every element of the sheet it does not model (views,
// page set-up, drawings...) copied as it was. This file: the package, read
// and written whole, the workbook and its sheets, relationships and content
// types.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

#include "core/showntext.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QSaveFile>
#include <QSet>
#include <QTextCodec>

#include <cerrno>

namespace QXlsx {

using namespace detail;

namespace {

// The namespaces and types written into new relationships, workbook and content type parts. When
// loading, relationship types are matched only by their ending.
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPkgRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kRelTypeWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char kRelTypeStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char kCtWorksheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char kCtStyles[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// One Relationship entry of a .rels part. mode stays empty when there is no TargetMode attribute.
struct Rel
{
    QString id, type, target, mode;
};

// Takes every element named Relationship anywhere in the document, whatever its namespace. *ok
// turns false when the XML is not well formed, but the entries read before the error are still
// returned.
QList<Rel> parseRels(const QByteArray &data, bool *ok)
{
    QList<Rel> rels;
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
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
    // A leading slash makes the target absolute from the package root. The slash is dropped
    // because part names are kept without it, as the zip stores them.
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    // A relative target resolves against the source's folder: source "xl/workbook.xml" and target
    // "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml", and cleanPath folds any "../". An
    // empty source (the root .rels) leaves the target as it is.
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : source.left(slash + 1);
    return QDir::cleanPath(dir + target);
}

QString relsPathOf(const QString &part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For a part with no folder the slash is
    // -1, so left(0) is empty and the result is "_rels/name.rels".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString relativeTarget(const QString &source, const QString &part)
{
    // A part inside the source's folder gets a relative target ("xl/worksheets/sheet2.xml" from
    // "xl/workbook.xml" gives "worksheets/sheet2.xml"). Any other part gets an absolute target
    // with a leading slash, which resolveTarget reads back the same way.
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : source.left(slash + 1);
    if (!dir.isEmpty() && part.startsWith(dir))
        return part.mid(dir.size());
    return QLatin1Char('/') + part;
}

// Inserts "text" just before the closing tag of the document's root element.
QByteArray insertBeforeRootEnd(const QByteArray &doc, const QByteArray &text)
{
    // The last "</" is taken as the root's closing tag. A document without one, such as a root
    // written self-closed, comes back unchanged and the text is not added.
    const int end = doc.lastIndexOf("</");
    if (end < 0)
        return doc;
    QByteArray out = doc;
    out.insert(end, text);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Loading

namespace {

// Far above any sheet the program reads or writes (a sheet of 100,000 rows
// of 15 cells is about 60 MB), far below what a QByteArray can hold.
qint64 &partLimitRef()
{
    // A function-local static, so setPartSizeLimit() changes it for every Document. The per-file
    // limit and the combined limit are both derived from it at each call.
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
    // whole picks the combined message and doubles the stated limit: with the default 128 MB a
    // single part reports 128 and the combined check reports 256.
    const QString what = whole ? QStringLiteral("части книги вместе с частью \"%1\" больше %2 МБ")
                               : QStringLiteral("часть \"%1\" больше %2 МБ");
    return what.arg(core::shownText(part)).arg((whole ? 2 : 1) * partLimit() / (1024 * 1024)) +
           QStringLiteral("; книга не открыта, чтобы не сохранить её обрезанной.");
}

// "часть "<name>" <what>." for a part named inside the file.
QString partText(const QString &part, const char *what)
{
    return QStringLiteral("часть \"%1\" %2.").arg(core::shownText(part), QString::fromUtf8(what));
}

// The longest part name taken, in bytes as stored (real ones are a few
// dozen; a zip allows up to 65,535).
constexpr int kMaxPartName = 1024;

// The current entry's name and stated sizes, read into a zero-filled buffer
// of our own: nothing is taken from memory the file did not fill. False when
// the entry cannot be read whole or its name is not a well-formed part name
// of at most kMaxPartName bytes: no NUL, valid in its encoding, no control
// or format character.
bool currentEntry(QuaZip &zip, QString *name, unz_file_info64 *info)
{
    // One byte more than the longest accepted name. Zeroing it means that bytes the entry does not
    // fill read as NUL, which the check below rejects.
    char buf[kMaxPartName + 1] = {};
    *info = unz_file_info64();
    if (unzGetCurrentFileInfo64(zip.getUnzFile(), info, buf, sizeof buf, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // size_filename is the length stored in the entry and can exceed the buffer. An empty name or
    // a name above 1024 bytes is refused instead of being read cut short.
    if (info->size_filename == 0 || info->size_filename > uLong(kMaxPartName))
        return false;
    // Only the stated bytes are taken. An embedded NUL is refused because it would end the name
    // early wherever it is used as a C string.
    const QByteArray raw(buf, int(info->size_filename));
    if (raw.contains('\0'))
        return false;
    // Decoded as QuaZip decodes it: UTF-8 when the entry says so, otherwise
    // the archive's file-name code page.
    QTextCodec *codec = (info->flag & UNZ_ENCODING_UTF8) ? QTextCodec::codecForName("UTF-8") : zip.getFileNameCodec();
    if (!codec)
        return false;
    // ConvertInvalidToNull lets invalidChars count bad byte sequences, and remainingChars catches
    // a multibyte sequence cut off at the end of the name.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    const QString text = codec->toUnicode(raw.constData(), raw.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0 || core::hasUnshownChar(text))
        return false;
    *name = text;
    return true;
}

} // namespace

qint64 Document::setPartSizeLimit(qint64 bytes)
{
    // The new value is used from the next load and by fileSizeLimit(). A workbook that is already
    // loaded is not read again.
    const qint64 old = partLimitRef();
    partLimitRef() = bytes;
    return old;
}

bool Document::Private::load()
{
    // A missing path is not an error, so a workbook can be built from nothing and saved under that
    // name.
    QFileInfo fi(fileName);
    if (!fi.exists())
        return true; // a new, empty workbook
    if (fi.isDir()) {
        fileFailure(0, QFileDevice::OpenError);
        return fail(QStringLiteral("это папка, а не файл."));
    }
    // A pipe or a device is never opened (it could block or never end), and
    // a file larger than all parts together may be is refused unread.
    if (!fi.isFile()) {
        fileFailure(0, QFileDevice::OpenError);
        return fail(QStringLiteral("это не обычный файл (канал, устройство или иной особый файл)."));
    }
    // Checked before opening, so an oversized file is never read. This is not a file system
    // failure, so fileFailed stays false.
    if (fi.size() > 2 * partLimit())
        return fail(QStringLiteral("файл слишком велик (%1 байт, допустимо не более %2).")
                        .arg(fi.size())
                        .arg(2 * partLimit()));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        // errno is read right after the failed open, before other calls can change it.
        fileFailure(errno, f.error());
        return fail(QStringLiteral("файл не открывается."));
    }
    const QByteArray bytes = f.readAll();
    f.close();
    if (!loadZip(bytes))
        return false;
    return parseWorkbook();
}

bool Document::Private::loadZip(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a non-const QByteArray, so it is given this local array instead
    // of the caller's const one.
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    QuaZip zip(&buf);
    if (!zip.open(QuaZip::mdUnzip))
        return fail(QStringLiteral("файл не является книгой XLSX (архив zip не читается)."));
    qint64 total = 0; // bytes of all parts read so far
    // Each entry is checked before its data is read. The first bad entry refuses the whole
    // workbook, and fail() clears the parts already taken.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QString name;
        unz_file_info64 info;
        if (!currentEntry(zip, &name, &info))
            return failDamaged();
        // Names ending in "/" are folder entries. They have no data and are not kept as parts, so
        // save() does not write them back.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // A part is never cut: one that states or turns out to be larger
        // than the limit refuses the whole workbook before it fills memory.
        const qint64 limit = partLimit();
        // The stated size is checked alone first, then with the parts already read. Example: with
        // a 128 MB limit and 200 MB already read, a part stating 60 MB fails the combined test
        // (260 > 256).
        if (info.uncompressed_size > quint64(limit))
            return fail(tooLarge(name));
        if (total + qint64(info.uncompressed_size) > 2 * limit)
            return fail(tooLarge(name, true));
        QuaZipFile zf(&zip);
        if (!zf.open(QIODevice::ReadOnly))
            return fail(partText(name, "не читается"));
        QByteArray data;
        // The stated size is only a hint: a file may lie about it.
        data.reserve(int(qMin<quint64>(info.uncompressed_size, quint64(4) << 20)));
        char chunk[65536];
        for (;;) {
            const qint64 n = zf.read(chunk, sizeof chunk);
            if (n <= 0)
                break;
            // The actual bytes are counted chunk by chunk, so a part that states a small size but
            // inflates past a limit stops at the first chunk that would cross it. The argument
            // passed to tooLarge() tells which limit broke: if the part alone still fits, the
            // combined one did.
            if (data.size() + n > limit || total + data.size() + n > 2 * limit) {
                zf.close();
                return fail(tooLarge(name, data.size() + n <= limit));
            }
            data.append(chunk, int(n));
        }
        // n <= 0 ends the loop both at the end of the data and on a read error. The error is told
        // apart by the entry's error state after close().
        total += data.size();
        zf.close();
        if (zf.getZipError() != UNZ_OK)
            return fail(partText(name, "повреждена"));
        // When two entries have the same name, the later data replaces the earlier and keeps the
        // earlier entry's position in the part order.
        setPart(name, data);
    }
    // The loop also ends when goToNextFile() fails. The archive's error state tells that apart
    // from the normal end of the list.
    const int err = zip.getZipError();
    zip.close();
    if (err != UNZ_OK)
        return fail(QStringLiteral("архив zip повреждён."));
    // An archive that holds only folder entries also counts as empty.
    if (parts.isEmpty())
        return fail(QStringLiteral("архив пуст."));
    return true;
}

bool Document::Private::parseWorkbook()
{
    // Both package parts must exist. The content types part is only checked here and is later
    // edited as text when sheets or styles are added.
    const QByteArray *rootRels = part(QStringLiteral("_rels/.rels"));
    if (!rootRels || !part(QStringLiteral("[Content_Types].xml")))
        return fail(QStringLiteral("нет описания частей книги."));
    bool ok = false;
    const QList<Rel> top = parseRels(*rootRels, &ok);
    if (!ok)
        return fail(QStringLiteral("описание частей книги повреждено."));
    // If several officeDocument relationships are listed, the last one wins. The styles and
    // sharedStrings loops below also keep the last match.
    for (const Rel &r : top)
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            wbPath = resolveTarget(QString(), r.target);
    const QByteArray *wb = wbPath.isEmpty() ? nullptr : part(wbPath);
    if (!wb)
        return fail(QStringLiteral("нет основной части книги."));
    wbRelsPath = relsPathOf(wbPath);
    QList<Rel> rels;
    // A missing workbook relationships part is accepted here. Any sheet then fails its lookup by
    // id below.
    if (const QByteArray *wr = part(wbRelsPath)) {
        rels = parseRels(*wr, &ok);
        if (!ok)
            return fail(QStringLiteral("связи книги повреждены."));
    }
    QHash<QString, Rel> byId;
    for (const Rel &r : rels) {
        byId.insert(r.id, r);
        if (r.type.endsWith(QLatin1String("/styles")))
            styles.path = resolveTarget(wbPath, r.target);
    }
    QString sstPath;
    for (const Rel &r : rels)
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            sstPath = resolveTarget(wbPath, r.target);

    // activeTab of a workbookView chooses the sheet that is current after loading. A value that
    // does not parse leaves 0.
    int active = 0;
    QXmlStreamReader x(*wb);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Element names are matched without namespace, so prefixed workbooks are read the same
        // way.
        if (x.name() == QLatin1String("workbookView")) {
            bool okTab = false;
            const int t = x.attributes().value(QLatin1String("activeTab")).toInt(&okTab);
            if (okTab)
                active = t;
        } else if (x.name() == QLatin1String("sheet")) {
            Sheet sh;
            // name and sheetId must be unprefixed. The id is accepted under any prefix whose
            // namespace URI ends in "relationships".
            for (const QXmlStreamAttribute &a : x.attributes()) {
                if (a.name() == QLatin1String("name") && a.prefix().isEmpty())
                    sh.name = a.value().toString();
                else if (a.name() == QLatin1String("sheetId") && a.prefix().isEmpty())
                    sh.sheetId = a.value().toString();
                else if (a.name() == QLatin1String("id") && a.namespaceUri().endsWith(QLatin1String("relationships")))
                    sh.rid = a.value().toString();
            }
            // A sheet whose id has no relationship refuses the workbook. A sheet without any id
            // looks up an empty string.
            const auto it = byId.constFind(sh.rid);
            if (it == byId.constEnd())
                return fail(QStringLiteral("лист \"%1\" не найден.").arg(core::shownText(sh.name)));
            sh.path = resolveTarget(wbPath, it->target);
            // A sheet whose relationship is not of worksheet type keeps its part as stored and
            // gets no cell model.
            sh.worksheet = it->type.endsWith(QLatin1String("/worksheet"));
            sheets.append(sh);
        }
    }
    if (x.hasError())
        return fail(QStringLiteral("основная часть книги повреждена (%1).")
                        .arg(core::shownText(x.errorString(), core::kShownReasonLength)));
    // Sheets are parsed only after the whole workbook part has been read, so an XML error in the
    // workbook is reported before any sheet error.
    for (Sheet &sh : sheets) {
        const QByteArray *data = part(sh.path);
        if (!data)
            return fail(QStringLiteral("нет части листа \"%1\".").arg(core::shownText(sh.name)));
        if (sh.worksheet && !parseWorksheet(sh, *data))
            return fail(QStringLiteral("лист \"%1\" повреждён.").arg(core::shownText(sh.name)));
    }
    if (!styles.path.isEmpty()) {
        const QByteArray *st = part(styles.path);
        // A styles relationship whose part is missing refuses the workbook. A missing shared
        // strings part, by contrast, is accepted and leaves sst empty.
        if (!st || !parseStyles(*st))
            return fail(QStringLiteral("стили книги повреждены."));
    }
    if (!sstPath.isEmpty()) {
        const QByteArray *ss = part(sstPath);
        if (ss && !parseSharedStrings(*ss))
            return fail(QStringLiteral("таблица строк книги повреждена."));
    }
    hasWorkbook = true;
    // An out-of-range activeTab falls back to the first sheet: with 3 sheets, activeTab 5 selects
    // index 0. Without sheets, current is -1.
    current = sheets.isEmpty() ? -1 : (active >= 0 && active < sheets.size() ? active : 0);
    return true;
}

// ---------------------------------------------------------------------------
// A workbook from nothing

void Document::Private::createWorkbook()
{
    // clear() runs first, so nothing from an earlier package mixes with the new one.
    clear();
    // The minimal package: rels and xml defaults plus overrides for the workbook and app
    // properties. Styles and each sheet add their own override later.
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
    // These must be set before ensureStyles(), which writes its relationship into wbRelsPath with
    // a target relative to wbPath.
    wbPath = QStringLiteral("xl/workbook.xml");
    wbRelsPath = QStringLiteral("xl/_rels/workbook.xml.rels");
    hasWorkbook = true;
    ensureStyles();
}

namespace {

// The workbook's relationships (an empty list where there are none yet) with
// one more of the given type and target, under the first free "rIdN" (given
// to *rid where asked for).
QByteArray withRelationship(const QByteArray *current, const char *type, const QString &target,
                            QString *rid = nullptr)
{
    // Without a relationships part, an empty Relationships root is started.
    const QByteArray rels =
        current ? *current : QByteArray(kXmlDecl) + "<Relationships xmlns=\"" + kPkgRelNs + "\"></Relationships>";
    bool ok = false;
    QSet<QString> ids;
    for (const Rel &r : parseRels(rels, &ok))
        ids.insert(r.id);
    // Takes the lowest unused number: existing ids rId1 and rId3 give rId2.
    int n = 1;
    while (ids.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    const QString id = QStringLiteral("rId%1").arg(n);
    if (rid)
        *rid = id;
    // The new entry goes just before the root's closing tag, after every existing relationship.
    return insertBeforeRootEnd(rels, QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                                         .arg(id, QLatin1String(type), target)
                                         .toUtf8());
}

} // namespace

void Document::Private::ensureStyles()
{
    // Runs once per workbook: an existing styles model is never replaced by the default.
    if (styles.present)
        return;
    const QString path = QStringLiteral("xl/styles.xml");
    // The default stylesheet has one font, two fills, one empty border and one cell format, so
    // style index 0 exists for cells written without a format.
    const QByteArray data = QByteArray(kXmlDecl) + "<styleSheet xmlns=\"" + kMainNs
        + "\"><fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/><charset val=\"204\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    // The model is reset before parsing so that no values from an earlier workbook remain.
    styles = Styles();
    styles.path = path;
    setPart(path, data);
    parseStyles(data);
    // relationship and content type
    setPart(wbRelsPath, withRelationship(part(wbRelsPath), kRelTypeStyles, relativeTarget(wbPath, path)));
    const QString ctName = QStringLiteral("[Content_Types].xml");
    if (const QByteArray *ct = part(ctName))
        setPart(ctName, insertBeforeRootEnd(*ct, QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                                     .arg(path, QLatin1String(kCtStyles))
                                                     .toUtf8()));
}

bool Document::Private::addSheet(const QString &name)
{
    if (failed)
        return false;
    if (name.isEmpty() || name.size() > 31 || name.contains(QRegExp(QStringLiteral("[\\[\\]:*?/\\\\]")))
        || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    // Duplicates are compared without case, so "Data" and "data" cannot both exist, whereas
    // selectSheet() matches names exactly.
    for (const Sheet &sh : sheets)
        if (sh.name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    // The first sheet of a workbook built from nothing creates the whole package first.
    if (!hasWorkbook)
        createWorkbook();

    // a free part name
    int n = 1;
    QString path;
    do {
        path = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n++);
    } while (part(path));
    const QByteArray data = QByteArray(kXmlDecl) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
        + "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"12.75\"/>"
          "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    Sheet sh;
    sh.name = name;
    sh.path = path;
    // The new sheet goes through the same parser as loaded ones, so its model (prefix, root tags,
    // children) has the same shape when it is written out.
    if (!parseWorksheet(sh, data))
        return false;
    // A dirty sheet is written from its cell model on save instead of being copied from its stored
    // bytes.
    sh.dirty = true;

    // relationship
    const QByteArray rels = withRelationship(part(wbRelsPath), kRelTypeWorksheet, relativeTarget(wbPath, path), &sh.rid);
    // content type
    const QString ctName = QStringLiteral("[Content_Types].xml");
    const QByteArray *ct = part(ctName);
    if (!ct)
        return false;
    const QByteArray newCt = insertBeforeRootEnd(*ct, QStringLiteral("<Override PartName=\"/%1\" ContentType=\"%2\"/>")
                                                         .arg(path, QLatin1String(kCtWorksheet))
                                                         .toUtf8());
    // workbook: a <sheet> element at the end of <sheets>
    int maxId = 0;
    for (const Sheet &o : sheets)
        maxId = qMax(maxId, o.sheetId.toInt());
    sh.sheetId = QString::number(maxId + 1);
    const QString wbText = QString::fromUtf8(*part(wbPath));
    QXmlStreamReader x(wbText);
    int insertAt = -1;
    bool selfClosing = false;
    int sheetsStart = -1, sheetsEnd = -1;
    QString pfx;
    // Finds <sheets>. A self-closed one is replaced whole by an open and close pair around the new
    // element; otherwise the element goes just before </sheets>. The element's prefix is reused so
    // that the new tags match it.
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheets")) {
            pfx = prefixOf(x);
            const qint64 off = x.characterOffset();
            if (selfClosed(wbText, off)) {
                selfClosing = true;
                sheetsStart = tagStart(wbText, off);
                sheetsEnd = int(off);
                break;
            }
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("sheets")) {
            insertAt = tagStart(wbText, x.characterOffset());
            break;
        }
    }
    // The element declares xmlns:r itself, so its r:id resolves whatever prefix, if any, the
    // workbook binds to the relationships namespace.
    QString el = QLatin1Char('<') + pfx + QStringLiteral("sheet name=\"");
    appendEscaped(el, name, true);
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

    // Only now, after every check has passed, are the four parts stored and the sheet appended.
    setPart(wbRelsPath, rels);
    setPart(ctName, newCt);
    setPart(wbPath, newWb.toUtf8());
    setPart(path, data);
    sheets.append(sh);
    // The new sheet becomes the current one, which currentSheet() relies on after creating
    // "Sheet1".
    current = sheets.size() - 1;
    return true;
}

Sheet *Document::Private::currentSheet(bool create)
{
    // With create, a missing current sheet is made as "Sheet1". addSheet() selects it, so current
    // is valid when this returns a pointer.
    if (current < 0 || current >= sheets.size()) {
        if (!create || failed || !addSheet(QStringLiteral("Sheet1")))
            return nullptr;
    }
    return &sheets[current];
}

void Document::Private::dropCalcChain()
{
    // Cached formula order; spreadsheet programs rebuild it, and a stale one
    // (a formula cell overwritten with a value) makes them repair the file.
    QString chain;
    // The last part whose name ends in "/calcChain.xml" is taken.
    for (const auto &p : parts)
        if (p.first.endsWith(QLatin1String("/calcChain.xml")))
            chain = p.first;
    if (chain.isEmpty())
        return;
    removePart(chain);
    const QString leaf = chain.mid(chain.lastIndexOf(QLatin1Char('/')) + 1);
    if (const QByteArray *rels = part(wbRelsPath)) {
        QString t = QString::fromUtf8(*rels);
        // Works on the text: it removes each Relationship element whose attributes contain the
        // leaf name followed by a quote.
        t.remove(QRegExp(QStringLiteral("<Relationship\\b[^>]*") + QRegExp::escape(leaf) + QStringLiteral("\"[^>]*/>")));
        setPart(wbRelsPath, t.toUtf8());
    }
    const QString ctName = QStringLiteral("[Content_Types].xml");
    if (const QByteArray *ct = part(ctName)) {
        QString t = QString::fromUtf8(*ct);
        // Removes the content type override whose PartName is "/" followed by the part's full
        // name.
        t.remove(QRegExp(QStringLiteral("<Override\\b[^>]*PartName=\"/") + QRegExp::escape(chain) + QStringLiteral("\"[^>]*/>")));
        setPart(ctName, t.toUtf8());
    }
}

bool Document::Private::save(const QString &name)
{
    // These flags describe the latest save only. failed, which comes from loading, is kept.
    fileFailed = false;
    damaged = false;
    if (failed) {
        error = QStringLiteral("книга не была прочитана и не сохраняется.");
        return false;
    }
    if (name.isEmpty()) {
        error = QStringLiteral("Не задано имя файла книги.");
        return false;
    }
    // A workbook without sheets gets "Sheet1" before saving. It stays in the document even when
    // the save fails later.
    if (sheets.isEmpty() && !addSheet(QStringLiteral("Sheet1"))) {
        error = QStringLiteral("Книга без листов не сохраняется.");
        return false;
    }
    bool anyDirty = false;
    for (const Sheet &sh : sheets)
        anyDirty = anyDirty || sh.dirty;
    // The chain is dropped only when some sheet changed, so an unchanged workbook is written back
    // with every part as it was read.
    if (anyDirty)
        dropCalcChain();

    // Keyed by part path, so the loop over parts can swap in generated XML. The pointers stay
    // valid because sheets is not changed until the loop ends.
    QHash<QString, const Sheet *> dirtySheets;
    for (const Sheet &sh : sheets)
        if (sh.dirty)
            dirtySheets.insert(sh.path, &sh);

    // The whole archive is built in memory before the target is touched, so a failure while
    // packing leaves the file on disk as it was.
    QByteArray zipBytes;
    {
        QBuffer buf(&zipBytes);
        QuaZip zip(&buf);
        zip.setDataDescriptorWritingEnabled(false);
        zip.setZip64Enabled(false);
        if (!zip.open(QuaZip::mdCreate)) {
            error = QStringLiteral("Не удалось собрать архив книги.");
            return false;
        }
        // All entries get the same timestamp.
        const QDateTime now = QDateTime::currentDateTime();
        // Parts are written in the order they were read or added, so the entries of a loaded
        // workbook keep their order.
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
            // Parts above 1 MB (1 << 20 bytes) use the fastest deflate level, 1; smaller ones use
            // level 6.
            const int level = data->size() > (1 << 20) ? 1 : 6;
            if (!zf.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, level)
                || zf.write(*data) != data->size()) {
                error = QStringLiteral("Не удалось записать часть \"%1\" книги.").arg(core::shownText(p.first));
                return false;
            }
            zf.close();
            if (zf.getZipError() != ZIP_OK) {
                error = QStringLiteral("Не удалось записать часть \"%1\" книги.").arg(core::shownText(p.first));
                return false;
            }
        }
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            error = QStringLiteral("Не удалось собрать архив книги.");
            return false;
        }
    }
    // A pipe or a device in its place is never replaced by a workbook (nor
    // written into through a link).
    const QFileInfo target(name);
    // Checked only after packing has succeeded. A missing target is fine, because QSaveFile
    // creates it.
    if (target.exists() && !target.isFile()) {
        fileFailure(0, QFileDevice::OpenError);
        error = target.isDir() ? QStringLiteral("на месте книги папка.")
                               : QStringLiteral("на месте книги не обычный файл (канал, устройство).");
        return false;
    }
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // write()'s count instead of being committed as a cut file.
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fileFailure(errno, out.error());
        error = QStringLiteral("файл книги не создается.");
        return false;
    }
    const qint64 written = out.write(zipBytes);
    // errno is saved at once, before out.size() and out.error() below can change it.
    const int writeErrno = errno;
    // Both the returned count and the file's size must match the archive. For example, 4096000
    // written of 5000000 gives "записано 4096000 байт из 5000000.", and a failed write returning
    // -1 is shown as 0.
    if (written != zipBytes.size() || out.size() != zipBytes.size()) {
        // When the count matched but the size did not, write()'s errno is not the cause, so 0 is
        // recorded.
        fileFailure(written != zipBytes.size() ? writeErrno : 0, out.error());
        error = QStringLiteral("записано %1 байт из %2.").arg(qMax<qint64>(written, 0)).arg(zipBytes.size());
        out.cancelWriting(); // the temporary file goes, the old workbook stays
        out.commit();
        return false;
    }
    // commit() is where the temporary file replaces the target. When it fails, the old workbook is
    // left in place.
    if (!out.commit()) {
        fileFailure(errno, out.error());
        error = QStringLiteral("файл книги не заменен.");
        return false;
    }
    // A successful save clears the message of an earlier failed save.
    error.clear();
    fileFailed = false;
    return true;
}

// ---------------------------------------------------------------------------
// Document

Document::Document(const QString &name, QObject *parent) : QObject(parent), d(new Private)
{
    // The constructor cannot return a result, so load() records any failure in d, where
    // loadFailed() and errorString() read it.
    d->fileName = name;
    d->load();
}

// Without a file name, save() fails with the missing-name message until saveAs() succeeds.
Document::Document(QObject *parent) : QObject(parent), d(new Private) {}

Document::~Document() = default;

bool Document::loadFailed() const { return d->failed; }
QString Document::errorString() const { return d->error; }
bool Document::fileFailed() const { return d->fileFailed; }
bool Document::damaged() const { return d->damaged; }
int Document::fileErrno() const { return d->fileErrno; }
QFileDevice::FileError Document::fileError() const { return d->fileError; }
qint64 Document::fileSizeLimit() { return 2 * partLimit(); }

QStringList Document::sheetNames() const
{
    QStringList names;
    for (const Sheet &sh : d->sheets)
        names << sh.name;
    return names;
}

bool Document::selectSheet(const QString &name)
{
    // An exact, case-sensitive match, unlike the case-insensitive duplicate check in addSheet().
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

bool Document::save() { return d->save(d->fileName); }

bool Document::saveAs(const QString &name)
{
    // The file name changes only after a successful save, so after a failed saveAs() the next
    // save() still targets the old file.
    if (!d->save(name))
        return false;
    d->fileName = name;
    return true;
}

} // namespace QXlsx
