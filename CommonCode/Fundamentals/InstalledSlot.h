#pragma once
// A process-wide slot for what a higher library installs into a lower one (a
// factory, an exchange): set and read from any thread, empty until installed.
#include <mutex>
#include <utility>

namespace QorSoftware {

template <class T>
class InstalledSlot {
public:
    void Set(T value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    // A copy, so the caller uses it without holding the lock.
    T Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace QorSoftware
