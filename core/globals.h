#pragma once
// Process-wide values set once by the main window at start-up and only read
// everywhere else.
#include <QString>
#include <QStringList>

extern QString s3;       // opens a centred value cell of a report table
extern QString s2;       // closes it: "</span></p>\n"
extern QString os;       // settings key "os"; "linux" = UTF-8 naming of reports
extern int kol_pes;      // number of enterprises (5)
extern int sne_zona;     // climate zones of the norm tables (2)
extern int pk_zona;
extern int ptuvl_zona;

namespace core {
// Makes windows-1251 the locale codec and sets s3, s2, the climate zones and
// kol_pes. The main window calls it; tests call it in their initTestCase.
void initProcessGlobals();
// The five enterprise names, numbered 1 to 5 in this order.
QStringList enterpriseNames();
extern const char *const programTitle; // "Программа ТАВЕЛ-Уч (версия V1.24.12)"
} // namespace core
