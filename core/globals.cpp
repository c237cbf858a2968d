/*
 * Holds the report pieces and counters shared by the whole process. initProcessGlobals sets them
 * once: the locale codec, the markup that opens and closes a value cell, the zone counts and the
 * enterprise count. The report code then only reads them.
 */
#include "globals.h"

#include <QStringList>
#include <QTextCodec>

QString s3;
QString s2;
QString os;
int kol_pes = 0;
int sne_zona = 0;
int pk_zona = 0;
int ptuvl_zona = 0;

namespace core {

const char *const programTitle = "Программа ТАВЕЛ-Уч (версия V1.24.12)";

void initProcessGlobals()
{
    // This is set first, so that every later conversion through the locale codec uses
    // windows-1251.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("CP1251"));
    s3 = QStringLiteral("<td align='center'> <p style=\""
                        " margin-top:0px; margin-bottom:0px; margin-left:3px; margin-right:0px;"
                        " -qt-block-indent:0; text-indent:0px; \">");
    s2 = QStringLiteral("</span></p>\n");
    ptuvl_zona = 2;
    pk_zona = 2;
    sne_zona = 2;
    kol_pes = 5;
}

QStringList enterpriseNames()
{
    return {QStringLiteral("Центральные ЭС"), QStringLiteral("Южные ЭС"), QStringLiteral("Северные ЭС"),
            QStringLiteral("Западные ЭС"), QStringLiteral("Восточные ЭС")};
}

} // namespace core
