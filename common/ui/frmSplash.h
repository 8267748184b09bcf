#pragma once
// The progress window of a trend window group: a text, optionally a bar and a Cancel button.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Whole-window heights in twips of the three modes, and the part of them that the title
    // bar and borders take as designed.
    static constexpr int kHeightText = 1635;
    static constexpr int kHeightBar = 2475;
    static constexpr int kHeightCancel = 2955;
    static constexpr int kFrameTwips = 540;
    static constexpr int kWidthTwips = 4335;

    // Sets the height for the mode and shows or hides the bar and the Cancel button.
    void SetMode(bool withProgress, bool withCancel);
    int HeightTwips() const { return heightTwips_; }
    // The group whose cancel flag the Cancel button sets.
    int GroupNo() const { return groupNo_; }
    void SetGroupNo(int g) { groupNo_ = g; }

    // Says that the window whose work this shows closes once the work has ended, and, when the
    // box has its Cancel, that Cancel stops the work now: its close was asked and waits.
    void TellCloseWaits();

    // Shows the box and lifts it in front of the window whose work it shows once the window
    // manager has put it up, before the work goes on.
    void ComeUp();

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void Command1_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetCaptions();
    // Whether `w` is the window whose work this shows, or a window that one stands on.
    bool StandsOn(const QWidget* w) const;
    // Lifts the box in front again, unless a dialog asked meanwhile stands over it.
    void RaiseInFront();
    bool raiseDue_ = false;
    QTimer* front_ = nullptr;
    int groupNo_ = 0;
    int heightTwips_ = kHeightCancel;
};

namespace etc {
// show -1 shows the progress window of `group` (created when its slot is empty), anything else
// hides and unloads it. withProgress -1 adds the bar; withCancel 1 adds the Cancel button.
void ShowBusyWindow(short show, short group, short withProgress, short withCancel);
// Closes the companion windows of a group (search, comment, marker list, action tool, data
// list, replay) and, when keepBusyWindow is 0, its progress window.
void UnloadGroupForms(short group, short keepBusyWindow);
} // namespace etc
