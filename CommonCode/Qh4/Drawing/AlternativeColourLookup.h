#pragma once
// Alternative colours of threads that look different under special light (night glow,
// sunlight), read once from the system's alternative colour file.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <map>
#include <string>

namespace QorSoftware::Qh4::Drawing {

class CAlternativeColourLookup {
public:
    struct Key {
        std::string code;
        std::string manufacturer;
        friend bool operator<(const Key& a, const Key& b)
        {
            return a.code != b.code ? a.code < b.code : a.manufacturer < b.manufacturer;
        }
    };
    struct Value {
        uint32_t colour = 0; // 0x00BBGGRR
        bool glows = false;
    };

    // Reads the file named by "SysAlternativeColours"; a missing file gives an empty table.
    CAlternativeColourLookup();
    // Reads the given file; for callers and tests that know the path.
    explicit CAlternativeColourLookup(const std::wstring& path);

    static const CAlternativeColourLookup& instance();

    bool LookupAlternativeColour(const CEmbThread& thread, uint32_t& colour, bool& glows) const;
    bool LookupInternal(const char* code, const char* manufacturer, uint32_t& colour, bool& glows) const;

    size_t size() const { return m_table.size(); }

private:
    void LoadData(const std::wstring& path);

    std::map<Key, Value> m_table;
};

} // namespace QorSoftware::Qh4::Drawing
