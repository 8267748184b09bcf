#include "printing/ui/frmChyouhyou.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "common/ui/workprogress.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "printing/ui/printchecks.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kCaption = 591, kPrint = 207, kCsv = 590, kClose = 18, kPageUp = 250, kPageDown = 251;
constexpr int kCsvFilter = 274;

frmChyouhyou::ListLookup& listLookup()
{
    static frmChyouhyou::ListLookup f;
    return f;
}

// The number and description of a failure, as the error boxes show them.
struct Failure {
    int number = 0;
    QString description;
};

Failure failureOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const report::ReportError& x) {
        return {x.number(), x.description()};
    } catch (const platform::PrinterError& x) {
        return {x.number(), x.description()};
    } catch (const std::out_of_range&) {
        return {9, QStringLiteral("Subscript out of range")};
    } catch (const std::bad_alloc&) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception& x) {
        return {5, QString::fromLocal8Bit(x.what())};
    } catch (...) {
        return {5, QStringLiteral("Invalid procedure call")};
    }
}

// Print time: the date in LongDateFormat and hh:nn.
QString printTimeText(const QDateTime& now)
{
    QString pattern = LongDateFormat;
    pattern.replace(QLatin1String("YYYY"), QLatin1String("yyyy"))
        .replace(QLatin1String("DD"), QLatin1String("dd"))
        .replace(QLatin1Char('/'), DateSeparator.isEmpty() ? QStringLiteral("/") : DateSeparator);
    return now.date().toString(pattern) + QLatin1Char(' ') + now.time().toString(QStringLiteral("hh")) +
           QChar(TimeSepCode ? TimeSepCode : ':') + now.time().toString(QStringLiteral("mm"));
}

} // namespace

