#pragma once
// The two equipment reference-book files ("kat_tr.xml", "kat_lin.xml"):
// reading and writing their rows, and what the modules take from the
// transformer book: its list of type names and the parameter look-up of one
// transformer by nominal voltage and type. No window here: callers show
// their own messages from the status returned.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QIODevice;

namespace core {

// ---- file names, element and attribute names -------------------------------

extern const char *const katTrFileName;  // "kat_tr.xml"
extern const char *const katLinFileName; // "kat_lin.xml"

// Root and row elements of the two books.
extern const char *const katTrRoot;   // "katalog_obm_tr"
extern const char *const katTrRow;    // "Obm_tr"
extern const char *const katLinRoot;  // "katalog_wire"
extern const char *const katLinRow;   // "Wire"

// Row attributes in file (and table column) order.
QStringList katTrAttributes();  // name S R X PX QX Unom
QStringList katLinAttributes(); // name S KL R X B Izol Unom

// ---- the book files ---------------------------------------------------------

struct KatalogRows {
    enum Status {
        Ok,        // read to the end of the document
        NotOpened, // the file could not be opened for reading
        XmlError   // the document broke off: `rows` holds the rows before the fault
    };
    Status status = NotOpened;
    // One entry per row element in document order (at any depth, under any
    // root), each with one value per attribute asked for; an attribute the
    // element lacks reads as "0". Other attributes and elements are ignored.
    QVector<QStringList> rows;
    QString errorText;   // the reader's description (XmlError) or the file error
    qint64 errorLine = 0;
    qint64 errorColumn = 0;
};

KatalogRows readKatalog(const QString &fileName, const QString &rowElement, const QStringList &attrib);
KatalogRows readKatalog(QIODevice *device, const QString &rowElement, const QStringList &attrib);

// The document as the books write it: UTF-8, indent 2, the root with
// `created` ("dd.MM.yyyy hh:mm:ss") and `modeling_authority` ("KVARO"), one
// empty row element per row with the attributes in the order of `attrib`.
// Characters that XML 1.0 cannot carry are left out of the values.
QByteArray katalogDocument(const QString &rootElement, const QString &rowElement, const QStringList &attrib,
                           const QVector<QStringList> &rows, const QDateTime &created);

enum class KatalogWrite {
    Ok,
    NotOpened,  // the file could not be created: nothing was touched
    WriteFailed // writing or renaming failed: the old file is unchanged
};
// Writes the document whole to a temporary file beside `fileName` and renames
// it over the old one. *error gets the system's reason on failure.
KatalogWrite writeKatalog(const QString &fileName, const QString &rootElement, const QString &rowElement,
                          const QStringList &attrib, const QVector<QStringList> &rows,
                          const QDateTime &created, QString *error = nullptr);

// ---- what the modules read from "kat_tr.xml" --------------------------------

enum class ListRead {
    Ok,
    NotOpened, // `matr` stays empty; the modules say nothing about it
    XmlError   // `matr` keeps the values read before the fault
};
// Empties `matr`, then appends the value of attribute `atr` of every start
// element named `token` in document order (duplicates kept; an absent
// attribute gives an empty text). The type list of the transformer modules is
// readAttributeList("kat_tr.xml", "name", "Obm_tr", vlstp).
ListRead readAttributeList(const QString &fileName, const QString &atr, const QString &token, QStringList &matr,
                           QString *xmlError = nullptr);

// A type name with its blanks (U+0020) removed: "TM 630 10" -> "TM63010",
// "TM 1000 10" -> "TM100010", "ТМ 100/10" -> "ТМ100/10". Tabs and other
// white space stay.
QString delProb(const QString &tips);

// The first letter Cyrillic "Т" becomes the Latin "T" and, independently, the
// second letter Cyrillic "М" becomes the Latin "M"; nothing else changes.
QString latinTypeLetters(const QString &name);

// The key under which a type is compared: delProb(latinTypeLetters(name)).
// The same on the row's side and on the book's side, so that a type picked
// from the book's own list is always found.
QString typeKey(const QString &name);

struct TrParams {
    double r = 0;   // R, Ohm
    double pxx = 0; // PX, no-load loss, kW
    int s = 0;      // S, rated power, kVA
};

struct TrLookup {
    enum Status {
        Found,
        NotOpened, // the book file could not be opened
        XmlError,  // the document broke off (even after a match)
        NotFound   // no entry of that nominal voltage and type
    };
    Status status = NotFound;
    TrParams params;     // of the last matching entry in file order (Found)
    int matches = 0;     // how many entries matched
    QString errorText;   // the reader's description (XmlError)
};

// Looks up the transformer of type `tip` at nominal voltage `u` (the row's
// texts). An entry matches when its `Unom` equals `u` exactly (as text) and
// typeKey of its `name` equals typeKey(tip) exactly (case-sensitive). R and
// PX are read as doubles, S as a decimal integer; a missing or unreadable
// value gives 0. The file is read afresh at every call.
TrLookup lookupTransformer(const QString &u, const QString &tip,
                           const QString &fileName = QString::fromLatin1("kat_tr.xml"));
TrLookup lookupTransformer(QIODevice *device, const QString &u, const QString &tip);

// A look-up over one reading of the book: the file is read whole at the first
// call and kept, and every (voltage, type) pair is looked up in it once. A
// calculation makes one for its rows and drops it, so that it reads the book
// once and sees it as it is then. A file that cannot be opened gives
// NotOpened with the system's reason in errorText at every call.
using TrLookupFn = std::function<TrLookup(const QString &u, const QString &tip)>;
TrLookupFn trBookLookup(const QString &fileName = QString::fromLatin1("kat_tr.xml"));

} // namespace core
