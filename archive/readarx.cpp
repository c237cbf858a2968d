/*
 * Drives the archive browser: the constructor lists the archive files of nmp plus nom for year
 * god, the combo and list slots record the start period and the chosen label, and
 * on_rasArh_clicked turns that label into a last period, picks the module's view and reads the
 * files. A single period is read twice, rows by rdFromXML and totals by rdFromXmlArx, then shown
 * by wrHtml_Arx. A range reads only the totals of each period into range and is shown by
 * wrHtml_Arx2. view, rows, totals, range and yearText carry state between these steps, so view
 * must be set before any reader runs.
 */
#include "readarx.h"
#include "ui_readarx.h"

#include "archivelist.h"
#include "core/archivelisting.h"
#include "core/fileerror.h"
#include "core/htmlrows.h"
#include "core/numbers.h"
#include "htmlview.h"
#include "core/periods.h"

#include <QMessageBox>

Readarx::Readarx(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QString &nmp_, QWidget *parent)
    : QDialog(parent), ui(new Ui::Readarx), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_), nmp(nmp_)
{
    ui->setupUi(this);
    ls_mes = core::periodNames();
    ui->cbmes->addItems(ls_mes);
    ui->cbmes->setCurrentIndex(0);
    // Set here as well, so the start period is 1 whether or not the combo signals its first index.
    ftper = 1;
    nmpNom = nmp + QString::number(nom);
    listFiles();
}

Readarx::~Readarx()
{
    delete ui;
}

void Readarx::listFiles()
{
    // Only names that "За период" builds itself are listed, so that every row
    // opens the file it shows.
    lsfl.clear();
    // The pattern, e.g. ptr3_2024*.xml, also matches stray names such as ptr3_2024.5A.bak9.xml;
    // any name for which archivePeriodOfName gives 0 is dropped.
    for (const QString &fl :
         core::listWorkingFiles({nmpNom + QLatin1Char('_') + QString::number(god) + QStringLiteral("*.xml")}))
        if (core::archivePeriodOfName(fl, nmpNom, god) != 0)
            lsfl << fl;
    arx::fillList(ui->lsper, lsfl);
}

QString Readarx::lsv(QString fl)
{
    return core::archiveLabel(fl);
}

void Readarx::rasMnmx(double sr, double skv, double &mx, double &mn)
{
    const core::Band b = core::lossBand(sr, skv);
    mn = b.min;
    mx = b.max;
}

double Readarx::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

void Readarx::on_cbmes_currentIndexChanged(int index)
{
    // Combo index 0 is period 1, so index 4 gives a start period of 5.
    ftper = index + 1;
}

void Readarx::on_lsper_currentTextChanged(const QString &currentText)
{
    mesGod = currentText;
}

void Readarx::on_DelArh_clicked()
{
    QString fl, reason;
    switch (arx::deleteCurrent(ui->lsper, lsfl, &fl, &reason)) {
    case arx::Deletion::NoRow:
        return;
    case arx::Deletion::Failed:
        QMessageBox::about(this, QStringLiteral(" "),
                           core::withReason(QStringLiteral("Невозможно удалить архивный файл ") + fl, reason));
        return;
    case arx::Deletion::Removed:
        break;
    }
    // After a removal the current item may be another row or none; mesGod follows it, and an empty
    // label splits into one part, which on_rasArh_clicked rejects.
    mesGod = ui->lsper->currentItem() ? ui->lsper->currentItem()->text() : QString();
}

QString Readarx::archiveFile(int p) const
{
    // yearText comes from the chosen label: nmpNom ptr3, yearText 2024 and p 5 give
    // ptr3_2024.5A.xml.
    return nmpNom + QLatin1Char('_') + yearText + QLatin1Char('.') + QString::number(p) + QStringLiteral("A.xml");
}

namespace {
// " Ошибка readarx(<reader>) Error READ XML : " + the stream's description,
// and the file it was reading.
void xmlErrorBox(QWidget *parent, const QString &reader, const QString &error, const QString &fl)
{
    QMessageBox::information(parent, QString(),
                             QStringLiteral(" Ошибка readarx(") + reader + QStringLiteral(") Error READ XML : ") + error +
                                 QStringLiteral("\nФайл: ") + fl);
}
} // namespace

bool Readarx::rdFromXML(const QString &fl, QString *openError)
{
    // Cleared before the view check, so a false return never leaves rows of an earlier file.
    rows.clear();
    if (!view)
        return false;
    // Row attributes only, with no totals names, so this read gathers rows and not totals.
    core::ArchiveFile a = core::readArchiveFile(fl, view->rowAttrs, {});
    rows = std::move(a.rows);
    if (openError)
        *openError = a.openError;
    // A view without table rows (sne) has no row reader to report.
    if (!a.xmlError.isEmpty() && !view->rowAttrs.isEmpty())
        xmlErrorBox(this, QStringLiteral("rdFromXML_") + view->prefix, a.xmlError, fl);
    return a.opened;
}

