#pragma once
// The grids the printing tests and benchmarks print, laid out as the lists lay them out.
#include "printing/printgridsource.h"

namespace testsupport {

// A grid of `cols` columns after the row-number column and `rows` rows: the row numbers
// `numberWidth` twips wide, column 1 frozen and `frozenWidth` wide, the others `width` each.
inline TableGridSource frozenGrid(int cols, int rows, double numberWidth, double frozenWidth, double width)
{
    TableGridSource g(cols, rows);
    g.colsFrozen = 1;
    g.SetColWidth(0, numberWidth);
    g.SetColWidth(1, frozenWidth);
    for (int c = 2; c <= cols; ++c)
        g.SetColWidth(c, width);
    return g;
}

} // namespace testsupport
