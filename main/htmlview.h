#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

namespace Ui { class HtmlView; }

// Report viewer (being built): writes the page and shows it.
class HtmlView : public QDialog
{
    Q_OBJECT
public:
    HtmlView(QString &ao, QString &nob, QWidget *parent = nullptr);
    ~HtmlView() override;
    void HtmlBody(QString title, QString period, QStringList rows, QString ext);
    void HtmlBody3(QString title, QString period, QStringList rows1, QStringList rows2, QString ext);

private:
    Ui::HtmlView *ui;
    QString ao, nob;
};
