#include "ptsne_desc.h"

#include "PTSNE_ras.h"

namespace ptsnedesc {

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
    return c; // insertText empty: an inserted row shows the first item
}

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptsne");
    m.element = QStringLiteral("PTSNE");
    m.label = QStringLiteral("ptsne");
    m.declaration = QStringLiteral("<?xml version = '1.0' encoding='Windows-1251'?>");
    m.closing = QStringLiteral("'> ");

    const QStringList unom = {"6", "10", "20", "35", "110", "220"};
    const QStringList level = {"6-20", "35", "110", "220"};
    const QStringList levelIns = {"6-20", "35", "110", "220", "330"};

    m.columns = {
        text("NAME", " NAME = ", "    Подстанция   ", 190, "Новая", "Новый"),
        combo("UNOM", " UNOM = ", "U ном.,B", 90, "10", unom, unom, unom),
        combo("TIP", " TIP = ", " Тип тр-ров ", 100, "TM-1000", {}, {}, {}),
        combo("ST", " ST = ", "Учет на:", 80, "100", {QStringLiteral("ВН"), QStringLiteral("НН")},
              {QStringLiteral("НН"), QStringLiteral("ВН")}, {QStringLiteral("ВН"), QStringLiteral("НН")}),
        text("KZ", " KZ = ", "Кз.граф.", 70, "0.7", "0.7"),
        text("TG", " TG = ", "tg 'фи'", 90, "0.5", "0.5"),
        text("W", " W = ", "W,тыс.кВт.", 100, "200", "200"),
        combo("UNOM2", " UNOM2 = ", "Uотчета,B", 100, "35", level, levelIns, level),
        text("OTKL", " OTKL = ", "Откл.дн", 90, "0", "0"),
    };
    m.resultNames = resultNames();
    m.rezNames = resultNames();
    m.rezStyle = core::RezStyle::Ptsne;
    m.readErrorText = QStringLiteral(" Ошибка ptsne rdFromXml. Error READ XML : ");
    m.sheetName = QStringLiteral("ТСН");
    m.sourceWord = QStringLiteral("ptsne");
    m.texts.rasCopyFailed = tsn::copyRezFailedText();
    m.texts.rasWriteFailed = tsn::writeRezFailedText();
    m.texts.zeroCopyFailed =
        QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (ptsne)");
    m.texts.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (ptsne)");
    m.texts.readErrorWithParent = false;
    m.energy.file = QStringLiteral("enersne.xlsx");
    m.energy.nameColumn = NAME;
    m.energy.wColumn = W;
    return m;
}

} // namespace

const QStringList &resultNames()
{
    static const QStringList names = tsn::resultNames();
    return names;
}

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptsnedesc
