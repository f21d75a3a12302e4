/*
 * Stores typed save settings in one map per type, optionally tracing each assignment before it is
 * stored, and prints them all as text; the same key may hold a value in several maps at once.
 */
#include "StitchFormats/SaveInformation.h"

#include "Fundamentals/FileSystem.h"

#include <cstdio>
#include <sstream>

namespace QorSoftware::StitchFormats {
namespace {

// The format must take exactly two strings, key then text. Output beyond 511 characters is cut,
// which shortens only the trace, not the stored value.
void TraceLine(const char* format, const char* key, const char* text)
{
    char line[512];
    std::snprintf(line, sizeof line, format, key, text);
    if (line[0] != 0)
        Debugging::TraceAlways0(line);
}

} // namespace

void CustomSaveInformation::SetB(const char* key, bool value)
{
    if (m_trace)
        TraceLine("CustomSaveInformation.%s <= %s", key, value ? "true" : "false");
    // Setting a key again replaces its value; the key must not be null, as a std::string is built
    // from it.
    m_bools[key] = value;
}

void CustomSaveInformation::SetI(const char* key, int value)
{
    if (m_trace) {
        char line[512];
        std::snprintf(line, sizeof line, "CustomSaveInformation.%s <= %d", key, value);
        Debugging::TraceAlways0(line);
    }
    m_ints[key] = value;
}

void CustomSaveInformation::SetF(const char* key, float value)
{
    if (m_trace) {
        char line[512];
        std::snprintf(line, sizeof line, "CustomSaveInformation.%s <= %g", key, static_cast<double>(value));
        Debugging::TraceAlways0(line);
    }
    m_floats[key] = value;
}

void CustomSaveInformation::SetS(const char* key, const std::string& value)
{
    if (m_trace)
        TraceLine("CustomSaveInformation.%s <= %s", key, value.c_str());
    m_strings[key] = value;
}

std::string CustomSaveInformation::Dump(const char* prefix) const
{
    std::ostringstream out;
    // Keeps numbers independent of the global locale: 1234.5 stays "1234.5", without digit
    // grouping or a decimal comma.
    out.imbue(std::locale::classic());
    for (const auto& [k, v] : m_bools)
        out << prefix << k << " = " << (v ? "true" : "false") << "\n";
    for (const auto& [k, v] : m_strings)
        out << prefix << k << " = " << v << "\n";
    for (const auto& [k, v] : m_ints)
        out << prefix << k << " = " << v << "\n";
    // Default stream precision gives six significant digits, so 0.12345678 prints as 0.123457.
    for (const auto& [k, v] : m_floats)
        out << prefix << k << " = " << v << "\n";
    return out.str();
}

std::unique_ptr<ISaveInformation> MakeSaveInformation(bool trace)
{
    return std::make_unique<CustomSaveInformation>(trace);
}

} // namespace QorSoftware::StitchFormats
