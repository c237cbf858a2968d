// The archive views of the compensation, reactor and instrument-transformer
// modules, as data for the shared reader, range summation and page writer.
#include "archiveview.h"

#include "htmlrows.h"
#include "moduledesc.h"

namespace core {

namespace {

QString rs2(const char *text)
{
    return thCell("rowspan", 2, QString::fromUtf8(text));
}

QString lossHead()
{
    return thCell("colspan", 3, QStringLiteral("Потери электроэнергии, тыс. кВтч"));
}

QString totalHead(int span, const char *inner = "><br> Всего: </th>")
{
    return QStringLiteral("<tr><th colspan=\"%1\"").arg(span) + QString::fromUtf8(inner);
}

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

QVector<ArchiveView> makeViews()
{
    QVector<ArchiveView> views;

    ArchiveView pbc = base("pbc", {"NAMES", "TIP", "SN", "T", "UNOM2"}, {0, 1, 2, 3, 4});
    pbc.head1 = rs2("N п/п") + rs2("Подстанция") + rs2("Тип КУ") + rs2("Мощность<br>КУ,Мвар") +
                rs2("Число часов<br>работы КУ") + rs2("U отчета") + lossHead();
    pbc.totalHead = totalHead(3);
    pbc.totalQty = true;
    pbc.totalEmpty = QStringLiteral("<th> </th> <th> </th>");
    pbc.levelSpan = 4;
    pbc.title = QStringLiteral("Потери электроэнергии в батареях конденсаторов");
    pbc.rangeTitle = QStringLiteral("Архив потерь электроэнергии в батареях конденсаторов");
    pbc.rangeQtyHead = QStringLiteral("Мощность БК, <br>МВАР");
    views << pbc;

    ArchiveView pirm = base("pirm", {"TX", "TIP", "SN", "TR", "WQG", "WQP", "QM", "UNOM2"}, {0, 1, 2, 3, 4, 5, 6, 7});
    pirm.head1 = rs2(" N п/п ") + rs2("Подстанция<br>станция") + rs2(" Тип <br> ИРМ ") + rs2("Мощность<br>ИРМ,МВА") +
                 rs2("Число часов<br>работы ИРМ") +
                 thCell("colspan", 2, QStringLiteral("Реактивная энергия,тыс.кВАР.ч")) +
                 rs2("Макс.нагрузка<br>мВАР") + rs2("U отчета<br>кВ") + lossHead();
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
    pit.rezNames = genericArchiveNames({QStringLiteral("04"), QStringLiteral("6"), QStringLiteral("35"),
                                        QStringLiteral("110"), QStringLiteral("220")},
                                       true);
    pit.with04 = true;
    pit.totalsReader = QStringLiteral("pit");
    pit.head1 = rs2("N п/п") + rs2("Наименование") + rs2("Вид<br>оборудования") + rs2("Количество<br>оборудования") +
                rs2("U ном.<br>кВ") + rs2("U отчета<br>кВ") + lossHead();
    pit.totalHead = totalHead(6, "> <br> Всего: </th>");
    pit.levelSpan = 4;
    pit.title = QStringLiteral("Потери в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС");
    pit.rangeTitle =
        QStringLiteral("Архив потерь в измерительных трансформаторах, в УПВЧ-связи, ОПН, РВ, проводах и шинах ПС");
    pit.rangeQtyHead = QStringLiteral("Количество<br>оборудования");
    pit.rangeQty = RangeQty::Whole;
    views << pit;

    return views;
}

} // namespace

const ArchiveView *archiveView(const QString &prefix)
{
    static const QVector<ArchiveView> views = makeViews();
    for (const ArchiveView &v : views)
        if (v.prefix == prefix)
            return &v;
    return nullptr;
}

} // namespace core
