#include "launcher/ui/MovieWnd.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/room.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <sys/resource.h>

namespace kobrite {

namespace {
PlayerFactory g_factory;
}

void setPlayerFactory(PlayerFactory factory) { g_factory = std::move(factory); }

CMovieWnd::CMovieWnd(CLauncherDlg* mainDlg, const QString& settingsFolder, const QString& programFolder)
    : QWidget(mainDlg), m_pMainDlg(mainDlg), m_settingsFolder(settingsFolder), m_programFolder(programFolder)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    setGeometry(0, 0, 100, 25);
}

MoviePlayer* CMovieWnd::MakePlayer(const QString& path)
{
    // The player is made for the first movie opened: with its sound and film libraries, the
    // display's drawing of the film and its threads it takes more address space than the rest of
    // the launcher, which a menu without a movie never needs. Made where the limit leaves too
    // little beside what the window was judged to need, it would end the launcher on a signal
    // when a library could not start a thread. It is judged first, for a movie at the start and
    // for any opened later; without the room the movie is left out with a word and the menu goes
    // on. Made, it holds the room for any movie opened after.
    if (!m_player) {
        // Both limits are judged before either is booked, and one box names each that falls short:
        // the address space, and the process-count limit, against which the player's threads count
        // with every thread of the user's.
        const size_t need = room::PlayerNeed();
        const bool spaceFits = room::FreeBeside() >= need;
        const room::Tasks tasks = room::TasksNow();
        const size_t threads = room::PlayerThreads();
        const size_t free = room::ThreadsFree(tasks);
        const size_t reserved = room::ReservedThreads();
        const bool threadsFit = free >= reserved + threads;
        QStringList shortfalls;
        if (!spaceFits)
            shortfalls << text::format(text::InUiLanguage(text::kMovieNoRoom),
                                       {path, room::MegabytesText(need), room::LimitText(RLIMIT_AS),
                                        room::LimitText(RLIMIT_STACK), room::MegabytesText(room::FreeBeside()),
                                        room::KilobytesText(room::Enough(room::Reserved() + need))});
        if (!threadsFit)
            shortfalls << text::format(text::InUiLanguage(text::kMovieNoThreads),
                                       {path, QString::number(qulonglong(threads)), room::TaskLimitText(tasks),
                                        QString::number(qulonglong(tasks.held)),
                                        QString::number(qulonglong(free - std::min(free, reserved))),
                                        QString::number(qulonglong(room::ThreadsEnough(tasks, threads)))});
        if (!shortfalls.isEmpty()) {
            AfxMessageBox(shortfalls.join(QStringLiteral("\n\n")), QMessageBox::Warning);
            return nullptr;
        }
        // Judged to fit: both are booked (as judged, beside what was booked before).
        if (!room::FitsBeside(room::Step::Movie, need) || !room::ThreadsFitBeside(threads))
            return nullptr;
        m_player = g_factory ? g_factory(this) : CreateQtPlayer(this);
        if (m_player) {
            m_player->widget()->setParent(this);
            m_player->widget()->setGeometry(rect());
            m_player->widget()->setVisible(m_bPlayerShown);
            m_player->setUiMode(m_strUiMode);
        }
    }
    return m_player.get();
}

CMovieWnd::~CMovieWnd() = default;

void CMovieWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void CMovieWnd::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_player)
        m_player->widget()->setGeometry(rect());
}

void CMovieWnd::mousePressEvent(QMouseEvent* e)
{
    if (m_pMainDlg->m_bDesignMode) {
        m_pMainDlg->SelectItem(this, e->position().toPoint());
        return;
    }
    QWidget::mousePressEvent(e);
}

