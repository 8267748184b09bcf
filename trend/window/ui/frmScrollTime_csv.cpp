// The CSV loader in the trend window: runs the load of one CSV data file
// (recorder/loaders/csvload) inside the load frame, asks before cutting to 128 channels, reports
// failures with the file's name and the reason, and finishes through the steps every list load
// shares.
#include "trend/window/ui/csvloader.h"

#include "recorder/csv/clsCSV.h"
#include "recorder/loaders/csvload.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/loadframe.h"
#include "trend/window/ui/trendcontrols.h"

#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <array>
#include <exception>
#include <memory>

namespace ScrollTM {

namespace {

// One reader a window, kept from its first CSV load on.
clsCSV& readerOf(int w)
{
    // The array has 11 places and at() checks the index, so a window number outside 0..10 throws
    // instead of reaching past the end.
    static std::array<std::unique_ptr<clsCSV>, 11> readers;
    auto& r = readers.at(size_t(w));
    if (!r)
        r = std::make_unique<clsCSV>();
    return *r;
}

// Casting a missing or different window gives null, so the load goes on without a progress bar.
// The percentage is cut, not rounded: 99.9 shows as 99.
void setProgress(int w, double percent)
{
    if (auto* s = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(w)].data()))
        if (s->ProgressBar1)
            s->ProgressBar1->setValue(int(percent));
}

void addMarkerRow(const QString& moment, int msec, const QString& text, int kind)
{
    // Marker rows are counted from 1, and the new one goes right below the last row with data:
    // with 4 rows filled it is row 5. The table's limit is raised before the cells are written.
    TextTable& t = TrMdiForm::MessageSet();
    const int row = t.DataRowCount() + 1;
    if (row >= t.MaxRows())
        t.SetMaxRows(row);
    t.SetText(1, row, moment);
    t.SetText(2, row, QString::number(msec));
    t.SetText(3, row, text);
    t.SetText(4, row, QString::number(kind));
}

QString failureText(const recorder::CsvLoadResult& r, const QString& file)
{
    QString t = etc::GetMessageText(r.Message) + u'\n' + QFileInfo(file).fileName();
    if (r.Reason) {
        t += u'\n' + etc::GetMessageText(r.Reason);
        if (r.Line > 0)
            t += QStringLiteral(" (%1)").arg(r.Line);
    }
    return t;
}

void loadCsv(frmScrollTime& f, const QString& file)
{
    // The number is kept apart from the window because the clean-up by number must still work
    // after the window itself has gone.
    const int w = f.WindowNo();
    TrendWindowData& d = f.Data();
    QPointer<frmScrollTime> window(&f);
    LoadFrame frame(f);
    if (frame.Abandoned())
        return;

    const QString caption = QFileInfo(file).fileName();
    G.Windows[w].WindowFileName = caption;
    f.SetCaption(caption);

    // One time base serves the whole load: it starts from the window's values, goes to the reader
    // through the target, and is then handed to FinishListLoad.
    etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};
    recorder::CsvLoadTarget target{d.vaSpread1, d.ChannelTable, d.QnScaleTable, d.PenSettings.ScaleFields(), tb};
    recorder::CsvLoadHooks hooks;
    // Only a clear Yes agrees to the cut; every other answer counts as No. The lambda holds the
    // guarded pointer, not the reference, since the window may close before the question is asked.
    hooks.AskChannelCut = [caption, window](int) {
        const QString text = etc::GetMessageText(recorder::csvtext::kTooManyChannels) + u'\n' + caption
                             + QStringLiteral("\n\n") + etc::GetMessageText(recorder::csvtext::kCutQuestion);
        return ScrollTM::WorkMessage(window.data(), Message::MsgQuestionYesNo, text) == Message::IdYes;
    };
    // The frame is captured by reference, so these hooks must not outlive this function.
    hooks.Poll = [&frame] { return frame.Poll(true) == -1; };
    hooks.Progress = [w](double p) { setProgress(w, p); };
    hooks.ResetMarkers = [] { ResetMarkerRows(); };
    hooks.AddMarker = addMarkerRow;

    recorder::CsvLoadResult r;
    // A failure while reading is turned into a result here, so that the reader is still closed and
    // the window still checked below. Left to the outer handler, it would skip both.
    try {
        r = recorder::LoadCsvFile(readerOf(w), file, target, hooks);
    } catch (const std::exception&) {
        r = recorder::CsvLoadResult();
        r.Message = recorder::csvtext::kReadFailed;
    }
    // The reader stays alive between loads, so its file has to be closed by hand, whatever the
    // outcome and before the first return.
    readerOf(w).FileCloseCSV();
    // From here on f and d may refer to a destroyed window; only the number may be used.
    if (!window) {
        ForgetLoadedData(w);
        return;
    }
    switch (r.End) {
    case recorder::CsvLoadEnd::Cancelled:
        ForgetLoadedData(w); // the poll has given the frame back and emptied the window
        return;
    // Declined follows from the user's own answer, so no failure text goes along, unlike the case
    // below.
    case recorder::CsvLoadEnd::Declined:
        EndEmptyLoad(f, frame, QString());
        return;
    case recorder::CsvLoadEnd::Failed:
        EndEmptyLoad(f, frame, failureText(r, file));
        return;
    case recorder::CsvLoadEnd::Loaded:
        break;
    }

    d.BinaryLoad.MarkStrokes.Reset(); // CSV files carry no event strokes
    // Set only past the switch: a cancelled, declined or failed load does not change the type
    // here.
    d.FileListType = 5;
    // The result is put into the form of the binary loaders so that the shared last steps can take
    // it. Read and displayed counts are equal here: 5000 records of 12 channels give 5000 twice
    // and 12 twice.
    recorder::BinaryLoadResult done;
    done.End = recorder::BinaryLoadEnd::Loaded;
    done.RecordCount = done.DisplayRecordCount = r.RecordCount;
    done.ChannelCount = done.SourceChannelCount = r.ChannelCount;
    done.ScrollScale = r.ScrollScale;
    done.FilesLoaded = 1;
    FinishListLoad(f, frame, done, tb, caption);
}

} // namespace

void LoadFileDataCsv(frmScrollTime& f, const QString& file)
{
    // Nothing may leave a command handler: any failure ends as an empty window.
    QPointer<frmScrollTime> window(&f);
    // Reading errors are already handled inside loadCsv; what arrives here comes from the steps
    // around it, such as the load frame or FinishListLoad.
    try {
        loadCsv(f, file);
    } catch (const std::exception&) {
        if (!window)
            return;
        ScrollTM::WorkMessage(window.data(), Message::MsgError,
                              etc::GetMessageText(recorder::csvtext::kReadFailed) + u'\n' + QFileInfo(file).fileName());
        etc::ResetTrendWindow(f);
        ForgetLoadedData(f.WindowNo());
    }
}

void InstallCsvLoader()
{
    // The window is looked up by number at each call, so a request for a window that no longer
    // exists does nothing.
    TrendLoaders::Loaders().LoadFileDataCsv = [](int w, const QString& file) {
        if (frmScrollTime* f = TrendWindows(w))
            LoadFileDataCsv(*f, file);
    };
}

} // namespace ScrollTM
