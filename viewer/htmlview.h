#pragma once
// The report viewer: every report of the program hands it a title, a period
// caption and its report rows. The viewer writes the report page (UTF-8) into
// the working directory under a name made from the title and shows it, with a
// search line and a print preview. The page file is written by a worker
// thread while the window opens; a page that cannot be written is reported.
//
// A page of one table longer than kLongPageRows rows is shown as its headings
// in the text field and its table in a table view over the page's cell texts
// (spans, header cells, colours kept): a text document lays such a table out
// far too slowly. Shorter pages and the two-table page are rich text. The
// table of a long page is printed page by page from its cells (PagePrinter),
// with a progress window that can stop it.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "pagegrid.h"

class PagePrinter;
class QPrinter;
class QTextCursor;
class QTextDocument;
class PageTableModel;
class PageTableView;
struct PageWrite;

namespace Ui { class HtmlView; }

class HtmlView : public QDialog
{
    Q_OBJECT
public:
    // Tables of more rows than this (header rows included) are shown in the
    // table view: a text document of a 15-column table takes about a quarter
    // of a second to its first paint at 150 rows and half a second at 200,
    // the table view well under that at any length.
    static const int kLongPageRows = 150;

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

    // One search step from the cursor (in the text field or on a cell of the
    // table view) over the headings and then the cells; no wrap-around.
    void FindTextInEditor(bool backward);
    // Prints what is shown (the user's edits included): a long page's table
    // page by page, with a progress window whose button stops it. A PDF file
    // takes the place of an older one only when it is whole. True when every
    // page is printed.
    bool printDocument(QPrinter *printer);

    // What the last HtmlBody/HtmlBody3 produced: the page file once it is
    // written (waits for the writer; empty when it could not be written) and
    // the page text shown.
    QString pageFile() const;
    QString pageSource() const;
    // Pages whose table has more rows than this go to the table view
    // (kLongPageRows unless set; a very large value keeps every page rich
    // text, as the benchmark compares).
    void setTableViewFrom(int rows) { m_tableFrom = rows; }
    // The table view of a long page, null for a page shown as rich text.
    PageTableView *pageTable() const { return m_table; }

public slots:
    void OnActNextClick(bool);
    void OnActPrevClick(bool);
    void OnPrintPreviewClick(bool);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    void beginPage(const QString &zag, bool table);
    void showPage(const QString &zag, const QString &page, const QString &tip);
    void showLongPage(const QString &zag, const QString &headings, PageGrid grid);
    void startWrite(const QString &zag, std::function<QByteArray()> makePage);
    void finishWrite(QWidget *reportTo);
    void joinWrite() const;
    void showTable(bool on);
    void fitHeadings();
    void fitTextField();
    bool findInTable(const QString &text, bool backward, int cell, int from);
    void selectInText(const QTextCursor &c);
    QTextDocument *makePrintDocument() const;
    bool printTable(QPrinter *printer);

    QTextDocument *document = nullptr;
    mutable QString htmlSource; // for a long page: read back from what was written, when asked
    Ui::HtmlView *ui;
    QString aoEnergo;
    QString nob;

    std::unique_ptr<PageWrite> m_write;
    PageTableModel *m_model = nullptr;
    PageTableView *m_table = nullptr;
    // Where the search stands on the table: the cell and the match selected
    // in it (a cell the user picks counts from its start).
    bool m_inTable = false;
    int m_cell = -1, m_matchStart = 0, m_matchLength = 0;
    bool m_selfMove = false;
    bool m_fitted = false;
    int m_tableFrom = kLongPageRows;
    // While the preview is open: its table printer, laid out once per page
    // size however often the preview asks for the pages.
    PagePrinter *m_pagePrinter = nullptr;
    bool m_printing = false;
    bool m_printStopped = false;
};
