#pragma once
// What varies from one table module to another, as data. The shared code
// (core/tablefile, modules/common/tablemodule) reads and writes the files,
// fills the tables, zeroes the results and runs "Расчет" from it.
//
// A module's description, in short (see modules/pit/pit_desc.cpp):
//   core::ModuleDesc m;
//   m.prefix = "pbc"; m.element = "PBC"; m.label = "PBC"; m.sourceWord = "pbc";
//   m.columns = { text column, combo column (combo = true, fillItems ...), ... };
//   m.columns[K].save = core::SaveKind::Whole;      // how a cell is saved
//   m.fileOrder = {0, 2, 1};                        // only when the file's
//                                                   // attribute order differs
//   m.resultNames = names the calculation writes into "PBC" (in order);
//   m.archiveNames = those the archive reads back (empty: resultNames),
//   m.rezNames = the archive's REZ names, by position against archiveNames;
//   m.zeroNames = what "Обнулить результаты" zeroes (empty: resultNames);
//   m.texts.rasCopyFailed / rasWriteFailed / zeroCopyFailed / zeroWriteFailed;
//   m.sheetName = "БСК"; m.readErrorText = " Ошибка pbc Error READ XML : ".
#include <QString>
#include <QStringList>
#include <QVector>

namespace core {

// How a column's cell text goes into the input table file and the archive.
// A text that does not convert is written as typed.
enum class SaveKind {
    AsTyped,     // the text as it stands
    Whole,       // a base-10 whole number: " 12" -> "12"
    FloatComma,  // single-precision number in the text stream form, a decimal
                 // comma read as a point: "0,70" -> "0.7"
    FloatPoint   // the same, only a point is a decimal separator
};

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
    SaveKind save = SaveKind::AsTyped;
};

// A text column and a combo column of a description. A text column may say
// how it is saved (SaveKind). A combo column has its lists for filling,
// inserting and duplicating (one list for all three in the short form); an
// inserted row shows `insertItem`, or the first item when it is empty.
ColumnDesc textColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                      const char *insertText, SaveKind save = SaveKind::AsTyped);
ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                       const QStringList &fill, const QStringList &insert, const QStringList &dubl);
ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width, const char *defaultText,
                       const QStringList &items, const char *insertItem = "");

// The column saved as `kind` says (a number column converted on saving).
ColumnDesc savedAs(ColumnDesc column, SaveKind kind);

// The cell text as the files get it (see SaveKind).
QString savedText(SaveKind kind, const QString &text);

enum class RezStyle {
    Ptsne,   // " <REZ name= 'v'  ... '> </REZ>"
    Generic  // " <REZ  name= 'v'  ... ' />"
};

// The module's own message texts.
struct ModuleTexts {
    QString rasCopyFailed;   // "Расчет": the results file could not be made from its template
    QString rasWriteFailed;  // "Расчет": the results element was not written
    QString zeroCopyFailed;  // "Обнулить результаты": the same two failures
    QString zeroWriteFailed;
    QString legacyTitle = QStringLiteral(" "); // title of the failed legacy-move box
    QString defaultRowTitle; // warning shown when the default row is supplied
    QString defaultRowNotice; // (empty: no warning)
    bool readErrorWithParent = true; // the XML read error box names the dialog as parent
};

// The energy exchange workbook of a module that has one.
struct EnergyBook {
    QString file;        // "enerptr.xlsx"; empty: the module has none
    int nameColumn = 0;  // the row's name
    int wColumn = 0;     // the consumption column carried out and back
};

struct ModuleDesc {
    QString prefix;          // "ptsne": file names, archive browser
    QString element;         // results element: "PTSNE"
    QString label;           // prefix in the messages: "PBC" ("ptsne" for ptsne)
    QString declaration = QStringLiteral("<?xml version = '1.0' encoding='windows-1251'?>");
    QString closing = QStringLiteral("'> "); // input row closing piece ("' >" in pg)
    QVector<ColumnDesc> columns;
    QVector<int> fileOrder;  // columns in the order of the files' attributes (empty: column order)
    QStringList resultNames; // attributes of the results element, in calculation order
    QStringList archiveNames; // those the archive reads back, by position against
                              // rezNames (empty: resultNames)
    QStringList rezNames;    // archive REZ names, by position against the values read back
                             // (empty: the names read back themselves, as ptsne)
    QStringList zeroNames;   // attributes "Обнулить результаты" sets to 0 (empty: resultNames)
    RezStyle rezStyle = RezStyle::Generic;
    QString readErrorText;   // lead of the XML read error box: " Ошибка pg Error READ XML : "
    QString sheetName;       // module sheet of the report workbook: "ТСН"
    QString sourceWord;      // the word closing file messages: "ptsne"
    ModuleTexts texts;
    EnergyBook energy;

    QStringList attrs() const;              // attribute names in column order
    QVector<int> fileColumns() const;       // fileOrder, or 0 .. n-1
    const QStringList &archiveReadNames() const; // archiveNames or resultNames
    const QStringList &archiveRezNames() const;  // rezNames or archiveReadNames()
    const QStringList &zeroingNames() const;     // zeroNames or resultNames
};

// Generic results names: X, Xmn, Xmx, then per level X+s, Xmn+s, Xmx+s for the
// levels given ("04", "6", "35", "110", "220"); `extra` appended.
QStringList genericResultNames(const QString &prefix, const QStringList &levels,
                               const QStringList &extra = {});
// The 16 results names of a module with four levels and a power sum: X, Xmn,
// Xmx, the same with 6, 35, 110, 220, then "ssn"; and its archive's REZ
// names by position (sdw ... sdwmx5, ssn).
QStringList levelResultNames(const QString &prefix);
QStringList levelArchiveNames();
// Generic archive names by position: sdw, sdwmn, sdwmx, then sdw1.. per level
// ("04"->1, "6"->2, "35"->3, "110"->4, "220"->5) and "ssn" when withSsn.
QStringList genericArchiveNames(const QStringList &levels, bool withSsn);

} // namespace core
