/*
 * Builds the cable table description through line::makeDesc, with prefix ptukl and sheet КЛ. The
 * voltage and section combos list exactly the values of kVoltages and kSections in PTUKL_ras.cpp.
 * A picked pair therefore always finds a row and a column of the norm table, though the norm there
 * may still be 0.
 */
#include "ptukl_desc.h"

namespace ptukldesc {

namespace {
core::ModuleDesc build()
{
    using core::comboColumn;
    using core::textColumn;
    const QStringList unom = {"6", "10", "20", "35", "110", "220"};
    const QStringList f = {"10",  "16",  "25",  "35",  "50",  "70",  "95",  "120",
                           "150", "185", "240", "300", "400", "500", "625", "800"};
    return line::makeDesc(QStringLiteral("ptukl"), QStringLiteral("КЛ"),
                          {
                              textColumn("NAMES", " NAMES = ", "  Наименование   ", 150, "Новая", "Новый"),
                              comboColumn("UNOM", " UNOM = ", "U ном.,B", 100, "6", unom),
                              comboColumn("F", " F = ", " Сечение,\nмм2 ", 110, "50", f),
                              textColumn("L", " L = ", "Сумма длина,\nкм", 140, "50", "20"),
                              textColumn("OTKL", " OTKL = ", "Откл.дней", 100, "0", "0"),
                          });
}
} // namespace

const core::ModuleDesc &desc()
{
    // Function-local static: the description is built at the first call and shared afterwards.
    static const core::ModuleDesc d = build();
    return d;
}

} // namespace ptukldesc
