#pragma once
// The contour fill: one line that runs once along the outline and then winds inward
// ring after ring at the ring spacing, around the holes, branching into the pockets
// left free; its stretches are put into a sewing order that ends near the end point.
// All geometry works on a raster of the shape, one pixel per design unit.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ScanLineFill.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::SizeI;

struct FillShapeInfo;

class CContourSpiralFill {
public:
    // One stretch of the walk: path indices, -1 while not set.
    struct Section {
        int32_t firstIndex = -1;  // the forward stretch begins
        int32_t turnIndex = -1;   // ... and ends (dead end, or where the latest branch left)
        int32_t returnIndex = -1; // the walk back begins; -1 while a branch is out
        int32_t lastIndex = -1;   // ... and ends; -1 while open
        int32_t state = 0;        // sewing order: 0 untouched, 1 entered, 2 come back over
        bool Complete() const { return firstIndex != -1 && turnIndex != -1 && returnIndex != -1 && lastIndex != -1; }
        friend bool operator==(const Section&, const Section&) = default;
    };

    // Through the installed speciality-fill generators: the polylines in sewing order.
    std::vector<std::vector<PointI>> MakeStitches(const FillShapeInfo& contours) const;

    // The generator itself, once per object: contours outline first, in design units.
    // Appends polylines of needle points; nothing on failure.
    void MakeStitches(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                      const std::vector<int32_t>& counts, std::deque<std::vector<PointI>>& out);

    bool GetScanLines(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                      const std::vector<int32_t>& counts);
    void CreateSubsectionPixels();
    void MarkPixelsForOutlinePath(std::vector<PointI>& outline);
    void SetInDiscPixelValue(const PointI* line, int32_t count, int32_t value);
    void MarkPixelsOnDisc(std::vector<PointI>& line);
    void SetupProbingPoints();
    int32_t GetNextDirection(int32_t start, PointI point, bool checkHalf) const;
    void FindFurtherPath(std::vector<PointI>& path);
    void SetupSectionOrder();
    void AdjustSectionOrder(const std::vector<PointI>& outline, int32_t& endSection, int32_t& endPosition);
    void MakeStitchPoints(const std::vector<PointI>& route, bool prune, int32_t endSection, int32_t endPosition,
                          std::deque<std::vector<PointI>>& out);
    // Needle points about step apart along the points, always on the flagged corners.
    static void CollectPointsOnFixedStep(const PointI* points, int32_t count, const int32_t* flags,
                                         std::vector<PointI>& out, int32_t step, std::vector<int32_t>* indices);

    static const int32_t xOffset[8];
    static const int32_t yOffset[8];
    static const int32_t startingSection[9];

    std::vector<PointI> pixels; // bitmap coordinates after GetScanLines
    std::vector<int32_t> pixelCounts;
    int32_t startIndex = 0, endIndex = 0;
    PointI startPoint{0, 0}, endPoint{0, 0};
    int32_t stitchLength = 40;
    int32_t density = 30; // ring spacing
    bool curveHandling = false;
    SizeI bitmapSize{0, 0};
    std::vector<int32_t> bitmap; // 0 outside, 1 free, 2 covered
    int32_t stitchType = 1;      // 0 stretches once, 1 one line out and back, 2 stretches tripled
    std::vector<Section> sections;
    std::vector<int32_t> sectionOrder;
    std::vector<Maths::Sline> scanLines;
    PointI origin{0, 0};
    std::vector<PointI> subsectionPixels[8];
    std::vector<PointI> probingPoints[8];

private:
    bool InBitmap(PointI p) const;
    int32_t& At(PointI p);
    int32_t At(PointI p) const;
    void Mark(PointI at, int32_t subsection, int32_t value);
    bool FreeForProbe(PointI p) const;
    static int32_t StepSection(PointI from, PointI to);
};

} // namespace QorSoftware
