#include "StitchFormats/Export/MergedNotes.h"

#include "StitchList/DesignNotes.h"
#include "StitchList/NotesAndSettings.h"

namespace QorSoftware {

namespace {
std::wstring Join(const std::wstring& first, const std::wstring& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    return first + L"\n" + second;
}
} // namespace

std::wstring MakeMergedNotes(const std::wstring& a, const std::wstring& b, bool)
{
    if (b.empty())
        return a;
    if (a.empty())
        return b;
    std::wstring notesA, settingsA, notesB, settingsB;
    SplitIntoNotesAndSettings(a, notesA, settingsA);
    SplitIntoNotesAndSettings(b, notesB, settingsB);
    return CombineNotesAndSettings(Join(notesA, notesB), Join(settingsA, settingsB));
}

} // namespace QorSoftware
