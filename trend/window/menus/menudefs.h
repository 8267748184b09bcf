#pragma once
// The trend window's menu bar, chart context menu and toolbars as data: every entry with its
// control name, caption text and access key, starting state and the command it runs. The
// widgets are built from these tables, and the tests read them.
#include <QString>
#include <array>
#include <vector>

namespace TrendMenus {

// What an entry runs when chosen.
enum class Run {
    None,         // separator, submenu head or the captionless context-menu holder
    FileCommand,  // frmScrollTime.ExecFileCommand(arg)
    ChartCommand, // frmScrollTime.ExecChartCommand(arg)
    DisplayMode,  // the display switch with mode arg (0 horizontal, 1 swapped axes, 2 circular)
    Arrange,      // window arrangement arg (0 side by side, 1 one above the other)
    Help,         // arg 0 the manual, 1 the version window
    Exit,         // closes the trend window
};

struct Entry {
    const char* name = "";   // control name ("topmenu", "mnuExit" ...)
    int index = -1;          // position in its control array; -1 for a single control
    int text = 0;            // language text of the caption (0: none)
    const char* suffix = ""; // access-key suffix appended without a blank
    bool separator = false;
    Run run = Run::None;
    int arg = 0;
    bool hidden = false;   // starting state
    bool disabled = false; // starting state
    std::vector<Entry> items; // a submenu's entries

    // "topmenu(3)" or "mnuExit": the entry's name in object names and messages.
    QString Key() const;
};

// The five top menus of the menu bar in order: mnuFile, menuzoom, Form1, Help1, Rmenu. Rmenu's
// items are the chart context menu.
const std::vector<Entry>& MenuBar();
// The chart context menu (the items of Rmenu), in order.
const std::vector<Entry>& ContextMenu();

// The caption of an entry from the language table: text + suffix; topmenu(9) reads text 6,
// "[", text 7 and "]"; separators and entries without text keep an empty caption.
QString Caption(const Entry& e);

// ---- toolbars ----
struct ToolButtonDef {
    int index = 0;        // 1-based button index (= the command it runs)
    bool separator = false;
    int picture = 0;      // picture number in the window's menu picture list (0: own picture)
};
// Texts of the label tool's and the comment list's entries (the comment list window's caption too).
constexpr int kLabelToolText = 1982;
constexpr int kCommentsText = 1976;
constexpr int kToolbar1Count = 17;
constexpr int kToolbar2Count = 23;
// Buttons 1..count in index order (entry i is button i + 1).
const std::array<ToolButtonDef, kToolbar1Count>& Toolbar1Buttons();
const std::array<ToolButtonDef, kToolbar2Count>& Toolbar2Buttons();

// Language text of the hover help of button c (toolbar 1 = Toolbar1, otherwise Toolbar2); 0 for
// c = 0 (no button under the pointer).
int ToolbarHelpTextNo(int toolbar, int c);

} // namespace TrendMenus
