// "Расчет" of the auxiliary-consumption dialog through its button: the
// results element PTSNE, the archive written afterwards, the report page and
// the sheet "ТСН" of the report workbook, on the worked example and a table of
// cases; and every stop message, which leaves all files as they were.
// The expected figures come from a separate model of the formulas (single
// precision where the sums are kept in it), not from the program's code.
#include "ptsnefixture.h"

#include "core/reportbook.h"
#include "htmlview.h"
#include "qxlsx.h"

#include <QDialog>
#include <QDir>
#include <QXmlStreamReader>
#include <algorithm>

using Table = QList<QStringList>;
Q_DECLARE_METATYPE(Table)

namespace {

// The title text every report page must contain, whatever the period or the rows; the calculation
// test checks for it in the page source.
const QString kPageTitle = QStringLiteral("Потери в трансформаторах собственных нужд ");
// The message the archive button must show when no finished calculation is available; the stop
// test expects exactly this text after a calculation was refused.
const QString kNotice = QStringLiteral("Перед записью в архив надо провести расчет. Файл архив не создан.");

// The book of these tests: two Cyrillic letters in one name ("ТМ-160"), an
// entry with a rated power of 0 and one without a nominal voltage.
void writeRasBook()
{
    // Entries of the transformer book that the cases rely on: TM-1000 exists only with Unom 10, so
    // the stop case that asks for it at voltage 6 finds no match. TM-400 is at 35 and TM-250 at 6,
    // matching the rows that use them. TM-0 carries S = 0 for the rated-power stop, and TM-U has
    // an empty Unom for the voltage-0 stop.
    const QByteArray book =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<katalog_obm_tr created=\"01.01.2025 00:00:00\" modeling_authority=\"KVARO\">\n"
        "  <Obm_tr name=\"TM-1000\" S=\"1000\" R=\"1.5\" X=\"0\" PX=\"2.1\" QX=\"0\" Unom=\"10\"/>\n"
        "  <Obm_tr name=\"TM-630\" S=\"630\" R=\"2.5\" X=\"0\" PX=\"1.3\" QX=\"0\" Unom=\"10\"/>\n"
        "  <Obm_tr name=\"TM-400\" S=\"400\" R=\"4\" X=\"0\" PX=\"0.9\" QX=\"0\" Unom=\"35\"/>\n"
        "  <Obm_tr name=\"TM-250\" S=\"250\" R=\"6\" X=\"0\" PX=\"0.74\" QX=\"0\" Unom=\"6\"/>\n"
        "  <Obm_tr name=\"\xd0\xa2\xd0\x9c-160\" S=\"160\" R=\"14\" X=\"0\" PX=\"0.51\" QX=\"0\" Unom=\"10\"/>\n"
        "  <Obm_tr name=\"TM-0\" S=\"0\" R=\"1\" X=\"0\" PX=\"1\" QX=\"0\" Unom=\"10\"/>\n"
        "  <Obm_tr name=\"TM-U\" S=\"100\" R=\"1\" X=\"0\" PX=\"1\" QX=\"0\" Unom=\"\"/>\n"
        "</katalog_obm_tr>\n";
    // The book is rewritten for every test, so each case starts from these seven entries and not
    // from whatever an earlier test left.
    QVERIFY(TestDir::writeAll("kat_tr.xml", book));
}

// The substation-group name passed, with the period, to core::reportWorkbookName to find the
// workbook that the calculation writes.
QString nobName()
{
    return QStringLiteral("Южные ЭС");
}

// Attribute names and values of the first element `name`, in file order.
QList<QPair<QString, QString>> attributesInOrder(const QString &file, const QString &name)
{
    // Stays empty when the file cannot be opened or has no such element, so the caller's count
    // check of 31 fails instead of reading past the list.
    QList<QPair<QString, QString>> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // Only the first element named `name` is taken; the loop breaks after it, so later
        // elements of the same name are never read.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) {
            for (const QXmlStreamAttribute &a : xml.attributes())
                out << qMakePair(a.name().toString(), a.value().toString());
            break;
        }
    }
    return out;
}

// Texts of the value cells of a report page (s3, text, s2), in page order.
QStringList pageCells(const QString &source)
{
    QStringList out;
    // The page is cut at each s3 marker, and each piece after the first is trimmed at its s2
    // marker. Example: "a<s3>1<s2>b<s3>2<s2>" splits into "a", "1<s2>b" and "2<s2>", which gives
    // "1" and "2". The leading piece, before any marker, is skipped by starting at k = 1.
    const QStringList pieces = source.split(s3);
    for (int k = 1; k < pieces.size(); ++k)
        out << pieces.at(k).left(pieces.at(k).indexOf(s2));
    return out;
}

