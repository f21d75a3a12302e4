#pragma once
// The satin-area stitcher: the direction lines sorted into a ladder of rungs across the
// outline's pixel line, the sections between them, the underlays, the satin column
// steered by the rungs and the hidden travel inside the area.
#include "CanFileManager/CreateStitches/SatinArea.h"
#include "CanFileManager/StitchManager.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/FastPixelLookup.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware {
struct CAbsStitch;
} // namespace QorSoftware

namespace ShapeListObjects {

class CSatinArea {
public:
    // 0 hidden travel through the sections, falling back to the edge; 1 to 3 along the
    // edge (2 avoiding the column sewn so far); anything else a straight stitch.
    using TravelType = int32_t;

    struct DirectionLine {
        int32_t index1 = 0;
        int32_t index2 = 0;
        double fraction1 = 0;
        double fraction2 = 0;
        int32_t pixel1 = 0;
        int32_t pixel2 = 0;

        double Position1() const { return index1 + fraction1; }
        double Position2() const { return index2 + fraction2; }
    };

    // Side 1 runs forward from side1Start to side1End, side 2 backward from side2Start
    // to side2End; consecutive sections share their boundary rung.
    struct CStitchingSection {
        int32_t side1Start = 0;
        int32_t side1End = 0;
        int32_t side2Start = 0;
        int32_t side2End = 0;
        int32_t pixelCount = 0;
    };

    CSatinArea();
    ~CSatinArea();
    CSatinArea(const CSatinArea&) = delete;
    CSatinArea& operator=(const CSatinArea&) = delete;

    // Appends the edge-walk run, the zig-zag underlay run and the satin run; without a
    // usable ladder only a connection from the start point to the end point.
    static void StitchShape(std::vector<std::vector<PointI>>& runs, const PointI* points, const int32_t* types,
                            int32_t count, const SSatinArea& area,
                            const std::vector<SatinAreaDirectionLine>& directionLines,
                            const CStitchManager::PatternInfo& pattern, bool curve2);

    // True when the lines form one ladder. Lines whose positions lie off the outline
    // (an index outside it, a fraction outside [0, 1] or not finite) take no part.
    bool Initialize(const PointI* points, const int32_t* types, int32_t count,
                    const std::vector<SatinAreaDirectionLine>& directionLines);
    bool SortDirectionLines();
    // Needs the pixel line; a null end point adds no rung.
    void SetupDirectionLineExtraData(const PointI* endPoint);
    // The ladder index before which a rung through the point goes, -1 off the pixel line.
    int32_t InsertDirectionLineAtEndPoint(const PointI& point, int32_t& pixel1, int32_t& pixel2);

    // One pass from start to end, appended to output.
    void CreateStitches(std::vector<PointI>& output, PointI start, PointI end,
                        const CStitchManager::PatternInfo& pattern, QorSoftware::optional<TravelType> travel,
                        QorSoftware::optional<int32_t> breakupLength, bool curve2);
    static void CompensateSatinSides(PointI* side1, PointI* side2, int32_t count1, int32_t count2, int32_t percent,
                                     const PointI& direction);
    void PostThickenPoints(int32_t minimumWidth);
    void RestoreEdgePoints(int32_t index, int32_t last, bool forward, PointI* pixels, const PointI* side) const;

    // Pixel-line helpers; indices wrap modulo the pixel count.
    int32_t GetPointMidIndex(int32_t a, int32_t b) const;
    int32_t MeasureEdgeDistance(int32_t a, int32_t b, int32_t direction) const;
    int32_t GetOtherSidePixel(int32_t a, int32_t b, int32_t e, int32_t f, int32_t g) const;
    int32_t IsPointInPixelSection(const PointI& point, int32_t from, int32_t to) const;
    int32_t GetIndexOnPixelLine(const PointI& point) const;
    static PointI RotatePoint(const PointI& point, double s, double c, const PointI& centre);

    // Travel (SatinAreaTravel.cpp), from the current point.
    void StitchChosenType(int32_t pixel, std::vector<PointI>& output);
    bool AddHiddenTravelByInterpolation(std::vector<PointI>& output, const PointI& from, const PointI& to);
    void AddHiddenTravelForSection(std::vector<PointI>& output, int32_t section, int32_t direction,
                                   int32_t fromPixel, int32_t toPixel);
    double EdgeTravel(PointI from, PointI to, std::vector<PointI>& output);
    std::pair<PointI, double> StitchEdgeType(int32_t pixel, std::vector<PointI>& output);

