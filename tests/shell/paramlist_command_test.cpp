// The "setting" button of the main window shows the one parameter list window through the
// program's real hook registration; without the printing layer, Preview and Print say that
// they are not available yet and change nothing.
#include "windowfixture.h"
#include "common/globals.h"
#include "common/language.h"
#include "parameters/ui/frmParamList.h"
#include "printing/ui/gridprinting.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztsgen.h"
#include "tests/support/testutil.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace {

class SettingCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m = frmMain::ShowMain();
        QApplication::processEvents();
        MainSUB::RegisterProgramHooks();
    }
    void TearDown() override
    {
        if (frmParamList* w = frmParamList::Instance())
            delete w;
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            frmMain::SetCommandHandler(i, {});
        platform::setFileDialogHandler({});
        MainWindowTest::TearDown();
    }
    frmMain* m = nullptr;
};

} // namespace

TEST_F(SettingCommandTest, SettingButtonShowsTheProgramWideParameterList)
{
    ASSERT_EQ(frmParamList::Instance(), nullptr);
    m->ExecToolbarCommand(2);
    frmParamList* w = frmParamList::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), m);
    EXPECT_FALSE(w->btnPrev->isEnabled());
    m->ExecToolbarCommand(2);
    EXPECT_EQ(frmParamList::Instance(), w);

    // A file through the open command's dialog fills the list.
    testutil::TempDir tmp;
    const QString path = tmp.path(QStringLiteral("a.zts"));
    ASSERT_TRUE(gen::zts::writeZts(path, {}));
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{path}; });
    QStringList texts;
    platform::ScopedModalHandler h([&](QDialog& d) {
        QString t;
        for (QLabel* l : d.findChildren<QLabel*>())
            t += l->text();
        texts << t;
        return 1;
    });
    w->btnOpen->trigger();
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(w->btnPrev->isEnabled());
    EXPECT_EQ(w->SectionRows.size(), 20);

    // Preview goes to the grid print preview of this window's grid (source 2).
    G.ChartIndex = 0;
    int previews = 0;
    {
        platform::ScopedModalHandler preview([&](QDialog& d) {
            previews += d.inherits("sumPrev") ? 1 : 0;
            return 0;
        });
        w->btnPrev->trigger();
    }
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(G.ChartIndex, 2);
    EXPECT_EQ(etc::FindSpreadSheet(1, 2), w->vaSpread1);
}
