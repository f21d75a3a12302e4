#pragma once
// One connected filled region of a glyph: its outline contour with the holes inside
// it, the region's skeleton, stroke widths, stitching ends and the cross points of its
// column, with the geometric queries the cutting and filling steps ask of it.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CrossPointArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonHandler.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonizePolygon.h"

#include <memory>

namespace FontHelperStructures {

// One branch of a skeleton junction in the serif test.
struct SortRatiosStruct {
    int branch = 0;
    uint64_t length = 0;
    double ratioOfSum = 0;
    double ratioOfLongest = 0;
};

} // namespace FontHelperStructures

namespace BaseMathFns {

class CContourPairing : public CBaseMathClass {
public:
    static constexpr int kPercentiles = 6;
    // quickBounds counts as unset while its min x is not above this.
    static constexpr double kUnsetBounds = -500000;
    static constexpr double kTangentOffset = 0.0001;
    static constexpr double kStraightSection = 0.999;
    static constexpr double kShrinkSegment = 0.01;
    static constexpr double kProbeLength = 20000;
    static constexpr double kContainmentStep = 1.0;
    // Width statistics.
    static constexpr double kPercentilePoints[kPercentiles] = {0.02, 0.2, 0.4, 0.6, 0.8, 1.0};
    static constexpr int kNoGapWidth = 500;
    static constexpr int kMinGapSamples = 10;
    static constexpr int kSkeletonSampleStep = 4;
    static constexpr int kMaxSampleCrossings = 10;
    static constexpr double kWidePoint = 0.96;
    static constexpr int kPathsForBitmapWidths = 6;
    static constexpr double kMaxCutFactor = 1.6;
    static constexpr double kMinCutLength = 1.0;
    // Skeleton set-up.
    static constexpr int kFewSkeletonPoints = 7;
    static constexpr int kMinSkeletonPoints = 3;
    static constexpr int kThinGapWidth = 5;
    static constexpr int kThinStrokeWidth = 4;
    static constexpr int kMinParentPoints = 6;
    static constexpr double kSkewCosine = 0.3;
    static constexpr int kMinLoopPoints = 6;
    // End ranges.
    static constexpr double kOppositeSides = -0.5;
    static constexpr int kEndCountdown = 10;
    static constexpr double kLastSection = 0.01;
    // Sharp turns of paired cross points.
    static constexpr double kShortStep = 16;
    static constexpr double kStepRatio = 3;
    // Serif test: branch lengths in points and the opening angle in degrees.
    static constexpr int kLongBranch = 20;
    static constexpr int kShortestBranch = 15;
    static constexpr int kVeryLongBranch = 41;
    static constexpr double kShortBranchRatio = 0.7;
    static constexpr int kSerifAngle = 125;

    // Walks one straight line of pixels through an image, y growing downwards.
    class MedianIt {
    public:
        MedianIt(int w, int h) : width(w), height(h) {}
        virtual ~MedianIt() = default;
        int width, height;
        int x = 0, y = 0;
        int steps = 0;

        virtual void operator++() = 0;
        virtual void operator--() = 0;
        virtual bool AtEnd() const = 0;
        virtual int HowManyStartPositions() const = 0;
        virtual void SetStart(int i) = 0;
        int ArrayPos() const { return y * width + x; }
        void GetPrev(int& px, int& py)
        {
            --*this;
            px = x;
            py = y;
            ++*this;
        }
    };

    // Rows left to right.
    class MyHIterator final : public MedianIt {
    public:
        using MedianIt::MedianIt;
        void operator++() override { ++x, ++steps; }
        void operator--() override { --x, --steps; }
        bool AtEnd() const override { return x >= width; }
        int HowManyStartPositions() const override { return height; }
        void SetStart(int i) override { x = 0, y = i, steps = 0; }
    };

    // Columns top to bottom.
    class MyVIterator final : public MedianIt {
    public:
        using MedianIt::MedianIt;
        void operator++() override { ++y, ++steps; }
        void operator--() override { --y, --steps; }
        bool AtEnd() const override { return y >= height; }
        int HowManyStartPositions() const override { return width; }
        void SetStart(int i) override { x = i, y = 0, steps = 0; }
    };

    // Diagonals rising to the right.
    class MyURIterator final : public MedianIt {
    public:
        using MedianIt::MedianIt;
        void operator++() override { ++x, --y, ++steps; }
        void operator--() override { --x, ++y, --steps; }
        bool AtEnd() const override { return x < 0 || y < 0 || x >= width || y >= height; }
        int HowManyStartPositions() const override { return width + height - 1; }
        void SetStart(int i) override
        {
            if (i < height)
                x = 0, y = i;
            else
                x = i - height + 1, y = height - 1;
            steps = 0;
        }
    };

    // Diagonals falling to the right.
    class MyDRIterator final : public MedianIt {
    public:
        using MedianIt::MedianIt;
        void operator++() override { ++x, ++y, ++steps; }
        void operator--() override { --x, --y, --steps; }
        bool AtEnd() const override { return x < 0 || y < 0 || x >= width || y >= height; }
        int HowManyStartPositions() const override { return width + height - 1; }
        void SetStart(int i) override
        {
            if (i < height)
                x = 0, y = height - 1 - i;
            else
                x = i - height + 1, y = 0;
            steps = 0;
        }
    };

