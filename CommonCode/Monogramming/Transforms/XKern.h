#pragma once
// Row-profile kerning: each letter's horizontal extent per row, so that XKern can push
// a letter against the one before it at their closest row.
#include "Monogramming/Transforms/ScriptTransform.h"

#include <cstdint>
#include <vector>

namespace MonoTransforms::Scripting {

struct XKern::XScan {
    int32_t minX = 536870911;
    int32_t maxX = -536870911;

    static XScan Uninit() { return XScan{}; }
    bool IsEmpty() const { return minX == 536870911 && maxX == -536870911; }
};

// Row slots alternate around the first row written: origin, origin + 1, origin - 1,
// origin + 2, ...
struct XKern::XBoundaries {
    // A profile never spans more rows than this (about 20 m of letter); rows beyond it
    // are not recorded.
    static constexpr size_t kMaxSlots = size_t(1) << 21;

    int32_t origin = 2147483647;
    std::vector<XScan> scans;

    static int64_t SlotOf(int64_t d) { return d <= 0 ? -2 * d : 2 * d - 1; }
    int64_t RowOf(int64_t slot) const { return slot % 2 ? origin + (slot + 1) / 2 : origin - slot / 2; }
    // The row's scan, made (with every slot before it) when missing; null beyond kMaxSlots.
    XScan* Write(int32_t y);
    void Record(int32_t y, int32_t x);
    bool IsValid(int32_t y) const;
    const XScan* Find(int32_t y) const;
    XScan* Find(int32_t y) { return const_cast<XScan*>(static_cast<const XBoundaries*>(this)->Find(y)); }
    // The rows of the last two slots, the smaller first; false without rows.
    bool ExtremeRows(int64_t& low, int64_t& high) const;
};

} // namespace MonoTransforms::Scripting
