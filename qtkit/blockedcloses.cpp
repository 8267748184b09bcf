/*
 * Lets a window take its close request while a modal dialog blocks it. On X11 a native event
 * filter watches for the window manager's WM_DELETE_WINDOW message to that window and, when
 * another window is modal, calls close() itself and swallows the message. The caller owns the
 * returned filter, and destroying it also removes it from the application. Without an X11
 * connection the result is null and nothing is installed.
 */
#include "qtkit/blockedcloses.h"

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QWidget>

#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace qtkit {

#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    // A failed request gives a null reply, which becomes XCB_ATOM_NONE; free accepts null too.
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(QWidget* window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : window_(window), protocols_(protocols), delete_(deleteWindow)
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !window_)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client, as close requests are, so it is masked
        // off before the type is compared.
        if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        // data32 is meaningful only in format 32, so the format is tested first.
        if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != delete_
            || WId(m->window) != window_->winId())
            return false;
        // Unblocked, the window takes its close as Qt hands it over.
        const QWidget* modal = QApplication::activeModalWidget();
        // A window that is itself the active modal one is not blocked.
        if (!modal || modal == window_)
            return false;
        // close() still runs the window's closeEvent, which may refuse; the message counts as
        // handled either way.
        window_->close();
        return true;
    }

private:
    // Becomes null when the window is destroyed before the filter, which then lets everything
    // pass.
    QPointer<QWidget> window_;
    xcb_atom_t protocols_;
    xcb_atom_t delete_;
};

} // namespace
#endif

std::unique_ptr<QAbstractNativeEventFilter> TakeBlockedCloses(QWidget* window)
{
#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    const xcb_atom_t protocols = InternAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = InternAtom(c, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return nullptr;
    auto filter = std::make_unique<BlockedCloseFilter>(window, protocols, deleteWindow);
    qApp->installNativeEventFilter(filter.get());
    return filter;
#else
    (void)window;
    return nullptr;
#endif
}

} // namespace qtkit
