#pragma once
// The substation list file "sneps" + N + ".xml": one ROW per substation with
// its name (NAZV), the 41 inputs of the auxiliary-needs form and its eleven
// normative components, all attribute names in capitals. Written whole in
// windows-1251 with an indent of 1, then renamed over the old file.
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

QString substationListName(int nom); // "sneps3.xml"
extern const char *const substationTemplate; // "rezPsEmpty.xml"
QStringList sneInputAttrs();     // the 41 input attributes, in file order
QStringList sneResultAttrs();    // WO WOPU WTR WB WOT WZ WOB WBB WSK WUPR SNESR

class SubstationList
{
public:
    explicit SubstationList(const QString &fileName);

    // Copies the template when the file is missing; false when that fails.
    bool ensureExists();
    // Parses the file. False with errorString() set when it is missing,
    // unreadable or not well-formed; the file is never rewritten then.
    bool load();
    QString errorString() const { return m_error; }
    QDomDocument &document() { return m_doc; }

    // Names in file order (streaming read, as listing does). *xmlError gets the
    // reader's error text; names before the error are returned.
    QStringList names(QString *xmlError = nullptr) const;
    // A new ROW with the 56 attributes in their order; refuses an empty name or
    // one already present (false, *why set).
    bool add(const QString &name, int nmec, int ngod, int nom, QString *why = nullptr);
    // Removes the first ROW named `name`; false when none.
    bool remove(const QString &name);
    // First ROW whose NAZV equals `name` (null element when none).
    QDomElement row(const QString &name) const;
    // Writes the document whole (temporary file, rename).
    bool save(QString *error = nullptr);

private:
    QString m_file;
    QString m_error;
    QDomDocument m_doc;
    QString m_declaration;
};

// Sums of the substation summary (WO as read, the others rounded first).
struct SubstationSums {
    double wo = 0, wopu = 0, wtr = 0, wob = 0, wb = 0, wot = 0, wz = 0, wbb = 0, wsk = 0, wupr = 0;
};
SubstationSums sumSubstations(const QDomDocument &doc);

} // namespace core
