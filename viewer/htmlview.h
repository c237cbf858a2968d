#pragma once
// The report viewer: every report of the program hands it a title, a period
// caption and its report rows. The viewer writes the report page (UTF-8) into
// the working directory under a name made from the title, reads it back and
// shows it, with a search line and a print preview. A table of more than a
// thousand rows is shown in pieces of equal column widths (the page file keeps
// it whole), so that the viewer opens without laying out every row first.
#include <QDialog>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

namespace Ui { class HtmlView; }

class HtmlView : public QDialog
{
    Q_OBJECT
public:
    // ao: the program title, nob: the enterprise name (both copied).
    HtmlView(QString &ao, QString &nob, QWidget *parent = nullptr);
    HtmlView(const QString &ao, const QString &nob, QWidget *parent = nullptr);
    ~HtmlView() override;

    // One table: the rows follow the table start unchanged. tip "html" shows
    // the page as rich text, anything else as its source.
    void HtmlBody(QString zag, QString period, QStringList pTasklist, QString tip);
    // Two tables (period totals): rows of the first and of the second table.
    void HtmlBody3(QString zag, QString period, QStringList htmlBD1, QStringList htmlBD2, QString tip);

    // The absolute path of a file of the working directory on the "linux"
    // naming path (the name reaches the file system as UTF-8).
    static QString GetCrossFilePath(const QString &name);
    // The page file for a report title: the title made safe as a file name of
    // the working directory, plus ".html", through the naming path of `os`.
    static QString pageFileName(const QString &zag);

    // One search step from the text field's cursor; no wrap-around.
    void FindTextInEditor(bool backward);
    // Prints what the text field shows (the user's edits included).
    void printDocument(QPrinter *printer);

    // What the last HtmlBody/HtmlBody3 produced: the file written (empty when
    // none) and the page text shown.
    QString pageFile() const { return m_pageFile; }
    QString pageSource() const { return htmlSource; }

public slots:
    void OnActNextClick(bool);
    void OnActPrevClick(bool);
    void OnPrintPreviewClick(bool);

private:
    void init();
    void showPage(const QString &zag, const QString &page, const QString &tip);
    void fitTextField();
    QTextDocument *makePrintDocument() const;

    QTextDocument *document = nullptr;
    QString htmlSource;
    Ui::HtmlView *ui;
    QString aoEnergo;
    QString nob;
    QString m_pageFile;
};
