#pragma once
// A fact worth one question per input event: menu validation asks many times while one
// event is handled (the clipboard's contents, say), the answer cannot change meanwhile.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Event.h"

#include <cstdint>
#include <functional>

namespace Modify {

template <typename T>
class Factoid {
public:
    // The stored fact while the current event is the one it was found for; otherwise the
    // callback's answer, kept for this event. Without an event nothing is kept.
    T GetFact(const std::function<T()>& callback)
    {
        const auto app = QorPlatform::AppKit::Application::Shared();
        const QorPlatform::AppKit::Event* current = app ? app->CurrentEvent() : nullptr;
        if (!current)
            return callback();
        // The event's address, time and type together: events are values, and a later one
        // may reuse the address.
        const auto address = reinterpret_cast<std::uintptr_t>(current);
        if (!m_known || address != m_event || current->timestamp != m_timeStamp || current->type != m_type) {
            fact = callback();
            m_known = true;
            m_event = address;
            m_timeStamp = current->timestamp;
            m_type = current->type;
        }
        return fact;
    }

    T fact{};

private:
    bool m_known = false;
    std::uintptr_t m_event = 0;
    double m_timeStamp = 0;
    QorPlatform::AppKit::EventType m_type = QorPlatform::AppKit::EventType::ApplicationDefined;
};

} // namespace Modify
