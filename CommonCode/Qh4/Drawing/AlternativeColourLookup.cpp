/*
 * Loads a comma-separated table of alternative thread colours and answers lookups by thread code
 * and manufacturer. Both constructors fill the map through LoadData, after which the shown methods
 * only read it. The shared instance reads the file configured in the settings; an empty path or a
 * file that cannot be opened leaves the table empty, so lookups simply fail.
 */
#include "Qh4/Drawing/AlternativeColourLookup.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"

#include <cstdio>
#include <cstdlib>

namespace QorSoftware::Qh4::Drawing {

namespace {
std::wstring AlternativeColoursPath()
{
    SettingsProvider::Singleton::Lock lock;
    // The path is copied into the returned string while the settings lock is still held.
    const wchar_t* path = lock.get()->GetSystemFilePathW("SysAlternativeColours");
    return path ? std::wstring(path) : std::wstring();
}
} // namespace

CAlternativeColourLookup::CAlternativeColourLookup()
{
    LoadData(AlternativeColoursPath());
}

CAlternativeColourLookup::CAlternativeColourLookup(const std::wstring& path)
{
    LoadData(path);
}

const CAlternativeColourLookup& CAlternativeColourLookup::instance()
{
    // Built on the first call, once even if several threads arrive together; later changes to the
    // file are not picked up.
    static const CAlternativeColourLookup s_instance;
    return s_instance;
}

void CAlternativeColourLookup::LoadData(const std::wstring& path)
{
    if (path.empty())
        return;
    FILE* file = wfopen(path.c_str(), L"r");
    if (!file)
        return;
    static const std::string kBlanks = " \r\n\t";
    char buffer[400];
    while (std::fgets(buffer, sizeof buffer, file)) {
        if (buffer[0] == '#')
            continue;
        std::vector<std::string> fields = Tokenize(buffer, ",", false);
        if (fields.size() < 6)
            continue;
        trim(fields[0], kBlanks);
        trim(fields[1], kBlanks);
        // As atoi reads them, without its undefined out-of-range case.
        const auto number = [](const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); };
        const auto low8 = [&](const std::string& s) { return uint32_t(uint64_t(number(s))) & 0xFF; };
        Value value;
        // Packs red, green and blue from the lowest byte up: 255, 128, 0 becomes 0x0080FF.
        value.colour = low8(fields[2]) | low8(fields[3]) << 8 | low8(fields[4]) << 16;
        value.glows = int32_t(uint32_t(uint64_t(number(fields[5])))) != 0;
        // A repeated code and manufacturer replaces the earlier entry.
        m_table[Key{fields[0], fields[1]}] = value;
    }
    std::fclose(file);
}

bool CAlternativeColourLookup::LookupAlternativeColour(const CEmbThread& thread, uint32_t& colour, bool& glows) const
{
    return LookupInternal(thread.serialNumber.c_str(), thread.manufacturerName.c_str(), colour, glows);
}

bool CAlternativeColourLookup::LookupInternal(const char* code, const char* manufacturer, uint32_t& colour,
                                              bool& glows) const
{
    // Neither pointer may be null, since strings are built from them. On a miss the outputs keep
    // their values.
    const auto it = m_table.find(Key{code, manufacturer});
    if (it == m_table.end())
        return false;
    colour = it->second.colour;
    glows = it->second.glows;
    return true;
}

} // namespace QorSoftware::Qh4::Drawing
