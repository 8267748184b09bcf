#include "platform/ftp/curlapi.h"

#include <QByteArray>

#include <atomic>
#include <cstdarg>
#include <dlfcn.h>
#include <mutex>

#ifndef TERVO_CURL_SONAME
#define TERVO_CURL_SONAME "libcurl.so.4"
#endif

namespace platform::curlapi {

namespace {

struct Api {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
};

struct State {
    std::once_flag once;
    std::atomic<bool> ready{false};
    Api api;
    QString error;
    QByteArray errorText; // what easy_strerror gives while the library is not there
};

State& state()
{
    static State s;
    return s;
}

template <class F> bool bind(void* lib, const char* name, F& fn, QString& error)
{
    fn = reinterpret_cast<F>(::dlsym(lib, name));
    if (!fn && error.isEmpty())
        error = QStringLiteral(TERVO_CURL_SONAME ": no %1").arg(QLatin1String(name));
    return fn != nullptr;
}

// The library once opened, else nothing.
const Api* api()
{
    State& s = state();
    std::call_once(s.once, [&s] {
        // Kept for the program's life: handles made by it may live until the end.
        void* lib = ::dlopen(TERVO_CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            s.error = why ? QString::fromLocal8Bit(why) : QStringLiteral(TERVO_CURL_SONAME ": cannot be opened");
            return;
        }
        Api a;
        bool ok = bind(lib, "curl_global_init", a.global_init, s.error);
        ok = bind(lib, "curl_easy_init", a.easy_init, s.error) && ok;
        ok = bind(lib, "curl_easy_setopt", a.easy_setopt, s.error) && ok;
        ok = bind(lib, "curl_easy_perform", a.easy_perform, s.error) && ok;
        ok = bind(lib, "curl_easy_getinfo", a.easy_getinfo, s.error) && ok;
        ok = bind(lib, "curl_easy_cleanup", a.easy_cleanup, s.error) && ok;
        ok = bind(lib, "curl_easy_strerror", a.easy_strerror, s.error) && ok;
        ok = bind(lib, "curl_slist_append", a.slist_append, s.error) && ok;
        ok = bind(lib, "curl_slist_free_all", a.slist_free_all, s.error) && ok;
        ok = bind(lib, "curl_multi_init", a.multi_init, s.error) && ok;
        ok = bind(lib, "curl_multi_cleanup", a.multi_cleanup, s.error) && ok;
        ok = bind(lib, "curl_multi_add_handle", a.multi_add_handle, s.error) && ok;
        ok = bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, s.error) && ok;
        ok = bind(lib, "curl_multi_perform", a.multi_perform, s.error) && ok;
        ok = bind(lib, "curl_multi_poll", a.multi_poll, s.error) && ok;
        ok = bind(lib, "curl_multi_wakeup", a.multi_wakeup, s.error) && ok;
        ok = bind(lib, "curl_multi_info_read", a.multi_info_read, s.error) && ok;
        if (!ok)
            return;
        if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            s.error = QStringLiteral(TERVO_CURL_SONAME ": set-up failed");
            return;
        }
        s.api = a;
        s.ready = true;
    });
    if (!s.ready && s.errorText.isEmpty())
        s.errorText = s.error.toLocal8Bit();
    return s.ready ? &s.api : nullptr;
}

// The one argument libcurl's variadic calls take after the option, as its own macros pass it.
template <class Fn> CURLcode forwardOne(Fn fn, CURL* easy, int what, va_list args)
{
    // Every option and every info takes a long, a pointer or a curl_off_t; the option's number
    // says which (libcurl's own ranges).
    if (what >= CURLOPTTYPE_OFF_T && what < CURLOPTTYPE_BLOB)
        return fn(easy, what, va_arg(args, curl_off_t));
    if (what < CURLOPTTYPE_OBJECTPOINT)
        return fn(easy, what, va_arg(args, long));
    return fn(easy, what, va_arg(args, void*));
}

} // namespace

bool Load() { return api() != nullptr; }

QString Error()
{
    api();
    return state().error;
}

bool Loaded() { return state().ready; }

CURL* easy_init()
{
    const Api* a = api();
    return a ? a->easy_init() : nullptr;
}

CURLcode easy_setopt(CURL* easy, int option, ...)
{
    const Api* a = api();
    if (!a)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const CURLcode rc = forwardOne(
        [a](CURL* e, int o, auto v) { return a->easy_setopt(e, CURLoption(o), v); }, easy, option, args);
    va_end(args);
    return rc;
}

CURLcode easy_perform(CURL* easy)
{
    const Api* a = api();
    return a ? a->easy_perform(easy) : CURLE_FAILED_INIT;
}

CURLcode easy_getinfo(CURL* easy, int info, ...)
{
    const Api* a = api();
    if (!a)
        return CURLE_FAILED_INIT;
    // Every info is answered through a pointer.
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return a->easy_getinfo(easy, CURLINFO(info), out);
}

void easy_cleanup(CURL* easy)
{
    if (const Api* a = api())
        a->easy_cleanup(easy);
}

const char* easy_strerror(CURLcode code)
{
    if (const Api* a = api())
        return a->easy_strerror(code);
    return state().errorText.constData();
}

curl_slist* slist_append(curl_slist* list, const char* text)
{
    const Api* a = api();
    return a ? a->slist_append(list, text) : nullptr;
}

void slist_free_all(curl_slist* list)
{
    if (const Api* a = api())
        a->slist_free_all(list);
}

CURLM* multi_init()
{
    const Api* a = api();
    return a ? a->multi_init() : nullptr;
}

CURLMcode multi_cleanup(CURLM* multi)
{
    const Api* a = api();
    return a ? a->multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode multi_add_handle(CURLM* multi, CURL* easy)
{
    const Api* a = api();
    return a ? a->multi_add_handle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode multi_remove_handle(CURLM* multi, CURL* easy)
{
    const Api* a = api();
    return a ? a->multi_remove_handle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode multi_perform(CURLM* multi, int* running)
{
    const Api* a = api();
    return a ? a->multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode multi_poll(CURLM* multi, int timeoutMs)
{
    const Api* a = api();
    return a ? a->multi_poll(multi, nullptr, 0, timeoutMs, nullptr) : CURLM_BAD_HANDLE;
}

CURLMcode multi_wakeup(CURLM* multi)
{
    const Api* a = api();
    return a ? a->multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* multi_info_read(CURLM* multi, int* left)
{
    const Api* a = api();
    return a ? a->multi_info_read(multi, left) : nullptr;
}

} // namespace platform::curlapi
