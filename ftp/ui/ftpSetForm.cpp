/*
 * Lets the user edit the FTP settings held in FtpSettings: a reading time, an on/off flag and a
 * grid with one recorder per row. The constructor builds the controls, shapes the grid and copies
 * the settings in; from then on edits live in the widgets alone. OK copies them back through
 * ApplySettings, while Cancel leaves FtpSettings as it was. Clicks in two picture columns pick
 * folders, the remote one after a connection test through the FTPFile given by the caller, and a
 * double click on an address opens its editor.
 */
#include "ftp/ui/ftpSetForm.h"

#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/uikit.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/frmDirectory.h"
#include "ftp/ui/frmEthernet.h"
#include "ftp/ui/frmIPset.h"
#include "ftp/ui/ftpDir.h"
#include "platform/twips.h"
#include "platform/ui/digitbox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {
int px(int twips) { return platform::twipsToPixels(twips); }
// In twips; resizeEvent converts it to pixels before use.
constexpr int kMargin = 120;
} // namespace

// The order matters: InitGrid needs the grid InitControls creates, and LoadSettings writes into
// the rows InitGrid has sized.
ftpSetForm::ftpSetForm(QWidget* parent, FTPFile& objFtp) : QDialog(parent), objFtp_(objFtp), use_(objFtp)
{
    InitControls();
    InitGrid();
    LoadSettings();
}