    // The character's common settings, carried along; not owned, not read here.
    void* ownerTag = nullptr;
    CPositionDef stitchingEnds[4];
    CSkeletonHandler skeleton;
    CCrossPointArray crossPointsA;
    CCrossPointArray crossPointsB;
    CPositionDef endRanges[4];
    CContourPairing* rootPairing = nullptr;
    double medianWidth = -1;
    double wideWidth = -1;
    std::unique_ptr<CContour[]> contours;
    int holeCount = 0;
    int simplifyLevel = 0;
    int widthPercentiles[kPercentiles] = {-1, -1, -1, -1, -1, -1};
    int gapPercentiles[kPercentiles] = {-1, -1, -1, -1, -1, -1};
    bool skeletonReady = false;
    // min x, min y, max x, max y.
    double quickBounds[4] = {kUnsetBounds, 0, kUnsetBounds, 0};

    CContourPairing();
    // Stitching ends, end ranges and cross points are not copied.
    CContourPairing(const CContourPairing& other) : CContourPairing() { *this = other; }
    CContourPairing& operator=(const CContourPairing& other);
    ~CContourPairing() override = default;

    void Cleanup();
    void AllocateChildren(int n);
    CContour& GetParent() { return contours[0]; }
    const CContour& GetParent() const { return contours[0]; }
    CContour& GetChild(int i) { return contours[size_t(i) + 1]; }
    int GetContourCount() const { return contours ? holeCount + 1 : 0; }

    void GetContourPairingBounds(CBaseMathPoint& min, CBaseMathPoint& max) const;
    void SetupQuickBoundingRect();
    bool HasQuickBounds() const { return quickBounds[0] > kUnsetBounds; }
    double GetArea() const;
    double GetPerimeterLength() const;
    double GetInternalPointAngle(const CPositionDef& p) const;
    double GetInternalSectionAngle(int contour, int section) const;
    double GetBetweenContourDistance(const CPositionDef& a, const CPositionDef& b) const;

    CBaseMathPoint GetPoint(const CPositionDef& p, bool withOffsets) const;
    void GetDirection(const CPositionDef& p, CBaseMathVector& v) const;
    void FillInOutVector(CPositionDef* p) const;
    int GetSectionConvexity(int contour, int section) const;
    static bool IsInTRange(double start, double end, double t, int count, bool inside)
    {
        return BaseMathFns::IsInTRange(start, end, t, count, inside);
    }
    static int doubleArrayComparer(const double* a, const double* b) { return *a > *b ? 1 : *a < *b ? -1 : 0; }

    bool PtInContourPairing(const CBaseMathPoint& p) const;
    bool LineInContourPairing(CBaseMathPoint a, CBaseMathPoint b, bool shrink) const;
    bool IsDiviviredTo(const CContourPairing* other, CBaseMathPoint* p1, CBaseMathPoint* p2) const;

    CPositionDef GetClosestToPoint(CBaseMathPoint p) const;
    bool GetFirstLineCut(CBaseMathPoint p, CBaseMathVector v, CBaseMathPoint* hit, double* dist2) const;
    int GetIntersectPointsAlongDirection(const CBaseMathPoint& p, CBaseMathVector v, CPositionDef& forward,
                                         CPositionDef& backward) const;

    // Stroke and gap widths from scan lines through the rendered region.
    void CalculateMediansFromBitmap();
    // Median and wide stroke width from lines across the skeleton.
    void CalculateMedianWidthAccurate();
    void CalculateMedianWidth();
    double GetMinCutLength() const;
    double GetMaxCutLength() const;
    bool JoinLengthOK(const CPositionDef& a, const CPositionDef& b) const;
    static int GetDiviviredness(int x, int y, const CSkeletonizePolygon::Image* image);

    bool SetupSkeletonData(CContourPairing* parent);
    void BeefUpSkeleton();
    bool RecalculatePathDivivirions();
    void SetupSkeletonForObjCreation(const CContourPairing* parent);
    bool CreateBetterSkeletonFromParent(const CContourPairing* parent);
    void FixContourCrossingPaths();
    void GetRangesForEnds(int path, CPositionDef& start1, CPositionDef& end1, CPositionDef& start2,
                          CPositionDef& end2);
    void RemoveCrossPointSharpTurns(CCrossPointArray* a, CCrossPointArray* b) const;
    bool CheckSerifCondition2(const CSkeletonIntersections* junction, bool strict) const;
    static bool SortRatiosFn(const FontHelperStructures::SortRatiosStruct& a,
                             const FontHelperStructures::SortRatiosStruct& b)
    {
        return a.length < b.length;
    }

    void SetupTempPolygons();
    void FreeTempPolygons();
    void JoinColinearStraightSections();

private:
    bool ProbeSide(const CBaseMathPoint& p, const CBaseMathVector& v, CPositionDef& out) const;
};

} // namespace BaseMathFns
