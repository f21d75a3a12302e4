#pragma once
// The platform's keyed archive of a value graph: a dictionary of "$archiver"
// ("NSKeyedArchiver"), "$version", "$top" (the root under "root") and "$objects", the
// flat object table in which objects refer to one another by {"CF$UID" = n;} and name
// their class through a "$class" reference; kept in the property-list text form.
// The reader is typed: it knows dictionaries, arrays, strings, data, numbers and point
// values and nothing else, so no archive can make it build an object of its choosing;
// references out of range, cycles, deep nesting and oversized input are refused.
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

// Larger archives are refused before they are read.
constexpr std::size_t kMaxKeyedArchiveBytes = 512u << 20;

// Nil, numbers, text, bytes, points and containers of those; anything else (objects,
// colours, dates, ...) gives nothing.
std::optional<std::vector<uint8_t>> ArchivedDataWithRootObject(const Value& root);

// The root value, or nothing with a short reason in *error.
std::optional<Value> UnarchivedRootObject(std::span<const uint8_t> bytes, std::string* error = nullptr);

} // namespace QorPlatform::Foundation
