#pragma once
// What the object strip and the colour list point at: a group, a list position, a colour
// block, each optional; nothing set means nothing is hovered.
#include <cstdint>
#include <optional>
#include <string>

namespace QorSoftware::Create {

struct Hover {
    std::optional<std::string> group;
    std::optional<int32_t> vodIndex;
    std::optional<int32_t> colour;

    bool isSet() const { return group || vodIndex || colour; }
    // Every set criterion matches; `colourBlock` counts from -1 before the first colour change.
    bool matches(const std::string& entryGroup, int64_t position, int64_t colourBlock) const
    {
        return isSet() && (!group || *group == entryGroup) && (!vodIndex || *vodIndex == position) &&
               (!colour || *colour == colourBlock);
    }
    friend bool operator==(const Hover&, const Hover&) = default;
};

} // namespace QorSoftware::Create
