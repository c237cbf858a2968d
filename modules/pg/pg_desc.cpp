/*
 * Describes the ice-melting table through line::makeDesc: prefix "pg", sheet "Пл.гол", six columns
 * with their item lists and defaults, and the closing text "' >". desc() builds it on first call
 * and then returns the same object.
 */
#include "pg_desc.h"

namespace pgdesc {

namespace {
core::ModuleDesc build()
{
    using core::comboColumn;
    using core::textColumn;
    // "1x330" stands twice; a stored "1x330" selects the first.
    const QStringList wires = {"4x600", "8x300", "3x500", "5x240", "3x400", "2x400", "2x300", "1x330", "1x330",
                               "1x240", "1x185", "1x150", "1x120", "1x95",  "1x70",  "1x50",  "1x35"};
    // PG_ras reads positions 1 to 8 of this list as the ice-wall classes k of the melting norm,
    // and positions 1 to 17 of the wire list as the wire sets j.
    const QStringList wall = {"5", "10", "15", "20", "25", "30", "35", "более 35"};
    // "330" can be chosen, but the calculation's levelOf puts it under no reporting level.
    const QStringList level = {"6-20", "35", "110", "220", "330"};
    return line::makeDesc(QStringLiteral("pg"), QStringLiteral("Пл.гол"),
                          {
                              textColumn("NAMES", " NAMES= ", "    Линия   ", 140, "Новая", "Новая линия"),
                              comboColumn("UNOM", " UNOM= ", "  Число проводов и  \n сечение  ", 140, "35", wires),
                              textColumn("K", " K=", " Длина линии,\nкм ", 140, "10.2", "100.1"),
                              comboColumn("TIP", " TIP= ", "Стенка,мм", 140, "10", wall),
                              comboColumn("UNOM2", " UNOM2= ", " Uном,В ", 140, "35", level),
                              textColumn("W", " W= ", "W,тыс.кВт", 140, "100", "100"),
                          },
                          QStringLiteral("' >"));
}
} // namespace

const core::ModuleDesc &desc()
{
    static const core::ModuleDesc d = build();
    return d;
}

} // namespace pgdesc
