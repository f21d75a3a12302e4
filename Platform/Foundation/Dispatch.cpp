#include "Platform/Foundation/Dispatch.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace QorPlatform::Foundation {

namespace {

struct Source {
    int fd;
    std::shared_ptr<std::function<void()>> onReadable;
};

struct MainLoop {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::map<MainLoopSourceId, Source> sources;
    MainLoopSourceId nextSource = 1;
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    void Wake()
    {
        const std::uint64_t one = 1;
        if (wakeFd >= 0)
            (void)!::write(wakeFd, &one, sizeof one);
    }
    void DrainWake()
    {
        std::uint64_t value = 0;
        if (wakeFd >= 0)
            (void)!::read(wakeFd, &value, sizeof value);
    }
};

// Never destroyed: work may still be queued from other threads while the process exits.
MainLoop& loop()
{
    static MainLoop* instance = new MainLoop;
    return *instance;
}

} // namespace

bool IsMainThread() { return ::gettid() == ::getpid(); }

void DispatchAsyncMain(std::function<void()> work)
{
    auto& l = loop();
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        l.queue.push_back(std::move(work));
    }
    l.Wake();
}

std::size_t RunMainLoopOnce(std::chrono::milliseconds timeout)
{
    auto& l = loop();
    std::vector<pollfd> fds;
    std::vector<MainLoopSourceId> ids;
    bool queued = false;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        queued = !l.queue.empty();
        fds.push_back(pollfd{l.wakeFd, POLLIN, 0});
        for (const auto& [id, source] : l.sources) {
            fds.push_back(pollfd{source.fd, POLLIN, 0});
            ids.push_back(id);
        }
    }
    const int wait = queued ? 0 : static_cast<int>(std::max<std::chrono::milliseconds::rep>(timeout.count(), 0));
    const int ready = ::poll(fds.data(), fds.size(), wait);
    std::size_t ran = 0;
    if (ready > 0) {
        if (fds[0].revents != 0)
            l.DrainWake();
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            std::shared_ptr<std::function<void()>> callback;
            {
                std::lock_guard<std::mutex> guard(l.mutex);
                const auto it = l.sources.find(ids[i - 1]);
                if (it != l.sources.end())
                    callback = it->second.onReadable;
            }
            if (callback) {
                (*callback)();
                ++ran;
            }
        }
    }
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        work.swap(l.queue);
    }
    for (auto& item : work) {
        item();
        ++ran;
    }
    return ran;
}

bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        RunMainLoopOnce(std::min(left, std::chrono::milliseconds(50)));
    }
    return true;
}

MainLoopSourceId AddMainLoopFdSource(int fd, std::function<void()> onReadable)
{
    auto& l = loop();
    MainLoopSourceId id = 0;
    {
        std::lock_guard<std::mutex> guard(l.mutex);
        id = l.nextSource++;
        l.sources.emplace(id, Source{fd, std::make_shared<std::function<void()>>(std::move(onReadable))});
    }
    l.Wake();
    return id;
}

void RemoveMainLoopFdSource(MainLoopSourceId id)
{
    auto& l = loop();
    std::lock_guard<std::mutex> guard(l.mutex);
    l.sources.erase(id);
}

} // namespace QorPlatform::Foundation
