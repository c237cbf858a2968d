/*
 * Builds the corona module's description once, on the first call of desc(). It has ten columns
 * through line::makeDesc, the last a combo of the twelve construction types. It then separates the
 * names the archive reads from the nine that calculation and zeroing write.
 */
#include "pk_desc.h"

namespace pkdesc {

namespace {
core::ModuleDesc build()
{
    using core::comboColumn;
    using core::textColumn;
    // These are the construction combo's items. The column's default "110ст" is the first of them.
    const QStringList konstr = {"110ст", "110ст/2ц", "110жб", "110жб/2ц", "154",     "154/2ц",
                                "220ст", "220ст/2ц", "220жб", "220жб/2ц", "220/3пр", "330/2пр"};
    core::ModuleDesc m = line::makeDesc(QStringLiteral("pk"), QStringLiteral("Корона"),
                                  {
                                      textColumn("NAME", " NAME = ", "Название\n линии ", 140, "Новая", "Новый"),
                                      textColumn("UNOM", " UNOM = ", "Uраб.,B", 80, "10", "10"),
                                      textColumn("SF", " SF = ", "Fсум,мм", 90, "50", "50"),
                                      textColumn("L", " L = ", " Длина,км ", 90, "10", "50.0"),
                                      textColumn("NL", " NL = ", "Кол-во", 70, "200", "1"),
                                      textColumn("TD", " TD = ", "Влажность", 90, "0", "0"),
                                      textColumn("TS", " TS = ", "Снег", 90, "0", "0"),
                                      textColumn("TI", " TI = ", "Изморозь", 90, "0", "0"),
                                      textColumn("OTKL", " OTKL = ", "Откл.дней", 80, "0", "0"),
                                      comboColumn("KONSTR", " KONSTR = ", "Конструкция", 100, "110ст", konstr),
                                  });
    // Corona exists on 110 kV and 220 kV lines only: the calculation and the
    // zeroing touch nine attributes, the archive reads all fifteen (the
    // 6-20 kV and 35 kV ones then read 0).
    const QStringList nine =
        core::genericResultNames(QStringLiteral("pk"), {QStringLiteral("110"), QStringLiteral("220")});
    // The order matters here. archiveNames must copy the full list that makeDesc built before
    // resultNames is replaced by the nine names: pk, pkmn, pkmx and the same for 110 and 220.
    m.archiveNames = m.resultNames;
    m.resultNames = nine;
    return m;
}
} // namespace

const core::ModuleDesc &desc()
{
    // The function-local static is built on the first call only. Later calls return the same
    // object.
    static const core::ModuleDesc d = build();
    return d;
}

} // namespace pkdesc
