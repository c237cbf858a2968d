#pragma once
// The transformer reference book "kat_tr.xml": one row per type and nominal
// voltage with its rated power, resistance, reactance and no-load losses.
// Created with new, shown and run with exec(); deletes itself when closed.
#include "katbook.h"
#include "ui_CDlgKatTR.h"

class CDlgKatTR : public KatBook, public Ui_CTableKatTrans
{
    Q_OBJECT
public:
    explicit CDlgKatTR(QWidget *parent = nullptr);
    ~CDlgKatTR() override;

    // Reads "kat_tr.xml" into the table; true when the file cannot be opened.
    bool LoadTrans();

public slots:
    void slot_saveTrans();
    // Shunt conductance and susceptance of the current row.
    void slot_Calc(int row, int col);
};
