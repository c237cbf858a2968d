#pragma once
// The common part of the descriptions of the four line modules (ptuvl,
// ptukl, pk, pg): results element, the fifteen names the archive reads back
// with the generic REZ names sdw ... sdwmx5 (no ssn), and their texts.
#include "core/moduledesc.h"

#include <QString>
#include <QStringList>

namespace line {

// Level suffixes of the results element: 6-20, 35, 110 and 220 kV.
QStringList levels();
// The fifteen result attributes of prefix X: X, Xmn, Xmx, X6, Xmn6, Xmx6, ...
// X220, Xmn220, Xmx220.
QStringList resultNames(const QString &prefix);
// sdw, sdwmn, sdwmx, sdw2 ... sdwmx5.
QStringList archiveNames();

// Prefix, element and label (the prefix in capitals), the lower-case
// declaration, the closing piece, the columns, the fifteen names written,
// zeroed and read back, the archive names, the read-error lead
// " Ошибка <prefix> Error READ XML : ", the sheet and the message texts.
core::ModuleDesc makeDesc(const QString &prefix, const QString &sheet, const QVector<core::ColumnDesc> &columns,
                          const QString &closing = QStringLiteral("'> "));

} // namespace line
