/*
 * Keeps a substation list file. SubstationList loads it whole into a DOM, lets callers add and
 * remove ROW elements, and writes it back with its own writer, so attribute order, the one-space
 * indent and the code page stay fixed. Callers run ensureExists, then load; add and save refuse
 * until a load has succeeded, and a failed load clears the document. names() reads the file on
 * disk by stream, apart from the DOM. On save, serialize takes the codec from the kept
 * declaration, writeNodes walks the tree and escapeXml encodes values against that codec.
 */
#include "snelist.h"

#include "htmlrows.h"
#include "numbers.h"
#include "showntext.h"
#include "templatecopy.h"
#include "textio.h"
#include "xmlguard.h"

#include <QFileInfo>

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

namespace core {

// ensureExists copies this template when the list file does not exist yet; the Missing message
// says it is looked for in the working folder.
const char *const substationTemplate = "rezPsEmpty.xml";
const char *const substationSummaryTitle = "Нормативный расход электроэнергии на собственные нужды подстанции ";

QString substationListName(int nom)
{
    return QStringLiteral("sneps%1.xml").arg(nom);
}

// add() creates each of these 41 names with the value "0", and orderedAttributes writes them after
// the eleven results.
QStringList sneInputAttrs()
{
    return {QStringLiteral("N35"),        QStringLiteral("NOPU35"),     QStringLiteral("NPER35"),
            QStringLiteral("NM35"),       QStringLiteral("NPN35"),      QStringLiteral("NB35"),
            QStringLiteral("NKZ35"),      QStringLiteral("N110_35"),    QStringLiteral("NOPU110_35"),
            QStringLiteral("NPER110_35"), QStringLiteral("N110_10"),    QStringLiteral("NOPU110_10"),
            QStringLiteral("NPER110_10"), QStringLiteral("NM110"),      QStringLiteral("NPN110"),
            QStringLiteral("NB110"),      QStringLiteral("NKZ110"),     QStringLiteral("N220"),
            QStringLiteral("NOPU220"),    QStringLiteral("NPER220"),    QStringLiteral("NM220"),
            QStringLiteral("NPN220"),     QStringLiteral("NB220"),      QStringLiteral("NKZ220"),
            QStringLiteral("NPB"),        QStringLiteral("NPZ"),        QStringLiteral("NKP"),
            QStringLiteral("NKRZ"),       QStringLiteral("NKS"),        QStringLiteral("NKB"),
            QStringLiteral("NPSK"),       QStringLiteral("NPSK2"),      QStringLiteral("NSK"),
            QStringLiteral("SSK"),        QStringLiteral("NTD"),        QStringLiteral("STD7"),
            QStringLiteral("NTS"),        QStringLiteral("STS"),        QStringLiteral("SPL"),
            QStringLiteral("OXTR"),       QStringLiteral("OXB")};
}

// sumSubstations reads ten of these; SNESR is only created as "0" and carried with the row.
QStringList sneResultAttrs()
{
    return {QStringLiteral("WO"),  QStringLiteral("WOPU"), QStringLiteral("WTR"), QStringLiteral("WB"),
            QStringLiteral("WOT"), QStringLiteral("WZ"),   QStringLiteral("WOB"), QStringLiteral("WBB"),
            QStringLiteral("WSK"), QStringLiteral("WUPR"), QStringLiteral("SNESR")};
}

// This order is the attribute order on disk for every ROW (see orderedAttributes), so moving a
// name here changes how existing lists are written on their next save.
QStringList substationRowAttrs()
{
    QStringList all = sneResultAttrs();
    all += sneInputAttrs();
    all << QStringLiteral("NAZV") << QStringLiteral("NGOD") << QStringLiteral("NMEC") << QStringLiteral("NOM");
    return all;
}

namespace {

const QString kRow = QStringLiteral("ROW");
const QString kNazv = QStringLiteral("NAZV");
// Used when the loaded file had no declaration. It is written out as the declaration and also read
// by codecOfDeclaration, which picks windows-1251 from it.
const QString kDefaultDeclaration = QStringLiteral("version='1.0' encoding='windows-1251'");

// Characters XML 1.0 cannot carry at all, not even as a character reference.
bool isXmlChar(uint c)
{
    // The Char production of XML 1.0: tab, line feed, carriage return, then the ranges that leave
    // out the surrogate block and the codes 0xFFFE and 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// A name the list can keep: XML characters of the basic plane only (the DOM
// reader takes a character reference beyond it for a wrong character) and no
// line breaks or tabs.
bool isSafeName(const QString &s)
{
    // The check runs per UTF-16 unit, so any surrogate refuses the name, even one in a proper
    // pair; this keeps names to the basic plane.
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        // Tab is an XML character but is refused here along with the line breaks.
        if (ch.isSurrogate() || !isXmlChar(u) || u == '\n' || u == '\r' || u == '\t')
            return false;
    }
    return true;
}

// Escapes a text for an attribute value (quoted) or element content. What the
// code page cannot hold goes as a character reference; what XML cannot carry
// at all becomes "?", so the file always parses again.
QString escapeXml(const QString &s, QTextCodec *codec, bool attribute)
{
    QString out;
    out.reserve(s.size() + 8);
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        const ushort u = ch.unicode();
        // These three are escaped in both modes; escaping '>' as well means a "]]>" in text never
        // appears literally.
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        default: break;
        }
        // A literal line feed, carriage return or tab in an attribute would come back as a space
        // after attribute-value normalization, so each goes as a character reference. '"' is
        // escaped because values are written in double quotes; '\'' is left as is.
        if (attribute) {
            switch (u) {
            case '"': out += QLatin1String("&quot;"); continue;
            case '\n': out += QLatin1String("&#xa;"); continue;
            case '\r': out += QLatin1String("&#xd;"); continue;
            case '\t': out += QLatin1String("&#x9;"); continue;
            default: break;
            }
        }
        uint code = u;
        QString piece(ch);
        // A valid pair is taken whole and checked as one code point, and i skips its low half.
        if (ch.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, s.at(i + 1));
            piece += s.at(i + 1);
            ++i;
        } else if (ch.isSurrogate()) {
            // Zero lies outside every XML range, so a lone surrogate becomes '?' below.
            code = 0; // a lone surrogate
        }
        if (!isXmlChar(code)) {
            out += QLatin1Char('?');
        } else if (code < 0x80 || codec->canEncode(piece)) {
            out += piece;
        } else {
            out += QStringLiteral("&#x%1;").arg(code, 0, 16);
        }
    }
    return out;
}

