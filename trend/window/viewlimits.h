#pragma once
// What a saved view may hold, judged by its own counts: the records and pens its per-window
// record (TrndParaSet.sys) declares must lie within what a window holds, and every other member
// within the bytes a view of those counts can need. A save judges the members it made by this
// rule before it writes them, an open judges the sizes the bundle declares by it before it
// inflates any of them, so every view the program writes opens again and a bundle that declares
// more than its counts allow costs nothing to refuse.
#include "trend/window/trendparams.h"

#include <QString>
#include <cstdint>
#include <map>

namespace ScrollTM {

struct ViewCounts {
    int64_t Records = 0; // the window's records
    int64_t Pens = 0;    // its pens: the series of the trend chart, the rows of the readout
    int64_t Columns = 0; // the channels of the data grid (the loaded file's)

    static ViewCounts of(const TrendParameterRecord& p);
    // The most values (records times pens or channels) the view holds.
    int64_t Values() const;
};

// The counts any view may declare at most: the window's load limits (fewer than 3,600,000
// records, 36,000,000 values) and its 372 pens.
ViewCounts LargestViewCounts();

// Within what a window holds: fewer than 3,600,000 records, at most 372 pens and at most
// 36,000,000 values (records times pens, and records times the grid's channels).
bool ViewCountsHeld(const ViewCounts& n);

// The most bytes member `name` may hold in a view of counts `n` (0 for a name that is none of
// the view's). The records take their own sizes; the charts, the grids and the circular values
// what the writers make of so many records and pens.
int64_t ViewMemberAllowance(const QString& name, const ViewCounts& n);

// The first member (by name) whose size goes beyond its allowance; empty when all hold.
QString ViewMemberBeyondAllowance(const ViewCounts& n, const std::map<QString, int64_t>& sizes);

} // namespace ScrollTM
