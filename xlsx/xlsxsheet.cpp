// The sheet cells: a worksheet part read into its cell model and written
// back from it, and the Document's cell operations.
#include "xlsxdocument_p.h"
#include "xlsxutil.h"

#include <QLocale>

#include <cmath>

namespace QXlsx {

using namespace detail;

namespace {

// Position rank of the children of <worksheet>, used to insert a missing one.
int worksheetRank(const QString &n)
{
    // Names not in this list rank 1000, after every listed name.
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
    return 1000;
}

QString numberText(double v)
{
    // FloatingPointShortest gives the shortest text that reads back as the same double, so 0.1 is
    // written as "0.1" rather than a 17-digit form.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString floatText(float v)
{
    // The lowest precision whose text reads back as the same float wins; for 0.1f, precision 6
    // gives "0.1", which reads back equal, so "0.1" is returned.
    for (int prec = 6; prec <= 9; ++prec) {
        const QString s = QString::number(double(v), 'g', prec);
        if (s.toFloat() == v)
            return s;
    }
    // Reached when no precision from 6 to 9 reads back equal, as for NaN, where the comparison
    // never holds.
    return QString::number(double(v), 'g', 9);
}

} // namespace

bool Document::Private::parseWorksheet(Sheet &sh, const QByteArray &data)
{
    // Reading from the decoded QString makes characterOffset an index into s, so tags and raw
    // elements can be sliced out of s by offset.
    const QString s = QString::fromUtf8(data);
    QXmlStreamReader r(s);
    qint64 off = 0;
    // depth is 0 outside the root and 1 inside it; every child element is consumed whole by its
    // branch below, so the only end tag this loop sees is the root's.
    int depth = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        off = r.characterOffset();
        if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 0)
                sh.rootEnd = tagText(s, off);
            continue;
        }
        // Characters, comments and processing instructions between children are dropped.
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (depth == 0) {
            // A root other than worksheet fails the whole parse.
            if (r.name() != QLatin1String("worksheet"))
                return false;
            // The root's prefix is kept so every tag written later uses the same prefix as the
            // file.
            sh.pfx = prefixOf(r);
            sh.rootStart = tagText(s, off);
            // A self-closed root has no children; its start tag is turned into an open tag and a
            // matching end tag is built, so writing can put sheetData between them.
            if (selfClosed(s, off)) {
                sh.rootStart.chop(2);
                sh.rootStart += QLatin1Char('>');
                sh.rootEnd = QStringLiteral("</") + sh.pfx + QStringLiteral("worksheet>");
                // The reader reports an end element even for a self-closed tag; it is read here
                // before leaving the loop.
                r.readNext();
                break;
            }
            ++depth;
            continue;
        }
        // a child of <worksheet>
        const QString name = r.name().toString();
        // start is where the child's tag begins in s; raw slices of elements that are not modelled
        // begin here.
        const int start = tagStart(s, off);
        if (name == QLatin1String("sheetData")) {
            // A row without an r attribute takes the number after the previous row.
            int lastRow = 0;
            while (!r.atEnd()) {
                const auto tt = r.readNext();
                if (tt == QXmlStreamReader::EndElement && r.name() == QLatin1String("sheetData"))
                    break;
                if (tt != QXmlStreamReader::StartElement || r.name() != QLatin1String("row"))
                    continue;
                const QXmlStreamAttributes ra = r.attributes();
                int rowNo = ra.hasAttribute(QLatin1String("r")) ? ra.value(QLatin1String("r")).toInt() : lastRow + 1;
                // A missing or non-numeric r that gives 0, or a row past 1048576, fails the whole
                // parse.
                if (rowNo < 1 || rowNo > 1048576)
                    return false;
                lastRow = rowNo;
                // operator[] creates the row or reuses it, so a repeated row number adds to the
                // same Row and its attributes are replaced.
                Row &row = sh.rows[rowNo];
                // r is written back from the map key and spans is dropped; the other attributes
                // are kept as text.
                row.attrs = rawAttributes(r, {"r", "spans"});
                int lastCol = 0;
                while (!r.atEnd()) {
                    const auto ct = r.readNext();
                    if (ct == QXmlStreamReader::EndElement && r.name() == QLatin1String("row"))
                        break;
                    if (ct != QXmlStreamReader::StartElement)
                        continue;
                    // Row children other than c are skipped whole.
                    if (r.name() != QLatin1String("c")) {
                        r.skipCurrentElement();
                        continue;
                    }
                    const QXmlStreamAttributes ca = r.attributes();
                    // A cell without r is placed in this row at the column after the previous
                    // cell.
                    int cr = rowNo, cc = lastCol + 1;
                    // A cell reference that does not parse fails the whole parse.
                    if (ca.hasAttribute(QLatin1String("r"))
                        && !parseCellRef(ca.value(QLatin1String("r")).toString(), &cr, &cc))
                        return false;
                    lastCol = cc;
                    Cell cell;
                    // Each cell starts as Raw, keeping its content verbatim, and is narrowed to
                    // Empty or Number below.
                    cell.kind = Cell::Raw;
                    if (ca.hasAttribute(QLatin1String("s")))
                        cell.style = ca.value(QLatin1String("s")).toInt();
                    cell.rawType = ca.value(QLatin1String("t")).toString();
                    cell.rawAttrs = rawAttributes(r, {"r", "s", "t"});
                    // cOff is the offset just past the c start tag, where its inner content
                    // begins.
                    const qint64 cOff = r.characterOffset();
                    const bool empty = selfClosed(s, cOff);
                    int level = 1;
                    // Reads to the matching end of the c element, counting nested elements; for a
                    // self-closed c the first end element read ends the loop.
                    while (!r.atEnd() && level > 0) {
                        const auto it = r.readNext();
                        if (it == QXmlStreamReader::StartElement)
                            ++level;
                        else if (it == QXmlStreamReader::EndElement)
                            --level;
                    }
                    if (!empty) {
                        const qint64 endOff = r.characterOffset();
                        // The inner XML from after the start tag to the start of the end tag is
                        // kept, for example "<v>5</v>" for a plain number cell.
                        const int innerEnd = tagStart(s, endOff);
                        cell.text = s.mid(int(cOff), innerEnd - int(cOff));
                    }
                    // A cell with no content, no type and no extra attributes becomes Empty; its
                    // style, if any, is kept.
                    if (cell.text.isEmpty() && cell.rawAttrs.isEmpty() && cell.rawType.isEmpty()) {
                        cell.kind = Cell::Empty;
                    } else if (cell.rawAttrs.isEmpty() && (cell.rawType.isEmpty() || cell.rawType == QLatin1String("n"))) {
                        // a plain number cell: keep the number, not its text
                        const int open = 3 + sh.pfx.size();
                        const QString &t = cell.text;
                        // With no prefix, open is 3 and "<v>12.5</v>" has size 11, which is more
                        // than 7; mid(3, 11 - 7) gives "12.5", since the end tag is one character
                        // longer than the start tag.
                        if (t.size() > 2 * open + 1 && t.startsWith(QLatin1Char('<') + sh.pfx + QLatin1String("v>"))
                            && t.endsWith(QLatin1String("</") + sh.pfx + QLatin1String("v>"))) {
                            bool ok = false;
                            const double v = t.midRef(open, t.size() - 2 * open - 1).toDouble(&ok);
                            // A value that does not parse or is not finite leaves the cell Raw, so
                            // its text is written back unchanged.
                            if (ok && std::isfinite(v)) {
                                cell.kind = Cell::Number;
                                cell.num = v;
                                cell.text.clear();
                                cell.rawType.clear();
                            }
                        }
                    }
                    // A cell whose r names another row is filed under that row, which is created
                    // if needed.
                    if (cr == rowNo)
                        sh.rows[rowNo].cells[cc] = cell;
                    else
                        sh.rows[cr].cells[cc] = cell;
                }
            }
            // sheetData is recorded with no raw text; writeWorksheet rebuilds it from rows.
            sh.children.append({name, QString()});
        } else if (name == QLatin1String("mergeCells")) {
            while (!r.atEnd()) {
                const auto tt = r.readNext();
                if (tt == QXmlStreamReader::EndElement && r.name() == QLatin1String("mergeCells"))
                    break;
                if (tt == QXmlStreamReader::StartElement && r.name() == QLatin1String("mergeCell")) {
                    const CellRange cr(r.attributes().value(QLatin1String("ref")).toString());
                    // Merge references that do not form a valid range are dropped.
                    if (cr.isValid())
                        sh.merges.append(cr);
                }
            }
            sh.children.append({name, QString()});
        } else if (name == QLatin1String("dimension")) {
            // The dimension is dropped here and recomputed from the cells on write.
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
                        // Entries with min below 1 or max below min are left out of the model but
                        // stay in the raw text.
                        if (c.min >= 1 && c.max >= c.min)
                            sh.cols.append(c);
                    }
                }
                // e is the offset just past the cols end tag, so the slice covers the whole
                // element.
                const qint64 e = r.characterOffset();
                sh.children.append({name, s.mid(int(colsStart), int(e - colsStart))});
            } else {
                // Any other child is kept verbatim, from its start tag to the end of its end tag.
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
    // A worksheet without sheetData gets one at its ranked place, so writing always emits a
    // sheetData element.
    if (findElem(sh.children, QStringLiteral("sheetData")) < 0)
        insertByRank(sh.children, {QStringLiteral("sheetData"), QString()}, worksheetRank);
    return true;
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
        // A Bool cell keeps its value in num, as 1 or 0.
        return QVariant(c.num != 0);
    case Cell::Raw:
        break;
    }
    // a cell as the file held it
    QXmlStreamReader r(QStringLiteral("<c>") + c.text + QStringLiteral("</c>"));
    r.setNamespaceProcessing(false);
    // Strips any prefix, so x:v and v both compare as v.
    auto local = [&r]() {
        const QStringRef n = r.name();
        const int colon = n.lastIndexOf(QLatin1Char(':'));
        return colon < 0 ? n : n.mid(colon + 1);
    };
    QString v;
    bool hasV = false;
    QString inl;
    bool hasIs = false;
    // depth 1 is the wrapper, depth 2 the cell's children; readElementText and skipCurrentElement
    // consume the end tag, so depth is decremented by hand after them.
    int depth = 0;
    bool inIs = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2 && local() == QLatin1String("v")) {
                v = r.readElementText();
                hasV = true;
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
    // inlineStr uses the is text; without an is element the result is an invalid QVariant.
    if (type == QLatin1String("inlineStr"))
        return hasIs ? QVariant(decodeCellText(inl)) : QVariant();
    // Every other type needs a v element; a cell with only a formula and no v reads as invalid.
    if (!hasV)
        return QVariant();
    // s holds an index into sst; text that is not an integer or an index outside sst gives an
    // invalid QVariant.
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = v.trimmed().toInt(&ok);
        return ok && i >= 0 && i < sst.size() ? QVariant(sst.at(i)) : QVariant();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return QVariant(decodeCellText(v));
    if (type == QLatin1String("b"))
        return QVariant(v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true"));
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    // Untyped and other types read as a number, or as the v text when it does not parse as one.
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
    // About 48 characters per cell plus 4096 are reserved, capped at 200000000 so the int cast
    // cannot overflow.
    out.reserve(int(qMin<size_t>(cellCount * 48 + 4096, 200000000)));
    out += QLatin1String(kXmlDecl);
    out += sh.rootStart;
    // the used range
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    // rows and cells are ordered maps, so begin and rbegin give the lowest and highest column of
    // each row and the first nonempty row is the lowest; minR stays 0 when no row has cells.
    for (const auto &r : sh.rows) {
        if (r.second.cells.empty())
            continue;
        const int c0 = r.second.cells.begin()->first, c1 = r.second.cells.rbegin()->first;
        if (minR == 0)
            minR = r.first;
        maxR = r.first;
        minC = minC == 0 ? c0 : qMin(minC, c0);
        maxC = qMax(maxC, c1);
    }
    // The copy gets dimension, and mergeCells or cols when they are needed but absent, each at its
    // ranked place, without changing the sheet.
    QList<Elem> children = sh.children;
    if (findElem(children, QStringLiteral("dimension")) < 0)
        insertByRank(children, {QStringLiteral("dimension"), QString()}, worksheetRank);
    if (!sh.merges.isEmpty() && findElem(children, QStringLiteral("mergeCells")) < 0)
        insertByRank(children, {QStringLiteral("mergeCells"), QString()}, worksheetRank);
    if (sh.colsDirty && !sh.cols.isEmpty() && findElem(children, QStringLiteral("cols")) < 0)
        insertByRank(children, {QStringLiteral("cols"), QString()}, worksheetRank);

    for (const Elem &e : children) {
        if (e.name == QLatin1String("dimension")) {
            out += QLatin1Char('<') + p + QStringLiteral("dimension ref=\"");
            // A sheet with no cells gets A1 as its dimension.
            out += minR == 0 ? QStringLiteral("A1") : CellRange(minR, minC, maxR, maxC).toString();
            out += QStringLiteral("\"/>");
        } else if (e.name == QLatin1String("cols") && sh.colsDirty) {
            // An empty model writes no cols element at all.
            if (sh.cols.isEmpty())
                continue;
            out += QLatin1Char('<') + p + QStringLiteral("cols>");
            for (const Col &c : sh.cols)
                out += QStringLiteral("<%1col min=\"%2\" max=\"%3\"%4/>").arg(p).arg(c.min).arg(c.max).arg(c.attrs);
            out += QStringLiteral("</") + p + QStringLiteral("cols>");
        } else if (e.name == QLatin1String("mergeCells")) {
            // With no merges the element is left out, even if the file had one.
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
                // Rows with neither cells nor attributes are left out; a row with attributes but
                // no cells, such as one whose height was set, is written self-closed.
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
                    // A negative style means no s attribute.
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
                        out += QStringLiteral(" t=\"inlineStr\">");
                        out += isOpen;
                        const QString enc = encodeCellText(c.text);
                        // needsPreserve decides, from the encoded text, whether
                        // xml:space="preserve" is added to the t tag.
                        if (needsPreserve(enc))
                            out += QStringLiteral(" xml:space=\"preserve\"");
                        out += QLatin1Char('>');
                        appendEscaped(out, enc, false);
                        out += isClose;
                        out += cClose;
                        break;
                    }
                    case Cell::Raw:
                        // A Raw cell gets back its type, its other attributes and its inner XML
                        // verbatim, as parseWorksheet read them.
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
            // Elements that are not modelled are written from their raw text, in their place in
            // the list.
            out += e.raw;
        }
    }
    out += sh.rootEnd;
    return out.toUtf8();
}

