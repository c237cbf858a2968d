/*
 * Runs the auxiliary-needs dialog in one of two modes chosen by substationMode(). For an
 * enterprise it keeps one form file under stem sne plus nom and writes results element SNE. For a
 * substation it keeps the row named nazv in a substation list under stem sneps plus nom and writes
 * results into that row. The constructor pairs each input attribute with its line edit in
 * core::sneInputAttrs() order, and that order of cells_ is used for reading, writing and passing
 * texts to SNE_ras(). A calculation stores its components in members, writes them to the results
 * file, then builds the sheet and HTML page from those members.
 */
#include "sne.h"
#include "ui_sne.h"

#include "SNE_ras.h"
#include "archive/readarx.h"
#include "core/globals.h"
#include "core/htmlrows.h"
#include "core/numbers.h"
#include "core/periods.h"
#include "core/reportbook.h"
#include "core/resultsfile.h"
#include "core/snelist.h"
#include "core/tablefile.h"
#include "core/templatecopy.h"
#include "core/textio.h"
#include "core/xmlguard.h"
#include "htmlview.h"
#include "tablemodule.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QXmlStreamReader>

namespace {
// Template copied when an enterprise has no form file yet.
const char *const kSneTemplate = "sneEmpty.xml";
// First line of every form and archive file written here; the lines are converted to that code
// page by core::cp1251Lines.
const char *const kDeclaration = "<?xml version = '1.0' encoding='windows-1251'?>";
} // namespace

sne::sne(int nom_, QString &nob_, int god_, int tper_, QString &ao_, QString &nazv_, QWidget *parent)
    : QDialog(parent), ui(new Ui::sne)
{
    ui->setupUi(this);

    nob = nob_;
    nom = nom_;
    god = god_;
    tper = tper_;
    ao = ao_;
    nazv = nazv_;
    ls_mes = core::periodNames();

    // The value cells in the order of the input attributes in the files.
    const QStringList attrs = core::sneInputAttrs();
    // Maps attribute names to the line edits; the loop below takes its order from attrs, not from
    // the hash, whose iteration order is unspecified.
    const QHash<QString, QLineEdit *> byAttr = {
        {"N35", ui->l351},        {"NOPU35", ui->l352},     {"NPER35", ui->l353},     {"NM35", ui->l354},
        {"NPN35", ui->l355},      {"NB35", ui->l356},       {"NKZ35", ui->l357},      {"N110_35", ui->l110351},
        {"NOPU110_35", ui->l110352}, {"NPER110_35", ui->l110353}, {"N110_10", ui->l11061},
        {"NOPU110_10", ui->l11062}, {"NPER110_10", ui->l11063}, {"NM110", ui->l1101},  {"NPN110", ui->l1102},
        {"NB110", ui->l1103},     {"NKZ110", ui->l1104},    {"N220", ui->l2201},      {"NOPU220", ui->l2202},
        {"NPER220", ui->l2203},   {"NM220", ui->l2204},     {"NPN220", ui->l2205},    {"NB220", ui->l2206},
        {"NKZ220", ui->l2207},    {"NPB", ui->l8},          {"NPZ", ui->l9},          {"NKP", ui->l10},
        {"NKRZ", ui->l101},       {"NKS", ui->l102},        {"NKB", ui->l103},        {"NPSK", ui->l11},
        {"NPSK2", ui->l12},       {"NSK", ui->l13},         {"SSK", ui->l14},         {"NTD", ui->l15},
        {"STD7", ui->l16},        {"NTS", ui->l17},         {"STS", ui->l18},         {"SPL", ui->l19},
        {"OXTR", ui->lohl},       {"OXB", ui->lobg},
    };
    for (const QString &a : attrs)
        cells_.append(qMakePair(a, byAttr.value(a)));

    ui->nob_lb->setText(nob);
    ui->pr->setText(QStringLiteral("  "));

    // The mode decides the file stems: rez for an enterprise's results, sneps for both the form
    // and the results of a substation. The archive and reset buttons are hidden for a substation,
    // the substation name fields for an enterprise.
    if (!substationMode()) {
        nmp = QStringLiteral("sne");
        rez = QStringLiteral("rez");
        ui->lbNazvPs->hide();
        ui->lnNazvPs->hide();
    } else {
        nmp = QStringLiteral("sneps");
        rez = QStringLiteral("sneps");
        ui->pb_save_warx->hide();
        ui->pb_read_arx->hide();
        ui->pbNull->hide();
        ui->lnNazvPs->setText(nazv);
    }
    // For nom 3 as an enterprise this gives rezNom rez3, flRez rez3.xml and nmpNom sne3; as a
    // substation it gives sneps3 and sneps3.xml.
    rezNom = rez + QString::number(nom);
    flRez = rezNom + QStringLiteral(".xml");
    nmpNom = nmp + QString::number(nom);

    const QString input = core::inputFileName(nmpNom);
    QString moveReason;
    // An old-style file is moved to the numbered name first; a failed move shows its reason and
    // returns before anything is read, leaving the cells empty.
    const core::LegacyMove move = core::moveLegacyFile(nmp, nmpNom, &moveReason);
    if (move == core::LegacyMove::Failed) {
        QMessageBox::about(this, QStringLiteral(" "),
                           core::legacyMoveMessage(QStringLiteral("SNE"), nmp, nmpNom, moveReason));
        return;
    }
    // A new file is made only when there was nothing to move and none exists yet; a file that was
    // just moved is read as it is.
    if (move == core::LegacyMove::NotNeeded && !QFile::exists(input)) {
        // An enterprise starts from the empty form; a substation list is
        // created from its own template, which holds no form.
        QString from, reason;
        if (substationMode()) {
            from = QString::fromLatin1(core::substationTemplate);
            core::SubstationList list(input);
            // ensureExists creates the list file when needed; an error text here stops the
            // constructor below.
            if (!list.ensureExists())
                reason = list.errorString();
        } else {
            from = QString::fromLatin1(kSneTemplate);
            // The template is checked first: a pipe, a folder, a file too
            // large or damaged is refused and nothing is copied.
            QString why;
            const core::TemplateCopy r = core::copyTemplate(from, input, core::TemplateKind::Xml, &why);
            if (r != core::TemplateCopy::Copied)
                reason = core::templateCopyText(r, from, input, why);
        }
        if (!reason.isEmpty()) {
            QMessageBox::about(this, QStringLiteral(" "),
                               core::withReason(QStringLiteral("SNE - Ошибка при копирования файла ") + from +
                                                    QStringLiteral("в ") + input +
                                                    QStringLiteral(" \n Возможны проблемы с диском"),
                                                reason));
            return;
        }
    }
    // Reached with an existing file or after a successful copy; rdFromXML returns quietly if the
    // file is missing.
    rdFromXML(input);
    ui->pr->setText(QStringLiteral(" "));
}

