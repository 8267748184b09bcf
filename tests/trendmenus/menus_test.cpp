// Menu bar and chart context menu: captions and access keys, starting states, what each entry
// runs, the entries the context menu offers in each display mode and its pictures.
#include "tests/trendmenus/menufixture.h"

#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/programhooks.h"
#include "trend/window/menus/menudefs.h"
#include "trend/window/ui/menupictures.h"

#include <QDialog>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

namespace {

struct Expected {
    const char* name;
    int index;
    const char* caption; // with "E" for the English column; J for the Japanese one
};

// Every captioned entry of the menu bar and the context menu, as the window must show it.
const Expected kCaptions[] = {
    {"mnuFile", -1, "E105(&F)"},      {"Trndsaveload", 0, "E103(&S)"}, {"Trndsaveload", 1, "E104(&L)"},
    {"mnuExit", -1, "E13(&X)"},       {"menuzoom", -1, "E14(&T)"},     {"formChange", 0, "E15(&H)"},
    {"formChange", 1, "E16(&V)"},     {"formChange", 2, "E17(&C)"},    {"Form1", -1, "E232(&W)"},
    {"Form1_1", 0, "E238(&V)"},       {"Form1_1", 1, "E239(&H)"},      {"Help1", -1, "E240(&H)"},
    {"Help1_1", 0, "E241(&H)"},       {"Help1_1", 1, "E242(&A)"},      {"menubar", 0, "E14(&T)"},
    {"menubar1", 0, "E15(&H)"},       {"menubar1", 1, "E16(&V)"},      {"menubar1", 2, "E17(&C)"},
    {"menubar", 1, "E232(&W)"},       {"menubar2", 0, "E238(&V)"},     {"menubar2", 1, "E239(&H)"},
    {"menubar", 2, "E240(&H)"},       {"menubar3", 0, "E241(&H)"},     {"menubar3", 1, "E242(&A)"},
    {"topmenu", 0, "E5"},             {"topmenu", 1, "E217"},          {"topmenu", 2, "E103"},
    {"topmenu", 3, "E236"},           {"topmenu", 4, "E174"},          {"topmenu", 5, "E231"},
    {"topmenu", 6, "E68"},            {"topmenu", 7, "E262"},          {"topmenu", 8, "E1982"},
    {"topmenu", 9, "E1976[E7]"},         {"topmenu", 10, "E228"},         {"topmenu", 11, "E166"},
    {"topmenu", 12, "E206"},          {"B_Menu1", 0, "E78"},           {"B_Menu1", 1, "E210"},
    {"B_Menu1", 2, "E32"},            {"B_Menu1", 3, "E31"},           {"B_Menu1", 4, "E189"},
    {"B_Menu1", 5, "E118"},           {"B_Menu1", 6, "E211"},          {"B_Menu1", 7, "E271"},
    {"B_Menu1", 8, "E21"},            {"B_Menu2", 0, "E32"},           {"B_Menu2", 1, "E118"},
    {"B_Menu2", 2, "E271"},           {"B_Menu2", 3, "E21"},
};

QString Shown(QAction* a)
{
    // A top menu shows its menu's title.
    return a->menu() ? a->menu()->title() : a->text();
}

} // namespace

TEST_F(MenuFixture, CaptionsAndAccessKeysInEitherLanguage)
{
    for (const char* locale : {"en_US", "ja_JP"}) {
        LoadTestLanguage(dir, locale);
        bars->SetMenuCaptions();
        const QChar column = QLatin1String(locale) == QLatin1String("ja_JP") ? QLatin1Char('J') : QLatin1Char('E');
        for (const Expected& e : kCaptions) {
            QString want = QString::fromLatin1(e.caption);
            want.replace(QLatin1Char('E'), column);
            // English captions carry no "(&K)": the key marks a letter of the text itself (the
            // test texts "E105" have no such letter: their first letter).
            if (column == QLatin1Char('E') && want.endsWith(QLatin1Char(')')))
                want = QLatin1Char('&') + want.left(want.indexOf(QLatin1Char('(')));
            QAction* a = item(e.name, e.index);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(Shown(a), want) << e.name << "(" << e.index << ") " << locale;
        }
        // Separators and the context-menu holder keep their empty captions.
        for (const char* sep : {"kugiri2"})
            EXPECT_TRUE(item(sep)->isSeparator());
        EXPECT_TRUE(item("kugirisen", 0)->isSeparator());
        EXPECT_TRUE(item("topmenu", 13)->isSeparator());
        EXPECT_TRUE(item("B_Menu1", 9)->isSeparator());
        EXPECT_EQ(item("Rmenu")->text(), QString());
    }
}

