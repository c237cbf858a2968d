/*
 * Gives table dialogs a common base. open creates the TableModule, wires the form's buttons by
 * object name, moves legacy data, then reads the input table file into vrows and shows it. The
 * Options given to open decide the variants: a blank label first, clearing the table on a failed
 * move, a type-list column filled from the file named by core::katTrFileName, and how the report
 * page is shown. calculate builds the TableModule road from the dialog's calculateRows, fillSheet
 * and page, and keeps the rows and per-row losses so write_xls, wrHtml and the archive act on the
 * last calculation.
 */
#include "moduledialog.h"

#include "CDlgKatLin.h"
#include "CDlgKatTR.h"
#include "core/katalog.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "tablemodule.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>

ModuleDialog::ModuleDialog(const core::ModuleDesc &desc, int nom_, QString &nob_, int god_, int tper_,
                           QString &ao_, QWidget *parent)
    : QDialog(parent), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_), m_desc(desc)
{
    ls_mes = core::periodNames();
    nmp = desc.prefix;
    // Example: prefix "pk" and nom 2 give nmpNom "pk2", rezNom "rez2" and flRez "rez2.xml".
    nmpNom = nmp + QString::number(nom);
    rez = QStringLiteral("rez");
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
}

ModuleDialog::~ModuleDialog() = default;

void ModuleDialog::open(QTableWidget *view, QLabel *nobLabel, QLabel *pr, const Options &options)
{
    // Options are stored before anything else, because wrTabl reads typeColumn and the later calls
    // read the error lead and the page flags.
    m_opt = options;
    m_pr = pr;
    nobLabel->setText(nob);
    if (m_opt.blankFirst)
        pr->setText(QStringLiteral("  "));
    tm = new TableModule(m_desc, view, ModuleContext{this, nom, nob, god, tper, ao, nmp}, this);
    connectButtons();

    if (!tm->moveLegacy()) {
        // Nothing is read; the table keeps the form's row, or none.
        if (m_opt.clearOnFailedMove)
            view->setRowCount(0);
        return;
    }
    rdFromXML(core::inputFileName(nmpNom));
    wrTabl();
    pr->setText(QStringLiteral(" "));
}

void ModuleDialog::connectButtons()
{
    struct Hook {
        QStringList names;
        void (ModuleDialog::*act)();
    };
    // Each hook lists the object names its action may have on the different forms. Every name
    // found anywhere under the dialog is connected, and a hook with no match stays unconnected;
    // the prefixed name follows nmp, e.g. "pk" gives "pkDelAll".
    const Hook hooks[] = {
        {{QStringLiteral("pb_ins"), QStringLiteral("InsButton")}, &ModuleDialog::insertRow},
        {{QStringLiteral("pb_del"), QStringLiteral("DelButton")}, &ModuleDialog::deleteRow},
        {{QStringLiteral("pbDubl"), QStringLiteral("pbDupl")}, &ModuleDialog::duplicateRow},
        {{QStringLiteral("delAll"), nmp + QStringLiteral("DelAll"), QStringLiteral("ptgrDelAll")},
         &ModuleDialog::deleteAll},
        {{QStringLiteral("pbNull")}, &ModuleDialog::zero},
        {{QStringLiteral("pb_warh"), QStringLiteral("pbcWArx"), QStringLiteral("pshr_warh")},
         &ModuleDialog::writeArchive},
        {{QStringLiteral("pb_rarh"), QStringLiteral("pbcRArx"), QStringLiteral("pshr_rarh")},
         &ModuleDialog::readArchive},
        {{QStringLiteral("tbTr")}, &ModuleDialog::openTrBook},
        {{QStringLiteral("tbLin")}, &ModuleDialog::openLineBook},
    };
    for (const Hook &h : hooks)
        for (const QString &name : h.names)
            if (QAbstractButton *b = findChild<QAbstractButton *>(name))
                connect(b, &QAbstractButton::clicked, this, h.act);
    if (QAbstractButton *b = findChild<QAbstractButton *>(QStringLiteral("tbTr")))
        b->setToolTip(QStringLiteral("Справочник трансформаторов"));
    // Connected to finished, the closing question runs however the dialog ends, accepted or
    // rejected.
    connect(this, &QDialog::finished, this, &ModuleDialog::closingQuestion);
}

// ---------------------------------------------------------------------------
// Shared operations

int ModuleDialog::k_day()
{
    return core::k_day(tper, god);
}

double ModuleDialog::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

QString ModuleDialog::com_xls(QString)
{
    return core::com_xls(nob, tper, god);
}

bool ModuleDialog::prArx() const
{
    // True once the table module marks a calculation, which is the mark the archive guard reads.
    return tm->calculated();
}

// ---------------------------------------------------------------------------
// Input table file and table

void ModuleDialog::rdFromXML(QString fl)
{
    vrows = tm->readInput(fl);
}

void ModuleDialog::empty_row()
{
    vrows << tm->defaultRow();
    tm->showDefaultRowNotice();
}

