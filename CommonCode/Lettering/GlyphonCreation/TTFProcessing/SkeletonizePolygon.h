#pragma once
// The medial skeleton of one filled glyph region: the outline and its holes are
// rendered at one pixel per contour unit, optionally thickened and opened at gaps,
// thinned to one-pixel lines by four directional sub-passes, and the remaining pixels
// are handed back in contour coordinates.
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonLookupTable.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {
class BWMap;
}

namespace BaseMathFns {

using QorSoftware::CommonTypes::RectI;

class CSkeletonizePolygon {
public:
    // Thinning-code bits of the pixel above, below, left and right, one sub-pass each.
    static const int m_masks[4];
    // Indexed by the thinning code: 1 where the centre may be deleted.
    static const std::array<uint8_t, 512> m_deleteData;
    static constexpr int kThinningCodes = 512;
    static constexpr int kExtraThinPasses = 50;
    // Rendering margin around the outline's box, and the box's extra extent.
    static constexpr double kImageMargin = 2;
    static constexpr double kImageExtent = 5;
    static constexpr float kCurveTolerance = 0.25f;
    static constexpr int kReservedPoints = 100;

    class Image {
    public:
        Image() = default;
        virtual ~Image() { delete[] pixels; }
        Image(const Image&) = delete;
        Image& operator=(const Image&) = delete;

        int width = 0;
        int height = 0;
        // width x height, row-major; 1 ink, 0 background.
        uint8_t* pixels = nullptr;

        void Allocate(int w, int h);
        // Ink as set pixels of a one-bit TGA picture; the file is replaced atomically.
        bool SaveAsTga(const char* path) const;
    };

    CSkeletonLookupValues lookupValues{CSkeletonLookupValues::PreThin};
    // Not owned: the outline, then holes 1 .. holeCount.
    CContour* contours = nullptr;
    int holeCount = 0;
    COptimizedArray<PointI> skeletonPoints;
    bool thinStrokes = false;
    // Ends of join lines in pairs (0, 1), (2, 3), ...
    COptimizedArray<CBaseMathPoint> joinPoints;

    CSkeletonizePolygon();
    virtual ~CSkeletonizePolygon() = default;

    void Skeletonize(double unused, int* maxPointsInRow);
    bool GetImage(Image* image, bool holesFilledOnly, bool skipOutlineBorder, bool unused, int* offsetX,
                  int* offsetY);
    void CollectContourPolygonPts(std::deque<std::vector<PointI>>& polygons, double offsetX, double offsetY) const;
    void DrawJoinLines(QorSoftware::Graphics::BWMap& map, double offsetX, double offsetY) const;
    void MakeEndOfJoinsDistinct(Image* image, double offsetX, double offsetY) const;
    // Without a region the whole image inside its one-pixel edge is swept.
    unsigned PreprocessImage(Image* image, const CSkeletonLookupValues* lookup, bool thicken,
                             const RectI* region) const;
    // The same rule sweeping every window of the region until a sweep changes nothing:
    // the plain form that the one above is checked against.
    unsigned PreprocessImageBySweeps(Image* image, const CSkeletonLookupValues* lookup, bool thicken,
                                     const RectI* region) const;
    unsigned ThickenLinesInImage(Image* image, const RectI* region) const;
    unsigned EnsureDefiniteGapsInImage3x3(Image* image, const RectI* region) const;
    void ThinImage(Image* image) const;
    // The same thinning judging every pixel of every row: the plain form that the
    // frontier form above is checked against.
    void ThinImageByRows(Image* image) const;
    void CleanUp() { holeCount = 0; }
};

} // namespace BaseMathFns
