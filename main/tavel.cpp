#include "tavel.h"
#include "ui_tavel.h"

#include "cdlgaboutprg.h"
#include "globals.h"
#include "htmlview.h"
#include "numbers.h"
#include "periods.h"
#include "snelist.h"
#include "xmlguard.h"

#include "f_sum.h"
#include "pbc.h"
#include "period.h"
#include "pg.h"
#include "pirm.h"
#include "pit.h"
#include "pk.h"
#include "pshr.h"
#include "ptdgr.h"
#include "ptr.h"
#include "ptsne.h"
#include "ptukl.h"
#include "ptuvl.h"
#include "sne.h"

#include "CDlgKatLin.h"
#include "CDlgKatTR.h"

#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTreeWidgetItem>
#include <cmath>

namespace {

const char *const iniFile = "tavel.ini";
const char *const programLine = "Программа ТАВЕЛ-Уч (Версия V1.12.24)";

// Why the settings file is not used: a pipe, a device or a folder in its
// place is never opened (a pipe would block the start); empty when it is a
// regular file or missing.
QString settingsRefusal()
{
    const QString ini = QString::fromLatin1(iniFile);
    if (core::replaceableFile(ini))
        return QString();
    return core::failureReason(ini, core::FileOp::Read, 0);
}

// Each access opens the settings file anew and has it on disk on return.
// Nothing is written into a settings file that is no regular file.
void writeSetting(const QString &key, const QVariant &value)
{
    if (!settingsRefusal().isEmpty())
        return;
    QSettings s(QString::fromLatin1(iniFile), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

void notice(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QStringLiteral(" "), text);
}

void fileError(const QString &text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Ошибка"), text);
}

} // namespace

tavel::tavel(QWidget *parent) : QMainWindow(parent), ui(new Ui::tavel)
{
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    ui->pr->hide();

    // Filling the combo makes "Январь" current: that first notification is
    // not stored, so the period kept in the settings survives start-up.
    ls_mes = core::periodNames();
    ui->comb_mes->addItems(ls_mes);

    // Locale codec windows-1251, HTML cell strings, climate zones, kol_pes.
    core::initProcessGlobals();

    const QStringList names = core::enterpriseNames();
    pes.resize(kol_pes);
    nommas.resize(kol_pes);
    for (int i = 0; i < kol_pes; ++i) {
        pes[i] = i < names.size() ? names.at(i) : QString();
        nommas[i] = i + 1;
    }

    read_molvek();

    ui->gbsne->hide();
    ui->menubar->hide();

    ao1 = QString::fromUtf8(core::programTitle);

    ui->ln_ob->setText(pes.value(0));
    ui->lnNom->setText(QString::number(nommas.value(0)));
    nom_tavel = ui->lnNom->text().toInt();
    nob_tavel = ui->ln_ob->text();
    flSnePs = core::substationListName(nom_tavel);

    m_pCDlgAboutPrg = new CDlgAboutPrg(nullptr);
    m_pCDlgAboutPrg->LineInfo->setText(QString::fromUtf8(programLine));
    m_pCDlgAboutPrg->LineInfo->setCursorPosition(0); // show the line from its start
    m_pCDlgAboutPrg->hide();

    setWindowTitle(QStringLiteral("Программа ТАВЕЛ-Уч"));

    tree_add_mas();
}

tavel::~tavel()
{
    delete m_pCDlgAboutPrg;
    delete ui;
}

double tavel::round(double x, int n)
{
    return core::roundHalf(x, n);
}

int tavel::currentYear() const
{
    return ui->sp_god->value();
}

int tavel::currentPeriod() const
{
    return ui->comb_mes->currentIndex() + 1;
}

// Settings file: year and period as last chosen. A missing or broken file,
// or values out of range, never stop the start: a period outside 1..13 gives
// "Январь", a year outside the spin box's range its nearest bound.
void tavel::read_molvek()
{
    const QString refusal = settingsRefusal();
    if (refusal.isEmpty()) {
        QSettings s(QString::fromLatin1(iniFile), QSettings::IniFormat);
        bool ok = false;
        y1 = s.value(QStringLiteral("y")).toInt(&ok);
        if (!ok)
            y1 = 0;
        tper1 = s.value(QStringLiteral("tper")).toInt(&ok);
        if (!ok)
            tper1 = 0;
        os = s.value(QStringLiteral("os")).toString();
    } else {
        // As if there were no settings file; the user is told once, when
        // the window is up.
        y1 = 0;
        tper1 = 0;
        os.clear();
        const QString text = QStringLiteral("Файл настроек %1 не прочитан: %2.\nГод и расчетный период взяты по "
                                            "умолчанию и в этот файл не записываются.")
                                 .arg(QString::fromLatin1(iniFile), refusal);
        QTimer::singleShot(0, this, [this, text] { QMessageBox::warning(this, QStringLiteral("Ошибка"), text); });
    }

    const int period = (tper1 >= 1 && tper1 <= ls_mes.size()) ? tper1 : 1;
    ui->comb_mes->setCurrentIndex(period - 1);
    ui->sp_god->setValue(y1); // QSpinBox keeps it within 2015..2030
}

void tavel::tree_add_mas()
{
    if (nommas.isEmpty()) {
        nommas.resize(pes.size());
        for (int i = 0; i < nommas.size(); ++i)
            nommas[i] = i + 1;
    }
    list_ob.clear();
    if (pes.isEmpty())
        return;
    naz = pes.at(0);
    nom = nommas.at(0);
    list_ob.insert(naz, nom);
    ui->tree->setColumnCount(1);
    item = addTreeRoot(naz);
    for (int i = 1; i < pes.size() && i < nommas.size(); ++i) {
        naz = pes.at(i);
        nom = nommas.at(i);
        list_ob.insert(naz, nom);
        if (nom == i)
            item = addTreeRoot(naz);
        else if (nom % 100 != 0 && std::abs(nom) >= 100 && item)
            addTreeChild(item, naz);
        else
            item = addTreeRoot(naz);
    }
}

QTreeWidgetItem *tavel::addTreeRoot(const QString &name)
{
    auto *root = new QTreeWidgetItem(ui->tree);
    root->setText(0, name);
    return root;
}

QTreeWidgetItem *tavel::addTreeChild(QTreeWidgetItem *parent, const QString &name)
{
    auto *child = new QTreeWidgetItem();
    child->setText(0, name);
    parent->addChild(child);
    return child;
}

void tavel::on_tree_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (!current)
        return;
    nob_tavel = current->text(0);
    ui->ln_ob->setText(nob_tavel);
    nom_tavel = list_ob.value(nob_tavel);
    ui->lnNom->setText(QString::number(nom_tavel));

