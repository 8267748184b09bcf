// The chart dialogs' frame on a small dialog of its own: Preview then Cancel puts the snapshot
// back, OK keeps what it applied, the close box is Cancel, ModalDialogOpen is -1 while the
// dialog lives and 0 after it on every path, an apply that fails still closes it cleanly.
#include "common/globals.h"
#include "common/ui/chartdialogframe.h"

#include <QCloseEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The "chart" of the test dialog is one number.
struct Target {
    int value = 1;
    int applies = 0, restores = 0;
};

class TestDialog : public ChartDialogFrame {
public:
    TestDialog(Target& t, int edit) : ChartDialogFrame(nullptr, 271, 2022), t_(t), edit_(edit) { Form_Load(); }
    ~TestDialog() override { Form_Unload(); }
    int snapshot = 0;
    int16_t loadingSeen = 0;
    int16_t modalSeen = 0;
    bool throwOnApply = false;
    using ChartDialogFrame::done;

protected:
    void LoadDialog() override
    {
        snapshot = t_.value;
        loadingSeen = IsLoading;
        modalSeen = G.ModalDialogOpen;
    }
    void ApplyDialog() override
    {
        ++t_.applies;
        if (throwOnApply)
            throw std::runtime_error("apply failed");
        t_.value = edit_;
    }
    void RestoreDialog() override
    {
        ++t_.restores;
        t_.value = snapshot;
    }

private:
    Target& t_;
    int edit_;
};

class DialogFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        G.ModalDialogOpen = 0;
        G.CurrentGroupNo = 3;
    }
};

} // namespace

TEST_F(DialogFrame, LoadRecordsTheWindowAndMarksTheModalState)
{
    Target t;
    {
        TestDialog d(t, 5);
        EXPECT_EQ(d.modalSeen, -1);
        EXPECT_EQ(d.loadingSeen, -1);
        EXPECT_EQ(d.IsLoading, 0);
        EXPECT_EQ(d.GroupNo, 3);
        EXPECT_EQ(d.PreviewApplied, 0);
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(d.HelpContext(), 2022);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(d.palette().color(QPalette::Window), ChartDialogFrame::Background());
        EXPECT_EQ(ChartDialogFrame::Background(), QColor(0xFF, 0xFF, 0xE1));
    }
    // Released without being closed: the hand-off poll runs again.
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(t.restores, 0);
}

TEST_F(DialogFrame, CancelAfterPreviewRestoresAndOkKeeps)
{
    struct Case {
        const char* name;
        std::vector<int> clicks; // Command2 indexes; -1: the close box
        int value, applies, restores;
    } cases[] = {
        {"preview, cancel", {2, 1}, 1, 1, 1},
        {"preview twice, close box", {2, 2, -1}, 1, 2, 1},
        {"preview, ok", {2, 0}, 5, 2, 0},
        {"ok", {0}, 5, 1, 0},
        {"cancel", {1}, 1, 0, 0},
        {"close box", {-1}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Target t;
        TestDialog d(t, 5);
        d.show();
        for (int k : c.clicks) {
            if (k < 0)
                d.close();
            else
                d.Command2[size_t(k)]->click();
        }
        EXPECT_EQ(t.value, c.value) << c.name;
        EXPECT_EQ(t.applies, c.applies) << c.name;
        EXPECT_EQ(t.restores, c.restores) << c.name;
        EXPECT_TRUE(d.Unloaded()) << c.name;
        EXPECT_FALSE(d.isVisible()) << c.name;
        EXPECT_EQ(G.ModalDialogOpen, 0) << c.name;
        EXPECT_EQ(d.PreviewApplied, 0) << c.name;
    }
}

TEST_F(DialogFrame, AnApplyThatThrowsClosesTheDialogCleanly)
{
    Target t;
    TestDialog d(t, 5);
    d.show();
    d.Command2[2]->click(); // preview works
    EXPECT_EQ(t.value, 5);
    d.throwOnApply = true;
    d.Command2[0]->click();
    EXPECT_TRUE(d.Unloaded());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(G.ModalDialogOpen, 0);
    // The failed OK left the preview to undo: the state at load is back.
    EXPECT_EQ(t.value, 1);
    EXPECT_EQ(t.restores, 1);
}
