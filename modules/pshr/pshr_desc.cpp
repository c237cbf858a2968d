/*
 * Assembles the shunt-reactor module description once, on the first desc() call. It holds the
 * element PSHR, six columns of which UNOM and UNOM2 are combos over the same five voltage items,
 * and the 16 result names from shr. It also holds the level archive names and the texts of the
 * result-file error boxes.
 */
#include "pshr_desc.h"

#include "PSHR_ras.h"

namespace pshrdesc {

namespace {

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("pshr");
    m.element = QStringLiteral("PSHR");
    m.label = QStringLiteral("PSHR");
    m.closing = QStringLiteral("' >");
    // These items are exactly lossPower's keys, so any item chosen has a norm.
    const QStringList voltages = {"6-20", "35", "110", "220", "330"};
    m.columns = {
        core::textColumn("NAMES", " NAMES = ", "    Подстанция   ", 140, "Новая", "Новая ПС"),
        core::textColumn("NR", " NR = ", "Число 3-x-фазных\n групп", 140, "2", "2"),
        core::textColumn("SN", " SN = ", "Мощность КУ,\n кВАР", 120, "100", "200"),
        // The default row's "10" is none of the items: its cell starts empty.
        core::comboColumn("UNOM", " UNOM = ", "U ном.,B", 120, "10", voltages),
        core::textColumn("TR", " TR = ", "Т работы,\nчас ", 120, "100", "100"),
        core::comboColumn("UNOM2", " UNOM2 = ", "U отчета,B", 120, "35", voltages),
    };
    m.resultNames = shr::resultNames();
    m.rezNames = core::levelArchiveNames();
    // Only the first 15 names, the losses, are zeroed. The 16th, ssn, is kept.
    m.zeroNames = m.resultNames.mid(0, 15); // the losses; ssn stays
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка pshr Error READ XML : ");
    m.sheetName = QStringLiteral("ШР");
    m.sourceWord = QStringLiteral("pshr");
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в pshr_ras");
    m.texts.rasWriteFailed =
        QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (pshr_ras)");
    // A failed copy while zeroing shows the same text as a failed copy after a calculation.
    m.texts.zeroCopyFailed = m.texts.rasCopyFailed;
    m.texts.zeroWriteFailed =
        QStringLiteral("Ошибка обнуления результата расчета в xml-файл результата (pshr_ras)");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace pshrdesc