// The archive file as it must be: rows with their losses, then the totals
// in their shortest two-decimal form.
QByteArray expectedArchive(const Table &rows, const QStringList &perRow, const QStringList &rezShort, int tper,
                           int god)
{
    QStringList lines;
    lines << "<?xml version = '1.0' encoding='windows-1251'?>" << "<ROOT>";
    for (int i = 0; i < rows.size(); ++i) {
        // rowLine builds the row as the input file has it. Everything from its "'> " on is
        // dropped, so the three loss attributes can be inserted before the closing text and the
        // 1-based row number.
        const QString head = rowLine(rows.at(i), i, kNom, tper, god);
        // perRow holds "DW1 DWMN1 DWMX1" for each row, e.g. "2.71 2.57 2.86", so dw has exactly
        // three items in this order.
        const QStringList dw = perRow.at(i).split(' ');
        lines << head.left(head.indexOf("'> ")) + "'  DW1= '" + dw.at(0) + "'  DWMN1= '" + dw.at(1) +
                     "'  DWMX1= '" + dw.at(2) + "'> " + QString::number(i + 1) + "</ROW>";
    }
    QString rez = " <REZ";
    for (int k = 0; k < names31.size(); ++k)
        rez += " " + names31.at(k) + "= '" + rezShort.at(k) + (k + 1 < names31.size() ? "' " : "'> </REZ>");
    lines << rez << "</ROOT>";
    // Lines are joined with CRLF, with a final CRLF after </ROOT>, and then passed through
    // toCp1251 to match the windows-1251 declaration. The comparison is byte for byte, so line
    // endings and the encoding both matter.
    return toCp1251(lines.join("\r\n") + "\r\n");
}

// Merged ranges of the sheet below its header rows.
int mergedBelowHeader(const QXlsx::Document &doc)
{
    // Rows 1 to 5 are the template's header, and the data start at row 6. Only ranges starting at
    // row 6 or lower down are counted, so the header's own merges never affect the result.
    int n = 0;
    for (const QXlsx::CellRange &m : doc.mergedCells())
        if (m.firstRow() >= 6)
            ++n;
    return n;
}