sne::~sne()
{
    delete ui;
}

void sne::info(const QString &text)
{
    QMessageBox::information(this, QString(), text, QMessageBox::Ok);
}

void sne::warn(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

// Linear search over the pairs; an attribute not in the list gives nullptr.
QLineEdit *sne::cell(const QString &attr) const
{
    for (const auto &p : cells_)
        if (p.first == attr)
            return p.second;
    return nullptr;
}

// Texts in cells_ order, which SNE_ras() expects to be the order of core::sneInputAttrs().
QStringList sne::cellTexts() const
{
    QStringList out;
    for (const auto &p : cells_)
        out << p.second->text();
    return out;
}

int sne::k_day() const
{
    return core::k_day(tper, god);
}

double sne::round(double value, int z)
{
    return core::roundHalf(value, z);
}

// ---------------------------------------------------------------- form files

void sne::rdFromXML(QString fl)
{
    // The damaged flag is reset on every read, so only the last file read decides whether
    // wrToXML() asks before overwriting. A missing file is no error and leaves the cells as they
    // are.
    inputDamaged = false;
    QFile file(fl);
    QString reason;
    // The form is made from its template and read within the template's limit.
    const core::InputState state = core::readInputState(file, &reason, core::kXmlFileSizeLimit);
    if (state == core::InputState::Missing)
        return;
    if (state == core::InputState::Unopenable) {
        inputDamaged = true;
        warn(core::unopenableInputMessage(fl, reason, QStringLiteral("sne")));
        return;
    }
    QXmlStreamReader xml(&file);
    core::XmlDepth depth;
    while (!xml.atEnd()) {
        xml.readNext();
        depth.track(xml);
        // Every matching ROW element is applied in turn, so the last one wins; an attribute a row
        // lacks sets its cell to an empty text.
        if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("ROW"))
            continue;
        const QXmlStreamAttributes at = xml.attributes();
        // In substation mode only the row whose NAZV equals the substation name fills the cells.
        if (substationMode() && at.value(QLatin1String("NAZV")) != nazv)
            continue;
        for (const auto &p : cells_)
            p.second->setText(at.value(p.first).toString());
    }
    // A parse error after some rows keeps what was already read in the cells, but marks the input
    // damaged and reports the line and column.
    if (xml.hasError()) {
        qDebug().noquote() << QStringLiteral("Error READ XML :") + core::readerError(xml);
        inputDamaged = true;
        warn(core::damagedInputMessage(fl,
                                       QStringLiteral("%1 (строка %2, позиция %3)")
                                           .arg(core::readerError(xml))
                                           .arg(xml.lineNumber())
                                           .arg(xml.columnNumber()),
                                       QStringLiteral("sne")));
    }
    file.close();
}

