/*
 * Shows report HTML in a dialog: the title becomes the window title, and the row strings, joined
 * end to end, become the text view's page.
 */
#include "htmlview.h"
#include "ui_htmlview.h"

HtmlView::HtmlView(QString &ao_, QString &nob_, QWidget *parent)
    : QDialog(parent), ui(new Ui::HtmlView), ao(ao_), nob(nob_)
{
    ui->setupUi(this);
}

HtmlView::~HtmlView() { delete ui; }

void HtmlView::HtmlBody(QString title, QString, QStringList rows, QString)
{
    setWindowTitle(title);
    ui->textEdit->setHtml(rows.join(QString()));
}

// The second list follows the first directly, with nothing between them.
void HtmlView::HtmlBody3(QString title, QString, QStringList rows1, QStringList rows2, QString)
{
    setWindowTitle(title);
    ui->textEdit->setHtml(rows1.join(QString()) + rows2.join(QString()));
}
