/*
 * Builds the reactor table's core::ModuleDesc. It holds eleven columns in the order of
 * reactor::Col, the result, archive and zeroing names that reactor supplies, the warning and error
 * texts, and the column mapping for the energy workbook. desc() builds it on its first call and
 * returns the same object afterwards.
 */
#include "ptr_desc.h"

#include "PTR_ras.h"

namespace ptrdesc {

namespace {

core::ModuleDesc build()
{
    using core::SaveKind;
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptr");
    m.element = QStringLiteral("PTR");
    m.label = QStringLiteral("PTR");

    // This one five-entry list serves as all three lists of the UNOM2 combo.
    const QStringList levels = {"6-20", "35", "110", "220", "330"};
    // Numeric columns are stored converted: whole numbers in decimal, the
    // others as single-precision numbers read with a point only.
    m.columns = {
        core::textColumn("NAMES", " NAMES = ", "    Подстанция   ", 145, "Новая", "Новая подстанция"),
        core::textColumn("TIP", " TIP = ", "Тип реактора", 100, "РБК", "РБК"),
        core::textColumn("IM", " IM = ", "Uн.,кВ", 80, "10", "10", SaveKind::Whole),
        core::textColumn("IN", " IN = ", "Iн.,A", 80, "10", "50", SaveKind::Whole),
        core::textColumn("DP", " DP = ", "dPн.,\nкВт/ф ", 80, "200", "100", SaveKind::FloatPoint),
        core::textColumn("X", " X = ", "X,Ом", 50, "0.6", "0.6", SaveKind::FloatPoint),
        core::textColumn("NF", " NF = ", "Число\n пров.", 80, "2", "2", SaveKind::Whole),
        core::textColumn("KZ", " KZ = ", " КЗ ", 50, "0.7", "0.7", SaveKind::FloatPoint),
        core::textColumn("TGF", " TGF = ", "tg фи", 50, "0.5", "0.5", SaveKind::FloatPoint),
        core::textColumn("W", " W = ", "W,тыс.кВт", 80, "200", "200", SaveKind::FloatPoint),
        core::comboColumn("UNOM2", " UNOM2 = ", "U отч.", 80, "35", levels, levels, levels),
    };
    // The result, archive and zeroing names come from reactor, so the descriptor and the
    // calculation share one list each.
    m.resultNames = reactor::resultNames();
    m.rezNames = reactor::archiveNames();
    m.zeroNames = reactor::zeroNames();
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка ptr Error READ XML : ");
    m.sheetName = reactor::sheetName();
    m.sourceWord = QStringLiteral("ptr");
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в ptr_ras");
    m.texts.rasWriteFailed = QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (ptr_ras)");
    m.texts.zeroCopyFailed =
        QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (ptr)");
    m.texts.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (ptr)");
    m.texts.legacyTitle = QStringLiteral("Предупреждение");
    m.texts.defaultRowTitle = QStringLiteral("Предупреждение");
    m.texts.defaultRowNotice = QStringLiteral("Данные отсутствуют.\nМожно вводить информацию, начиная с 1-й строки");
    // The energy workbook matches rows by the NAMES column and exchanges the W column; both are
    // given as reactor::Col indexes.
    m.energy.file = QStringLiteral("enerptr.xlsx");
    m.energy.nameColumn = reactor::NAMES;
    m.energy.wColumn = reactor::W;
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    // A function-local static: it is built on the first call, and C++ runs that first
    // initialisation only once even across threads.
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptrdesc
