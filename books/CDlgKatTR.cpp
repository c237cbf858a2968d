/*
 * A transformer reference-book dialog on KatBook, built like the line book: the constructor passes
 * the book's names and widgets, and LoadTrans sizes the columns, loads the rows and fits
 * delegates, with the dialog closing at once if loading fails. A click on a cell runs slot_Calc,
 * which scales the current row's columns 4 and 5 by 900 over the square of the voltage held in
 * hidden column 6. Saving accepts the dialog only on success.
 */
#include "CDlgKatTR.h"

#include "core/katalog.h"
#include "delegate.h"

#include <QHeaderView>

CDlgKatTR::CDlgKatTR(QWidget *parent)
    : KatBook(parent, {QString::fromLatin1(core::katTrFileName), QString::fromLatin1(core::katTrRoot),
                       QString::fromLatin1(core::katTrRow), 6, -1})
{
    setupUi(this);
    setupBook({tableWgt, UNOMcombo, LineFind, CounterHide, SaveButton, AddButton, CopyButton, DelButton,
               FindButton});
    connect(SaveButton, &QPushButton::clicked, this, &CDlgKatTR::slot_saveTrans);

    attrib = core::katTrAttributes();
    if (LoadTrans())
        closeAtOnce();

    tableWgt->verticalHeader()->hide();

    // Unlike the line book, 6 kV is kept here as "6".
    fillVoltages({QStringLiteral("6кВ"), QStringLiteral("10кВ"), QStringLiteral("15кВ"), QStringLiteral("20кВ"),
                  QStringLiteral("35кВ"), QStringLiteral("66кВ"), QStringLiteral("110кВ"), QStringLiteral("150кВ"),
                  QStringLiteral("220кВ"), QStringLiteral("330кВ"), QStringLiteral("500кВ")},
                 {QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                  QStringLiteral("35"), QStringLiteral("66"), QStringLiteral("110"), QStringLiteral("150"),
                  QStringLiteral("220"), QStringLiteral("330"), QStringLiteral("500")},
                 6);
}

CDlgKatTR::~CDlgKatTR() = default;

bool CDlgKatTR::LoadTrans()
{
    tableWgt->horizontalHeader()->setStyleSheet(QStringLiteral("::section{Background-color:rgb(190,190,190)}"));
    // A column is never narrower than its header caption with the sort arrow
    // a click on it brings (in this machine's fonts the captions of columns
    // 1 to 5 need more than these widths).
    const int widths[] = {140, 60, 50, 50, 60, 70};
    for (int c = 0; c < 6; ++c)
        tableWgt->setColumnWidth(c, qMax(widths[c], tableWgt->horizontalHeader()->sectionSizeHint(c)));

    // Widths are set before loading, so they hold even when the load fails.
    if (!loadBook())
        return true;

    auto *dR = new DSBDelegate(0, 9999.99, 0.1, 3, this);
    auto *dX = new DSBDelegate(-9999, 9999.99, 0.1, 3, this);
    // Columns 1 and 5 share this delegate, range 0 to 2,000,000.
    auto *dSQ = new DSBDelegate(0, 2000000, 1, 1, this);
    auto *dP = new DSBDelegate(0, 99999, 0.5, 2, this);
    tableWgt->setItemDelegateForColumn(2, dR);
    tableWgt->setItemDelegateForColumn(3, dX);
    tableWgt->setItemDelegateForColumn(1, dSQ);
    tableWgt->setItemDelegateForColumn(5, dSQ);
    tableWgt->setItemDelegateForColumn(4, dP);

    // Column 6 is hidden from view, yet slot_Calc reads the voltage from it.
    tableWgt->setColumnHidden(6, true);
    connect(tableWgt, &QTableWidget::cellClicked, this, &CDlgKatTR::slot_Calc);
    return false;
}

void CDlgKatTR::slot_saveTrans()
{
    if (saveBook())
        accept();
}

void CDlgKatTR::slot_Calc(int /*row*/, int /*col*/)
{
    const int r = currentShownRow();
    // No current row counts as zero voltage, so both cases share the reset below.
    const double un = r < 0 ? 0 : cellNumber(r, 6);
    if (un <= 0) {
        // No row, or no voltage to divide by.
        GTr->setText(QStringLiteral("Gш"));
        BTr->setText(QStringLiteral("Bш"));
        return;
    }
    const double gxx = cellNumber(r, 4);
    const double bxx = cellNumber(r, 5);
    // ku is 900 / un²: un = 10 gives 9, so a value of 2 in column 4 shows Gш= 18; un = 110 gives
    // about 0.0744.
    const double ku = 900 / un / un;
    GTr->setText(QStringLiteral("Gш= ") + fixed2(ku * gxx));
    BTr->setText(QStringLiteral("Bш= ") + fixed2(ku * bxx));
}
