/*
 * Builds the description of the auxiliary-consumption table that the module frame works from:
 * element and file pieces, nine columns with captions, widths, defaults and item lists, result
 * names, message texts and the energy workbook columns. Both accessors keep function-local
 * statics, so the build runs once, at first use.
 */
#include "ptsne_desc.h"

#include "PTSNE_ras.h"

namespace ptsnedesc {

namespace {

core::ModuleDesc build()
{
    using core::comboColumn;
    using core::textColumn;
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptsne");
    m.element = QStringLiteral("PTSNE");
    m.label = QStringLiteral("ptsne");
    m.declaration = QStringLiteral("<?xml version = '1.0' encoding='Windows-1251'?>");
    m.closing = QStringLiteral("'> ");

    const QStringList unom = {"6", "10", "20", "35", "110", "220"};
    const QStringList level = {"6-20", "35", "110", "220"};
    const QStringList levelIns = {"6-20", "35", "110", "220", "330"};

    // Each combo column takes three item lists. For ST the second list has its two items in the
    // other order. For UNOM2 only the second list adds 330. Keep this order when editing the
    // lists.
    m.columns = {
        textColumn("NAME", " NAME = ", "    Подстанция   ", 190, "Новая", "Новый"),
        comboColumn("UNOM", " UNOM = ", "U ном.,B", 90, "10", unom, unom, unom),
        comboColumn("TIP", " TIP = ", " Тип тр-ров ", 100, "TM-1000", {}, {}, {}),
        comboColumn("ST", " ST = ", "Учет на:", 80, "100", {QStringLiteral("ВН"), QStringLiteral("НН")},
              {QStringLiteral("НН"), QStringLiteral("ВН")}, {QStringLiteral("ВН"), QStringLiteral("НН")}),
        textColumn("KZ", " KZ = ", "Кз.граф.", 70, "0.7", "0.7"),
        textColumn("TG", " TG = ", "tg 'фи'", 90, "0.5", "0.5"),
        textColumn("W", " W = ", "W,тыс.кВт.", 100, "200", "200"),
        comboColumn("UNOM2", " UNOM2 = ", "Uотчета,B", 100, "35", level, levelIns, level),
        textColumn("OTKL", " OTKL = ", "Откл.дн", 90, "0", "0"),
    };
    // Both lists come from tsn::resultNames, so the PTSNE element and the archive's REZ line carry
    // the same 31 names in the same order.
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
    // These indexes come from ptsnedesc::Column, which numbers the cells like tsn::Col: NAME is 0
    // and W is 6.
    m.energy.nameColumn = NAME;
    m.energy.wColumn = W;
    return m;
}

} // namespace

const QStringList &resultNames()
{
    // The names are copied once from tsn::resultNames and then kept for every caller.
    static const QStringList names = tsn::resultNames();
    return names;
}

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptsnedesc
