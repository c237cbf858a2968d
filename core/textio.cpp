#include "textio.h"

#include "fileerror.h"
#include "xmlguard.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCodec>
#include <QVector>

#include <cerrno>

namespace core {

QString escapeAttr(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        // A reader turns raw tabs and line breaks of a value into blanks;
        // as references they come back unchanged.
        case '\t': out += QLatin1String("&#9;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default:
            // Other control characters are not allowed in XML at all.
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out;
}

static QTextCodec *cp1251()
{
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1251");
    return codec;
}

// A character the code page lacks is written as a numeric character
// reference, so that it survives the round trip through the XML reader. The
// fixed pieces of the lines are all representable; only values can hold such
// characters, and there a reference is valid XML.
static QByteArray encodeLine(QTextCodec *codec, const QString &line)
{
    if (codec->canEncode(line))
        return codec->fromUnicode(line);
    QByteArray out;
    const QVector<uint> points = line.toUcs4();
    for (const uint cp : points) {
        const QString one = QString::fromUcs4(&cp, 1);
        if (cp != 0xFFFD && codec->canEncode(one))
            out += codec->fromUnicode(one);
        else
            out += "&#" + QByteArray::number(cp) + ';';
    }
    return out;
}

QByteArray cp1251Lines(const QStringList &lines)
{
    QTextCodec *codec = cp1251();
    QByteArray out;
    for (const QString &line : lines) {
        out += encodeLine(codec, line);
        out += "\r\n";
    }
    return out;
}

bool saveFileAtomic(const QString &name, const QByteArray &bytes, QString *error)
{
    // A pipe or a device in its place is never replaced by a file (nor
    // written into through a link).
    if (!replaceableFile(name, error))
        return false;
    QSaveFile file(name);
    auto fail = [&](int err) {
        if (error)
            *error = failureReason(name, FileOp::Write, err, file.error());
        return false;
    };
    // Unbuffered, so that a short write (a full disk, a size limit) shows in
    // write()'s count: a buffered QSaveFile would commit the cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(errno);
    const qint64 written = file.write(bytes);
    const int writeErr = errno;
    if (written != bytes.size() || file.size() != bytes.size()) {
        // The temporary file goes, the old file stays.
        fail(written < 0 || written != bytes.size() ? writeErr : 0);
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit())
        return fail(errno);
    return true;
}

bool readRest(QFile &file, QByteArray *bytes, QString *reason)
{
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int err = errno;
        if (reason)
            *reason = failureReason(file.fileName(), FileOp::Read, err, file.error());
        return false;
    }
    file.close();
    return true;
}

Backup copyBackup(const QString &source, const QString &backup, QString *error)
{
    QFile src(source);
    QString reason;
    switch (readInputState(src, &reason)) {
    case InputState::Missing:
        return Backup::NoSource;
    case InputState::Unopenable:
        if (error)
            *error = reason;
        return Backup::Failed;
    case InputState::Opened:
        break;
    }
    QByteArray bytes;
    if (!readRest(src, &bytes, error))
        return Backup::Failed;
    if (!saveFileAtomic(backup, bytes, error))
        return Backup::Failed;
    return Backup::Copied;
}

} // namespace core
