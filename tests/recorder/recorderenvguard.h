/*
 * When the guard leaves scope, it sets the decoders' shared language, lookups and locale to fixed
 * defaults, not to the values found before.
 */
#pragma once
// Restores the recorder decoders' surroundings after a test changes them.
#include "recorder/decoder/recordermask.h"
#include "recorder/recorderenv.h"

#include <QString>

struct RecorderEnvGuard {
    RecorderEnvGuard() = default;
    ~RecorderEnvGuard()
    {
        recorder::setLangIndex(1);
        recorder::setLangCellReader({});
        recorder::setProgramFolderLookup({});
        recorder::setLocale({});
        RecorderMask::reloadMaskMultiplier();
    }
    void programFolder(const QString& dir)
    {
        recorder::setProgramFolderLookup([dir] { return dir; });
        // Must follow the lookup change, or the multiplier would still reflect the old folder.
        RecorderMask::reloadMaskMultiplier();
    }
};
