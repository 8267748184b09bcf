#include "ftp/ui/ftpDataForm.h"

#include "common/clsCommon.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/windowwork.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/ftpSetForm.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QStyle>

#include <utility>

namespace {

// The status of a row read completely.
constexpr int kReadText = 3014;
// "The desktop could not open the folder:"
constexpr int kFolderNotOpenedText = 3081;
// "The collection was stopped. These rows are not read:"
constexpr int kStoppedRowsText = 3275;

int px(int twips) { return platform::twipsToPixels(twips); }
constexpr int kMargin = 120;
const QColor kReading(0x00, 0xFF, 0x00);

QPointer<ftpDataForm>& instance()
{
    static QPointer<ftpDataForm> p;
    return p;
}

QString nowText() { return platform::now().toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

// A stored time is shown in the list's form when it reads as one, else as stored.
QString timeText(const QString& stored)
{
    const QDateTime t = QDateTime::fromString(stored.trimmed(), QStringLiteral("yyyy.MM.dd HH:mm"));
    return t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd HH:mm")) : stored;
}

QIcon readPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(20, 90, 20));
    p.setBrush(QColor(80, 190, 80));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(8, 4, 8, 11);
    p.drawLine(8, 11, 5, 8);
    p.drawLine(8, 11, 11, 8);
    return QIcon(pm);
}

} // namespace

ftpDataForm& ftpDataForm::Instance()
{
    if (!instance())
        instance() = new ftpDataForm(nullptr);
    return *instance();
}

bool ftpDataForm::IsLoaded() { return !instance().isNull(); }

ftpDataForm::ftpDataForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    InitControls();
    InitGrid();
    LoadSettings();
}

ftpDataForm::~ftpDataForm() = default;

void ftpDataForm::InitControls()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    setFont(f);
    resize(px(9200), px(7000));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowTitle(Common::GetLangText(473));
    cmdGet = new QPushButton(Common::GetLangText(475), this);
    cmdSet = new QPushButton(Common::GetLangText(470), this);
    Check = new QCheckBox(Common::GetLangText(474), this);
    Check->adjustSize();
    cmdOK = new QPushButton(Common::GetLangText(46), this);
    cmdCancel = new QPushButton(Common::GetLangText(47), this);
    cmdStop = new QPushButton(Common::GetLangText(476), this);
    vaSpread1 = new platform::GridView(this);
    connect(cmdGet, &QPushButton::clicked, this, &ftpDataForm::cmdGet_Click);
    connect(cmdSet, &QPushButton::clicked, this, &ftpDataForm::cmdSet_Click);
    connect(cmdStop, &QPushButton::clicked, this, &ftpDataForm::cmdStop_Click);
    connect(cmdOK, &QPushButton::clicked, this, &ftpDataForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ftpDataForm::cmdCancel_Click);
    connect(vaSpread1, &platform::GridView::Click, this, &ftpDataForm::vaSpread1_Click);
    vaSpread1->viewport()->installEventFilter(this);
}

void ftpDataForm::InitGrid()
{
    platform::GridModel& m = *vaSpread1->grid();
    m.SetMaxRows(FtpSettingsRecord::kRows);
    m.SetMaxCols(6);
    m.SetAllLocked(true);
    m.SetPictures({QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon), readPicture()});
    m.SetText(0, 0, QStringLiteral("No."));
    m.SetText(1, 0, Common::GetLangText(478));
    m.SetText(2, 0, QStringLiteral(" "));
    m.SetText(3, 0, Common::GetLangText(482));
    m.SetText(4, 0, QStringLiteral(" "));
    m.SetText(5, 0, Common::GetLangText(483));
    m.SetText(6, 0, Common::GetLangText(484));
    for (int r = 1; r <= FtpSettingsRecord::kRows; ++r)
        m.SetText(0, r, QString::number(r));
    vaSpread1->SetRowHeights(16);
    vaSpread1->SetColWidth(1, 15);
    vaSpread1->SetColWidth(2, 3.5);
    vaSpread1->SetColWidth(3, 20);
    vaSpread1->SetColWidth(4, 3.5);
    // 15 units, or what a time "yyyy.mm.dd hh:nn" needs in the font in use, so it is never cut.
    const QFontMetrics fm = vaSpread1->fontMetrics();
    const double timeUnits = (fm.horizontalAdvance(QStringLiteral("0000.00.00 00:00")) + 4.0 * fm.averageCharWidth()) /
                             std::max(1, fm.averageCharWidth());
    vaSpread1->SetColWidth(6, std::max(15.0, timeUnits));
}