TEST_F(MenuFixture, MenuBarOrderAndStartingStates)
{
    QStringList tops;
    for (QAction* a : bars->MenuBar->actions())
        tops << a->objectName();
    EXPECT_EQ(tops, QStringList({"mnuFile", "menuzoom", "Form1", "Help1", "Rmenu"}));
    // The fifth menu is captionless, disabled and cannot be opened from the bar.
    EXPECT_FALSE(item("Rmenu")->isEnabled());
    EXPECT_FALSE(item("Rmenu")->isVisible());

    QStringList file;
    for (QAction* a : bars->Menu("mnuFile")->actions())
        file << a->objectName();
    EXPECT_EQ(file, QStringList({"Trndsaveload(0)", "Trndsaveload(1)", "kugiri2", "mnuExit"}));
    // Saving the view is never offered, from the file menu or the context menu.
    EXPECT_FALSE(item("Trndsaveload", 0)->isVisible());
    EXPECT_FALSE(item("topmenu", 2)->isVisible());
    for (int chart : {0, 1, 0}) {
        OpenChartMenu(chart);
        EXPECT_FALSE(item("Trndsaveload", 0)->isVisible());
        EXPECT_FALSE(item("topmenu", 2)->isVisible());
    }
}

TEST_F(MenuFixture, EntriesRunTheirCommands)
{
    struct Case {
        const char* name;
        int index;
        std::pair<std::string, int> first;
        bool records; // records the pointer position
    };
    const Case cases[] = {
        {"Trndsaveload", 1, {"file", 2}, true}, // the open command, not a separate view loader
        {"Trndsaveload", 0, {"file", 3}, true},  {"topmenu", 0, {"file", 1}, true},
        {"topmenu", 9, {"file", 10}, true},      {"topmenu", 12, {"file", 13}, true},
        {"B_Menu1", 0, {"chart", 9}, true},      {"B_Menu1", 8, {"chart", 17}, true},
        {"B_Menu2", 0, {"chart", 19}, true},     {"B_Menu2", 3, {"chart", 22}, true},
        {"formChange", 1, {"display", 1}, false}, {"menubar1", 1, {"display", 1}, false},
        {"formChange", 2, {"display", 2}, false}, {"menubar1", 2, {"display", 2}, false},
        {"mnuExit", -1, {"exit", 0}, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        G.CommandCursorPos = QPoint(-1, -1);
        choose(item(c.name, c.index));
        ASSERT_FALSE(calls.empty()) << c.name << c.index;
        EXPECT_EQ(calls.front(), c.first) << c.name << "(" << c.index << ")";
        EXPECT_EQ(G.CommandCursorPos != QPoint(-1, -1), c.records) << c.name << "(" << c.index << ")";
    }
    // A chart command from the menu lays the window out again; a file command does not.
    calls.clear();
    choose(item("B_Menu1", 4));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"chart", 13}, {"layout", 0}}));
    calls.clear();
    choose(item("topmenu", 4));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"file", 5}}));
}

TEST_F(MenuFixture, HelpItemsAndTheirContextTwins)
{
    MainSUB::RegisterProgramHooks(); // the version window is the shell's
    int versions = 0;
    QStringList opened;
    platform::ScopedModalHandler modal([&](QDialog& d) {
        versions += qobject_cast<VersionForm*>(&d) ? 1 : 0;
        return int(QDialog::Accepted);
    });
    platform::setDesktopOpener([&](const QString& p) {
        opened << p;
        return true;
    });
    testutil::writeFile(G.AppFolders[0] + QStringLiteral("TERVO-P(English).pdf"), "%PDF");
    for (const char* name : {"Help1_1", "menubar3"}) {
        G.CommandCursorPos = QPoint(-1, -1);
        choose(item(name, 1));
        EXPECT_NE(G.CommandCursorPos, QPoint(-1, -1)) << name;
        choose(item(name, 0));
    }
    platform::setDesktopOpener({});
    EXPECT_EQ(versions, 2);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("TERVO-P(English).pdf"))) << opened[0].toStdString();
    EXPECT_EQ(opened[0], opened[1]);
}

