// The program as it starts, for benchmarks that drive its windows: working folders in a
// temporary folder, the language table beside the program, the program's hooks registered, and
// every modal dialog answered at once (a message box's text printed).
#pragma once

#include "platform/ui/dialogs.h"
#include "tests/gen/ztfgen.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class BenchProgram {
public:
    BenchProgram(); // after the QApplication
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir tmp_;
    QDir dir_;
    platform::ScopedModalHandler answer_;
};

// A file of the generated files' shape: a sine a channel, every 97th sample a status, every
// 50th record an alarm; `interval` in tenths of a second.
gen::ZtfPlan benchSinePlan(int channels, int records, int interval);