frmChyouhyou::frmChyouhyou(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChyouhyou"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    cmdPrint = new QPushButton(this);
    cmdCsvEx = new QPushButton(this);
    cmdClose = new QPushButton(this);
    cmdPageUp = new QPushButton(this);
    cmdPageDown = new QPushButton(this);
    for (QPushButton* b : {cmdPrint, cmdCsvEx, cmdClose, cmdPageUp, cmdPageDown})
        b->setAutoDefault(false);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCsvEx->setObjectName(QStringLiteral("cmdCsvEx"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdPageUp->setObjectName(QStringLiteral("cmdPageUp"));
    cmdPageDown->setObjectName(QStringLiteral("cmdPageDown"));
    picFrame = new QScrollArea(this);
    picFrame->setObjectName(QStringLiteral("picFrame"));
    picFrame->setBackgroundRole(QPalette::Dark);
    picDraw = new QLabel;
    picDraw->setObjectName(QStringLiteral("picDraw"));
    picFrame->setWidget(picDraw);
    vsbDraw = picFrame->verticalScrollBar();
    hsbDraw = picFrame->horizontalScrollBar();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCsvEx);
    buttons->addWidget(cmdClose);
    buttons->addSpacing(24);
    buttons->addWidget(cmdPageUp);
    buttons->addWidget(cmdPageDown);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(picFrame, 1);
    resize(1100, 720);

    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCsvEx, &QPushButton::clicked, this, [this] { cmdCsvEx_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdPageUp, &QPushButton::clicked, this, [this] { cmdPageUp_Click(); });
    connect(cmdPageDown, &QPushButton::clicked, this, [this] { cmdPageDown_Click(); });
}

frmChyouhyou::~frmChyouhyou() = default;

void frmChyouhyou::reject()
{
    // A close asked while a print or an export runs (the close box, Escape, the program's end)
    // is held by the work and carried out once it has ended.
    if (uikit::WindowWork::Runs(this)) {
        close();
        return;
    }
    QDialog::reject();
}

void frmChyouhyou::SetListLookup(ListLookup lookup) { listLookup() = std::move(lookup); }

void frmChyouhyou::ShowReport(QWidget* owner)
{
    if (!etc::CheckPrinterExists())
        return;
    frmChyouhyou w(owner);
    w.Form_Load();
    platform::execModal(w);
}

QString frmChyouhyou::headerText() const
{
    return trend_ ? trend_->TrendChart().header().text() : QString();
}

QImage frmChyouhyou::SheetImage() const { return screen_ ? screen_->Picture() : QImage(); }

void frmChyouhyou::Form_Load()
{
    auto step = [this](const char* name, const QVariant& value) {
        StepName = QString::fromLatin1(name);
        StepValue = value;
    };
    // Steps whose failure the load passes over.
    auto ignored = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    try {
        step("FontSetting", objectName());
        Common::SetFormFont(this);
        step("CaptionSetting", Common::GetLangText(kCaption));
        setWindowTitle(Common::GetLangText(kCaption));
        cmdPrint->setText(Common::GetLangText(kPrint));
        cmdCsvEx->setText(Common::GetLangText(kCsv));
        cmdClose->setText(Common::GetLangText(kClose));
        cmdPageUp->setText(Common::GetLangText(kPageUp));
        cmdPageDown->setText(Common::GetLangText(kPageDown));
        step("GroupNoSetting", G.CurrentGroupNo);
        GroupNo = G.CurrentGroupNo;

        step(LangIndex == 0 ? "FontSize JP" : "FontSize EN", LangIndex == 0 ? 8.0 : 7.5);
        FontSizePt = LangIndex == 0 ? 8.0f : 7.5f;
        drawer_.FontSizePt = FontSizePt;
        PaperCode = LangIndex == 0 ? 9 : 1;
        step(LangIndex == 0 ? "PaperSizeSetting JP" : "PaperSizeSetting EN", PaperCode);
        ignored([this] { platform::CurrentPrinter().SetPaperSize(PaperCode); });
        step("PrinterOrientationSetting", 2);
        ignored([] { platform::CurrentPrinter().SetOrientation(2); });
        // The picture is the whole sheet of paper at the screen's resolution.
        step("PictureHeightSetting", QVariant());
        screen_ = platform::Printer::ForImage(PaperCode, 2, std::max(72, logicalDpiY()));
        step("PictureWidthSetting", screen_->Width());
        picDraw->setFixedSize(screen_->Picture().size());
        step("PageDownEnabled", false);
        cmdPageDown->setEnabled(false);
        step("PageUpEnabled", false);
        cmdPageUp->setEnabled(false);
        step("DateFormatSetting", QString());
        ignored([this] { PrintTime = printTimeText(platform::now()); });
        StepValue = PrintTime;

        step("NowPage=1", 1);
        CurrentPage = 1;
        step("DrawFrameSetting", QString());
        trend_ = ScrollTM::ExistingTrendWindow(GroupNo);
        drawer_.DrawSheetFrame(*screen_, false, LangIndex, headerText(), PrintTime);
        picDraw->setPixmap(QPixmap::fromImage(screen_->Picture()));

        step("MakePrintData", QString());
        if (!trend_)
            throw report::ReportError(91, QStringLiteral("Object variable or With block variable not set"));
        const chart::Chart2D& chart = trend_->TrendChart();
        const TrendWindowData& data = TrendData(GroupNo);
        std::optional<report::ReportListView> list;
        if (listLookup())
            list = listLookup()(GroupNo);
        if (!list)
            list = report::WholeWindowList(chart, data);
        source_ = std::make_unique<report::TrendReportSource>(chart, data, GroupNo, *list);
        book_ = std::make_unique<report::ReportBook>(*source_, G.PrintSkipCount,
                                                     Common::GetLangText(179).trimmed(), LongDateFormat);
        PageCount = book_->PageCount();

        step("DrawDataSetting", 1);
        drawer_.DrawSheetPage(*screen_, PageCount > 0 ? &page(1) : nullptr, 1, G.Windows[GroupNo].WindowFileName);
        picDraw->setPixmap(QPixmap::fromImage(screen_->Picture()));
        step("PageDownEnabled", true);
        cmdPageDown->setEnabled(PageCount > 1);
    } catch (...) {
        const Failure f = failureOf(std::current_exception());
        ShowLoadError(QStringLiteral("Form_Load"), f.number, f.description);
        for (QPushButton* b : {cmdPrint, cmdCsvEx, cmdPageUp, cmdPageDown})
            b->setEnabled(false);
        if (screen_)
            picDraw->setPixmap(QPixmap::fromImage(screen_->Picture()));
    }
}

void frmChyouhyou::ShowLoadError(const QString& method, int number, const QString& description)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("MethodName : ") + method + crlf + QStringLiteral("ProcessInfo : ") + StepName +
                         crlf + QStringLiteral("PropertyValue : ") + StepValue.toString() + crlf +
                         QStringLiteral("Number : ") + QString::number(number) + crlf + QStringLiteral("Description : ") +
                         description + crlf;
    Message::ShowMessage(Message::MsgWarning, text, QStringLiteral("Error"));
}

