/*
 * Runs the current-period totals of one enterprise. sump reads the results file named by flRez
 * into values, folds it into tot with totals::currentTotals and stops on a read failure or a
 * non-finite sum. Otherwise it fills the workbook sheet, shows the page and asks whether to
 * archive. write_xls and wrHtml both print tot, so they are only meaningful after a successful
 * currentTotals in the same run. writeArchive copies the bytes of flRez to archiveName().
 */
#include "f_sum.h"

#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/textio.h"
#include "core/xmlguard.h"
#include "htmlview.h"

#include <QFile>
#include <QMessageBox>
#include <QTextCodec>

f_sum::f_sum(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QWidget *parent)
    : QDialog(parent), nom(nom_), god(god_), tper(tper_), nob(nob_), ao(ao_)
{
    setObjectName(QStringLiteral("f_sum"));
    ls_mes = core::periodNames().mid(0, 12);
    // The locale codec is process-wide, so every later locale conversion in the program uses
    // CP1251 from here on.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("CP1251"));
    rez = QStringLiteral("rez");
    // For example, nom 3 gives rezNom "rez3" and flRez "rez3.xml".
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
}

f_sum::~f_sum() = default;

double f_sum::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

QString f_sum::archiveName() const
{
    return core::resultsArchiveName(nom, god, tper);
}

void f_sum::sump()
{
    // flRez is rebuilt from rezNom on every run, so the file read is always rezNom plus ".xml",
    // whatever flRez held before.
    flRez = rezNom + QStringLiteral(".xml");
    QString error;
    // readFile resets values before parsing, so after any failure values holds zeros, not the
    // previous run's numbers.
    const core::RezLoad r = totals::readFile(flRez, values, &error);
    if (r != core::RezLoad::Ok) {
        // Nothing is written or shown from a file that is not there or
        // cannot be read: zeros would pass for results.
        QMessageBox::warning(this, QStringLiteral("Ошибка"), totals::loadMessage(flRez, r, error));
        return;
    }
    tot = totals::currentTotals(values);
    // A sum beyond the range of numbers would reach the sheet, the page and
    // the archive as "inf": the totals stop here.
    const QString bad = totals::nonFiniteValue(tot, totals::PageKind::Current);
    if (!bad.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка"), totals::nonFiniteMessage({flRez}, bad));
        return;
    }

    // A sheet that cannot be written is only reported; the page is still shown from the same tot.
    write_xls();
    wrHtml();

    QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ v1.0"), QStringLiteral("Записать результат в архив ?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Escape answers No, so dismissing the question never archives.
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        writeArchive();
}

QString f_sum::com_xls()
{
    return core::com_xls(nob, tper, god);
}

void f_sum::write_xls()
{
    const QString sheet = QStringLiteral("Суммарные");
    const QString a2 = totals::sheetA2(nob, ao);
    const QString b3 = totals::sheetB3(core::periodNameLower(tper), god);
    QString book, refused;
    const core::SheetWrite w = core::writeModuleSheet(
        nob, ao, tper, god, sheet, core::SheetHeader::None,
        [&](QXlsx::Document &doc) { totals::writeSheet(doc, a2, b3, tot); }, &book, &refused);
    if (w != core::SheetWrite::Ok)
        QMessageBox::information(this, QString(), core::sheetWriteMessage(w, book, sheet, refused));
}

void f_sum::wrHtml()
{
    HtmlView view(ao, nob, this);
    view.HtmlBody3(totals::currentPageTitle(nob), core::periodCaption(tper, god),
                   totals::pageTable1(tot, totals::PageKind::Current),
                   totals::pageTable2(tot, totals::PageKind::Current), QStringLiteral("html"));
    view.exec(); // shown and run modally
}

bool f_sum::writeArchive()
{
    const QString target = archiveName();
    QFile source(flRez);
    QString error;
    // The helper refuses anything that is not a regular file or that exceeds
    // core::kXmlFileSizeLimit; when it fails without giving a reason, the text for a missing file
    // is used instead.
    bool ok = core::openRegularFile(source, QIODevice::ReadOnly, core::kXmlFileSizeLimit, &error);
    if (ok) {
        QByteArray bytes;
        // The whole remaining content is read into memory first, so a read error leaves the
        // archive untouched.
        if (!core::readRest(source, &bytes, &error)) {
            ok = false;
        } else if (!core::saveFileAtomic(target, bytes, &error)) {
            error = QStringLiteral("файл ") + target + QStringLiteral(" не записан: ") + error;
            ok = false;
        }
    } else if (error.isEmpty()) {
        error = core::failureText(core::FileFailure::NotFound);
    }
    if (!ok)
        QMessageBox::about(this, QStringLiteral(" "),
                           core::withReason(QStringLiteral("Ошибка копирования файла ") + flRez +
                                                QStringLiteral(" в файл ") + target,
                                            error));
    // sump does not use the result; the failure has already been shown to the user.
    return ok;
}
