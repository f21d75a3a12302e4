#pragma once
// The engine's optional value: an engaged flag, then the value. Empty when default
// constructed; copied and moved with its value. Interoperates with std::nullopt.
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace QorSoftware {

using nullopt_t = std::nullopt_t;
inline constexpr std::nullopt_t nullopt = std::nullopt;

class bad_optional_access : public std::logic_error {
public:
    bad_optional_access() : std::logic_error("bad optional access") {}
};

template <class T>
class optional {
public:
    using value_type = T;

    optional() noexcept {}
    optional(std::nullopt_t) noexcept {}
    optional(const T& v) { construct(v); }
    optional(T&& v) { construct(std::move(v)); }
    template <class U = T,
              std::enable_if_t<std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, optional> &&
                                   !std::is_same_v<std::decay_t<U>, T> &&
                                   !std::is_same_v<std::decay_t<U>, std::nullopt_t>,
                               int> = 0>
    optional(U&& v)
    {
        construct(std::forward<U>(v));
    }
    optional(const optional& o)
    {
        if (o.m_engaged)
            construct(*o);
    }
    optional(optional&& o) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        if (o.m_engaged)
            construct(std::move(*o));
    }
    ~optional() { reset(); }

    optional& operator=(std::nullopt_t) noexcept
    {
        reset();
        return *this;
    }
    optional& operator=(const optional& o)
    {
        if (this != &o) {
            if (o.m_engaged)
                assign(*o);
            else
                reset();
        }
        return *this;
    }
    optional& operator=(optional&& o) noexcept(std::is_nothrow_move_constructible_v<T> &&
                                               std::is_nothrow_move_assignable_v<T>)
    {
        if (this != &o) {
            if (o.m_engaged)
                assign(std::move(*o));
            else
                reset();
        }
        return *this;
    }
    template <class U = T,
              std::enable_if_t<!std::is_same_v<std::decay_t<U>, optional> &&
                                   !std::is_same_v<std::decay_t<U>, std::nullopt_t> &&
                                   std::is_constructible_v<T, U&&> && std::is_assignable_v<T&, U&&>,
                               int> = 0>
    optional& operator=(U&& v)
    {
        assign(std::forward<U>(v));
        return *this;
    }

    template <class... Args>
    T& emplace(Args&&... args)
    {
        reset();
        construct(std::forward<Args>(args)...);
        return **this;
    }
    void reset() noexcept
    {
        if (m_engaged) {
            ptr()->~T();
            m_engaged = false;
        }
    }

    bool has_value() const noexcept { return m_engaged; }
    explicit operator bool() const noexcept { return m_engaged; }

    T& operator*() & noexcept { return *ptr(); }
    const T& operator*() const& noexcept { return *ptr(); }
    T&& operator*() && noexcept { return std::move(*ptr()); }
    T* operator->() noexcept { return ptr(); }
    const T* operator->() const noexcept { return ptr(); }

    T& value() &
    {
        check();
        return *ptr();
    }
    const T& value() const&
    {
        check();
        return *ptr();
    }
    template <class U>
    T value_or(U&& fallback) const&
    {
        return m_engaged ? *ptr() : static_cast<T>(std::forward<U>(fallback));
    }

    friend bool operator==(const optional& a, const optional& b)
    {
        if (a.m_engaged != b.m_engaged)
            return false;
        return !a.m_engaged || *a == *b;
    }
    friend bool operator==(const optional& a, std::nullopt_t) noexcept { return !a.m_engaged; }

private:
    template <class... Args>
    void construct(Args&&... args)
    {
        ::new (static_cast<void*>(&m_storage)) T(std::forward<Args>(args)...);
        m_engaged = true;
    }
    template <class U>
    void assign(U&& v)
    {
        if (m_engaged)
            **this = std::forward<U>(v);
        else
            construct(std::forward<U>(v));
    }
    void check() const
    {
        if (!m_engaged)
            throw bad_optional_access();
    }
    T* ptr() noexcept { return std::launder(reinterpret_cast<T*>(&m_storage)); }
    const T* ptr() const noexcept { return std::launder(reinterpret_cast<const T*>(&m_storage)); }

    bool m_engaged = false;
    alignas(T) unsigned char m_storage[sizeof(T)];
};

template <class T>
optional<std::decay_t<T>> make_optional(T&& v)
{
    return optional<std::decay_t<T>>(std::forward<T>(v));
}

} // namespace QorSoftware
