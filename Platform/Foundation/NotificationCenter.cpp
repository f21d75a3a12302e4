#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/ExceptionReport.h"

#include <algorithm>

namespace QorPlatform::Foundation {

struct NotificationCenter::Registration {
    std::string name;
    bool anySender = true;
    std::weak_ptr<Object> sender;
    Callback callback;
};

NotificationCenter& NotificationCenter::Default()
{
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Token NotificationCenter::AddObserver(const std::string& name, const std::shared_ptr<Object>& sender,
                                                          Callback callback)
{
    auto r = std::make_shared<Registration>();
    r->name = name;
    r->anySender = sender == nullptr;
    r->sender = sender;
    r->callback = std::move(callback);
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [](const std::weak_ptr<Registration>& w) { return w.expired(); }),
                          m_registrations.end());
    m_registrations.push_back(r);
    return Token(r);
}

void NotificationCenter::Post(const std::string& name, const std::shared_ptr<Object>& sender, const Value& userInfo)
{
    const Notification n{name, sender, userInfo};
    // Taken first: observers added while posting see the next post.
    std::vector<std::shared_ptr<Registration>> targets;
    for (const auto& w : m_registrations) {
        auto r = w.lock();
        if (!r || (!r->name.empty() && r->name != name))
            continue;
        if (!r->anySender) {
            auto s = r->sender.lock();
            if (!s || s != sender)
                continue;
        }
        targets.push_back(std::move(r));
    }
    for (const auto& r : targets) {
        // Removed by an earlier observer of this post: skip it.
        if (r.use_count() <= 1)
            continue;
        RunGuarded("notification observer", [&] { r->callback(n); });
    }
}

} // namespace QorPlatform::Foundation