    // The substation pane always works on the current enterprise's list, the
    // same file the auxiliary-needs dialog opens for a substation.
    flSnePs = core::substationListName(nom_tavel);
    if (!ui->gbsne->isHidden())
        on_pbSne_clicked();
}

void tavel::on_comb_mes_currentTextChanged(const QString &text)
{
    if (ntper > 0) {
        const int i = ls_mes.indexOf(text);
        if (i >= 0)
            writeSetting(QStringLiteral("tper"), i + 1);
    }
    ++ntper;
}

void tavel::on_sp_god_valueChanged(const QString &text)
{
    writeSetting(QStringLiteral("y"), text);
}

// A table module: enterprise, year, period and program title, the main window
// as parent; refused with a notice when the enterprise name field is empty.
// Every dialog here is run by exec() alone: exec() shows it as a modal
// window, while a show() before it would leave the main window usable
// behind a dialog that is not modal for the window system.
template <class Dlg>
void tavel::openModule(const QString &text)
{
    if (ui->ln_ob->text().isEmpty()) {
        notice(this, text);
        return;
    }
    Dlg dlg(nom_tavel, nob_tavel, currentYear(), currentPeriod(), ao1, this);
    dlg.exec();
}

void tavel::on_pbPtsne_clicked() { openModule<ptsne>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPirm_clicked() { openModule<pirm>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPBC_clicked() { openModule<pbc>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPshr_clicked() { openModule<pshr>(QStringLiteral("ПЭС")); }
void tavel::on_pbPtr_clicked() { openModule<ptr>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPtdgr_clicked() { openModule<ptdgr>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPit_clicked() { openModule<pit>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPtuvl_clicked() { openModule<ptuvl>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPg_clicked() { openModule<pg>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPtuvk_clicked() { openModule<ptukl>(QStringLiteral("Выберите ПЭС")); }
void tavel::on_pbPk_clicked() { openModule<pk>(QStringLiteral("Выберите ПЭС")); }

void tavel::on_sneVvodPoPes_clicked()
{
    if (ui->ln_ob->text().isEmpty()) {
        notice(this, QStringLiteral("Выберите об'ект"));
        return;
    }
    QString nazv;
    sne dlg(nom_tavel, nob_tavel, currentYear(), currentPeriod(), ao1, nazv, nullptr);
    dlg.exec();
}

void tavel::on_vvodDanPoPs_clicked()
{
    QString nazv = ui->cbps->currentText();
    sne dlg(nom_tavel, nob_tavel, currentYear(), currentPeriod(), ao1, nazv, nullptr);
    dlg.exec();
}

void tavel::on_pbSum_clicked()
{
    f_sum sum(nom_tavel, nob_tavel, currentYear(), currentPeriod(), ao1, nullptr);
    sum.sump();
}

void tavel::on_pbPeriod_clicked()
{
    Period dlg(nom_tavel, nob_tavel, currentYear(), currentPeriod(), 1, ao1, nullptr);
    dlg.exec();
}

void tavel::on_pbMn_clicked()
{
    Period dlg(nom_tavel, nob_tavel, currentYear(), currentPeriod(), 2, ao1, nullptr);
    dlg.exec();
}

void tavel::on_pbVis_clicked()
{
    ui->gbsne->setVisible(ui->gbsne->isHidden());
    ui->tree->setVisible(ui->tree->isHidden());
    ui->label->setVisible(ui->label->isHidden());
    // The pane shows the list as it is on disk now.
    if (!ui->gbsne->isHidden())
        fillSubstationCombo();
}

// ---- substation pane ---------------------------------------------------

bool tavel::ensureSubstationFile()
{
    core::SubstationList list(flSnePs);
    if (list.ensureExists())
        return true;
    QMessageBox::information(nullptr, QString(),
                             QStringLiteral("Ошибка ошибка создания файла ") + flSnePs + QStringLiteral("(tavel)\n") +
                                 list.errorString());
    return false;
}

void tavel::fillSubstationCombo()
{
    getNazvPs();
    ui->cbps->clear();
    ui->cbps->addItems(lsNazv);
}

void tavel::on_pbSne_clicked()
{
    flSnePs = core::substationListName(nom_tavel);
    if (!ensureSubstationFile())
        return;
    ui->tree->hide();
    ui->label->hide();
    ui->gbsne->show();
    fillSubstationCombo();
}

void tavel::getNazvPs()
{
    lsNazv.clear();
    if (!QFile::exists(flSnePs))
        return;
    QString error;
    lsNazv = core::SubstationList(flSnePs).names(&error);
    if (!error.isEmpty())
        fileError(QStringLiteral("Ошибка чтения файла %1 (tavel):\n%2").arg(flSnePs, error));
}

void tavel::on_pbAddPs_clicked()
{
    bool ok = false;
    const QString name = QInputDialog::getText(nullptr, QStringLiteral("Окно ввода"),
                                               QStringLiteral("Введите название ПС:"), QLineEdit::Normal,
                                               QString(), &ok);
    if (!ok)
        return;
    if (name.trimmed().isEmpty()) {
        notice(nullptr, QStringLiteral("Название ПС не введено. ПС не добавлена."));
        return;
    }
    if (!ensureSubstationFile())
        return;
    core::SubstationList list(flSnePs);
    if (!list.load()) {
        fileError(QStringLiteral("Файл %1 не прочитан и не изменен (tavel):\n%2").arg(flSnePs, list.errorString()));
        return;
    }
    QString why;
    if (!list.add(name, currentPeriod(), currentYear(), nom_tavel, &why)) {
        notice(nullptr, why.isEmpty() ? QStringLiteral("ПС \"%1\" уже есть в списке. ПС не добавлена.").arg(name)
                                      : why);
        return;
    }
    QString error;
    if (!list.save(&error)) {
        fileError(QStringLiteral("Ошибка записи файла %1 (tavel):\n%2").arg(flSnePs, error));
        return;
    }
    fillSubstationCombo();
}

void tavel::on_delPs_clicked()
{
    if (!QFile::exists(flSnePs)) {
        fillSubstationCombo();
        return;
    }
    core::SubstationList list(flSnePs);
    if (!list.load()) {
        fileError(QStringLiteral("Файл %1 не прочитан и не изменен (tavel):\n%2").arg(flSnePs, list.errorString()));
        return;
    }
    if (list.remove(ui->cbps->currentText())) {
        QString error;
        if (!list.save(&error)) {
            fileError(QStringLiteral("Ошибка записи файла %1 (tavel):\n%2").arg(flSnePs, error));
            return;
        }
    }
    fillSubstationCombo();
}

void tavel::on_SummaRashPoPs_clicked()
{
    wo7 = wopu7 = wtr7 = wob7 = wb7 = wot7 = wz7 = wbb7 = wsk7 = wupr7 = 0;
    if (!QFile::exists(flSnePs))
        return;
    core::SubstationList list(flSnePs);
    if (!list.load()) {
        fileError(QStringLiteral("Файл %1 не прочитан (tavel):\n%2").arg(flSnePs, list.errorString()));
        return;
    }
    const core::SubstationSums s = core::sumSubstations(list.document());
    if (!s.damaged.isEmpty()) {
        fileError(QStringLiteral("Файл %1 поврежден (tavel):\n%2").arg(flSnePs, s.damaged));
        return;
    }
    wo7 = s.wo;
    wopu7 = s.wopu;
    wtr7 = s.wtr;
    wob7 = s.wob;
    wb7 = s.wb;
    wot7 = s.wot;
    wz7 = s.wz;
    wbb7 = s.wbb;
    wsk7 = s.wsk;
    wupr7 = s.wupr;
    wrHtml();
}

void tavel::wrHtml()
{
    core::SubstationSums sums;
    sums.wo = wo7;
    sums.wopu = wopu7;
    sums.wtr = wtr7;
    sums.wob = wob7;
    sums.wb = wb7;
    sums.wot = wot7;
    sums.wz = wz7;
    sums.wbb = wbb7;
    sums.wsk = wsk7;
    sums.wupr = wupr7;
    const QStringList rows = core::substationSummaryRows(sums);
    const QString caption = core::periodCaption(currentPeriod(), currentYear());
    HtmlView view(ao1, nob_tavel, nullptr);
    view.HtmlBody(QString::fromUtf8(core::substationSummaryTitle), caption, rows, QStringLiteral("html"));
    view.exec();
}

// ---- tool bar ------------------------------------------------------------

void tavel::on_action_triggered()
{
    // The book deletes itself when it is closed.
    m_pDlgKatTR = new CDlgKatTR(nullptr);
    m_pDlgKatTR->exec();
}

void tavel::on_action_2_triggered()
{
    m_pDlgKatLin = new CDlgKatLin(nullptr);
    m_pDlgKatLin->exec();
}

void tavel::on_action_3_triggered()
{
    m_pCDlgAboutPrg->show();
}

void tavel::on_actionClose_triggered()
{
    close();
}
