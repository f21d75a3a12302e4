/*
 * Looks up, stores and removes one secret text per item through libsecret's blocking calls, each
 * attempt bounded by a watcher thread that cancels it. A public call first checks that the store
 * is enabled and a session bus is named, then takes the process-wide lock, then runs one attempt,
 * and a second on a fresh connection if the first came back Unavailable. An attempt opens the
 * service before it touches the item, so an unreachable service is reported as Unavailable and not
 * as NotFound.
 */
#include "Platform/Foundation/SecretStore.h"

#include <libsecret/secret.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <type_traits>

namespace QorPlatform::Foundation {

namespace {

// Counts per attempt, covering both the opening of the service and the item call. A call that is
// retried gets a new Deadline, so it can take about 5 + 5 = 10 seconds, besides any wait for the
// lock.
constexpr auto kSecretCallLimit = std::chrono::seconds(5);

std::atomic<bool> g_enabled{true};

const SecretSchema* Schema()
{
    // Built once and kept for the process, so the returned pointer stays valid. The attribute name
    // must match the "item" passed to the lookup, store and clear calls; the zeroed entries after
    // it end the attribute list.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "com.skeinhub.dirozarida1.Secret";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"item", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

bool BusNamed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return g_enabled && address != nullptr && address[0] != '\0';
}

// Cancels the call when it takes longer than the limit (a service that never answers).
class Deadline {
public:
    Deadline() : m_cancellable(g_cancellable_new())
    {
        // Started in the constructor's body, when the mutex, condition and flag it uses already
        // exist.
        m_watch = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, kSecretCallLimit, [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable);
        });
    }
    ~Deadline()
    {
        {
            // Set under the mutex so that the watcher cannot miss it between testing the flag and
            // going to sleep.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        // The join comes before the unref because the watcher may still be cancelling the same
        // object.
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    GCancellable* get() const { return m_cancellable; }

private:
    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

// An open, unlocked service; never a prompt.
bool ServiceAnswers(GCancellable* cancellable)
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
    if (error != nullptr)
        g_error_free(error);
    if (service == nullptr)
        return false;
    g_object_unref(service);
    return true;
}

std::pair<SecretResult, std::string> LookupOnce(const std::string& item)
{
    const Deadline deadline;
    if (!ServiceAnswers(deadline.get()))
        return {SecretResult::Unavailable, {}};
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(Schema(), deadline.get(), &error, "item", item.c_str(), nullptr);
    if (error != nullptr) {
        g_error_free(error);
        secret_password_free(secret);
        return {SecretResult::Unavailable, {}};
    }
    if (secret == nullptr)
        return {SecretResult::NotFound, {}};
    // Copied first, because the text belongs to libsecret and is released by its own free
    // function.
    std::string text(secret);
    secret_password_free(secret);
    return {SecretResult::Done, std::move(text)};
}

SecretResult StoreOnce(const std::string& item, const std::string& label, const std::string& secret)
{
    const Deadline deadline;
    if (!ServiceAnswers(deadline.get()))
        return SecretResult::Unavailable;
    GError* error = nullptr;
    gboolean ok = FALSE;
    if (secret.empty()) {
        secret_password_clear_sync(Schema(), deadline.get(), &error, "item", item.c_str(), nullptr);
        // The clear call also returns FALSE when nothing matched, so success is judged by the
        // error alone: removing an absent item gives Done.
        ok = error == nullptr;
    } else {
        ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                        deadline.get(), &error, "item", item.c_str(), nullptr);
    }
    if (error != nullptr)
        g_error_free(error);
    return ok ? SecretResult::Done : SecretResult::Unavailable;
}

// One call at a time in the process: the connection that a failed call drops below is
// shared by every thread, as is libsecret's pool of secure memory.
std::mutex& SecretCallLock()
{
    static std::mutex lock;
    return lock;
}

// libsecret keeps one connection to the service per process; after the service was
// restarted that connection is stale, so a failed call is tried once more on a new one.
template <class F>
auto WithReconnect(F call)
{
    // The result is a bare SecretResult for a store and a pair for a lookup. NotFound is an answer
    // from a working service and is not retried.
    auto result = call();
    bool failed;
    if constexpr (std::is_same_v<decltype(result), SecretResult>)
        failed = result == SecretResult::Unavailable;
    else
        failed = result.first == SecretResult::Unavailable;
    if (failed) {
        secret_service_disconnect();
        result = call();
    }
    return result;
}

} // namespace

std::pair<SecretResult, std::string> LookupSecret(const std::string& item)
{
    // Checked before the lock, so a call without a bus returns at once even while another thread's
    // call is waiting on the service.
    if (!BusNamed())
        return {SecretResult::Unavailable, {}};
    const std::lock_guard<std::mutex> guard(SecretCallLock());
    return WithReconnect([&item] { return LookupOnce(item); });
}

SecretResult StoreSecret(const std::string& item, const std::string& label, const std::string& secret)
{
    if (!BusNamed())
        return SecretResult::Unavailable;
    const std::lock_guard<std::mutex> guard(SecretCallLock());
    return WithReconnect([&] { return StoreOnce(item, label, secret); });
}

void SetSecretStoreEnabledForTesting(bool enabled) { g_enabled = enabled; }

} // namespace QorPlatform::Foundation
