#pragma once
// Guards for the files the program reads and then may write back.
//
// Nesting: every XML file of the program has a known shape, a root and its
// rows (or its module elements): two levels. A file nested deeper is refused
// before any document is built from it, so that neither Qt's DOM nor a writer
// ever walks an unbounded depth. Streaming readers call XmlDepth::track after
// each token; DOM readers read through readXmlDocument, which runs
// checkXmlDepth over the file first. Either way the refusal is an ordinary
// XML read error, reported with the reader's own message.
//
// Rules: a template is checked by the rule of the reader of the file made
// from it (XmlRule), the same function that reader calls, so that the check
// accepts exactly what the reader accepts.
//
// Input files: readInputState tells a missing input file (the module starts
// from its default) from one that exists but cannot be opened (a folder of
// that name, no permission). A module that could not read its input file
// whole (unopenable or damaged) reports it when opening and asks with
// keepDamagedQuestion before it ever writes over that file.
#include "fileerror.h"

#include <QFile>
#include <QString>

class QDomDocument;
class QIODevice;
class QXmlStreamReader;

namespace core {

// Root = level 1, its rows or elements = level 2.
constexpr int kTwoLevelDepth = 2;

class XmlDepth
{
public:
    explicit XmlDepth(int maxDepth = kTwoLevelDepth) : m_max(maxDepth) {}
    // Call with the token just read. A start element deeper than the limit
    // raises the reader's error: hasError() and atEnd() are true afterwards.
    void track(QXmlStreamReader &xml);

private:
    int m_max;
    int m_depth = 0;
};

// Reads `device` to its end as a token stream. False when the stream breaks
// off or an element lies deeper than maxDepth, with the reason, its line and
// column in *error. The device is put back at its start.
bool checkXmlDepth(QIODevice *device, int maxDepth = kTwoLevelDepth, QString *error = nullptr);

// The reason text of a too deep file, as XmlDepth raises it.
QString tooDeepText(int maxDepth);

// Whether a reader takes the whole of `device` (put back at its start);
// *error gets why not.
using XmlRule = bool (*)(QIODevice *device, QString *error);
// The rule of the streaming readers: checkXmlDepth with a root and its rows.
bool streamRule(QIODevice *device, QString *error);

enum class XmlRead {
    Ok,
    Broken,    // the token pass stopped (checkXmlDepth): *error has its reason and place
    Malformed, // the document parser refused it: *error, *line, *column are the parser's
    NoRoot     // no root element
};
// Reads the whole of `device` into `doc`, as every reader that builds a
// document does: checkXmlDepth with a root and its rows first, then the
// document parser, which refuses more than the token pass (an attribute name
// or a processing instruction's target with a character no XML name holds).
XmlRead readXmlDocument(QIODevice *device, QDomDocument &doc, QString *error, int *line = nullptr,
                        int *column = nullptr);
// The rule of those readers: readXmlDocument gives Ok.
bool documentRule(QIODevice *device, QString *error);

// The reader's description of its error as a message may show it: it can
// quote a name or a character from the file, so it goes through shownText.
QString readerError(const QXmlStreamReader &xml);

// Largest reference book or type list read (a book of some thousand rows is
// well below a megabyte).
constexpr qint64 kBookSizeLimit = qint64(32) * 1024 * 1024;
// Largest results file, substation list and auxiliary-needs form read, and
// largest template they are made from (each holds a few kilobytes).
constexpr qint64 kXmlFileSizeLimit = kBookSizeLimit;

// Opens `file` for reading only when its name is a regular file (a link to one
// is followed) of at most maxBytes (0: any size). Anything else (a pipe, a
// device, a folder, a file too large) is never opened, so that no reader
// blocks on it or reads it without end: false with the reason in *reason.
// A missing file: false, the reason empty.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxBytes = 0, QString *reason = nullptr);
// Whether a file may be put in place of `name`: nothing there (a link to
// nothing included), or a regular file (a link to one is followed). *reason
// says why not.
bool replaceableFile(const QString &name, QString *reason = nullptr);

enum class InputState {
    Missing,    // no such file: the module starts from its defaults
    Opened,     // the file is open for reading
    Unopenable  // it exists but cannot be read (a folder, no permission)
};
// Opens `file` for reading (a file above maxBytes, when given, is Unopenable).
// *reason gets the reason when Unopenable.
InputState readInputState(QFile &file, QString *reason = nullptr, qint64 maxBytes = 0);

// "Файл исходных данных <name> не открывается: <reason>. ..." (with the
// module's name in brackets when given).
QString unopenableInputMessage(const QString &fileName, const QString &reason, const QString &module = QString());
// "Файл исходных данных <name> поврежден: <reason>. ..."
QString damagedInputMessage(const QString &fileName, const QString &reason, const QString &module = QString());
// The question before an input file that was not read whole is replaced.
QString keepDamagedQuestion(const QString &fileName);

} // namespace core