void ModuleDialog::wrTabl()
{
    // The type list is read once for the whole table: every row's list is
    // the same, and a broken book is reported once.
    readTypeList();
    tm->fillOrDefault(vrows);
}

void ModuleDialog::wrToXML(QString fl, bool)
{
    flxml = core::inputFileName(fl);
    tm->saveInput(fl); // backup first, then the whole file; a failure is shown
}

void ModuleDialog::copyFlBak(QString fl)
{
    core::copyBackup(core::inputFileName(fl), core::backupFileName(fl));
}

int ModuleDialog::lstip(QString fl, QString atr, QString token, QStringList &matr)
{
    // The lead put before a type-list read error comes from the options, so each module words it
    // its own way.
    return TableModule::readTypeList(fl, atr, token, matr, m_opt.typeListErrorLead);
}

void ModuleDialog::readTypeList()
{
    // A negative typeColumn means the module has no type column, and the book is not read at all.
    if (m_opt.typeColumn < 0)
        return;
    // The list goes into vlstp, which later inserts reuse until the book is read again.
    lstip(QString::fromLatin1(core::katTrFileName), QStringLiteral("name"), QStringLiteral("Obm_tr"), vlstp);
    tm->setColumnItems(m_opt.typeColumn, vlstp);
}

// ---------------------------------------------------------------------------
// Row buttons

void ModuleDialog::insertRow()
{
    tm->insertRow(); // a type list as last read
}

void ModuleDialog::deleteRow()
{
    tm->deleteRow();
}

void ModuleDialog::duplicateRow()
{
    if (m_opt.typeColumn >= 0) {
        // With no selected row the method returns before the book is read or anything is
        // duplicated.
        if (tm->view()->currentRow() < 0)
            return;
        // The book may have changed since: a duplicate shows its present list.
        readTypeList();
    }
    tm->duplicateRow();
}

void ModuleDialog::deleteAll()
{
    tm->deleteAll();
}

// ---------------------------------------------------------------------------
// Results file

int ModuleDialog::copyRez()
{
    return core::copyRez(flRez);
}

bool ModuleDialog::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    // The names are converted to a QStringList for the table module, whose result is returned as
    // it is.
    return tm->writeAttributes(element, QStringList(names.toList()), values, prNull);
}

void ModuleDialog::rdAtribRez(QString element, QDomElement &docElement, QStringList &names,
                              QVector<double> &values)
{
    core::rdAtribRez(element, docElement, names, values, &ModuleDialog::round);
}

void ModuleDialog::zero()
{
    tm->zeroResults();
}

// ---------------------------------------------------------------------------
// Calculation, sheet and page

bool ModuleDialog::calculate()
{
    TableModule::Road road;
    road.calculate = [this](const core::Rows &rows) {
        rasRows = rows;
        // calculateRows gets the stored copy; the rows and per-row losses stay in members for
        // write_xls, wrHtml and wrToXMLArx after the calculation.
        const core::CalcResult res = calculateRows(rasRows);
        dw1v = res.dw1v;
        dwmn1v = res.dwmn1v;
        dwmx1v = res.dwmx1v;
        return res;
    };
    road.fillSheet = [this](QXlsx::Document &doc) { fillSheet(doc); };
    road.page = [this] { return page(); };
    road.pageFirst = m_opt.pageFirst;
    // pageTopLevel is also passed by wrHtml, so both show the page the same way.
    road.pageTopLevel = m_opt.pageTopLevel;
    return tm->calculate(road);
}

void ModuleDialog::write_xls()
{
    // Nothing is recalculated here.
    tm->writeSheet([this](QXlsx::Document &doc) { fillSheet(doc); });
}

void ModuleDialog::wrHtml()
{
    tm->showReport(page(), m_opt.pageTopLevel);
}

// ---------------------------------------------------------------------------
// Archive

void ModuleDialog::writeArchive()
{
    // The guard on the last calculation, the replace question, the file.
    tm->archive(&ModuleDialog::round);
}

void ModuleDialog::wrToXMLArx(QString fl)
{
    // The losses archived are those kept by the last calculate, not the rows now on screen.
    tm->writeArchive(fl, dw1v, dwmn1v, dwmx1v, &ModuleDialog::round);
}

void ModuleDialog::readArchive()
{
    tm->openArchiveBrowser();
}

// ---------------------------------------------------------------------------
// Reference books and closing

// A book deletes itself when it is closed; nothing is read back.
void ModuleDialog::openTrBook()
{
    m_pDlgKatTR = new CDlgKatTR(this);
    m_pDlgKatTR->show();
    m_pDlgKatTR->exec();
}

void ModuleDialog::openLineBook()
{
    m_pDlgKatLin = new CDlgKatLin(this);
    m_pDlgKatLin->show();
    m_pDlgKatLin->exec();
}

void ModuleDialog::closingQuestion()
{
    if (!TableModule::askSave())
        return;
    wrToXML(nmpNom);
    // m_pr is used unchecked, so open must have run before the dialog can finish.
    m_pr->setText(QStringLiteral(" "));
}
