/*
 * Builds and reads a loss module's input table file and its archive as hand-made text lines. Their
 * layout comes from the ModuleDesc: each file column's lead text, the closing text and the result
 * names. savedRows prepares the cells, rowHead opens each ROW, and inputFileBytes or
 * archiveFileBytes finish the lines for cp1251Lines. writeInputFile can copy a backup before
 * replacing the input atomically, and readInputFile streams ROWs back by attribute name.
 * moveLegacyFile renames a file under the old prefix name to the stem name, only when the old one
 * alone exists.
 */
#include "tablefile.h"

#include "numbers.h"
#include "textio.h"
#include "xmlguard.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cerrno>

namespace core {

namespace {

// Every loss module writes its archive with the lower-case spelling, whatever
// its input table file's declaration says.
const char *const archiveDeclaration = "<?xml version = '1.0' encoding='windows-1251'?>";

// Opens a single-quoted value after its lead and leaves the quote open for the caller to close,
// e.g. quoted(" MEC= ", "3") + "' " gives " MEC= '3' ".
QString quoted(const QString &lead, const QString &value)
{
    return lead + QLatin1Char('\'') + value;
}

} // namespace

// Works on a copy. Columns marked AsTyped keep the text as typed, and every other column is
// rewritten cell by cell through savedText; a row too short to have that column is left short, not
// padded.
Rows savedRows(const ModuleDesc &m, const Rows &rows)
{
    Rows out = rows;
    for (int c = 0; c < m.columns.size(); ++c) {
        const SaveKind kind = m.columns.at(c).save;
        if (kind == SaveKind::AsTyped)
            continue;
        for (QStringList &row : out)
            if (c < row.size())
                row[c] = savedText(kind, row.at(c));
    }
    return out;
}

QString inputFileName(const QString &stem)
{
    return stem + QStringLiteral(".xml");
}

// The backup sits beside the input: stem "x" gives "xB.xml".
QString backupFileName(const QString &stem)
{
    return stem + QStringLiteral("B.xml");
}

QString legacyFileName(const QString &prefix)
{
    return prefix + QStringLiteral(".xml");
}

// Example: stem "t", god 7, tper 3 gives "t_7.3A".
QString archiveStem(const QString &stem, int god, int tper)
{
    return stem + QLatin1Char('_') + QString::number(god) + QLatin1Char('.') + QString::number(tper) +
           QLatin1Char('A');
}

// Returns the ROW start tag with the GOD value's quote still open, so each caller adds its own
// ending. A cell the row lacks is written as empty through value().
QString rowHead(const ModuleDesc &m, int nom, const QStringList &cells, int tper, int god)
{
    QString line = quoted(QStringLiteral(" <ROW NOM= "), QString::number(nom)) + QStringLiteral("' ");
    for (int c : m.fileColumns())
        line += quoted(m.columns.at(c).lead, escapeAttr(cells.value(c))) + QStringLiteral("' ");
    line += quoted(QStringLiteral(" MEC= "), QString::number(tper)) + QStringLiteral("' ");
    line += quoted(QStringLiteral(" GOD= "), QString::number(god));
    return line;
}

QByteArray inputFileBytes(const ModuleDesc &m, int nom, int tper, int god, const Rows &rows)
{
    QStringList lines;
    lines.reserve(rows.size() + 3);
    lines << m.declaration << QStringLiteral("<ROOT>");
    // m.closing ends the start tag, and the ROW's content is its position counted from 1.
    for (int i = 0; i < rows.size(); ++i)
        lines << rowHead(m, nom, rows.at(i), tper, god) + m.closing + QString::number(i + 1) +
                     QStringLiteral("</ROW>");
    lines << QStringLiteral("</ROOT>");
    return cp1251Lines(lines);
}

QString backupFailedText(const QString &input, const QString &backup, const QString &reason)
{
    return QStringLiteral("Резервная копия %1 файла %2 не записана: %3.\nПрежняя резервная копия оставлена без "
                          "изменений")
        .arg(backup, input, reason);
}

QString inputWriteFailedText(const QString &input, const QString &error)
{
    return QStringLiteral("Ошибка записи файла %1: %2.\nПрежний файл сохранен.").arg(input, error);
}

bool writeInputFile(const ModuleDesc &m, const QString &stem, int nom, int tper, int god, const Rows &rows,
                    QString *error, BackupStep backup)
{
    const QString input = inputFileName(stem);
    // The backup is a copy: the input table file itself stays in place until
    // the new one has been written completely and renamed over it.
    if (backup == BackupStep::Take) {
        QString reason;
        if (copyBackup(input, backupFileName(stem), &reason) == Backup::Failed) {
            if (error)
                *error = backupFailedText(input, backupFileName(stem), reason);
            return false;
        }
    }
    // The new bytes go to a temporary file that replaces the input by rename, so a failed write
    // keeps the old file.
    return saveFileAtomic(input, inputFileBytes(m, nom, tper, god, rows), error);
}

ReadResult readInputFile(const ModuleDesc &m, const QString &fileName)
{
    ReadResult res;
    QFile file(fileName);
    const InputState state = readInputState(file, &res.openError);
    res.unopenable = state == InputState::Unopenable;
    if (state != InputState::Opened)
        return res;
    res.opened = true;

    // Cells follow the order of m.attrs(), not the order in the file; a missing attribute gives an
    // empty cell, so every row has names.size() cells.
    const QStringList names = m.attrs();
    const QString rowTag = QStringLiteral("ROW");
    const QString nomAttr = QStringLiteral("NOM");
    QXmlStreamReader xml(&file);
    XmlDepth depth;
    while (!xml.atEnd()) {
        xml.readNext();
        depth.track(xml);
        // A ROW at any depth counts.
        if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != rowTag)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        QStringList cells;
        cells.reserve(names.size());
        for (const QString &n : names)
            cells << a.value(n).toString();
        res.rows << cells;
        // NOM is kept in a parallel list, at the same index as the row's cells.
        res.nom << a.value(nomAttr).toString();
    }
    // Rows read before the error stay in the result.
    if (xml.hasError())
        res.xmlError = readerError(xml);
    return res;
}

