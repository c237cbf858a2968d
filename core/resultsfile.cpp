/*
 * Reads and writes the results XML file, where each module keeps its numbers as attributes of one
 * element under the root. Reading goes through parseResultsFrom, which builds the document with
 * readXmlDocument and rejects any attribute of the root's child elements that is a number outside
 * double range. parseResults, loadResults and readResults wrap it for a file, and resultsRule
 * wraps it for copyTemplate's check of the template. wrAtribRez loads the whole file, changes one
 * element and saves through saveFileAtomic, so a failed load or write leaves the old file in
 * place.
 */
#include "resultsfile.h"

#include "numbers.h"
#include "showntext.h"
#include "templatecopy.h"
#include "textio.h"
#include "xmlguard.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextStream>
#include <cmath>

namespace core {

namespace {

// Copied by copyRez when a results file is absent, with resultsRule passed as the check of its
// content.
const char *const resultsTemplate = "rezEmpty.xml";

QString notFiniteText(const QString &element, const QString &name)
{
    // Both names pass through shownText; the attribute comes first in the message, then the
    // element.
    return QStringLiteral("значение %1 элемента %2 не является конечным числом")
        .arg(shownText(name), shownText(element));
}

// Parses the whole results file. False with the reason when it is missing,
// unreadable or not well-formed.
bool loadResults(const QString &flRez, QDomDocument &doc, QString *error)
{
    // Merges the three failure kinds into false; readResults still tells a missing file apart by
    // checking existence itself.
    return parseResults(flRez, doc, error) == RezLoad::Ok;
}

} // namespace

RezLoad parseResults(const QString &flRez, QDomDocument &doc, QString *error)
{
    QFile file(flRez);
    // Checking existence before opening makes a missing file Missing rather than Unreadable for
    // callers of parseResults.
    if (!file.exists()) {
        if (error)
            *error = failureText(FileFailure::NotFound);
        return RezLoad::Missing;
    }
    // kXmlFileSizeLimit is passed as the size limit; on refusal, the reason comes from
    // openRegularFile.
    if (!openRegularFile(file, QIODevice::ReadOnly, kXmlFileSizeLimit, error))
        return RezLoad::Unreadable;
    return parseResultsFrom(&file, doc, error) ? RezLoad::Ok : RezLoad::Malformed;
}

bool parseResultsFrom(QIODevice *device, QDomDocument &doc, QString *error)
{
    // A root and its module elements: nothing deeper is built into a DOM.
    QString msg;
    int line = 0, column = 0;
    switch (readXmlDocument(device, doc, &msg, &line, &column)) {
    case XmlRead::Ok:
        break;
    case XmlRead::Malformed:
        // The position is added only for Malformed, as in "... (строка 3, позиция 14)"; Broken and
        // NoRoot pass the reader's message unchanged.
        msg = QStringLiteral("%1 (строка %2, позиция %3)").arg(msg).arg(line).arg(column);
        Q_FALLTHROUGH();
    case XmlRead::Broken:
    case XmlRead::NoRoot:
        if (error)
            *error = msg;
        return false;
    }
    // A value that is a number beyond the range of a double cannot be a
    // result: the file is damaged.
    const QDomElement root = doc.documentElement();
    // Only the attributes of the root's direct child elements are checked; the root's own
    // attributes and any text are not.
    for (QDomElement el = root.firstChildElement(); !el.isNull(); el = el.nextSiblingElement()) {
        const QDomNamedNodeMap attrs = el.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            // Only NotFinite fails the file; a text that is not a number passes here and later
            // reads as 0 in rdAtribRez.
            if (readNumber(a.value(), nullptr) == NumberText::NotFinite) {
                if (error)
                    *error = notFiniteText(el.tagName(), a.name());
                // Stops at the first bad attribute, so *error names a single value.
                return false;
            }
        }
    }
    return true;
}

bool resultsRule(QIODevice *device, QString *error)
{
    // The parsed document is discarded; only the result matters as a rule.
    QDomDocument doc;
    return parseResultsFrom(device, doc, error);
}

QString resultsFileName(int nom)
{
    return QStringLiteral("rez") + QString::number(nom) + QStringLiteral(".xml");
}

QString resultsArchiveName(int nom, int god, int tper)
{
    return QStringLiteral("rez%1_%2.%3.xml").arg(nom).arg(god).arg(tper);
}

