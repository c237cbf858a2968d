#pragma once
// The main window: keeps the current enterprise, year and period (the period
// and year survive a restart in "tavel.ini"), sets the process-wide values,
// opens every module dialog and carries the substation pane.
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidgetItem;
class CDlgAboutPrg;
class CDlgKatLin;
class CDlgKatTR;

namespace Ui { class tavel; }

class tavel : public QMainWindow
{
    Q_OBJECT
public:
    explicit tavel(QWidget *parent = nullptr);
    ~tavel() override;

    // Reads every substation name of the list file in use into lsNazv.
    void getNazvPs();
    // Builds and shows the report page of the substation summary from the sums.
    void wrHtml();
    // Rounds half away from zero to n decimals.
    static double round(double x, int n);

    // Name of the substation list file in use ("sneps" + N + ".xml").
    QString substationFile() const { return flSnePs; }
    QStringList substationNames() const { return lsNazv; }

private slots:
    void on_tree_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_comb_mes_currentTextChanged(const QString &text);
    void on_sp_god_valueChanged(const QString &text);

    void on_pbPtsne_clicked();
    void on_pbPirm_clicked();
    void on_pbPBC_clicked();
    void on_pbPshr_clicked();
    void on_pbPtr_clicked();
    void on_pbPtdgr_clicked();
    void on_pbPit_clicked();
    void on_pbPtuvl_clicked();
    void on_pbPg_clicked();
    void on_pbPtuvk_clicked();
    void on_pbPk_clicked();

    void on_sneVvodPoPes_clicked();
    void on_vvodDanPoPs_clicked();
    void on_pbSum_clicked();
    void on_pbPeriod_clicked();
    void on_pbMn_clicked();
    void on_pbVis_clicked();

    void on_pbSne_clicked();
    void on_pbAddPs_clicked();
    void on_delPs_clicked();
    void on_SummaRashPoPs_clicked();

    void on_action_triggered();
    void on_action_2_triggered();
    void on_action_3_triggered();
    void on_actionClose_triggered();

private:
    void read_molvek();
    void tree_add_mas();
    QTreeWidgetItem *addTreeRoot(const QString &name);
    QTreeWidgetItem *addTreeChild(QTreeWidgetItem *parent, const QString &name);
    template <class Dlg> void openModule(const QString &notice);
    int currentYear() const;
    int currentPeriod() const;
    bool ensureSubstationFile();
    void fillSubstationCombo();

    Ui::tavel *ui;
    QVector<QString> pes;
    QVector<int> nommas;
    QMap<QString, int> list_ob;
    QTreeWidgetItem *item = nullptr;
    QString naz;
    int nom = 0;
    int nom_tavel = 1;
    QString nob_tavel;
    QStringList ls_mes;
    // Period notifications seen; the first one (filling the combo) is not stored.
    int ntper = 0;
    int y1 = 0, tper1 = 0;
    QString ao1;
    QString flSnePs;
    QStringList lsNazv;
    double wo7 = 0, wopu7 = 0, wtr7 = 0, wob7 = 0, wb7 = 0, wot7 = 0, wz7 = 0, wbb7 = 0, wsk7 = 0, wupr7 = 0;
    CDlgAboutPrg *m_pCDlgAboutPrg = nullptr;
    CDlgKatLin *m_pDlgKatLin = nullptr;
    CDlgKatTR *m_pDlgKatTR = nullptr;
};