bool Document::write(int row, int column, const QVariant &value, const Format &format)
{
    if (writeValue(row, column, value, format))
        return true;
    // Only the first refused cell is recorded; later failures leave it as it is.
    if (d->refusedCell.isEmpty()) {
        // A position below 1 cannot form a cell reference, so it is shown as, for example, "R0C3"
        // for row 0 and column 3.
        d->refusedCell = row >= 1 && column >= 1 ? detail::cellRef(row, column)
                                                 : QStringLiteral("R%1C%2").arg(row).arg(column);
        // The refused value is kept to at most 40 characters.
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
    // Rows run from 1 to 1048576 and columns from 1 to 16384; anything outside is refused.
    if (row < 1 || row > 1048576 || column < 1 || column > 16384)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    Cell cell;
    switch (int(value.type())) {
    // An invalid QVariant leaves a default Cell, which clears the value at that position.
    case QVariant::Invalid:
        break;
    case QVariant::String: {
        const QString s = value.toString();
        // Text longer than 32767 characters is refused.
        if (s.size() > 32767)
            return false; // longer than a spreadsheet cell can hold
        // An empty string also leaves a default Cell.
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
        // A float is first turned into its shortest decimal text, so 0.1f is stored as 0.1 and not
        // as 0.100000001490116.
        if (int(value.type()) == QMetaType::Float) {
            // the decimal text a float shows, not its binary tail
            v = floatText(value.value<float>()).toDouble();
        }
        // Infinity and NaN are refused.
        if (!std::isfinite(v))
            return false;
        cell.kind = Cell::Number;
        cell.num = v;
        break;
    }
    default:
        // Any other type that converts to QString is stored as text; the rest are refused.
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
    // -2 marks that no format was given.
    const int style = format.isValid() ? d->styleFor(format) : -2;
    Row &r = sh->rows[row];
    auto it = r.cells.find(column);
    // A new cell with no format, or with a negative result from styleFor, gets -1 for no style; an
    // existing cell keeps its old style in that case.
    if (it == r.cells.end()) {
        cell.style = style >= 0 ? style : -1;
        r.cells.emplace(column, std::move(cell));
    } else {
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
    // An invalid range or one covering a single cell is refused.
    if (!range.isValid() || (range.firstRow() == range.lastRow() && range.firstColumn() == range.lastColumn()))
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    // A range that overlaps any existing merge is refused, so merges never overlap.
    for (const CellRange &m : sh->merges)
        if (m.intersects(range))
            return false;
    sh->merges.append(range);
    sh->dirty = true;
    // The format is applied to each cell of the range, creating the ones that are missing; merging
    // A1:C2 sets the style on six cells.
    if (format.isValid()) {
        const int style = d->styleFor(format);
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
    // Only a range equal to a stored merge is removed; a range that overlaps one without matching
    // it returns false.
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
    // Walks from the highest row down; rows that only have attributes, such as a set height, do
    // not count.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

bool Document::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    // Widths from 0 to 255 are accepted; !(width >= 0) also refuses NaN.
    if (firstColumn < 1 || lastColumn < firstColumn || lastColumn > 16384 || !(width >= 0) || width > 255)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    QVector<Col> out;
    QString keep; // attributes of an entry that the new range cuts, less the width
    // Entries overlapping the new range are cut around it: an entry for columns 1 to 10 with a new
    // range 4 to 6 leaves entries 1 to 3 and 7 to 10, and the new 4 to 6 entry takes the width.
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
        // The new entry keeps the other attributes of the first overlapped entry, with its width
        // and customWidth removed.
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
    // Entries are kept sorted by their first column.
    std::sort(out.begin(), out.end(), [](const Col &a, const Col &b) { return a.min < b.min; });
    sh->cols = out;
    // colsDirty makes writeWorksheet rebuild cols from this model.
    sh->colsDirty = true;
    sh->dirty = true;
    return true;
}

bool Document::setRowHeight(int row, double height)
{
    // Heights from 0 to 409 are accepted; !(height >= 0) also refuses NaN.
    if (row < 1 || row > 1048576 || !(height >= 0) || height > 409)
        return false;
    Sheet *sh = d->currentSheet(true);
    if (!sh || !sh->worksheet)
        return false;
    Row &r = sh->rows[row];
    // Any earlier height is removed before the new one is appended, so the row carries one ht
    // attribute.
    r.attrs.remove(QRegExp(QStringLiteral(" (ht|customHeight)=\"[^\"]*\"")));
    r.attrs += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(numberText(height));
    sh->dirty = true;
    return true;
}

} // namespace QXlsx