void sne::copyFlBak(QString fl)
{
    // Copies fl.xml over flB.xml through core::copyBackup.
    core::copyBackup(fl + QStringLiteral(".xml"), fl + QStringLiteral("B.xml"));
}

bool sne::wrToXML(QString fl)
{
    // flxml is a member and keeps the last name written.
    flxml = fl + QStringLiteral(".xml");
    // A file that was not read whole is replaced only when the user agrees.
    if (inputDamaged && flxml == nmpNom + QStringLiteral(".xml")) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"), core::keepDamagedQuestion(flxml),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return false;
    }
    // The previous file is backed up to the B name before anything is written; a failed backup
    // stops the save.
    if (!TableModule::takeBackup(flxml, fl + QStringLiteral("B.xml")))
        return false;

    // One ROW element holds NOM, the enterprise name nob as NAZV, every cell in cells_ order, then
    // the period as MEC and the year as GOD. Texts are escaped for single-quoted attributes by
    // core::escapeAttr.
    QString row = QStringLiteral(" <ROW NOM= '") + QString::number(nom) + QStringLiteral("' ");
    row += QStringLiteral(" NAZV = '") + core::escapeAttr(nob) + QStringLiteral("' ");
    for (const auto &p : cells_)
        row += QStringLiteral(" ") + p.first + QStringLiteral(" = '") + core::escapeAttr(p.second->text()) +
               QStringLiteral("' ");
    row += QStringLiteral(" MEC= '") + QString::number(tper) + QStringLiteral("' ");
    row += QStringLiteral(" GOD= '") + QString::number(god) + QStringLiteral("'> </ROW>");

    const QStringList lines = {QString::fromLatin1(kDeclaration), QStringLiteral("<ROOT>"), row,
                               QStringLiteral("</ROOT>")};
    QString error;
    // Saved atomically, so a failed write leaves the earlier file as it was, as the message says.
    if (!core::saveFileAtomic(flxml, core::cp1251Lines(lines), &error)) {
        info(QStringLiteral("Ошибка записи файла исходных данных ") + flxml + QStringLiteral(": ") + error +
             QStringLiteral("\nПрежний файл сохранен без изменений (sne)"));
        return false;
    }
    // The damaged flag clears only after the form file itself has been rewritten.
    if (flxml == nmpNom + QStringLiteral(".xml"))
        inputDamaged = false;
    return true;
}

// Writes the cells into this substation's row of an existing list; nothing changes when the list
// cannot be loaded or has no row for nazv.
bool sne::wrPsToXML(QString fl)
{
    const QString name = fl + QStringLiteral(".xml");
    core::SubstationList list(name);
    if (!list.load()) {
        warn(QStringLiteral("Ошибка чтения файла ") + name + QStringLiteral(": ") + list.errorString() +
             QStringLiteral("\nДанные ПС \"") + nazv + QStringLiteral("\" не записаны, файл не изменен (sne)"));
        return false;
    }
    QDomElement row = list.row(nazv);
    if (row.isNull()) {
        info(QStringLiteral("ПС \"") + nazv + QStringLiteral("\" нет в файле ") + name +
             QStringLiteral(".\nДанные ПС не записаны (sne)"));
        return false;
    }
    for (const auto &p : cells_)
        row.setAttribute(p.first, p.second->text());
    QString error;
    if (!list.save(&error)) {
        info(QStringLiteral("Ошибка записи файла ") + name + QStringLiteral(": ") + error +
             QStringLiteral("\nДанные ПС \"") + nazv + QStringLiteral("\" не записаны, файл не изменен (sne)"));
        return false;
    }
    return true;
}

