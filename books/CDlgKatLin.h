#pragma once
// The wire and cable reference book "kat_lin.xml": one row per type and
// nominal voltage with its per-kilometre parameters, and the resistance,
// reactance and susceptance of a line of a given length.
// Created with new, shown and run with exec(); deletes itself when closed.
#include "katbook.h"
#include "ui_CDlgKatLin.h"

class CDlgKatLin : public KatBook, public Ui_CTableKatLine
{
    Q_OBJECT
public:
    explicit CDlgKatLin(QWidget *parent = nullptr);
    ~CDlgKatLin() override;

    // Reads "kat_lin.xml" into the table; true when the file cannot be opened.
    bool LoadLine();

public slots:
    void slot_saveLine();
    // Line parameters of the current row for the length dl, km.
    void slot_Calc(double dl);
    void slot_Calc1(int row, int col);
};
