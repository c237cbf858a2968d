/*
 * Reads and writes the two reference books as XML and looks transformers up in the transformer
 * book. Readers open the file through openRegularFile with kBookSizeLimit, parse it with
 * QXmlStreamReader and report a status with the reader's or the file's error text. Writing builds
 * the whole document in memory with katalogDocument and passes it to saveFileAtomic. Look-ups
 * compare typeKey on both sides. trBookLookup keeps one copy of the book's bytes and a per-pair
 * cache in state shared by every copy of the returned function, so the file is opened once per
 * lookup function.
 */
#include "katalog.h"

#include "xmlguard.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <memory>
#include <QtNumeric>
#include <QSaveFile>

#include "textio.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>

namespace core {

const char *const katTrFileName = "kat_tr.xml";
const char *const katLinFileName = "kat_lin.xml";
const char *const katTrRoot = "katalog_obm_tr";
const char *const katTrRow = "Obm_tr";
const char *const katLinRoot = "katalog_wire";
const char *const katLinRow = "Wire";

QStringList katTrAttributes()
{
    return {QStringLiteral("name"), QStringLiteral("S"),  QStringLiteral("R"),   QStringLiteral("X"),
            QStringLiteral("PX"),   QStringLiteral("QX"), QStringLiteral("Unom")};
}

QStringList katLinAttributes()
{
    return {QStringLiteral("name"), QStringLiteral("S"), QStringLiteral("KL"),   QStringLiteral("R"),
            QStringLiteral("X"),    QStringLiteral("B"), QStringLiteral("Izol"), QStringLiteral("Unom")};
}

// ---- reading ------------------------------------------------------------------

KatalogRows readKatalog(QIODevice *device, const QString &rowElement, const QStringList &attrib)
{
    KatalogRows out;
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        // Only start tags of the row element count, at any depth. End tags, text and every other
        // element are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != rowElement)
            continue;
        // Every attribute asked for starts as "0", so each row has one value per column. For
        // example, attrib {name, S, R} with <Obm_tr name="A" R="2"/> gives {"A", "0", "2"}.
        QStringList values;
        values.reserve(attrib.size());
        for (int i = 0; i < attrib.size(); ++i)
            values << QStringLiteral("0");
        const QXmlStreamAttributes atts = xml.attributes();
        for (const QXmlStreamAttribute &a : atts) {
            // An attribute that is not in attrib gives -1 and is dropped. If a name appears twice
            // in attrib, only its first column is filled.
            const int col = attrib.indexOf(a.name().toString());
            if (col >= 0)
                values[col] = a.value().toString();
        }
        out.rows << values;
    }
    if (xml.hasError()) {
        out.status = KatalogRows::XmlError;
        out.errorText = readerError(xml);
        // The position is where the reader stopped, for the caller's message. The rows read before
        // it are kept.
        out.errorLine = xml.lineNumber();
        out.errorColumn = xml.columnNumber();
    } else {
        out.status = KatalogRows::Ok;
    }
    return out;
}

KatalogRows readKatalog(const QString &fileName, const QString &rowElement, const QStringList &attrib)
{
    QFile f(fileName);
    QString reason;
    if (!openRegularFile(f, QIODevice::ReadOnly | QIODevice::Text, kBookSizeLimit, &reason)) {
        KatalogRows out;
        out.status = KatalogRows::NotOpened;
        // When openRegularFile gives no reason, the failure is reported with the not-found text.
        out.errorText = reason.isEmpty() ? failureText(FileFailure::NotFound) : reason;
        return out;
    }
    return readKatalog(&f, rowElement, attrib);
}

// ---- writing ------------------------------------------------------------------

namespace {

// XML 1.0 allows tab, line feed, carriage return, U+0020..U+D7FF,
// U+E000..U+FFFD and the supplementary planes; anything else would make a
// file that no reader accepts.
QString xmlSafe(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const ushort u = c.unicode();
        // A valid surrogate pair is copied as one character, and the index moves past its low
        // half. U+1F600, stored as D83D DE00, stays whole.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
            continue;
        }
        // A high or low surrogate without its partner is dropped.
        if (c.isSurrogate())
            continue;
        // Control characters below U+0020 other than tab, line feed and carriage return are
        // dropped.
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

} // namespace

QByteArray katalogDocument(const QString &rootElement, const QString &rowElement, const QStringList &attrib,
                           const QVector<QStringList> &rows, const QDateTime &created)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buf);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.setCodec("UTF-8");
    xml.writeStartDocument();
    xml.writeStartElement(rootElement);
    xml.writeAttribute(QStringLiteral("created"), created.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    xml.writeAttribute(QStringLiteral("modeling_authority"), QStringLiteral("KVARO"));
    for (const QStringList &row : rows) {
        xml.writeEmptyElement(rowElement);
        // Each row gets every attribute of attrib in that order. A short row writes empty values
        // for the missing columns, and extra entries in a row are not written.
        for (int c = 0; c < attrib.size(); ++c)
            xml.writeAttribute(attrib.at(c), xmlSafe(c < row.size() ? row.at(c) : QString()));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

KatalogWrite writeKatalog(const QString &fileName, const QString &rootElement, const QString &rowElement,
                          const QStringList &attrib, const QVector<QStringList> &rows, const QDateTime &created,
                          QString *error)
{
    // The document is built before anything on disk is checked or touched.
    const QByteArray bytes = katalogDocument(rootElement, rowElement, attrib, rows, created);
    if (!replaceableFile(fileName, error))
        return KatalogWrite::NotOpened;
    // The temporary file must be creatable beside the target; otherwise the
    // book cannot be written there at all.
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) {
        // errno is read straight after the failed open, before another call can change it, because
        // failureReason classifies by it.
        const int err = errno;
        if (error)
            *error = failureReason(fileName, FileOp::Write, err, probe.error());
        return KatalogWrite::NotOpened;
    }
    probe.cancelWriting();
    probe.commit();
    // From here on, a failure means the open above succeeded but saving did not, hence the
    // different status.
    if (!saveFileAtomic(fileName, bytes, error))
        return KatalogWrite::WriteFailed;
    return KatalogWrite::Ok;
}

// ---- type list and look-up ----------------------------------------------------

ListRead readAttributeList(const QString &fileName, const QString &atr, const QString &token, QStringList &matr,
                           QString *xmlError)
{
    // matr is emptied before the open, so a file that cannot be opened leaves it empty.
    matr.clear();
    QFile f(fileName);
    if (!openRegularFile(f, QIODevice::ReadOnly | QIODevice::Text, kBookSizeLimit))
        return ListRead::NotOpened;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // An element without atr still adds an empty entry, which keeps one entry per element.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == token)
            matr << xml.attributes().value(atr).toString();
    }
    if (xml.hasError()) {
        if (xmlError)
            *xmlError = readerError(xml);
        return ListRead::XmlError;
    }
    return ListRead::Ok;
}

