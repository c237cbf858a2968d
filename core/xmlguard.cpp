/*
 * Guards the program's XML files and input files. The nesting check is a token pass that counts
 * depth with XmlDepth and puts the device back where it began. readXmlDocument runs that pass
 * before the DOM parser, so a file nested too deep never reaches the parser. openRegularFile,
 * replaceableFile and readInputState tell missing, irregular, oversized and unopenable files apart
 * before anything is read or written. The message builders turn those outcomes into the Russian
 * texts that are shown to the user.
 */
#include "xmlguard.h"

#include "showntext.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>

#include <cerrno>

namespace core {

QString tooDeepText(int maxDepth)
{
    return QStringLiteral("вложенность элементов глубже %1 уровней").arg(maxDepth);
}

QString readerError(const QXmlStreamReader &xml)
{
    return shownText(xml.errorString(), kShownReasonLength);
}

void XmlDepth::track(QXmlStreamReader &xml)
{
    switch (xml.tokenType()) {
    case QXmlStreamReader::StartElement:
        // The depth is counted before the check, so with a limit of 2 the root is 1, a row is 2,
        // and any child of a row (3) raises the error.
        if (++m_depth > m_max)
            xml.raiseError(tooDeepText(m_max));
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    default:
        break;
    }
}

bool checkXmlDepth(QIODevice *device, int maxDepth, QString *error)
{
    const qint64 start = device->pos();
    bool ok = true;
    {
        QXmlStreamReader xml(device);
        XmlDepth depth(maxDepth);
        while (!xml.atEnd()) {
            xml.readNext();
            depth.track(xml);
        }
        if (xml.hasError()) {
            ok = false;
            if (error)
                *error = QStringLiteral("%1 (строка %2, позиция %3)")
                             .arg(readerError(xml))
                             .arg(xml.lineNumber())
                             .arg(xml.columnNumber());
        }
    }
    // The device is put back on failure as well, so a later reader or copy starts from the same
    // position.
    device->seek(start);
    return ok;
}

bool streamRule(QIODevice *device, QString *error)
{
    return checkXmlDepth(device, kTwoLevelDepth, error);
}

XmlRead readXmlDocument(QIODevice *device, QDomDocument &doc, QString *error, int *line, int *column)
{
    if (!checkXmlDepth(device, kTwoLevelDepth, error))
        return XmlRead::Broken;
    // The depth pass has already sought back, so this is the same start position. The parser is
    // then returned there too, for any later read.
    const qint64 start = device->pos();
    QString msg;
    int l = 0, c = 0;
    const bool parsed = doc.setContent(device, &msg, &l, &c);
    device->seek(start);
    if (!parsed) {
        // The parser's own words, which may quote an entity's name.
        if (error)
            *error = shownText(msg, kShownReasonLength);
        if (line)
            *line = l;
        if (column)
            *column = c;
        return XmlRead::Malformed;
    }
    // A parse can succeed without a root element, so an empty root is reported apart from a
    // malformed file.
    if (doc.documentElement().isNull()) {
        if (error)
            *error = QStringLiteral("нет корневого элемента");
        return XmlRead::NoRoot;
    }
    return XmlRead::Ok;
}

bool documentRule(QIODevice *device, QString *error)
{
    QDomDocument doc;
    return readXmlDocument(device, doc, error) == XmlRead::Ok;
}

bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxBytes, QString *reason)
{
    const QFileInfo fi(file.fileName());
    QString why;
    // A missing name leaves the reason empty, so callers can tell it from a refusal. A dangling
    // link is not missing here: it fails the isFile test below.
    if (!fi.exists() && !fi.isSymLink())
        why = QString();
    else if (!fi.isFile())
        why = failureReason(file.fileName(), FileOp::Read, 0);
    else if (maxBytes > 0 && fi.size() > maxBytes)
        why = tooLargeText(fi.size(), maxBytes);
    else if (file.open(mode))
        return true;
    else {
        // errno is read straight after the failed open, before any other call can change it.
        const int err = errno;
        // Write is reported whenever the WriteOnly bit is set, so ReadWrite counts as a write too.
        why = failureReason(file.fileName(), (mode & QIODevice::WriteOnly) ? FileOp::Write : FileOp::Read, err,
                            file.error());
    }
    if (reason)
        *reason = why;
    return false;
}

bool replaceableFile(const QString &name, QString *reason)
{
    const QFileInfo fi(name);
    // QFileInfo::exists follows links, so a link to nothing passes as replaceable, and so does a
    // link to a regular file.
    if (!fi.exists() || fi.isFile())
        return true;
    if (reason)
        *reason = failureReason(name, FileOp::Write, 0);
    return false;
}

InputState readInputState(QFile &file, QString *reason, qint64 maxBytes)
{
    // A dangling link reads as Missing here, not as Unopenable.
    if (!QFileInfo(file.fileName()).exists())
        return InputState::Missing;
    if (!openRegularFile(file, QIODevice::ReadOnly, maxBytes, reason))
        return InputState::Unopenable;
    return InputState::Opened;
}

namespace {

QString tail(const QString &module)
{
    // With no module name the messages end without brackets.
    return module.isEmpty() ? QString() : QStringLiteral(" (") + module + QLatin1Char(')');
}

} // namespace

QString unopenableInputMessage(const QString &fileName, const QString &reason, const QString &module)
{
    return QStringLiteral("Файл исходных данных ") + fileName + QStringLiteral(" не открывается: ") + reason +
           QStringLiteral(".\nФорма заполнена значениями по умолчанию, файл оставлен без изменений") + tail(module);
}

QString damagedInputMessage(const QString &fileName, const QString &reason, const QString &module)
{
    return QStringLiteral("Файл исходных данных ") + fileName + QStringLiteral(" поврежден: ") + reason +
           QStringLiteral(".\nПоказано то, что прочитано до ошибки; файл оставлен без изменений") + tail(module);
}

QString keepDamagedQuestion(const QString &fileName)
{
    return QStringLiteral("Файл исходных данных ") + fileName +
           QStringLiteral(" не был прочитан полностью (поврежден или не открывается).\n"
                          "Заменить его данными, показанными на экране?");
}

} // namespace core