void frmChyouhyou::showDrawingError(int number, const QString& description)
{
    Message::ShowMessage(Message::MsgWarning, QStringLiteral("Error No.=") + QString::number(number) +
                                                  QStringLiteral("\r\n") + description);
}

const report::ReportPage& frmChyouhyou::page(int32_t n)
{
    if (cachedPage_ != n) {
        if (!trend_)
            throw report::ReportError(91, QStringLiteral("Object variable or With block variable not set"));
        cachedPage_ = 0;
        cached_ = book_->Page(n);
        cachedPage_ = n;
    }
    return cached_;
}

void frmChyouhyou::drawScreenPage(int32_t n)
{
    // Frame and page each report their own failure; the page change goes on.
    try {
        drawer_.DrawSheetFrame(*screen_, false, LangIndex, headerText(), PrintTime);
    } catch (...) {
        const Failure f = failureOf(std::current_exception());
        showDrawingError(f.number, f.description);
    }
    try {
        drawer_.DrawSheetPage(*screen_, &page(n), n, G.Windows[GroupNo].WindowFileName);
    } catch (...) {
        const Failure f = failureOf(std::current_exception());
        showDrawingError(f.number, f.description);
    }
    picDraw->setPixmap(QPixmap::fromImage(screen_->Picture()));
}

void frmChyouhyou::cmdPageDown_Click()
{
    if (busy_ || !book_ || CurrentPage >= PageCount)
        return;
    ++CurrentPage;
    drawScreenPage(CurrentPage);
    cmdPageUp->setEnabled(true);
    cmdPageDown->setEnabled(CurrentPage < PageCount);
}

void frmChyouhyou::cmdPageUp_Click()
{
    if (busy_ || !book_ || CurrentPage <= 1)
        return;
    --CurrentPage;
    drawScreenPage(CurrentPage);
    cmdPageDown->setEnabled(CurrentPage < PageCount);
    cmdPageUp->setEnabled(CurrentPage > 1);
}

void frmChyouhyou::setBusy(bool busy)
{
    // The commands wait while a print or an export yields to the event loop.
    static const char* kWasEnabled = "tervoWasEnabled";
    busy_ = busy;
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    for (QPushButton* b : {cmdPrint, cmdCsvEx, cmdClose, cmdPageUp, cmdPageDown}) {
        if (busy) {
            b->setProperty(kWasEnabled, b->isEnabled());
            b->setEnabled(false);
        } else {
            b->setEnabled(b->property(kWasEnabled).toBool());
        }
    }
}

