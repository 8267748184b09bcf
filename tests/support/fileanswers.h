#pragma once
// The program's file questions and the desktop's opener answered by the test: each question's
// filter kept and answered with `answer` (nothing when it is empty), each path the desktop was
// asked to open kept.
#include "platform/ui/dialogs.h"
#include "platform/seams.h"

#include <QString>
#include <QStringList>

namespace testsupport {

struct FileAnswers {
    QStringList requests, opened;
    QString answer;
    // Installs both answers (after the program's own start-up, which installs the real ones).
    void answerFileQuestions()
    {
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            requests << r.filter;
            return answer.isEmpty() ? QStringList{} : QStringList{answer};
        });
        platform::setDesktopOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    // Gives both back.
    static void releaseFileQuestions()
    {
        platform::setFileDialogHandler({});
        platform::setDesktopOpener({});
    }
};

} // namespace testsupport
