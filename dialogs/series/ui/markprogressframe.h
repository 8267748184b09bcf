#pragma once
// The progress frame (Frame6 with ProgressBar1 and Label1, text 96) that the alarm-mark refresh
// drives while a series dialog applies or restores, and the guard that keeps the dialog's
// buttons and grid from starting another apply while the refresh lets events run.
#include "trend/interaction/alarmmarks.h"

#include <QGroupBox>
#include <QPointer>
#include <vector>

class QDialog;
class QLabel;
class QProgressBar;
namespace platform {
class GridView;
}

// Gives a settings grid the minimum size that shows all its columns and rows, within the
// limits and within what the screen leaves for it (scroll bars take over beyond them), so the
// dialog opens large enough for it and no larger than the screen.
void FitGridMinimum(platform::GridView* g, int maxWidth, int maxHeight);

class MarkProgressFrame final : public QGroupBox, public etc::MarkProgressHost {
    Q_OBJECT
public:
    explicit MarkProgressFrame(QWidget* parent);
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    void SetCaption();

    void ShowProgress(int32_t maximum) override;
    void SetProgress(int32_t value) override;
    void HideProgress() override;
    int Shown() const { return shown_; } // how often the refresh showed the frame
private:
    int shown_ = 0;
};

// A series dialog while the refresh runs: busy, and whether a close came meanwhile.
struct MarkRedrawState {
    bool busy = false;
    bool closeAsked = false;
    // True while busy: the close (the close box, Escape, the program's end) is kept and waits.
    bool HoldClose()
    {
        closeAsked = closeAsked || busy;
        return busy;
    }
};

// Disables the given widgets for its scope and marks the dialog busy (close and Escape wait);
// a close kept meanwhile is carried out as it ends, by the dialog's reject.
class MarkRedrawGuard {
public:
    MarkRedrawGuard(QDialog& dialog, MarkRedrawState& state, std::vector<QWidget*> widgets);
    ~MarkRedrawGuard();
    MarkRedrawGuard(const MarkRedrawGuard&) = delete;
    MarkRedrawGuard& operator=(const MarkRedrawGuard&) = delete;
private:
    QPointer<QDialog> dialog_;
    MarkRedrawState& state_;
    std::vector<QPointer<QWidget>> widgets_;
    std::vector<bool> enabled_;
};
