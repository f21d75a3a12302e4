/*
 * Compares a name's tail with an ending, folding only A to Z, so the locale plays no part.
 */
#include "StitchFormats/Format.h"

namespace QorSoftware::StitchFormats {
namespace {

wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

bool EndsWithNoCase(const std::wstring& path, const std::wstring& ending)
{
    // Without this test the unsigned subtraction below would wrap for a name shorter than the
    // ending.
    if (path.size() < ending.size())
        return false;
    const size_t start = path.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (LowerAscii(path[start + i]) != LowerAscii(ending[i]))
            return false;
    return true;
}

} // namespace QorSoftware::StitchFormats