void ftpDataForm::LoadSettings()
{
    Check->setChecked(FtpSettings.AutoReadFlg == 1);
    if (FtpBusyRow != 0 || FtpRunActive > 0)
        cmdSet->setEnabled(false);
    platform::GridModel& m = *vaSpread1->grid();
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i) {
        m.SetText(1, i, FtpSettings.Tag[i]);
        m.SetText(3, i, FtpSettings.PCDir[i]);
        m.SetText(6, i, FtpSettings.Time[i]);
        if (!m.text(3, i).isEmpty()) {
            m.SetPicture(2, i, 1);
            m.SetPicture(4, i, 2);
            m.SetText(5, i, FtpSettings.Status[i]);
            if (i == FtpBusyRow) {
                m.SetBackColor(5, i, kReading);
                m.SetText(6, i, QString());
            }
        } else {
            // A row whose folder was removed is no longer read.
            m.SetPicture(2, i, 0);
            m.SetPicture(4, i, 0);
        }
    }
}

void ftpDataForm::ApplySettings()
{
    FtpSettings.AutoReadFlg = Check->isChecked() ? 1 : 0;
    const platform::GridModel& m = *vaSpread1->grid();
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i) {
        FtpSettings.Tag[i] = m.text(1, i);
        FtpSettings.PCDir[i] = m.text(3, i);
        // The row under read shows no time until its read ends; it keeps the one it has.
        if (i != rowUnderRead_)
            FtpSettings.Time[i] = m.text(6, i);
    }
}

bool ftpDataForm::IsConfigured(int row) const { return vaSpread1->grid()->Picture(4, row) > 0; }

void ftpDataForm::SetStatus(int row, const QString& text, bool reading)
{
    FtpSettings.Status[row] = text;
    platform::GridModel& m = *vaSpread1->grid();
    m.SetText(5, row, text);
    m.SetBackColor(5, row, reading ? kReading : QColor(Qt::white));
}

void ftpDataForm::ReadRows(const QList<int>& rows, bool retries, bool pauseAfterLast,
                           const std::function<void(int row)>& onRow, const std::function<void(int row, bool read)>& ended)
{
    platform::GridModel& m = *vaSpread1->grid();
    RowsToRead what;
    what.rows.assign(rows.begin(), rows.end());
    what.tries = retries ? std::max(0, FtpSettings.Retry) + 1 : 1;
    const int wait = FtpSettings.Wait * 10000;
    what.pause = std::chrono::milliseconds(wait > 0 ? wait : 1000);
    what.pauseAfterLast = pauseAfterLast;
    RowEvents events;
    events.begins = [this, &m, &onRow](int i) {
        cmdSet->setEnabled(false);
        FtpBusyRow = i;
        rowUnderRead_ = i;
        SetStatus(i, Common::GetLangText(495), true);
        m.SetText(6, i, QString());
        if (onRow)
            onRow(i);
    };
    events.ended = [this, &m, &ended](int i, bool read, const QString& reason) {
        if (read) {
            SetStatus(i, Common::GetLangText(kReadText), true);
            m.SetText(6, i, nowText());
        } else {
            SetStatus(i, NotReadText(reason), true);
            m.SetText(6, i, timeText(FtpSettings.Time[i]));
        }
        rowUnderRead_ = 0;
        m.SetBackColor(5, i, Qt::white);
        rowsToRead_.removeAll(i);
        if (ended)
            ended(i, read);
    };
    const bool stopFirst = FtpStopRequest == -1;
    if (objFtp)
        objFtp->ReadRows(what, events, stopFirst);
    rowUnderRead_ = 0;
}

