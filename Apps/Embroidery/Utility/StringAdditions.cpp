/*
 * Converts between wide strings and UTF-8 by handing each direction to the project's shared
 * conversion functions.
 */
#include "Apps/Embroidery/Utility/StringAdditions.h"

#include "Fundamentals/TextEncodings.h"

namespace QorSoftware::Studio {

std::string stringWithwstring(const std::wstring& text) { return makeNSString(text.c_str()); }

std::wstring getwstring(const std::string& text) { return ExpandUtf8<wchar_t>(text); }

} // namespace QorSoftware::Studio
