#pragma once
// A static table of (enumeration value, text) pairs with a default value and text.
// Lookups take the first matching pair, so a value listed twice keeps its first text.
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace QorSoftware {

template <class E>
class EnumConverter {
public:
    EnumConverter(std::initializer_list<std::pair<E, const char*>> pairs, E defaultValue, const char* defaultText)
        : m_pairs(pairs), m_defaultValue(defaultValue), m_defaultText(defaultText)
    {
    }

    const char* ToString(E value) const
    {
        for (const auto& [v, text] : m_pairs)
            if (v == value)
                return text;
        return m_defaultText;
    }

    E FromString(const char* text) const
    {
        if (text != nullptr)
            for (const auto& [v, t] : m_pairs)
                if (std::strcmp(t, text) == 0)
                    return v;
        return m_defaultValue;
    }

private:
    std::vector<std::pair<E, const char*>> m_pairs;
    E m_defaultValue;
    const char* m_defaultText;
};

} // namespace QorSoftware
