#pragma once
// A value that is only touched while its own lock is held. Copies are made under the
// source's lock and get a mutex of their own. Not re-entrant: a function run by
// operator() must not use the same holder again.
#include <mutex>
#include <utility>

namespace QorSoftware {

template <class T>
class Synchronized {
public:
    Synchronized() = default;
    explicit Synchronized(T value) : m_value(std::move(value)) {}
    Synchronized(const Synchronized& other) : m_value(other.Copy()) {}
    // Holds the source's lock only: the destination must not be in use elsewhere.
    Synchronized& operator=(const Synchronized& other)
    {
        if (this != &other)
            m_value = other.Copy();
        return *this;
    }

    template <class F>
    decltype(auto) operator()(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return std::forward<F>(f)(m_value);
    }
    template <class F>
    decltype(auto) operator()(F&& f) const
    {
        std::lock_guard lock(m_mutex);
        return std::forward<F>(f)(static_cast<const T&>(m_value));
    }

private:
    T Copy() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

    T m_value{};
    mutable std::mutex m_mutex;
};

} // namespace QorSoftware
