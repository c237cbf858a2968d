/*
 * Names, creates and fills the report workbook that the calculation modules share.
 * writeModuleSheet carries a module's output through fixed steps: com_xls names the workbook and
 * copies it from the template when absent, the document is loaded, the sheet selected, a header
 * written and the module's fill callback run. The file is saved only when no cell was refused. A
 * failure stops the path at its step and comes back as a SheetWrite value, which sheetWriteMessage
 * turns into Russian text, while the formats from sheetFormats and the area helpers let fills draw
 * borders and wipe an earlier, longer write.
 */
#include "reportbook.h"

#include "globals.h"
#include "periods.h"
#include "templatecopy.h"
#include "xmlguard.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>

namespace core {

namespace {

// Copied by com_xls as the new workbook, and named in the TemplateMissing and CreateFailed
// messages.
const char *const workbookTemplate = "Tavel-sostav.xlsx";

QTextCodec *cp1251()
{
    // Looked up on the first call and kept; C++11 makes the initialisation of a function-local
    // static thread-safe.
    static QTextCodec *const codec = QTextCodec::codecForName("windows-1251");
    return codec;
}

bool linuxNaming()
{
    // `os` comes from globals.h; only the exact text "linux" switches names to the recoding in
    // diskName and displayName.
    return os == QLatin1String("linux");
}

QString today()
{
    // Uses the default QLocale's short date format, so the header date follows the program's
    // locale.
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

QString diskName(const QString &name)
{
    // Off the linux path, the name is used as it stands.
    if (!linuxNaming())
        return name;
    // Each Cyrillic letter is two bytes in UTF-8 and so becomes two windows-1251 characters here;
    // displayName undoes this.
    return cp1251()->toUnicode(name.toUtf8());
}

QString displayName(const QString &disk)
{
    if (!linuxNaming())
        return disk;
    // Turns the characters back into their windows-1251 bytes and reads those bytes as UTF-8.
    return QString::fromUtf8(cp1251()->fromUnicode(disk));
}

QString workbookReason(const QXlsx::Document &doc, const QString &name, FileOp op)
{
    // An I/O failure on the file itself comes before any parse message, so the reason names the
    // system error.
    if (doc.fileFailed())
        return failureReason(name, op, doc.fileErrno(), doc.fileError());
    if (doc.damaged())
        return failureText(FileFailure::Damaged);
    QString why = doc.errorString();
    // The trailing full stop is dropped because callers put the reason inside a sentence that
    // supplies its own, as sheetWriteMessage does with ": " + refused + ". ...".
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    // When the library gives no message, the damaged text is used, so this branch never returns an
    // empty reason.
    return why.isEmpty() ? failureText(FileFailure::Damaged) : why;
}

QString reportWorkbookName(const QString &nob, int tper, int god)
{
    // Example: nob "Завод", tper 5, god 2024 gives "Tavel-Завод.5.2024.xlsx", recoded by diskName
    // on the linux path.
    return QStringLiteral("Tavel-%1.%2.%3.xlsx").arg(diskName(nob), QString::number(tper), QString::number(god));
}

SheetFormats sheetFormats()
{
    using F = QXlsx::Format;
    const F::BorderStyle thin = F::BorderThin;
    // Each format starts as a default QXlsx::Format and sets only the borders and alignment listed
    // for it; sides left unset keep the library default.
    SheetFormats f;

    f.fmtR.setRightBorderStyle(thin);
    f.fmtR.setHorizontalAlignment(F::AlignHCenter);

    f.fmtL.setLeftBorderStyle(thin);
    f.fmtL.setHorizontalAlignment(F::AlignHCenter);

    f.fmtLR.setRightBorderStyle(thin);
    f.fmtLR.setLeftBorderStyle(thin);
    f.fmtLR.setHorizontalAlignment(F::AlignHCenter);

    f.fmtLRB.setRightBorderStyle(thin);
    f.fmtLRB.setLeftBorderStyle(thin);
    f.fmtLRB.setBottomBorderStyle(thin);
    f.fmtLRB.setHorizontalAlignment(F::AlignHCenter);

    f.fmtLRBT.setRightBorderStyle(thin);
    f.fmtLRBT.setLeftBorderStyle(thin);
    f.fmtLRBT.setBottomBorderStyle(thin);
    f.fmtLRBT.setTopBorderStyle(thin);
    f.fmtLRBT.setHorizontalAlignment(F::AlignHCenter);

    f.fmtLRT.setRightBorderStyle(thin);
    f.fmtLRT.setLeftBorderStyle(thin);
    f.fmtLRT.setTopBorderStyle(thin);
    f.fmtLRT.setHorizontalAlignment(F::AlignHCenter);

    f.fmtT.setTopBorderStyle(thin);
    f.fmtT.setHorizontalAlignment(F::AlignHCenter);

    f.fmtB.setBottomBorderStyle(thin);
    f.fmtB.setHorizontalAlignment(F::AlignHCenter);

    // setBorderStyle sets all four sides at once.
    f.fmtA.setBorderStyle(thin);
    f.fmtA.setHorizontalAlignment(F::AlignHCenter);

    f.fmtHA.setHorizontalAlignment(F::AlignLeft);

    // BorderNone is set explicitly on every side, for plain cells such as unbordered labels and
    // the level caption.
    f.fmtNB.setLeftBorderStyle(F::BorderNone);
    f.fmtNB.setRightBorderStyle(F::BorderNone);
    f.fmtNB.setTopBorderStyle(F::BorderNone);
    f.fmtNB.setBottomBorderStyle(F::BorderNone);

    f.fmtLo.setLeftBorderStyle(thin);
    f.fmtLo.setHorizontalAlignment(F::AlignLeft);

    f.fmtRB.setRightBorderStyle(thin);
    f.fmtRB.setBottomBorderStyle(thin);

    f.fmtLB.setLeftBorderStyle(thin);
    f.fmtLB.setBottomBorderStyle(thin);

    // Copied from fmtLB after its borders are set, so the two differ only in alignment; fmtLRBo
    // likewise differs from fmtLR only in being bold.
    f.fmtLBLeft = f.fmtLB;
    f.fmtLBLeft.setHorizontalAlignment(F::AlignLeft);

    f.fmtLBo.setLeftBorderStyle(thin);
    f.fmtLBo.setFontBold(true);

    f.fmtLRBo = f.fmtLR;
    f.fmtLRBo.setFontBold(true);
    return f;
}

const QXlsx::Format &dataRowFormat(const SheetFormats &f, int i, int n)
{
    // When n is 1, the single row takes fmtLRT, not fmtLRB. For n = 3, rows 0, 1 and 2 get fmtLRT,
    // fmtLR and fmtLRB.
    if (i == 0)
        return f.fmtLRT;
    return i == n - 1 ? f.fmtLRB : f.fmtLR;
}

void writeLevelRows(QXlsx::Document &doc, const SheetFormats &f, int firstLine, int labelColumn, int valueColumn,
                    const QVector<LevelRow> &levels, bool labelBordered)
{
    for (int k = 0; k < levels.size(); ++k) {
        const int line = firstLine + k;
        // Only the last level row gets the bottom border, which closes the block; with one level,
        // that row is the last and gets fmtLRB.
        const QXlsx::Format &fm = k == levels.size() - 1 ? f.fmtLRB : f.fmtLR;
        const LevelRow &l = levels.at(k);
        // The label takes the row's bordered format only when labelBordered is set; otherwise
        // fmtNB keeps the label column plain.
        doc.write(line, labelColumn, l.label, labelBordered ? fm : f.fmtNB);
        doc.write(line, valueColumn, l.mn, fm);
        doc.write(line, valueColumn + 1, l.mean, fm);
        doc.write(line, valueColumn + 2, l.mx, fm);
    }
    // Written after the loop, so it wins over anything the loop put in column 1 of that line; with
    // no levels, nothing at all is written.
    if (!levels.isEmpty())
        doc.write(firstLine, 1, QStringLiteral("В том числе потери, отнесенные к уровню :"), f.fmtNB);
}

int removeMergedRanges(QXlsx::Document &doc, const SheetArea &area)
{
    // The range runs from the area's first line down to row 1048576, the last row an xlsx sheet
    // can hold, so merges below the used part are caught too.
    const QXlsx::CellRange all(area.firstLine, area.firstColumn, 1048576, area.lastColumn);
    int removed = 0;
    // Only ranges that unmergeCells reports as removed are counted, so a refusal lowers the count
    // rather than stopping the loop.
    for (const QXlsx::CellRange &m : doc.mergedCells()) {
        if (m.intersects(all) && doc.unmergeCells(m))
            ++removed;
    }
    return removed;
}

int clearColumns(QXlsx::Document &doc, const SheetArea &area, int from, int minLast, const QString &text,
                 const QXlsx::Format &format)
{
    // Clearing reaches at least minLast even on a sheet whose used part ends earlier: with minLast
    // 20 and last used row 35 it clears to 35; with minLast 40 it clears to 40.
    const int last = qMax(minLast, doc.lastUsedRow());
    // A start above the area is raised to firstLine: from 2 with firstLine 6 starts at 6.
    for (int r = qMax(from, area.firstLine); r <= last; ++r)
        for (int c = area.firstColumn; c <= area.lastColumn; ++c)
            doc.write(r, c, text, format);
    return last;
}

QString com_xls(const QString &nob, int tper, int god, bool *templateMissing, QString *createError)
{
    const QString name = reportWorkbookName(nob, tper, god);
    bool missing = false;
    const QFileInfo fi(name);
    // A dangling symbolic link fails exists(), which follows the link, while isSymLink() is still
    // true. No copy is tried, and the caller sees a write failure.
    if (!fi.exists() && fi.isSymLink()) {
        // A link to nothing in the workbook's place is not written through.
        if (createError)
            *createError = failureReason(name, FileOp::Write, 0);
    } else if (!fi.exists()) {
        QString why;
        // Copying happens only when the workbook is absent; an existing workbook, even a broken
        // one, is left for the load step to judge.
        switch (copyTemplate(QString::fromLatin1(workbookTemplate), name, TemplateKind::Workbook, &why)) {
        case TemplateCopy::Copied:
            break;
        // A missing template is reported through templateMissing, not createError, so
        // writeModuleSheet can tell the two cases apart.
        case TemplateCopy::Missing:
            missing = true;
            break;
        case TemplateCopy::Refused:     // the message names the template before the reason
        case TemplateCopy::WriteFailed:
            if (createError)
                *createError = why;
            break;
        }
    }
    // *templateMissing is written on every path, and is false unless the template was missing.
    if (templateMissing)
        *templateMissing = missing;
    // The name is returned whether or not the file now exists; callers must check the two
    // out-parameters first.
    return name;
}

void writeTableSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god)
{
    // A default Format writes the header cells with no borders or alignment.
    const QXlsx::Format none;
    doc.write(2, 2, nob, none);
    doc.write(2, 3, ao, none);
    // Example: tper 5, god 2024 gives "Расчетный период: май  2024", with two spaces before the
    // year.
    doc.write(3, 2, QStringLiteral("Расчетный период: ") + periodNameLower(tper) + QStringLiteral("  ") +
                        QString::number(god),
              none);
    doc.write(3, 7, QStringLiteral("Дата расчета: ") + today(), none);
}

void writeSneSheetHeader(QXlsx::Document &doc, const QString &nob, const QString &ao, int tper, int god)
{
    const QXlsx::Format none;
    // Both names share cell A2, separated by 13 spaces; row 3 packs the period and the date into
    // B3, with 12 spaces between them.
    doc.write(2, 1, nob + QString(13, QLatin1Char(' ')) + ao, none);
    doc.write(3, 2, QStringLiteral("Расчетный период: ") + periodNameLower(tper) + QLatin1Char(' ') +
                        QString::number(god) + QString(12, QLatin1Char(' ')) + QStringLiteral("Дата расчета: ") +
                        today(),
              none);
}

SheetWrite writeModuleSheet(const QString &nob, const QString &ao, int tper, int god, const QString &sheet,
                            SheetHeader header, const std::function<void(QXlsx::Document &)> &fill,
                            QString *workbookName, QString *refused)
{
    bool templateMissing = false;
    QString createError;
    // com_xls runs first so that the name is known for every outcome, including the early returns.
    const QString name = com_xls(nob, tper, god, &templateMissing, &createError);
    if (workbookName)
        *workbookName = name;
    // com_xls sets at most one of templateMissing and createError per call, so the order of these
    // two checks decides nothing.
    if (templateMissing)
        return SheetWrite::TemplateMissing;
    if (!createError.isEmpty()) {
        if (refused)
            *refused = createError;
        return SheetWrite::CreateFailed;
    }

    // loadFailed is checked before anything is written, so this function leaves a workbook that
    // will not load as it is on disk.
    QXlsx::Document doc(name);
    if (doc.loadFailed()) {
        if (refused)
            *refused = workbookReason(doc, name, FileOp::Read);
        return SheetWrite::LoadFailed;
    }
    // A missing sheet returns before the header and fill and leaves *refused unset;
    // sheetWriteMessage needs no reason for NoSheet.
    if (!doc.selectSheet(sheet))
        return SheetWrite::NoSheet;

    switch (header) {
    case SheetHeader::Table: writeTableSheetHeader(doc, nob, ao, tper, god); break;
    case SheetHeader::Sne: writeSneSheetHeader(doc, nob, ao, tper, god); break;
    case SheetHeader::None: break;
    }
    // Without a fill, the workbook is saved with just the header.
    if (fill)
        fill(doc);
    // Refused writes leave a refused cell behind; checking it before saveAs keeps a partly filled
    // sheet off the disk.
    if (!doc.refusedCell().isEmpty()) {
        if (refused)
            *refused = refusedCellText(doc);
        return SheetWrite::CellRefused;
    }
    // The file on disk is written only here, after every check has passed.
    if (doc.saveAs(name))
        return SheetWrite::Ok;
    if (refused)
        *refused = workbookReason(doc, name, FileOp::Write);
    return SheetWrite::SaveFailed;
}

QString refusedCellText(const QXlsx::Document &doc)
{
    if (doc.refusedCell().isEmpty())
        return QString();
    return doc.refusedCell() + QStringLiteral(" (") + doc.refusedValue() + QLatin1Char(')');
}

QString sheetWriteMessage(SheetWrite r, const QString &workbookName, const QString &sheet, const QString &refused)
{
    // The stored name is in disk form; displayName turns it back for the user.
    const QString book = displayName(workbookName);
    const QString quotedSheet = QStringLiteral("\"") + sheet + QStringLiteral("\"");
    switch (r) {
    case SheetWrite::Ok:
        return QString();
    case SheetWrite::TemplateMissing:
        return QStringLiteral("В рабочей папке нет шаблона книги отчета ") + QString::fromLatin1(workbookTemplate) +
               QStringLiteral(". Книга ") + book + QStringLiteral(" не создана, лист ") + quotedSheet +
               QStringLiteral(" не заполнен.");
    case SheetWrite::CreateFailed:
        return QStringLiteral("Книгу отчета ") + book + QStringLiteral(" не удалось создать в рабочей папке из шаблона ") +
               QString::fromLatin1(workbookTemplate) + (refused.isEmpty() ? QString() : QStringLiteral(": ") + refused) +
               QStringLiteral(". Лист ") + quotedSheet + QStringLiteral(" не заполнен.");
    case SheetWrite::LoadFailed:
        return QStringLiteral("Книгу отчета ") + book +
               QStringLiteral(" не удалось открыть") + (refused.isEmpty() ? QString() : QStringLiteral(": ") + refused) +
               QStringLiteral(". Лист ") + quotedSheet +
               QStringLiteral(" не заполнен, книга не изменена.");
    case SheetWrite::NoSheet:
        return QStringLiteral("В книге отчета ") + book + QStringLiteral(" нет листа ") + quotedSheet +
               QStringLiteral(". Лист не заполнен, книга не изменена.");
    // Without a refused text, the message falls back to a general one that names no cell.
    case SheetWrite::CellRefused:
        return QStringLiteral("Лист ") + quotedSheet + QStringLiteral(" книги отчета ") + book +
               QStringLiteral(" не заполнен: ") +
               (refused.isEmpty() ? QStringLiteral("не все ячейки удалось записать")
                                  : QStringLiteral("не удалось записать ячейку ") + refused) +
               QStringLiteral(". Книга не изменена.");
    case SheetWrite::SaveFailed:
        return QStringLiteral("Не удалось сохранить книгу отчета ") + book + QStringLiteral(" (лист ") + quotedSheet +
               QStringLiteral(")") + (refused.isEmpty() ? QString() : QStringLiteral(": ") + refused) +
               QStringLiteral(". Прежний файл книги не изменен.");
    }
    // Reached only for a value outside the enum's listed cases.
    return QString();
}

} // namespace core
