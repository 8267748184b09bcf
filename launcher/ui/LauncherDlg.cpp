#include "launcher/ui/LauncherDlg.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/room.h"
#include "qtkit/blockedcloses.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <sys/resource.h>

namespace kobrite {

namespace {
const QString kMain = QStringLiteral("MainWindow");
const QString kSettings = QStringLiteral("Settings");
// The item kinds in the order they are read and written, as [Settings] names them.
const QString kKinds[3] = {QStringLiteral("ColorButton"), QStringLiteral("ImageButton"), QStringLiteral("Static")};
} // namespace

QColor ColorFromRef(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

COLORREF RefFromColor(const QColor& c)
{
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
}

QFont FontFromLogFont(const LOGFONT& lf)
{
    QFont f;
    // The named face first; Windows faces are missing here, so a CJK face draws the text.
    f.setFamilies({lf.lfFaceName, QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
                   QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")});
    const int h = lf.lfHeight == INT32_MIN ? INT32_MAX : std::abs(lf.lfHeight);
    f.setPixelSize(h == 0 ? 12 : qBound(1, h, 1000));
    f.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(qBound(100, lf.lfWeight, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

std::optional<LOGFONT> ReadLogFont(const ProfileFile& p, const QString& section, const LOGFONT& base)
{
    auto lf = parseLogFont(p.GetProfileString(section, QStringLiteral("LogFont"), QString()), base);
    if (!lf)
        return std::nullopt;
    lf->lfFaceName = cutFaceName(p.GetProfileString(section, QStringLiteral("FaceName"), base.lfFaceName));
    return lf;
}

void ItemCommandFields::LoadCommand(const ProfileFile& p, const QString& s)
{
    m_strVerb = p.GetProfileString(s, QStringLiteral("Verb"), QString());
    m_strCommand = p.GetProfileString(s, QStringLiteral("Command"), QString());
    m_strParameter = p.GetProfileString(s, QStringLiteral("Parameter"), QString());
    m_nShow = p.GetProfileInt(s, QStringLiteral("Show"), 0);
    m_bExit = p.GetProfileInt(s, QStringLiteral("Exit"), 0);
    m_bMsgShow = p.GetProfileInt(s, QStringLiteral("MsgShow"), 0);
    m_strMsgText = p.GetProfileString(s, QStringLiteral("MsgText"), QString());
}

void ItemCommandFields::SaveCommand(ProfileFile& p, const QString& s) const
{
    p.WriteProfileString(s, QStringLiteral("Verb"), m_strVerb.isNull() ? QStringLiteral("") : m_strVerb);
    p.WriteProfileString(s, QStringLiteral("Command"), m_strCommand.isNull() ? QStringLiteral("") : m_strCommand);
    p.WriteProfileString(s, QStringLiteral("Parameter"), m_strParameter.isNull() ? QStringLiteral("") : m_strParameter);
    p.WriteProfileInt(s, QStringLiteral("Show"), m_nShow);
    p.WriteProfileInt(s, QStringLiteral("Exit"), m_bExit);
    p.WriteProfileInt(s, QStringLiteral("MsgShow"), m_bMsgShow);
    p.WriteProfileString(s, QStringLiteral("MsgText"), m_strMsgText.isNull() ? QStringLiteral("") : m_strMsgText);
}

QIcon DefaultLauncherIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x20, 0x50, 0xA0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawRect(QRectF(8, 8, 7, 7));
    p.drawRect(QRectF(17, 8, 7, 7));
    p.drawRect(QRectF(8, 17, 7, 7));
    p.drawRect(QRectF(17, 17, 7, 7));
    p.end();
    return QIcon(pm);
}

CLauncherDlg::CLauncherDlg(ProfileFile& profile, const QString& programPath, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_programPath(programPath)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the tracker's cursors in design mode
    m_hDefaultIcon = DefaultLauncherIcon();
    m_hImagePlaceholder = ImagePlaceholder();
    ReadMainWindow();
}

CLauncherDlg::~CLauncherDlg()
{
    if (m_bInitialised)
        OnDestroy();
    qApp->removeEventFilter(this);
}

void CLauncherDlg::ReadMainWindow()
{
    const ProfileFile& p = m_profile;
    m_bNoEdit = p.GetProfileInt(kMain, QStringLiteral("NoEdit"), 0) != 0;
    m_nWidth = p.GetProfileInt(kMain, QStringLiteral("Width"), 640);
    m_nHeight = p.GetProfileInt(kMain, QStringLiteral("Height"), 480);
    m_strTitle = p.GetProfileString(kMain, QStringLiteral("Title"), text::kAppTitle);
    m_bShowBar = p.GetProfileInt(kMain, QStringLiteral("ShowBar"), 1) != 0;
    m_crBackground = COLORREF(p.GetProfileInt(kMain, QStringLiteral("BGColor"), 0xFFFFFF));
    m_crButtonBack = COLORREF(p.GetProfileInt(kMain, QStringLiteral("ButtonBGColor"), 0xC0C0C0));
    m_crButtonText = COLORREF(p.GetProfileInt(kMain, QStringLiteral("ButtonFGColor"), 0x000000));
    m_strImagePath = cutPath(p.GetProfileString(kMain, QStringLiteral("ImagePath"), QString()));
    m_nImageLeft = p.GetProfileInt(kMain, QStringLiteral("ImageLeft"), 0);
    m_nImageTop = p.GetProfileInt(kMain, QStringLiteral("ImageTop"), 0);
    m_strIconPath = cutPath(p.GetProfileString(kMain, QStringLiteral("IconPath"), QString()));
    m_bShowError = p.GetProfileInt(kMain, QStringLiteral("ShowError"), 1) == 1;
    m_bMinBox = p.GetProfileInt(kMain, QStringLiteral("MinBox"), 0) == 1;
    m_crGrid = COLORREF(p.GetProfileInt(kMain, QStringLiteral("GridColor"), 0x800000));
    m_tracker.m_nGridWidth = p.GetProfileInt(kMain, QStringLiteral("GridWidth"), 10);
    // The grid spacing divides the snapping and the grid painting: keep it in the dialog's range.
    if (m_tracker.m_nGridWidth < 1 || m_tracker.m_nGridWidth > 99)
        m_tracker.m_nGridWidth = 10;
    if (auto lf = ReadLogFont(p, kMain, m_logFont))
        m_logFont = *lf;
    m_strMoviePath = cutPath(p.GetProfileString(kMain, QStringLiteral("MoviePath"), QString()));
    if (auto r = parseRect(p.GetProfileString(kMain, QStringLiteral("MovieRect"), QString())))
        m_rectMovie = *r;
    // Client sizes beyond what a window can have would only fail in the window system.
    m_nWidth = qBound(0, m_nWidth, 32767);
    m_nHeight = qBound(0, m_nHeight, 32767);
}

QString CLauncherDlg::ResolvePath(const QString& written) const
{
    return ResolveLauncherPath(SettingsFolder(m_profile.path()), written);
}

int ItemSections::items() const
{
    return int(taken[0].size() + taken[1].size() + taken[2].size());
}

ItemSections CLauncherDlg::ReadItemSections(const ProfileFile& p)
{
    ItemSections out;
    int taken = 0;
    for (int kind = 0; kind < 3; ++kind) {
        // A count beyond 32 bits would wrap to some other number: it is told, as written, like
        // any count the sections do not bear out.
        const QString written = p.GetProfileString(kSettings, kKinds[kind], QStringLiteral("0"));
        const bool fits = ProfileFile::holdsProfileInt(written);
        const int count = p.GetProfileInt(kSettings, kKinds[kind], 0);
        QList<int> numbers = p.sectionNumbers(kKinds[kind]);
        if (fits && count >= 0)
            numbers.erase(std::lower_bound(numbers.begin(), numbers.end(), count), numbers.end());
        if (!fits || count < 0 || numbers.size() < count)
            out.disagreeing << text::format(text::InUiLanguage(text::kCountLine),
                                            {kKinds[kind], written, QString::number(numbers.size())});
        out.held += int(numbers.size());
        // The items of the kinds before take their numbers first.
        const int room = kMaxItems - taken;
        if (numbers.size() > room) {
            out.leftOut[kind] = numbers.mid(room);
            numbers.resize(room);
        }
        taken += int(numbers.size());
        out.taken[kind] = numbers;
    }
    return out;
}

bool CLauncherDlg::OnInitDialog()
{
    m_bInitialised = true;
    ApplyWindowSettings();
    setToolTipDuration(32767);
    qApp->installEventFilter(this);
    m_blockedCloses = qtkit::TakeBlockedCloses(this);

    // Each kind's count says how many of its sections are read; the sections the file holds
    // below it are taken. A count that goes past them, or one below zero, which would hide
    // every section there is, is told once, for every kind, and the sections there are taken.
    // Items past the numbers a run has stay in the file as they are, told once as well.
    QStringList told;
    // Nothing of a file that is not text can be edited and kept: the editing menus stay shut and
    // the close writes nothing.
    if (!m_profile.foreignEncoding().isEmpty()) {
        told << text::format(text::InUiLanguage(m_profile.foreignMarked() ? text::kNotText : text::kNotTextUnmarked),
                             {m_profile.path(), m_profile.foreignEncoding()});
        m_bNoEdit = true;
    }
    const ItemSections sections = ReadItemSections(m_profile);
    for (int kind = 0; kind < 3; ++kind)
        m_leftOut[kind] = sections.leftOut[kind];
    for (const int n : sections.taken[0]) {
        auto* b = new CMyColorButton(this, NextItemId());
        b->LoadSettings(n);
        b->lower(); // a later child lies lower in the sibling order
        b->show();
        m_colorButtons.append(b);
    }
    for (const int n : sections.taken[1]) {
        auto* b = new CMyBmpButton(this, NextItemId());
        b->LoadSettings(n);
        b->lower();
        b->show();
        m_imageButtons.append(b);
    }
    for (const int n : sections.taken[2]) {
        auto* t = new CMyStatic(this, NextItemId());
        t->LoadSettings(n);
        t->lower();
        t->show();
        m_texts.append(t);
    }
    if (!sections.disagreeing.isEmpty())
        told << text::format(text::InUiLanguage(text::kCountsDisagree), {m_profile.path()}) + u'\n' +
                    sections.disagreeing.join(u'\n');
    const int leftOut = int(m_leftOut[0].size() + m_leftOut[1].size() + m_leftOut[2].size());
    if (leftOut > 0)
        told << text::format(text::InUiLanguage(text::kItemsLeftOut),
                             {m_profile.path(), QString::number(sections.held), QString::number(kMaxItems),
                              QString::number(leftOut)});
    if (!told.isEmpty())
        AfxMessageBox(told.join(QStringLiteral("\n\n")), QMessageBox::Warning);
    m_strMovieMode = m_profile.GetProfileString(kMain, QStringLiteral("MovieMode"), QStringLiteral("None"));
    m_movieWnd = new CMovieWnd(this, SettingsFolder(m_profile.path()), QFileInfo(m_programPath).absolutePath());
    m_movieWnd->lower();
    m_movieWnd->setGeometry(m_rectMovie);
    m_movieWnd->SetUiMode(m_strMovieMode);
    if (!m_strMoviePath.isEmpty()) {
        m_movieWnd->show();
        m_movieWnd->OpenMovie(m_strMoviePath);
    }

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(m_nWidth / 2, m_nHeight / 2));
    }
    return true;
}

void CLauncherDlg::ApplyWindowSettings()
{
    SetSettingsFolderCurrent(m_profile.path());
    SetWindowFrame(m_bShowBar);
    setWindowTitle(m_strTitle);
    m_pBackground = QPixmap();
    if (!m_strImagePath.isEmpty())
        LoadBackgroundImage();
    m_hIcon = m_hDefaultIcon;
    if (!m_strIconPath.isEmpty()) {
        QImageReader r(ResolvePath(m_strIconPath));
        const QImage img = r.read();
        m_hIcon = img.isNull() ? m_hDefaultIcon
                               : QIcon(QPixmap::fromImage(img.scaled(16, 16, Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation)));
    }
    setWindowIcon(m_hIcon);
    update();
}

void CLauncherDlg::SetWindowFrame(bool showBar)
{
    const bool wasVisible = isVisible();
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
    if (m_bMinBox)
        f |= Qt::WindowMinimizeButtonHint;
    // Without a bar the window is bare: Qt drops the frameless hint next to title-bar buttons.
    if (!showBar)
        f = Qt::Window | Qt::FramelessWindowHint | (m_bMinBox ? Qt::WindowMinimizeButtonHint : Qt::WindowFlags());
    if (windowFlags() != f) {
        // A window already made is told its new frame in place: setWindowFlags would hide and
        // make it again, and hiding the main window ends the modal loop the launcher runs in.
        if (QWindow* w = windowHandle(); w && testAttribute(Qt::WA_WState_Created)) {
            overrideWindowFlags(f);
            w->setFlags(f);
        } else {
            setWindowFlags(f);
        }
    }
    // The client area is the size the file asks for; the frame lies outside it.
    setFixedSize(m_nWidth, m_nHeight);
    if (wasVisible && !isVisible())
        show();
}

bool CLauncherDlg::LoadBackgroundImage()
{
    QImageReader r(ResolvePath(m_strImagePath));
    const QImage img = r.read();
    if (img.isNull()) {
        AfxMessageBox(text::format(text::InUiLanguage(text::kPictureFailed), {m_strImagePath}), QMessageBox::Critical);
        return false;
    }
    m_pBackground = QPixmap::fromImage(img);
    return true;
}

QSize CLauncherDlg::GetBackgroundImageSize() const
{
    return m_pBackground.isNull() ? QSize(0, 0) : m_pBackground.size();
}

void CLauncherDlg::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(rect(), ColorFromRef(m_crBackground));
    // The picture at its own size; the window clips it.
    if (!m_pBackground.isNull())
        p.drawPixmap(m_nImageLeft, m_nImageTop, m_pBackground);
    if (m_bDesignMode) {
        DrawGrid(p, e->rect());
        m_tracker.Draw(p);
    }
}

void CLauncherDlg::mousePressEvent(QMouseEvent* e)
{
    // A window without title bar is dragged by its surface while Ctrl is held.
    if (!m_bShowBar && e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
        StartSystemMove(windowHandle());
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton && m_bDesignMode) {
        OnLButtonDown(e->position().toPoint());
        e->accept();
        return;
    }
    QDialog::mousePressEvent(e);
}

bool CLauncherDlg::ownsWidget(QObject* o) const
{
    for (; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

bool CLauncherDlg::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && ownsWidget(watched)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A message box or dialog over the launcher is a window of its own: Return answers it.
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ownWindow = widget && widget->window() == this;
        if (ownWindow && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter clicks the focused colour button and never acts as a default button.
            if (!m_bDesignMode)
                if (auto* b = qobject_cast<CMyColorButton*>(QApplication::focusWidget()); b && ownsWidget(b))
                    b->click();
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            OnHelp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void CLauncherDlg::OnHelp()
{
    const QString page = HelpPagePath(m_programPath);
    if (!QFileInfo::exists(page) || !OpenWithDesktop(page))
        AfxMessageBox(text::format(text::InUiLanguage(text::kHelpMissing), {page}), QMessageBox::Critical);
}

void CLauncherDlg::done(int r)
{
    // A close (the window manager's, a logout) that arrives while a menu, dialog or message box
    // of the launcher runs inside this window's loop: those end first as cancelled, and the close
    // follows once they have returned, so that nothing they go on using is deleted under them.
    QPointer<CLauncherDlg> self(this);
    if (EndWaitsAbove(this, [self, r] {
            if (self)
                self->done(r);
        }))
        return;
    if (m_bInitialised)
        OnDestroy();
    QDialog::done(r);
}

void CLauncherDlg::WriteMainWindow()
{
    ProfileFile& p = m_profile;
    p.WriteProfileInt(kMain, QStringLiteral("Width"), m_nWidth);
    p.WriteProfileInt(kMain, QStringLiteral("Height"), m_nHeight);
    p.WriteProfileString(kMain, QStringLiteral("Title"), m_strTitle.isNull() ? QStringLiteral("") : m_strTitle);
    p.WriteProfileInt(kMain, QStringLiteral("ShowBar"), m_bShowBar ? 1 : 0);
    p.WriteProfileString(kMain, QStringLiteral("GridColor"), formatColor(m_crGrid));
    p.WriteProfileInt(kMain, QStringLiteral("GridWidth"), m_tracker.m_nGridWidth);
    p.WriteProfileString(kMain, QStringLiteral("BGColor"), formatColor(m_crBackground));
    p.WriteProfileString(kMain, QStringLiteral("ButtonBGColor"), formatColor(m_crButtonBack));
    p.WriteProfileString(kMain, QStringLiteral("ButtonFGColor"), formatColor(m_crButtonText));
    p.WriteProfileString(kMain, QStringLiteral("ImagePath"), m_strImagePath.isNull() ? QStringLiteral("") : m_strImagePath);
    if (!m_strImagePath.isEmpty()) {
        p.WriteProfileInt(kMain, QStringLiteral("ImageLeft"), m_nImageLeft);
        p.WriteProfileInt(kMain, QStringLiteral("ImageTop"), m_nImageTop);
    } else {
        p.WriteProfileString(kMain, QStringLiteral("ImageLeft"), QString());
        p.WriteProfileString(kMain, QStringLiteral("ImageTop"), QString());
    }
    p.WriteProfileString(kMain, QStringLiteral("IconPath"), m_strIconPath.isNull() ? QStringLiteral("") : m_strIconPath);
    p.WriteProfileInt(kMain, QStringLiteral("ShowError"), m_bShowError ? 1 : 0);
    p.WriteProfileInt(kMain, QStringLiteral("MinBox"), m_bMinBox ? 1 : 0);
    p.WriteProfileString(kMain, QStringLiteral("FaceName"), m_logFont.lfFaceName);
    p.WriteProfileString(kMain, QStringLiteral("LogFont"), formatLogFont(m_logFont));
    p.WriteProfileString(kMain, QStringLiteral("MoviePath"), m_strMoviePath.isNull() ? QStringLiteral("") : m_strMoviePath);
    if (!m_strMoviePath.isEmpty()) {
        p.WriteProfileString(kMain, QStringLiteral("MovieRect"), formatRect(MovieRectNow()));
        p.WriteProfileString(kMain, QStringLiteral("MovieMode"), MovieModeNow());
    } else {
        p.WriteProfileString(kMain, QStringLiteral("MovieRect"), QString());
        p.WriteProfileString(kMain, QStringLiteral("MovieMode"), QString());
    }
}

bool CLauncherDlg::CanAddItem() const
{
    if (m_nItemCount >= kMaxItems) {
        AfxMessageBox(text::format(text::InUiLanguage(text::kNoMoreItems), {QString::number(kMaxItems)}),
                      QMessageBox::Warning);
        return false;
    }
    // An item takes address space until the close, which writes it: near the limit, an item made
    // without the room would take what the window's dialogs and its close were judged to need.
    const size_t need = room::ItemNeed();
    if (room::FitsBeside(room::Step::Add, need))
        return true;
    AfxMessageBox(text::format(text::InUiLanguage(text::kItemNoRoom),
                               {room::KilobytesText(need + 1023), room::LimitText(RLIMIT_AS), room::LimitText(RLIMIT_STACK),
                                room::KilobytesText(room::FreeBeside()),
                                room::KilobytesText(room::Enough(room::Reserved() + need))}),
                  QMessageBox::Warning);
    return false;
}

void CLauncherDlg::WriteCount(int kind, int items)
{
    // The sections left out follow the items with their lines as read. Where items were deleted,
    // or the file's numbers had a gap, a section left out takes the next number in exchange with
    // the old section there, which then lies past the count and is not read again.
    const QList<int>& left = m_leftOut[kind];
    m_profile.renumberSections(kKinds[kind], left, items);
    m_profile.WriteProfileInt(kSettings, kKinds[kind], items + int(left.size()));
}

void CLauncherDlg::SaveItems()
{
    if (!m_bNoEdit) {
        WriteCount(0, int(m_colorButtons.size()));
        for (int i = 0; i < m_colorButtons.size(); ++i)
            m_colorButtons[i]->SaveSettings(i);
        WriteCount(1, int(m_imageButtons.size()));
        for (int i = 0; i < m_imageButtons.size(); ++i)
            m_imageButtons[i]->SaveSettings(i);
        WriteCount(2, int(m_texts.size()));
        for (int i = 0; i < m_texts.size(); ++i)
            m_texts[i]->SaveSettings(i);
    }
    if (m_movieWnd)
        m_movieWnd->Stop();
    qDeleteAll(m_colorButtons);
    qDeleteAll(m_imageButtons);
    qDeleteAll(m_texts);
    m_colorButtons.clear();
    m_imageButtons.clear();
    m_texts.clear();
}

void CLauncherDlg::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    const QFileInfo fi(m_profile.path());
    // A settings file that may not be written turns every write off.
    // (the write bits count, not only the right to write, which the administrator always has).
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (fi.exists() && (!fi.isWritable() || !(fi.permissions() & anyWrite)))
        m_bNoEdit = true;
    if (!m_bNoEdit)
        WriteMainWindow();
    SaveItems();
    QString why;
    if (!m_bNoEdit && !m_profile.save(&why)) {
        // The edits of the whole session would be lost without a word; the file keeps its
        // earlier contents.
        AfxMessageBox(text::format(text::InUiLanguage(text::kSaveFailed), {m_profile.path()}) + u'\n' + why, QMessageBox::Critical);
    }
}


QRect CLauncherDlg::MovieRectNow() const { return m_movieWnd ? m_movieWnd->geometry() : m_rectMovie; }
QString CLauncherDlg::MovieModeNow() const { return m_movieWnd ? m_movieWnd->GetUiMode() : m_strMovieMode; }

void CLauncherDlg::OnPlayMovie()
{
    if (!m_movieWnd || !m_movieWnd->isVisibleTo(this))
        return;
    SetSettingsFolderCurrent(m_profile.path());
    m_movieWnd->OpenMovie(m_strMoviePath);
    m_movieWnd->Play();
}

void CLauncherDlg::StopMovie() { if (m_movieWnd) m_movieWnd->Stop(); }
void CLauncherDlg::PauseMovie() { if (m_movieWnd) m_movieWnd->PauseOrPlay(); }

void CLauncherDlg::OnMovieSettings()
{
    if (!m_movieWnd)
        return;
    m_rectMovie = m_movieWnd->geometry();
    CMovieSettingsDlg dlg(m_profile.path(), this);
    dlg.m_nLeft = m_rectMovie.left();
    dlg.m_nTop = m_rectMovie.top();
    dlg.m_nWidth = m_rectMovie.width();
    dlg.m_nHeight = m_rectMovie.height();
    dlg.m_strMovieFile = m_strMoviePath;
    dlg.m_nMode = CMovieSettingsDlg::IndexFromMode(m_movieWnd->GetUiMode());
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    m_rectMovie = QRect(dlg.m_nLeft, dlg.m_nTop, dlg.m_nWidth, dlg.m_nHeight);
    m_movieWnd->setGeometry(m_rectMovie);
    m_strMoviePath = dlg.m_strMovieFile;
    m_movieWnd->SetUiMode(CMovieSettingsDlg::ModeFromIndex(dlg.m_nMode));
    if (!m_strMoviePath.isEmpty()) {
        m_movieWnd->show();
        m_movieWnd->OpenMovie(m_strMoviePath);
    } else {
        m_movieWnd->hide();
    }
}


} // namespace kobrite
