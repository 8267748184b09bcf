/*
 * Builds the trend window's menus and toolbars as plain tables: the entries carry a text number, a
 * command kind and an argument, and the toolbar buttons a number, a gap flag and a picture. The
 * menu bar is built once and holds the context menu as its last entry, so both come from one tree.
 * Texts stay numbers until Caption looks them up, so the tables hold no language of their own.
 */
#include "trend/window/menus/menudefs.h"

#include "common/language.h"

namespace TrendMenus {
namespace {

Entry item(const char* name, int index, int text, const char* suffix, Run run, int arg)
{
    Entry e;
    e.name = name;
    e.index = index;
    e.text = text;
    e.suffix = suffix;
    e.run = run;
    e.arg = arg;
    return e;
}

Entry separator(const char* name, int index)
{
    Entry e;
    e.name = name;
    e.index = index;
    e.separator = true;
    return e;
}

// A head runs nothing itself; it only carries its items.
Entry head(const char* name, int index, int text, const char* suffix, std::vector<Entry> items)
{
    Entry e = item(name, index, text, suffix, Run::None, 0);
    e.items = std::move(items);
    return e;
}

// The display, window and help items: the menu bar's and the context menu's twins differ only
// in their names.
std::vector<Entry> displayItems(const char* name)
{
    // The argument repeats the index and tells the command which mode was chosen, so the twins act
    // alike whatever their names.
    return {item(name, 0, 15, "(&H)", Run::DisplayMode, 0), item(name, 1, 16, "(&V)", Run::DisplayMode, 1),
            item(name, 2, 17, "(&C)", Run::DisplayMode, 2)};
}
std::vector<Entry> windowItems(const char* name)
{
    return {item(name, 0, 238, "(&V)", Run::Arrange, 0), item(name, 1, 239, "(&H)", Run::Arrange, 1)};
}
std::vector<Entry> helpItems(const char* name)
{
    return {item(name, 0, 241, "(&H)", Run::Help, 0), item(name, 1, 242, "(&A)", Run::Help, 1)};
}

std::vector<Entry> buildContextMenu()
{
    std::vector<Entry> m;
    m.push_back(head("menubar", 0, 14, "(&T)", displayItems("menubar1")));
    m.push_back(head("menubar", 1, 232, "(&W)", windowItems("menubar2")));
    m.push_back(head("menubar", 2, 240, "(&H)", helpItems("menubar3")));
    m.push_back(separator("kugirisen", 0));
    // File commands j + 1; the caption of item 9 is built from the comment text (see Caption).
    // The label tool and the comment list have texts of their own: text 6 names the joined
    // files of the file selection.
    static const int kFileTexts[13] = {5, 217, 103, 236, 174, 231, 68, 262, kLabelToolText, kCommentsText, 228, 166, 206};
    for (int j = 0; j < 13; ++j) {
        // The index counts from 0 and the command from 1: entry 0 runs file command 1, entry 12
        // runs 13.
        Entry e = item("topmenu", j, kFileTexts[j], "", Run::FileCommand, j + 1);
        e.hidden = j == 2; // saving the view is never offered here
        m.push_back(e);
    }
    m.push_back(separator("topmenu", 13));
    // Entries 0..8 run chart commands 9..17, hence l + 9 below.
    static const int kChartTexts[9] = {78, 210, 32, 31, 189, 118, 211, 271, 21};
    for (int l = 0; l < 9; ++l)
        m.push_back(item("B_Menu1", l, kChartTexts[l], "", Run::ChartCommand, l + 9));
    m.push_back(separator("B_Menu1", 9));
    // The same texts as chart commands 11, 14, 16 and 17, but run as commands 19..22; 18 is left
    // out, being a gap on the second toolbar.
    static const int kBarTexts[4] = {32, 118, 271, 21};
    for (int l = 0; l < 4; ++l)
        m.push_back(item("B_Menu2", l, kBarTexts[l], "", Run::ChartCommand, l + 19));
    return m;
}

std::vector<Entry> buildMenuBar()
{
    std::vector<Entry> bar;
    // Save and load share file commands 3 and 2 with entries 2 and 1 of the context menu; save is
    // hidden in both places.
    Entry save = item("Trndsaveload", 0, 103, "(&S)", Run::FileCommand, 3);
    save.hidden = true;
    bar.push_back(head("mnuFile", -1, 105, "(&F)",
                       {save, item("Trndsaveload", 1, 104, "(&L)", Run::FileCommand, 2), separator("kugiri2", -1),
                        item("mnuExit", -1, 13, "(&X)", Run::Exit, 0)}));
    bar.push_back(head("menuzoom", -1, 14, "(&T)", displayItems("formChange")));
    bar.push_back(head("Form1", -1, 232, "(&W)", windowItems("Form1_1")));
    bar.push_back(head("Help1", -1, 240, "(&H)", helpItems("Help1_1")));
    // Carries the context menu inside the bar, without a caption and disabled. It must stay the
    // last entry pushed, because ContextMenu takes the items of the bar's last entry.
    Entry r = head("Rmenu", -1, 0, "", buildContextMenu());
    r.disabled = true;
    bar.push_back(r);
    return bar;
}

} // namespace

QString Entry::Key() const
{
    const QString n = QString::fromLatin1(name);
    // A negative index marks a name that stands alone: "mnuExit" stays as it is, while "topmenu"
    // with index 9 gives "topmenu(9)".
    return index < 0 ? n : n + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

const std::vector<Entry>& MenuBar()
{
    // Built on the first call and kept, so references to entries stay valid for the callers.
    static const std::vector<Entry> bar = buildMenuBar();
    return bar;
}

const std::vector<Entry>& ContextMenu() { return MenuBar().back().items; }

QString Caption(const Entry& e)
{
    // Text number 0 means no caption, as for the head that holds the context menu.
    if (e.separator || e.text == 0)
        return QString();
    if (QLatin1String(e.name) == QLatin1String("topmenu") && e.index == 9)
        return Common::GetLangText(kCommentsText) + QLatin1Char('[') + Common::GetLangText(7) + QLatin1Char(']');
    // For "(&H)" the character at position 2, H, becomes the access key. Any other suffix is
    // appended as it stands, and an empty one adds nothing.
    const QLatin1String suffix(e.suffix);
    // "(&K)": the entry's access key.
    if (suffix.size() == 4 && suffix.startsWith(QLatin1String("(&")))
        return Common::WithMnemonic(Common::GetLangText(e.text), QChar(suffix[2]));
    return Common::GetLangText(e.text) + suffix;
}

const std::array<ToolButtonDef, kToolbar1Count>& Toolbar1Buttons()
{
    // Buttons 1..13 share the pictures of the file-command menu entries; 14..17 have their own.
    static const std::array<ToolButtonDef, kToolbar1Count> b = [] {
        std::array<ToolButtonDef, kToolbar1Count> a{};
        for (int i = 0; i < kToolbar1Count; ++i)
            a[i] = {i + 1, false, i + 1 <= 13 ? i + 1 : 0};
        return a;
    }();
    return b;
}

const std::array<ToolButtonDef, kToolbar2Count>& Toolbar2Buttons()
{
    static const std::array<ToolButtonDef, kToolbar2Count> b = [] {
        std::array<ToolButtonDef, kToolbar2Count> a{};
        for (int i = 0; i < kToolbar2Count; ++i) {
            const int n = i + 1;
            int picture = 0;
            // Button 9 gets picture 14 and button 17 gets picture 22.
            if (n >= 9 && n <= 17)
                picture = n + 5; // the chart-command menu pictures 14..22
            else if (n >= 19 && n <= 22)
                picture = std::array<int, 4>{16, 19, 21, 22}[n - 19];
            // 5, 8, 18 and 23 run no command: they are the gaps between the button groups.
            a[i] = {n, n == 5 || n == 8 || n == 18 || n == 23, picture};
        }
        return a;
    }();
    return b;
}

int ToolbarHelpTextNo(int toolbar, int c)
{
    // Number 0 stands for no button and gives no help text.
    if (c == 0)
        return 0;
    if (toolbar == 1) {
        switch (c) {
        case 14: return 703;
        case 15: return 751;
        case 16: return 951;
        case 17: return 770;
        // Buttons 1..13 have consecutive texts, 300..312; the four cases above lie outside that
        // run.
        default: return 299 + c;
        }
    }
    // Any toolbar number other than 1 lands here, where button 1 gives text 330.
    return 329 + c;
}

} // namespace TrendMenus
