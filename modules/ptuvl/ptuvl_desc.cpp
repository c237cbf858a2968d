/*
 * Builds the description of the insulator-leakage table once and hands it out by reference.
 */
#include "ptuvl_desc.h"

namespace ptuvldesc {

namespace {
core::ModuleDesc build()
{
    using core::comboColumn;
    using core::textColumn;
    // The choices offered for UNOM; a value outside uvl's voltage table has index 0 and stops the
    // calculation at its row.
    const QStringList unom = {"6", "10", "15", "20", "35", "60", "110", "154", "220"};
    return line::makeDesc(QStringLiteral("ptuvl"), QStringLiteral("Изол.ВЛ"),
                          {
                              textColumn("NAMES", " NAMES = ", "    Наименование   ", 150, "Новая", "Новый"),
                              comboColumn("UNOM", " UNOM = ", "U ном.,B", 90, "6", unom),
                              textColumn("K", " K = ", " Длина линий ", 100, "50", "50"),
                              textColumn("TD", " TD = ", "Влажн.осадки", 110, "0.0", "0"),
                              textColumn("TS", " TS = ", "Туман", 100, "0.0", "0"),
                              textColumn("OTKL", " OTKL = ", "Откл.дней", 90, "0.0", "0"),
                          });
}
} // namespace

const core::ModuleDesc &desc()
{
    // Built on the first call and shared afterwards.
    static const core::ModuleDesc d = build();
    return d;
}

} // namespace ptuvldesc