// Attribute order on disk: a ROW's known attributes in creation order, every
// other attribute (and those of other elements) by name.
QStringList orderedAttributes(const QDomElement &e)
{
    const QDomNamedNodeMap map = e.attributes();
    QStringList present;
    for (int i = 0; i < map.count(); ++i)
        present << map.item(i).nodeName();
    // Sorting first gives unknown attributes, and all attributes of non-ROW elements, a stable
    // order whatever order the DOM map returns.
    std::sort(present.begin(), present.end());
    if (e.tagName() != kRow)
        return present;
    QStringList ordered;
    // removeOne takes each known name out of present, so what remains is the unknown names, still
    // sorted, appended last. Example: a ROW with NOM, ZZ, NAZV and WO is written WO, NAZV, NOM,
    // ZZ.
    for (const QString &name : substationRowAttrs()) {
        if (present.removeOne(name))
            ordered << name;
    }
    return ordered + present;
}

// Writes the nodes from `first` on and everything below them. The depth is
// walked with a stack of its own, never by recursion: a list is checked for
// its two levels when loaded, but the writer does not depend on it.
void writeNodes(const QDomNode &first, QTextCodec *codec, QString &out)
{
    // Each level is a run of siblings still to be written. Its close string is emitted once the
    // run ends, which is how an end tag follows all of its element's children.
    struct Level {
        QDomNode next;   // the next node to write on this level
        int depth;       // its indent
        bool inlineMode; // inside an element with text: no indent, no line feeds
        QString close;   // written when the level is done
    };
    std::vector<Level> stack;
    // The bottom level is the document's top-level siblings at depth 0, with nothing to close.
    stack.push_back({first, 0, false, QString()});
    while (!stack.empty()) {
        // An exhausted level writes its end tag and hands control back to the parent level's next
        // sibling.
        if (stack.back().next.isNull()) {
            out += stack.back().close;
            stack.pop_back();
            continue;
        }
        const QDomNode node = stack.back().next;
        // The level moves on before the node is handled; otherwise pushing a child level would
        // leave this level pointing at the same node again.
        stack.back().next = node.nextSibling();
        const int depth = stack.back().depth;
        const bool inlineMode = stack.back().inlineMode;
        if ((node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml")) || node.isDocumentType())
            continue; // written ahead of the root

        // Depth n gives n spaces, so each level indents by one space. Inline levels get neither
        // indent nor line feeds, so their text is written back exactly as loaded.
        const QString indent = inlineMode ? QString() : QString(depth, QLatin1Char(' '));
        const QString eol = inlineMode ? QString() : QStringLiteral("\n");
        if (node.isElement()) {
            const QDomElement e = node.toElement();
            out += indent + QLatin1Char('<') + e.tagName();
            for (const QString &name : orderedAttributes(e))
                out += QLatin1Char(' ') + name + QStringLiteral("=\"") + escapeXml(e.attribute(name), codec, true)
                       + QLatin1Char('"');
            // An element without children is written self-closed, e.g. <ROW WO="0" .../>.
            if (!e.hasChildNodes()) {
                out += QStringLiteral("/>") + eol;
                continue;
            }
            // Text inside an element is kept exactly: such an element is
            // written on one line.
            bool mixed = inlineMode;
            // mixed starts true under an inline ancestor, so everything below an inline element
            // stays on its line.
            for (QDomNode c = e.firstChild(); !c.isNull() && !mixed; c = c.nextSibling())
                mixed = c.isText() || c.isCDATASection() || c.isEntityReference();
            if (mixed) {
                out += QLatin1Char('>');
                // The inline level's close carries the parent's eol, so a line feed follows the
                // end tag only when the element itself began on its own line.
                stack.push_back({e.firstChild(), 0, true, QStringLiteral("</") + e.tagName() + QLatin1Char('>') + eol});
            } else {
                out += QStringLiteral(">\n");
                // Children go one space deeper, and the end tag gets the same indent as the start
                // tag.
                stack.push_back({e.firstChild(), depth + 1, false,
                                 indent + QStringLiteral("</") + e.tagName() + QStringLiteral(">\n")});
            }
        } else if (node.isCDATASection()) {
            // CDATA content is written unescaped, as CDATA requires; plain text goes through
            // escapeXml in element mode.
            out += QStringLiteral("<![CDATA[") + node.toCDATASection().data() + QStringLiteral("]]>");
        } else if (node.isText()) {
            out += escapeXml(node.toText().data(), codec, false);
        } else if (node.isComment()) {
            out += indent + QStringLiteral("<!--") + node.toComment().data() + QStringLiteral("-->") + eol;
        } else if (node.isProcessingInstruction()) {
            const QDomProcessingInstruction pi = node.toProcessingInstruction();
            out += indent + QStringLiteral("<?") + pi.target() + QLatin1Char(' ') + pi.data() + QStringLiteral("?>") + eol;
        } else if (node.isEntityReference()) {
            // An entity reference is written back by its name, not by its expansion.
            out += QLatin1Char('&') + node.nodeName() + QLatin1Char(';');
        }
    }
}

// Finds encoding="..." or encoding='...' in the declaration. An absent or unknown name falls back
// to windows-1251; kDefaultDeclaration, for example, yields it through the second group.
QTextCodec *codecOfDeclaration(const QString &declaration)
{
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch m = re.match(declaration);
    if (m.hasMatch()) {
        // Only one group matches and the other stays empty, so whichever quote style was used
        // gives the name.
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (QTextCodec *c = QTextCodec::codecForName(name.toLatin1()))
            return c;
    }
    return QTextCodec::codecForName("windows-1251");
}

// A component as a number: absent or no number reads 0; a number beyond the
// range of a double also reads 0 and names the row in *damaged (first only).
double attrNumber(const QDomElement &e, const QString &name, int row, QString *damaged)
{
    double v = 0.0;
    // The kind decides the result: only Number gives its value. NotFinite reads 0 and names the
    // row, and any other kind reads 0 without a message.
    const NumberText kind = readNumber(e.attribute(name), &v);
    // Only the first damaged value is reported, so the message points at the earliest such row.
    if (kind == NumberText::NotFinite && damaged->isEmpty())
        *damaged = QStringLiteral("значение %1 в строке %2 (ПС \"%3\") не является конечным числом")
                       .arg(name)
                       .arg(row)
                       .arg(shownText(e.attribute(kNazv)));
    return kind == NumberText::Number ? v : 0.0;
}

} // namespace

SubstationList::SubstationList(const QString &fileName) : m_file(fileName) {}

bool SubstationList::ensureExists()
{
    m_error.clear();
    // An existing file is accepted as it stands, even an unreadable one; load() reports such a
    // file.
    if (QFile::exists(m_file))
        return true;
    const QString tmpl = QString::fromUtf8(substationTemplate);
    QString why;
    // Each of copyTemplate's four outcomes maps to its own message; only Copied goes on to fix the
    // permissions.
    switch (copyTemplate(tmpl, m_file, TemplateKind::Xml, &why, documentRule)) {
    case TemplateCopy::Copied:
        break;
    case TemplateCopy::Missing:
        m_error = QStringLiteral("Нет файла шаблона %1 в рабочей папке.").arg(tmpl);
        return false;
    case TemplateCopy::Refused:
        m_error = QStringLiteral("Шаблон %1 не годится: %2. Файл %3 не создан.").arg(tmpl, why, m_file);
        return false;
    case TemplateCopy::WriteFailed:
        m_error = QStringLiteral("Не удалось создать файл %1 из шаблона %2: %3.").arg(m_file, tmpl, why);
        return false;
    }
    // A read-only template must not make the new list read-only.
    QFile::setPermissions(m_file, QFile::permissions(m_file) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool SubstationList::load()
{
    // State is reset before anything can fail. A failed load therefore leaves the object unloaded
    // with an empty document, an earlier good document is gone, and add and save refuse.
    m_loaded = false;
    m_error.clear();
    m_declaration.clear();
    m_doc = QDomDocument();
    QFile f(m_file);
    if (!f.exists()) {
        m_error = QStringLiteral("Файл %1 не найден.").arg(m_file);
        return false;
    }
    QString why;
    // Opens the file with kXmlFileSizeLimit as its bound; why receives the reason when it is
    // refused.
    if (!openRegularFile(f, QIODevice::ReadOnly, kXmlFileSizeLimit, &why)) {
        m_error = QStringLiteral("Не удалось открыть файл %1: %2").arg(m_file, why);
        return false;
    }
    // A root and its rows: a file nested deeper is refused before a DOM is
    // built from it.
    QDomDocument doc;
    QString msg;
    int line = 0, column = 0;
    switch (readXmlDocument(&f, doc, &msg, &line, &column)) {
    case XmlRead::Ok:
        break;
    case XmlRead::Broken:
        m_error = QStringLiteral("Файл %1 не читается как XML: %2. Файл оставлен без изменений.").arg(m_file, msg);
        return false;
    case XmlRead::Malformed:
        m_error = QStringLiteral("Файл %1 не читается как XML: %2 (строка %3, столбец %4). Файл оставлен без изменений.")
                      .arg(m_file, msg)
                      .arg(line)
                      .arg(column);
        return false;
    case XmlRead::NoRoot:
        m_error = QStringLiteral("В файле %1 нет корневого элемента. Файл оставлен без изменений.").arg(m_file);
        return false;
    }
    // The declaration's text is kept verbatim, e.g. "version='1.0' encoding='windows-1251'", so
    // serialize writes it back and encodes in the code page it names.
    const QDomNode first = doc.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        m_declaration = first.toProcessingInstruction().data();
    // The document and the loaded flag change only here, after every check has passed.
    m_doc = doc;
    m_loaded = true;
    return true;
}

QStringList SubstationList::names(QString *xmlError) const
{
    QStringList out;
    if (xmlError)
        xmlError->clear();
    // This reads the file on disk, not m_doc, so rows added or removed but not yet saved do not
    // show.
    QFile f(m_file);
    QString reason;
    const InputState state = readInputState(f, &reason, kXmlFileSizeLimit);
    // Any state other than Opened or Unopenable, such as a missing file, returns an empty list and
    // leaves the error empty.
    if (state != InputState::Opened) {
        if (state == InputState::Unopenable && xmlError)
            *xmlError = QStringLiteral("файл не открывается: %1").arg(reason);
        return out;
    }
    QXmlStreamReader xml(&f);
    XmlDepth depth;
    while (!xml.atEnd()) {
        xml.readNext();
        depth.track(xml);
        // A ROW at any depth counts, and a ROW without NAZV adds an empty name.
        if (xml.isStartElement() && xml.name() == kRow)
            out << xml.attributes().value(kNazv).toString();
    }
    if (xml.hasError() && xmlError)
        *xmlError = QStringLiteral("%1 (строка %2, столбец %3)")
                        .arg(readerError(xml))
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber());
    return out;
}

QDomElement SubstationList::row(const QString &name) const
{
    // elementsByTagName walks the whole tree in document order, so nested ROWs match too, and the
    // first match wins over later duplicates.
    const QDomNodeList rows = m_doc.elementsByTagName(kRow);
    for (int i = 0; i < rows.count(); ++i) {
        const QDomElement e = rows.at(i).toElement();
        // A ROW without NAZV reads as an empty string, so an empty name would match it.
        if (e.attribute(kNazv) == name)
            return e;
    }
    return QDomElement();
}

bool SubstationList::add(const QString &name, int nmec, int ngod, int nom, QString *why)
{
    // Makes each refusal a single statement and leaves *why untouched when it is null.
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!m_loaded)
        return refuse(m_error.isEmpty() ? QStringLiteral("Список ПС не прочитан.") : m_error);
    // A name made only of blanks is refused, but other names are kept untrimmed, so "A" and "A "
    // are distinct rows.
    if (name.trimmed().isEmpty())
        return refuse(QStringLiteral("Название ПС не введено. ПС не добавлена."));
    if (!isSafeName(name))
        return refuse(QStringLiteral("Название ПС содержит недопустимые символы. ПС не добавлена."));
    // The duplicate check is exact and case-sensitive.
    if (!row(name).isNull())
        return refuse(QStringLiteral("ПС \"%1\" уже есть в списке. ПС не добавлена.").arg(name));

    QDomElement e = m_doc.createElement(kRow);
    const QString zero = QStringLiteral("0");
    // The order of these setAttribute calls does not matter for the file; orderedAttributes
    // rearranges the attributes by substationRowAttrs on save.
    for (const QString &a : sneResultAttrs())
        e.setAttribute(a, zero);
    for (const QString &a : sneInputAttrs())
        e.setAttribute(a, zero);
    e.setAttribute(kNazv, name);
    // The parameters come as nmec, ngod, but each value is still stored in its own attribute.
    e.setAttribute(QStringLiteral("NGOD"), QString::number(ngod));
    e.setAttribute(QStringLiteral("NMEC"), QString::number(nmec));
    e.setAttribute(QStringLiteral("NOM"), QString::number(nom));
    // The new row goes last under the root element, so after a save names() lists it last.
    m_doc.documentElement().appendChild(e);
    if (why)
        why->clear();
    return true;
}

bool SubstationList::remove(const QString &name)
{
    // Also runs before a load, when the empty document has no match. Only the first matching row
    // is removed.
    QDomElement e = row(name);
    if (e.isNull())
        return false;
    e.parentNode().removeChild(e);
    return true;
}

QByteArray SubstationList::serialize() const
{
    const QString declaration = m_declaration.isEmpty() ? kDefaultDeclaration : m_declaration;
    QTextCodec *codec = codecOfDeclaration(declaration);
    // The declaration always comes first, from m_declaration or the default; this is why
    // writeNodes skips the loaded one.
    QString out = QStringLiteral("<?xml ") + declaration + QStringLiteral("?>\n");
    const QDomDocumentType type = m_doc.doctype();
    // A doctype without a name is dropped. One with a name is written by the DOM itself with
    // indent 1 and made to end in a line feed.
    if (!type.isNull() && !type.name().isEmpty()) {
        QString t;
        QTextStream ts(&t);
        type.save(ts, 1);
        ts.flush();
        out += t;
        if (!out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    // Starting at the first top-level node writes the comments and processing instructions around
    // the root in their own order.
    writeNodes(m_doc.firstChild(), codec, out);
    // Encodes with the same codec that escapeXml checked characters against.
    return codec->fromUnicode(out);
}

bool SubstationList::save(QString *error)
{
    if (!m_loaded) {
        const QString text = QStringLiteral("Список ПС %1 не прочитан; файл не записан.").arg(m_file);
        if (error)
            *error = text;
        return false;
    }
    // The list is written to a temporary file renamed over the old one, so a failed write leaves
    // the old list in place.
    return saveFileAtomic(m_file, serialize(), error);
}

SubstationSums sumSubstations(const QDomDocument &doc)
{
    SubstationSums s;
    // Rows are numbered from 1 in document order for the damaged message.
    const QDomNodeList rows = doc.elementsByTagName(kRow);
    for (int i = 0; i < rows.count(); ++i) {
        const QDomElement e = rows.at(i).toElement();
        auto value = [&](const char *name) { return attrNumber(e, QLatin1String(name), i + 1, &s.damaged); };
        // WO is summed as read; every other component goes through roundHalf(…, 2) first, so each
        // of those sums is built from rounded per-row figures.
        s.wo += value("WO");
        s.wopu += roundHalf(value("WOPU"), 2);
        s.wtr += roundHalf(value("WTR"), 2);
        s.wob += roundHalf(value("WOB"), 2);
        s.wb += roundHalf(value("WB"), 2);
        s.wot += roundHalf(value("WOT"), 2);
        s.wz += roundHalf(value("WZ"), 2);
        s.wbb += roundHalf(value("WBB"), 2);
        s.wsk += roundHalf(value("WSK"), 2);
        s.wupr += roundHalf(value("WUPR"), 2);
    }
    // The last entry is the unrounded total, so an overflow there is caught too. For example, two
    // rows with WO 1e308 sum to infinity and the summary is refused.
    const double all[] = {s.wo, s.wopu, s.wtr, s.wob, s.wb, s.wot, s.wz, s.wbb, s.wsk, s.wupr,
                          s.wo + s.wtr + s.wob + s.wbb + s.wsk + s.wupr};
    for (double x : all)
        if (!std::isfinite(x) && s.damaged.isEmpty())
            s.damaged = QStringLiteral("суммы по ПС выходят за пределы чисел");
    return s;
}

double substationSummaryTotal(const SubstationSums &s)
{
    // Only items 1 to 6 count, since 1.1 and 3.1 to 3.3 are parts of items 1 and 3. Example: wo
    // 10, wtr 2.5, wob 1, wbb 0, wsk 0.25, wupr 0 gives 13.75.
    return roundHalf(s.wo + s.wtr + s.wob + s.wbb + s.wsk + s.wupr, 2);
}

QStringList substationSummaryRows(const SubstationSums &s)
{
    QStringList rows;
    // Each call appends its fixed row opening and then the value rounded and formatted by fixed2
    // through addCell, in report order.
    auto line = [&rows](const char *fragment, double value) {
        rows << QString::fromUtf8(fragment);
        addCell(rows, fixed2(roundHalf(value, 2)));
    };
    rows << QStringLiteral("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>");
    line("<tr><td>1.</td><td>Общеподстанционный</td>", s.wo);
    line("<tr><td>1.1</td><td>В том числе на обогрев помещений ОПУ, РБВ и ЗРУ</td>", s.wopu);
    line("<tr><td>2.</td><td>На обдув и охлаждение трансформаторов</td>", s.wtr);
    line("<tr><td>3.</td><td>На обогрев оборудования, в т.ч.:</td>", s.wob);
    line("<tr><td>3.1</td><td>На обогрев выключателей</td>", s.wb);
    line("<tr><td>3.2</td><td>На обогрев приводов отделителей и короткозамыкателей</td>", s.wot);
    line("<tr><td>3.3</td><td>На обогрев ячеек КРУН</td>", s.wz);
    line("<tr><td>4.</td><td>На обеспечение работы воздушных выключателей и <br> масляных выключателей с "
         "пневманическим приводом</td>",
         s.wbb);
    line("<tr><td>5.</td><td>На вспомогательные устройства и здание СК", s.wsk);
    line("<tr><td>6.</td><td>На систему управления подстанций", s.wupr);
    // The total passed here is already rounded, so rounding it again leaves it unchanged.
    line("<tr><td> </td><td>Всего", substationSummaryTotal(s));
    rows << QStringLiteral("</tr>\n");
    return rows;
}

} // namespace core
