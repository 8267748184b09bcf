#include "qtkit/windowstack.h"

#include <QObject>

#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

#include <utility>

namespace qtkit {

#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Interned once for the connection it was asked on: an atom stands for the connection's life, and
// the order is read as each box shows, where a second round trip to the server would be one more
// wait.
xcb_atom_t StackingAtom(xcb_connection_t* c)
{
    static xcb_connection_t* asked = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (c == asked && atom != XCB_ATOM_NONE)
        return atom;
    static const char kName[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(kName)), kName), nullptr);
    atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    asked = c;
    std::free(r);
    return atom;
}

class StackingWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    StackingWatch(xcb_window_t root, xcb_atom_t atom, std::function<void()> changed)
        : root_(root), atom_(atom), changed_(std::move(changed))
    {
        qApp->installNativeEventFilter(this);
    }
    ~StackingWatch() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window != root_ || p->atom != atom_ || queued_)
            return false;
        // Answered once the event has been handled: the answer may ask the window system itself.
        queued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                queued_ = false;
                changed_();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    xcb_window_t root_;
    xcb_atom_t atom_;
    std::function<void()> changed_;
    bool queued_ = false;
};

} // namespace
#endif

std::optional<std::vector<WId>> WindowStacking()
{
#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = Connection();
    const xcb_atom_t atom = c ? StackingAtom(c) : xcb_atom_t(XCB_ATOM_NONE);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    // Far more windows than any desktop holds; a longer list is read as unknown.
    constexpr uint32_t kMostWindows = 4096;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), atom, XCB_ATOM_WINDOW, 0, kMostWindows), nullptr);
    if (!r)
        return std::nullopt;
    std::optional<std::vector<WId>> order;
    if (r->type == XCB_ATOM_WINDOW && r->format == 32 && r->bytes_after == 0) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / int(sizeof(xcb_window_t));
        order.emplace(ids, ids + n);
    }
    std::free(r);
    return order;
#else
    return std::nullopt;
#endif
}

std::unique_ptr<QObject> WatchWindowStacking(std::function<void()> changed)
{
#if defined(QTKIT_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* c = Connection();
    const xcb_atom_t atom = c ? StackingAtom(c) : xcb_atom_t(XCB_ATOM_NONE);
    const xcb_window_t root = c ? Root(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (atom == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return nullptr;
    // The root's property changes reach this program (Qt asks for them as well; asked again,
    // whatever else it asks stays).
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    if (!a)
        return nullptr;
    const uint32_t mask = a->your_event_mask;
    std::free(a);
    if (!(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const uint32_t values[] = {mask | XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, values);
        xcb_flush(c);
    }
    return std::make_unique<StackingWatch>(root, atom, std::move(changed));
#else
    (void)changed;
    return nullptr;
#endif
}

} // namespace qtkit
