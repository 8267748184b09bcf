/*
 * Works on plain state records: each rule changes flags in a ToolbarState or ContextMenuState, or
 * derives picture numbers and control settings, without touching a widget. PrepareChartMenu copies
 * flags from the toolbars into the menu entries, and MenuPictures then reads the prepared menu to
 * choose which entries get a picture. The toolbars must therefore be up to date before the menu is
 * prepared, and the menu prepared before its pictures are asked for. The scale type is handled in
 * two steps, a decision without side effects and a write to both toolbar 2 and the menu.
 */
#include "trend/window/menus/menustate.h"

#include "trend/window/menus/menudefs.h"

#include "common/globals.h"

#include <cstring>

namespace TrendMenus {

ToolbarState NewToolbar1()
{
    ToolbarState t(kToolbar1Count);
    // The button number comes from the table entry, not from its position, and must lie within the
    // toolbar because operator[] throws past the end.
    for (const ToolButtonDef& d : Toolbar1Buttons())
        t[d.index].separator = d.separator;
    return t;
}

ToolbarState NewToolbar2()
{
    ToolbarState t(kToolbar2Count);
    for (const ToolButtonDef& d : Toolbar2Buttons())
        t[d.index].separator = d.separator;
    return t;
}

void ShowChartToolbarButtons(ToolbarState& tb2, int16_t b1, int16_t b2, int16_t b3, int16_t b4, int16_t b12)
{
    // Any non-zero flag shows its button, not just -1. The toolbar needs at least 12 buttons.
    tb2[1].visible = b1 != 0;
    tb2[2].visible = b2 != 0;
    tb2[3].visible = b3 != 0;
    tb2[4].visible = b4 != 0;
    tb2[12].visible = b12 != 0;
}

void SetChartToolbarButtons(ToolbarState& tb2, bool circular, int barPanelKind, int barPanelPosition)
{
    if (circular)
        ShowChartToolbarButtons(tb2, 0, 0, -1, -1, 0);
    else
        ShowChartToolbarButtons(tb2, -1, -1, 0, 0, -1);
    // Panel kind 1 or position 0 hides buttons 19 to 23, whatever the display mode.
    const bool bar = barPanelKind != 1 && barPanelPosition != 0;
    for (int n = 19; n <= 23 && n <= tb2.Count(); ++n)
        tb2[n].visible = bar;
}

void SetCursorButtonStates(ToolbarState& tb2, int16_t a, int16_t b)
{
    // Mode A wins when both are -1, so the two buttons never end up pressed together. Values other
    // than -1, even 1, count as off.
    if (a == -1) {
        tb2[6].pressed = true;
        tb2[7].pressed = false;
    } else if (b == -1) {
        tb2[6].pressed = false;
        tb2[7].pressed = true;
    } else {
        tb2[6].pressed = false;
        tb2[7].pressed = false;
    }
}

int CursorButtonImage(int button, bool pressed)
{
    if (button == 6)
        return pressed ? 3 : 1;
    if (button == 7)
        return pressed ? 4 : 2;
    return 0;
}

void ResolveCursorButtons(ToolbarState& tb2, int clicked)
{
    if (clicked != 6 && clicked != 7)
        return;
    // The clicked button keeps its state and the other gives way: with 6 pressed, pressing 7
    // releases 6. If the click released the button, nothing changes here.
    const int other = clicked == 6 ? 7 : 6;
    if (tb2[clicked].pressed && tb2[other].pressed)
        tb2[other].pressed = false;
}

int FindToolbarButton(const ToolbarState& tb, double x, double y)
{
    if (!tb.enabled)
        return 0;
    for (int n = 1; n <= tb.Count(); ++n) {
        const ButtonState& b = tb[n];
        if (!b.visible || !b.enabled || b.separator)
            continue;
        const QRect& r = b.rect;
        // The left edge is outside and the right edge inside, so neighbours never share a point:
        // with buttons at 0 and 24, each 24 wide, x = 24 belongs to the first.
        if (r.left() < x && x <= r.left() + r.width() && 0 < y && y <= r.height())
            return n;
    }
    return 0;
}

ItemState* ContextMenuState::Find(const char* name, int index)
{
    return const_cast<ItemState*>(static_cast<const ContextMenuState*>(this)->Find(name, index));
}

const ItemState* ContextMenuState::Find(const char* name, int index) const
{
    // An index outside the array gives nullptr just as an unknown name does, so callers must test
    // the result.
    auto at = [index](const auto& arr) -> const ItemState* {
        return index >= 0 && size_t(index) < arr.size() ? &arr[size_t(index)] : nullptr;
    };
    if (!std::strcmp(name, "menubar"))
        return at(menubar);
    if (!std::strcmp(name, "menubar1"))
        return at(menubar1);
    if (!std::strcmp(name, "menubar2"))
        return at(menubar2);
    if (!std::strcmp(name, "menubar3"))
        return at(menubar3);
    // This single entry is found under index 0, not -1.
    if (!std::strcmp(name, "kugirisen"))
        return index == 0 ? &kugirisen : nullptr;
    if (!std::strcmp(name, "topmenu"))
        return at(topmenu);
    if (!std::strcmp(name, "B_Menu1"))
        return at(B_Menu1);
    if (!std::strcmp(name, "B_Menu2"))
        return at(B_Menu2);
    return nullptr;
}

std::array<bool, 3> DisplayItemsEnabled(int mode)
{
    std::array<bool, 3> e{true, true, true};
    // A mode outside 0 to 2 leaves the three items enabled.
    if (mode >= 0 && mode <= 2)
        e[size_t(mode)] = false;
    return e;
}

void PrepareChartMenu(ContextMenuState& m, int chart, int mode, const ToolbarState& tb1, const ToolbarState& tb2)
{
    if (chart == 0) {
        m.menubar[0].visible = true;
        // Unknown modes count as horizontal here, so one display item is disabled in every case.
        const auto en = DisplayItemsEnabled(mode == kCircular ? 2 : mode == kVertical ? 1 : 0);
        for (size_t i = 0; i < 3; ++i)
            m.menubar1[i].enabled = en[i];
        m.menubar[1].visible = true;
        m.menubar[2].visible = true;
        m.kugirisen.visible = true;
        // Must run before the G.ShowHiddenTools lines, which overrule it for entries 6 and 8.
        for (int j = 0; j <= 13; ++j)
            if (j != 2)
                m.topmenu[size_t(j)].visible = true;
        // topmenu(j) mirrors toolbar 1 button j + 1, so topmenu(4) follows button 5. A disabled
        // toolbar disables these entries too, and the count is tested first because tb1[] throws
        // past the end.
        for (int j = 0; j <= 12; ++j)
            m.topmenu[size_t(j)].enabled = tb1.enabled && j + 1 <= tb1.Count() && tb1[j + 1].enabled;
        m.topmenu[6].visible = G.ShowHiddenTools; // search
        m.topmenu[8].visible = G.ShowHiddenTools; // the text-label tool
        m.topmenu[2].visible = G.ShowHiddenTools; // save the view (toolbar button 3 runs it too)
        // Brings back separator 9 as well, which the next loop does not reach.
        for (ItemState& s : m.B_Menu1)
            s.visible = true;
        // B_Menu1(l) follows the visibility of toolbar 2 button l + 9, so entry 2 follows button
        // 11. Enabled states come from ApplyScaleTypeToControls instead.
        for (int l = 0; l <= 8; ++l)
            m.B_Menu1[size_t(l)].visible = l + 9 <= tb2.Count() && tb2[l + 9].visible;
        for (ItemState& s : m.B_Menu2)
            s.visible = false;
    } else {
        // These entries stay hidden until the menu is next prepared for chart 0, which sets their
        // visibility again.
        for (ItemState& s : m.menubar)
            s.visible = false;
        m.kugirisen.visible = false;
        for (ItemState& s : m.topmenu)
            s.visible = false;
        for (int l = 0; l <= 8; ++l)
            m.B_Menu1[size_t(l)].visible = false;
        // B_Menu1(9) keeps its state: the bar chart's menu begins with that separator.
        for (int l = 0; l <= 3; ++l)
            m.B_Menu2[size_t(l)].visible = l + 19 <= tb2.Count() && tb2[l + 19].visible;
    }
}

std::vector<PictureAt> MenuPictures(int which, const ContextMenuState& m)
{
    std::vector<PictureAt> out;
    if (which == -1) {
        out = {{"Trndsaveload", 1, 2}, {"mnuExit", -1, 30}, {"formChange", 0, 23}, {"formChange", 1, 24},
               {"formChange", 2, 25},  {"Form1_1", 0, 26},  {"Form1_1", 1, 27},    {"Help1_1", 0, 28},
               {"Help1_1", 1, 29}};
        return out;
    }
    if (which == 0) {
        for (int i = 0; i < 3; ++i)
            out.push_back({"menubar1", i, 23 + i});
        out.push_back({"menubar2", 0, 26});
        out.push_back({"menubar2", 1, 27});
        out.push_back({"menubar3", 0, 28});
        out.push_back({"menubar3", 1, 29});
        // topmenu(0..12) takes pictures 1 to 13 and B_Menu1(0..8) takes 14 to 22. The separators
        // lie beyond both loops.
        for (int j = 0; j <= 12; ++j)
            if (m.topmenu[size_t(j)].visible)
                out.push_back({"topmenu", j, j + 1});
        for (int l = 0; l <= 8; ++l)
            if (m.B_Menu1[size_t(l)].visible)
                out.push_back({"B_Menu1", l, l + 14});
        return out;
    }
    if (which == 1) {
        // The bar entries reuse pictures of the B_Menu1 range, and their numbers have gaps, hence
        // a table instead of an offset.
        static const int kBar[4] = {16, 19, 21, 22};
        for (int l = 0; l <= 3; ++l)
            if (m.B_Menu2[size_t(l)].visible)
                out.push_back({"B_Menu2", l, kBar[l]});
    }
    return out;
}

ScaleTypeControls ScaleTypeRules(int scaleType, bool circular)
{
    ScaleTypeControls c;
    // Types other than 1 and 2 keep the defaults: commands enabled, Y2 hidden, no scale columns.
    if (scaleType == 1) {
        c.y2Shown = true;
    } else if (scaleType == 2) {
        c.commandsEnabled = false;
        c.y2Shown = circular;
        c.hideYAxis = !circular;
        c.drawPanel = !circular;
    }
    return c;
}

void ApplyScaleTypeToControls(const ScaleTypeControls& c, ToolbarState& tb2, ContextMenuState& m)
{
    // Button and menu entry are written in pairs, because PrepareChartMenu does not copy enabled
    // flags to B_Menu1 and the two would otherwise disagree.
    tb2[11].enabled = c.yAxisCommandEnabled;
    tb2[17].enabled = c.commandsEnabled;
    m.B_Menu1[2].enabled = c.yAxisCommandEnabled;
    m.B_Menu1[8].enabled = c.commandsEnabled;
}

} // namespace TrendMenus
