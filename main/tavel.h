#pragma once
#include <QMainWindow>

// Main window (being built).
class tavel : public QMainWindow
{
    Q_OBJECT
public:
    explicit tavel(QWidget *parent = nullptr);
    ~tavel() override;
};
