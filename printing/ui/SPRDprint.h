#pragma once
// The print settings dialog: printer, paper, orientation and print range; margins; header and
// footer texts with their fonts. It edits a working copy of G.PrintSettings; OK writes the copy
// back once the chosen printer accepts the paper and orientation, Cancel leaves the settings
// alone; the caller reads DialogCancelled. Callers may hide tabs 1 to 3 and the print range.
#include "common/printsettings.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QFrame;

class SPRDprint : public QDialog {
    Q_OBJECT
public:
    explicit SPRDprint(QWidget* parent = nullptr);
    ~SPRDprint() override;

    // -1: the printer list shows the PDF printer and cannot be changed. Kept across showings
    // until a caller changes it; read when the dialog loads.
    static int16_t PdfMode;

    // Shows the dialog modally (through the modal-dialog seam).
    int Show();
    // Hides tabs 1 to 3 (margins, header, footer) and the print-range frame.
    void ShowPrinterPageOnly();

    const PrintSettingsRecord& WorkingCopy() const { return copy_; }
    int LoadState() const { return loadState_; }

    QTabWidget* SSTab1 = nullptr;
    QComboBox* cboPrinter = nullptr;
    QComboBox* cboSize = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optPortrait = nullptr;  // optDirection(3)
    QRadioButton* optLandscape = nullptr; // optDirection(2)
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    std::array<QScrollBar*, 2> Scr1{};
    std::array<QLabel*, 2> lblPage{};
    std::array<QLineEdit*, 4> txtMagin{};
    QFrame* picMargin = nullptr;
    std::array<QLineEdit*, 3> txtHeader{};
    std::array<QLineEdit*, 3> txtFooter{};
    QLabel* lblHeaderFont = nullptr;
    QLabel* lblFooterFont = nullptr;
    std::array<QPushButton*, 2> cmdFont{};
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

    // A chosen font size in whole points (halves to even).
    static int16_t FontSizeOf(double points);
    // The paper list's names, with the user's decimal separator in Legal and Letter.
    static QStringList PaperNames();

protected:
    void done(int r) override;

private:
    void Form_Load();
    void SetCaptions();
    void SetFontLabel(QLabel* l, const QString& name, int16_t size, int16_t bold, int16_t italic);
    void SetPrintType(int16_t type);
    void cmdFont_Click(int index);
    void Command1_Click();
    void Command2_Click();

    PrintSettingsRecord copy_;
    int loadState_ = 1;
};
