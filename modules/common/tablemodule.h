#pragma once
// What every table module does around its table, once, driven by its
// core::ModuleDesc: filling the table, the combo cells, the row buttons,
// reading the rows back, the files of the table and the archive, the road of
// "Расчет", the zeroing of the results element, the save question and the
// energy exchange workbook. A module dialog (ModuleDialog, moduledialog.h)
// keeps one TableModule and calls it; the buttons map to it so:
//
//   insert -> insertRow()      delete -> deleteRow()      duplicate -> duplicateRow()
//   delete all -> deleteAll()  zeroing -> zeroResults()   (desc.zeroingNames(), desc.texts)
//   archive -> archive()       (guard, replace question, file)
//   browser -> openArchiveBrowser()
//   closing -> if (TableModule::askSave()) saveInput(stem)
//   opening -> if (moveLegacy()) fillOrDefault(readInput(stem + ".xml"))
//              (fillOrDefault shows desc.texts.defaultRowNotice when it supplies the row)
//
// "Расчет" is a Road: the module's calculation is a plain function over the
// rows giving a struct that derives from core::CalcResult, and its sheet and
// page are plain functions of the rows and that result.
// A row error is a core::RowError (core::rowError(row, text) gives the
// information box titled " " with the dialog as parent; name the row from 1).
// The road clears the calculation mark, runs `calculate`, shows its row error,
// refuses any value that is not a finite number, writes desc.resultNames with
// the values into desc.element (copyRez first; failures with desc.texts), sets
// the mark, fills desc.sheetName through core::writeModuleSheet (a failure is
// reported) and shows the page in HtmlView.
#include "core/calcresult.h"
#include "core/moduledesc.h"
#include "core/numbers.h"
#include "core/resultsfile.h"
#include "core/tablefile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>
#include <functional>

namespace QXlsx { class Document; }
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TableModule;

// A combo cell: the view paints it (white, borderless, 9 points, with the
// drop-down arrow) and a combo box is opened over it only while the user
// picks a value. The cell's value is the item's text; its item list is kept
// in the item under TableModule::ItemsRole.
class ComboCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ComboCellDelegate(TableModule *tm, int column, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QStringList items(const QModelIndex &index) const;

private:
    TableModule *m_tm;
    int m_column;
};

// Where a module stands: its enterprise, period, year and file names.
struct ModuleContext {
    QWidget *dialog = nullptr; // parent of the boxes that name the dialog
    int nom = 0;
    QString nob;
    int god = 0;
    int tper = 0;
    QString ao;
    QString prefix;
    QString stem() const;  // prefix + nom: "ptsne3"
    QString flRez() const; // "rez3.xml"
};

class TableModule : public QObject
{
    Q_OBJECT
public:
    enum { ItemsRole = Qt::UserRole + 1 };
    // Style of the combo editors: white, no border, 9 points.
    static const char *const comboStyle;
    static const char *const headerStyle;

    TableModule(const core::ModuleDesc &desc, QTableWidget *view, const ModuleContext &ctx,
                QObject *parent = nullptr);

    const core::ModuleDesc &desc() const { return m_desc; }
    QTableWidget *view() const { return m_view; }
    const ModuleContext &context() const { return m_ctx; }

    // --- item lists of the combo columns ---
    // The description's lists unless replaced here (the transformer type list
    // of a module is read from its reference book).
    void setColumnItems(int column, const QStringList &items);
    void setColumnItems(int column, const QStringList &fill, const QStringList &insert, const QStringList &dubl);
    // The list used when the table is filled: the fill list followed by every
    // item of the insert and duplicate lists that it lacks, so that a value a
    // row can be given is shown again after reopening.
    QStringList fillItems(int column) const;
    // lstip: fills `matr` with the attribute `atr` of every element `token`
    // of the book `fl` (the transformer type list). A book that is not
    // well-formed is reported in a warning box titled "Ошибка" without parent,
    // `errorLead` + the reader's text, and 1 is returned; the names read
    // before the fault stay. A book that cannot be opened leaves the list
    // empty, without a message.
    static int readTypeList(const QString &fl, const QString &atr, const QString &token, QStringList &matr,
                            const QString &errorLead);
    QStringList insertItems(int column) const;
    QStringList dublItems(int column) const;

    // --- the table ---
    QStringList defaultRow() const;             // the values of empty_row
    void fill(const core::Rows &rows);          // wrTabl: one row per entry
    // wrTabl with empty_row: `rows`, or the default row (and the module's
    // notice, when it has one) when there are none.
    void fillOrDefault(core::Rows rows);
    void showDefaultRowNotice() const;
    void insertRow();                           // below the current row, or at the end
    void deleteRow();                           // the current row
    void duplicateRow();                        // below the current row
    void deleteAll();                           // every row
    int rowCount() const;
    QString cellText(int row, int column) const; // "" for a cell without item
    void setCellText(int row, int column, const QString &text);
    core::Rows rows() const;
    // A column whose text the module converts before it is written into its
    // input table file and archive (numbers stored in a normal form).
    using CellConversion = std::function<QString(const QString &)>;
    void setSaveConversion(int column, CellConversion fn);
    // rows() as the files get them: the columns' SaveKind, then the conversions.
    core::Rows savedRows() const;