int copyRez(const QString &flRez, QString *reason)
{
    // An existing file is not checked here: a damaged one still counts as present and returns 0.
    if (QFile::exists(flRez))
        return 0;
    const QString tpl = QString::fromLatin1(resultsTemplate);
    QString why;
    const TemplateCopy r = copyTemplate(tpl, flRez, TemplateKind::Xml, &why, resultsRule);
    if (r == TemplateCopy::Copied)
        return 0;
    // *reason is set only on failure; on success it is left untouched.
    if (reason)
        *reason = templateCopyText(r, tpl, flRez, why);
    return 1;
}

RezWrite wrAtribRez(const QString &flRez, const QString &element, const QStringList &names,
                    const QVector<double> &values, int prNull, QString *error)
{
    QDomDocument doc;
    // A file that does not load is not replaced, so a damaged results file is never overwritten
    // with a nearly empty one.
    if (!loadResults(flRez, doc, error))
        return RezWrite::Unreadable;

    QDomElement root = doc.documentElement();
    // firstChildElement takes the first element with this tag; later duplicates are neither read
    // nor written.
    QDomElement el = root.firstChildElement(element);
    if (el.isNull()) {
        // A results file without this module's element gets one, so that the
        // results are not lost.
        el = doc.createElement(element);
        root.appendChild(el);
    }
    for (int i = 0; i < names.size(); ++i)
        el.setAttribute(names.at(i), prNull != 0 ? fixed2(values.value(i)) : QStringLiteral("0"));

    QByteArray bytes;
    {
        QTextStream out(&bytes, QIODevice::WriteOnly);
        out.setCodec(QTextCodec::codecForName("UTF-8"));
        // EncodingFromTextStream makes any XML declaration match the stream's UTF-8 codec;
        // flushing inside the block leaves bytes complete before the save.
        doc.save(out, 5, QDomNode::EncodingFromTextStream);
        out.flush();
    }
    return saveFileAtomic(flRez, bytes, error) ? RezWrite::Ok : RezWrite::WriteFailed;
}

bool rdAtribRez(const QString &element, const QDomElement &root, const QStringList &names, QVector<double> &values,
                RoundFn round2, QString *error)
{
    // A null round2 falls back to roundHalf, so callers may pass nullptr.
    if (!round2)
        round2 = roundHalf;
    values.clear();
    values.reserve(names.size());
    const QDomElement el = root.isNull() ? QDomElement() : root.firstChildElement(element);
    bool finite = true;
    for (const QString &name : names) {
        double v = 0.0;
        // A missing element makes every name NotNumber, and so 0.
        const NumberText kind = el.isNull() ? NumberText::NotNumber : readNumber(el.attribute(name), &v);
        if (kind != NumberText::Number)
            v = 0.0;
        // Only the first non-finite value sets *error; later ones still read as 0 but leave the
        // message alone.
        if (kind == NumberText::NotFinite && finite) {
            finite = false;
            if (error)
                *error = notFiniteText(element, name);
        }
        // Every value, zeroed ones included, is rounded and appended, so values ends with exactly
        // names.size() entries.
        values.append(round2(v, 2));
    }
    return finite;
}

QVector<double> readResults(const QString &flRez, const QString &element, const QStringList &names, RoundFn round2,
                            QString *error)
{
    QDomDocument doc;
    QVector<double> values;
    QString why;
    if (!loadResults(flRez, doc, &why)) {
        // values is still empty here, so fill gives names.size() zeros.
        values.fill(0.0, names.size());
        // Missing reads as zeros; a file that is there but broken is reported.
        if (error && QFileInfo::exists(flRez))
            *error = why;
        return values;
    }
    // The return value is ignored: a non-finite value shows only through *error and its zero.
    rdAtribRez(element, doc.documentElement(), names, values, round2, error);
    return values;
}

QString rezWriteMessage(const QString &flRez, const QString &sourceWord, RezWrite r, const QString &error)
{
    // A reason, when given, goes on its own line between the main sentence and the closing one.
    const QString reason = error.isEmpty() ? QString() : QStringLiteral("\n") + error;
    switch (r) {
    case RezWrite::Ok:
        return QString();
    case RezWrite::Unreadable:
        return QStringLiteral("Файл результатов ") + flRez +
               QStringLiteral(" не читается или поврежден, результаты не записаны в ") + sourceWord + reason +
               QStringLiteral("\nФайл оставлен без изменений.");
    case RezWrite::WriteFailed:
        return QStringLiteral("Невозможно записать файл ") + flRez + QStringLiteral(" в ") + sourceWord + reason +
               QStringLiteral("\nПрежний файл результатов не изменен.");
    }
    return QString();
}

QString damagedResultsMessage(const QString &flRez, const QString &reason)
{
    return QStringLiteral("Файл результатов ") + flRez + QStringLiteral(" поврежден: ") + reason +
           QStringLiteral("\nФайл оставлен без изменений.");
}

} // namespace core
