// The program as it starts, for benchmarks that drive its windows: working folders in a
// temporary folder, the language table beside the program, the program's hooks registered, and
// every modal dialog answered at once (a message box's text printed).
#pragma once

#include "platform/ui/dialogs.h"
#include "tests/gen/ztfgen.h"

#include <QApplication>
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

// A benchmark's application, offscreen unless QT_QPA_PLATFORM names a platform, with the
// program's start (BenchProgram).
class BenchProgramApp {
public:
    BenchProgramApp(int& argc, char** argv) : app_(platform(argc), argv) {}
    QString path(const QString& name) const { return program_.path(name); }

private:
    static int& platform(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    QApplication app_;
    BenchProgram program_;
};

// A file of the generated files' shape: a sine a channel, every 97th sample a status, every
// 50th record an alarm; `interval` in tenths of a second.
gen::ZtfPlan benchSinePlan(int channels, int records, int interval);
