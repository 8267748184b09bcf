#pragma once
// The progress window of a trend window group: a text, optionally a bar and a Cancel button.
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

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

    // Shows the box and, once the window manager has put it up, before the work goes on, lifts
    // it in front of the window whose work it shows where it stands behind it and the lift is safe.
    void ComeUp();

    // What a lift in front would do, judged on the window manager's stacking order (the lowest
    // first): a raise takes the box to the top of its layer, past every window above it.
    enum class Lift {
        None, // the box stands in front of every window it stands on (or is not up yet)
        Due, // behind one of them, and only this program's windows above it
        WouldCover, // behind one of them, but another program's window stands above it
    };
    static Lift JudgeLift(const std::vector<WId>& stacking, WId box, const std::vector<WId>& standsOn,
                          const std::vector<WId>& ours);
    // Where the stacking order is read from: the window manager's (empty), or a test's.
    static void SetStackingSource(std::function<std::optional<std::vector<WId>>()> source);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;

public slots:
    void Command1_Click();
    // The window manager has published a new stacking order: the box goes back in front of the
    // window whose work it shows where that window came over it and the lift covers nothing of
    // another program's.
    void StackingChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetCaptions();
    // Whether `w` is the window whose work this shows, or a window that one stands on.
    bool StandsOn(const QWidget* w) const;
    // The watch of the window manager's stacking order while the box stands.
    std::unique_ptr<QObject> stackingWatch_;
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
