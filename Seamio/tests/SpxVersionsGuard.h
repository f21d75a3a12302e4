#pragma once
#include <cstdint>

#include "Seamio/Spx/SDF_SPxFormat.h"

// Restores the process-wide record versions a test changes.
class SpxVersionsGuard {
public:
    SpxVersionsGuard()
        : m_saved{SDF_SPX_VERSION_US001, SDF_SPX_VERSION_US002, SDF_SPX_VERSION_US003,
                  SDF_SPX_VERSION_OP001, SDF_SPX_VERSION_OP002, SDF_SPX_VERSION_OP003}
    {
    }
    ~SpxVersionsGuard()
    {
        SDF_SPX_VERSION_US001 = m_saved[0];
        SDF_SPX_VERSION_US002 = m_saved[1];
        SDF_SPX_VERSION_US003 = m_saved[2];
        SDF_SPX_VERSION_OP001 = m_saved[3];
        SDF_SPX_VERSION_OP002 = m_saved[4];
        SDF_SPX_VERSION_OP003 = m_saved[5];
    }
    static void all(std::uint8_t v)
    {
        SDF_SPX_VERSION_US001 = SDF_SPX_VERSION_US002 = SDF_SPX_VERSION_US003 = v;
        SDF_SPX_VERSION_OP001 = SDF_SPX_VERSION_OP002 = SDF_SPX_VERSION_OP003 = v;
    }

private:
    std::uint8_t m_saved[6];
};