    // Section-by-section stitching (SatinAreaSectionStitching.cpp): middle sections as
    // satins between their rungs, the caps as fans parallel to their rungs. Section
    // numbers and pixels outside the area are clamped or do nothing.
    struct CLine {
        PointI first;  // the end nearer the rung's negative side
        PointI second;
    };
    struct VerticalScanLine {
        int32_t column = 0;
        int32_t smallest = 2147483647;
        int32_t largest = -2147483647;
    };
    static constexpr std::size_t kCapLineReserve = 1000;

    void CalculateStitchEndData();
    void StitchSectionForwards(std::vector<PointI>& output, int32_t section, bool parity,
                               CStitchManager::PatternInfo* pattern);
    void StitchSectionBackwards(std::vector<PointI>& output, int32_t section, bool parity,
                                CStitchManager::PatternInfo* pattern);
    PointI StitchSectionBackwardsEvaluation(int32_t section, bool parity) const;
    void PrepareSatinPoints(std::vector<PointI>& first, std::vector<PointI>& second, const CStitchingSection& section,
                            bool forwards, bool swapSides) const;
    static void EstimateSatinWidths(const std::vector<PointI>& sideA, const std::vector<PointI>& sideB,
                                    int32_t& minimum, int32_t& maximum, int32_t& mean, int32_t& median);
    static bool StitchesAreTooShort(const std::vector<QorSoftware::CAbsStitch>& stitches, int32_t from, int32_t to);
    void ReverseStitchingSectionData(int32_t& a, int32_t& b);
    std::pair<PointI, double> StitchCase1(std::vector<PointI>& output, int32_t firstSection, int32_t lastSection,
                                          int32_t endPixel, CStitchManager::PatternInfo* pattern);
    void StitchCase2(std::vector<PointI>& output, int32_t firstSection, int32_t lastSection, int32_t endPixel,
                     CStitchManager::PatternInfo* pattern, bool keepOrder);
    std::pair<PointI, double> StitchCase4(std::vector<PointI>& output, int32_t unused, int32_t lastSection,
                                          int32_t endPixel, CStitchManager::PatternInfo* pattern);

    // Lines across each cap one unit apart, from the rung (index 0) to the tip.
    std::vector<CLine> startCapEndData;
    std::vector<CLine> endCapEndData;

    // The pixel line's points; the lookup is reloaded.
    void SetPixelLine(std::vector<PointI> pixels);
    const std::vector<PointI>& PixelLine() const { return m_pixels; }
    const std::vector<DirectionLine>& Rungs() const { return m_rungs; }
    const std::vector<CStitchingSection>& Sections() const { return m_sections; }
    int32_t PointCount() const { return m_pointCount; }

    int32_t density = 4;
    int32_t compensation = 0;
    int32_t stitchLength = 20;
    PointI currentPoint{0, 0};
    TravelType travelType = 0;

private:
    int32_t PixelCount() const { return int32_t(m_pixels.size()); }
    int32_t Mod(int64_t value) const;
    // The section whose sides hold the pixel, -1 for none.
    int32_t SectionOfPixel(int32_t pixel) const;
    void CopySide(int32_t start, int32_t end, bool forward, std::vector<PointI>& side) const;
    std::vector<PointI> EdgePath(int32_t from, int32_t to, bool forward) const;
    void MakeCapLines(int32_t from, int32_t to, std::vector<CLine>& lines) const;
    // The cap's fan from the lines at the given positions, starting on side !parity.
    void StitchCap(std::vector<PointI>& output, const std::vector<CLine>& lines, bool parity, bool backwards,
                   bool fromTip, CStitchManager::PatternInfo* pattern);
    void StitchMiddle(std::vector<PointI>& output, int32_t section, bool parity, bool forwards,
                      CStitchManager::PatternInfo* pattern);
    int32_t CapStitchCount(std::size_t lines, bool backwards) const;

    std::vector<DirectionLine> m_rungs;
    std::unique_ptr<std::vector<PointI>> m_keptHead;
    std::vector<CStitchingSection> m_sections;
    std::vector<PointI> m_points;
    std::vector<int32_t> m_types;
    int32_t m_pointCount = 0;
    std::vector<PointI> m_pixels;
    QorSoftware::Maths::CFastPixelLookup m_lookup;
};

bool CSatinArea_Initialize(const PointI* points, const int32_t* types, int32_t count,
                           const std::vector<SatinAreaDirectionLine>& directionLines);

// With three points or more, drops trailing points equal to the first, keeping two.
void RemoveEndPointsEqualToFirst(std::vector<PointI>& points);

// The stitcher the slot answers when nothing else is installed.
ISatinAreaStitchShape& DefaultSatinAreaStitchShape();

} // namespace ShapeListObjects
