#include "StitchFormats/Format.h"

#include <array>

namespace QorSoftware::StitchFormats {
namespace {

struct Entry {
    const wchar_t* extension;
    Format format;
};

constexpr std::array<Entry, 18> kTable{{
    {L".vip", Vip}, {L".hus", Hus}, {L".taj", Tajima}, {L".toy", Toyota}, {L".zqv", Molne}, {L".mel", Melco},
    {L".pes", Pes}, {L".pec", Pec}, {L".sew", Sew},    {L".jef", Jef},    {L".xxx", Xxx},   {L".shv", Shv},
    {L".dxw", Dxw}, {L".art", Art}, {L".pcs", Molne},  {L".exp", Melco},  {L".dst", Tajima}, {L".10o", Toyota},
}};

wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

bool EndsWithNoCase(const std::wstring& path, const std::wstring& ending)
{
    if (path.size() < ending.size())
        return false;
    const size_t start = path.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (LowerAscii(path[start + i]) != LowerAscii(ending[i]))
            return false;
    return true;
}

bool GetFormat(const std::wstring& pathOrName, Format& format, std::wstring& extension)
{
    for (const Entry& e : kTable) {
        if (EndsWithNoCase(pathOrName, e.extension)) {
            format = e.format;
            extension = e.extension;
            return true;
        }
    }
    return false;
}

} // namespace QorSoftware::StitchFormats
