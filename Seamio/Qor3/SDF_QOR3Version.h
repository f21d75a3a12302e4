#pragma once
// The current version of every container class: the length of its list of
// parameter versions minus one.
#include <cstdint>

class SDF_QOR3Version {
public:
    virtual ~SDF_QOR3Version() = default;
    static std::uint8_t GetCurrentVersion(std::uint16_t classId);
    // Always true; ids beyond the table take the default list.
    static bool getParamVersionTab(std::uint16_t classId, const std::uint8_t*& versions, std::uint16_t& length);
};
