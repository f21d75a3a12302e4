#pragma once
// Finds the line along which a design is cut in two inside a zone: through the
// stitch-free background where it connects the zone's sides, else across the
// thinnest stitching. The stitches are drawn with a soft brush into an intensity
// image of the zone, one pixel per design unit.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware {
class IDesign;
namespace Qh4 {
class IEmbSubDesign;
}
} // namespace QorSoftware

namespace QorSoftware::StitchAlgorithmsCommon {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

// Zones of more pixels than this are not searched; the caller then cuts straight
// through the zone's middle.
inline constexpr int64_t kMaxRouteZonePixels = int64_t(8) << 20;

class CCutRouteFinderCore {
public:
    struct CIntensityImage {
        std::vector<uint32_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
        uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    };
    struct CStitchSection {
        std::unique_ptr<CIntensityImage> image;
        int32_t rowOffset = 0;
    };
    enum Direction : int { DownRight = 0, Down, DownLeft, Right, Left, Up, UpRight, UpLeft, None };
    static constexpr uint32_t kFillMark = 0xFF000000u;

    CCutRouteFinderCore() = default;

    // False, with the route unchanged, when the last bitmap gave no sections.
    bool GetOptimalRoute(std::vector<PointI>& route) const;
    void Reset() { m_sections.clear(); }
    void ClearStitchSections() { m_sections.clear(); }
    const std::vector<std::shared_ptr<CStitchSection>>& GetSections() const { return m_sections; }

    static PointI Rotate(PointI p, double c, double s);
    static PointI Rotate90CW(PointI p, PointI centre);

    static void AddPointToMap(const PointI& p, CIntensityImage& image);
    // The same a pixel at a time with every bound tested (the check of the form above).
    static void AddPointToMapPlain(const PointI& p, CIntensityImage& image);
    // Every Bresenham point of the line from a to b, both ends included, that reaches
    // the image with the brush; points far outside are skipped without being visited.
    static void AddLineToMap(PointI a, PointI b, CIntensityImage& image);
    static void SplitBitmapToSimplify(const CIntensityImage& image, std::vector<std::shared_ptr<CStitchSection>>& out);
    static int FloodFill4(CIntensityImage& image, PointI start, uint32_t target, uint32_t replacement);
    static void GetRouteWithoutCut(const std::shared_ptr<CStitchSection>& section, std::vector<PointI>& route);
    static void GetRouteWithCut(const std::shared_ptr<CStitchSection>& section, std::vector<PointI>& route);
    static int GetRouteByNearestNeighbour(int firstColumn, int lastColumn, const CIntensityImage& image,
                                          std::vector<PointI>& route, bool downwards, Direction preference);
    static void SimplifyRoute(std::vector<PointI>& route, int passes, int minSpan);
    static void SmoothOutPoints(std::vector<PointI>& points, std::vector<RectI>& limits);

protected:
    // Stores zone and orientation, clears the sections and sizes the image; false
    // when the zone is empty or too large to search.
    bool BeginBitmap(RectI zone, bool vertical, CIntensityImage& image);
    // Turns the image when the orientation is not vertical and cuts it into sections.
    void FinishBitmap(CIntensityImage& image);

    std::vector<std::shared_ptr<CStitchSection>> m_sections;
    RectI m_area{};
    int32_t m_minSpan = 10;
    bool m_vertical = true;
};

} // namespace QorSoftware::StitchAlgorithmsCommon

namespace QorSoftware::StitchAlgorithmsQh4 {

using CommonTypes::RectI;
using CommonTypes::SizeI;

class CCutRouteFinderFast : public StitchAlgorithmsCommon::CCutRouteFinderCore {
public:
    void CreateStitchesBitmap(RectI zone, const Qh4::IEmbSubDesign& design, bool vertical);
    static void MakeStitchIntensityImage(RectI zone, SizeI offset, const Qh4::IEmbSubDesign& design,
                                         CIntensityImage& image);
};

} // namespace QorSoftware::StitchAlgorithmsQh4

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::RectI;
using CommonTypes::SizeI;

class CCutRouteFinderFast : public StitchAlgorithmsCommon::CCutRouteFinderCore {
public:
    void CreateStitchesBitmap(RectI zone, const IDesign& design, bool vertical);
    static void MakeStitchIntensityImage(RectI zone, SizeI offset, const IDesign& design, CIntensityImage& image);
};

} // namespace QorSoftware::StitchAlgorithms
