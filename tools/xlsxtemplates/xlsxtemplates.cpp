// Makes the workbook templates from their description (templates.txt).
//
//   xlsxtemplates <description> <output folder>
//
// Every workbook of the description is built from nothing and saved into the
// output folder. The description is line based; see templates.txt for the
// commands. A mistake in it stops the build with the line number.
#include "qxlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// One non-empty line of the description: its 1-based line number, kept for error messages, and its
// words as splitLine returns them.
struct Line
{
    int number = 0;
    QStringList words;
};

// Splits a line into words; "quoted text" is one word, with \" and \\ inside.
bool splitLine(const QString &text, QStringList *words, QString *error)
{
    words->clear();
    int i = 0;
    const int n = text.size();
    // A '#' ends the line only where a word would begin, so in a#b or "a#b" it stays part of the
    // word. Any QChar::isSpace character separates words, so a '\r' left at the end of a CRLF line
    // is skipped like a space.
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n || text.at(i) == QLatin1Char('#'))
            break;
        QString w;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text.at(i++);
                if (c == QLatin1Char('\\') && i < n) {
                    w += text.at(i++);
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed) {
                *error = QStringLiteral("незакрытая кавычка");
                return false;
            }
            // mark quoted words so that "12" stays a text
            words->append(QLatin1Char('"') + w);
        } else {
            while (i < n && !text.at(i).isSpace())
                w += text.at(i++);
            words->append(w);
        }
    }
    return true;
}

// Only words that splitLine read from quotes start with '"', because an unquoted word cannot begin
// with a quote character.
bool isQuoted(const QString &w) { return w.startsWith(QLatin1Char('"')); }
QString unquoted(const QString &w) { return isQuoted(w) ? w.mid(1) : w; }

// Applies the format words from index from to the end of words onto fmt, in order, so a later word
// can override an earlier one. It stops at the first unknown word, leaving the message in error;
// an empty tail leaves fmt untouched.
bool parseFormat(const QStringList &words, int from, QXlsx::Format *fmt, QString *error)
{
    for (int i = from; i < words.size(); ++i) {
        const QString w = words.at(i);
        if (w == QLatin1String("bold")) {
            fmt->setFontBold(true);
        } else if (w.startsWith(QLatin1String("align="))) {
            const QString a = w.mid(6);
            if (a == QLatin1String("left"))
                fmt->setHorizontalAlignment(QXlsx::Format::AlignLeft);
            else if (a == QLatin1String("center"))
                fmt->setHorizontalAlignment(QXlsx::Format::AlignHCenter);
            else if (a == QLatin1String("right"))
                fmt->setHorizontalAlignment(QXlsx::Format::AlignRight);
            else if (a == QLatin1String("general"))
                fmt->setHorizontalAlignment(QXlsx::Format::AlignHGeneral);
            else {
                *error = QStringLiteral("неизвестное выравнивание \"%1\"").arg(a);
                return false;
            }
        } else if (w.startsWith(QLatin1String("border="))) {
            const QString b = w.mid(7);
            if (b == QLatin1String("all")) {
                fmt->setBorderStyle(QXlsx::Format::BorderThin);
            } else if (b == QLatin1String("none")) {
                fmt->setBorderStyle(QXlsx::Format::BorderNone);
            } else {
                // Each letter adds a thin border on one side, so border=LR gives left and right; a
                // repeated letter only sets the same side again, and any other character,
                // lowercase included, is an error.
                for (const QChar c : b) {
                    if (c == QLatin1Char('L'))
                        fmt->setLeftBorderStyle(QXlsx::Format::BorderThin);
                    else if (c == QLatin1Char('R'))
                        fmt->setRightBorderStyle(QXlsx::Format::BorderThin);
                    else if (c == QLatin1Char('T'))
                        fmt->setTopBorderStyle(QXlsx::Format::BorderThin);
                    else if (c == QLatin1Char('B'))
                        fmt->setBottomBorderStyle(QXlsx::Format::BorderThin);
                    else {
                        *error = QStringLiteral("неизвестная сторона рамки \"%1\"").arg(c);
                        return false;
                    }
                }
            }
        } else {
            *error = QStringLiteral("неизвестное слово формата \"%1\"").arg(w);
            return false;
        }
    }
    return true;
}

// Turns column letters into a 1-based number in base 26 with A=1: "C" gives 3, "AB" gives
// 1*26+2=28. Lowercase, digits or any other character give 0, and so does an empty string.
int columnOf(const QString &letters)
{
    int c = 0;
    for (const QChar ch : letters) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return 0;
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    return c;
}

