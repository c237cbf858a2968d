#pragma once
// A table module whose calculation gives level sums (linecalc.h):
// the members and operations every such dialog names, over one TableModule.
// A module derives from it with its form, its description and its three
// functions (calculation, sheet, page), and adds only its slots, named after
// its buttons, each a call of the operation below.
#include "core/calcresult.h"
#include "linecalc.h"
#include "core/moduledesc.h"
#include "core/tablefile.h"

#include <QDialog>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

namespace QXlsx { class Document; }
class QLabel;
class QTableWidget;
class TableModule;

class LevelDialog : public QDialog
{
    Q_OBJECT
public:
    // The module's calculation and its reports, as plain functions.
    struct Functions {
        line::Result (*calculate)(const core::Rows &rows) = nullptr;
        void (*fillSheet)(QXlsx::Document &doc, const core::Rows &rows, const line::Result &res) = nullptr;
        core::ReportPage (*page)(const core::Rows &rows, const line::Result &res, int tper, int god) = nullptr;
    };

    LevelDialog(const core::ModuleDesc &desc, const Functions &fn, int nom, QString &nob, int god, int tper,
                QString &ao, QWidget *parent);

    int nom;
    QString nob;
    int god;
    int tper;
    QString ao;
    QStringList ls_mes;
    QString nmp;    // the module prefix
    QString nmpNom; // prefix + nom
    QString rez;    // "rez"
    QString rezNom; // "rez" + nom
    QString flRez;  // rezNom + ".xml"
    QString flxml;  // input table file, set when it is saved
    core::Rows vrows;                     // the rows read from the input table file
    QVector<double> dw1v, dwmx1v, dwmn1v; // per-row losses of the last calculation
    core::Rows rasRows;                   // the rows that calculation was made on
    line::Result rasRez;             // and its result
    TableModule *tm = nullptr;

    // Input table file and table.
    void rdFromXML(QString fl);
    void empty_row();
    void wrTabl();
    void wrToXML(QString fl, bool pr = false);
    void copyFlBak(QString fl);

    // Results file, archive, sheet and page.
    int copyRez();
    bool wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull);
    void rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values);
    void wrToXMLArx(QString fl);
    QString com_xls(QString tdr = QString());
    void write_xls();
    void wrHtml();
    static double round(double chislo, int n);

protected:
    // After the form is set up: the table, the name label and the status
    // label; moves the legacy file, reads the input table file and fills the
    // table.
    void open(QTableWidget *view, QLabel *nobLabel, QLabel *pr);

    // What the buttons do.
    void calculate();      // "Расчет"
    void zero();           // "Обнулить результаты"
    void insertRow();      // "Вставить запись"
    void deleteRow();      // "Удалить запись"
    void duplicateRow();   // "Дубль строки"
    void deleteAll();      // "Удалить все"
    void writeArchive();   // "Запись в архив"
    void readArchive();    // "Чтение из архива"
    void askSaveOnClose(); // the dialog's finished signal

private:
    void fillSheet(QXlsx::Document &doc) const;

    const core::ModuleDesc &m_desc;
    Functions m_fn;
    QLabel *m_pr = nullptr;
};
