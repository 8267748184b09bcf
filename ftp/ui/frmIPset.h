#pragma once
// Address entry: four boxes of 0..255 for a recorder's IPv4 address. Only digits and Backspace
// are typed; a change is corrected at once ("0" for no number, "255" above it) and a third
// digit moves on. What the user types is what is dialled: a typed digit replaces a "0" that the
// correction put in, and a part typed past 255 becomes 255. A paste is taken whole when the box
// then holds a part of 0 to 255, else refused with the box's tip. The parts outlive the dialog,
// so Cancel returns the address handed in.
#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmIPset : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog (modal when `modal` is 1) and returns the address, an empty part written
    // as three blanks. Parts beyond the fourth are dropped.
    static QString ShowModeress(int modal, QWidget* fOwner, const QString& sAddress);
    // The four parts, kept between uses.
    static std::array<QString, 4>& AddressParts();
    // The dialog being shown (tests answer it through the modal seam).
    explicit frmIPset(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    std::array<QLineEdit*, 4> Text1{};
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The caption texts come from absolute rows of the language table.
    static QString AbsoluteRowText(int row);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Text1_Change(int i);
    void cmdSet_Click();
    bool loading_ = true;
    bool correcting_ = false;
    // The box holds the "0" put in by the correction, not one the user typed.
    std::array<bool, 4> placedZero_{};
};
