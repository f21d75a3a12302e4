#pragma once
// Text filled from a format and values, as the platform's localized string formatting
// does: printf conversions with the decimal point of the process's numeric locale.
#include "Platform/Foundation/Value.h"

#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

// Widths and precisions are capped here, so a format cannot ask for huge text.
constexpr int kMaxFormatFieldWidth = 256;

// Conversions: %@ (a value's text), %d %i %u %x (integers, length modifiers ignored),
// %f %F %e %E %g %G (numbers) with flags, width and precision, %% and positional
// arguments ("%2$g"). A conversion without its argument, or of another kind, stays in
// the text as written.
std::string LocalizedStringWithFormat(std::string_view format, const ValueArray& arguments);

} // namespace QorPlatform::Foundation
