/*
 * Rewrites the marker in copies of both texts before joining them, so the first marker found is
 * the joint.
 */
#include "StitchList/NotesAndSettings.h"

#include "Fundamentals/TextConversions.h"

namespace QorSoftware {

std::wstring CombineNotesAndSettings(const std::wstring& notes, const std::wstring& settings)
{
    std::wstring n = notes, s = settings;
    findAndReplace(n, L"Settings:", L"Settings;");
    findAndReplace(s, L"Settings:", L"Settings;");
    return n + L"Settings:" + s;
}

} // namespace QorSoftware
