#include "ptdgr_desc.h"

#include "PTDGR_ras.h"

namespace ptdgrdesc {

namespace {

core::ColumnDesc text(const char *attr, const char *lead, const char *header, int width,
                      const char *defaultText, const char *insertText)
{
    core::ColumnDesc c;
    c.attr = QString::fromUtf8(attr);
    c.lead = QString::fromUtf8(lead);
    c.header = QString::fromUtf8(header);
    c.width = width;
    c.defaultText = QString::fromUtf8(defaultText);
    c.insertText = QString::fromUtf8(insertText);
    return c;
}

core::ColumnDesc combo(const char *attr, const char *lead, const char *header, int width,
                       const char *defaultText, const QStringList &fill, const QStringList &insert,
                       const QStringList &dubl)
{
    core::ColumnDesc c = text(attr, lead, header, width, defaultText, "");
    c.combo = true;
    c.fillItems = fill;
    c.insertItems = insert;
    c.dublItems = dubl;
    return c;
}

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptdgr");
    m.element = QStringLiteral("PTDGR");
    m.label = QStringLiteral("PTDGR");

    const QStringList unom = {"6", "10", "20", "35", "110", "220"};
    const QStringList unomDubl = {"6", "10", "20", "35", "110", "220", "330"};
    const QStringList level = {"6-20", "35", "110", "220"};
    const QStringList levelIns = {"6-20", "35", "110", "220", "330"};

    m.columns = {
        text("NAME", " NAME = ", "    Наименование   ", 150, "Новая", "Новый"),
        combo("UNOM", " UNOM = ", "U ном.,B", 80, "10", unom, unom, unomDubl),
        combo("TIP", " TIP = ", " Тип тр-ров ", 90, "TM-100", {}, {}, {}),
        text("K", " K = ", "Число тр-ров", 106, "1", "1"),
        text("OTKL", " OTKL = ", "Откл.дней", 80, "0", "0"),
        combo("UNOM2", " UNOM2 = ", "U отчета,B", 80, "35", level, levelIns, levelIns),
    };
    m.resultNames = dgr::resultNames();
    m.rezNames = dgr::archiveNames();
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка ptdgr Error READ XML : ");
    m.sheetName = dgr::sheetName();
    m.sourceWord = QStringLiteral("ptdgr");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptdgrdesc
