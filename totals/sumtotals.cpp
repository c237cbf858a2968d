/*
 * Turns results files into loss totals and prints them. readValues maps a file's XML elements into
 * FileValues. currentTotals (one file) and rangeTotals (several) fold those into Totals, with each
 * band made by core::lossBand or lossBandF from a sum of means and a sum of squared spreads.
 * pageTable1/pageTable2 render Totals as HTML rows and sheetCells/writeSheet/writePeriodBook as
 * workbook cells. nonFiniteValue checks every Totals field and every sum those renderers derive,
 * so callers can stop before anything is written. The name tables below are indexed by the Comp,
 * Level, Group and GroupLevel enums and must keep their order.
 */
#include "sumtotals.h"

#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/reportbook.h"
#include "core/templatecopy.h"
#include "xlsxutil.h"

#include <QDate>
#include <QDomDocument>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace totals {

namespace {

// Attribute prefixes in Comp order. readValues upper-cases each one to get the element name, so
// "pirm" is read from element "PIRM".
const char *const compPrefixes[CompCount] = {"ptsne", "pirm", "pbc", "pit", "pshr",
                                             "ptr",   "ptdgr", "ptukl", "ptuvl", "pg"};
// Voltage suffixes in Level order; levelSuffixes[l] equals groupLevelSuffixes[l + 1], which
// groupLevelOf relies on.
const char *const levelSuffixes[LevelCount] = {"6", "35", "110", "220"};
const char *const groupNames[GroupCount] = {"tt", "tn", "ch", "bh", "pn", "rv", "pr"};
const char *const groupLevelSuffixes[GroupLevelCount] = {"04", "6", "35", "110", "220"};

double round2(double x)
{
    return core::roundFrac(x, 2);
}

double sq(double x)
{
    return x * x;
}

// Reads `names` of `element` under `root` into values rounded to two decimals.
QVector<double> readElement(const QDomElement &root, const QString &element, const QStringList &names)
{
    QVector<double> v;
    core::rdAtribRez(element, root, names, v, &core::roundFrac);
    return v;
}

// C, Cmn, Cmx with an optional suffix.
QStringList tripleNames(const QString &c, const QString &suffix)
{
    // For ("pk", "110") this gives pk110, pkmn110, pkmx110: mean first, then min and max, the
    // order tripleAt reads.
    return {c + suffix, c + QStringLiteral("mn") + suffix, c + QStringLiteral("mx") + suffix};
}

Triple tripleAt(const QVector<double> &v, int i)
{
    Triple t;
    // QVector::value yields 0 past the end, so a vector shorter than i + 3 fills the missing parts
    // of the triple with 0.
    t.sr = v.value(i);
    t.mn = v.value(i + 1);
    t.mx = v.value(i + 2);
    return t;
}

// The fifteen names of a component element: the total, then each level.
QStringList componentNames(const QString &c)
{
    // 3 names for the total plus 3 for each of the four levels make 15. The total sits at index 0
    // and level l at 3 + 3l.
    QStringList names = tripleNames(c, QString());
    for (const char *l : levelSuffixes)
        names += tripleNames(c, QString::fromLatin1(l));
    return names;
}

Triple fromBand(const core::BandF &b)
{
    Triple t;
    t.mn = b.min;
    t.sr = b.mean;
    t.mx = b.max;
    return t;
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

void addRounded(QStringList &rows, double value)
{
    core::addValue(rows, round2(value));
}

void addTriple(QStringList &rows, const Triple &t)
{
    addRounded(rows, t.mn);
    addRounded(rows, t.sr);
    addRounded(rows, t.mx);
}

// The order in which a total row adds the kind groups.
QVector<Group> groupSumOrder(PageKind kind)
{
    // Both orders add the same seven groups; the totals can differ only in floating-point
    // rounding.
    if (kind == PageKind::Range)
        return {Tt, Tn, Bh, Pn, Rv, Pr, Ch};
    return {Tt, Tn, Ch, Bh, Pn, Rv, Pr};
}

// The structure table's level columns, left to right.
const Level structureLevels[LevelCount] = {L220, L110, L35, L6};
// Its equipment rows that are one component each, after the compensating devices.
const Comp structureBefore[] = {Pshr, Ptr, Ptdgr};
const Comp structureAfter[] = {Ptuvl, Pg, Ptukl};

// G04 takes group-level index 0, so each Level index shifts by one: L6 at 0 maps to the "6" entry
// at 1.
GroupLevel groupLevelOf(Level l)
{
    return static_cast<GroupLevel>(static_cast<int>(l) + 1);
}

} // namespace

QString compPrefix(Comp c)
{
    return QString::fromLatin1(compPrefixes[c]);
}

QString levelSuffix(Level l)
{
    return QString::fromLatin1(levelSuffixes[l]);
}

double FileValues::spread(Comp c) const
{
    const Triple &t = comp[c].total;
    // The total's spread counts only when its mean is positive. With mn 1, mx 4 and sr 2 it is 9;
    // with sr 0 it is 0.
    return t.sr > 0 ? sq(t.mx - t.mn) : 0.0;
}

double FileValues::levelSpread(Comp c, Level l) const
{
    const Triple &t = comp[c].level[l];
    // Level spreads are counted whatever the mean.
    return sq(t.mx - t.mn);
}

FileValues readValues(const QDomElement &root)
{
    FileValues f;
    for (int c = 0; c < CompCount; ++c) {
        // PIT has a different attribute layout and is read separately below.
        if (c == Pit)
            continue;
        const QString prefix = compPrefix(static_cast<Comp>(c));
        QStringList names = componentNames(prefix);
        // Only PTSNE carries ssn, as the sixteenth name, at index 15.
        if (c == Ptsne)
            names << QStringLiteral("ssn");
        const QVector<double> vals = readElement(root, prefix.toUpper(), names);
        f.comp[c].total = tripleAt(vals, 0);
        for (int l = 0; l < LevelCount; ++l)
            f.comp[c].level[l] = tripleAt(vals, 3 + 3 * l);
        if (c == Ptsne)
            f.ssn = vals.value(15);
    }

    // PIT: the total, 0.4 kV and the four levels, then each kind group's
    // total (not kept) and its five level means.
    QStringList pitNames = tripleNames(QStringLiteral("pit"), QString());
    pitNames += tripleNames(QStringLiteral("pit"), QStringLiteral("04"));
    for (const char *l : levelSuffixes)
        pitNames += tripleNames(QStringLiteral("pit"), QString::fromLatin1(l));
    // Each kind group adds its stem and five level names, six entries per group, starting at index
    // 18.
    for (const char *g : groupNames) {
        const QString stem = QStringLiteral("pit") + QString::fromLatin1(g);
        pitNames << stem;
        for (const char *gl : groupLevelSuffixes)
            pitNames << stem + QString::fromLatin1(gl);
    }
    const QVector<double> pit = readElement(root, QStringLiteral("PIT"), pitNames);
    f.comp[Pit].total = tripleAt(pit, 0);
    f.pit04 = tripleAt(pit, 3);
    for (int l = 0; l < LevelCount; ++l)
        f.comp[Pit].level[l] = tripleAt(pit, 6 + 3 * l);
    for (int g = 0; g < GroupCount; ++g)
        for (int gl = 0; gl < GroupLevelCount; ++gl)
            f.group[g][gl] = pit.value(18 + g * 6 + 1 + gl);

    QStringList pkNames = tripleNames(QStringLiteral("pk"), QString());
    pkNames += tripleNames(QStringLiteral("pk"), QStringLiteral("110"));
    pkNames += tripleNames(QStringLiteral("pk"), QStringLiteral("220"));
    const QVector<double> pk = readElement(root, QStringLiteral("PK"), pkNames);
    f.pk = tripleAt(pk, 0);
    f.pk110 = tripleAt(pk, 3);
    f.pk220 = tripleAt(pk, 6);

    // An absent snesr reads as 0 through value(0).
    f.snesr = readElement(root, QStringLiteral("SNE"), {QStringLiteral("snesr")}).value(0);
    return f;
}

core::RezLoad readFile(const QString &fileName, FileValues &values, QString *error)
{
    // Cleared before parsing so that a failed load returns zeros, never the caller's old values.
    values = FileValues();
    QDomDocument doc;
    const core::RezLoad r = core::parseResults(fileName, doc, error);
    if (r == core::RezLoad::Ok)
        values = readValues(doc.documentElement());
    return r;
}

QString loadMessage(const QString &fileName, core::RezLoad r, const QString &error)
{
    // The parser's reason is appended on its own line, and only when there is one.
    const QString reason = error.isEmpty() ? QString() : QStringLiteral("\n") + error;
    switch (r) {
    case core::RezLoad::Ok:
        return QString();
    // A missing file's message leaves out the parser's reason.
    case core::RezLoad::Missing:
        return QStringLiteral("Нет файла результатов ") + fileName +
               QStringLiteral(". Выполните расчеты потерь за этот период.");
    case core::RezLoad::Unreadable:
        return QStringLiteral("Файл результатов ") + fileName + QStringLiteral(" не читается.") + reason;
    case core::RezLoad::Malformed:
        return QStringLiteral("Файл результатов ") + fileName + QStringLiteral(" поврежден.") + reason;
    }
    // Reached only for a value outside the listed enumerators, which gives no message.
    return QString();
}

Totals currentTotals(const FileValues &f)
{
    Totals t;
    // s adds the component means and q their squared spreads. The grand total uses lossBand, the
    // levels below use lossBandF.
    double s = 0, q = 0;
    for (int c = 0; c < CompCount; ++c) {
        // Each component's triple is copied from the file as it stands; no band is recomputed for
        // it.
        t.comp[c] = f.comp[c].total;
        s += f.comp[c].total.sr;
        q += f.spread(static_cast<Comp>(c));
    }
    const core::Band b = core::lossBand(s, q);
    t.sum.mn = b.min;
    t.sum.sr = b.mean;
    t.sum.mx = b.max;

    t.sum04 = f.pit04;

    for (int l = 0; l < LevelCount; ++l) {
        double sl = 0, ql = 0;
        for (int c = 0; c < CompCount; ++c) {
            sl += f.comp[c].level[l].sr;
            ql += f.levelSpread(static_cast<Comp>(c), static_cast<Level>(l));
        }
        t.level[l] = fromBand(core::lossBandF(sl, ql));
    }

    t.ptsnew = f.ssn;
    t.snesr1 = f.snesr;
    t.pk = f.pk;
    t.pk110 = f.pk110;
    t.pk220 = f.pk220;
    for (int c = 0; c < CompCount; ++c)
        for (int l = 0; l < LevelCount; ++l)
            t.compLevel[c][l] = f.comp[c].level[l].sr;
    for (int g = 0; g < GroupCount; ++g)
        for (int gl = 0; gl < GroupLevelCount; ++gl)
            t.group[g][gl] = f.group[g][gl];
    return t;
}

Totals rangeTotals(const QVector<FileValues> &files)
{
    // The components in the order in which one file's grand total adds them.
    static const Comp sumOrder[CompCount] = {Pirm, Pbc, Pshr, Ptr, Pit, Ptsne, Ptuvl, Ptukl, Ptdgr, Pg};

    Totals t;
    double srsum = 0, sdsum = 0;
    double sc[CompCount] = {}, sdc[CompCount] = {};
    double sl[LevelCount] = {}, sdl[LevelCount] = {};
    double spk = 0, sdpk = 0, spk110 = 0, sdpk110 = 0, spk220 = 0, sdpk220 = 0;
    double spit04 = 0, sdpit04 = 0;

    for (const FileValues &f : files) {
        // Each file's grand total is formed on its own first and then added, so the grouping
        // matches a single file's sum.
        double fileSum = 0, fileSpread = 0;
        for (Comp c : sumOrder) {
            fileSum += f.comp[c].total.sr;
            fileSpread += f.spread(c);
        }
        srsum += fileSum;
        sdsum += fileSpread;
        for (int c = 0; c < CompCount; ++c) {
            sc[c] += f.comp[c].total.sr;
            sdc[c] += f.spread(static_cast<Comp>(c));
            for (int l = 0; l < LevelCount; ++l)
                t.compLevel[c][l] += f.comp[c].level[l].sr;
        }
        for (int l = 0; l < LevelCount; ++l) {
            double fl = 0, fdl = 0;
            for (Comp c : sumOrder) {
                fl += f.comp[c].level[l].sr;
                fdl += f.levelSpread(c, static_cast<Level>(l));
            }
            sl[l] += fl;
            sdl[l] += fdl;
        }
        t.ptsnew += f.ssn;
        t.snesr1 += f.snesr;
        // The corona mean adds the two line classes; its spread still comes from pk's own min and
        // max.
        spk += f.pk110.sr + f.pk220.sr;
        sdpk += f.pk.sr > 0 ? sq(f.pk.mx - f.pk.mn) : 0.0;
        spk110 += f.pk110.sr;
        sdpk110 += f.pk110.sr > 0 ? sq(f.pk110.mx - f.pk110.mn) : 0.0;
        spk220 += f.pk220.sr;
        sdpk220 += f.pk220.sr > 0 ? sq(f.pk220.mx - f.pk220.mn) : 0.0;
        spit04 += f.pit04.sr;
        sdpit04 += f.pit04.sr > 0 ? sq(f.pit04.mx - f.pit04.mn) : 0.0;
        for (int g = 0; g < GroupCount; ++g)
            for (int gl = 0; gl < GroupLevelCount; ++gl)
                t.group[g][gl] += f.group[g][gl];
    }

    // With no files every accumulator stays 0, and each band is formed from 0 and 0.
    t.sum = fromBand(core::lossBandF(srsum, sdsum));
    for (int c = 0; c < CompCount; ++c)
        t.comp[c] = fromBand(core::lossBandF(sc[c], sdc[c]));
    for (int l = 0; l < LevelCount; ++l)
        t.level[l] = fromBand(core::lossBandF(sl[l], sdl[l]));
    t.sum04 = fromBand(core::lossBandF(spit04, sdpit04));
    // The corona's band is that of its two line classes; its mean is their sum.
    t.pk = fromBand(core::lossBandF(spk110 + spk220, sdpk));
    t.pk.sr = spk;
    t.pk110 = fromBand(core::lossBandF(spk110, sdpk110));
    t.pk220 = fromBand(core::lossBandF(spk220, sdpk220));
    return t;
}

QStringList pageTable1(const Totals &t, PageKind kind)
{
    const bool range = kind == PageKind::Range;
    QStringList r;
    r << QStringLiteral("<th rowspan=\"2\">N п/п</th><th rowspan=\"2\"> Составляющая потерь электроэнергии "
                        "</th><th colspan=\"3\">Потери электроэнергии, тыс. кВтч</th>");
    r << QStringLiteral("<tr><th>мин.</th><th>средн.</th><th>макс.</th>");
    r << QStringLiteral("<tr><th align='left' colspan=\"5\"><br>I. Потери электроэнергии в оборудовании сетей и "
                        "подстанций</th>");

    // Rows are matched to components by Comp index, so this order must follow the enum.
    const QString compRows[CompCount] = {
        QStringLiteral("<tr><td>1.</td><td>В трансформаторах собственных нужд</td>"),
        QStringLiteral("<tr><td>2.</td><td>В синхронных компенсаторах и генераторах") + blanks(23) +
            QStringLiteral("</td>"),
        QStringLiteral("<tr><td>3.</td><td>В батареях конденсаторов</td>"),
        QStringLiteral("<tr><td>4.</td><td>В ТТ, ТН, счетчиках, УПВЧ, ОПН, РВ, СППС</td>") +
            (range ? blanks(152) + QStringLiteral("</td>") : QString()),
        QStringLiteral("<tr><td>5.</td><td>В шунтирующих реакторах </td>"),
        QStringLiteral("<tr><td>6.</td><td>В токоограничивающих реакторах </td>"),
        QStringLiteral("<tr><td>7.</td><td>В трансфор-рах дугогасящих реакторов *</td>"),
        QStringLiteral("<tr><td>8.</td><td>В изоляции кабельных линий *</td>"),
        QStringLiteral("<tr><td>9.</td><td>От  токов утечки по изоляторам ВЛ *</td>"),
        QStringLiteral("<tr><td>10.</td><td>Расход на плавку гололеда *</td>"),
    };
    // Each component row is its label plus min, mean and max, rounded to two decimals.
    for (int c = 0; c < CompCount; ++c) {
        r << compRows[c];
        addTriple(r, t.comp[c]);
        r << QStringLiteral("</tr>");
    }

    r << QStringLiteral("<tr><td colspan=\"2\">Всего: </td>");
    addTriple(r, t.sum);
    r << QStringLiteral("<tr><td colspan=\"2\">Суммарные потери:") + blanks(12) + QStringLiteral("0.4 кВ</td>");
    addTriple(r, t.sum04);
    // Padding widths per level label, in Level order.
    const int levelBlanks[LevelCount] = {38, 41, 40, 40};
    const char *const levelTexts[LevelCount] = {"6-20 кВ </td>", "35 кВ </td>", "110 кВ </td>", "220 кВ </td>"};
    for (int l = 0; l < LevelCount; ++l) {
        r << QStringLiteral("<tr><td colspan=\"2\">") + blanks(levelBlanks[l]) + QString::fromUtf8(levelTexts[l]);
        addTriple(r, t.level[l]);
    }
    r << QStringLiteral("</tr>\n");

    // II and III: one value each.
    const QString heads[2] = {
        QStringLiteral("<br>II. Расход на собств. нужды ПС  ( с учетом потерь в ТСН ) </th>"),
        QStringLiteral("<br>III. Нормативный расход на собственные нужды ПС  </th>"),
    };
    const double single[2] = {t.ptsnew, t.snesr1};
    for (int i = 0; i < 2; ++i) {
        // For a range the value follows an empty cell after a two-column header. For the current
        // period it follows a three-column header and an empty cell closes the row.
        if (range) {
            r << QStringLiteral("<tr><th align='left' colspan=\"2\">") + heads[i];
            r << QStringLiteral("<td> </td>");
            addRounded(r, single[i]);
        } else {
            r << QStringLiteral("<tr><th align='left' colspan=\"3\">") + heads[i];
            addRounded(r, single[i]);
            core::addCell(r, QString());
        }
    }

    r << QStringLiteral("<tr><th align='left' colspan=\"5\"><br>IV. Потери электроэнергии на корону, тыс.кВтч</th>");
    r << QStringLiteral("<tr><td>1.</td><td> В линиях 110-154 кВ:</td>");
    addTriple(r, t.pk110);
    r << QStringLiteral("</tr>");
    r << QStringLiteral("<tr><td>2.</td><td> В линиях 220-330 кВ:</td>");
    addTriple(r, t.pk220);
    r << QStringLiteral("</tr>");
    r << QStringLiteral("<tr><td colspan=\"2\">Всего: </td>");
    addTriple(r, t.pk);
    r << QStringLiteral("</tr>");
    r << QStringLiteral("<tr><th align='left' colspan=\"5\" ><br>V. Структура технических потерь по уровням "
                        "напряжения,тыс.кВт.ч</th></tr>");
    return r;
}

QStringList pageTable2(const Totals &t, PageKind kind)
{
    QStringList r;
    r << QStringLiteral("<tr><th>Nп/п</th><th>Оборудование / Напряжение сети,кВ </th><th>220-330</th>"
                        "<th>110-150</th><th>27-60</th><th>1-20</th><th> 0.4 </th><th>Всего</th></tr>");

    // 1. Compensating devices: each level cell adds the two rounded values,
    // the row total the eight unrounded ones.
    r << QStringLiteral("<tr><td>1.</td><td>Компенсирующие устройства </td>");
    double all = 0;
    for (Level l : structureLevels) {
        // Each level cell adds two rounded values, while all adds the raw ones. For example, 0.004
        // and 0.004 give cells of 0 + 0 = 0 but a row total of round(0.008) = 0.01.
        core::addValue(r, round2(t.compLevel[Pbc][l]) + round2(t.compLevel[Pirm][l]));
        all += t.compLevel[Pbc][l] + t.compLevel[Pirm][l];
    }
    // Component rows have nothing at 0.4 kV.
    core::addCell(r, QStringLiteral("0"));
    addRounded(r, all);

    // Numbering goes on from 2: rows 2-4 before the groups, 5-11 the seven groups, 12-14 after.
    int n = 2;
    const auto componentRow = [&](Comp c, const QString &text) {
        r << QStringLiteral("<tr><td>%1.</td><td>").arg(n++) + text + QStringLiteral(" </td>");
        double rowSum = 0;
        for (Level l : structureLevels) {
            addRounded(r, t.compLevel[c][l]);
            rowSum += t.compLevel[c][l];
        }
        core::addCell(r, QStringLiteral("0"));
        addRounded(r, rowSum);
    };
    const QString beforeTexts[3] = {QStringLiteral("Шунтирующие реакторы"), QStringLiteral("Токоограничивающие реакторы"),
                                    QStringLiteral("Трансформаторы дугогасящих реакторов")};
    for (int i = 0; i < 3; ++i)
        componentRow(structureBefore[i], beforeTexts[i]);

    const QString groupTexts[GroupCount] = {
        QStringLiteral("Измерительные трансформаторы тока"), QStringLiteral("Измерительные трансформаторы напряжения"),
        QStringLiteral("Счетчики прямого включения"),        QStringLiteral("УПВЧ"),
        QStringLiteral("ОПН"),                               QStringLiteral("РВ"),
        QStringLiteral("СППС")};
    for (int g = 0; g < GroupCount; ++g) {
        r << QStringLiteral("<tr><td>%1.</td><td>").arg(n++) + groupTexts[g] + QStringLiteral(" </td>");
        double rowSum = 0;
        for (Level l : structureLevels) {
            // Group rows fill the level columns through groupLevelOf and then add their 0.4 kV
            // value as a sixth term.
            addRounded(r, t.group[g][groupLevelOf(l)]);
            rowSum += t.group[g][groupLevelOf(l)];
        }
        addRounded(r, t.group[g][G04]);
        rowSum += t.group[g][G04];
        addRounded(r, rowSum);
    }

    const QString afterTexts[3] = {QStringLiteral("Токи утечки по изоляторам ВЛ"),
                                   QStringLiteral("Расход на плавку гололеда"),
                                   QStringLiteral("Потери в изоляции кабельных линий")};
    for (int i = 0; i < 3; ++i)
        componentRow(structureAfter[i], afterTexts[i]);

    // Total row: per level the fifteen unrounded values, then 0.4 kV.
    const Comp levelComps[] = {Pbc, Pirm, Pshr, Ptr, Ptdgr, Ptuvl, Ptukl, Pg};
    const QVector<Group> groups = groupSumOrder(kind);
    r << QStringLiteral("<tr><th colspan=\"2\">Итого </th>");
    double sss = 0;
    for (Level l : structureLevels) {
        double ss = 0;
        for (Comp c : levelComps)
            ss += t.compLevel[c][l];
        for (Group g : groups)
            ss += t.group[g][groupLevelOf(l)];
        addRounded(r, ss);
        sss += ss;
    }
    double ss5 = 0;
    // The 0.4 kV total comes from the groups only; every component row shows 0 there.
    for (Group g : groups)
        ss5 += t.group[g][G04];
    addRounded(r, ss5);
    sss += ss5;
    addRounded(r, sss);
    return r;
}

QString nonFiniteValue(const Totals &t, PageKind kind)
{
    QString bad;
    // Only the first non-finite value is kept; once bad is set, later checks change nothing.
    const auto check = [&bad](const QString &name, double v) {
        if (bad.isEmpty() && !std::isfinite(v))
            bad = name + QStringLiteral(" = ") +
                  (std::isnan(v) ? QStringLiteral("nan") : v < 0 ? QStringLiteral("-inf") : QStringLiteral("inf"));
    };
    const auto triple = [&](const QString &sr, const QString &mn, const QString &mx, const Triple &v) {
        check(sr, v.sr);
        check(mn, v.mn);
        check(mx, v.mx);
    };
    for (int c = 0; c < CompCount; ++c) {
        const QString p = compPrefix(static_cast<Comp>(c));
        triple(p, p + QStringLiteral("mn"), p + QStringLiteral("mx"), t.comp[c]);
    }
    triple(QStringLiteral("srsum"), QStringLiteral("mnsum"), QStringLiteral("mxsum"), t.sum);
    triple(QStringLiteral("srsum04"), QStringLiteral("mnsum04"), QStringLiteral("mxsum04"), t.sum04);
    for (int l = 0; l < LevelCount; ++l) {
        const QString sfx = levelSuffix(static_cast<Level>(l));
        triple(QStringLiteral("srsum") + sfx, QStringLiteral("mnsum") + sfx, QStringLiteral("mxsum") + sfx,
               t.level[l]);
    }
    check(QStringLiteral("ptsnew"), t.ptsnew);
    check(QStringLiteral("snesr1"), t.snesr1);
    triple(QStringLiteral("pk"), QStringLiteral("pkmn"), QStringLiteral("pkmx"), t.pk);
    triple(QStringLiteral("pk110"), QStringLiteral("pkmn110"), QStringLiteral("pkmx110"), t.pk110);
    triple(QStringLiteral("pk220"), QStringLiteral("pkmn220"), QStringLiteral("pkmx220"), t.pk220);
    for (int c = 0; c < CompCount; ++c)
        for (int l = 0; l < LevelCount; ++l)
            check(compPrefix(static_cast<Comp>(c)) + levelSuffix(static_cast<Level>(l)), t.compLevel[c][l]);
    for (int g = 0; g < GroupCount; ++g)
        for (int gl = 0; gl < GroupLevelCount; ++gl)
            check(QStringLiteral("pit") + QString::fromLatin1(groupNames[g]) +
                      QString::fromLatin1(groupLevelSuffixes[gl]),
                  t.group[g][gl]);
    if (!bad.isEmpty())
        return bad;

    // The sums the sheet forms.
    for (const SheetCell &c : sheetCells(t))
        if (c.value.type() == QVariant::Double)
            check(QStringLiteral("ячейка ") + QXlsx::detail::cellRef(c.row, c.col), c.value.toDouble());
    if (!bad.isEmpty())
        return bad;

    // The sums the page forms: every value cell of its two tables.
    for (const QStringList &rows : {pageTable1(t, kind), pageTable2(t, kind)}) {
        const QString cell = core::nonFiniteCell(rows);
        if (!cell.isEmpty())
            return QStringLiteral("сумма на странице отчета = ") + cell;
    }
    return QString();
}

QString nonFiniteMessage(const QStringList &files, const QString &value)
{
    // One file is named alone; several are listed with commas.
    const QString which = files.size() == 1 ? QStringLiteral("файла результатов ") + files.first()
                                            : QStringLiteral("файлов результатов ") + files.join(QStringLiteral(", "));
    return QStringLiteral("Сумма потерь по данным ") + which + QStringLiteral(" не является конечным числом (") +
           value + QStringLiteral("): значения слишком велики.\nИтоги не сформированы, ничего не записано.");
}

QString currentPageTitle(const QString &nob)
{
    return QStringLiteral("Сводная таблица потерь электроэнергии ") + nob;
}

QVector<SheetCell> sheetCells(const Totals &t)
{
    QVector<SheetCell> cells;
    const auto put = [&cells](int row, int col, const QVariant &v) { cells.append({row, col, v}); };
    const auto triple = [&](int row, const Triple &v) {
        put(row, 3, round2(v.mn));
        put(row, 4, round2(v.sr));
        put(row, 5, round2(v.mx));
    };
    // Components fill rows 7-16 in Comp order, with min, mean and max in columns C, D and E.
    for (int c = 0; c < CompCount; ++c)
        triple(7 + c, t.comp[c]);
    triple(17, t.sum);
    triple(18, t.sum04);
    // Level totals take rows 19-22, below the grand total (17) and the 0.4 kV total (18).
    for (int l = 0; l < LevelCount; ++l)
        triple(19 + l, t.level[l]);
    // The two single values go into column D only.
    put(25, 4, round2(t.ptsnew));
    put(27, 4, round2(t.snesr1));
    triple(30, t.pk);
    triple(31, t.pk110);
    triple(32, t.pk220);

    // The structure: C to F the levels 220, 110, 35, 6; G 0.4 kV; H the row.
    // Every term is rounded first; every sum adds rounded terms.
    double colSum[LevelCount] = {}; // row 51, C to F
    double sum04 = 0;               // row 51, G
    double all = 0;                 // row 51, H: the 67 terms as they come
    // The structure block takes rows 37-50: one compensating-device row, three components, seven
    // groups, three components. Its totals go in row 51.
    int row = 37;
    {
        double h = 0;
        for (int i = 0; i < LevelCount; ++i) {
            const Level l = structureLevels[i];
            const double a = round2(t.compLevel[Pbc][l]);
            const double b = round2(t.compLevel[Pirm][l]);
            // Unlike the page, the sheet adds only rounded terms, so its row and column sums
            // always match the rounded cells.
            put(row, 3 + i, a + b);
            h += a;
            h += b;
            colSum[i] += a;
            colSum[i] += b;
            all += a;
            all += b;
        }
        // An int 0, so nonFiniteValue does not check it.
        put(row, 7, 0);
        put(row, 8, h);
        ++row;
    }
    const auto componentRow = [&](Comp c) {
        double h = 0;
        for (int i = 0; i < LevelCount; ++i) {
            const double v = round2(t.compLevel[c][structureLevels[i]]);
            put(row, 3 + i, v);
            h += v;
            colSum[i] += v;
            all += v;
        }
        put(row, 7, 0);
        put(row, 8, h);
        ++row;
    };
    for (Comp c : structureBefore)
        componentRow(c);
    for (int g = 0; g < GroupCount; ++g) {
        double h = 0;
        for (int i = 0; i < LevelCount; ++i) {
            const double v = round2(t.group[g][groupLevelOf(structureLevels[i])]);
            put(row, 3 + i, v);
            h += v;
            colSum[i] += v;
            all += v;
        }
        const double v04 = round2(t.group[g][G04]);
        put(row, 7, v04);
        h += v04;
        sum04 += v04;
        all += v04;
        put(row, 8, h);
        ++row;
    }
    for (Comp c : structureAfter)
        componentRow(c);

    for (int i = 0; i < LevelCount; ++i)
        put(51, 3 + i, colSum[i]);
    put(51, 7, sum04);
    put(51, 8, all);
    return cells;
}

QString sheetA2(const QString &nob, const QString &ao)
{
    return nob + blanks(13) + ao;
}

QString sheetB3(const QString &periodWords, int god)
{
    // The calculation date is today in the current locale's short format.
    return QStringLiteral("Расчетный период: ") + periodWords + QLatin1Char(' ') + QString::number(god) + blanks(20) +
           QStringLiteral("Дата расчета: ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void writeSheet(QXlsx::Document &doc, const QString &a2, const QString &b3, const Totals &t)
{
    // A default format writes each cell without its own styling.
    const QXlsx::Format none;
    doc.write(2, 1, a2, none);
    doc.write(3, 2, b3, none);
    for (const SheetCell &c : sheetCells(t))
        doc.write(c.row, c.col, c.value, none);
}

// A relative name, looked up against the current working folder.
const char *const periodTemplate = "periodEmpty.xlsx";

BookWrite writePeriodBook(const QString &name, const QString &a2, const QString &b3, const Totals &t,
                          QString *refused)
{
    const QString templ = QString::fromLatin1(periodTemplate);
    // A pipe, a folder, a link to nothing, a file too large or damaged is
    // refused with its reason; only a missing template is "missing".
    QString why;
    switch (core::checkTemplate(templ, core::TemplateKind::Workbook, &why)) {
    case core::TemplateCheck::Ok:
        break;
    case core::TemplateCheck::Missing:
        return BookWrite::TemplateMissing;
    case core::TemplateCheck::Refused:
        if (refused)
            *refused = why;
        return BookWrite::TemplateUnreadable;
    }
    // Opened only after the check, so a pipe or folder never reaches the workbook reader.
    QXlsx::Document doc(templ);
    // A workbook without sheets is treated as unreadable.
    if (doc.loadFailed() || doc.sheetNames().isEmpty()) {
        if (refused)
            *refused = core::workbookReason(doc, templ, core::FileOp::Read);
        return BookWrite::TemplateUnreadable;
    }
    writeSheet(doc, a2, b3, t);
    // A refused cell stops before saveAs, so the book file already on disk is not touched.
    if (!doc.refusedCell().isEmpty()) {
        if (refused)
            *refused = core::refusedCellText(doc);
        return BookWrite::CellRefused;
    }
    // The filled template is saved under name; the template file itself is only read.
    if (doc.saveAs(name))
        return BookWrite::Ok;
    if (refused)
        *refused = core::workbookReason(doc, name, core::FileOp::Write);
    return BookWrite::SaveFailed;
}

QString bookWriteMessage(BookWrite r, const QString &name, const QString &refused)
{
    // Messages use core::displayName's form of the book name, while the template is named as
    // stored.
    const QString book = core::displayName(name);
    const QString templ = QString::fromLatin1(periodTemplate);
    switch (r) {
    case BookWrite::Ok:
        return QString();
    case BookWrite::TemplateMissing:
        return QStringLiteral("В рабочей папке нет шаблона книги ") + templ + QStringLiteral(". Книга ") + book +
               QStringLiteral(" не записана.");
    case BookWrite::TemplateUnreadable:
        return QStringLiteral("Шаблон книги ") + templ + QStringLiteral(" не читается или поврежден") +
               (refused.isEmpty() ? QString() : QStringLiteral(": ") + refused) + QStringLiteral(". Книга ") + book +
               QStringLiteral(" не записана.");
    case BookWrite::CellRefused:
        return QStringLiteral("Книга ") + book + QStringLiteral(" не записана: не удалось записать ячейку ") +
               (refused.isEmpty() ? QStringLiteral("листа") : refused) +
               QStringLiteral(". Прежний файл книги не изменен.");
    case BookWrite::SaveFailed:
        return QStringLiteral("Не удалось сохранить книгу ") + book +
               (refused.isEmpty() ? QString() : QStringLiteral(": ") + refused) +
               QStringLiteral(". Прежний файл книги не изменен.");
    }
    return QString();
}

} // namespace totals