// Runs "Расчет" and keeps what the report viewer shows.
struct PageSeen {
    // source is the page text the viewer showed, file is the path of the page it loaded, and title
    // is its window title. Each is overwritten by the latest HtmlView.
    QString source, file, title;
    // Counts the HtmlView widgets seen across runs. A second calculation with the same PageSeen
    // therefore brings it to 2.
    int count = 0;
};
void calculateKeepingPage(const Dlg &dlg, ModalAnswerer &ans, PageSeen &page)
{
    // Every widget handed to the handler is closed after inspection. Dialogs are rejected and the
    // rest are closed, so the click on "Расчет" can return instead of waiting on a window.
    ans.handle([&page](QWidget *w) {
        // The page is read while the viewer is still open, before it is closed below.
        if (auto *v = qobject_cast<HtmlView *>(w)) {
            ++page.count;
            page.source = v->pageSource();
            page.file = v->pageFile();
            page.title = v->windowTitle();
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
    // The handler has to be set before the click, because the report window appears during the
    // click.
    dlg.click("ptsne_ras");
}

} // namespace

class TestPtsneRas : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test slot, so every case starts with the process-wide setup done.
    void initTestCase() { core::initProcessGlobals(); }

    // Each _data slot feeds the matching slot of the same name with QTest rows.
    void calculation_data();
    void calculation();
    void shorterTableClearsSheet();
    void stops_data();
    void stops();
};

void TestPtsneRas::calculation_data()
{
    // tper is the period number: 5 and 2 give monthly captions, and 13 gives the yearly "год"
    // caption.
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<Table>("rows");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rez");      // the 31 PTSNE attributes
    QTest::addColumn<QStringList>("perRow");   // "DW1 DWMN1 DWMX1" per row
    QTest::addColumn<QStringList>("rezShort"); // the REZ values of the archive
    QTest::addColumn<QStringList>("page");     // the page's value cells
    QTest::addColumn<Table>("sheet");          // sheet rows from row 6; "#x": a number cell

    // One row metered on НН at level 35 with no days off. On the page, 202.71 is the use of 200
    // plus the loss 2.71. The sheet lists the losses in min, mid, max order (2,57 2,71 2,86),
    // while perRow keeps DW1, DWMN1, DWMX1 (2.71 2.57 2.86). The page shows the fifth input column
    // (0.5) before the fourth (0.7). The sheet puts the type before the voltage.
    QTest::newRow("worked example") << 5 << 2024 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"}}
        << QString("май 2024 года")
        << QStringList{"2.71", "2.57", "2.86", "0.00", "0.00", "0.00", "2.71", "2.57", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "202.71", "2.71", "2.86", "2.57", "0.00", "0.00", "0.00", "0.00", "202.71", "2.71", "2.57", "2.86", "0.00", "202.71", "0.00", "0.00"}
        << QStringList{"2.71 2.57 2.86"}
        << QStringList{"2.71", "2.57", "2.86", "0", "0", "0", "2.71", "2.57", "2.86", "0", "0", "0", "0", "0", "0", "202.71", "2.71", "2.86", "2.57", "0", "0", "0", "0", "202.71", "2.71", "2.57", "2.86", "0", "202.71", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "200", "202.71", "200.00", "35", "0", "2.57", "2.71", "2.86", "200.00", "202.71", "200.00", "2.57", "2.71", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "200.00", "202.71", "200.00", "2.57", "2.71", "2.86", "202.71", "0.00", "0.00", "0.00", "0.00", "202.71", "2.57", "2.71", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#200.000000", "#202.710000", "#200.000000", "35", "#0", "2,57", "2,71", "2,86"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "200,00", "202,71", "200,00", "", "", "2,57", "2,71", "2,86"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "0,00", "0,00", "0,00", "", "", "0,00", "0,00", "0,00"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "200,00", "202,71", "200,00", "", "", "2,57", "2,71", "2,86"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "202,71", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "202,71", "", "", "", "2,57", "2,71", "2,86"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
    // The same case with the fill factor typed as "0,7". Every figure is unchanged, and the sheet
    // cell still holds the number 0.7. Only the page repeats the text as typed.
    QTest::newRow("decimal comma") << 5 << 2024 << Table{{"ПС Север", "10", "TM-1000", "НН", "0,7", "0.5", "200", "35", "0"}}
        << QString("май 2024 года")
        << QStringList{"2.71", "2.57", "2.86", "0.00", "0.00", "0.00", "2.71", "2.57", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "202.71", "2.71", "2.86", "2.57", "0.00", "0.00", "0.00", "0.00", "202.71", "2.71", "2.57", "2.86", "0.00", "202.71", "0.00", "0.00"}
        << QStringList{"2.71 2.57 2.86"}
        << QStringList{"2.71", "2.57", "2.86", "0", "0", "0", "2.71", "2.57", "2.86", "0", "0", "0", "0", "0", "0", "202.71", "2.71", "2.86", "2.57", "0", "0", "0", "0", "202.71", "2.71", "2.57", "2.86", "0", "202.71", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0,7", "200", "202.71", "200.00", "35", "0", "2.57", "2.71", "2.86", "200.00", "202.71", "200.00", "2.57", "2.71", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "200.00", "202.71", "200.00", "2.57", "2.71", "2.86", "202.71", "0.00", "0.00", "0.00", "0.00", "202.71", "2.57", "2.71", "2.86", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#200.000000", "#202.710000", "#200.000000", "35", "#0", "2,57", "2,71", "2,86"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "200,00", "202,71", "200,00", "", "", "2,57", "2,71", "2,86"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "0,00", "0,00", "0,00", "", "", "0,00", "0,00", "0,00"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "200,00", "202,71", "200,00", "", "", "2,57", "2,71", "2,86"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "202,71", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "202,71", "", "", "", "2,57", "2,71", "2,86"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
    // Six rows over all four levels and both meter sides. On НН the loss is added to the use (200
    // + 2.71 = 202.71), and on ВН it is subtracted (150 − 2.05 = 147.95; 50 − 1.11 = 48.89). The
    // level totals add the results: 6-20 kV gives 150 + 121.67 = 271.67, and 35 kV gives 202.71 +
    // 50 = 252.71. The entry "ТМ-160" is matched by its non-ASCII name, and "90,5" checks a
    // fractional use with a comma.
    QTest::newRow("both sides, four levels") << 5 << 2024 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"}, {"ПС Юг", "10", "TM-630", "ВН", "0,6", "0.4", "150", "6-20", "2"}, {"ПС Запад", "35", "TM-400", "НН", "0.5", "0.3", "100", "110", "0"}, {"ПС Восток", "10", "ТМ-160", "ВН", "0.8", "0.6", "50", "35", "3"}, {"ПС Берег", "6", "TM-250", "НН", "0.65", "0.45", "90,5", "220", "0"}, {"ПС Поле", "10", "TM-630", "НН", "0.6", "0.4", "120", "6-20", "10"}}
        << QString("май 2024 года")
        << QStringList{"11.43", "11.01", "11.85", "3.72", "3.51", "3.93", "3.82", "3.66", "3.98", "0.73", "0.71", "0.76", "3.15", "2.82", "3.48", "718.77", "11.43", "11.85", "11.01", "200.00", "3.16", "2.99", "3.34", "518.77", "8.27", "7.88", "8.65", "271.67", "252.71", "100.73", "93.65"}
        << QStringList{"2.71 2.57 2.86", "2.05 1.89 2.21", "0.73 0.71 0.76", "1.11 1.04 1.18", "3.15 2.82 3.48", "1.67 1.53 1.81"}
        << QStringList{"11.43", "11.01", "11.85", "3.72", "3.51", "3.93", "3.82", "3.66", "3.98", "0.73", "0.71", "0.76", "3.15", "2.82", "3.48", "718.77", "11.43", "11.85", "11.01", "200", "3.16", "2.99", "3.34", "518.77", "8.27", "7.88", "8.65", "271.67", "252.71", "100.73", "93.65"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "200", "202.71", "200.00", "35", "0", "2.57", "2.71", "2.86", "2", "ПС Юг", "10", "TM-630", "ВН", "0.4", "0,6", "150", "150.00", "147.95", "6-20", "2", "1.89", "2.05", "2.21", "3", "ПС Запад", "35", "TM-400", "НН", "0.3", "0.5", "100", "100.73", "100.00", "110", "0", "0.71", "0.73", "0.76", "4", "ПС Восток", "10", "ТМ-160", "ВН", "0.6", "0.8", "50", "50.00", "48.89", "35", "3", "1.04", "1.11", "1.18", "5", "ПС Берег", "6", "TM-250", "НН", "0.45", "0.65", "90,5", "93.65", "90.50", "220", "0", "2.82", "3.15", "3.48", "6", "ПС Поле", "10", "TM-630", "НН", "0.4", "0.6", "120", "121.67", "120.00", "6-20", "10", "1.53", "1.67", "1.81", "710.50", "718.77", "707.34", "11.01", "11.43", "11.85", "200.00", "200.00", "196.84", "2.99", "3.16", "3.34", "510.50", "518.77", "510.50", "7.88", "8.27", "8.65", "718.77", "271.67", "1.53", "1.67", "1.81", "252.71", "2.57", "2.71", "2.86", "100.73", "0.71", "0.73", "0.76", "93.65", "2.82", "3.15", "3.48"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#200.000000", "#202.710000", "#200.000000", "35", "#0", "2,57", "2,71", "2,86"}, {"2", "ПС Юг", "TM-630", "10", "ВН", "#0.400000", "#0.600000", "#150.000000", "#150.000000", "#147.950000", "6-20", "#2", "1,89", "2,05", "2,21"}, {"3", "ПС Запад", "TM-400", "35", "НН", "#0.300000", "#0.500000", "#100.000000", "#100.730000", "#100.000000", "110", "#0", "0,71", "0,73", "0,76"}, {"4", "ПС Восток", "ТМ-160", "10", "ВН", "#0.600000", "#0.800000", "#50.000000", "#50.000000", "#48.890000", "35", "#3", "1,04", "1,11", "1,18"}, {"5", "ПС Берег", "TM-250", "6", "НН", "#0.450000", "#0.650000", "#90.500000", "#93.650000", "#90.500000", "220", "#0", "2,82", "3,15", "3,48"}, {"6", "ПС Поле", "TM-630", "10", "НН", "#0.400000", "#0.600000", "120,00", "121,67", "120,00", "6-20", "#10", "1,53", "1,67", "1,81"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "710,50", "718,77", "707,34", "", "", "11,01", "11,43", "11,85"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "200,00", "200,00", "196,84", "", "", "2,99", "3,16", "3,34"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "510,50", "518,77", "510,50", "", "", "7,88", "8,27", "8,65"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "718,77", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "271,67", "", "", "", "1,53", "1,67", "1,81"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "252,71", "", "", "", "2,57", "2,71", "2,86"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "100,73", "", "", "", "0,71", "0,73", "0,76"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "93,65", "", "", "", "2,82", "3,15", "3,48"}};
    // A whole year (tper 13) for 2024. The ВН row of 1500 with 30 days off loses 20.37, which
    // gives 1479.63 on the page.
    QTest::newRow("year 2024") << 13 << 2024 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "2400", "35", "0"}, {"ПС Юг", "10", "TM-630", "ВН", "0.6", "0.4", "1500", "6-20", "30"}}
        << QString("год 2024 года")
        << QStringList{"52.87", "50.66", "55.08", "20.37", "18.99", "21.76", "32.50", "30.77", "34.22", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "3932.50", "52.87", "55.08", "50.66", "1500.00", "20.37", "18.99", "21.76", "2432.50", "32.50", "30.77", "34.22", "1500.00", "2432.50", "0.00", "0.00"}
        << QStringList{"32.50 30.77 34.22", "20.37 18.99 21.76"}
        << QStringList{"52.87", "50.66", "55.08", "20.37", "18.99", "21.76", "32.5", "30.77", "34.22", "0", "0", "0", "0", "0", "0", "3932.5", "52.87", "55.08", "50.66", "1500", "20.37", "18.99", "21.76", "2432.5", "32.5", "30.77", "34.22", "1500", "2432.5", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "2400", "2432.50", "2400.00", "35", "0", "30.77", "32.50", "34.22", "2", "ПС Юг", "10", "TM-630", "ВН", "0.4", "0.6", "1500", "1500.00", "1479.63", "6-20", "30", "18.99", "20.37", "21.76", "3900.00", "3932.50", "3879.63", "50.66", "52.87", "55.08", "1500.00", "1500.00", "1479.63", "18.99", "20.37", "21.76", "2400.00", "2432.50", "2400.00", "30.77", "32.50", "34.22", "3932.50", "1500.00", "0.00", "0.00", "0.00", "2432.50", "30.77", "32.50", "34.22", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#2400.000000", "#2432.500000", "#2400.000000", "35", "#0", "30,77", "32,50", "34,22"}, {"2", "ПС Юг", "TM-630", "10", "ВН", "#0.400000", "#0.600000", "1500,00", "1500,00", "1479,63", "6-20", "#30", "18,99", "20,37", "21,76"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "3900,00", "3932,50", "3879,63", "", "", "50,66", "52,87", "55,08"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "1500,00", "1500,00", "1479,63", "", "", "18,99", "20,37", "21,76"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "2400,00", "2432,50", "2400,00", "", "", "30,77", "32,50", "34,22"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "3932,50", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "1500,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "2432,50", "", "", "", "30,77", "32,50", "34,22"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
    // The same rows and period as the 2024 case, with only god changed. Several expected figures
    // drop by 0.01 (52.87 to 52.86, 2432.50 to 2432.49), so the year itself enters the
    // calculation.
    QTest::newRow("year 2023") << 13 << 2023 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "2400", "35", "0"}, {"ПС Юг", "10", "TM-630", "ВН", "0.6", "0.4", "1500", "6-20", "30"}}
        << QString("год 2023 года")
        << QStringList{"52.86", "50.64", "55.07", "20.37", "18.98", "21.76", "32.49", "30.76", "34.21", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "3932.49", "52.86", "55.07", "50.64", "1500.00", "20.37", "18.98", "21.76", "2432.49", "32.49", "30.76", "34.21", "1500.00", "2432.49", "0.00", "0.00"}
        << QStringList{"32.49 30.76 34.21", "20.37 18.98 21.76"}
        << QStringList{"52.86", "50.64", "55.07", "20.37", "18.98", "21.76", "32.49", "30.76", "34.21", "0", "0", "0", "0", "0", "0", "3932.49", "52.86", "55.07", "50.64", "1500", "20.37", "18.98", "21.76", "2432.49", "32.49", "30.76", "34.21", "1500", "2432.49", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "2400", "2432.49", "2400.00", "35", "0", "30.76", "32.49", "34.21", "2", "ПС Юг", "10", "TM-630", "ВН", "0.4", "0.6", "1500", "1500.00", "1479.63", "6-20", "30", "18.98", "20.37", "21.76", "3900.00", "3932.49", "3879.63", "50.64", "52.86", "55.07", "1500.00", "1500.00", "1479.63", "18.98", "20.37", "21.76", "2400.00", "2432.49", "2400.00", "30.76", "32.49", "34.21", "3932.49", "1500.00", "0.00", "0.00", "0.00", "2432.49", "30.76", "32.49", "34.21", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#2400.000000", "#2432.490000", "#2400.000000", "35", "#0", "30,76", "32,49", "34,21"}, {"2", "ПС Юг", "TM-630", "10", "ВН", "#0.400000", "#0.600000", "1500,00", "1500,00", "1479,63", "6-20", "#30", "18,98", "20,37", "21,76"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "3900,00", "3932,49", "3879,63", "", "", "50,64", "52,86", "55,07"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "1500,00", "1500,00", "1479,63", "", "", "18,98", "20,37", "21,76"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "2400,00", "2432,49", "2400,00", "", "", "30,76", "32,49", "34,21"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "3932,49", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "1500,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "2432,49", "", "", "", "30,76", "32,49", "34,21"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
    // February 2024, whose 29 days are all off for the ВН row. That row's losses are 0.00, and its
    // use passes through unchanged as 120.00.
    QTest::newRow("leap February") << 2 << 2024 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "180", "6-20", "0"}, {"ПС Юг", "10", "TM-630", "ВН", "0.6", "0.4", "120", "35", "29"}}
        << QString("февраль 2024 года")
        << QStringList{"2.46", "2.34", "2.58", "2.46", "2.34", "2.58", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "302.46", "2.46", "2.58", "2.34", "120.00", "0.00", "0.00", "0.00", "182.46", "2.46", "2.34", "2.58", "182.46", "120.00", "0.00", "0.00"}
        << QStringList{"2.46 2.34 2.58", "0.00 0.00 0.00"}
        << QStringList{"2.46", "2.34", "2.58", "2.46", "2.34", "2.58", "0", "0", "0", "0", "0", "0", "0", "0", "0", "302.46", "2.46", "2.58", "2.34", "120", "0", "0", "0", "182.46", "2.46", "2.34", "2.58", "182.46", "120", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "180", "182.46", "180.00", "6-20", "0", "2.34", "2.46", "2.58", "2", "ПС Юг", "10", "TM-630", "ВН", "0.4", "0.6", "120", "120.00", "120.00", "35", "29", "0.00", "0.00", "0.00", "300.00", "302.46", "300.00", "2.34", "2.46", "2.58", "120.00", "120.00", "120.00", "0.00", "0.00", "0.00", "180.00", "182.46", "180.00", "2.34", "2.46", "2.58", "302.46", "182.46", "2.34", "2.46", "2.58", "120.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#180.000000", "#182.460000", "#180.000000", "6-20", "#0", "2,34", "2,46", "2,58"}, {"2", "ПС Юг", "TM-630", "10", "ВН", "#0.400000", "#0.600000", "120,00", "120,00", "120,00", "35", "#29", "0,00", "0,00", "0,00"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "300,00", "302,46", "300,00", "", "", "2,34", "2,46", "2,58"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "120,00", "120,00", "120,00", "", "", "0,00", "0,00", "0,00"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "180,00", "182,46", "180,00", "", "", "2,34", "2,46", "2,58"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "302,46", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "182,46", "", "", "", "2,34", "2,46", "2,58"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "120,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
    // February 2023 has 28 days, so 28 days off is again the whole month and gives zero losses.
    // The НН row's figures differ from the 2024 case (2.44 against 2.46).
    QTest::newRow("February 2023") << 2 << 2023 << Table{{"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "180", "6-20", "0"}, {"ПС Юг", "10", "TM-630", "ВН", "0.6", "0.4", "120", "35", "28"}}
        << QString("февраль 2023 года")
        << QStringList{"2.44", "2.32", "2.57", "2.44", "2.32", "2.57", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "302.44", "2.44", "2.57", "2.32", "120.00", "0.00", "0.00", "0.00", "182.44", "2.44", "2.32", "2.57", "182.44", "120.00", "0.00", "0.00"}
        << QStringList{"2.44 2.32 2.57", "0.00 0.00 0.00"}
        << QStringList{"2.44", "2.32", "2.57", "2.44", "2.32", "2.57", "0", "0", "0", "0", "0", "0", "0", "0", "0", "302.44", "2.44", "2.57", "2.32", "120", "0", "0", "0", "182.44", "2.44", "2.32", "2.57", "182.44", "120", "0", "0"}
        << QStringList{"1", "ПС Север", "10", "TM-1000", "НН", "0.5", "0.7", "180", "182.44", "180.00", "6-20", "0", "2.32", "2.44", "2.57", "2", "ПС Юг", "10", "TM-630", "ВН", "0.4", "0.6", "120", "120.00", "120.00", "35", "28", "0.00", "0.00", "0.00", "300.00", "302.44", "300.00", "2.32", "2.44", "2.57", "120.00", "120.00", "120.00", "0.00", "0.00", "0.00", "180.00", "182.44", "180.00", "2.32", "2.44", "2.57", "302.44", "182.44", "2.32", "2.44", "2.57", "120.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}
        << Table{{"1", "ПС Север", "TM-1000", "10", "НН", "#0.500000", "#0.700000", "#180.000000", "#182.440000", "#180.000000", "6-20", "#0", "2,32", "2,44", "2,57"}, {"2", "ПС Юг", "TM-630", "10", "ВН", "#0.400000", "#0.600000", "120,00", "120,00", "120,00", "35", "#28", "0,00", "0,00", "0,00"}, {"В том числе потери, отнесенные к уровню", "", "", "", "", "", "", "300,00", "302,44", "300,00", "", "", "2,32", "2,44", "2,57"}, {"в том числе: по ТСН со счетчиками на ВН(ТСН-ВН)", "", "", "", "", "", "", "120,00", "120,00", "120,00", "", "", "0,00", "0,00", "0,00"}, {"             по ТСН со счетчиками на НН(ТСН-НН)", "", "", "", "", "", "", "180,00", "182,44", "180,00", "", "", "2,32", "2,44", "2,57"}, {"Расход на с/нужды(с учетом потерь в ТСН-НН),в т.ч.:", "", "", "", "", "", "", "", "302,44", "", "", "", "", "", ""}, {" - отнесенный к напряжению ", "", "", "", "", "6-20 кВ", "", "", "182,44", "", "", "", "2,32", "2,44", "2,57"}, {" - отнесенный к напряжению ", "", "", "", "", "35 кВ", "", "", "120,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "110 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}, {" - отнесенный к напряжению ", "", "", "", "", "220 кВ", "", "", "0,00", "", "", "", "0,00", "0,00", "0,00"}};
}

void TestPtsneRas::calculation()
{
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(Table, rows);
    QFETCH(QString, caption);
    QFETCH(QStringList, rez);
    QFETCH(QStringList, perRow);
    QFETCH(QStringList, rezShort);
    QFETCH(QStringList, page);
    QFETCH(Table, sheet);

    // Each case gets a fresh directory with the book, an empty results template and the workbook
    // template. Only the input file differs between cases.
    TestDir dir;
    writeRasBook();
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile(rows, tper, god)));
    ModalAnswerer ans;
    // The dialog is opened on the case's own period, and the loaded table must repeat the input
    // row by row before anything is calculated.
    Dlg dlg = openDialog(kNom, tper, god);
    QCOMPARE(dlg.view->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(dlg.row(r), rows.at(r));

    PageSeen seen;
    calculateKeepingPage(dlg, ans, seen);
    // The calculation must raise exactly one window, the report viewer, and no message box. Any
    // unexpected modal fails the case, and its summary is printed.
    QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).className, QStringLiteral("HtmlView"));
    QCOMPARE(seen.count, 1);

    // Results element: the 31 attributes (their order in the file is not
    // significant: every reader looks them up by name), two decimals each.
    const auto attrs = attributesInOrder("rez3.xml", "PTSNE");
    // The attributes are compared as maps, so their order in the file does not matter.
    QMap<QString, QString> got;
    for (const auto &a : attrs)
        got.insert(a.first, a.second);
    // The count is checked separately, because a map would silently merge duplicate attribute
    // names.
    QCOMPARE(attrs.size(), 31);
    QMap<QString, QString> want;
    for (int k = 0; k < names31.size(); ++k)
        want.insert(names31.at(k), rez.at(k));
    QCOMPARE(got, want);

    // Report page: every value cell, the caption and the page file.
    QVERIFY(!seen.source.isEmpty());
    QCOMPARE(pageCells(seen.source), page);
    QVERIFY(seen.source.contains(caption));
    QVERIFY(seen.source.contains(kPageTitle));
    QVERIFY(!seen.file.isEmpty());
    // The page file on disk, read as UTF-8, must equal the text the viewer showed, so the viewer
    // displayed what was written.
    QCOMPARE(QString::fromUtf8(TestDir::readAll(seen.file)), seen.source);

    // Sheet "ТСН".
    {
        // The workbook is opened from disk after the calculation, so the values read are the ones
        // that were saved.
        QXlsx::Document doc(core::reportWorkbookName(nobName(), tper, god));
        QVERIFY(doc.selectSheet(QStringLiteral("ТСН")));
        for (int r = 0; r < sheet.size(); ++r) {
            for (int c = 1; c <= 15; ++c) {
                const QString want = sheet.at(r).at(c - 1);
                // Sheet rows start at 6, and r = 0 is the first data row. Columns 1 to 15 match
                // the 15 entries of each expected row.
                const QVariant got = doc.read(6 + r, c);
                const QString where = QStringLiteral("row %1, column %2").arg(6 + r).arg(c);
                if (want.startsWith('#')) {
                    // A "#" cell must hold a number and not text that looks like one. It is then
                    // compared within 1e-4, so "#202.710000" accepts 202.71.
                    QVERIFY2(got.type() != QVariant::String && got.canConvert<double>(), qPrintable(where));
                    QVERIFY2(qAbs(got.toDouble() - want.mid(1).toDouble()) < 1e-4,
                             qPrintable(where + ": " + got.toString() + " != " + want));
                } else {
                    // Cells without "#" must match as text exactly, including the comma decimals
                    // ("2,57") and the trailing spaces of the labels.
                    QVERIFY2(got.toString() == want, qPrintable(where + ": " + got.toString() + " != " + want));
                }
            }
        }
        // The eight summary rows and nothing below them.
        for (int c = 1; c <= 15; ++c)
            QVERIFY(doc.read(6 + sheet.size(), c).toString().isEmpty());
        // Five merged label ranges follow each run: the "Расход" row and the four voltage rows of
        // the summary.
        QCOMPARE(mergedBelowHeader(doc), 5);
    }

    // Archive: rows with their losses and the totals, byte for byte.
    ans.clear();
    // Writing the archive after a good calculation must raise no window at all.
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 0);
    // The archive name carries the year and the period, e.g. ptsne3_2024.5A.xml for the worked
    // example.
    const QString arx = QStringLiteral("ptsne3_%1.%2A.xml").arg(god).arg(tper);
    QCOMPARE(TestDir::readAll(arx), expectedArchive(rows, perRow, rezShort, tper, god));
}

