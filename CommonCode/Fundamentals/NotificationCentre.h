#pragma once
// A list of observers of one call signature, called in the order they were added,
// synchronously on the notifying thread. It takes no lock: the owner decides which
// threads may reach it.
#include <cstdint>
#include <functional>
#include <list>
#include <utility>

namespace QorSoftware {

template <class Signature>
class CNotificationCentre;

template <class... Args>
class CNotificationCentre<void(Args...)> {
public:
    using Token = int32_t;
    using Callback = std::function<void(Args...)>;

    CNotificationCentre() = default;
    CNotificationCentre(const CNotificationCentre&) = delete;
    CNotificationCentre& operator=(const CNotificationCentre&) = delete;

    // Tokens count up from 1, so 0 never names an observer.
    Token AddObserver(Callback callback)
    {
        ++m_lastToken;
        m_observers.push_back(Observer{m_lastToken, std::move(callback), false});
        return m_lastToken;
    }

    // The first observer with the token; nothing when none has it. An observer removed
    // while a notification runs is not called again and is freed once it has ended.
    void RemoveObserver(Token token)
    {
        for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
            if (it->token != token || it->removed)
                continue;
            if (m_nesting == 0)
                m_observers.erase(it);
            else
                it->removed = true;
            return;
        }
    }

    // Each observer gets its own copy of a by-value argument. An observer's exception
    // reaches the caller and the later observers are not called; an empty callable
    // throws std::bad_function_call.
    void Notify(Args... args)
    {
        NestingScope scope(*this);
        for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
            if (!it->removed)
                it->callback(args...);
    }

    // How many notifications are running now (nested ones count each).
    int NestingLevel() const { return m_nesting; }
    std::size_t ObserverCount() const
    {
        std::size_t n = 0;
        for (const Observer& o : m_observers)
            n += o.removed ? 0 : 1;
        return n;
    }

private:
    struct Observer {
        Token token;
        Callback callback;
        bool removed;
    };
    // Restores the counter also when an observer throws, and frees the observers
    // removed meanwhile once the outermost notification is over.
    struct NestingScope {
        explicit NestingScope(CNotificationCentre& c) : centre(c) { ++centre.m_nesting; }
        ~NestingScope()
        {
            if (--centre.m_nesting == 0)
                centre.m_observers.remove_if([](const Observer& o) { return o.removed; });
        }
        CNotificationCentre& centre;
    };

    std::list<Observer> m_observers;
    Token m_lastToken = 0;
    int m_nesting = 0;
};

} // namespace QorSoftware
