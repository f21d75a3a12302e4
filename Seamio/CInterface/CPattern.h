#pragma once
// The front end behind the C entry points: starts the library once per
// process and turns an SPx pattern into the points callers outside the library
// work with, either as the machine sews it or stitch by stitch.
#include <string>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"

class ifcSDPattern;
struct SD_STITCH_DATA;
struct SD_SETTING;
struct SD_PATTERN_STATIC_PARAMETERS;
struct SD_SCALE_SETTINGS;
struct SD_SEW_RECOMMENDATIONS;

namespace QorSoftware::Spx {

// Marker points of the stitch-by-stitch reading.
inline constexpr int kMarkerCommand4 = 0x07F00000;
inline constexpr int kMarkerCommand2 = 0x07F00001;

struct CMachineMotion;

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

    // The points to save (not owned; x along the seam, y across, in tenths of
    // a millimetre) and their bounds.
    void SetupData(PointI const* points, int count);
    // 0 saved; -1 the library did not start; -2 no pattern could be built
    // (fewer than two points, or motions the stitch records cannot hold);
    // -3 writing failed. The process's machine brand is put back afterwards.
    int Save(Seamio_Stream const& stream, bool startAtFirstPoint, QorSpxBrandsAllow brands);
    // The SDC001 chunk of the motions after the first; false when a step does
    // not fit its field.
    static bool CreateStitchData(std::vector<CMachineMotion> const& motions, SD_STITCH_DATA& data);
    SD_SETTING GetSettings() const;
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const;
    SD_SCALE_SETTINGS GetScaleSettings() const;
    SD_SEW_RECOMMENDATIONS GetRecommendations() const;

    std::wstring GetFoot() const;
    void SetFoot(std::wstring const& name);
    int GetTension() const { return m_tension; }
    void SetTension(int tension) { m_tension = tension; }
    bool IsWide() const { return m_wide != 0; }

    // The text of a failure thrown by Load; the pattern lines follow when one was read.
    static std::string FailureText(int result, ifcSDPattern* pattern);
    static const char* SDTypeName(unsigned int sdType);

private:
    int m_count = 0;
    PointI const* m_points = nullptr;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    int m_wide = 0;
    int m_footCode = 0;
    int m_tension = 0;
    int m_centre = 45;
};

} // namespace QorSoftware::Spx
