#pragma once
// What the transformer book and the wire and cable book share: the table
// filled from the book file and written back to it, the nominal-voltage
// filter, the search by name, adding, copying and deleting rows, the row
// numbers and the way the book closes when its file cannot be opened.
#include <QDialog>
#include <QStringList>
#include <QTableWidgetItem>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// A cell of a book table. A number committed by the spin-box editor is kept
// as a number (two such cells sort as numbers), and its text is the plain
// decimal form with a point and no exponent ("2000000", "0.123"), so the
// file and every reader of it see an ordinary number.
class KatItem : public QTableWidgetItem
{
public:
    explicit KatItem(const QString &text = QString());
    QVariant data(int role) const override;
    bool operator<(const QTableWidgetItem &other) const override;
    QTableWidgetItem *clone() const override;

    // The text of a committed number.
    static QString numberText(double value);
};

class KatBook : public QDialog
{
    Q_OBJECT
public:
    ~KatBook() override;

    // The book whose file cannot be opened closes at once: show() leaves it
    // hidden and exec() returns Rejected without running, after which the
    // book is deleted (never before its caller is done with it).
    void setVisible(bool visible) override;
    int exec() override;

    // True when the file broke off part-way: the rows read are shown, but the
    // book offers no saving over the file.
    bool isReadOnly() const { return m_readOnly; }

public slots:
    void slot_Number();
    void slot_addRow();
    void slot_copyRow();
    void slot_delRow();
    void slot_Find();
    void slot_UnomComboChanged(int row);

public:
    QStringList unoms;   // the nominal-voltage values, in combo order
    QStringList attrib;  // the file attribute of each column
    int FindRow = 0;     // the row the last search found
    QString FindStr;     // the text of the last search
    QString Unom = QStringLiteral("110"); // the voltage whose rows are shown

protected:
    struct FileLayout {
        QString fileName;    // "kat_tr.xml"
        QString rootElement; // "katalog_obm_tr"
        QString rowElement;  // "Obm_tr"
        int unomColumn;      // hidden column with the row's voltage
        int checkColumn;     // column shown as a check box ("1"/"0"); -1: none
    };
    struct Form {
        QTableWidget *table;
        QComboBox *unomCombo;
        QLineEdit *lineFind;
        QCheckBox *counterHide;
        QPushButton *saveButton, *addButton, *copyButton, *delButton, *findButton;
    };

    KatBook(QWidget *parent, const FileLayout &layout);

    // After the form is built: delete on close, the locale code page, the
    // window position and the button connections.
    void setupBook(const Form &form);
    // Reads the file into the table. False when it cannot be opened (the
    // warning has been shown); a file that breaks off part-way is reported
    // and leaves the book read-only with the rows read.
    bool loadBook();
    // The save question and the write; true when the file was written.
    bool saveBook();
    // Fills the voltage combo, connects it and selects `index` (filtering).
    void fillVoltages(const QStringList &texts, const QStringList &values, int index);
    // Marks the book to close at once (its file cannot be opened).
    void closeAtOnce();

    // The current row when it is shown, else -1.
    int currentShownRow() const;
    // The cell's text as a number; no number gives 0.
    double cellNumber(int row, int col) const;
    // Two decimals with a point, never "-0.00".
    static QString fixed2(double value);

private:
    int appendRow(const QStringList &values);
    QStringList rowValues(int row) const;
    void selectRow(int row);
    void applyFilter();
    bool askQuestion(const QString &title, const QString &text);

    FileLayout m_layout;
    Form m_form{};
    bool m_found = false;        // the last search found a row
    bool m_readOnly = false;
    bool m_closeAtOnce = false;
};
