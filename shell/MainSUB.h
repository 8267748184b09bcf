#pragma once
// Start-up of the analysis program.
#include <QByteArray>
#include <QList>

namespace MainSUB {

// The program's entry point after the application object exists. Returns true when the event
// loop should run (a first start), false when the process should end now (a second start or
// a start-up failure).
bool Main();
// The file arguments as the system gave them (the program's own name left out), for names that
// are not UTF-8; without them Main takes the application's decoded arguments.
void SetRawArguments(const QList<QByteArray>& args);

// Hands the language column, the language table and the user's locale values (decimal, time and
// date separators, date order) to the recorder decoders and loaders. Start-up runs it as soon as
// the language table is read, before any file is looked at.
void ApplyRecorderEnvironment();

} // namespace MainSUB