QString ftpDataForm::NotReadText(const QString& reason)
{
    const QString status = Common::GetLangText(496);
    return reason.isEmpty() ? status : status + QStringLiteral(": ") + reason;
}

void ftpDataForm::cmdGet_Click()
{
    if (FtpBusyRow != 0 || FtpRunActive > 0)
        return;
    // The reads wait for the recorders in a loop of their own: while another window prints or
    // exports, that loop would stand inside its pump and hold it still.
    if (uikit::OutputElsewhereHolds(this))
        return;
    ++FtpRunActive;
    const auto done = qScopeGuard([this] { EndRun(); });
    QList<int> rows;
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i)
        if (IsConfigured(i))
            rows << i;
    BeginRows(rows);
    // The times of the rows read wait for OK.
    ReadRows(rows, true, true, {}, [this](int i, bool read) {
        if (read && !readNotStored_.contains(i))
            readNotStored_ << i;
    });
    FtpBusyRow = 0;
    cmdSet->setEnabled(true);
    FtpStopRequest = 0;
    // A stopped run closes its connection too.
    if (objFtp)
        objFtp->FTPConectClose();
}

void ftpDataForm::vaSpread1_Click(int col, int row)
{
    if (row < 1 || row > FtpSettingsRecord::kRows)
        return;
    platform::GridModel& m = *vaSpread1->grid();
    if (col == 2) {
        // Through the desktop opener; never a command line built from the settings file.
        const QString folder = m.text(3, row);
        // A desktop that cannot open it is named with the folder, not left without a word.
        if (!folder.isEmpty() && !platform::openWithDesktop(folder))
            Message::ShowMessageOver(this, Message::MsgWarning,
                                     Common::GetLangText(kFolderNotOpenedText) + QLatin1Char('\n') +
                                         QDir::toNativeSeparators(folder));
        return;
    }
    if (col != 4 || FtpBusyRow != 0 || FtpRunActive > 0 || !IsConfigured(row) || uikit::OutputElsewhereHolds(this))
        return;
    ++FtpRunActive;
    const auto done = qScopeGuard([this] { EndRun(); });
    BeginRows({row});
    // A row read by its click keeps its time at once.
    ReadRows({row}, true, false, {}, [&m](int i, bool read) {
        if (read)
            FtpSettings.Time[size_t(i)] = m.text(6, i);
    });
    FtpBusyRow = 0;
    cmdSet->setEnabled(true);
    m.SetBackColor(5, row, Qt::white);
    if (objFtp)
        objFtp->FTPConectClose();
    FtpStopRequest = 0;
}

void ftpDataForm::BeginRows(const QList<int>& rows) { rowsToRead_ = rows; }

void ftpDataForm::EndRun()
{
    if (--FtpRunActive == 0) {
        rowsToRead_.clear();
        emit runEnded();
    }
}

void ftpDataForm::cmdStop_Click()
{
    rowsToRead_.clear();
    FtpStopRequest = -1;
    FtpBusyRow = 0;
    cmdSet->setEnabled(true);
    // A file under way ends now, not at the end of its transfer.
    if (objFtp)
        objFtp->StopTransfer();
}

void ftpDataForm::StopRunFirst(bool say)
{
    if (FtpRunActive <= 0)
        return;
    const QList<int> notRead = rowsToRead_;
    cmdStop_Click();
    if (!say || notRead.isEmpty() || !isVisible())
        return;
    QString text = Common::GetLangText(kStoppedRowsText);
    for (int row : notRead)
        text += QLatin1Char('\n') + QString::number(row) + QLatin1Char(' ') + FtpSettings.Tag[size_t(row)].trimmed();
    Message::ShowMessageOver(this, Message::MsgInformation, text.trimmed());
}

