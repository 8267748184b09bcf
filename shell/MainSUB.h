#pragma once
// Start-up of the analysis program.

namespace MainSUB {

// The program's entry point after the application object exists. Returns true when the event
// loop should run (a first start), false when the process should end now (a second start or
// a start-up failure).
bool Main();

} // namespace MainSUB
