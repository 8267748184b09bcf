// The scale axis dialog's record of an axis and its restore, its entry check, and the mouse maps
// of the chart action tool, on charts without widgets.
#include "dialogs/appearance/axisstyle.h"

#include <gtest/gtest.h>

namespace {

using axisstyle::AxisEntries;
using chart::AxisId;

// One row of the check table. A text of 0 means the entries are accepted, another value is the
// number of the message the check must return, and what names the row when it fails.
struct CheckCase {
    const char* what;
    AxisEntries e;
    int text;
};

TEST(AxisEntries, TheCheckNamesTheFirstFaultAndLetsGoodEntriesThrough)
{
    // Builds entries that pass unless the limits are wrong. The maximum comes first, so fixed(0,
    // 100) is a reversed range. Each case below changes a few fields of such a record, which ties
    // the returned number to that change.
    auto fixed = [](double mx, double mn) {
        AxisEntries e;
        e.rangeItem = 0;
        e.maximum = mx;
        e.minimum = mn;
        e.labelSpacing = 10;
        e.tickSpacing = 2;
        return e;
    };
    // With an automatic range the typed maximum is not used, yet a missing one still gives 557.
    // Only the comparison of the two limits is dropped, as the next case shows.
    AxisEntries automaticBadMax = fixed(100, 0);
    automaticBadMax.rangeItem = 1;
    automaticBadMax.maximum.reset();
    AxisEntries automaticReversedLimits = fixed(0, 100);
    automaticReversedLimits.rangeItem = 1;
    AxisEntries noTick = fixed(100, 0);
    noTick.tickSpacing.reset();
    AxisEntries zeroLabel = fixed(100, 0);
    zeroLabel.labelSpacing = 0;
    AxisEntries negativeTick = fixed(100, 0);
    negativeTick.tickSpacing = -1;
    // Two faults at once: no label spacing (557) and a maximum of 0 under a minimum of 100 (567).
    // The expected 557 fixes the order of the checks.
    AxisEntries badNumberAndBadRange = fixed(0, 100);
    badNumberAndBadRange.labelSpacing.reset();
    // A logarithmic axis cannot start at 0, so a fixed minimum of 0 gives the same 567 as reversed
    // limits. A minimum of 1 passes, and so does 0 when the range is automatic.
    AxisEntries logAtZero = fixed(100, 0);
    logAtZero.logarithmic = true;
    AxisEntries logAbove = fixed(1000, 1);
    logAbove.logarithmic = true;
    AxisEntries logAutomatic = fixed(100, 0);
    logAutomatic.logarithmic = true;
    logAutomatic.rangeItem = 1;
    // Spacings typed (fixed): at most kMostAxisLabels steps over the range the axis shows.
    auto spaced = [&](AxisEntries e, double label, double tick) {
        // The record is a copy, so one base can serve several rows.
        e.spacingItem = 0;
        e.labelSpacing = label;
        e.tickSpacing = tick;
        return e;
    };
    // The typed limits span 100 and the automatic range 1000. A spacing of 2 makes 50 steps over
    // the first but 500 over the second, so the refusal shows which span is counted.
    AxisEntries automaticSpan = fixed(100, 0);
    automaticSpan.rangeItem = 1;
    automaticSpan.automaticSpan = 1000;
    // On a linear axis 999 / 0.001 would be 999000 steps, far too many. The same spacings pass
    // here because of the logarithmic flag.
    AxisEntries logSpaced = spaced(fixed(1000, 1), 0.001, 0.001);
    logSpaced.logarithmic = true;
    // 100 / 0.25 = 400 steps pass and 100 / 0.2 = 500 do not, for labels and ticks separately. In
    // the widest range 1E+308 - (-1E+308) overflows a double, while 1.7E+308 - 0 still fits.
    const CheckCase cases[] = {
        {"fixed spacing, 400 labels", spaced(fixed(100, 0), 0.25, 0.25), 0},
        {"fixed spacing, 500 labels", spaced(fixed(100, 0), 0.2, 10), axisstyle::kSpacingTooSmallText},
        {"fixed spacing, 500 ticks", spaced(fixed(100, 0), 10, 0.2), axisstyle::kSpacingTooSmallText},
        {"fixed spacing 1E-300", spaced(fixed(100, 0), 1e-300, 10), axisstyle::kSpacingTooSmallText},
        {"automatic spacing ignores the typed ones", [&] { AxisEntries e = spaced(fixed(100, 0), 0.01, 0.01); e.spacingItem = 1; return e; }(), 0},
        {"automatic range, 400 labels of its span", spaced(automaticSpan, 2.5, 2.5), 0},
        {"automatic range, 500 labels of its span", spaced(automaticSpan, 2, 2), axisstyle::kSpacingTooSmallText},
        {"logarithmic: labelled at the powers of ten", logSpaced, 0},
        {"range -1E+308 to 1E+308", spaced(fixed(1e308, -1e308), 1e307, 1e307), axisstyle::kRangeTooWideText},
        {"range 0 to 1.7E+308", spaced(fixed(1.7e308, 0), 1e307, 1e307), 0},
        {"fixed, min below max", fixed(100, 0), 0},
        {"fixed, equal limits", fixed(50, 50), 567},
        {"fixed, reversed limits", fixed(0, 100), 567},
        {"automatic range, non-numeric maximum", automaticBadMax, 557},
        {"automatic range ignores the limits' order", automaticReversedLimits, 0},
        {"tick spacing missing", noTick, 557},
        {"label spacing 0", zeroLabel, 557},
        {"tick spacing below 0", negativeTick, 557},
        {"557 comes before 567", badNumberAndBadRange, 557},
        {"logarithmic, fixed minimum 0", logAtZero, 567},
        {"logarithmic, fixed minimum 1", logAbove, 0},
        {"logarithmic, automatic range", logAutomatic, 0},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(axisstyle::CheckAxisEntries(c.e), c.text) << c.what;
}

TEST(AxisRecord, RestorePutsBackFlagsLimitsSpacingsAndTheirAutomaticFlags)
{
    chart::Chart2D c;
    c.setSeriesCount(3); // one channel and the two marker lines
    c.series(1).setPointCount(3);
    for (int p = 1; p <= 3; ++p) {
        c.setX(1, p, p);
        c.setY(1, p, 10 * p);
    }
    for (int s : {2, 3}) {
        c.series(s).setPointCount(2);
        c.setX(s, 1, 1.5);
        c.setX(s, 2, 1.5);
    }
    chart::ChartAxis& y = c.axis(AxisId::Y);
    y.setMin(5);
    y.setMax(50);
    // Labels automatic and ticks fixed is a mix that the one numberingMethod value cannot express,
    // so the record has to keep a flag for each spacing.
    y.setLabelSpacingAutomatic(true);
    y.setTickSpacing(2.5);
    // The record holds whole degrees: 44.6 is read as 45, and the restore writes 45, not 44.6.
    y.setLabelRotation(44.6);
    y.setOrigin(3);
    y.setReversed(true);
    const axisstyle::SavedAxis s = axisstyle::ReadChartAxis(y, 4, 0);
    EXPECT_EQ(s.maximum, 50);
    EXPECT_EQ(s.minimum, 5);
    EXPECT_EQ(s.automaticRange, 0);
    EXPECT_EQ(s.numberingMethod, 0); // one spacing fixed: the method is fixed
    EXPECT_EQ(s.angle, 45);
    EXPECT_EQ(s.origin, 3);
    EXPECT_EQ(s.reversed, -1);
    EXPECT_EQ(s.yChannel, 4);

    // Every setting checked after the restore is first moved away from its saved value, so a
    // setting the restore forgets shows up as a failure.
    y.setMinAutomatic(true);
    y.setMaxAutomatic(true);
    y.setLabelSpacing(7);
    y.setTickSpacingAutomatic(true);
    y.setReversed(false);
    y.setLogarithmic(true);
    y.setShown(false);
    y.setOrigin(1);
    y.setFormatKind(9);
    y.setLabelRotation(0);
    axisstyle::RestoreAxisSettings(y, s);
    // Value and automatic flag are compared together: a restored 5 that stayed automatic would
    // fail.
    EXPECT_EQ(y.storedMin(), (chart::AutoValue{5, false}));
    EXPECT_EQ(y.storedMax(), (chart::AutoValue{50, false}));
    EXPECT_TRUE(y.labelSpacingAutomatic());
    EXPECT_EQ(y.storedTickSpacing(), (chart::AutoValue{2.5, false}));
    EXPECT_TRUE(y.isReversed());
    EXPECT_FALSE(y.isLogarithmic());
    EXPECT_TRUE(y.isShown());
    EXPECT_EQ(y.origin(), 3);
    EXPECT_EQ(y.formatKind(), 1);
    EXPECT_EQ(y.labelRotation(), 45);

    // The saved limits become the ends of both marker lines: point 1 gets the minimum 5, point 2
    // the maximum 50.
    axisstyle::RestoreMarkerLines(c, 1, s);
    for (int line : {2, 3}) {
        EXPECT_EQ(c.y(line, 1), 5);
        EXPECT_EQ(c.y(line, 2), 50);
        EXPECT_EQ(c.x(line, 1), 1.5); // X stays outside the circular display
    }
    // In the polar display point 1 also takes the minimum as its X, so 1.5 becomes 5, while point
    // 2 keeps 1.5.
    c.setChartType(chart::Polar);
    axisstyle::RestoreMarkerLines(c, 1, s);
    EXPECT_EQ(c.x(2, 1), 5);
    EXPECT_EQ(c.y(2, 1), 5);
    EXPECT_EQ(c.x(2, 2), 1.5);
    EXPECT_EQ(c.y(2, 2), 50);
}

TEST(ActionMaps, EachOptionInstallsItsMapsInOrder)
{
    using chart::ActionMap;
    using V = std::vector<ActionMap>;
    // Option 0, like the unknown option 5 at the end, installs no maps.
    EXPECT_EQ(axisstyle::ActionMapsFor(0, false), V{});
    // Options 1, 2 and 4 share their first and last map and differ in the last number of the
    // middle one: 5, 4 and 3. Comparing whole vectors checks the order too.
    EXPECT_EQ(axisstyle::ActionMapsFor(1, false), (V{{0x201, 0, 0, 1}, {0x200, 1, 0, 5}, {0x202, 0, 0, 2}}));
    EXPECT_EQ(axisstyle::ActionMapsFor(2, false), (V{{0x201, 0, 0, 1}, {0x200, 1, 0, 4}, {0x202, 0, 0, 2}}));
    EXPECT_EQ(axisstyle::ActionMapsFor(3, false),
              (V{{0x201, 0, 0, 6}, {0x200, 1, 0, 7}, {0x100, 1, 27, 9}, {0x202, 0, 0, 12}}));
    // The second argument changes just the closing map of option 3, from 12 to 8.
    EXPECT_EQ(axisstyle::ActionMapsFor(3, true),
              (V{{0x201, 0, 0, 6}, {0x200, 1, 0, 7}, {0x100, 1, 27, 9}, {0x202, 0, 0, 8}}));
    EXPECT_EQ(axisstyle::ActionMapsFor(4, true), (V{{0x201, 0, 0, 1}, {0x200, 1, 0, 3}, {0x202, 0, 0, 2}}));
    EXPECT_EQ(axisstyle::ActionMapsFor(5, false), V{});
}

} // namespace