bool Readarx::rdFromXmlArx(const QString &fl)
{
    // Nothing of a file read earlier is carried over.
    totals.clear();
    if (!view)
        return false;
    // Total names only, with no row attributes, so this read gathers the period's totals.
    core::ArchiveFile a = core::readArchiveFile(fl, {}, view->rezNames);
    if (a.haveRez)
        totals = std::move(a.rez);
    // A view's own totals error label replaces the generic readarx message.
    if (!a.xmlError.isEmpty() && !view->totalsErrorLabel.isEmpty())
        QMessageBox::information(nullptr, QString(), view->totalsErrorLabel + a.xmlError + QStringLiteral("\nФайл: ") + fl);
    else if (!a.xmlError.isEmpty())
        xmlErrorBox(nullptr, QStringLiteral("rdFromXmlArx_") + view->totalsReader, a.xmlError, fl);
    return a.haveRez;
}

void Readarx::showReport(const QString &title, const QString &caption)
{
    HtmlView hv(ao, nob, this);
    hv.HtmlBody(title, caption, lastReport, QStringLiteral("html"));
    hv.show();
    // exec blocks until the viewer closes; hv is then destroyed on return.
    hv.exec();
}

void Readarx::wrHtml_Arx()
{
    lastReport = core::archivePeriodRows(*view, rows, totals);
    showReport(view->title, core::periodCaption(ttper, god));
}

void Readarx::wrHtml_Arx2()
{
    lastReport = core::archiveRangeRows(*view, range);
    showReport(view->rangeTitle, core::rangeCaptionArchive(ftper, ttper, god));
}

void Readarx::on_rasArh_clicked()
{
    if (ui->lsper->currentRow() < 0)
        return;
    // The list holds only strict archive names, so the label always has a
    // year and a period from 1 to 13.
    const QStringList parts = mesGod.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    QString p = parts.at(1);
    p.chop(1);
    bool ok = false;
    ttper = p.toInt(&ok);
    if (!ok || ttper < 1 || ttper > 13)
        return;
    // A start of 6 with the label 2024/5A is refused.
    if (ttper < ftper) {
        QMessageBox::information(nullptr, QStringLiteral(" "), QStringLiteral("Начальный месяц больше конечного месяца"));
        return;
    }
    view = core::archiveView(nmp);
    if (!view)
        return;
    yearText = parts.at(0);

    // Start equal to the last period takes the one-period view; otherwise a range is summed.
    if (ttper == ftper) {
        const QString f = archiveFile(ttper);
        QString why;
        if (!rdFromXML(f, &why)) {
            // totals is cleared as well, so nothing of an earlier file stays behind.
            totals.clear();
            QMessageBox::information(this, QStringLiteral(" "),
                                     QStringLiteral("Архивный файл ") + f + QStringLiteral(" не удалось открыть: ") +
                                         why + QStringLiteral(". Отчет не сформирован."));
            return;
        }
        // A missing totals section still gives a report, with the totals left empty.
        if (!rdFromXmlArx(f))
            QMessageBox::information(this, QStringLiteral(" "),
                                     QStringLiteral("В архивном файле ") + f +
                                         QStringLiteral(" нет итогов периода: они показаны пустыми."));
        wrHtml_Arx();
        return;
    }

    // Reset so that periods of an earlier range are not summed again.
    range = core::ArchiveRange{};
    QStringList missing, summed;
    for (int per = ftper; per <= ttper; ++per) {
        const QString f = archiveFile(per);
        const bool got = rdFromXmlArx(f);
        core::addRangePeriod(range, *view, per, yearText, got ? &totals : nullptr);
        // The message line takes range.rp.last() as the entry of this period.
        if (!got)
            missing << range.rp.last() + QStringLiteral(" - ") + f;
        else
            summed << f;
    }
    // A sum beyond the range of numbers stops the report.
    const QString bad = core::nonFiniteCell(core::archiveRangeRows(*view, range));
    if (!bad.isEmpty()) {
        QMessageBox::information(this, QStringLiteral(" "), core::archiveRangeOverflowMessage(summed, bad));
        return;
    }
    // Missing periods are reported, but the report of the others still follows.
    if (!missing.isEmpty())
        QMessageBox::information(this, QStringLiteral(" "),
                                 QStringLiteral("Нет итогов в архиве за периоды (в сумму не вошли):\n") +
                                     missing.join(QLatin1Char('\n')));
    wrHtml_Arx2();
}
