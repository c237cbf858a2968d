/*
 * Builds the description every line module starts from. The one list of level suffixes feeds both
 * the fifteen result attribute names and the archive names. The prefix is threaded into the
 * element, the label and each error text, so every message names its module.
 */
#include "linedesc.h"

namespace line {

QStringList levels()
{
    // Both name lists are derived from this one list, so adding or reordering a level changes the
    // result attributes and the archive names together.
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

core::ModuleDesc makeDesc(const QString &prefix, const QString &sheet, const QVector<core::ColumnDesc> &columns,
                          const QString &closing)
{
    core::ModuleDesc m;
    m.prefix = prefix;
    // Element and label are the prefix in capitals, e.g. "ptuvl" gives "PTUVL".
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
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в ") + prefix + QStringLiteral("_ras");
    m.texts.rasWriteFailed = QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (") +
                             prefix + QStringLiteral("_ras)");
    m.texts.zeroCopyFailed = QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. "
                                            "Результаты не обнулены (") + prefix + QStringLiteral(")");
    m.texts.zeroWriteFailed =
        QStringLiteral("Ошибка обнуления результатов в xml-файле результата (") + prefix + QStringLiteral(")");
    return m;
}

} // namespace line
