#pragma once
// The one text form of property lists:
//   nil  true  false  42  -7  1.5  1.5f  "text with \" \\ \n \t \u00e9"  <0a1b>  @1700000000.5
//   ( item, item )  { "key" = value; "key" = value; }
// The reader is strict: it refuses anything else, bounds nesting and never allocates
// more than the bytes left can fill.
#include "Platform/Foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

// Deeper containers are refused.
constexpr int kMaxPropertyListNesting = 64;

// The text of a property-list value; objects, points and other non-list values are
// refused (nothing).
std::optional<std::string> WritePropertyList(const Value& value);

// The value, or nothing with a short reason in *error.
std::optional<Value> ReadPropertyList(std::string_view text, std::string* error = nullptr);

} // namespace QorPlatform::Foundation
