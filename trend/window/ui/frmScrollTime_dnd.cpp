// The DND loader in the trend window: runs the load of the window's DND file list
// (recorder/loaders/dndload) inside the load frame, reports failures with the file's name and
// the reason, and finishes through the steps every list load shares.
#include "trend/window/ui/dndloader.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "recorder/loaders/dndload.h"
#include "recorder/recorderenv.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/loadframe.h"
#include "trend/window/ui/trendcontrols.h"
#include "recorder/detect/filedetect.h"

#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <exception>

namespace ScrollTM {

namespace {

using recorder::BinaryLoadEnd;
using recorder::BinaryLoadResult;

constexpr int kDndFileType = 6;

void setProgress(int w, double percent)
{
    if (auto* s = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(w)].data()))
        if (s->ProgressBar1)
            s->ProgressBar1->setValue(int(percent));
}

QString failureText(const BinaryLoadResult& r)
{
    QString t = etc::GetMessageText(r.Message);
    if (!r.FileName.isEmpty())
        t += u'\n' + QFileInfo(r.FileName).fileName();
    if (r.Reason)
        t += u'\n' + etc::GetMessageText(r.Reason);
    return t;
}

void loadDnd(frmScrollTime& f)
{
    const int w = f.WindowNo();
    TrendWindowData& d = f.Data();
    const QStringList files = d.FileListNames.mid(0, std::max(d.FileListCount, 0));
    if (files.isEmpty() || etc::FileExtension3(files.first()) == u"VDB")
        return;
    d.FileListType = kDndFileType;

    QPointer<frmScrollTime> window(&f);
    LoadFrame frame(f);
    if (frame.Abandoned())
        return;
    // DND files carry no markers or event strokes: nothing of an earlier load may stay.
    ResetMarkerRows();
    d.BinaryLoad.MarkStrokes.Reset();

    // The load's files give every channel's value kind anew: none stays from an earlier load.
    d.PenSettings.ValueKind.fill(0);
    etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};
    QString caption = G.Windows[w].WindowFileName;
    recorder::BinaryLoadTarget target{d.vaSpread1, d.ChannelTable, d.QnScaleTable, d.PenSettings.ScaleFields(),
                                      d.BinaryLoad.MarkStrokes, tb, d.BinaryLoad.FileMagic, caption};
    recorder::BinaryLoadHooks hooks;
    hooks.Poll = [&frame] { return frame.Poll() == -1; };
    hooks.Progress = [w](double p) { setProgress(w, p); };

    BinaryLoadResult r;
    try {
        r = recorder::LoadDndFiles(files, target, hooks);
    } catch (const std::exception&) {
        r = BinaryLoadResult();
        r.Message = recorder::binarytext::kError;
    }
    if (!window) {
        ForgetLoadedData(w);
        return;
    }
    switch (r.End) {
    case BinaryLoadEnd::Cancelled:
        EndEmptyLoad(f, frame, QString()); // the poll has given the frame back
        return;
    case BinaryLoadEnd::Failed:
        EndEmptyLoad(f, frame, failureText(r));
        return;
    case BinaryLoadEnd::Loaded:
        break;
    case BinaryLoadEnd::SavedView:
    case BinaryLoadEnd::ToZtfLoader:
    case BinaryLoadEnd::ToDndLoader:
        EndEmptyLoad(f, frame, QString());
        return;
    }

    FinishListLoad(f, frame, r, tb, caption);
    // Only after a load that reached the chart: the file's channels after the 128th are not shown.
    // The file whose channels set the window's is named.
    if (window && r.ChannelLimit && d.RecordCount > 0)
        ScrollTM::WorkMessage(window.data(), Message::MsgInformation,
                              etc::GetMessageText(recorder::dndtext::kLimit) + u'\n' + QFileInfo(files.first()).fileName());
}

} // namespace

void LoadDndFiles(frmScrollTime& f)
{
    // Nothing may leave a command handler: any failure ends as an empty window.
    QPointer<frmScrollTime> window(&f);
    try {
        loadDnd(f);
    } catch (const std::exception&) {
        if (!window)
            return;
        ScrollTM::WorkMessage(window.data(), Message::MsgError, etc::GetMessageText(recorder::binarytext::kError));
        etc::ResetTrendWindow(f);
        ForgetLoadedData(f.WindowNo());
    }
}

void InstallDndLoader()
{
    TrendLoaders::Loaders().LoadDndFiles = [](int w) {
        if (frmScrollTime* f = TrendWindows(w))
            LoadDndFiles(*f);
    };
}

} // namespace ScrollTM