TEST_F(MenuFixture, DisplayMenuDisablesTheCurrentMode)
{
    QMenu* zoom = bars->Menu("menuzoom");
    for (int mode : {0, 1, 2}) {
        displayMode = mode;
        emit zoom->aboutToShow();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item("formChange", i)->isEnabled(), i != mode) << "mode " << mode << " item " << i;
    }
}

TEST_F(MenuFixture, ContextMenuOfTheTrendChartInEachDisplayMode)
{
    for (int mode : {0, 1, 2}) {
        SetDisplay(mode);
        OpenChartMenu(0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(item("menubar1", i)->isEnabled(), i != mode) << "mode " << mode;
        // Search, the text-label tool and saving the view never appear.
        for (int j : {2, 6, 8})
            EXPECT_FALSE(item("topmenu", j)->isVisible()) << j;
        // The displayed-span entry follows Toolbar2 button 12, hidden in the circular display.
        EXPECT_EQ(item("B_Menu1", 3)->isVisible(), mode != 2);
        for (int l : {0, 1, 2, 4, 5, 6, 7, 8})
            EXPECT_TRUE(item("B_Menu1", l)->isVisible()) << l;
        for (int l = 0; l < 4; ++l)
            EXPECT_FALSE(item("B_Menu2", l)->isVisible());
    }
    EXPECT_EQ(VisibleContextEntries(),
              QStringList({"menubar(0)", "menubar(1)", "menubar(2)", "-", "topmenu(0)", "topmenu(1)", "topmenu(3)",
                           "topmenu(4)", "topmenu(5)", "topmenu(7)", "topmenu(9)", "topmenu(10)", "topmenu(11)",
                           "topmenu(12)", "-", "B_Menu1(0)", "B_Menu1(1)", "B_Menu1(2)", "B_Menu1(4)", "B_Menu1(5)",
                           "B_Menu1(6)", "B_Menu1(7)", "B_Menu1(8)", "-"}));
}

TEST_F(MenuFixture, FileEntriesAreEnabledLikeTheirToolbarButtons)
{
    bars->Button(1, 5)->setEnabled(false);  // the data list
    bars->Button(1, 10)->setEnabled(false); // the comment list (label tool open)
    OpenChartMenu(0);
    for (int j = 0; j <= 12; ++j) {
        EXPECT_EQ(bars->ContextState().topmenu[size_t(j)].enabled, j != 4 && j != 9) << j;
        if (item("topmenu", j)->isVisible()) {
            EXPECT_EQ(item("topmenu", j)->isEnabled(), j != 4 && j != 9) << j;
        }
    }
    bars->Button(1, 5)->setEnabled(true);
    OpenChartMenu(0);
    EXPECT_TRUE(item("topmenu", 4)->isEnabled());
    // A disabled toolbar (a load running) leaves every file entry disabled.
    bars->Toolbar1->setEnabled(false);
    OpenChartMenu(0);
    for (int j = 0; j <= 12; ++j)
        EXPECT_FALSE(bars->ContextState().topmenu[size_t(j)].enabled) << j;
    // Enabling the toolbar again gives the buttons back their own states.
    bars->Toolbar1->setEnabled(true);
    EXPECT_TRUE(bars->Button(1, 1)->isEnabled());
    OpenChartMenu(0);
    EXPECT_TRUE(item("topmenu", 0)->isEnabled());
}

TEST_F(MenuFixture, ContextMenuOfTheBarChart)
{
    // Without a bar panel only the separator line is left.
    SetDisplay(0, 0, 0);
    OpenChartMenu(1);
    EXPECT_EQ(VisibleContextEntries(), QStringList({"-"}));
    // With one, the four bar-chart entries; a bar panel of kind 1 (the readout grid) has none.
    SetDisplay(0, 0, 2);
    OpenChartMenu(1);
    EXPECT_EQ(VisibleContextEntries(), QStringList({"-", "B_Menu2(0)", "B_Menu2(1)", "B_Menu2(2)", "B_Menu2(3)"}));
    SetDisplay(2, 1, 2);
    OpenChartMenu(1);
    EXPECT_EQ(VisibleContextEntries(), QStringList({"-"}));
    // Back on the trend chart, the bar entries are gone again.
    SetDisplay(0, 0, 2);
    OpenChartMenu(0);
    EXPECT_FALSE(item("B_Menu2", 0)->isVisible());
    EXPECT_TRUE(item("topmenu", 0)->isVisible());
}

TEST_F(MenuFixture, ChosenContextEntryRunsAndThePointerIsReset)
{
    int after = 0;
    bars->AfterPopup = [&] { ++after; };
    TrendCommandBars::SetPopupHandler([this](QMenu& m, const QPoint&) {
        EXPECT_EQ(&m, bars->Rmenu);
        return bars->Item("topmenu", 4);
    });
    bars->ShowChartMenu(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"file", 5}}));
    EXPECT_EQ(after, 1);
    // Choosing nothing runs nothing.
    calls.clear();
    OpenChartMenu(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(after, 2);
}

