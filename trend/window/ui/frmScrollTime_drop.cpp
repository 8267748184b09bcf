// Files dropped on a trend window: a saved view dropped alone opens into the window as the open
// command opens one; the masked ZTF files among them become the window's file list, one loaded
// at once, several through the open command. Only the header bytes of each file are read.
#include "trend/window/ui/frmScrollTime.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/openfiles.h"
#include "common/ui/messagebox.h"
#include "platform/files.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/viewfile.h"
#include "recorder/recorderenv.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/toolwindows.h"
#include "recorder/detect/filedetect.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

constexpr int kNotDataFileText = 553;
constexpr int kNoFileText = 561;
constexpr int kIntervalDiffersText = 556;
constexpr int kTitleText = 217;
constexpr int kNotRegularFilesText = 3221;
constexpr int kMaxExamined = 1000;
constexpr int16_t kViewFileType = 1;

struct Taken {
    QString path;
    int64_t start = 0;
    int16_t msec = 0;
};

} // namespace

bool frmScrollTime::FileDragDropVDP(const QStringList& dropped, int16_t& accepted)
{
    const int w = windowNo_;
    TrendWindowData& d = Data();
    const QString notData = etc::GetMessageText(kNotDataFileText);
    const QString title = Common::GetLangText(kTitleText);
    accepted = 0;
    d.LoadRefused = 0;
    // A saved view dropped alone opens as the open command opens one, whatever its name.
    if (dropped.size() == 1 && recorder::IsSavedView(dropped.first())) {
        const QString& path = dropped.first();
        G.OpenFileNames = QStringList{path};
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileCount = 1;
        G.OpenFileType = kViewFileType;
        G.OpenFileInterval = 0;
        const ScrollTM::LoadTurn turn(w);
        OpenListedView(QFileInfo(path).fileName());
        return false;
    }
    const WindowFileList kept{d.FileListNames, d.FileListStarts, d.FileListStartMsecs, d.FileListCount,
                              d.FileListType};
    d.DropHandedToOpen = 0;
    G.Windows[w].JoinedFiles.Clear();

    // Masked ZTF files among the first 1000 paths, read as far as their headers.
    clsVDP reader;
    std::vector<Taken> taken;
    QStringList otherInterval;
    QStringList notRegular; // named pipes, devices, sockets: never opened (a pipe would wait)
    int32_t interval = 0;
    const int examined = int(std::min<qsizetype>(dropped.size(), kMaxExamined));
    for (int i = 0; i < examined; ++i) {
        const QString& path = dropped[i];
        if (platform::isSpecialFile(path)) {
            notRegular << QDir::toNativeSeparators(path);
            continue;
        }
        if (etc::FileExtension3(path) != QLatin1String("ZTF") || !recorder::RecorderImage::FileHeadCheck(path, 0))
            continue;
        int64_t start = 0;
        int16_t msec = 0;
        int32_t iv = 0, count = 0;
        try {
            if (!reader.LoadSummaryHeader(path))
                continue; // vanished, unreadable or shorter than its header: not usable
            reader.SelectFileSetGet(path, start, msec, iv, count);
        } catch (const std::exception&) {
            continue;
        }
        if (taken.empty()) {
            interval = iv;
        } else if (iv != interval) {
            otherInterval << QFileInfo(path).fileName();
            continue;
        }
        try {
            reader.SetFileInfo(int32_t(taken.size() + 1));
            reader.SelectFileSetGetStr(int32_t(taken.size()), path);
        } catch (const std::exception&) {
            continue;
        }
        taken.push_back({path, start, msec});
    }
    // Each message waits for the user: the program may end meanwhile, and the drop with it.
    QPointer<frmScrollTime> self(this);
    if (!notRegular.isEmpty())
        Message::ShowMessage(Message::MsgWarning,
                             Common::GetLangText(kNotRegularFilesText) + u'\n' + notRegular.join(u'\n'), title);
    if (!self || Going())
        return false;
    if (taken.empty()) {
        if (notRegular.size() < examined)
            Message::ShowMessage(Message::MsgWarning, notData, title);
        return false;
    }
    if (!otherInterval.isEmpty())
        Message::ShowMessage(Message::MsgWarning,
                             etc::GetMessageText(kIntervalDiffersText) + u'\n' + otherInterval.join(u'\n'), title);
    if (!self || Going())
        return false;

    G.OpenFileNames.clear();
    G.OpenFileStarts.clear();
    G.OpenFileStartMsecs.clear();
    for (const Taken& t : taken) {
        G.OpenFileNames << t.path;
        G.OpenFileStarts.push_back(t.start);
        G.OpenFileStartMsecs.push_back(t.msec);
    }
    G.OpenFileCount = int32_t(taken.size());
    G.OpenFileType = -1;
    G.OpenFileInterval = interval;
    TakeOpenFileList();

    if (taken.size() > 1) {
        ExecFileCommand(2);
        if (!self || Going())
            return false;
        d.DropHandedToOpen = -1;
        if (G.OpenFileCount == 0) {
            d.FileListNames = kept.FileListNames;
            d.FileListStarts = kept.FileListStarts;
            d.FileListStartMsecs = kept.FileListStartMsecs;
            d.FileListCount = kept.FileListCount;
            d.FileListType = kept.FileListType;
        }
    }
    if (d.LoadRefused == -1)
        return false;
    if (G.OpenFileCount != 0) {
        accepted = -1;
        return true;
    }
    Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(kNoFileText), title);
    return false;
}
