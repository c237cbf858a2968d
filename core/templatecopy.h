#pragma once
// The template files the program makes its files from ("rezEmpty.xml",
// "rezPsEmpty.xml", "sneEmpty.xml", "Tavel-sostav.xlsx", "periodEmpty.xlsx").
// A template is checked before it is used, with the size limit of the files
// made from it: a template that is too large, damaged or no regular file is
// refused with its reason, and nothing is copied. An XML template is checked
// by the rule of the reader of the file made from it, so that nothing is
// made that its reader then refuses; a workbook by loading it.
#include "xmlguard.h"

#include <QString>

namespace core {

enum class TemplateKind {
    Xml,     // XML of a root and its rows or elements, taken by the reader's rule
    Workbook // an XLSX workbook
};

// The largest template (and file made from it) of a kind.
qint64 templateSizeLimit(TemplateKind kind);

enum class TemplateCheck {
    Ok,
    Missing, // no such name in the working directory
    Refused  // there, but a folder, a special file, a dangling link, too large or damaged
};
// `rule`: the rule of the reader of the file made from an XML template (the
// streaming readers' streamRule when none is given); not used for a workbook.
TemplateCheck checkTemplate(const QString &tpl, TemplateKind kind, QString *reason = nullptr,
                            XmlRule rule = nullptr);

enum class TemplateCopy {
    Copied,
    Missing,     // no template
    Refused,     // the template is refused (checkTemplate): nothing copied
    WriteFailed  // the copy could not be written: nothing left behind
};
// Checks `tpl` and writes its bytes whole under `target` (temporary file,
// then rename). *reason gets the reason of Refused or WriteFailed.
TemplateCopy copyTemplate(const QString &tpl, const QString &target, TemplateKind kind, QString *reason = nullptr,
                          XmlRule rule = nullptr);

// The failure as a phrase that names the file it concerns, for a message:
// "шаблон rezEmpty.xml: файл слишком велик (...)", "файл rez3.xml не
// записан: на диске нет свободного места", "нет шаблона rezEmpty.xml".
// Empty for Copied.
QString templateCopyText(TemplateCopy r, const QString &tpl, const QString &target, const QString &reason);

} // namespace core