TEST_F(MenuFixture, MenuPictures)
{
    auto pictureNumbers = [](const TrendMenus::ContextMenuState& s, int which, const char* name) {
        std::vector<int> out;
        for (const auto& p : TrendMenus::MenuPictures(which, s))
            if (QLatin1String(p.name) == QLatin1String(name))
                out.push_back(p.picture);
        return out;
    };
    SetDisplay(2);
    OpenChartMenu(0);
    EXPECT_EQ(pictureNumbers(bars->ContextState(), 0, "topmenu"), (std::vector<int>{1, 2, 4, 5, 6, 8, 10, 11, 12, 13}));
    EXPECT_EQ(pictureNumbers(bars->ContextState(), 0, "B_Menu1"), (std::vector<int>{14, 15, 16, 18, 19, 20, 21, 22}));
    SetDisplay(0);
    OpenChartMenu(0);
    EXPECT_EQ(pictureNumbers(bars->ContextState(), 0, "B_Menu1"),
              (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 21, 22}));
    SetDisplay(0, 0, 1);
    OpenChartMenu(1);
    EXPECT_EQ(pictureNumbers(bars->ContextState(), 1, "B_Menu2"), (std::vector<int>{16, 19, 21, 22}));

    // The menu bar's pictures are on their entries; submenu heads and the save item have none.
    for (auto [name, index] : std::vector<std::pair<const char*, int>>{
             {"Trndsaveload", 1}, {"mnuExit", -1}, {"formChange", 0}, {"formChange", 2}, {"Form1_1", 1}, {"Help1_1", 1}})
        EXPECT_FALSE(item(name, index)->icon().isNull()) << name;
    EXPECT_TRUE(item("Trndsaveload", 0)->icon().isNull());
    EXPECT_TRUE(item("menubar", 0)->icon().isNull());
    // Pictures are 11 × 11 and distinct from each other.
    QSet<QByteArray> seen;
    for (int n = 1; n <= TrendPictures::kMenuPictureCount; ++n) {
        const QImage img = TrendPictures::MenuPicture(n).toImage();
        EXPECT_EQ(img.size(), QSize(11, 11));
        seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), TrendPictures::kMenuPictureCount);
}

TEST(Mnemonics, EnglishCaptionsMarkALetterAndJapaneseOnesKeepTheirSuffix)
{
    const int16_t saved = LangIndex;
    LangIndex = 1;
    const struct {
        const char* text;
        char key;
        const char* shown;
    } english[] = {{"File", 'F', "&File"},        {"Exit", 'X', "E&xit"},   {"Display", 'T', "&Display"},
                   {"Save & close", 'C', "Save && &close"}, {"", 'F', ""}, {"3-D view", 'V', "3-D &view"}};
    for (const auto& c : english)
        EXPECT_EQ(Common::WithMnemonic(QString::fromUtf8(c.text), QLatin1Char(c.key)), QString::fromUtf8(c.shown)) << c.text;
    LangIndex = 0;
    EXPECT_EQ(Common::WithMnemonic(QStringLiteral("ファイル"), QLatin1Char('F')), QStringLiteral("ファイル(&F)"));
    LangIndex = saved;
}
