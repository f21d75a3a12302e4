#pragma once
// The front end behind the C entry points: starts the library once per
// process and turns an SPx pattern into the points callers outside the library
// work with, either as the machine sews it or stitch by stitch.
#include <string>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"

class ifcSDPattern;

namespace QorSoftware::Spx {

// Marker points of the stitch-by-stitch reading.
inline constexpr int kMarkerCommand4 = 0x07F00000;
inline constexpr int kMarkerCommand2 = 0x07F00001;

class CPattern {
public:
    // True once the library is running for this process; a failed first start
    // is never tried again.
    static bool IsSDInit();

    // 0, or -1 to -4 (see QorSpxLoad); with throwOnError a failure is thrown
    // as a runtime error saying what was wrong. Nothing is appended on failure.
    int Load(Seamio_Stream const& stream, std::vector<PointI>& points, QorSpxBrandsAllow allowed, bool throwOnError);
    // 0, -1, -2, or -3 when the pattern has no stitch iterator.
    int LoadFromVp3(Seamio_Stream const& stream, std::vector<PointI>& points);
    static bool IterateAllStitches(ifcSDPattern* pattern, std::vector<PointI>& points);

    std::wstring GetFoot() const;
    void SetFoot(std::wstring const& name);
    int GetTension() const { return m_tension; }
    bool IsWide() const { return m_wide != 0; }

    // The text of a failure thrown by Load; the pattern lines follow when one was read.
    static std::string FailureText(int result, ifcSDPattern* pattern);
    static const char* SDTypeName(unsigned int sdType);

private:
    int m_wide = 0;
    int m_footCode = 0;
    int m_tension = 0;
};

} // namespace QorSoftware::Spx