// A longer table, then a shorter one: no figure of the first remains in the
// sheet, and the merged label ranges are those of the last run only.
void TestPtsneRas::shorterTableClearsSheet()
{
    // The same fresh setup as the calculation test. The ten rows alternate a and b, so the first
    // run fills data rows 6 to 15 and summary rows 16 to 23.
    TestDir dir;
    writeRasBook();
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    const QStringList a = {"ПС Север", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"};
    const QStringList b = {"ПС Юг", "10", "TM-630", "ВН", "0.6", "0.4", "150", "6-20", "2"};
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({a, b, a, b, a, b, a, b, a, b})));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    PageSeen seen;
    calculateKeepingPage(dlg, ans, seen);
    QCOMPARE(seen.count, 1);
    // Selecting row 0 and deleting it nine times leaves only the tenth input row, which is b ("ПС
    // Юг").
    for (int i = 0; i < 9; ++i) {
        dlg.current(0);
        dlg.click("pb_del");
    }
    QCOMPARE(dlg.view->rowCount(), 1);
    ans.clear();
    // The second calculation reuses the same PageSeen, so its count must reach 2.
    calculateKeepingPage(dlg, ans, seen);
    QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
    QCOMPARE(seen.count, 2);

    // The workbook is looked up for kTper and kGod.
    QXlsx::Document doc(core::reportWorkbookName(nobName(), kTper, kGod));
    QVERIFY(doc.selectSheet(QStringLiteral("ТСН")));
    // The one data row is row 6 (a row metered on "ВН"), the summary rows 7 to 14.
    QCOMPARE(doc.read(6, 2).toString(), QStringLiteral("ПС Юг"));
    QCOMPARE(doc.read(7, 1).toString(), QStringLiteral("В том числе потери, отнесенные к уровню"));
    QCOMPARE(doc.read(14, 6).toString(), QStringLiteral("220 кВ"));
    // Rows 15 to 23 (5 + 10 data rows + 8 summary rows) held the first run's last data row and its
    // summary. All of them must be empty in columns 1 to 15 now.
    for (int r = 15; r <= 5 + 10 + 8; ++r)
        for (int c = 1; c <= 15; ++c)
            QVERIFY2(doc.read(r, c).toString().isEmpty(), qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
    QCOMPARE(mergedBelowHeader(doc), 5);
    QList<int> mergedRows;
    for (const QXlsx::CellRange &m : doc.mergedCells())
        if (m.firstRow() >= 6)
            mergedRows << m.firstRow();
    // Sorted because the order of mergedCells is not relied on. The five starts must be 10 to 14:
    // the "Расход" row and the four voltage rows below one data row.
    std::sort(mergedRows.begin(), mergedRows.end());
    QCOMPARE(mergedRows, QList<int>({10, 11, 12, 13, 14}));
}

