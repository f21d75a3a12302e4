#pragma once
// Notifications inside the process: posted and delivered synchronously on the posting
// thread, to observers in registration order, filtered by name and by the sender's
// identity. A registration lasts as long as its token.
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::Foundation {

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    Value userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    // Ends the registration when destroyed.
    class Token {
    public:
        Token() = default;
        explicit Token(std::shared_ptr<void> r) : m_registration(std::move(r)) {}
        void Cancel() { m_registration.reset(); }
        bool IsActive() const { return m_registration != nullptr; }

    private:
        std::shared_ptr<void> m_registration;
    };

    static NotificationCenter& Default();

    // An empty name takes every name; a null sender every sender. A sender that goes
    // ends the registration.
    [[nodiscard]] Token AddObserver(const std::string& name, const std::shared_ptr<Object>& sender, Callback callback);
    void Post(const std::string& name, const std::shared_ptr<Object>& sender = nullptr, const Value& userInfo = {});

private:
    struct Registration;
    std::vector<std::weak_ptr<Registration>> m_registrations;
};

} // namespace QorPlatform::Foundation