    // --- a calculation and the rows it belongs to ---
    // Set by a successful calculation; cleared by every change of the table,
    // by an import and by zeroing the results.
    bool calculated() const { return m_calculated; }
    void setCalculated(bool on) { m_calculated = on; }

    // --- opening ---
    // Moves the legacy input file when only it exists; a failure is shown in
    // an about box and false is returned (nothing is to be read then).
    bool moveLegacy();
    bool legacyMoveFailed() const { return m_legacyFailed; }
    // Reads the input table file; an XML error (nesting deeper than a root and
    // its rows included) is shown, the rows before it kept; a file that exists
    // but cannot be opened is shown and gives no rows. Either way the file is
    // then kept safe: saveInput asks before it replaces it.
    core::Rows readInput(const QString &fileName);
    bool inputDamaged() const { return !m_damagedInput.isEmpty(); }

    // --- closing ---
    static bool askSave(); // "Сохранить исходную информацию ?"
    // Writes the input table file of `stem` (backup first). A file that was
    // not read whole is replaced only when the user agrees. Refused while a
    // legacy file that could not be moved is still there and no input file
    // exists, so that it never hides behind a new file. False on failure
    // (shown).
    bool saveInput(const QString &stem);
    // copyFlBak before a save: the backup of `input` replaced by a copy of it.
    // When the copy fails the old backup stays, and the user is told why and
    // asked whether to save without a new backup (No by default). True: go on
    // with the save.
    static bool takeBackup(const QString &input, const QString &backup);

    // --- "Расчет" ---
    struct Road {
        // The calculation on the table's rows (cell texts in column order).
        std::function<core::CalcResult(const core::Rows &rows)> calculate;
        // Fills the module's sheet, selected and with its header written.
        std::function<void(QXlsx::Document &doc)> fillSheet;
        // The report page.
        std::function<core::ReportPage()> page;
        bool pageFirst = false; // the page is shown before the sheet is filled
        bool pageTopLevel = false; // the report viewer has no parent window
    };
    // True when the results element was written.
    bool calculate(const Road &road);
    // write_xls: the module sheet of the report workbook, selected, its header
    // written and filled by `fill`; a failure is shown.
    bool writeSheet(const std::function<void(QXlsx::Document &doc)> &fill) const;
    // A report page in the viewer, with the dialog as parent; returns when
    // the user closes it.
    // The report viewer has the dialog as parent, or none when topLevel.
    void showReport(const core::ReportPage &page, bool topLevel = false) const;
    // The last calculation's result (its rows' losses), kept for the archive.
    const core::CalcResult &lastResult() const { return m_last; }

    // --- results element ---
    // copyRez, then the zeros; each failure shown with the module's text.
    bool zeroResults(const QStringList &names, const QString &copyFailed, const QString &writeFailed);
    // The same with desc().zeroingNames() and desc().texts.
    bool zeroResults();
    // Writes `values` (two decimals) under `names`; a failure is shown.
    bool writeResults(const QStringList &names, const QVector<double> &values);
    // wrAtribRez of the dialogs: `names` of `element` set to `values` (two
    // decimals; prNull 0: "0"); a failure is shown with the results file's text.
    bool writeAttributes(const QString &element, const QStringList &names, const QVector<double> &values,
                         int prNull);

    // --- archive ---
    // The notice when no calculation belongs to the rows on screen.
    bool archiveReady(int lossRows);
    // Asks before replacing an existing archive of the period.
    static bool confirmArchiveReplace(const QString &fileName);
    // The archive file `arxStem` + ".xml": rows, per-row losses and the totals
    // read back from the results element (REZ names by position). A damaged
    // results file is reported and no archive is written.
    bool writeArchive(const QString &arxStem, const QVector<double> &dw, const QVector<double> &dwmn,
                      const QVector<double> &dwmx, core::RoundFn round2);
    // "Запись в архив" whole: the guard on the last calculation, the replace
    // question, then the archive of the period.
    bool archive(core::RoundFn round2 = core::roundFrac);
    void openArchiveBrowser();

    // --- energy exchange workbook ("enersne.xlsx", "enerptr.xlsx") ---
    bool exportEnergy(const QString &book, int nameColumn, int wColumn);
    bool importEnergy(const QString &book, int wColumn);
    // The same with desc().energy.
    bool exportEnergy();
    bool importEnergy();

    // Message boxes of the module.
    void info(const QString &text, bool withParent = true) const;

signals:
    // Any change of the table's rows or cells made on screen.
    void edited();

private slots:
    void modelChanged();

private:
    class Quiet;
    QTableWidgetItem *newCell(int column, const QString &text, const QStringList *items) const;
    void changed();

    core::ModuleDesc m_desc;
    QTableWidget *m_view;
    ModuleContext m_ctx;
    QVector<QStringList> m_fill, m_insert, m_dubl;
    QVector<CellConversion> m_conv;
    bool m_quiet = false;
    bool m_calculated = false;
    bool m_legacyFailed = false;
    QString m_damagedInput; // the input file read with an error or not opened
    core::CalcResult m_last;
};