void ftpSetForm::InitControls()
{
    resize(px(11000), px(7000));
    // Must follow the resize, because the window's own centre is subtracted from the screen's to
    // get the top left corner.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowTitle(Common::GetLangText(470));
    Pic = new QWidget(this);
    lbl[0] = new QLabel(Common::GetLangText(465), Pic);
    lbl[0]->adjustSize();
    cmd = new QPushButton(Common::GetLangText(249), Pic);
    Check = new QCheckBox(Common::GetLangText(471), Pic);
    Check->adjustSize();
    for (int i = 0; i < 2; ++i) {
        txt[i] = new QLineEdit(QStringLiteral("00"), Pic);
        txt[i]->setAlignment(Qt::AlignRight);
        txt[i]->setMaxLength(2);
        txt[i]->setFixedWidth(px(500));
        txt[i]->installEventFilter(this);
        // The hour and the minute are whole numbers of their range: a decimal sign, or a digit
        // past the range or the two places, is dropped as it is typed, and the box says why.
        auto* keys = new platform::WholeNumberKeys(txt[i]);
        keys->SetRange(0, i == 0 ? 23 : 59);
        uikit::TellRefusals(keys);
        // Connected after the starting "00" is set, so that text does not reach txt_Change.
        connect(txt[i], &QLineEdit::textChanged, this, [this, i] { txt_Change(i); });
    }
    lbl[1] = new QLabel(Common::GetLangText(472), Pic);
    lbl[1]->adjustSize();
    lbl[2] = new QLabel(Common::GetLangText(196), Pic);
    lbl[2]->adjustSize();
    vaSpread1 = new platform::GridView(this);
    cmdOK = new QPushButton(Common::GetLangText(46), this);
    cmdCancel = new QPushButton(Common::GetLangText(47), this);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    Frame1->resize(px(3000), px(900));
    Label1 = new QLabel(Common::GetLangText(477), Frame1);
    Label1->adjustSize();
    Label1->move((Frame1->width() - Label1->width()) / 2, (Frame1->height() - Label1->height()) / 2);
    Frame1->hide();
    connect(cmd, &QPushButton::clicked, this, [this] {
        frmEthernet dlg(this);
        dlg.setModal(true);
        platform::execModal(dlg);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        ApplySettings();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(vaSpread1, &platform::GridView::Click, this, &ftpSetForm::vaSpread1_Click);
    connect(vaSpread1, &platform::GridView::DblClick, this, &ftpSetForm::vaSpread1_DblClick);
}

void ftpSetForm::InitGrid()
{
    platform::GridModel& m = *vaSpread1->grid();
    m.SetMaxRows(FtpSettingsRecord::kRows);
    m.SetMaxCols(7);
    QStyle* st = QApplication::style();
    // Cells name these pictures by place, counted from 1: column 4 shows the first, column 6 the
    // second.
    m.SetPictures({st->standardIcon(QStyle::SP_DriveNetIcon), st->standardIcon(QStyle::SP_DirIcon)});
    m.SetText(0, 0, QStringLiteral("No"));
    m.SetText(1, 0, Common::GetLangText(478));
    m.SetText(2, 0, Common::GetLangText(243));
    m.SetText(3, 0, Common::GetLangText(479) + QStringLiteral("\r\n") + Common::GetLangText(248));
    m.SetText(4, 0, QStringLiteral(" "));
    m.SetText(5, 0, Common::GetLangText(480));
    m.SetText(6, 0, QStringLiteral(" "));
    m.SetText(7, 0, Common::GetLangText(481));
    // The locked columns are changed through clicks instead of typing: 2 by a double click, while
    // 4 and 6 act as buttons that fill 5 and 7. The 15 places of an address fit the longest form,
    // such as 255.255.255.255.
    for (int r = 1; r <= FtpSettingsRecord::kRows; ++r) {
        m.SetText(0, r, QString::number(r));
        m.SetMaxLength(2, r, 15);
        m.SetLocked(2, r, true);
        m.SetPassword(3, r, true);
        m.SetPicture(4, r, 1);
        m.SetLocked(4, r, true);
        m.SetPicture(6, r, 2);
        m.SetLocked(6, r, true);
    }
    vaSpread1->SetRowHeights(12);
    const double widths[] = {10, 12, 12, 3, 20, 3, 20};
    for (int c = 1; c <= 7; ++c)
        vaSpread1->SetColWidth(c, widths[c - 1]);
    // The address column holds the widest address whole, in the font in use.
    const QFontMetrics fm = vaSpread1->fontMetrics();
    const int widest = std::max(fm.horizontalAdvance(QStringLiteral("000.000.000.000")),
                                fm.horizontalAdvance(Common::GetLangText(243)));
    // Column widths count average characters, so pixels are divided by this unit; the floor of 1
    // prevents a division by zero. With a unit of 7 and a widest text of 105 pixels, (105 + 14) /
    // 7 gives 17, which replaces the default 12.
    const double unit = std::max(1, fm.averageCharWidth());
    vaSpread1->SetColWidth(2, std::max(widths[1], (widest + 2.0 * unit) / unit));
    // A tag or an address longer than its cell shows whole as the cell's tip.
    vaSpread1->SetTipHandler([this](int col, int row) {
        // Other columns give an empty text, so a password is not revealed by a tip.
        return (col == 1 || col == 2) && row >= 1 ? vaSpread1->grid()->text(col, row) : QString();
    });
    vaSpread1->SetTextTips(true);
}

// Filling the time boxes fires txt_Change, which records each value in range. With a stored 8 and
// 30, LastTimeValue ends as 30, the minute, until a box is edited or clicked.
void ftpSetForm::LoadSettings()
{
    const auto& s = FtpSettings;
    Check->setChecked(s.FileReadFlg == 1);
    txt[0]->setText(QString::number(s.RegularH));
    txt[1]->setText(QString::number(s.RegularM));
    platform::GridModel& m = *vaSpread1->grid();
    for (int r = 1; r <= FtpSettingsRecord::kRows; ++r) {
        m.SetText(1, r, s.Tag[r]);
        m.SetText(2, r, s.IPAddress[r]);
        m.SetText(3, r, s.Password[r]);
        m.SetText(5, r, s.VDDir[r]);
        m.SetText(7, r, s.PCDir[r]);
    }
}

// Runs on each text change of the hour (0) or minute (1) box and either records the value or puts
// the last accepted one back. If 24 reaches the hour box after 2, it exceeds 23 and the box shows
// 2 again.
void ftpSetForm::txt_Change(int i)
{
    if (restoring_)
        return;
    const QString t = txt[i]->text();
    // An empty box is allowed so that the user can clear it and type anew; LastTimeValue stays as
    // it was.
    if (t.isEmpty())
        return;
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (ok && v >= 0 && v <= (i == 0 ? 23 : 59)) {
        LastTimeValue = v;
        return;
    }
    // The last accepted value comes back; shown as it is even when it does not fit this box,
    // and never checked again, so a restore cannot loop. A decimal sign or a letter that went
    // with it is told: the hour and the minute are whole numbers.
    const bool digitsOnly = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
    restoring_ = true;
    txt[i]->setText(QString::number(LastTimeValue));
    restoring_ = false;
    if (!digitsOnly)
        uikit::TellWholeNumbersOnly(txt[i]);
}

void ftpSetForm::txt_Click(int i)
{
    if (txt[i]->text().isEmpty())
        txt[i]->setText(QStringLiteral("0"));
    txt[i]->selectAll();
    // Both boxes share this one value, so a click makes it the clicked box's own: with 8 and 30
    // shown, clicking the hour sets it to 8.
    LastTimeValue = txt[i]->text().toInt();
}

bool ftpSetForm::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 2; ++i)
        if (o == txt[i] && e->type() == QEvent::MouseButtonRelease) {
            // Deferred to the next turn of the event loop, so the box has finished handling the
            // release before its text is selected. The event itself is still passed on.
            QTimer::singleShot(0, this, [this, i] { txt_Click(i); });
        }
    return QDialog::eventFilter(o, e);
}