QString delProb(const QString &tips)
{
    QString out = tips;
    out.remove(QLatin1Char(' '));
    return out;
}

QString latinTypeLetters(const QString &name)
{
    QString out = name;
    // The first two positions are checked independently. "ТМ 630" in Cyrillic and "TM 630" in
    // Latin both give "TM630" under typeKey.
    if (out.size() > 0 && out.at(0) == QChar(0x0422))
        out[0] = QLatin1Char('T');
    if (out.size() > 1 && out.at(1) == QChar(0x041C))
        out[1] = QLatin1Char('M');
    return out;
}

QString typeKey(const QString &name)
{
    return delProb(latinTypeLetters(name));
}

namespace {
// A number text as a double; no number (or "inf", "nan") gives 0.
double finiteNumber(const QString &text)
{
    const double v = text.toDouble();
    // An infinite or NaN result also becomes 0, so no such value reaches the parameters.
    return qIsFinite(v) ? v : 0.0;
}
} // namespace

TrLookup lookupTransformer(QIODevice *device, const QString &u, const QString &tip)
{
    TrLookup out;
    const QString key = typeKey(tip);
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String(katTrRow))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Unom is compared as text, so "10" and "10.0" do not match.
        if (a.value(QLatin1String("Unom")) != u)
            continue;
        if (typeKey(a.value(QLatin1String("name")).toString()) != key)
            continue;
        // An unreadable number reads as 0 (toDouble/toInt give 0 on failure).
        out.params.r = finiteNumber(a.value(QLatin1String("R")).toString());
        out.params.pxx = finiteNumber(a.value(QLatin1String("PX")).toString());
        out.params.s = a.value(QLatin1String("S")).toString().toInt(nullptr, 10);
        // There is no break. Later matches overwrite params, so the last matching entry in file
        // order wins, and matches counts all of them.
        ++out.matches;
    }
    if (xml.hasError()) {
        out.status = TrLookup::XmlError;
        out.errorText = readerError(xml);
    } else {
        out.status = out.matches > 0 ? TrLookup::Found : TrLookup::NotFound;
    }
    return out;
}

TrLookup lookupTransformer(const QString &u, const QString &tip, const QString &fileName)
{
    QFile f(fileName);
    QString reason;
    if (!openRegularFile(f, QIODevice::ReadOnly | QIODevice::Text, kBookSizeLimit, &reason)) {
        TrLookup out;
        out.status = TrLookup::NotOpened;
        out.errorText = reason.isEmpty() ? failureText(FileFailure::NotFound) : reason;
        return out;
    }
    return lookupTransformer(&f, u, tip);
}

TrLookupFn trBookLookup(const QString &fileName)
{
    struct State {
        bool read = false;
        bool opened = false;
        QString openError;
        QByteArray bytes;
        QHash<QString, TrLookup> done;
    };
    // The state sits in a shared_ptr captured by value, so every copy of the returned function
    // shares one reading and one cache.
    auto st = std::make_shared<State>();
    return [st, fileName](const QString &u, const QString &tip) {
        if (!st->read) {
            // read is set before the open, so a failed open is never retried. Every later call
            // repeats the same NotOpened with the same reason.
            st->read = true;
            QFile f(fileName);
            st->opened = openRegularFile(f, QIODevice::ReadOnly, kBookSizeLimit, &st->openError);
            if (st->opened)
                st->bytes = f.readAll();
            else if (st->openError.isEmpty())
                st->openError = failureText(FileFailure::NotFound);
        }
        if (!st->opened) {
            TrLookup out;
            out.status = TrLookup::NotOpened;
            out.errorText = st->openError;
            return out;
        }
        // Joining with a line feed keeps ("10", "A") and ("1", "0A") apart. The raw tip is the
        // key, so "TM 630" and "TM630" are cached separately even though they find the same entry.
        const QString key = u + QLatin1Char('\n') + tip;
        const auto it = st->done.constFind(key);
        if (it != st->done.constEnd())
            return it.value();
        QBuffer buf(&st->bytes);
        buf.open(QIODevice::ReadOnly);
        const TrLookup out = lookupTransformer(&buf, u, tip);
        // Every result is cached, including NotFound and XmlError, so a pair is parsed at most
        // once.
        st->done.insert(key, out);
        return out;
    };
}

} // namespace core
