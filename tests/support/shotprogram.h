#pragma once
// The start of the programs that draw pictures for a reader to look at (not tests): the
// checkout's language table read in English (US), and the program's working folders in a
// scratch folder of the run's own (its language folder the checkout's). Their targets define
// TERVO_SOURCE_DIR as the checkout.
#include "common/globals.h"
#include "common/language.h"

#include <QDir>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ShotProgram {
public:
    ShotProgram()
    {
        TrMdiForm::Load(QStringLiteral(TERVO_SOURCE_DIR "/lang"), QLocale(QStringLiteral("en_US")));
        for (const char* sub : {"TrndSet", "TrndZip", "WK"})
            QDir(scratch_.path()).mkpath(QLatin1String(sub));
        G.AppFolders = {QStringLiteral(TERVO_SOURCE_DIR "/lang/"), scratch_.path() + "/TrndSet/",
                        scratch_.path() + "/TrndZip/", scratch_.path() + "/WK/", scratch_.path() + "/"};
    }
    // A path in the scratch folder.
    QString filePath(const QString& name) const { return scratch_.filePath(name); }

private:
    QTemporaryDir scratch_;
};

} // namespace testsupport