// Reads the description, collects the named blocks, then runs the remaining lines in order. At
// most one workbook is open at a time; each workbook line or the end of run saves the open one.
class Generator
{
public:
    bool run(const QString &descPath, const QString &outDir);

private:
    // Stores the message as "description:line: reason" and always returns false, so callers can
    // write return fail(...).
    bool fail(int line, const QString &why)
    {
        m_error = QStringLiteral("%1:%2: %3").arg(m_desc).arg(line).arg(why);
        return false;
    }
    bool execute(const Line &l, int depth);
    bool finishBook();

    QString m_desc;
    QString m_outDir;
    QString m_error;
    // Blocks by name, all collected before any line runs, so a use may name a block defined later
    // in the file; a second block with the same name replaces the first.
    QHash<QString, QList<Line>> m_blocks;
    // Null before the first workbook line and again after each book is saved.
    std::unique_ptr<QXlsx::Document> m_doc;
    QString m_bookName;
    // Line of the workbook command, used for errors found only when the book is saved.
    int m_bookLine = 0;

public:
    QString error() const { return m_error; }
};

bool Generator::finishBook()
{
    // No open book is not an error, so a description without workbook lines writes nothing and
    // still succeeds.
    if (!m_doc)
        return true;
    const QString path = QDir(m_outDir).filePath(m_bookName);
    if (m_doc->sheetNames().isEmpty())
        return fail(m_bookLine, QStringLiteral("в книге \"%1\" нет листов").arg(m_bookName));
    // the first sheet is the one that opens
    m_doc->selectSheet(m_doc->sheetNames().first());
    if (!m_doc->saveAs(path))
        return fail(m_bookLine, QStringLiteral("книга не записана: %1").arg(m_doc->errorString()));
    // Reset only after a successful save; the next command that needs a book then fails until a
    // new workbook line comes.
    m_doc.reset();
    return true;
}

bool Generator::execute(const Line &l, int depth)
{
    const QStringList &w = l.words;
    const QString cmd = w.first();
    QString err;
    // workbook and use are handled before the open-book check, so a block may start a book and a
    // use may come before any workbook line.
    if (cmd == QLatin1String("workbook")) {
        if (w.size() != 2)
            return fail(l.number, QStringLiteral("workbook \"имя файла\""));
        if (!finishBook())
            return false;
        m_doc.reset(new QXlsx::Document);
        m_bookName = unquoted(w.at(1));
        m_bookLine = l.number;
        return true;
    }
    if (cmd == QLatin1String("use")) {
        if (w.size() != 2 || !m_blocks.contains(w.at(1)))
            return fail(l.number, QStringLiteral("нет блока \"%1\"").arg(w.value(1)));
        // A use at depth 9 fails, so at most nine uses can be nested; a block that uses itself
        // stops here instead of recursing without end.
        if (depth > 8)
            return fail(l.number, QStringLiteral("слишком глубокие вложения блоков"));
        for (const Line &inner : m_blocks.value(w.at(1)))
            if (!execute(inner, depth + 1))
                return false;
        return true;
    }
    if (!m_doc)
        return fail(l.number, QStringLiteral("команда до первой строки workbook"));
    if (cmd == QLatin1String("sheet")) {
        if (w.size() != 2 || !m_doc->addSheet(unquoted(w.at(1))))
            return fail(l.number, QStringLiteral("лист не добавлен"));
        return true;
    }
    if (cmd == QLatin1String("cell")) {
        if (w.size() < 3)
            return fail(l.number, QStringLiteral("cell ЯЧЕЙКА \"текст\"|число [формат]"));
        const QXlsx::CellRange at(w.at(1));
        // The address must name exactly one cell: "B3" passes, "B3:C4" is rejected.
        if (!at.isValid() || at.firstRow() != at.lastRow() || at.firstColumn() != at.lastColumn())
            return fail(l.number, QStringLiteral("неверная ячейка \"%1\"").arg(w.at(1)));
        QVariant value;
        // A quoted word is always text, so "12" is written as the text 12; an unquoted word must
        // parse as a double, such as 12 or 3.5.
        if (isQuoted(w.at(2))) {
            value = unquoted(w.at(2));
        } else {
            bool ok = false;
            const double d = w.at(2).toDouble(&ok);
            if (!ok)
                return fail(l.number, QStringLiteral("текст берётся в кавычки: %1").arg(w.at(2)));
            value = d;
        }
        QXlsx::Format fmt;
        if (!parseFormat(w, 3, &fmt, &err))
            return fail(l.number, err);
        if (!m_doc->write(at.firstRow(), at.firstColumn(), value, fmt))
            return fail(l.number, QStringLiteral("ячейка не записана"));
        return true;
    }
    if (cmd == QLatin1String("frame") || cmd == QLatin1String("merge")) {
        if (w.size() < 2)
            return fail(l.number, QStringLiteral("%1 ДИАПАЗОН [формат]").arg(cmd));
        const QXlsx::CellRange range(w.at(1));
        if (!range.isValid())
            return fail(l.number, QStringLiteral("неверный диапазон \"%1\"").arg(w.at(1)));
        QXlsx::Format fmt;
        if (!parseFormat(w, 2, &fmt, &err))
            return fail(l.number, err);
        // Merging happens before formatting; if it fails, nothing is formatted.
        if (cmd == QLatin1String("merge") && !m_doc->mergeCells(range))
            return fail(l.number, QStringLiteral("диапазон не объединён (пересекает другой?)"));
        // When the format words set something, each cell of the range is rewritten with its
        // current value and the new format. That format replaces the whole cell format, so
        // border=all puts thin borders on the inner edges too.
        if (fmt.isValid())
            for (int r = range.firstRow(); r <= range.lastRow(); ++r)
                for (int c = range.firstColumn(); c <= range.lastColumn(); ++c)
                    m_doc->write(r, c, m_doc->read(r, c), fmt);
        return true;
    }
    if (cmd == QLatin1String("width")) {
        // width A 8   or   width C:H 12
        if (w.size() != 3)
            return fail(l.number, QStringLiteral("width СТОЛБЦЫ ШИРИНА"));
        // "A" gives one part, so c1 and c2 are both 1; "C:H" gives c1=3 and c2=8. With more than
        // one colon, only the first and last parts are used.
        const QStringList cols = w.at(1).split(QLatin1Char(':'));
        const int c1 = columnOf(cols.first());
        const int c2 = columnOf(cols.last());
        bool ok = false;
        const double width = w.at(2).toDouble(&ok);
        if (c1 < 1 || c2 < c1 || !ok || !m_doc->setColumnWidth(c1, c2, width))
            return fail(l.number, QStringLiteral("неверная ширина столбцов"));
        return true;
    }
    if (cmd == QLatin1String("height")) {
        bool ok1 = false, ok2 = false;
        const int row = w.value(1).toInt(&ok1);
        const double h = w.value(2).toDouble(&ok2);
        if (w.size() != 3 || !ok1 || !ok2 || !m_doc->setRowHeight(row, h))
            return fail(l.number, QStringLiteral("height СТРОКА ВЫСОТА"));
        return true;
    }
    return fail(l.number, QStringLiteral("неизвестная команда \"%1\"").arg(cmd));
}

