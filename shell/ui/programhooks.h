#pragma once
// The one place where the program wires its layers together at start-up: every hook through
// which a lower library calls upward (a trend window asks the main window for its pending
// files, the time axis asks the chart set-up for a zoom level's Y range, ...) is set here.
// main() runs it before anything opens; tests run the same function to see the real wiring.

namespace MainSUB {

void RegisterProgramHooks();

} // namespace MainSUB