void CMovieWnd::UpdateCursor()
{
    if (m_pMainDlg->m_bDesignMode)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CMovieWnd::OpenMovie(const QString& path)
{
    if (path.isEmpty() && !m_player)
        return;
    if (!MakePlayer(path))
        return;
    if (m_player->playState() == 3) {
        Stop();
        CloseMovie();
    }
    // A relative movie path is taken from the settings file's folder, where the browse button
    // makes it relative, else from the program's folder, where a path written by hand means it.
    QDir::setCurrent(m_settingsFolder);
    const QString full = ResolveMoviePath(m_settingsFolder, m_programFolder, path);
    if (!full.isEmpty() && QFileInfo::exists(full))
        m_player->setUrl(QFileInfo(full).absoluteFilePath());
}

void CMovieWnd::Play() { if (m_player) m_player->play(); }
void CMovieWnd::Stop() { if (m_player) m_player->stop(); }
void CMovieWnd::CloseMovie() { if (m_player) m_player->close(); }

void CMovieWnd::PauseOrPlay()
{
    if (!m_player)
        return;
    if (m_player->playState() == 3)
        m_player->pause();
    else
        m_player->play();
}

void CMovieWnd::ShowPlayer(bool show)
{
    m_bPlayerShown = show;
    if (m_player)
        m_player->widget()->setVisible(show);
}

void CMovieWnd::SetUiMode(const QString& mode)
{
    m_strUiMode = mode;
    if (m_player)
        m_player->setUiMode(mode);
}

QString CMovieWnd::GetUiMode() const { return m_player ? m_player->uiMode() : m_strUiMode; }

// ---------------------------------------------------------------------------------------------

int CMovieSettingsDlg::IndexFromMode(const QString& mode)
{
    if (mode.compare(QStringLiteral("mini"), Qt::CaseInsensitive) == 0)
        return 1;
    if (mode.compare(QStringLiteral("full"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

QString CMovieSettingsDlg::ModeFromIndex(int index)
{
    return index == 1 ? QStringLiteral("mini") : index == 2 ? QStringLiteral("full") : QStringLiteral("none");
}

CMovieSettingsDlg::CMovieSettingsDlg(const QString& settingsFile, QWidget* parent)
    : LauncherDialog(parent), m_settingsFile(settingsFile)
{
    setWindowTitle(QStringLiteral("ムービーの設定"));
    auto* v = new QVBoxLayout(this);
    auto* file = new QGroupBox(QStringLiteral("ムービー ファイル"), this);
    auto* fg = new QGridLayout(file);
    m_editFile = new QLineEdit(file);
    auto* browse = new QPushButton(QStringLiteral("参照 ..."), file);
    connect(browse, &QPushButton::clicked, this, &CMovieSettingsDlg::OnBrowse);
    fg->addWidget(m_editFile, 0, 0, 1, 2);
    fg->addWidget(browse, 0, 2);
    m_listMode = new QComboBox(file);
    m_listMode->addItems({QStringLiteral("None"), QStringLiteral("Mini"), QStringLiteral("Full")});
    fg->addWidget(new QLabel(QStringLiteral("モード:")), 1, 0);
    fg->addWidget(m_listMode, 1, 1);
    v->addWidget(file);
    v->addWidget(PositionSizeGroup(this, m_editLeft, m_editTop, m_editWidth, m_editHeight));
    v->addWidget(OkCancel(this));
}

void CMovieSettingsDlg::OnInitDialog()
{
    m_editHeight->setValue(m_nHeight);
    m_editLeft->setValue(m_nLeft);
    m_editFile->setText(m_strMovieFile);
    m_editTop->setValue(m_nTop);
    m_editWidth->setValue(m_nWidth);
    m_listMode->setCurrentIndex(m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 0);
    SetPositionSizeRanges(m_editLeft, m_editTop, m_editWidth, m_editHeight);
    LimitText(m_editFile, 260);
}

bool CMovieSettingsDlg::OnOK()
{
    Validator v;
    v.addInt(m_editHeight, &m_nHeight, 1, 32767);
    v.addInt(m_editLeft, &m_nLeft, 0, 32767);
    v.addText(m_editFile, &m_strMovieFile, 260);
    v.addInt(m_editTop, &m_nTop, 0, 32767);
    v.addInt(m_editWidth, &m_nWidth, 1, 32767);
    if (!v.run(this))
        return false;
    m_nMode = m_listMode->currentIndex();
    return true;
}

void CMovieSettingsDlg::OnBrowse()
{
    m_editFile->setText(BrowseRelative(
        this, m_settingsFile, m_editFile->text(),
        QStringLiteral("メディア ファイル (すべての種類)|*.mpg;*.mpeg;*.avi;*.wmv;*.asf|ムービー ファイル (*.mpg;*.mpeg)|"
                       "*.mpg;*.mpeg|ビデオ ファイル (*.avi;*.wmv)|*.avi;*.wmv|Windows Media ファイル (*.asf;*.wmv)|"
                       "*.asf;*.wmv|すべてのファイル (*.*)|*.*||")));
}

} // namespace kobrite
