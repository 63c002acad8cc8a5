/*
 * Loads libmpv at run time and defines its C functions here as forwarders, so callers use the
 * usual mpv_ names without the library being present at start. The two function lists are expanded
 * three times: into a table of pointers, into the symbol lookups and into the forwarders. A single
 * Loader does the load once, on the preload thread or on the first caller's, and others who need
 * the result wait. The table is published through an atomic pointer only if the load fully
 * succeeds; otherwise each forwarder returns its fallback or does nothing.
 */
#include "player/mpv_library.h"

#include "core/platform.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QPromise>

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <mutex>
#include <thread>

// Has the same category name as the engine's log, so one filter rule covers both.
Q_LOGGING_CATEGORY(lcMpvLibrary, "pelicore.mpv")

// Every libmpv function the program calls: return type, name, parameters,
// arguments, value when the library is missing. Functions without a result
// are listed separately.
#define PELICORE_MPV_FUNCTIONS(X)                                                                                    \
    X(unsigned long, mpv_client_api_version, (void), (), 0)                                                         \
    X(const char *, mpv_error_string, (int error), (error), "the libmpv library is not available")                  \
    X(mpv_handle *, mpv_create, (void), (), nullptr)                                                                 \
    X(mpv_handle *, mpv_create_client, (mpv_handle * ctx, const char *name), (ctx, name), nullptr)                  \
    X(int, mpv_initialize, (mpv_handle * ctx), (ctx), MPV_ERROR_UNINITIALIZED)                                       \
    X(int, mpv_set_option_string, (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data),        \
      MPV_ERROR_UNINITIALIZED)                                                                                       \
    X(int, mpv_command, (mpv_handle * ctx, const char **args), (ctx, args), MPV_ERROR_UNINITIALIZED)                \
    X(int, mpv_command_string, (mpv_handle * ctx, const char *args), (ctx, args), MPV_ERROR_UNINITIALIZED)          \
    X(int, mpv_set_property, (mpv_handle * ctx, const char *name, mpv_format format, void *data),                   \
      (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)                                                            \
    X(int, mpv_set_property_string, (mpv_handle * ctx, const char *name, const char *data), (ctx, name, data),      \
      MPV_ERROR_UNINITIALIZED)                                                                                       \
    X(int, mpv_get_property, (mpv_handle * ctx, const char *name, mpv_format format, void *data),                   \
      (ctx, name, format, data), MPV_ERROR_UNINITIALIZED)                                                            \
    X(char *, mpv_get_property_string, (mpv_handle * ctx, const char *name), (ctx, name), nullptr)                  \
    X(int, mpv_observe_property, (mpv_handle * mpv, uint64_t reply_userdata, const char *name, mpv_format format),  \
      (mpv, reply_userdata, name, format), MPV_ERROR_UNINITIALIZED)                                                  \
    X(int, mpv_unobserve_property, (mpv_handle * mpv, uint64_t registered_reply_userdata),                          \
      (mpv, registered_reply_userdata), MPV_ERROR_UNINITIALIZED)                                                     \
    X(mpv_event *, mpv_wait_event, (mpv_handle * ctx, double timeout), (ctx, timeout), &g_noEvent)                   \
    X(int, mpv_render_context_create, (mpv_render_context * *res, mpv_handle * mpv, mpv_render_param * params),     \
      (res, mpv, params), MPV_ERROR_UNINITIALIZED)                                                                   \
    X(int, mpv_render_context_render, (mpv_render_context * ctx, mpv_render_param * params), (ctx, params),         \
      MPV_ERROR_UNINITIALIZED)                                                                                       \
    X(uint64_t, mpv_render_context_update, (mpv_render_context * ctx), (ctx), 0)

#define PELICORE_MPV_VOID_FUNCTIONS(X)                                                                               \
    X(mpv_free, (void *data), (data))                                                                                \
    X(mpv_destroy, (mpv_handle * ctx), (ctx))                                                                        \
    X(mpv_terminate_destroy, (mpv_handle * ctx), (ctx))                                                              \
    X(mpv_set_wakeup_callback, (mpv_handle * ctx, void (*cb)(void *d), void *d), (ctx, cb, d))                        \
    X(mpv_render_context_set_update_callback,                                                                        \
      (mpv_render_context * ctx, mpv_render_update_fn callback, void *callback_ctx), (ctx, callback, callback_ctx))  \
    X(mpv_render_context_report_swap, (mpv_render_context * ctx), (ctx))                                             \
    X(mpv_render_context_free, (mpv_render_context * ctx), (ctx))

namespace {

// Handed out by mpv_wait_event when there is no library, so a caller that reads event_id needs no
// null check.
mpv_event g_noEvent{}; // MPV_EVENT_NONE: "nothing happened"

// Holds one pointer per listed function. A function added to a list gets its pointer, its lookup
// and its forwarder from that one entry, and from then on a library without it is refused.
struct Api
{
// For mpv_create this gives `decltype(&::mpv_create) mpv_create = nullptr;`. The type comes from
// libmpv's header, and the leading :: picks the global function rather than the member of the same
// name.
#define PELICORE_MPV_POINTER(ret, name, params, args, fallback) decltype(&::name) name = nullptr;
#define PELICORE_MPV_VOID_POINTER(name, params, args) decltype(&::name) name = nullptr;
    PELICORE_MPV_FUNCTIONS(PELICORE_MPV_POINTER)
    PELICORE_MPV_VOID_FUNCTIONS(PELICORE_MPV_VOID_POINTER)
#undef PELICORE_MPV_POINTER
#undef PELICORE_MPV_VOID_POINTER
};

QByteArray defaultFileName()
{
    // The library's major version follows the client API's major version.
#ifdef _WIN32
    return "libmpv-" + QByteArray::number(MPV_CLIENT_API_VERSION >> 16) + ".dll";
#else
    // The version holds the major number above the low 16 bits: 2.3 is 0x20003, and shifting it by
    // 16 leaves 2, giving "libmpv.so.2".
    return "libmpv.so." + QByteArray::number(MPV_CLIENT_API_VERSION >> 16);
#endif
}

// One per process. The worker thread is joined at exit, so the process never
// ends in the middle of loading.
struct Loader
{
    // Two flags, because two things happen once: loadOnce guards the load itself and preloadOnce
    // the start of the thread, which goes through loadOnce like any other caller.
    std::once_flag loadOnce;
    std::once_flag preloadOnce;
    // Stays null after a failed load, while `finished` is set either way; together they tell
    // loading, loaded and failed apart.
    std::atomic<const Api *> api{nullptr};
    std::atomic<bool> finished{false};
    // Written only by the thread that loads. Others reach it through `api`, never directly, as it
    // may be half filled.
    Api table;
    QMutex mutex; // guards the two texts
    QByteArray fileName = defaultFileName();
    QString error;
    // Must stand before `future`, since members are initialised in the order of their declaration.
    QPromise<bool> promise;
    QFuture<bool> future = promise.future();
    std::thread worker;

    Loader() { promise.start(); }
    ~Loader()
    {
        // Destroying a std::thread that is still joinable would terminate the process. It is not
        // joinable when preload never started it.
        if (worker.joinable())
            worker.join();
    }

    // Stops at the first symbol that is not found and names it. The pointers set so far stay in
    // the table, but nobody sees them because `api` is not set.
    bool resolveAll(void *library, QString *missing)
    {
#define PELICORE_MPV_RESOLVE(name)                                                                                   \
    table.name = reinterpret_cast<decltype(table.name)>(platform::librarySymbol(library, #name));                    \
    if (!table.name) {                                                                                               \
        *missing = QStringLiteral(#name);                                                                            \
        return false;                                                                                                \
    }
#define PELICORE_MPV_RESOLVE_R(ret, name, params, args, fallback) PELICORE_MPV_RESOLVE(name)
#define PELICORE_MPV_RESOLVE_V(name, params, args) PELICORE_MPV_RESOLVE(name)
        PELICORE_MPV_FUNCTIONS(PELICORE_MPV_RESOLVE_R)
        PELICORE_MPV_VOID_FUNCTIONS(PELICORE_MPV_RESOLVE_V)
#undef PELICORE_MPV_RESOLVE_R
#undef PELICORE_MPV_RESOLVE_V
#undef PELICORE_MPV_RESOLVE
        return true;
    }

    // Runs inside call_once, so it must not call any mpv_ forwarder: that would enter ensure()
    // again and wait for itself. The version is therefore asked through the table.
    void loadNow()
    {
        QByteArray name;
        {
            // The name is copied so that the mutex is not held during the slow opening, and
            // fileName() and error() do not have to wait for it.
            QMutexLocker lock(&mutex);
            name = fileName;
        }
        QString why;
        void *library = platform::openLibrary(name.constData(), &why);
        QString missing;
        if (!library) {
            why = QStringLiteral("%1 could not be opened: %2").arg(QString::fromLocal8Bit(name), why);
        } else if (!resolveAll(library, &missing)) {
            // Each check relies on the one before: symbols need an open library, and the version
            // function below can be called only once its pointer was found. Only major versions
            // are compared, so with headers of 2.3 a library of 2.1 passes and one of 1.109 does
            // not.
            why = QStringLiteral("%1 has no %2").arg(QString::fromLocal8Bit(name), missing);
        } else if ((table.mpv_client_api_version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
            why = QStringLiteral("%1 speaks client API %2, not %3")
                      .arg(QString::fromLocal8Bit(name))
                      .arg(table.mpv_client_api_version() >> 16)
                      .arg(MPV_CLIENT_API_VERSION >> 16);
        } else {
            // The release store pairs with the acquire loads elsewhere: a thread that sees the
            // pointer also sees the filled table.
            api.store(&table, std::memory_order_release);
        }
        if (!why.isEmpty()) {
            qCWarning(lcMpvLibrary).noquote() << why;
            QMutexLocker lock(&mutex);
            error = why;
        }
        // Set after `api` and the error text, so finished() without available() means that the
        // load failed, and error() already has the reason.
        finished.store(true, std::memory_order_release);
        // The future ends last, so whoever is told by it finds finished() true.
        promise.addResult(api.load() != nullptr);
        promise.finish();
    }

    // Returns the table, or nullptr after a failed load, which is not tried again. Once loaded
    // this costs one atomic read; during a load call_once makes the caller wait until it is over.
    const Api *ensure()
    {
        if (const Api *loadedApi = api.load(std::memory_order_acquire))
            return loadedApi;
        std::call_once(loadOnce, [this] { loadNow(); });
        return api.load(std::memory_order_acquire);
    }
};

Loader &loader()
{
    // Created on first use, and C++ makes that safe when several threads arrive together. It also
    // works when a static initialiser elsewhere is the first caller.
    static Loader instance;
    return instance;
}

} // namespace

// Has an effect only before the load begins, because loadNow reads the name once.
void MpvLibrary::setFileName(const QByteArray &fileName)
{
    QMutexLocker lock(&loader().mutex);
    loader().fileName = fileName;
}

QByteArray MpvLibrary::fileName()
{
    QMutexLocker lock(&loader().mutex);
    return loader().fileName;
}

void MpvLibrary::preload()
{
    Loader &l = loader();
    // If the library was already loaded, or failed to load, through a direct call, no thread is
    // needed.
    if (l.finished.load(std::memory_order_acquire))
        return;
    // The thread calls ensure() rather than loadNow(), so if a forwarder has begun loading
    // meanwhile, it waits instead of loading a second time. The Loader it refers to outlives it,
    // as its destructor joins the thread.
    std::call_once(l.preloadOnce, [&l] { l.worker = std::thread([&l] { l.ensure(); }); });
}

// Starts the load if nobody has. The future gives true when libmpv can be used and false
// otherwise, and can also be taken after the load has ended.
QFuture<bool> MpvLibrary::loaded()
{
    preload();
    return loader().future;
}

// Loads on the calling thread, or blocks until a load that is running elsewhere ends.
bool MpvLibrary::load()
{
    return loader().ensure() != nullptr;
}

// Neither starts a load nor waits for one, as is also true of available(), so both can be asked
// from the UI thread.
bool MpvLibrary::finished()
{
    return loader().finished.load(std::memory_order_acquire);
}

bool MpvLibrary::available()
{
    return loader().api.load(std::memory_order_acquire) != nullptr;
}

// Empty until a load has failed.
QString MpvLibrary::error()
{
    QMutexLocker lock(&loader().mutex);
    return loader().error;
}

// The forwarders, under libmpv's own names.
extern "C" {
// For mpv_create this gives `const Api *a = loader().ensure(); return a ? a->mpv_create() :
// (nullptr);`. The argument lists bring their own parentheses. Any of these calls may be the first
// and then blocks for the whole load.
#define PELICORE_MPV_FORWARD(ret, name, params, args, fallback)                                                      \
    ret name params                                                                                                  \
    {                                                                                                                \
        const Api *a = loader().ensure();                                                                            \
        return a ? a->name args : (fallback);                                                                        \
    }
// Doing nothing is enough without a library, because the functions that would hand out handles or
// text return nullptr then, and there is nothing to free.
#define PELICORE_MPV_FORWARD_VOID(name, params, args)                                                                \
    void name params                                                                                                 \
    {                                                                                                                \
        if (const Api *a = loader().ensure())                                                                        \
            a->name args;                                                                                            \
    }
PELICORE_MPV_FUNCTIONS(PELICORE_MPV_FORWARD)
PELICORE_MPV_VOID_FUNCTIONS(PELICORE_MPV_FORWARD_VOID)
#undef PELICORE_MPV_FORWARD
#undef PELICORE_MPV_FORWARD_VOID
}