void TestPtsneRas::stops_data()
{
    QTest::addColumn<QStringList>("bad");  // the second row of the table
    QTest::addColumn<QString>("text");     // the whole text, or its start when it ends in "…"
    QTest::addColumn<bool>("warning");     // warning box (else information)
    QTest::addColumn<QString>("title");

    // A valid row: TM-1000 at 10 kV exists in the book, and 0 days off fits any month.
    const QStringList ok = {"ПС", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"};
    // Builds the second row from ok with column c replaced. The name is changed too, so every bad
    // row differs from the good first row.
    auto with = [&ok](int c, const QString &v) {
        QStringList r = ok;
        r[c] = v;
        r[0] = "ПС Плохая";
        return r;
    };
    QTest::newRow("type not in the book")
        << with(1, "6") << QStringLiteral("В справочнике тр-ов с UNOM  6 нет тр-ра TM-1000") << true << QString();
    // Several columns differ from ok here, so the row is spelled out. The stop message carries the
    // computed load factor 1.12 for row 2.
    QStringList beta = {"ПС Плохая", "35", "TM-400", "НН", "0.5", "0.4", "150", "35", "1"};
    QTest::newRow("load factor over its limit")
        << beta << QStringLiteral("Ошибка. Коэф.макс. загрузки трансформатора в строке 2 равен 1.12") << false
        << QStringLiteral(" ");
    QTest::newRow("fill factor 0") << with(4, "0") << QStringLiteral("строке 2…") << false << QStringLiteral(" ");
    QTest::newRow("fill factor no number") << with(4, "abc") << QStringLiteral("строке 2…") << false
                                           << QStringLiteral(" ");
    // The rated-power stop names the row as "строка 2" and not "строке 2", so the expected
    // fragment differs from the others.
    QTest::newRow("rated power 0") << with(2, "TM-0") << QStringLiteral("строка 2…") << false << QStringLiteral(" ");
    // "0" is no item of the voltage list: the cell shows nothing, and the
    // book's entry without a voltage is the one that matches it.
    QStringList noVoltage = with(2, "TM-U");
    // The voltage is set after `with`, so the row pairs TM-U, the book entry with an empty Unom,
    // with the voltage "0".
    noVoltage[1] = "0";
    QTest::newRow("voltage 0") << noVoltage << QStringLiteral("строке 2…") << false << QStringLiteral(" ");
    // 32 days off exceeds the length of any month, so the row is rejected.
    QTest::newRow("days off above the month") << with(8, "32") << QStringLiteral("строке 2…") << false
                                              << QStringLiteral(" ");
    // A negative number of days off is rejected as well.
    QTest::newRow("days off below 0") << with(8, "-1") << QStringLiteral("строке 2…") << false << QStringLiteral(" ");
    // A meter side that is neither of the sides used in the calculation cases stops the
    // calculation.
    QTest::newRow("meter side 100") << with(3, "100") << QStringLiteral("строке 2…") << false << QStringLiteral(" ");
}

void TestPtsneRas::stops()
{
    QFETCH(QStringList, bad);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    QFETCH(QString, title);

    TestDir dir;
    writeRasBook();
    QVERIFY(dir.copyTemplate("rezEmpty.xml"));
    QVERIFY(dir.copyTemplate("Tavel-sostav.xlsx"));
    // The good row comes first, so every message must point at row 2.
    const QStringList ok = {"ПС", "10", "TM-1000", "НН", "0.7", "0.5", "200", "35", "0"};
    QVERIFY(TestDir::writeAll("ptsne3.xml", inputFile({ok, bad})));
    // A results file of an earlier calculation, with other values.
    QVERIFY(TestDir::writeAll("rez3.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n"
                                          "<PTSNE ptsne=\"7.25\" ssn=\"300.10\" ssn_35=\"12.00\"/>\n"
                                          "<PBC pbc=\"1.50\"/>\n</REZ>\n"));
    ModalAnswerer ans;
    Dlg dlg = openDialog();
    QCOMPARE(dlg.view->rowCount(), 2);
    // The snapshot is taken after the dialog opens, so only changes made by the button clicks are
    // measured.
    const QMap<QString, QByteArray> before = dirSnapshot();

    // The answer is queued before the click, because the message box is modal and would otherwise
    // block the click.
    ans.press(QMessageBox::Ok);
    dlg.click("ptsne_ras");
    QVERIFY2(ans.unexpected() == 0, qPrintable(ans.summary()));
    QCOMPARE(ans.seen().size(), 1); // the message, no report page
    const ModalSeen &box = ans.seen().at(0);
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    // Warning boxes come with an empty title and information boxes with " ", as the data rows pair
    // them.
    QCOMPARE(box.icon, warning ? QMessageBox::Warning : QMessageBox::Information);
    QCOMPARE(box.title, title);
    // A text ending in "…" is matched by containment, not as a prefix, because the remaining text
    // must only appear somewhere in the box.
    if (text.endsWith(QChar(0x2026))) {
        const QString part = text.left(text.size() - 1);
        QVERIFY2(box.text.contains(part), qPrintable(box.text));
    } else {
        QCOMPARE(box.text, text);
    }
    // The message must not print a non-finite figure, which would show up as "inf" or "nan" in the
    // text.
    QVERIFY2(!box.text.contains("inf") && !box.text.contains("nan"), qPrintable(box.text));

    // Nothing written: results file, workbook, page, archive.
    QCOMPARE(dirSnapshot(), before);

    // And the archive is refused.
    ans.clear();
    // With no finished calculation, the archive button must show kNotice and write nothing, which
    // the second snapshot comparison confirms.
    ans.press(QMessageBox::Ok);
    dlg.click("pb_warh");
    QCOMPARE(ans.seen().size(), 1);
    QCOMPARE(ans.seen().at(0).text, kNotice);
    QCOMPARE(dirSnapshot(), before);
}

// Creates the application object and runs every private slot of TestPtsneRas, including each _data
// row of the data-driven slots.
QTEST_MAIN(TestPtsneRas)
#include "tst_ptsne_ras.moc"
