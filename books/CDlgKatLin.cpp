/*
 * A line reference-book dialog built on KatBook: the constructor hands it the book's names and its
 * widgets, then LoadLine loads the rows and fits delegates, and the dialog closes at once when
 * loading fails. slot_Calc multiplies the current row's per-kilometre columns 3, 4 and 5 by the
 * length in Line_L and is run both by changes to that length and by clicks on a cell. Saving
 * accepts the dialog only when saveBook succeeds.
 */
#include "CDlgKatLin.h"

#include "core/katalog.h"
#include "delegate.h"

#include <QHeaderView>

CDlgKatLin::CDlgKatLin(QWidget *parent)
    : KatBook(parent, {QString::fromLatin1(core::katLinFileName), QString::fromLatin1(core::katLinRoot),
                       QString::fromLatin1(core::katLinRow), 7, 2})
{
    setupUi(this);
    setupBook({tableWgt, UNOMcombo, LineFind, CounterHide, SaveButton, AddButton, CopyButton, DelButton,
               FindButton});
    connect(SaveButton, &QPushButton::clicked, this, &CDlgKatLin::slot_saveLine);
    // QOverload picks the double signal among the overloaded valueChanged signals.
    connect(Line_L, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &CDlgKatLin::slot_Calc);

    // The attribute list is filled before LoadLine runs.
    attrib = core::katLinAttributes();
    // LoadLine returns true on failure.
    if (LoadLine())
        closeAtOnce();

    tableWgt->verticalHeader()->hide();

    // 6 kV lines are kept under 6.3 in this book.
    fillVoltages({QStringLiteral("6кВ"), QStringLiteral("10кВ"), QStringLiteral("15кВ"), QStringLiteral("20кВ"),
                  QStringLiteral("35кВ"), QStringLiteral("66кВ"), QStringLiteral("110кВ"), QStringLiteral("150кВ"),
                  QStringLiteral("220кВ"), QStringLiteral("330кВ"), QStringLiteral("500кВ")},
                 {QStringLiteral("6.3"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                  QStringLiteral("35"), QStringLiteral("66"), QStringLiteral("110"), QStringLiteral("150"),
                  QStringLiteral("220"), QStringLiteral("330"), QStringLiteral("500")},
                 6);
}

CDlgKatLin::~CDlgKatLin() = default;

bool CDlgKatLin::LoadLine()
{
    // Styled before loading, so the header looks the same even when the load fails.
    tableWgt->horizontalHeader()->setStyleSheet(QStringLiteral("::section{Background-color:rgb(190,190,190)}"));

    if (!loadBook())
        return true;

    // Both delegates are children of the dialog and go with it; columns 3 to 6 share one with
    // range 0 to 999.99, step 0.1, 3 decimals.
    auto *dRXB = new DSBDelegate(0, 999.99, 0.1, 3, this);
    auto *dS = new DSBDelegate(0, 9999.9, 1, 1, this);
    for (int c = 3; c <= 6; ++c)
        tableWgt->setItemDelegateForColumn(c, dRXB);
    tableWgt->setItemDelegateForColumn(1, dS);

    tableWgt->setColumnHidden(7, true);
    tableWgt->resizeColumnsToContents();
    // Clicks recalculate only once the book has loaded.
    connect(tableWgt, &QTableWidget::cellClicked, this, &CDlgKatLin::slot_Calc1);
    return false;
}

void CDlgKatLin::slot_saveLine()
{
    // When saving fails the dialog stays open.
    if (saveBook())
        accept();
}

void CDlgKatLin::slot_Calc(double dl)
{
    const int r = currentShownRow();
    // With no current row the labels fall back to their bare letters.
    if (r < 0) {
        RLin->setText(QStringLiteral("R"));
        XLin->setText(QStringLiteral("X"));
        BLin->setText(QStringLiteral("B"));
        return;
    }
    const double rr = cellNumber(r, 3);
    const double xx = cellNumber(r, 4);
    const double bc = cellNumber(r, 5);
    // For 2.5 km and per-kilometre 0.12, 0.40 and 2.8, R is 0.3, X is 1.0 and BC is -7, its sign
    // flipped.
    RLin->setText(QStringLiteral("R= ") + fixed2(dl * rr));
    XLin->setText(QStringLiteral("X= ") + fixed2(dl * xx));
    BLin->setText(QStringLiteral("BC= ") + fixed2(-bc * dl));
}

void CDlgKatLin::slot_Calc1(int /*row*/, int /*col*/)
{
    // The clicked cell is ignored; the current row and the length in the spin box decide.
    slot_Calc(Line_L->value());
}
