#include "readarx.h"
#include "ui_readarx.h"

#include "archivelist.h"
#include "core/archivelisting.h"
#include "core/numbers.h"
#include "core/periods.h"

#include <QMessageBox>
#include <cmath>

Readarx::Readarx(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QString &nmp_, QWidget *parent)
    : QDialog(parent), ui(new Ui::Readarx), nom(nom_), nob(nob_), god(god_), tper(tper_), ao(ao_), nmp(nmp_)
{
    ui->setupUi(this);
    ls_mes = core::periodNames();
    ui->cbmes->addItems(ls_mes);
    ui->cbmes->setCurrentIndex(0);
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
    lsfl = core::listWorkingFiles({nmpNom + QLatin1Char('_') + QString::number(god) + QStringLiteral("*.xml")});
    arx::fillList(ui->lsper, lsfl);
}

QString Readarx::lsv(QString fl)
{
    return core::archiveLabel(fl);
}

void Readarx::rasMnmx(double sr, double skv, double &mx, double &mn)
{
    const double d = sr == 0 ? 0 : std::sqrt(skv) / (4 * sr);
    mn = (1 - 2 * d) * sr;
    mx = (1 + 2 * d) * sr;
}

double Readarx::round(double chislo, int n)
{
    return core::roundFrac(chislo, n);
}

void Readarx::on_cbmes_currentIndexChanged(int index)
{
    ftper = index + 1;
}

void Readarx::on_lsper_currentTextChanged(const QString &currentText)
{
    mesGod = currentText;
}

void Readarx::on_DelArh_clicked()
{
    QString fl;
    switch (arx::deleteCurrent(ui->lsper, lsfl, &fl)) {
    case arx::Deletion::NoRow:
        return;
    case arx::Deletion::Failed:
        QMessageBox::about(this, QStringLiteral(" "), QStringLiteral("Невозможно удалить архивный файл ") + fl);
        return;
    case arx::Deletion::Removed:
        break;
    }
    mesGod = ui->lsper->currentItem() ? ui->lsper->currentItem()->text() : QString();
}

void Readarx::on_rasArh_clicked()
{
    if (ui->lsper->currentRow() < 0)
        return;
    const QStringList parts = mesGod.split(QLatin1Char('/'));
    bool ok = parts.size() == 2;
    ttper = 0;
    if (ok) {
        QString p = parts.at(1);
        p.chop(1);
        ttper = p.toInt(&ok);
        ok = ok && ttper >= 1 && ttper <= 13;
    }
    if (!ok) {
        QMessageBox::information(nullptr, QStringLiteral(" "),
                                 QStringLiteral("Имя файла архива не соответствует шаблону: ") + mesGod);
        return;
    }
    if (ttper < ftper) {
        QMessageBox::information(nullptr, QStringLiteral(" "), QStringLiteral("Начальный месяц больше конечного месяца"));
        return;
    }
    const QString what = ttper == ftper ? core::periodCaption(ttper, parts.at(0).toInt())
                                        : core::rangeCaptionArchive(ftper, ttper, parts.at(0).toInt());
    QMessageBox::information(nullptr, QStringLiteral(" "),
                             QStringLiteral("Просмотр архива (") + what +
                                 QStringLiteral(") будет доступен в следующей версии программы."));
}