// Same path as wrPsToXML() but for results: each name is written in upper case with its value
// formatted by core::fixed2, pairing names and values up to the shorter of the two vectors.
bool sne::wrPsRasXml(QString fl, QVector<QString> &attr, QVector<double> &val)
{
    core::SubstationList list(fl);
    if (!list.load()) {
        warn(QStringLiteral("Ошибка чтения файла ") + fl + QStringLiteral(": ") + list.errorString() +
             QStringLiteral("\nРезультаты расчета ПС \"") + nazv +
             QStringLiteral("\" не записаны, файл не изменен (sne)"));
        return false;
    }
    QDomElement row = list.row(nazv);
    if (row.isNull()) {
        info(QStringLiteral("ПС \"") + nazv + QStringLiteral("\" нет в файле ") + fl +
             QStringLiteral(".\nРезультаты расчета ПС не записаны (sne)"));
        return false;
    }
    for (int i = 0; i < attr.size() && i < val.size(); ++i)
        row.setAttribute(attr.at(i).toUpper(), core::fixed2(val.at(i)));
    QString error;
    if (!list.save(&error)) {
        info(QStringLiteral("Ошибка записи файла ") + fl + QStringLiteral(": ") + error +
             QStringLiteral("\nРезультаты расчета ПС \"") + nazv +
             QStringLiteral("\" не записаны, файл не изменен (sne)"));
        return false;
    }
    return true;
}

// ------------------------------------------------------------- results file

int sne::copyRez()
{
    return core::copyRez(flRez);
}

bool sne::wrAtribRez(QString element, QVector<QString> &names, QVector<double> values, int prNull)
{
    QString error;
    // Names are passed as a QStringList and prNull unchanged: 0 from the reset button with no
    // values, 1 from the calculation with eleven values.
    const core::RezWrite r =
        core::wrAtribRez(flRez, element, QStringList(names.toList()), values, prNull, &error);
    if (r == core::RezWrite::Ok)
        return true;
    info(core::rezWriteMessage(flRez, QStringLiteral("sne"), r, error));
    return false;
}

void sne::rdAtribRez(QString element, QDomElement &docElement, QStringList &names, QVector<double> &values)
{
    // Values read back are rounded through sne::round.
    core::rdAtribRez(element, docElement, names, values, &sne::round);
}

void sne::on_pbNull_clicked()
{
    // Reset: core::copyRez must return 0 first, then element SNE is written with all eleven names
    // and no values.
    QVector<QString> names = sneResultNames().toVector();
    flRez = rezNom + QStringLiteral(".xml");
    QString reason;
    if (core::copyRez(flRez, &reason) != 0) {
        info(QStringLiteral("Файл результатов ") + flRez + QStringLiteral(" не создан: ") + reason +
             QStringLiteral(" (sne)"));
        return;
    }
    if (!wrAtribRez(QStringLiteral("SNE"), names, QVector<double>(), 0))
        info(QStringLiteral("Результаты расчета (SNE) не обнулены (sne)"));
}

// ----------------------------------------------------------------- archive

