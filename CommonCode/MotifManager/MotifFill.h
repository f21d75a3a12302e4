#pragma once
// The motif fill core: rows of motifs laid over an area in a frame where the rows are
// horizontal, cut by the area's outline and holes into stitch sections.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/Region.h"
#include "MotifManager/MotifRun.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MotifRun {

using QorSoftware::CommonTypes::RectI;

// One stretch of the canvas that lies inside the area.
struct CStitchSection {
    std::vector<PointI> points; // startPoint ... endPoint, no adjacent duplicates
    PointI startPoint{};
    PointI endPoint{};
    int startBorder = 0; // 0 the outer outline, k >= 1 the hole outlines[k]
    int endBorder = 0;
    int nextSection = -1;
    std::vector<PointI> link;
    double linkCost = 0.0; // -1 when the two sections meet different borders
    int rowNumber = 0;
};

class CMotifFill {
public:
    static constexpr int kDefaultRowStep = 80;
    static constexpr int kDefaultGap = 80;
    static constexpr int kDefaultStitchLength = 10;
    static constexpr int kDefaultShortStitchLimit = 4;
    // The quick fill traces its rectangle in steps of this many units.
    static constexpr int kQuickFillTraceStep = 8;
    static constexpr int kQuickFillMarginTop = 10;
    static constexpr int kQuickFillMarginBottom = 28;
    static constexpr int kQuickFillWidthDivisor = 6;
    // The route search's cost matrix is (2N)^2 ints: beyond this many sections the list order stays.
    static constexpr int kMaxRouteSections = 2000;
    // The most canvas points laid (64 MB); tinier motifs over a larger area lay no canvas.
    static constexpr int64_t kMaxCanvasPoints = int64_t(1) << 23;

    CMotifFill() = default;
    ~CMotifFill() = default;
    CMotifFill(const CMotifFill&) = delete;
    CMotifFill& operator=(const CMotifFill&) = delete;

    void CleanUp();
    void SetOutlinePoints(const PointI* points, int count, const int* corners, int cornerCount);
    void AddHolePoints(const PointI* points, int count, const int* corners, int cornerCount);
    static RectI GetBoundingRect(const std::vector<std::unique_ptr<std::vector<PointI>>>& outlines);

    // An unclipped canvas over a rectangle around the area, for previews.
    bool CreateMotifZadurUvoduz(const RectI& area, std::vector<PointI>& output);
    bool GetMotifCanvas(std::vector<PointI>& canvas, std::vector<int>& rowIndices);
    bool GetStitchSections(const std::vector<PointI>& canvas, const std::vector<int>& rowIndices);
    // 0 outside the outer outline, -1 inside the area, k >= 1 inside the hole outlines[k].
    int CheckPointOutsideShape(const PointI& p) const;

    void GetMotifPoint(CMotifRunMaker* maker, std::vector<PointI>& output, int length, int& left, int spacing);
    void RipOutRunningStitchPoints(CMotifRunMaker* maker, std::vector<PointI>& output, int stitchLength);
    static void RemoveAdjacentDuplicatePts(std::vector<PointI>& points);

    // 0 success (resultPoints holds the fill), 1 no canvas could be laid, 2 no section inside.
    int CreateMotifFill();

    // Linking the sections into one sewing path along the borders.
    using Outlines = std::vector<std::unique_ptr<std::vector<PointI>>>;
    using CornerLists = std::vector<std::unique_ptr<std::vector<int>>>;
    using Sections = std::vector<std::unique_ptr<CStitchSection>>;
    void LinkStitchSections();
    void AdjustStartingGroup();
    void MakeInitialLinks(const Outlines& lines, const CornerLists& corners, Sections& list, std::vector<PointI>& path);
    void AddStartAndEndStitch(const Outlines& lines, const CornerLists& corners, std::vector<PointI>& path);
    void PrepareResultPoints(const std::vector<PointI>& path);
    void SimplifyStitchSections(Sections& list);
    bool SectionLinkOptimization(const Outlines& lines, const Sections& list, std::vector<int>& order, double& ratio);
    static void CalculateCostArray(int m, int* cost, const PointI* nodes, const Outlines& lines, const Sections& list);
    void TryNearestNeighbourhoodRoute();
    static int GetPositionOnPolygon(const std::vector<PointI>& outline, PointI p);
    bool MakeLinks(const Outlines& lines, const CornerLists& corners, const Sections& list, std::vector<PointI>& path,
                   const std::vector<int>& order);
    bool GetLinkAlongPolygon(const PointI& from, const PointI& to, std::vector<PointI> outline,
                             const std::vector<int>& corners, std::vector<PointI>& link, double& cost);
    double AddLinkForward(const std::vector<PointI>& outline, const std::vector<int>& corners, int first, int last,
                          std::vector<PointI>& link, PointI from, PointI to);
    double AddLinkBackward(const std::vector<PointI>& outline, const std::vector<int>& corners, int first, int last,
                           std::vector<PointI>& link, PointI from, PointI to);
    double AddLinkRoundForward(const std::vector<PointI>& outline, const std::vector<int>& corners, int first,
                               int last, std::vector<PointI>& link, PointI from, PointI to);
    double AddLinkRoundBackward(const std::vector<PointI>& outline, const std::vector<int>& corners, int first,
                                int last, std::vector<PointI>& link, PointI from, PointI to);
    void AddLinkStitchesAlongShape(const std::vector<PointI>& outline, const std::vector<int>& corners, int first,
                                   int last, std::vector<PointI>& link, int direction);
    bool CheckLineCrossBorder(PointI a, PointI b);
    static double CalculatePolylineLength(std::vector<PointI> points);

    std::vector<std::unique_ptr<std::vector<PointI>>> outlines;
    std::vector<std::unique_ptr<std::vector<int>>> cornerIndices;
    std::vector<std::unique_ptr<CStitchSection>> sections;
    int rowStepToMotif1 = kDefaultRowStep;
    int rowStepToMotif2 = kDefaultRowStep;
    int gap1 = kDefaultGap;
    int gap2 = kDefaultGap;
    int rowShift = 0;
    int stitchLength = kDefaultStitchLength;
    int shortStitchLimit = kDefaultShortStitchLimit;
    int optimiseLinks = 0;
    CMotifRunMaker* maker1 = nullptr; // not owned; may be the same as maker2
    CMotifRunMaker* maker2 = nullptr;
    PointI entryPoint{};
    PointI exitPoint{};
    std::vector<PointI> resultPoints;
    int routeSectionCount = 0;
    std::vector<int> routeCosts; // M x M during the route search only
    std::vector<int> routeBest;
    double routeBestCost = 0.0;
    std::vector<uint8_t> shapeBitmap; // 0 outside the area and in the holes
    QorSoftware::CommonTypes::SizeI bitmapSize{};
    PointI bitmapOrigin{};
    std::vector<PointI> linePixels;

private:
    double AddLinkWalk(const std::vector<PointI>& outline, const std::vector<int>& corners, int first, int last,
                       std::vector<PointI>& link, PointI from, PointI to, int direction);
    // Runs the maker along a row at y = 0 and stitches its points.
    void MakeRowTemplate(CMotifRunMaker& maker, std::vector<PointI>& output, int length, int spacing);

    QorSoftware::Graphics::CRgn outlineRegion;
    std::vector<std::unique_ptr<QorSoftware::Graphics::CRgn>> holeRegions; // null: could not be built
};

} // namespace MotifRun
