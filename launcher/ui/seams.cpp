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
#include <QMenu>
#include <QSpacerItem>
#include <QUrl>
#include <QWindow>

namespace kobrite {

namespace {
MessageBoxFn g_messageBox;
std::function<int(QDialog*)> g_modal;
std::function<QAction*(QMenu*, const QPoint&)> g_menu;
std::function<bool(const QString&)> g_opener;
std::function<QPoint()> g_cursor;
std::function<bool(QWindow*)> g_move;
} // namespace

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    if (g_messageBox)
        return g_messageBox(parent, text, caption, icon, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    KeepTitleWhole(box);
    return QMessageBox::StandardButton(box.exec());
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

QMessageBox::StandardButton AfxMessageBox(const QString& text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons)
{
    return MessageBox(QApplication::activeWindow(), text, text::kAppTitle, icon, buttons);
}

void setMessageBoxHook(MessageBoxFn fn) { g_messageBox = std::move(fn); }

int RunModal(QDialog* dlg)
{
    if (g_modal)
        return g_modal(dlg);
    return dlg->exec();
}

void setModalHook(std::function<int(QDialog*)> fn) { g_modal = std::move(fn); }

QAction* ExecMenu(QMenu* menu, const QPoint& globalPos)
{
    if (g_menu)
        return g_menu(menu, globalPos);
    return menu->exec(globalPos);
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
