#include "pshr_desc.h"

#include "PSHR_ras.h"

namespace pshrdesc {

namespace {

core::ColumnDesc text(const char *attr, const char *header, int width, const char *defaultText,
                      const char *insertText)
{
    core::ColumnDesc c;
    c.attr = QString::fromUtf8(attr);
    c.lead = QLatin1Char(' ') + c.attr + QStringLiteral(" = ");
    c.header = QString::fromUtf8(header);
    c.width = width;
    c.defaultText = QString::fromUtf8(defaultText);
    c.insertText = QString::fromUtf8(insertText);
    return c;
}

core::ColumnDesc voltage(const char *attr, const char *header, const char *defaultText)
{
    core::ColumnDesc c = text(attr, header, 120, defaultText, "");
    c.combo = true;
    c.fillItems = c.insertItems = c.dublItems = QStringList{QStringLiteral("6-20"), QStringLiteral("35"),
                                                            QStringLiteral("110"), QStringLiteral("220"),
                                                            QStringLiteral("330")};
    return c; // an inserted row shows the first item
}

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("pshr");
    m.element = QStringLiteral("PSHR");
    m.label = QStringLiteral("PSHR");
    m.closing = QStringLiteral("' >");
    m.columns = {
        text("NAMES", "    Подстанция   ", 140, "Новая", "Новая ПС"),
        text("NR", "Число 3-x-фазных\n групп", 140, "2", "2"),
        text("SN", "Мощность КУ,\n кВАР", 120, "100", "200"),
        // The default row's "10" is none of the items: its cell starts empty.
        voltage("UNOM", "U ном.,B", "10"),
        text("TR", "Т работы,\nчас ", 120, "100", "100"),
        voltage("UNOM2", "U отчета,B", "35"),
    };
    m.resultNames = shr::resultNames();
    m.rezNames = core::genericArchiveNames(
        {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"), QStringLiteral("220")}, true);
    m.zeroNames = m.resultNames.mid(0, 15); // the losses; ssn stays
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка pshr Error READ XML : ");
    m.sheetName = QStringLiteral("ШР");
    m.sourceWord = QStringLiteral("pshr");
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в pshr_ras");
    m.texts.rasWriteFailed =
        QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (pshr_ras)");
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
