#include "linedesc.h"

namespace line {

QStringList levels()
{
    return {QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"), QStringLiteral("220")};
}

QStringList resultNames(const QString &prefix)
{
    return core::genericResultNames(prefix, levels());
}

QStringList archiveNames()
{
    return core::genericArchiveNames(levels(), false);
}

Desc makeDesc(const QString &prefix, const QString &sheet, const QVector<core::ColumnDesc> &columns,
              const QString &closing)
{
    Desc d;
    core::ModuleDesc &m = d.file;
    m.prefix = prefix;
    m.element = prefix.toUpper();
    m.label = prefix.toUpper();
    m.closing = closing;
    m.columns = columns;
    m.resultNames = resultNames(prefix);
    m.rezNames = archiveNames();
    m.rezStyle = core::RezStyle::Generic;
    m.readErrorText = QStringLiteral(" Ошибка ") + prefix + QStringLiteral(" Error READ XML : ");
    m.sheetName = sheet;
    m.sourceWord = prefix;

    d.calcNames = m.resultNames;
    d.zeroNames = m.resultNames;
    d.copyRezFailed = QStringLiteral("Ошибка копирования файла результата в ") + prefix + QStringLiteral("_ras");
    d.writeRezFailed =
        QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (") + prefix + QStringLiteral("_ras)");
    d.zeroCopyFailed = QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. "
                                      "Результаты не обнулены (") + prefix + QStringLiteral(")");
    d.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (") + prefix +
                        QStringLiteral(")");
    return d;
}

core::ColumnDesc textColumn(const char *attr, const char *lead, const char *header, int width,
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

core::ColumnDesc comboColumn(const char *attr, const char *lead, const char *header, int width,
                             const char *defaultText, const QStringList &items, const char *insertItem)
{
    core::ColumnDesc c = textColumn(attr, lead, header, width, defaultText, insertItem);
    c.combo = true;
    c.fillItems = items;
    c.insertItems = items;
    c.dublItems = items;
    return c;
}

} // namespace line
