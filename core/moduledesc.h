#pragma once
// What varies from one table module to another, as data. The shared code
// reads and writes the files, fills the tables and zeroes the results from it.
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

struct ColumnDesc {
    QString attr;            // attribute name in the files: "NAME"
    QString lead;            // its lead-in piece: " NAME = " (some modules " NAME= ", " K=")
    bool combo = false;      // combo cell (fixed item list) or text cell
    QStringList fillItems;   // combo items when the table is filled from the file
    QStringList insertItems; // combo items of an inserted row
    QStringList dublItems;   // combo items of a duplicated row
    QString defaultText;     // value of the default row (empty_row)
    QString insertText;      // text of an inserted row (text cells) / item to select (combo; empty = first)
    QString header;          // header text in the table
    int width = 80;          // column width in pixels
};

enum class RezStyle {
    Ptsne,   // " <REZ name= 'v'  ... '> </REZ>"
    Generic  // " <REZ  name= 'v'  ... ' />"
};

struct ModuleDesc {
    QString prefix;          // "ptsne": file names, archive browser
    QString element;         // results element: "PTSNE"
    QString label;           // prefix in the messages: "PBC" ("ptsne" for ptsne)
    QString declaration = QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>");
    QString closing = QStringLiteral("'> "); // input row closing piece ("' >" in pg)
    QVector<ColumnDesc> columns;
    QStringList resultNames; // attributes of the results element, in calculation order
    QStringList rezNames;    // archive REZ names, by position against the values read back
                             // (empty: resultNames themselves, as ptsne)
    RezStyle rezStyle = RezStyle::Generic;
    QString readErrorText;   // lead of the XML read error box: " Ошибка pg Error READ XML : "
    QString sheetName;       // module sheet of the report workbook: "ТСН"
    QString sourceWord;      // the word closing file messages: "ptsne"

    QStringList attrs() const;
};

// Generic results names: X, Xmn, Xmx, then per level X+s, Xmn+s, Xmx+s for the
// levels given ("04", "6", "35", "110", "220"); `extra` appended.
QStringList genericResultNames(const QString &prefix, const QStringList &levels,
                               const QStringList &extra = {});
// Generic archive names by position: sdw, sdwmn, sdwmx, then sdw1.. per level
// ("04"->1, "6"->2, "35"->3, "110"->4, "220"->5) and "ssn" when withSsn.
QStringList genericArchiveNames(const QStringList &levels, bool withSsn);

} // namespace core
