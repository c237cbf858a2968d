#include "pirm_desc.h"

#include "PIRM_ras.h"

namespace pirmdesc {

namespace {

// A column whose lead is " NAME = ".
core::ColumnDesc text(const char *attr, const char *header, int width, const char *defaultText,
                      const char *insertText, core::SaveKind save = core::SaveKind::AsTyped)
{
    const QString a = QString::fromUtf8(attr);
    return core::textColumn(a, QLatin1Char(' ') + a + QStringLiteral(" = "), QString::fromUtf8(header), width,
                            QString::fromUtf8(defaultText), QString::fromUtf8(insertText), save);
}

core::ColumnDesc combo(const char *attr, const char *header, const char *defaultText, const QStringList &items)
{
    const QString a = QString::fromUtf8(attr);
    return core::comboColumn(a, QLatin1Char(' ') + a + QStringLiteral(" = "), QString::fromUtf8(header), 90,
                             QString::fromUtf8(defaultText), items, items, items);
}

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
    const core::SaveKind real = core::SaveKind::FloatComma;
    m.columns = {
        text("TX", "    Подстанция   ", 140, "Новая ПС", "Новая ПС"),
        combo("TIP", "Тип ИРМ", "СК", types),
        text("SN", "Sн,МВА", 90, "100", "200", real),
        text("TR", "Т раб.ч", 90, "100", "100", core::SaveKind::Whole),
        text("WQG", "Ген.,\nтыс.кВар.ч", 90, "100", "100.4", real),
        text("WQP", "Потр.,\nтыс.кВар.ч", 90, "100", "100.7", real),
        text("QM", "Qmax,МВар", 90, "100", "100.7", real),
        combo("UNOM2", "U отч.,B", "10", levels),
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
