#pragma once
// The text-label tool of the trend windows: one program-wide modeless window in which the user
// types a text, picks its font, text colour and background (transparent or a colour) and, in
// drag mode, drags the text box onto a trend chart; the chart's drop handler makes a "Dropped"
// label of it. While it is loaded, toolbar button 10 (the comment list) of every trend window
// is disabled. Not the drop handler itself (trend/interaction).
#include "platform/chart/chart2d.h"

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QDrag;
class QGroupBox;
class QPushButton;
class QRadioButton;
class clsAnimation;

// The text box of the tool: edited as usual, or, in drag mode, a press starts a drag of it.
class LabelTextBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // 0 manual (edited), 1 automatic (a press drags).
    int DragMode = 0;
    std::function<void()> StartDrag;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class labelform : public QWidget {
    Q_OBJECT
public:
    // The one instance, made and loaded on the first reference.
    static labelform* Instance();
    // The instance while it is loaded, else null (no load).
    static labelform* Loaded();
    ~labelform() override;

    LabelTextBox* Text1 = nullptr;
    QPushButton* Check1 = nullptr;  // drag mode: a check box drawn as a button that stays down
    QPushButton* Command1 = nullptr; // font
    std::array<QPushButton*, 1> Command2{}; // (0) text colour; the background colour goes through Option1(1)
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{}; // (0) transparent, (1) coloured
    QPushButton* Command4 = nullptr; // help

    // What a drop takes of the tool: text, font, colours, and a transparent background while
    // Option1(0) is chosen.
    chart::DropPayload Payload() const;
    QColor TextColor() const { return foreColor_; }
    QColor BackColor() const { return backColor_; }

    // Events, also for tests.
    void Text1_Change();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click(int index);
    void Option1_Click(int index);
    void Command4_Click();
    int HelpContext() const { return 2010; }

    // How a drag runs: by default QDrag::exec; tests deliver the drag's data themselves.
    using DragRunner = std::function<void(QDrag& drag)>;
    static void SetDragRunner(DragRunner runner);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    labelform();
    void Form_Load();
    void Form_Unload();
    void SetLabelCaptions();
    void MakeTopMost();
    void ApplyTextColors();
    void StartDrag();
    static void SetCommentButtons(bool enabled);

    QColor foreColor_, backColor_;
    bool unloaded_ = false;
    std::unique_ptr<clsAnimation> animation_;
};
