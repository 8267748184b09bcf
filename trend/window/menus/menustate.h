#pragma once
// States of the trend window's toolbars and chart context menu, and the rules that keep them in
// step with the display mode, the bar panel, the cursor modes and the scale type. Window-free:
// the window copies its buttons into a ToolbarState, applies a rule and writes the result back.
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

namespace TrendMenus {

// Display mode of the trend chart: 0 horizontal, 1 swapped axes, 2 circular (chart type 9).
enum DisplayModeCode : int { kHorizontal = 0, kVertical = 1, kCircular = 2 };

struct ItemState {
    bool visible = true;
    bool enabled = true;
    bool operator==(const ItemState&) const = default;
};

struct ButtonState {
    bool visible = true;
    bool enabled = true;
    bool pressed = false;
    bool separator = false;
    QRect rect; // the button's place in its toolbar (for the hover help)
};

// Buttons 1..n of one toolbar (entry 0 unused).
struct ToolbarState {
    bool visible = true;
    bool enabled = true; // the toolbar as a whole (a load disables it)
    std::vector<ButtonState> buttons;
    explicit ToolbarState(int count = 0) : buttons(size_t(count) + 1) {}
    int Count() const { return int(buttons.size()) - 1; }
    ButtonState& operator[](int n) { return buttons.at(size_t(n)); }
    const ButtonState& operator[](int n) const { return buttons.at(size_t(n)); }
};
// Toolbar1 and Toolbar2 as they start: every button shown and enabled, separators marked.
ToolbarState NewToolbar1();
ToolbarState NewToolbar2();

// frmScrollTime.SetChartToolbarButtons: circular display shows the revolution buttons 3 and 4
// and hides 1, 2 and 12, the others the reverse; 19..23 follow the bar panel.
void SetChartToolbarButtons(ToolbarState& tb2, bool circular, int barPanelKind, int barPanelPosition);
// frmScrollTime.ShowChartToolbarButtons: visibility flags (-1 shown, 0 hidden) of 1, 2, 3, 4, 12.
void ShowChartToolbarButtons(ToolbarState& tb2, int16_t b1, int16_t b2, int16_t b3, int16_t b4, int16_t b12);
// frmScrollTime.SetCursorButtonStates: buttons 6 and 7 from CursorModeA and CursorModeB.
void SetCursorButtonStates(ToolbarState& tb2, int16_t cursorModeA, int16_t cursorModeB);
// Picture of Toolbar2's own list for cursor button 6 or 7 in its state: 6 → 3 pressed, 1
// released; 7 → 4 pressed, 2 released.
int CursorButtonImage(int button, bool pressed);
// Chart commands 6 and 7 after their button was clicked: at most one of the two stays pressed.
void ResolveCursorButtons(ToolbarState& tb2, int clickedButton);

// The first button, in index order, that is visible, enabled and not a separator and holds the
// point (left < x <= left + width, 0 < y <= height); 0 when none or the toolbar is disabled.
int FindToolbarButton(const ToolbarState& tb, double x, double y);

// ---- chart context menu ----
struct ContextMenuState {
    std::array<ItemState, 3> menubar{};
    std::array<ItemState, 3> menubar1{};
    std::array<ItemState, 2> menubar2{};
    std::array<ItemState, 2> menubar3{};
    ItemState kugirisen{};
    std::array<ItemState, 14> topmenu{};  // 13: separator
    std::array<ItemState, 10> B_Menu1{};  // 9: separator
    std::array<ItemState, 4> B_Menu2{};
    ContextMenuState() { topmenu[2].visible = false; }

    // The state of an entry by control name and index; nullptr for a name not in the menu.
    ItemState* Find(const char* name, int index);
    const ItemState* Find(const char* name, int index) const;
};

// frmScrollTime.ShowChartMenu steps 1 and 2 for chart 0 (trend) or 1 (bar). Entries that a
// step does not touch keep their state from the previous opening.
void PrepareChartMenu(ContextMenuState& m, int chart, int displayMode, const ToolbarState& tb1,
                      const ToolbarState& tb2);

// Enabled states of the three display-mode items (formChange or menubar1) for a display mode:
// all enabled except the current mode's.
std::array<bool, 3> DisplayItemsEnabled(int displayMode);

// frmScrollTime.SetMenuPictures: the picture numbers (1..30 of the menu picture list) to attach.
// which -1 the menu bar; 0 and 1 the context menu as prepared for that chart, where only
// entries shown now get one.
struct PictureAt {
    const char* name;
    int index;
    int picture;
};
std::vector<PictureAt> MenuPictures(int which, const ContextMenuState& m);

// ---- scale type ----
// The controls that ApplyScaleType sets, without the chart: the mouse actions withheld in
// multi-scale display (Toolbar2 17, B_Menu1(8)), the Y-axis command (Toolbar2 11, B_Menu1(2)),
// which stays at hand there so that a reversed axis can be turned back, and whether the Y2 axis
// is shown and the scale columns drawn.
struct ScaleTypeControls {
    bool commandsEnabled = true;
    bool yAxisCommandEnabled = true;
    bool y2Shown = false;
    bool hideYAxis = false; // multi outside circular: the Y axis takes the background colour
    bool drawPanel = false;
};
ScaleTypeControls ScaleTypeRules(int scaleType, bool circular);
void ApplyScaleTypeToControls(const ScaleTypeControls& c, ToolbarState& tb2, ContextMenuState& m);

} // namespace TrendMenus
