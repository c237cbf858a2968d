#pragma once
// Shared pieces of the auxiliary-consumption dialog tests: the input file
// layout, a small transformer book, the dialog opened for a test and the
// "Расчет" button answered.
#include "core/globals.h"
#include "modalanswer.h"
#include "ptsne.h"
#include "tabledialog.h"
#include "testdir.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCodec>
#include <memory>

namespace {


const int kNom = 3;
const int kGod = 2024;
const int kTper = 5;

const QStringList kLeads = {" NAME = ", " UNOM = ", " TIP = ", " ST = ", " KZ = ",
                            " TG = ",   " W = ",    " UNOM2 = ", " OTKL = "};

// One input ROW line, piece by piece as the file layout gives it.
inline QString rowLine(const QStringList &cells, int i, int nom = kNom, int tper = kTper, int god = kGod)
{
    return inputRowLine(kLeads, cells, i, nom, tper, god);
}

// A whole input file: declaration, ROOT, rows, every line ended by CR LF.
inline QByteArray inputFile(const QList<QStringList> &rows, int tper = kTper, int god = kGod)
{
    return inputFileBytes("<?xml version = '1.0' encoding='Windows-1251'?>", kLeads, rows, kNom, tper, god);
}

const QStringList rowA = {"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"};
const QStringList rowB = {"ПС Юг", "10", "TM-630", "ВН", "0,6", "0.4", "150", "6-20", "2"};
const QStringList rowC = {"ПС Запад", "35", "TM-400", "НН", "0.5", "0.3", "100", "110", "0"};

inline void writeBook()
{
    const QByteArray book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<katalog_obm_tr created=\"01.01.2025 00:00:00\" modeling_authority=\"KVARO\">\n"
                            "  <Obm_tr name=\"TM-1000\" S=\"1000\" R=\"1.5\" X=\"0\" PX=\"2.1\" QX=\"0\" Unom=\"10\"/>\n"
                            "  <Obm_tr name=\"TM-630\" S=\"630\" R=\"2.5\" X=\"0\" PX=\"1.3\" QX=\"0\" Unom=\"10\"/>\n"
                            "  <Obm_tr name=\"TM-400\" S=\"400\" R=\"4\" X=\"0\" PX=\"0.9\" QX=\"0\" Unom=\"35\"/>\n"
                            "</katalog_obm_tr>\n";
    QVERIFY(TestDir::writeAll("kat_tr.xml", book));
}

using Dlg = TableDlg<ptsne>;

inline Dlg openDialog(int nom = kNom, int tper = kTper, int god = kGod)
{
    return openTableDialog<ptsne>(nom, tper, god);
}

const QStringList names31 = {"ptsne",   "ptsnemn",   "ptsnemx",   "ptsne6",   "ptsnemn6",   "ptsnemx6",
                             "ptsne35", "ptsnemn35", "ptsnemx35", "ptsne110", "ptsnemn110", "ptsnemx110",
                             "ptsne220", "ptsnemn220", "ptsnemx220", "ssn",    "sdw",        "sdwmx",
                             "sdwmn",   "ssn1",      "sdw11",     "sdwmn11",  "sdwmx11",    "ssn2",
                             "sdw21",   "sdwmn21",   "sdwmx21",   "ssn_6",    "ssn_35",     "ssn_110",
                             "ssn_220"};

// Runs "Расчет" and answers what it shows: the report viewer, and the
// message on a missing workbook template when the build has none.
inline void calculate(const Dlg &dlg, ModalAnswerer &ans, bool haveTemplate)
{
    if (!haveTemplate)
        ans.press(QMessageBox::Ok);
    ans.dismiss(); // the report viewer
    dlg.click("ptsne_ras");
}


} // namespace
