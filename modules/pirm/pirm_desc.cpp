#include "pirm_desc.h"

#include "PIRM_ras.h"

namespace pirmdesc {

namespace {

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("pirm");
    m.element = QStringLiteral("PIRM");
    m.label = QStringLiteral("PIRM");

    const QStringList types = {"СК", "ТБТ", "ТВП", "ТТХ", "ГЗА", "ГТХ"};
    const QStringList levels = {"6-20", "35", "110", "220", "330"};
    // The number columns are saved converted, as the calculation reads them:
    // single precision with a decimal comma taken as a point, TR whole. The
    // default row keeps its stored "10", which is none of the levels.
    using core::comboColumn;
    using core::savedAs;
    using core::textColumn;
    const core::SaveKind real = core::SaveKind::FloatComma;
    m.columns = {
        textColumn("TX", " TX = ", "    Подстанция   ", 140, "Новая ПС", "Новая ПС"),
        comboColumn("TIP", " TIP = ", "Тип ИРМ", 90, "СК", types),
        savedAs(textColumn("SN", " SN = ", "Sн,МВА", 90, "100", "200"), real),
        savedAs(textColumn("TR", " TR = ", "Т раб.ч", 90, "100", "100"), core::SaveKind::Whole),
        savedAs(textColumn("WQG", " WQG = ", "Ген.,\nтыс.кВар.ч", 90, "100", "100.4"), real),
        savedAs(textColumn("WQP", " WQP = ", "Потр.,\nтыс.кВар.ч", 90, "100", "100.7"), real),
        savedAs(textColumn("QM", " QM = ", "Qmax,МВар", 90, "100", "100.7"), real),
        comboColumn("UNOM2", " UNOM2 = ", "U отч.,B", 90, "10", levels),
    };
    m.resultNames = irm::resultNames();
    m.rezNames = core::genericArchiveNames({"6", "35", "110", "220"}, true);
    m.zeroNames = irm::zeroNames(); // ssn is kept
    m.readErrorText = QStringLiteral(" Ошибка pirm Error READ XML : ");
    m.sheetName = irm::sheetName();
    m.sourceWord = QStringLiteral("pirm");
    m.texts.rasCopyFailed = irm::copyRezFailedText();
    m.texts.rasWriteFailed = irm::writeRezFailedText();
    m.texts.zeroCopyFailed =
        QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (pirm)");
    m.texts.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (pirm)");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace pirmdesc