bool Generator::run(const QString &descPath, const QString &outDir)
{
    m_desc = descPath;
    m_outDir = outDir;
    QFile f(descPath);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1: не открывается").arg(descPath);
        return false;
    }
    // Lines are split on '\n' only; a remaining '\r' at a line end counts as a space in splitLine.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QList<Line> program;
    QString blockName;
    QList<Line> block;
    for (int i = 0; i < lines.size(); ++i) {
        Line l;
        l.number = i + 1;
        QString err;
        if (!splitLine(lines.at(i), &l.words, &err))
            return fail(l.number, err);
        if (l.words.isEmpty())
            continue;
        // A block line is rejected while another block is still open, so blocks cannot be nested;
        // the lines between block and endblock are stored, not run.
        if (l.words.first() == QLatin1String("block")) {
            if (l.words.size() != 2 || !blockName.isEmpty())
                return fail(l.number, QStringLiteral("block ИМЯ ... endblock"));
            blockName = l.words.at(1);
            block.clear();
        } else if (l.words.first() == QLatin1String("endblock")) {
            if (blockName.isEmpty())
                return fail(l.number, QStringLiteral("endblock без block"));
            m_blocks.insert(blockName, block);
            blockName.clear();
        } else if (!blockName.isEmpty()) {
            block.append(l);
        } else {
            program.append(l);
        }
    }
    // An unclosed block is reported at the last line number of the file.
    if (!blockName.isEmpty())
        return fail(lines.size(), QStringLiteral("блок \"%1\" не закрыт").arg(blockName));
    // Only lines outside every block run here; block lines run only through use.
    for (const Line &l : program)
        if (!execute(l, 0))
            return false;
    return finishBook();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 is for wrong usage, 1 for any error in the description or while saving, and 0
    // for success.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: xlsxtemplates <description> <output folder>\n");
        return 2;
    }
    Generator g;
    if (!g.run(args.at(1), args.at(2))) {
        std::fprintf(stderr, "%s\n", g.error().toUtf8().constData());
        return 1;
    }
    return 0;
}
