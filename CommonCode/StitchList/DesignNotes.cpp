/*
 * Takes design texts apart by searching for a marker or separator.
 */
#include "StitchList/DesignNotes.h"

namespace QorSoftware {

void SplitIntoNotesAndSettings(const std::wstring& text, std::wstring& notes, std::wstring& settings)
{
    static const std::wstring kMarker = L"Settings:";
    // Later markers stay in the settings: "aSettings:bSettings:c" gives "a" and "bSettings:c".
    const size_t at = text.find(kMarker);
    if (at == std::wstring::npos) {
        notes = text;
        settings.clear();
    } else {
        notes = text.substr(0, at);
        settings = text.substr(at + kMarker.size());
    }
}

std::wstring GetFilenameFromPath(const std::wstring& path)
{
    const size_t slash = path.rfind(L'/');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Searched after the folders are cut off, so their dots do not count: "/a.b/c.d.pes" gives
    // "c.d".
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

} // namespace QorSoftware