void ftpDataForm::cmdOK_Click()
{
    StopRunFirst(true);
    ApplySettings();
    readNotStored_.clear();
    hide();
}

void ftpDataForm::cmdCancel_Click()
{
    StopRunFirst(true);
    readNotStored_.clear();
    hide();
}

void ftpDataForm::closeEvent(QCloseEvent* e)
{
    // The frame's close is Cancel; the instance stays for the automatic collection. The
    // program's end has stopped its run already and says nothing here.
    StopRunFirst(true);
    readNotStored_.clear();
    e->accept();
}

void ftpDataForm::EndWithProgram()
{
    if (!IsLoaded())
        return;
    ftpDataForm& f = Instance();
    f.StopRunFirst(); // the list closing with the program then has nothing to say
    // What was read before the stop is in the list before its times are taken.
    if (f.objFtp)
        f.objFtp->FinishRows();
    const platform::GridModel& m = *f.vaSpread1->grid();
    for (int i : std::as_const(f.readNotStored_))
        FtpSettings.Time[size_t(i)] = m.text(6, i);
    f.readNotStored_.clear();
    // The client belongs to the main window that is ending; a list loaded hidden by its daily
    // collection has no owner and outlives it, and must not reach it any more.
    f.objFtp = nullptr;
}

void ftpDataForm::cmdSet_Click()
{
    if (!objFtp)
        return;
    // The settings ask in a modal dialog: while another window prints or exports, it would stand
    // over that output and hold it still.
    if (uikit::OutputElsewhereHolds(this))
        return;
    ftpSetForm::showModeless(1, this, *objFtp);
    LoadSettings();
}

void ftpDataForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int m = px(kMargin), W = width(), H = height();
    cmdGet->move(m, m);
    cmdSet->move(cmdGet->x() + cmdGet->width() + m, m);
    Check->move(cmdSet->x() + cmdGet->width() + m, m + (cmdGet->height() - Check->height()) / 2);
    cmdStop->move(W - cmdStop->width() - m, H - cmdStop->height() - m);
    cmdCancel->move(cmdStop->x() - cmdCancel->width() - 2 * m, cmdStop->y());
    cmdOK->move(cmdCancel->x() - cmdOK->width() - m, cmdStop->y());
    const int top = cmdGet->y() + cmdGet->height() + m;
    vaSpread1->setGeometry(m, top, std::max(0, W - 2 * m), std::max(0, cmdStop->y() - m - top));
    FitStatusColumn();
}

void ftpDataForm::FitStatusColumn()
{
    // The status column takes the width the others leave, so a reason shows as far as it can;
    // the whole text is its tool tip.
    if (statusUnits_ <= 0)
        statusUnits_ = vaSpread1->ColWidth(5);
    double others = 0;
    for (int c : {0, 1, 2, 3, 4, 6})
        others += vaSpread1->ColWidth(c);
    const double unitPx = std::max(1, vaSpread1->fontMetrics().averageCharWidth());
    const int inner =
        vaSpread1->width() - 2 * vaSpread1->frameWidth() - vaSpread1->verticalScrollBar()->sizeHint().width();
    vaSpread1->SetColWidth(5, std::max(statusUnits_, inner / unitPx - others - 0.5));
}

