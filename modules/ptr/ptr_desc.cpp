#include "ptr_desc.h"

#include "PTR_ras.h"

namespace ptrdesc {

const char *const energyBook = "enerptr.xlsx";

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

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptr");
    m.element = QStringLiteral("PTR");
    m.label = QStringLiteral("PTR");

    core::ColumnDesc level = text("UNOM2", " UNOM2 = ", "U отч.", 80, "35", "");
    level.combo = true;
    const QStringList levels = {"6-20", "35", "110", "220", "330"};
    level.fillItems = level.insertItems = level.dublItems = levels;

    m.columns = {
        text("NAMES", " NAMES = ", "    Подстанция   ", 145, "Новая", "Новая подстанция"),
        text("TIP", " TIP = ", "Тип реактора", 100, "РБК", "РБК"),
        text("IM", " IM = ", "Uн.,кВ", 80, "10", "10"),
        text("IN", " IN = ", "Iн.,A", 80, "10", "50"),
        text("DP", " DP = ", "dPн.,\nкВт/ф ", 80, "200", "100"),
        text("X", " X = ", "X,Ом", 50, "0.6", "0.6"),
        text("NF", " NF = ", "Число\n пров.", 80, "2", "2"),
        text("KZ", " KZ = ", " КЗ ", 50, "0.7", "0.7"),
        text("TGF", " TGF = ", "tg фи", 50, "0.5", "0.5"),
        text("W", " W = ", "W,тыс.кВт", 80, "200", "200"),
        level,
    };
    m.resultNames = reactor::resultNames();
    m.rezNames = reactor::archiveNames();
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка ptr Error READ XML : ");
    m.sheetName = reactor::sheetName();
    m.sourceWord = QStringLiteral("ptr");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptrdesc
