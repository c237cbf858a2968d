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
// All 56 attributes of a new ROW in the order they are created: the eleven
// results, the 41 inputs, NAZV, NGOD, NMEC, NOM.
QStringList substationRowAttrs();

class SubstationList
{
public:
    explicit SubstationList(const QString &fileName);

    QString fileName() const { return m_file; }

    // Copies the template when the file is missing; false (errorString() set)
    // when that fails.
    bool ensureExists();
    // Parses the file. False with errorString() set when it is missing,
    // unreadable or not well-formed; the file is never rewritten then, and
    // add/remove/save refuse to work on the unparsed list.
    bool load();
    bool isLoaded() const { return m_loaded; }
    QString errorString() const { return m_error; }
    QDomDocument &document() { return m_doc; }

    // Names in file order (streaming read, as listing does). *xmlError gets the
    // reader's error text, or the reason a file that exists cannot be opened
    // (empty when the file reads to its end or is missing); names before the
    // error are returned.
    QStringList names(QString *xmlError = nullptr) const;
    // Appends a new ROW with the 56 attributes in their order to the loaded
    // document (the file is written by save()). Refuses an empty name, a name
    // already present and a name with characters XML cannot carry
    // (false, *why set to a Russian notice).
    bool add(const QString &name, int nmec, int ngod, int nom, QString *why = nullptr);
    // Removes the first ROW named `name` from the loaded document; false when none.
    bool remove(const QString &name);
    // First ROW whose NAZV equals `name` exactly (null element when none).
    QDomElement row(const QString &name) const;
    // Writes the loaded document whole (temporary file, rename): the
    // declaration first (one naming windows-1251 is added when the file had
    // none), the rows with their attributes in creation order, indent 1, line
    // feeds, in the code page the declaration names. False with *error set
    // when nothing was loaded or the write failed; the old file then stays.
    bool save(QString *error = nullptr);

    // The bytes save() would write.
    QByteArray serialize() const;

private:
    QString m_file;
    QString m_error;
    QDomDocument m_doc;
    QString m_declaration;
    bool m_loaded = false;
};

// Sums of the substation summary (WO as read, the others rounded first).
struct SubstationSums {
    double wo = 0, wopu = 0, wtr = 0, wob = 0, wb = 0, wot = 0, wz = 0, wbb = 0, wsk = 0, wupr = 0;
    // Non-empty when a component is a number beyond the range of a double
    // (naming its row from 1) or a sum left that range: no summary then.
    QString damaged;
};
SubstationSums sumSubstations(const QDomDocument &doc);

// The substation summary report: its title ("Нормативный расход
// электроэнергии на собственные нужды подстанции ", ending in a blank), its
// total (1. + 2. + 3. + 4. + 5. + 6., rounded) and its report rows.
extern const char *const substationSummaryTitle;
double substationSummaryTotal(const SubstationSums &s);
QStringList substationSummaryRows(const SubstationSums &s);

} // namespace core
