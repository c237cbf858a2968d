/*
 * Builds, once, the module description of the instrument-transformer table. It sets five columns,
 * each with its attribute, header, width, default and insert texts; the kind column and both
 * voltage columns also get item lists from pitras. It adds the result, archive and REZ names and
 * the error texts for copying and zeroing the result file.
 */
#include "pit_desc.h"

#include "PIT_ras.h"

namespace pitdesc {

namespace {

core::ColumnDesc column(const char *attr, const char *header, int width, const char *defaultText,
                        const char *insertText, const QStringList &items = {})
{
    core::ColumnDesc c;
    c.attr = QString::fromLatin1(attr);
    // lead is the attribute text with a leading space and " = " after it, e.g. " NAMES = " for
    // attr NAMES.
    c.lead = QLatin1Char(' ') + c.attr + QStringLiteral(" = ");
    c.header = QString::fromUtf8(header);
    c.width = width;
    c.defaultText = QString::fromUtf8(defaultText);
    c.insertText = QString::fromUtf8(insertText);
    // A column is a combo exactly when it has items, and the same list serves filling, inserting
    // and duplicating rows.
    c.combo = !items.isEmpty();
    c.fillItems = c.insertItems = c.dublItems = items;
    return c;
}

core::ModuleDesc build()
{
    core::ModuleDesc m;
    m.prefix = QStringLiteral("pit");
    m.element = QStringLiteral("PIT");
    m.label = QStringLiteral("PIT");
    m.sourceWord = QStringLiteral("pit");
    m.columns = {
        column("NAMES", "    Наименование   ", 140, "Новая", "Новый"),
        column("TIP", "Вид \n оборудования", 125, "ТТ", "ТТ", pitras::kinds()),
        column("K", "Число \nоборудования", 125, "1", "1"),
        column("UNOM", "U ном.,\nB", 90, "10", "0.4", pitras::voltages()),
        column("UNOM2", "U отчета,\nB", 90, "35", "6-20", pitras::levelTexts()),
    };
    m.resultNames = pitras::resultNames();
    m.archiveNames = pitras::archiveNames();
    m.rezNames = pitras::rezNames();
    // Zeroing clears every result attribute, using the same list that is written after a
    // calculation.
    m.zeroNames = m.resultNames;
    m.readErrorText = QStringLiteral(" Ошибка pit Error READ XML : ");
    m.sheetName = pitras::sheetName();
    m.texts.rasCopyFailed = QStringLiteral("Ошибка копирования файла результата в PIT_ras");
    m.texts.rasWriteFailed = QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (PIT_ras)");
    m.texts.zeroCopyFailed =
        QStringLiteral("Невозможно создать файл результатов из шаблона rezEmpty.xml. Результаты не обнулены (pit)");
    m.texts.zeroWriteFailed = QStringLiteral("Ошибка обнуления результатов в xml-файле результата (pit)");
    return m;
}

} // namespace

const core::ModuleDesc &desc()
{
    // The static is built on the first call, and every later call returns that same object.
    static const core::ModuleDesc m = build();
    return m;
}

} // namespace pitdesc
