// A few worker threads kept for the chart's drawing: starting threads for every paint costs
// more than the work they share on a dense chart.
#pragma once

#include <functional>

namespace chart {

// Runs work(0) .. work(n - 1) on up to `threads` threads, the caller's among them, and returns
// when all are done. A call made while another runs works alone.
void parallelFor(int n, int threads, const std::function<void(int)>& work);

// The threads a paint shares its work out to: up to four, no more than the machine has.
int drawingThreads();
// The threads a one-off pass over a file's channels (their envelopes and statistics at a load)
// shares its work out to: as many as the machine has.
int computeThreads();

} // namespace chart
