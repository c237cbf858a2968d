/*
 * Checks a template file before it is used and copies it under a target name. missing() separates
 * an absent name from one that is there. openChecked() opens the file within its kind's size limit
 * and checks its content: an XML template by the reader's rule, a workbook by loading it.
 * copyTemplate() then reads the rest of the still-open file and writes the bytes atomically.
 * templateCopyText() turns each outcome into a message that names the file.
 */
#include "templatecopy.h"

#include "fileerror.h"
#include "qxlsx.h"
#include "reportbook.h"
#include "textio.h"
#include "xmlguard.h"

#include <QFile>
#include <QFileInfo>

namespace core {

qint64 templateSizeLimit(TemplateKind kind)
{
    return kind == TemplateKind::Workbook ? QXlsx::Document::fileSizeLimit() : kXmlFileSizeLimit;
}

namespace {

bool missing(const QString &name)
{
    const QFileInfo fi(name);
    // A dangling link counts as present. It goes on to openRegularFile, which refuses it as not a
    // regular file, so it ends up Refused rather than Missing.
    return !fi.exists() && !fi.isSymLink();
}

// Opens the template (a regular file within the limit) and checks its
// contents; the file is left open at its start for a copy.
bool openChecked(QFile &f, TemplateKind kind, XmlRule rule, QString *reason)
{
    if (!openRegularFile(f, QIODevice::ReadOnly, templateSizeLimit(kind), reason))
        return false;
    if (kind == TemplateKind::Xml) {
        // The rule gets no error pointer, so the rule's own reason is not passed on; the caller
        // only sees the generic text for a damaged file.
        if (!(rule ? rule : streamRule)(&f, nullptr)) {
            if (reason)
                *reason = failureText(FileFailure::Damaged);
            return false;
        }
        return true;
    }
    // The workbook is loaded by its name, apart from f, so f stays open at its start for the copy.
    const QXlsx::Document doc(f.fileName());
    if (doc.loadFailed() || doc.sheetNames().isEmpty()) {
        if (reason)
            *reason = workbookReason(doc, f.fileName(), FileOp::Read);
        return false;
    }
    return true;
}

} // namespace

TemplateCheck checkTemplate(const QString &tpl, TemplateKind kind, QString *reason, XmlRule rule)
{
    if (missing(tpl))
        return TemplateCheck::Missing;
    QFile f(tpl);
    return openChecked(f, kind, rule, reason) ? TemplateCheck::Ok : TemplateCheck::Refused;
}

TemplateCopy copyTemplate(const QString &tpl, const QString &target, TemplateKind kind, QString *reason,
                          XmlRule rule)
{
    if (missing(tpl))
        return TemplateCopy::Missing;
    QFile f(tpl);
    if (!openChecked(f, kind, rule, reason))
        return TemplateCopy::Refused;
    QByteArray bytes;
    // The read starts from the start because both checks leave the file there. readRest also
    // closes f.
    if (!readRest(f, &bytes, reason))
        return TemplateCopy::Refused;
    return saveFileAtomic(target, bytes, reason) ? TemplateCopy::Copied : TemplateCopy::WriteFailed;
}

QString templateCopyText(TemplateCopy r, const QString &tpl, const QString &target, const QString &reason)
{
    switch (r) {
    case TemplateCopy::Copied:
        return QString();
    case TemplateCopy::Missing:
        return QStringLiteral("нет шаблона ") + displayName(tpl);
    case TemplateCopy::Refused:
        return QStringLiteral("шаблон ") + displayName(tpl) + QStringLiteral(": ") + reason;
    case TemplateCopy::WriteFailed:
        return QStringLiteral("файл ") + displayName(target) + QStringLiteral(" не записан: ") + reason;
    }
    // Only reached for a value outside the four enumerators.
    return QString();
}

} // namespace core