LegacyMove moveLegacyFile(const QString &prefix, const QString &stem, QString *reason)
{
    const QString input = inputFileName(stem);
    const QString legacy = legacyFileName(prefix);
    // The move runs only when the new-style file is absent and the old one exists, so an existing
    // input is never overwritten.
    if (QFile::exists(input) || !QFile::exists(legacy))
        return LegacyMove::NotNeeded;
    if (QFile::rename(legacy, input))
        return LegacyMove::Moved;
    // errno is read right after the failed rename, before any later call can change it.
    const int err = errno;
    if (reason)
        *reason = failureReason(input, FileOp::Write, err);
    return LegacyMove::Failed;
}

QString legacyMoveMessage(const QString &label, const QString &prefix, const QString &stem, const QString &reason)
{
    QString text = label + QStringLiteral(" - Ошибка при переименовании файла ") + legacyFileName(prefix) +
                   QStringLiteral("в ") + inputFileName(stem) + QStringLiteral(" \n Возможны проблемы с диском");
    // Only the ptsne prefix is named again at the end of the message.
    if (prefix == QLatin1String("ptsne"))
        text += QStringLiteral(" (ptsne)");
    return withReason(text, reason);
}

QString legacyMoveMessage(const ModuleDesc &m, const QString &stem, const QString &reason)
{
    return legacyMoveMessage(m.label, m.prefix, stem, reason);
}

QByteArray archiveFileBytes(const ModuleDesc &m, int nom, int tper, int god, const Rows &rows,
                            const QVector<double> &dw, const QVector<double> &dwmn, const QVector<double> &dwmx,
                            const QVector<double> &rezValues)
{
    QStringList lines;
    lines.reserve(rows.size() + 4);
    lines << QString::fromLatin1(archiveDeclaration) << QStringLiteral("<ROOT>");
    for (int i = 0; i < rows.size(); ++i) {
        // Closes the GOD quote left open by rowHead, then adds the three DW values with two
        // decimals; an index missing from a vector reads 0 through value().
        QString line = rowHead(m, nom, rows.at(i), tper, god) + QStringLiteral("' ");
        line += quoted(QStringLiteral(" DW1= "), fixed2(dw.value(i))) + QStringLiteral("' ");
        line += quoted(QStringLiteral(" DWMN1= "), fixed2(dwmn.value(i))) + QStringLiteral("' ");
        line += quoted(QStringLiteral(" DWMX1= "), fixed2(dwmx.value(i))) + QStringLiteral("'> ");
        line += QString::number(i + 1) + QStringLiteral("</ROW>");
        lines << line;
    }

    const QStringList &names = m.archiveRezNames();
    const bool ptsne = m.rezStyle == RezStyle::Ptsne;
    // Example with names A and B and a non-Ptsne style: the element becomes " <REZ  A= 'x'  B= 'y'
    // />".
    QString rez = ptsne ? QStringLiteral(" <REZ") : QStringLiteral(" <REZ ");
    for (int k = 0; k < names.size(); ++k) {
        rez += QLatin1Char(' ') + names.at(k) + QStringLiteral("= '") + shortest2(rezValues.value(k));
        if (k + 1 < names.size())
            rez += QStringLiteral("' ");
        else
            rez += ptsne ? QStringLiteral("'> </REZ>") : QStringLiteral("' />");
    }
    // With no names the element still closes: " <REZ> </REZ>" for Ptsne, " <REZ />" otherwise.
    if (names.isEmpty())
        rez += ptsne ? QStringLiteral("> </REZ>") : QStringLiteral("/>");
    lines << rez << QStringLiteral("</ROOT>");
    return cp1251Lines(lines);
}

// Same temporary-file-and-rename write as the input file, but with no backup step.
bool writeArchiveFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    return saveFileAtomic(fileName, bytes, error);
}

QString archiveWriteFailedText(const QString &fileName, const QString &error)
{
    return QStringLiteral("Файл архива %1 не записан: %2.").arg(fileName, error);
}

} // namespace core
