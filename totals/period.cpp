/*
 * Sums loss totals over several results files. In mode 1 (prizn other than 2) these are the
 * monthly archives of one enterprise and year, from the combo's start month to the month of the
 * chosen list row. In mode 2 they are the current results files of all enterprises. rdFlRez leaves
 * each file's values in file, with its status in fileLoad and fileError. on_rasArh_clicked
 * collects these, folds them with totals::rangeTotals, refuses non-finite sums, writes the period
 * workbook and shows the two-table page. on_DelArh_clicked removes the chosen archive, in mode 1
 * only.
 */
#include "period.h"
#include "ui_period.h"

#include "archivelist.h"
#include "core/archivelisting.h"
#include "core/fileerror.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "htmlview.h"

#include <QMessageBox>

Period::Period(int nom_, QString &nob_, int god_, int tper_, int prizn_, QString &ao_, QWidget *parent)
    : QDialog(parent), ui(new Ui::Period), nom(nom_), nob(nob_), god(god_), tper(tper_), prizn(prizn_), ao(ao_)
{
    ui->setupUi(this);
    // Unlike f_sum, this keeps every period name, not just the first twelve.
    ls_mes = core::periodNames();
    ui->cbmes->addItems(ls_mes);
    ui->cbmes->setCurrentIndex(0);
    // ftper is set here so that it starts at 1, matching the first entry, whether or not the combo
    // emitted a change while it was filled.
    ftper = 1;
    flGod = QStringLiteral("Tavel-%1.%2").arg(core::diskName(nob), QString::number(god));

    lsfl.clear();
    if (prizn == 2) {
        // The patterns match one or two characters between "rez" and ".xml". mid(3, size - 7)
        // extracts them: "rez12.xml" (9 chars) gives mid(3, 2) = "12". This is how "rezps.xml" is
        // left out.
        for (const QString &fl : core::listWorkingFiles({QStringLiteral("rez?.xml"), QStringLiteral("rez??.xml")}))
            if (fl.mid(3, fl.size() - 7) != QLatin1String("ps"))
                lsfl << fl;
        // In mode 2 the range is fixed to every listed file, so neither the month nor the row can
        // be chosen.
        ui->cbmes->setEnabled(false);
        ui->lsper->setEnabled(false);
    } else {
        lsfl = core::listResultsArchives(nom, god);
    }
    arx::fillList(ui->lsper, lsfl);
}

Period::~Period()
{
    delete ui;
}

QString Period::lsv(QString fl)
{
    return core::archiveLabel(fl);
}

double Period::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

void Period::smnmx(double s, double sd, double &mn, double &mx)
{
    const core::BandF b = core::lossBandF(s, sd);
    mn = b.min;
    mx = b.max;
}

bool Period::rdAtribRez(QString element, QDomElement &docElement, QStringList &listAttrib, QVector<double> &dlistVal)
{
    // Values are rounded with core::roundFrac; the function returns true in every case.
    core::rdAtribRez(element, docElement, listAttrib, dlistVal, &core::roundFrac);
    return true;
}

bool Period::rdFlRez(QString fl)
{
    // The return value is always true. Callers must look at fileLoad, and file is already zeroed
    // by readFile when the load was not Ok.
    fileLoad = totals::readFile(fl, file, &fileError);
    return true;
}

void Period::info(const QString &text)
{
    // A null parent makes the box stand apart from this dialog.
    QMessageBox::information(nullptr, QStringLiteral(" "), text, QMessageBox::Ok);
}

void Period::on_cbmes_currentIndexChanged(int index)
{
    // Combo index 0 stands for period 1.
    ftper = index + 1;
}

void Period::on_lsper_currentTextChanged(const QString &currentText)
{
    mesGod = currentText;
}

