#pragma once
// The program's own message window: icon, centred text, up to three buttons and, for one kind,
// a do-not-show-again box. Geometry is worked out in twips and shown in pixels.
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class frmMessageBox : public QDialog {
    Q_OBJECT
public:
    // Style bits (as the standard message-box style).
    enum : int {
        DefButton2 = 256, DefButton3 = 512,
        IconCritical = 16, IconQuestion = 32, IconExclamation = 48, IconInformation = 64,
        SetOk = 0, SetOkCancel = 1, SetAbortRetryIgnore = 2, SetYesNoCancel = 3, SetYesNo = 4, SetRetryCancel = 5,
    };
    // Design sizes in twips.
    static constexpr int kDesignWidth = 5640, kDesignHeight = 2040, kOptOutHeight = 2820;
    static constexpr int kButtonTop = 1200, kButtonWidth = 1500, kButtonHeight = 550;
    static constexpr int kIconLeft = 480, kIconTop = 360, kLabelTop = 420;
    static constexpr int kLabelGap = 60; // between the text's last line and the buttons

    explicit frmMessageBox(QWidget* parent = nullptr);

    // Shows the do-not-show-again box and makes the window 2820 twips high.
    void ShowOptOutBox();
    // Lays the window out for the prompt and style, shows it modally and returns the result
    // code of the pressed button; closed without a button, the set's cancel answer.
    int MsgBox(const QString& prompt, int style, const QString& title);

    // Layout without showing (MsgBox calls it first).
    void Layout(const QString& prompt, int style, const QString& title);

    int DefaultButtonIndex() const { return defaultButton_; }
    int PressedButtonIndex() const { return pressedButton_; }
    int ButtonCount() const { return buttonCount_; }
    int ResultCode(int index) const { return codes_[size_t(index)]; }
    int VisibleIcon() const; // 0 critical, 1 question, 2 exclamation, 3 information, -1 none
    int OuterWidthTwips() const { return widthTw_; }
    int OuterHeightTwips() const { return heightTw_; }
    int ButtonLeftTwips(int index) const { return buttonLeftTw_[size_t(index)]; }
    int LabelWidthTwips() const { return labelWidthTw_; }
    QPushButton* Button(int index) const { return cmdCommand_[size_t(index)]; }
    QLabel* MessageLabel() const { return lblMessage_; }
    QCheckBox* OptOutBox() const { return check1_; }
    // The answer of a box closed without a button, for the current button set.
    int CancelAnswer() const { return cancelCode_; }

    // Escape closes the box with the set's cancel answer; without this it does nothing.
    void EscapeCancels() { escapeCancels_ = true; }

    void reject() override; // closing without a button
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int px(int twips) const;
    int tw(int pixels) const;
    void cmdCommand_Click(int index);
    void Check1_Click(bool checked);

    std::array<QLabel*, 4> imgIcon_{};
    QLabel* lblMessage_ = nullptr;
    std::array<QPushButton*, 3> cmdCommand_{};
    QCheckBox* check1_ = nullptr;

    int defaultButton_ = 0;
    int pressedButton_ = -1; // -1 until a button closes the box
    bool focused_ = false;
    bool escapeCancels_ = false;
    int buttonCount_ = 1;
    std::array<int, 3> codes_{1, 0, 0};
    int cancelCode_ = 1;
    int widthTw_ = kDesignWidth, heightTw_ = kDesignHeight;
    std::array<int, 3> buttonLeftTw_{};
    int labelWidthTw_ = 0;
};