bool ftpDataForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == vaSpread1->viewport() && e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex at = vaSpread1->indexAt(help->pos());
        const QString text = at.isValid() ? vaSpread1->grid()->text(at.column() + 1, at.row() + 1) : QString();
        if (!text.isEmpty() && at.column() + 1 == 5)
            QToolTip::showText(help->globalPos(), text, vaSpread1);
        else
            QToolTip::hideText();
        return true;
    }
    // A window kept in front that closes or is minimised: the list stays in front only of
    // those still shown.
    if (e->type() == QEvent::Hide && o->isWidgetType() && frontWindows_.contains(static_cast<QWidget*>(o))) {
        bool anyShown = false;
        for (const QPointer<QWidget>& w : std::as_const(frontWindows_))
            anyShown = anyShown || (w && w != o && w->isVisible() && !w->isMinimized());
        if (!anyShown)
            LeaveFrontBand();
    }
    return QWidget::eventFilter(o, e);
}

bool ftpDataForm::event(QEvent* e)
{
    // Another window taken into use (of this program or another): the list goes back among
    // the ordinary windows. Its own dialogs (the recorder list, a message) keep it where it is.
    if (e->type() == QEvent::WindowDeactivate && !frontWindows_.isEmpty() && !IsOwnWindow(QApplication::activeWindow()))
        LeaveFrontBand();
    return QWidget::event(e);
}

bool ftpDataForm::IsOwnWindow(const QWidget* w) const
{
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void ftpDataForm::JoinFrontBand(const QList<QWidget*>& keptInFront)
{
    for (QWidget* w : keptInFront)
        if (!frontWindows_.contains(w)) {
            frontWindows_ << w;
            w->installEventFilter(this);
        }
    clsCommon::SetWindowPosition(this, -1, 0, 0, 0, 0, 3);
}

void ftpDataForm::LeaveFrontBand()
{
    for (const QPointer<QWidget>& w : std::as_const(frontWindows_))
        if (w)
            w->removeEventFilter(this);
    frontWindows_.clear();
    clsCommon::SetWindowPosition(this, -2, 0, 0, 0, 0, 3);
}

void ftpDataForm::showModeless(int modal, QWidget* fOwner, FTPFile& oobjFtp)
{
    ftpDataForm& f = Instance();
    f.objFtp = &oobjFtp;
    if (fOwner && f.parentWidget() != fOwner) {
        f.setParent(fOwner, Qt::Window);
    }
    f.setWindowModality(modal == 1 ? Qt::ApplicationModal : Qt::NonModal);
    if (!f.isVisible())
        f.LoadSettings();
    // In front means in front of a window kept in front too (the manual FTP window).
    QList<QWidget*> keptInFront;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f && !f.IsOwnWindow(w) && w->isVisible() && !w->isMinimized() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            keptInFront << w;
    if (keptInFront.isEmpty())
        f.LeaveFrontBand();
    else
        f.JoinFrontBand(keptInFront);
    f.show();
    f.raise();
    f.activateWindow();
}

QList<int> ftpDataForm::RunAutomaticCollection(FTPFile& objFtp, const std::function<void(int row)>& onRow)
{
    QList<int> failed;
    if (FtpRunActive > 0)
        return failed;
    ++FtpRunActive;
    ftpDataForm& f = Instance();
    f.objFtp = &objFtp;
    const auto done = qScopeGuard([&f] {
        FtpBusyRow = 0;
        if (FtpStopRequest == -1)
            FtpStopRequest = 0;
        f.cmdSet->setEnabled(true);
        f.EndRun();
    });
    f.cmdSet->setEnabled(false);
    platform::GridModel& m = *f.vaSpread1->grid();
    const int n = m.DataRowCnt();
    QList<int> rows;
    for (int i = 1; i <= n && i <= FtpSettingsRecord::kRows; ++i)
        if (f.IsConfigured(i))
            rows << i;
    f.BeginRows(rows);
    // Each row once; a read row keeps its time at once.
    f.ReadRows(rows, false, false, onRow, [&failed, &m](int i, bool read) {
        if (read)
            FtpSettings.Time[size_t(i)] = m.text(6, i);
        else
            failed << i;
    });
    if (FtpStopRequest == -1)
        FtpStopRequest = 0;
    objFtp.FTPConectClose();
    return failed;
}