void Period::on_DelArh_clicked()
{
    if (prizn == 2) // the results files of the enterprises are never deleted here
        return;
    QString fl, reason;
    switch (arx::deleteCurrent(ui->lsper, lsfl, &fl, &reason)) {
    case arx::Deletion::NoRow:
        return;
    case arx::Deletion::Failed:
        QMessageBox::about(this, QStringLiteral(" "),
                           core::withReason(QStringLiteral("Файл ") + fl +
                                                QStringLiteral(" не удалился. Возможны проблемы с диском (period)"),
                                            reason));
        return;
    case arx::Deletion::Removed:
        break;
    }
    // mesGod follows the row that is current after removal, or becomes empty when the list is
    // empty.
    mesGod = ui->lsper->currentItem() ? ui->lsper->currentItem()->text() : QString();
}

void Period::on_rasArh_clicked()
{
    // Checks: nothing is read or written after a refusal.
    if (prizn != 2 && ui->lsper->currentRow() < 0) {
        info(QStringLiteral(" Выберите расчетный период"));
        return;
    }
    if (prizn == 2) {
        ftper = 1;
        ttper = lsfl.size();
        // More files than kol_pes are refused before any is read.
        if (ttper > kol_pes) {
            info(QStringLiteral(" Слишком много файлов rezX"));
            return;
        }
    } else {
        // The month is the second '/' section of the row text: "2024/5" gives 5. A text without
        // '/' gives 0, which is always below ftper and so is refused.
        ttper = mesGod.section(QLatin1Char('/'), 1, 1).toInt();
        if (ttper < ftper) {
            info(QStringLiteral("Начальный месяц больше конечного месяца"));
            return;
        }
    }

    // The files of the range; what could not be read adds 0 and is named.
    QStringList names;
    if (prizn == 2) {
        names = lsfl;
    } else {
        // Every month of the range is named even if it has no archive; a missing one is read as
        // zeros and listed below.
        for (int q = ftper; q <= ttper; ++q)
            names << core::resultsArchiveName(nom, god, q);
    }
    QVector<totals::FileValues> values;
    QStringList problems;
    for (int i = 0; i < names.size(); ++i) {
        rdFlRez(names.at(i));
        values << file;
        // names is built in month order from ftper, so index i is month ftper + i. A missing
        // archive gets its own wording in mode 1 only.
        if (fileLoad == core::RezLoad::Missing && prizn != 2)
            problems << QStringLiteral("нет архива за %1 (%2)").arg(core::periodCaption(ftper + i, god), names.at(i));
        else if (fileLoad != core::RezLoad::Ok)
            problems << totals::loadMessage(names.at(i), fileLoad, fileError);
    }
    tot = totals::rangeTotals(values);
    // A sum beyond the range of numbers stops the totals before any file.
    const QString bad = totals::nonFiniteValue(tot, totals::PageKind::Range);
    if (!bad.isEmpty()) {
        info(totals::nonFiniteMessage(names, bad));
        return;
    }
    // This notice comes after the finite check, so it is never shown for totals that were refused.
    if (!problems.isEmpty())
        info(QStringLiteral("Суммы сформированы без этих данных (они приняты равными 0):\n") +
             problems.join(QLatin1Char('\n')));

    // The period workbook.
    const QString periodWords = prizn == 2 ? core::periodNameLower(tper)
                                : ftper == ttper
                                    ? core::periodNameLower(ftper)
                                    : core::periodNameLower(ftper) + QLatin1Char('-') + core::periodNameLower(ttper);
    const QString book = flGod + QStringLiteral(".xlsx");
    QString refused;
    const totals::BookWrite w =
        totals::writePeriodBook(book, totals::sheetA2(nob, ao), totals::sheetB3(periodWords, god), tot, &refused);
    if (w != totals::BookWrite::Ok)
        QMessageBox::information(this, QStringLiteral(" "), totals::bookWriteMessage(w, book, refused));

    // The page.
    const QString caption = prizn == 2 ? core::rangeCaptionPeriod(tper, tper, god)
                                       : core::rangeCaptionPeriod(ftper, ttper, god);
    const QString zag = QStringLiteral("Суммарные потери ПЭС %1  за  %2 год").arg(nob, QString::number(god));
    HtmlView view(ao, nob, this);
    view.HtmlBody3(zag, caption, totals::pageTable1(tot, totals::PageKind::Range),
                   totals::pageTable2(tot, totals::PageKind::Range), QStringLiteral("html"));
    view.exec(); // shown and run modally
}
