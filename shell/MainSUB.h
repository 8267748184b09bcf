#pragma once
// Start-up of the analysis program.

namespace MainSUB {

// The program's entry point after the application object exists. Returns true when the event
// loop should run (a first start), false when the process should end now (a second start or
// a start-up failure).
bool Main();

// Hands the language column, the language table and the user's locale values (decimal, time and
// date separators, date order) to the recorder decoders and loaders. Start-up runs it as soon as
// the language table is read, before any file is looked at.
void ApplyRecorderEnvironment();

} // namespace MainSUB
