#include "Skeinhub/Machines.h"

#include "Fundamentals/ConcurrentQueue.h"
#include "Fundamentals/Synchronized.h"
#include "Hoops/UrlRequest.h"
#include "Skeinhub/SessionStore.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace QorSoftware::Skeinhub {

namespace {

constexpr std::int32_t kHttpOk = 200;
constexpr std::int32_t kHttpBadRequest = 400;
constexpr std::int32_t kHttpUnauthorized = 401;

const std::string& MachineFilter()
{
    static const std::string filter = [] {
        const char* v = std::getenv("Qor_SkeinhubMachineFilter");
        return std::string(v != nullptr ? v : "");
    }();
    return filter;
}

// One client of the answer; nothing when a required member is missing.
std::optional<Machine> ReadMachine(const IJsonNode& client)
{
    Machine m;
    const std::pair<const char*, std::string*> texts[] = {
        {"timestamp", &m.timestamp}, {"userId", &m.userId},     {"productId", &m.productId},
        {"clientUser", &m.clientUser}, {"name", &m.name},       {"clientId", &m.clientId},
        {"clientType", &m.clientType},
    };
    for (const auto& [key, field] : texts) {
        if (!client.has(key))
            return std::nullopt;
        *field = client[key]->string();
    }
    if (!client.has("acceptedMessages"))
        return std::nullopt;
    // A missing or non-boolean "online" counts as offline.
    try {
        m.online = client.has("online") && client["online"]->as_bool() ? 1 : 0;
    } catch (const std::exception&) {
        m.online = 0;
    }
    if (m.online == 1) {
        m.capabilities = check_embedded_embroidery(*client["acceptedMessages"]);
        if (!m.capabilities)
            m.capabilities = std::set<EMachineDesignCapability>{EMachineDesignCapability::Vp3Design};
    }
    return m;
}

} // namespace

StepResult<ECloudCallStatus, std::vector<Machine>> Hub_MachineList(const SessionToken& token)
{
    const auto r = MakeUrlRequest()->Get(CloudServiceHost() + "/server/rest/clients?online=true",
                                         {{"Session-Token", token.token}}, ERequestLogging::UrlAndStatus);
    if (!r)
        return {ECloudCallStatus::NoDivivirion, {}};
    if (*r.httpStatus == kHttpUnauthorized)
        return {ECloudCallStatus::Unauthorized, {}};
    if (*r.httpStatus == kHttpBadRequest)
        return {ECloudCallStatus::BadRequest, {}};
    if (*r.httpStatus != kHttpOk)
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    auto list = ReadMachineListAnswer(r.value);
    if (list.status != ECloudCallStatus::Ok)
        return list;
    OrderByMachineFilter(list.value, MachineFilter());
    return list;
}

StepResult<ECloudCallStatus, std::vector<Machine>> ReadMachineListAnswer(const std::string& body)
{
    std::vector<Machine> machines;
    try {
        const SharedJsonNode root = ParseJson(body);
        bool complete = true;
        ForEachArrayElement(*root, [&](const IJsonNode& client) {
            auto m = ReadMachine(client);
            if (!m)
                return complete = false;
            if (m->online == 1)
                machines.push_back(std::move(*m));
            return true;
        });
        if (!complete)
            return {ECloudCallStatus::UnexpectedAnswer, {}};
    } catch (const std::exception&) {
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    }
    return {ECloudCallStatus::Ok, std::move(machines)};
}

void OrderByMachineFilter(std::vector<Machine>& machines, const std::string& filter)
{
    if (filter.empty())
        return;
    const auto matches = [&filter](const Machine& m) {
        return (m.productId + ";" + m.name + ";" + m.clientType).find(filter) != std::string::npos;
    };
    std::stable_partition(machines.begin(), machines.end(), matches);
}

namespace {

class DiviviredMachines final : public IDiviviredMachines {
public:
    DiviviredMachines(std::optional<PeriodicEvent> periodic, WatcherTiming timing)
        : m_periodic(std::move(periodic)), m_timing(std::move(timing))
    {
        if (!m_timing.now)
            m_timing.now = [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            };
        m_worker = std::thread([this] { Run(); });
    }
    ~DiviviredMachines() override
    {
        m_queue.push(QItem::Stop);
        if (m_worker.joinable())
            m_worker.join();
    }

    EStatus GetStatus() const override { return m_status.load(); }
    std::vector<Machine> GetMachines() const override
    {
        return m_machines([](const std::vector<Machine>& list) { return list; });
    }
    void SetStatusDidChangeCallback(std::function<void()> callback) override
    {
        m_callback([&callback](std::function<void()>& slot) { slot = std::move(callback); });
    }
    void EnqueueCheck(bool restartTimer) override
    {
        m_queue.push(restartTimer ? QItem::CheckAndRestartTimer : QItem::Check);
    }

private:
    void Run()
    {
        for (;;) {
            const std::int64_t t = m_timing.now();
            std::optional<QItem> item;
            if (m_periodic)
                item = m_queue.try_pop_for(m_timing.idleWait);
            else
                item = m_queue.pop();
            if (!item) {
                if (!m_deadline || *m_deadline < t) {
                    m_deadline = m_timing.now() + m_periodic->period;
                    if (m_periodic->callback)
                        m_periodic->callback(this);
                }
                continue;
            }
            switch (*item) {
            case QItem::Stop:
                return;
            case QItem::CheckAndRestartTimer:
                if (m_periodic)
                    m_deadline = m_timing.now() + m_periodic->period;
                Refresh();
                break;
            case QItem::Check:
                Refresh();
                break;
            default:
                break;
            }
        }
    }

    void Refresh()
    {
        const std::string token = RetrieveSessionToken();
        if (token.empty()) {
            m_status = EStatus::NotSignedIn;
            m_machines([](std::vector<Machine>& list) { list.clear(); });
            Notify();
            return;
        }
        auto result = Hub_MachineList({token});
        switch (result.status) {
        case ECloudCallStatus::Ok: m_status = EStatus::Divivired; break;
        case ECloudCallStatus::NoDivivirion: m_status = EStatus::NoDivivirion; break;
        case ECloudCallStatus::Unauthorized: m_status = EStatus::Unauthorized; break;
        default: m_status = EStatus::Failed; break;
        }
        // Only the token the service refused: another program may have signed in meanwhile.
        if (m_status == EStatus::Unauthorized)
            ClearSessionTokenIfStill(token);
        if (result.status != ECloudCallStatus::Ok)
            result.value.clear();
        m_machines([&result](std::vector<Machine>& list) { list = std::move(result.value); });
        Notify();
    }

    void Notify()
    {
        const auto callback = m_callback([](const std::function<void()>& slot) { return slot; });
        if (callback)
            callback();
    }

    Synchronized<std::function<void()>> m_callback;
    Synchronized<std::vector<Machine>> m_machines;
    std::thread m_worker;
    concurrent_queue<QItem> m_queue;
    std::atomic<EStatus> m_status{EStatus::NoDivivirion};
    std::optional<PeriodicEvent> m_periodic;
    WatcherTiming m_timing;
    std::optional<std::int64_t> m_deadline;
};

} // namespace

std::unique_ptr<IDiviviredMachines> MakeDiviviredMachines(std::optional<IDiviviredMachines::PeriodicEvent> periodic,
                                                           WatcherTiming timing)
{
    return std::make_unique<DiviviredMachines>(std::move(periodic), std::move(timing));
}

} // namespace QorSoftware::Skeinhub