void frmChyouhyou::cmdPrint_Click()
{
    if (busy_ || !book_)
        return;
    // The pages are drawn while events run. The busy pointer and the progress window with Cancel
    // show once the first page is drawn (after the PDF printer's file question), the bar moving by
    // pages; Cancel, or the program's end, stops the print before its next page: the document
    // then goes whole (no PDF is written, the file that stood there stays) and nothing is shown.
    // The sheet's close waits for the print's end.
    uikit::WorkProgress work(*this);
    setBusy(true);
    // The trend window keeps its records while the pages are printed: its close is refused and
    // its deletion waits until the print is over.
    std::optional<frmScrollTime::WorkHold> hold;
    if (trend_)
        hold.emplace(*trend_);
    std::unique_ptr<platform::Printer> printer;
    try {
        printer = platform::CurrentPrinterForRun();
        printer->SetScaleMode(platform::ScaleTwips);
        report::SheetDrawer d = drawer_;
        for (int32_t n = 1; n <= PageCount; ++n) {
            if (work.Stopped())
                throw platform::PrinterError(platform::PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
            d.DrawSheetFrame(*printer, true, LangIndex, headerText(), PrintTime);
            const report::ReportPage pg = book_->Page(n);
            d.DrawSheetPage(*printer, &pg, n, G.Windows[GroupNo].WindowFileName);
            printer->NewPage();
            // Stopped already (the program's end asked during the file question): no progress
            // comes up.
            if (work.Stopped() || !work.Step(n, PageCount))
                throw platform::PrinterError(platform::PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
        }
        printer->EndDoc();
    } catch (...) {
        // A failed print is cancelled whole; a cancelled file choice ends it quietly, and so do
        // Cancel and the program's end.
        if (printer)
            printer->KillDoc();
        const Failure f = failureOf(std::current_exception());
        if (f.number != platform::PrinterError::Cancelled && !work.Stopped())
            showDrawingError(f.number, f.description);
    }
    setBusy(false);
}

QString frmChyouhyou::AskReportCsvName()
{
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    r.caption = Common::GetLangText(kCaption);
    r.filter = Common::GetLangText(kCsvFilter).trimmed() + QStringLiteral(" (*.csv)");
    const QStringList chosen = platform::runFileDialog(this, r);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    QString name = chosen.first();
    // The file is always a CSV file, whatever the name typed.
    if (!name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        name += QLatin1String(".csv");
    return name;
}

int frmChyouhyou::WriteReportCsv(const QString& fileName, QString* error)
{
    if (!book_)
        return -1;
    report::ReportCsvExtras x;
    x.WindowFileName = G.Windows[GroupNo].WindowFileName;
    const TrendWindowData& d = TrendData(GroupNo);
    x.SampleInterval = d.SampleInterval;
    x.OpenFileType = G.OpenFileType;
    x.ChartLabelCount = trend_ ? trend_->TrendChart().labelCount() : 0;
    x.Markers = &d.MarkerRows;
    // The rows are written while events run, under the busy pointer and the progress window with
    // Cancel, the bar moving by rows: the sheet's close waits for their end, and Cancel or the
    // program's end stops them at the next block (the file that stood there stays).
    uikit::WorkProgress work(*this);
    // The trend window keeps its records while the rows are written: its close is refused and its
    // deletion waits until they are.
    std::optional<frmScrollTime::WorkHold> hold;
    if (trend_)
        hold.emplace(*trend_);
    work.Show();
    QString why;
    bool ok = false;
    try {
        ok = report::WriteReportCsv(fileName, *book_, x, &why, [&work](int32_t done, int32_t total) {
            if (!work.Step(done, total))
                throw uikit::WindowWork::Stopped();
        });
    } catch (...) {
        const Failure f = failureOf(std::current_exception());
        why = QString::number(f.number) + QLatin1Char(':') + f.description;
    }
    if (work.Stopped())
        return 1;
    if (error)
        *error = why;
    return ok ? 0 : -1;
}

void frmChyouhyou::cmdCsvEx_Click()
{
    if (busy_)
        return;
    const QString name = AskReportCsvName();
    if (name.isEmpty())
        return;
    // Held until the box has been shown: the program's end asked as the rows are written, or
    // while the file question stood, says nothing of the file.
    const uikit::WindowWork work(*this);
    if (work.Going())
        return;
    setBusy(true);
    QString why;
    const int result = WriteReportCsv(name, &why);
    setBusy(false);
    // Stopped (Cancel, the program's end): nothing was written, and nothing is said.
    if (result > 0 || work.Going())
        return;
    if (result == 0)
        Message::ShowMessage(Message::MsgInformation, QString());
    else
        Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(name, why));
}
