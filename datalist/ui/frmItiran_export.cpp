// frmItiran: the text export of the rows the list shows, and the input both exports share.
#include "datalist/ui/frmItiran.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/commentrows.h"
#include "trend/window/trendwindowdata.h"


void frmItiran::ExportListText()
{
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    TopmostOnActivate = 0;
    const int kind = datalist::ExportKindOfPath(path);
    int16_t ok = 0;
    writeError_.clear();
    bool going = false;
    {
        // Held from the busy window's first pump to its last: the program's end meanwhile stops
        // the rows at the next pump (the file that stood there stays) and nothing is shown; a
        // close of the list is carried out once the export has ended.
        const ListWork work(*this);
        if (kind != 0 && !work.Going()) {
            const TrendWindowHold hold(TrendWindow());
            // The busy window stands on the list, whichever window the desktop gives the focus back to.
            const platform::AskingWindow asking(this);
            etc::ShowBusyWindow(-1, ListWindowNo, -1, 0);
            ok = WriteListText(kind, path);
            etc::ShowBusyWindow(0, ListWindowNo, 0, 0);
        }
        going = work.Going();
    }
    if (going) {
        TopmostOnActivate = -1;
        return;
    }
    if (!ok) {
        Message::ShowMessageOver(this, Message::MsgWarning, Common::WriteFailedText(path, writeError_));
        TopmostOnActivate = -1;
        return;
    }
    Message::ShowMessageOver(this, Message::MsgInformation, QString());
    platform::openWithDesktop(path);
    TopmostOnActivate = -1;
}

QString frmItiran::ChooseExportFile()
{
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    r.folder = GetDefaultExportName();
    const QString txt = Common::GetLangText(275).trimmed() + QStringLiteral(" (*.txt)");
    if (DecimalSepCode == 44)
        r.filter = txt;
    else
        r.filter = Common::GetLangText(274).trimmed() + QStringLiteral(" (*.csv);;") + txt;
    try {
        const QStringList chosen = platform::runFileDialog(this, r);
        return chosen.isEmpty() ? QString() : chosen.first();
    } catch (...) {
        return QString();
    }
}

datalist::ExportInput frmItiran::ListExportInput() const
{
    datalist::ExportInput in;
    in.source = Source();
    in.index = rowIndex_.get();
    in.recordOffset = ListRecordOffset;
    in.skipCount = G.PrintSkipCount;
    const platform::GridModel& g = *vaSpread1->grid();
    in.timeTitle = g.text(1, 0);
    for (int c = 1; c <= in.source.ChannelCount(); ++c) {
        if (vaSpread1->ColHidden(c + 1))
            continue;
        in.channels.push_back(c);
        in.channelTitles << g.text(c + 1, 0);
    }
    // The comment block is that of the list's own window and its own file type.
    if (in.source.chart) {
        const TrendWindowData& d = TrendData(ListWindowNo);
        in.withComments = datalist::WantsCommentBlock(in.source.chart->labelCount(), d.FileListType);
        if (in.withComments)
            in.comments = commentlabels::CommentRows(*in.source.chart, in.source.TimeBase(), d.CurrentTurn);
    }
    return in;
}

int16_t frmItiran::WriteListText(int kind, const QString& path)
{
    const datalist::ExportInput in = ListExportInput();
    setProgress(0);
    platform::EventPump pump;
    writeError_.clear();
    const bool ok = datalist::WriteListFile(kind, path, in, [&](int percent) {
        setProgress(percent);
        if (pump.poll() && uikit::WindowWork::Going(this))
            throw uikit::WindowWork::Stopped();
    }, &writeError_);
    return ok ? -1 : 0;
}
