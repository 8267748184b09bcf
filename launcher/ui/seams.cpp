#include "launcher/ui/seams.h"

#include "launcher/ui/texts.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

namespace kobrite {

namespace {
MessageBoxFn g_messageBox;
std::function<int(QDialog*)> g_modal;
std::function<QAction*(QMenu*, const QPoint&)> g_menu;
std::function<bool(const QString&)> g_opener;
std::function<QPoint()> g_cursor;
std::function<bool(QWindow*)> g_move;

// The waits running, outermost first, and the call owed once those above `base` have returned.
std::vector<WaitScope*> g_waits;
struct Pending {
    size_t base = 0;
    std::function<void()> then;
    bool posted = false;
};
std::optional<Pending> g_pending;

// The answer of a box that was not answered: its escape button, as Esc would give it.
QMessageBox::StandardButton CancelAnswer(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
        if (buttons & b)
            return b;
    return QMessageBox::NoButton;
}
} // namespace

WaitScope::WaitScope(const QObject* object, std::function<void()> end) : object_(object), end_(std::move(end))
{
    g_waits.push_back(this);
}

WaitScope::~WaitScope()
{
    g_waits.erase(std::find(g_waits.begin(), g_waits.end(), this));
    if (!g_pending || g_pending->posted || g_waits.size() > g_pending->base)
        return;
    g_pending->posted = true;
    // The caller of this wait has yet to see its answer and return: the owed call waits for the
    // event loop it returns to.
    QMetaObject::invokeMethod(
        qApp,
        [then = std::move(g_pending->then)] {
            g_pending.reset();
            then();
        },
        Qt::QueuedConnection);
}

bool EndWaitsAbove(const QObject* owner, std::function<void()> then)
{
    size_t base = 0;
    for (size_t i = 0; i < g_waits.size(); ++i)
        if (g_waits[i]->object_ == owner)
            base = i + 1;
    if (g_pending)
        return true; // already ending; the first caller's call stands
    if (g_waits.size() <= base)
        return false;
    g_pending = Pending{base, std::move(then)};
    // Ending a wait only asks its loop to stop (each returns later, innermost first); the walk
    // goes over a copy all the same.
    const std::vector<WaitScope*> above(g_waits.begin() + qsizetype(base), g_waits.end());
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        (*it)->ended_ = true;
        if ((*it)->end_)
            (*it)->end_();
    }
    return true;
}

bool WaitsEnding() { return g_pending.has_value(); }

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    if (WaitsEnding())
        return CancelAnswer(buttons);
    if (g_messageBox)
        return g_messageBox(parent, text, caption, icon, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    BreakLongRuns(box);
    KeepTitleWhole(box);
    WaitScope wait(&box, [&box] { box.reject(); });
    const auto answer = QMessageBox::StandardButton(box.exec());
    return wait.ended() ? CancelAnswer(buttons) : answer;
}

void KeepTitleWhole(QMessageBox& box)
{
    // The box sizes itself to its text alone; a short text under a long title would leave the
    // title bar too narrow for it. The title bar's font is the window manager's: the box's font
    // in bold stands for it, with room for the icon and the buttons beside the title.
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int room = fm.horizontalAdvance(box.windowTitle()) + 6 * (fm.height() + 8);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void BreakLongRuns(QMessageBox& box)
{
    // The box wraps its text at word boundaries only: a path with a folder or file name wider
    // than the box would run past its edge, cut. The label's text stays as given (the box's copy
    // command copies it); only the text laid out in the label gets a zero-width break
    // opportunity after each character of such a run. The label lays out through a text
    // document only while its text can be selected.
    box.setTextInteractionFlags(box.textInteractionFlags() | Qt::TextSelectableByMouse);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->minimumSizeHint(); // fills the document from the text
    auto* doc = label->findChild<QTextDocument*>();
    if (!doc)
        return;
    const QString shown = doc->toPlainText();
    const QFontMetrics fm(label->font());
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    int widest = fm.averageCharWidth() * 60;
    if (screen)
        widest = std::min(widest, screen->availableGeometry().width() / 3);
    QList<qsizetype> breaks;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown);
    for (qsizetype from = 0, to = lines.toNextBoundary(); to > 0; from = to, to = lines.toNextBoundary()) {
        const QString run = shown.mid(from, to - from);
        if (fm.horizontalAdvance(run) <= widest)
            continue;
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
        for (qsizetype at = characters.toNextBoundary(); at > 0 && at < run.size(); at = characters.toNextBoundary())
            breaks.append(from + at);
    }
    // One edit: the document lays its text out once, not anew for each break (a path of 3,531
    // characters took seven seconds).
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it) {
        cursor.setPosition(int(*it));
        cursor.insertText(QString(QChar(0x200B)));
    }
    cursor.endEditBlock();
}

QMessageBox::StandardButton AfxMessageBox(const QString& text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons)
{
    return MessageBox(QApplication::activeWindow(), text, text::kAppTitle, icon, buttons);
}

void setMessageBoxHook(MessageBoxFn fn) { g_messageBox = std::move(fn); }

int RunModal(QDialog* dlg)
{
    if (WaitsEnding())
        return QDialog::Rejected;
    if (g_modal)
        return g_modal(dlg);
    WaitScope wait(dlg, [dlg] { dlg->reject(); });
    const int result = dlg->exec();
    return wait.ended() ? int(QDialog::Rejected) : result;
}

void setModalHook(std::function<int(QDialog*)> fn) { g_modal = std::move(fn); }

QAction* ExecMenu(QMenu* menu, const QPoint& globalPos)
{
    if (WaitsEnding())
        return nullptr;
    if (g_menu)
        return g_menu(menu, globalPos);
    WaitScope wait(menu, [menu] { menu->close(); });
    QAction* chosen = menu->exec(globalPos);
    return wait.ended() ? nullptr : chosen;
}

void setMenuHook(std::function<QAction*(QMenu*, const QPoint&)> fn) { g_menu = std::move(fn); }

bool OpenWithDesktop(const QString& pathOrUrl)
{
    if (g_opener)
        return g_opener(pathOrUrl);
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() || QFileInfo::exists(pathOrUrl)
                         ? QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath())
                         : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void setDesktopOpenerHook(std::function<bool(const QString&)> fn) { g_opener = std::move(fn); }

QPoint CursorPos()
{
    return g_cursor ? g_cursor() : QCursor::pos();
}

void setCursorPosHook(std::function<QPoint()> fn) { g_cursor = std::move(fn); }

bool StartSystemMove(QWindow* window)
{
    if (g_move)
        return g_move(window);
    return window && window->startSystemMove();
}

void setSystemMoveHook(std::function<bool(QWindow*)> fn) { g_move = std::move(fn); }

} // namespace kobrite
