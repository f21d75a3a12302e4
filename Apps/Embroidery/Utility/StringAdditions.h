#pragma once
// The editor's names for the conversions between platform text (UTF-8) and the engine's
// narrow (UTF-8) and wide (one code point per element) strings. They are the project's
// conversions; ill-formed input is replaced as those replace it.
#include <string>

namespace QorSoftware::Studio {

std::string stringWithwstring(const std::wstring& text);
inline std::string stringWithstring(const std::string& text) { return text; }
std::wstring getwstring(const std::string& text);
inline std::string getstring(const std::string& text) { return text; }

} // namespace QorSoftware::Studio
