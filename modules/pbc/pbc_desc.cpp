/*
 * Builds the description of the capacitor-bank table. It gives the five columns with their keys,
 * file texts, headers, widths, defaults and item lists, the order in which cells go to files, and
 * the result, archive and zeroing names with the messages for failed writes. desc() hands every
 * caller the same description, built once.
 */
#include "pbc_desc.h"

#include "PBC_ras.h"

namespace pbcdesc {

namespace {

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("pbc");
    m.element = QStringLiteral("PBC");
    m.label = QStringLiteral("PBC");
    m.closing = QStringLiteral("'> ");
    m.columns = {
        core::textColumn("NAMES", " NAMES= ", "    Подстанция   ", 140, "Новая", "Новая"),
        core::comboColumn("TIP", " TIP= ", "Тип КУ", 60, "БСК", {"БСК", "СТК"}),
        core::textColumn("SN", " SN= ", " Мощность КУ,\nкВАР ", 140, "100", "100"),
        core::textColumn("T", " T= ", "Время работы,\nчас", 140, "100", "100"),
        core::comboColumn("UNOM2", " UNOM2= ", "U отчета,\nВ", 60, "35", {"6-20", "35", "110", "220"}),
    };
    // The files hold the hours before the power.
    m.fileOrder = {NAMES, TIP, T, SN, UNOM2};
    m.resultNames = bsk::resultNames();
    m.rezNames = core::levelArchiveNames();
    m.zeroNames = m.resultNames.mid(0, 15); // the losses; ssn stays
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка pbc Error READ XML : ");
    m.sheetName = QStringLiteral("БСК");
    m.sourceWord = QStringLiteral("pbc");
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в pbc_ras");
    m.texts.rasWriteFailed = QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (pbc_ras)");
    // The zeroing reports a failed copy with the same text as the calculation.
    m.texts.zeroCopyFailed = m.texts.rasCopyFailed;
    m.texts.zeroWriteFailed =
        QStringLiteral("Ошибка обнуления результата расчета в xml-файл результата (pbc_ras)");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    // A function-local static is initialized on the first call only, so later calls return that
    // same object.
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace pbcdesc
