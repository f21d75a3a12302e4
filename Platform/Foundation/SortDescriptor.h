#pragma once
// Sort descriptors: a key path, a direction and a comparison, applied in order. Values
// of mixed kinds order as a strict weak order (nil, numbers, text, dates, others, NaN
// last), so any list sorts without running out of range.
#include "Platform/Foundation/Value.h"

#include <string>
#include <vector>

namespace QorPlatform::Foundation {

enum class SortComparison { Compare, CaseInsensitive, LocalizedStandard };

// Negative, zero or positive.
int CompareValues(const Value& a, const Value& b, SortComparison comparison = SortComparison::Compare);

struct SortDescriptor {
    std::string keyPath; // empty or "self": the element itself
    bool ascending = true;
    SortComparison comparison = SortComparison::Compare;

    // The element's value at the key path: objects through key-value coding,
    // dictionaries by their keys.
    Value KeyValue(const Value& element) const;
    int Compare(const Value& a, const Value& b) const;
};

// The value at a dotted path of an object or a dictionary; nil past a nil link.
Value ValueAtKeyPath(const Value& element, std::string_view keyPath);

// Stable: elements equal under every descriptor keep their order.
void SortArray(ValueArray& values, const std::vector<SortDescriptor>& descriptors);

} // namespace QorPlatform::Foundation