void sne::on_pb_save_warx_clicked()
{
    // Archive stem built from the form stem, the year and the period, for example sne3_<god>.13A
    // for the whole year of enterprise 3.
    const QString stem = nmpNom + QStringLiteral("_") + QString::number(god) + QStringLiteral(".") +
                         QString::number(tper) + QStringLiteral("A");
    if (QFile::exists(stem + QStringLiteral(".xml"))) {
        // An existing archive for the same year and period is replaced only on Yes.
        QMessageBox box(QMessageBox::Question, QStringLiteral("ТАВЕЛ-ст"),
                        QStringLiteral("Архив за эту расчетную дату существует. Заменить?"),
                        QMessageBox::Yes | QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    wrToXMLArx(stem);
}

void sne::wrToXMLArx(QString fl)
{
    // The archive is built from the results file, not from the members, so it holds the last
    // results written there.
    flRez = rezNom + QStringLiteral(".xml");
    const QStringList names = sneResultNames();
    QString damaged;
    const QVector<double> values = core::readResults(flRez, QStringLiteral("SNE"), names, &sne::round, &damaged);
    // A damaged results file stops the archive before anything is written.
    if (!damaged.isEmpty()) {
        info(core::damagedResultsMessage(flRez, damaged) + QStringLiteral("\nФайл архива не создан (sne)"));
        return;
    }

    QString line = QStringLiteral(" <REZ ");
    // One self-closing REZ element with lower-case names, each value formatted by core::shortest2;
    // QVector::value gives 0 for a name that got no value.
    for (int i = 0; i < names.size(); ++i) {
        line += QStringLiteral(" ") + names.at(i) + QStringLiteral("= '") + core::shortest2(values.value(i));
        line += i + 1 < names.size() ? QStringLiteral("' ") : QStringLiteral("' />");
    }
    const QStringList lines = {QString::fromLatin1(kDeclaration), QStringLiteral("<ROOT>"), line,
                               QStringLiteral("</ROOT>")};
    const QString name = fl + QStringLiteral(".xml");
    QString error;
    if (!core::saveFileAtomic(name, core::cp1251Lines(lines), &error))
        info(QStringLiteral("Ошибка записи файла архива ") + name + QStringLiteral(": ") + error +
             QStringLiteral(" (sne)"));
}

void sne::on_pb_read_arx_clicked()
{
    // exec() shows the browser itself; showing it first would leave it
    // without its modality.
    Readarx arx(nom, nob, god, tper, ao, nmp, nullptr);
    arx.exec();
    ui->pr->setText(QStringLiteral(" "));
}

// ----------------------------------------------------------- save and close

void sne::on_pushButton_5_clicked()
{
    // Save button: a substation updates its row in the list, an enterprise rewrites its form file;
    // failures are reported only by the write functions' own messages.
    if (substationMode()) {
        wrPsToXML(nmpNom);
    } else {
        wrToXML(nmpNom);
        ui->pr->setText(QStringLiteral(" "));
    }
}

void sne::on_pushButton_6_clicked()
{
    // Closes the dialog without saving.
    reject();
}

// ------------------------------------------------------------- calculation

void sne::on_rasPes_clicked()
{
    // Only the cell texts, the two override boxes, the period, the year and the zone go in; a
    // rejected input shows its message and writes nothing.
    SneInput in;
    in.texts = cellTexts();
    in.ch1 = ui->ch1->isChecked();
    in.ch2 = ui->ch2->isChecked();
    in.tper = tper;
    in.god = god;
    in.zona = sne_zona;
    const SneResult r = SNE_ras(in);
    if (!r.ok) {
        info(r.error);
        return;
    }
    // The components are kept in members because write_xls() and htmlRows() read them there rather
    // than from the result.
    wo7 = r.wo7;
    wopu7 = r.wopu7;
    wtr7 = r.wtr7;
    wb7 = r.wb7;
    wot7 = r.wot7;
    wz7 = r.wz7;
    wob7 = r.wob7;
    wbb7 = r.wbb7;
    wsk7 = r.wsk7;
    wupr7 = r.wupr7;

    QVector<QString> names = sneResultNames().toVector();
    QVector<double> values = r.values();
    flRez = rezNom + QStringLiteral(".xml");

    if (!substationMode()) {
        QString reason;
        // Enterprise: core::copyRez must return 0 before element SNE is written.
        if (core::copyRez(flRez, &reason) != 0) {
            info(core::withReason(QStringLiteral("Ошибка копирования файла результата в sne"), reason));
            return;
        }
        if (!wrAtribRez(QStringLiteral("SNE"), names, values, 1)) {
            info(QStringLiteral("Ошибка записи файла результата расчета в xml-файл результата (sne)"));
            return;
        }
    } else {
        core::SubstationList list(flRez);
        // Substation: a missing results list is created first; the row write that follows reports
        // its own failures, and the sheet and page are made either way.
        if (!QFile::exists(flRez) && !list.ensureExists()) {
            info(QStringLiteral("Ошибка записи файла результата расчета ПС в xml-файл результата (sne)\n") +
                 list.errorString());
            return;
        }
        wrPsRasXml(flRez, names, values);
    }
    write_xls();
    wrHtml();
}

// ----------------------------------------------------------------- reports

QString sne::com_xls()
{
    // Copies the shared sheet formats into members; write_xls() uses fmtLRB and ignores the
    // returned text.
    const core::SheetFormats f = core::sheetFormats();
    fmtR = f.fmtR;
    fmtL = f.fmtL;
    fmtLR = f.fmtLR;
    fmtLRB = f.fmtLRB;
    fmtLRBT = f.fmtLRBT;
    fmtLRT = f.fmtLRT;
    fmtT = f.fmtT;
    fmtB = f.fmtB;
    fmtA = f.fmtA;
    fmtHA = f.fmtHA;
    fmtNB = f.fmtNB;
    return core::com_xls(nob, tper, god);
}

void sne::write_xls()
{
    com_xls();
    // Recomputed from the members; with wob7 standing for wb7 + wot7 + wz7, it matches
    // SneResult::total up to rounding.
    const double total = wupr7 + (wo7 + wtr7 + wob7 + wbb7 + wsk7);
    // The sheet order differs from sneResultNames(): wob7 comes before its three parts, as on the
    // HTML page, and the values fill rows 7 to 17 of column 3.
    const double v[11] = {wo7, wopu7, wtr7, wob7, wb7, wot7, wz7, wbb7, wsk7, wupr7, total};
    QString book, refused;
    const core::SheetWrite res = core::writeModuleSheet(
        nob, ao, tper, god, QStringLiteral("СНЕ"), core::SheetHeader::Sne,
        [&](QXlsx::Document &doc) {
            for (int i = 0; i < 11; ++i)
                doc.write(7 + i, 3, round(v[i], 2), fmtLRB);
        },
        &book, &refused);
    if (res != core::SheetWrite::Ok)
        info(core::sheetWriteMessage(res, book, QStringLiteral("СНЕ"), refused));
}

QString sne::htmlTitle() const
{
    // A substation's title includes its name.
    if (substationMode())
        return QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанции ") + nazv +
               QStringLiteral(" ");
    return QStringLiteral("Нормативный расход электроэнергии на собственные нужды подстанций ");
}

QStringList sne::htmlRows() const
{
    const double total = wupr7 + (wo7 + wtr7 + wob7 + wbb7 + wsk7);
    QStringList rows;
    rows << QStringLiteral("<th>N п/п</th><th>   Составляющая потерь   </th><th>Норма,тыс.кВт</th>");
    // Label rows in report order, each paired with its value, which core::addValue appends after
    // it is rounded to two decimals.
    const QPair<QString, double> lines[] = {
        {QStringLiteral("<tr><td>1.</td><td>Общеподстанционный</td>"), wo7},
        {QStringLiteral("<tr><td>1.1</td><td>В том числе на обогрев помещений ОПУ, РБВ и ЗРУ</td>"), wopu7},
        {QStringLiteral("<tr><td>2.</td><td>На обдув и охлаждение трансформаторов</td>"), wtr7},
        {QStringLiteral("<tr><td>3.</td><td>На обогрев оборудования, в т.ч.:</td>"), wob7},
        {QStringLiteral("<tr><td>3.1</td><td>На обогрев выключателей</td>"), wb7},
        {QStringLiteral("<tr><td>3.2</td><td>На обогрев приводов отделителей и короткозамыкателей</td>"), wot7},
        {QStringLiteral("<tr><td>3.3</td><td>На обогрев ячеек КРУН</td>"), wz7},
        {QStringLiteral("<tr><td>4.</td><td>На обеспечение работы воздушных выключателей и <br> масляных "
                        "выключателей с пневманическим приводом</td>"),
         wbb7},
        {QStringLiteral("<tr><td>5.</td><td>На вспомогательные устройства и здание СК"), wsk7},
        {QStringLiteral("<tr><td>6.</td><td>На систему управления подстанций"), wupr7},
        {QStringLiteral("<tr><td> </td><td>Всего"), total},
    };
    for (const auto &l : lines) {
        rows << l.first;
        core::addValue(rows, round(l.second, 2));
    }
    rows << QStringLiteral("</tr>\n");
    return rows;
}

void sne::wrHtml()
{
    QString title = htmlTitle();
    QString caption = core::periodCaption(tper, god);
    HtmlView view(ao, nob, this);
    view.HtmlBody(title, caption, htmlRows(), QStringLiteral("html"));
    view.exec(); // shows it modal; a show() first would leave it modeless
}
