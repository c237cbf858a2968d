// The archive views of the modules, as data for the shared reader, range
// summation and page writer.
#include "archiveview.h"

#include "htmlrows.h"
#include "moduledesc.h"

namespace core {

namespace {

// A header cell spanning both header rows, for a column that head2 does not split. The caption is
// taken as UTF-8, so the Cyrillic literals are read correctly.
QString rs2(const char *text)
{
    return thCell("rowspan", 2, QString::fromUtf8(text));
}

// The caption over the last three columns. Its three subheaders (мин., средн., макс.) end every
// head2 in this file, and they must line up under it.
QString lossHead()
{
    return thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
}

// Opens the total row with a caption cell over span columns. inner must begin with the ">" that
// closes the opening tag: with span 3 and the default, the result is <tr><th colspan="3"><br>
// Всего: </th>. Some views pass a variant with a space before <br>.
QString totalHead(int span, const char *inner = "><br> Всего: </th>")
{
    return QStringLiteral("<tr><th colspan=\"%1\"").arg(span) + QString::fromUtf8(inner);
}

// Sets the defaults of the table views: the prefix taken as Latin-1, the four-level REZ names from
// genericArchiveNames with its flag set, and a head2 holding only the loss subheaders. Views with
// other split columns replace head2, and the line views replace rezNames; ptsne and sne do not
// start from here.
ArchiveView base(const char *prefix, const QStringList &attrs, const QVector<int> &order)
{
    ArchiveView v;
    v.prefix = QString::fromLatin1(prefix);
    v.rowAttrs = attrs;
    v.reportOrder = order;
    v.rezNames = genericArchiveNames({QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                                      QStringLiteral("220")},
                                     true);
    v.head2 = QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");
    return v;
}

// Builds the twelve views; their prefixes are all distinct, so archiveView's first match is the
// only match. In each table view, the total caption's span, plus one cell when totalQty is set,
// plus the cells of totalEmpty, equals the columns before the loss band. For pbc: 3 + 1 + 2 = 6,
// which is row number, substation, type, power, hours and voltage.
QVector<ArchiveView> makeViews()
{
    QVector<ArchiveView> views;

    ArchiveView pbc = base("pbc", {"NAMES", "TIP", "SN", "T", "UNOM2"}, {0, 1, 2, 3, 4});
    pbc.head1 = rs2("N п/п") + rs2("Подстанция") + rs2("Тип КУ") + rs2("Мощность<br>КУ,Мвар") +
                rs2("Число часов<br>работы КУ") + rs2("U отчета") + lossHead();
    pbc.totalHead = totalHead(3);
    // The caption covers row number, substation and type, so the stored quantity falls under the
    // fourth column, the compensator power that the range header also names.
    pbc.totalQty = true;
    pbc.totalEmpty = QStringLiteral("<th> </th> <th> </th>");
    pbc.levelSpan = 4;
    pbc.title = QStringLiteral("Потери электроэнергии в батареях конденсаторов");
    pbc.rangeTitle = QStringLiteral("Архив потерь электроэнергии в батареях конденсаторов");
    pbc.rangeQtyHead = QStringLiteral("Мощность БК, <br>МВАР");
    views << pbc;

    // No total quantity here. The caption spans all nine columns before the losses, and the split
    // reactive-energy column counts as two.
    ArchiveView pirm = base("pirm", {"TX", "TIP", "SN", "TR", "WQG", "WQP", "QM", "UNOM2"}, {0, 1, 2, 3, 4, 5, 6, 7});
    pirm.head1 = rs2(" N п/п ") + rs2("Подстанция<br>станция") + rs2(" Тип <br> ИРМ ") + rs2("Мощность<br>ИРМ,МВА") +
                 rs2("Число часов<br>работы ИРМ") +
                 thCell("colspan", 2, QStringLiteral("Реактивная энергия,тыс.кВАР.ч")) +
                 rs2("Макс.нагрузка<br>мВАР") + rs2("U отчета<br>кВ") + lossHead();
    // Five cells: the two halves of the reactive-energy column come first, in header order, then
    // the three loss subheaders.
    pirm.head2 = QStringLiteral("<tr><th>генерация</th><th>потребление</th><th>мин.</th><th>средн.</th><th>макс.</th>");
    pirm.totalHead = totalHead(9);
    pirm.levelSpan = 7;
    pirm.title = QStringLiteral("Потери электроэнергии в источниках реактивной мощности");
    pirm.rangeTitle = QStringLiteral("Архив потерь электроэнергии в источниках реактивной мощности");
    pirm.rangeQtyHead = QStringLiteral("Мощность ИРМ, <br>МВАР");
    views << pirm;

    ArchiveView pshr = base("pshr", {"NAMES", "NR", "SN", "UNOM", "TR", "UNOM2"}, {0, 1, 2, 3, 4, 5});
    pshr.head1 = rs2("N п/п") + rs2("Подстанция") + rs2("Число 3-фазных<br>групп") +
                 rs2("Мощность реакторов<br>или группы,МВА") + rs2("U ном.<br>сети,кВ") + rs2("Число час<br>работы") +
                 rs2("U отчета<br>кВ") + lossHead();
    // The quantity lands in the fourth column, the reactor power, and three empty cells follow: 3
    // + 1 + 3 = 7 columns.
    pshr.totalHead = totalHead(3);
    pshr.totalQty = true;
    pshr.totalEmpty = QStringLiteral("<th> </th> <th> </th> <th> </th>");
    pshr.levelSpan = 5;
    pshr.title = QStringLiteral("Потери электроэнергии в шунтирующих реакторах");
    pshr.rangeTitle = QStringLiteral("Архив потерь электроэнергии в шунтирующих реакторах");
    pshr.rangeQtyHead = QStringLiteral("Мощность реакторов или группы <br>реакторов, МВАР");
    views << pshr;

    // The reactance X is read but not shown; the reporting voltage comes
    // before the energy.
    ArchiveView ptr = base("ptr", {"NAMES", "TIP", "IM", "IN", "DP", "X", "NF", "KZ", "TGF", "W", "UNOM2"},
                           {0, 1, 2, 3, 4, 6, 7, 8, 10, 9});
    ptr.head1 = rs2("N п/п") + rs2("Подстанция") + rs2("Тип<br>реактора") + rs2("U ном.,<br>кВ") + rs2("  Ток,А  ") +
                rs2("Р ном.<br>кВт/фаз.") + rs2("Число 3-фазных<br>групп") + rs2("КЗ<br>граф.") + rs2("tg фи") +
                rs2("Uотчета<br>кВ") + rs2("W тыс.<br>кВт") + lossHead();
    // Ten shown members and the row number give the eleven columns before the losses, matching 6 +
    // 1 + 4 in the total row.
    ptr.totalHead = totalHead(6);
    ptr.totalQty = true;
    ptr.totalEmpty = QStringLiteral("<th> </th> <th> </th><th> </th><th> </th>");
    ptr.levelSpan = 9;
    ptr.title = QStringLiteral("Потери электроэнергии в токоогранчивающих реакторах ");
    ptr.rangeTitle = QStringLiteral("Архив потерь электроэнергии в токоогранчивающих реакторах ");
    ptr.rangeQtyHead = QStringLiteral("Число реакторов в<br>3-фазных ед.");
    ptr.rangeQty = RangeQty::General6;
    views << ptr;

    // The type is read before the voltage, the opposite of the module's table.
    ArchiveView ptdgr = base("ptdgr", {"NAME", "TIP", "UNOM", "K", "OTKL", "UNOM2"}, {0, 1, 2, 3, 4, 5});
    ptdgr.head1 = rs2("N п/п") + rs2("Наименование") + rs2("Тип тр-ра,<br>кВА") + rs2("U ном.<br>тр-ра,кВ") +
                  rs2("Число<br>тр-ов") + rs2("Число<br>откл.дней") + rs2("U отчета<br>кВ") + lossHead();
    // The quantity lands in the fifth column, the number of transformers: 4 + 1 + 2 = 7 columns.
    ptdgr.totalHead = totalHead(4);
    ptdgr.totalQty = true;
    ptdgr.totalEmpty = QStringLiteral("<th> </th> <th> </th>");
    ptdgr.levelSpan = 5;
    ptdgr.title = QStringLiteral("Потери электроэнергии в трансформаторах дугогасящих реакторов");
    ptdgr.rangeTitle = QStringLiteral("Архив потерь электроэнергии в трансформаторах дугогасящих реакторов");
    ptdgr.rangeQtyHead = QStringLiteral("Число реакторов в<br>3-фазных ед.");
    ptdgr.rangeQty = RangeQty::General6;
    views << ptdgr;

    ArchiveView pit = base("pit", {"NAMES", "TIP", "K", "UNOM", "UNOM2"}, {0, 1, 2, 3, 4});
    // Adds the "04" level ahead of the four levels that base uses, matching with04 below.
    pit.rezNames = genericArchiveNames({QStringLiteral("04"), QStringLiteral("6"), QStringLiteral("35"),
                                        QStringLiteral("110"), QStringLiteral("220")},
                                       true);
    pit.with04 = true;
    // Messages about pit's totals name pit instead of the default pbc.
    pit.totalsReader = QStringLiteral("pit");
    pit.head1 = rs2("N п/п") + rs2("Наименование") + rs2("Вид<br>оборудования") + rs2("Количество<br>оборудования") +
                rs2("U ном.<br>кВ") + rs2("U отчета<br>кВ") + lossHead();
    // No quantity in the total row: the caption covers all six columns, although the range report
    // sums the equipment count as whole numbers.
    pit.totalHead = totalHead(6, "> <br> Всего: </th>");
    pit.levelSpan = 4;
    pit.title = QStringLiteral("Потери в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС");
    pit.rangeTitle =
        QStringLiteral("Архив потерь в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС");
    pit.rangeQtyHead = QStringLiteral("Количество<br>оборудования");
    pit.rangeQty = RangeQty::Whole;
    views << pit;

    // The four line modules: no quantity, the range period cell over two columns.
    auto line = [](const char *prefix, const QStringList &attrs, const QVector<int> &order) {
        ArchiveView v = base(prefix, attrs, order);
        // Line views keep base's columns and head2, but take genericArchiveNames with its flag
        // cleared. rangeQtyHead stays empty and rangeQty stays NotSummed, so neither report shows
        // a quantity.
        v.rezNames = genericArchiveNames({QStringLiteral("6"), QStringLiteral("35"), QStringLiteral("110"),
                                          QStringLiteral("220")},
                                         false);
        v.lineRange = true;
        return v;
    };

    ArchiveView ptuvl = line("ptuvl", {"NAMES", "UNOM", "K", "TD", "TS", "OTKL"}, {0, 1, 2, 3, 4, 5});
    ptuvl.head1 = rs2("N п/п") + rs2("Наименование") + rs2("U ном.<br>сети,кВ") + rs2("Длина<br>линий,км") +
                  rs2("Влажные<br>осадки,%") + rs2("Туман<br>,%") + rs2("Откл.<br>дней") + lossHead();
    ptuvl.totalHead = totalHead(7, "> <br> Всего: </th>");
    ptuvl.levelSpan = 5;
    ptuvl.title = QStringLiteral("Потери электроэнергии от токов утечки по изоляторам ВЛ");
    ptuvl.rangeTitle = QStringLiteral("Архив потерь электроэнергии от токов утечки по изоляторам ВЛ");
    views << ptuvl;

    ArchiveView ptukl = line("ptukl", {"NAMES", "UNOM", "F", "L", "OTKL"}, {0, 1, 2, 3, 4});
    ptukl.head1 = rs2("N п/п") + rs2("Наименование") + rs2("U ном.<br>сети,кВ") + rs2("Сечение<br>мм в кв.") +
                  rs2("Длина<br>линий,км") + rs2("Откл.<br>дней") + lossHead();
    ptukl.totalHead = totalHead(6, "> <br> Всего: </th>");
    ptukl.levelSpan = 4;
    ptukl.title = QStringLiteral("Потери электроэнергии в изоляции кабельных линий ");
    ptukl.rangeTitle = QStringLiteral("Архив потерь электроэнергии в изоляции кабельных линий");
    views << ptukl;

    // The construction is shown before the days off, the opposite of the file.
    ArchiveView pk = line("pk", {"NAME", "UNOM", "SF", "L", "NL", "TD", "TS", "TI", "OTKL", "KONSTR"},
                          {0, 1, 2, 3, 4, 5, 6, 7, 9, 8});
    pk.head1 = rs2("N п/п") + rs2("   Линия   ") + rs2("Uраб.сети,<br>кВ") + rs2("Сечение<br>сумм.,мм") +
               rs2("Длина<br>линий,км") + rs2("Кол-во<br>линий") + rs2("Влажность,<br>%") + rs2("Снег,<br>%") +
               rs2("Изморозь,<br>%") + rs2("Конструк-<br>ция") + rs2("Откл.<br>дней") + lossHead();
    // All eleven columns before the losses fall under the caption, with no quantity cell.
    pk.totalHead = totalHead(11);
    pk.levelSpan = 9;
    pk.title = QStringLiteral("Потери электроэнергии на корону ВЛ");
    pk.rangeTitle = QStringLiteral("Архив потерь электроэнергии на корону ВЛ");
    views << pk;

    ArchiveView pg = line("pg", {"NAMES", "UNOM", "K", "TIP", "UNOM2", "W"}, {0, 1, 2, 3, 4, 5});
    pg.head1 = rs2("N п/п") + rs2("     Линия     ") + rs2("Число проводов и<br> сечение") +
               rs2("Длина линии,<br>км") + rs2("Стенка<br>гололеда,мм") + rs2(" Uном <br>кВ") +
               rs2(" W <br>тыс.кВт") + lossHead();
    pg.totalHead = totalHead(7, "> <br> Всего: </th>");
    pg.levelSpan = 5;
    pg.title = QStringLiteral("Потери электроэнергии на плавку гололеда");
    pg.rangeTitle = QStringLiteral("Архив потерь электроэнергии на плавку гололеда ");
    views << pg;

    // Auxiliary transformers: twelve row values, the module's own 31 REZ names.
    ArchiveView ptsne;
    // Built without base, because its rows, REZ names, header rows and layout differ from the
    // table views. totalHead stays empty and levelSpan keeps its default of 4.
    ptsne.prefix = QStringLiteral("ptsne");
    ptsne.layout = ArchiveLayout::AuxTransformers;
    ptsne.rowAttrs = QStringList{"NAME", "UNOM", "TIP", "ST", "KZ", "TG", "W", "UNOM2", "OTKL"};
    // The tangent before the fill factor, as the headers stand.
    ptsne.reportOrder = {0, 1, 2, 3, 5, 4, 6, kMeteredConsumption, 7, 8};
    // sideMember 3 is ST, shown under "Учет на:". meteredMember 6 is W, shown under "по счетч."
    // just before the two cells that kMeteredConsumption adds, so the three consumption cells fill
    // the colspan-3 header.
    ptsne.sideMember = 3;
    ptsne.meteredMember = 6;
    // Five levels, the first with an empty suffix, each give mean, minimum and maximum names;
    // "35", for example, yields ptsne35, ptsnemn35 and ptsnemx35. These 15 names come first, then
    // the 16 listed below.
    for (const char *lv : {"", "6", "35", "110", "220"})
        ptsne.rezNames << QStringLiteral("ptsne") + QLatin1String(lv) << QStringLiteral("ptsnemn") + QLatin1String(lv)
                       << QStringLiteral("ptsnemx") + QLatin1String(lv);
    ptsne.rezNames << QStringList{"ssn",  "sdw",     "sdwmx",   "sdwmn",   "ssn1",  "sdw11",  "sdwmn11",
                                  "sdwmx11", "ssn2", "sdw21",   "sdwmn21", "sdwmx21", "ssn_6", "ssn_35",
                                  "ssn_110", "ssn_220"};
    ptsne.totalsReader = QStringLiteral("ptsne");
    ptsne.head1 = rs2("N п/п") + rs2("Подстанция") + rs2("U ном.ТСН<br>кВ") + rs2("Трансформатор") +
                  rs2("Учет<br>на:") + rs2("tg_фи") + rs2("Кзап.") +
                  thCell("colspan", 3, QStringLiteral("Расход на с/н, тыс.кВт.ч")) + rs2("U отчета<br>кВ") +
                  rs2("Откл.<br>дней") + lossHead();
    // Six cells: the three consumption cells, then the loss subheaders.
    ptsne.head2 = QStringLiteral("<tr><th>по счетч.</th><th>с уч. ТСН</th><th>без ТСН.</th>"
                                 "<th>мин.</th><th>средн.</th><th>макс.</th>");
    ptsne.title = QStringLiteral("Потери в трансформаторах собственных нужд ");
    ptsne.rangeTitle = QStringLiteral("Архив расхода электроэнергии на собсвенные нужды ПС и потерь в ТСН");
    views << ptsne;

    // Auxiliary needs: no table rows, the eleven normative components.
    ArchiveView sne;
    sne.prefix = QStringLiteral("sne");
    sne.layout = ArchiveLayout::AuxNeeds;
    // With rowAttrs left empty, the reader skips the ROW elements, so only these totals are read.
    // No header, total-row or level settings are set.
    sne.rezNames = QStringList{"wo", "wopu", "wtr", "wb", "wot", "wz", "wob", "wbb", "wsk", "wupr", "snesr"};
    sne.totalsReader = QStringLiteral("sne");
    sne.totalsErrorLabel = QStringLiteral(" Ошибка readarx rdFromXmlArx_sne  Error READ XML : ");
    sne.title = QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанций ");
    sne.rangeTitle = QStringLiteral("Архив расхода электроэнергии на собственные нужды подстанций ");
    views << sne;

    return views;
}

} // namespace

const ArchiveView *archiveView(const QString &prefix)
{
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid. The language guarantees that this initialization runs once, even when first calls
    // come at the same time. The search is linear, and an unknown or empty prefix gives nullptr.
    static const QVector<ArchiveView> views = makeViews();
    for (const ArchiveView &v : views)
        if (v.prefix == prefix)
            return &v;
    return nullptr;
}

} // namespace core