void ftpSetForm::vaSpread1_Click(int col, int row)
{
    if (row < 1 || row > FtpSettingsRecord::kRows)
        return;
    platform::GridModel& m = *vaSpread1->grid();
    if (col == 4) {
        vaSpread1->SetActiveCell(col, row);
        Frame1->move((width() - Frame1->width()) / 2, (height() - Frame1->height()) / 2);
        Frame1->show();
        Frame1->raise();
        // Paints at once; an ordinary update would wait for the event loop, and the test starts on
        // the next line.
        Frame1->repaint();
        // Tests the address and password now in the grid, so edits not yet confirmed with OK
        // count.
        const bool ok = objFtp_.FTPConectTEST(m.text(2, row), m.text(3, row));
        Frame1->hide();
        if (ok) {
            ftpDir::ShowModless(1, this, objFtp_, [&m, row](const QString& folder) { m.SetText(5, row, folder); });
        } else {
            // The plain box: the text with its reason, OK and the program's name.
            const QString reason = objFtp_.HasClient() ? objFtp_.Client().LastErrString : QString();
            frmMessageBox box(this);
            const QString text = Common::GetLangText(569);
            box.MsgBox(reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason, frmMessageBox::SetOk,
                       QStringLiteral("TERVO-P"));
        }
        // Reached after success and failure alike, and only once the failure reason has been read
        // from the client.
        objFtp_.FTPConectClose();
    } else if (col == 6) {
        // FtpPCFolder carries the folder into the dialog and back out; if the dialog leaves it
        // alone, the cell keeps its text.
        FtpPCFolder = m.text(7, row);
        frmDirectory dlg(this);
        dlg.setModal(true);
        platform::execModal(dlg);
        m.SetText(7, row, FtpPCFolder);
    }
}

void ftpSetForm::vaSpread1_DblClick(int col, int row)
{
    if (col != 2 || row < 1 || row > FtpSettingsRecord::kRows)
        return;
    platform::GridModel& m = *vaSpread1->grid();
    m.SetText(2, row, frmIPset::ShowModeress(1, this, m.text(2, row)));
}

// Called by OK before the dialog is accepted. It changes FtpSettings in memory and writes no file
// itself.
void ftpSetForm::ApplySettings()
{
    auto& s = FtpSettings;
    s.FileReadFlg = Check->isChecked() ? 1 : 0;
    // An empty box keeps the stored value.
    bool ok = false;
    if (const int h = txt[0]->text().toInt(&ok); ok)
        s.RegularH = h;
    if (const int mi = txt[1]->text().toInt(&ok); ok)
        s.RegularM = mi;
    const platform::GridModel& m = *vaSpread1->grid();
    for (int r = 1; r <= FtpSettingsRecord::kRows; ++r) {
        s.Tag[r] = m.text(1, r);
        s.IPAddress[r] = m.text(2, r);
        s.Password[r] = m.text(3, r);
        s.VDDir[r] = m.text(5, r);
        s.PCDir[r] = m.text(7, r);
    }
}

// Controls are placed from one another, so the order counts: the buttons from the bottom right
// corner, the top rows from left to right, then Pic around them and the grid in what remains.
void ftpSetForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int M = px(kMargin), W = width(), H = height();
    cmdCancel->move(W - cmdCancel->width() - M, H - cmdCancel->height() - M);
    cmdOK->move(cmdCancel->x() - cmdOK->width() - M, cmdCancel->y());
    lbl[0]->move(M, 2 * M);
    cmd->move(lbl[0]->x() + lbl[0]->width() + M, M);
    Check->move(M, cmd->y() + cmd->height() + M);
    txt[0]->move(Check->x() + Check->width() + M, cmd->y() + cmd->height() + M);
    lbl[1]->move(txt[0]->x() + txt[0]->width() + M, txt[0]->y() + M / 2);
    txt[1]->move(lbl[1]->x() + lbl[1]->width() + M, txt[0]->y());
    lbl[2]->move(txt[1]->x() + txt[1]->width() + M, lbl[1]->y());
    Pic->setGeometry(0, 0, W, Check->y() + std::max(Check->height(), txt[0]->height()));
    // With a margin of 8, a height of 466, buttons of 24 and a Pic of 60, the grid starts at 68
    // and is 358 high. It ends at 426, one margin above the buttons at 434. The floors of 0 keep a
    // tiny window from giving negative sizes.
    vaSpread1->setGeometry(M, Pic->height() + M, std::max(0, W - 2 * M),
                           std::max(0, H - cmdOK->height() - Pic->height() - M - 2 * M));
    Frame1->move((W - Frame1->width()) / 2, (H - Frame1->height()) / 2);
}

// The dialog is a local object, so it is destroyed when this call returns; modal equal to 1 makes
// it modal.
void ftpSetForm::showModeless(int modal, QWidget* fOwner, FTPFile& oobjFtp)
{
    ftpSetForm dlg(fOwner, oobjFtp);
    dlg.setModal(modal == 1);
    platform::execModal(dlg);
}
