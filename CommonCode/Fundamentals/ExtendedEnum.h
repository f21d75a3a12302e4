#pragma once
// An enumeration value carried with a 32-bit extra value in one 64-bit word: the value
// in the low half, the extra in the high half (a tracker's anchor with a point index).
#include <cstdint>
#include <type_traits>

namespace QorSoftware {

class ExtendedEnum {
public:
    constexpr ExtendedEnum() = default;
    template <class E>
        requires(std::is_enum_v<E> || std::is_integral_v<E>)
    constexpr ExtendedEnum(E value, uint32_t extra = 0)
        : m_word(uint64_t(uint32_t(value)) | (uint64_t(extra) << 32))
    {
    }
    static constexpr ExtendedEnum FromWord(uint64_t word)
    {
        ExtendedEnum e;
        e.m_word = word;
        return e;
    }

    constexpr uint32_t Value() const { return uint32_t(m_word); }
    constexpr uint32_t Extra() const { return uint32_t(m_word >> 32); }
    constexpr uint64_t Word() const { return m_word; }
    template <class E>
    constexpr E As() const
    {
        return E(Value());
    }
    constexpr void SetExtra(uint32_t extra) { m_word = uint64_t(Value()) | (uint64_t(extra) << 32); }

    friend constexpr bool operator==(ExtendedEnum, ExtendedEnum) = default;

private:
    uint64_t m_word = 0;
};

} // namespace QorSoftware
