/*
 * Builds the core::ModuleDesc for the PTDGR table that the generic module code works from: six
 * columns (name, UNOM, type, count, days off, reporting level), the result, archive, zeroing and
 * sheet names supplied by dgr, and the error texts. desc() builds it on its first call and returns
 * that same object afterwards.
 */
#include "ptdgr_desc.h"

#include "PTDGR_ras.h"

namespace ptdgrdesc {

namespace {

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("ptdgr");
    m.element = QStringLiteral("PTDGR");
    m.label = QStringLiteral("PTDGR");

    // The UNOM combo gets unom as its first two lists and unomDubl, which adds 330, as its third.
    // The UNOM2 combo gets level first and then levelIns, which adds 330, twice.
    const QStringList unom = {"6", "10", "20", "35", "110", "220"};
    const QStringList unomDubl = {"6", "10", "20", "35", "110", "220", "330"};
    const QStringList level = {"6-20", "35", "110", "220"};
    const QStringList levelIns = {"6-20", "35", "110", "220", "330"};

    m.columns = {
        core::textColumn("NAME", " NAME = ", "    Наименование   ", 150, "Новая", "Новый"),
        core::comboColumn("UNOM", " UNOM = ", "U ном.,B", 80, "10", unom, unom, unomDubl),
        core::comboColumn("TIP", " TIP = ", " Тип тр-ров ", 90, "TM-100", {}, {}, {}),
        core::textColumn("K", " K = ", "Число тр-ров", 106, "1", "1"),
        core::textColumn("OTKL", " OTKL = ", "Откл.дней", 80, "0", "0"),
        core::comboColumn("UNOM2", " UNOM2 = ", "U отчета,B", 80, "35", level, levelIns, levelIns),
    };
    m.resultNames = dgr::resultNames();
    m.rezNames = dgr::archiveNames();
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка ptdgr Error READ XML : ");
    m.sheetName = dgr::sheetName();
    m.sourceWord = QStringLiteral("ptdgr");
    m.zeroNames = dgr::zeroNames();
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в ptdgr_ras");
    m.texts.rasWriteFailed =
        QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (ptdgr_ras)");
    m.texts.zeroCopyFailed =
        QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (ptdgr)");
    m.texts.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (ptdgr)");
    m.texts.readErrorWithParent = false;
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace ptdgrdesc
