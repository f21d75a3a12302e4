#pragma once
// One connected filled region of a glyph: its outline contour with the holes inside
// it, the region's skeleton, stroke widths, stitching ends and the cross points of its
// column, with the geometric queries the cutting and filling steps ask of it.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CrossPointArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PiecewiseBSpline.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleStitchObject.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SimplificationRecords.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonHandler.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonizePolygon.h"

#include <memory>
#include <vector>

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

    // Cutting into pieces along cut lines, and joining pieces again.
    static constexpr int kMaxTraceSteps = 500;
    static constexpr double kFarDistance = 500000.0;
    static constexpr double kJoinProbe = 0.01;
    static constexpr double kSharedDirection = 0.99;
    static constexpr double kTurnBack = -0.98;
    static constexpr int kJoinTagA = 2;
    static constexpr int kJoinTagB = 6;
    static int FormPairsFromList(std::unique_ptr<CPositionDefPair[]>& out, const CPositionDefList* first,
                                 const CPositionDefList* second);
    int GetSimplifiedPairings(const CSimplificationPair* pairs, int count, std::unique_ptr<CContourPairing[]>& out);
    // lists holds room for 2 * count pieces.
    int ConstructTraversalLists(const CSimplificationPair* pairs, int count, CSectionBuildList* lists) const;
    void GetClosestPair(const CPositionDef& from, const CSimplificationPair* pairs, int count, int* line,
                        int* end) const;
    void GetSectionFromBuildBlock(const CSectionBuildBlocks& block, CContourSection& out) const;
    double EstimateSectionBuildListLength(const CSectionBuildList* list, double* contourPart) const;
    static int JoinAdjacentCouples(const CContourPairing* pieces, int count, std::unique_ptr<CContourPairing[]>& out);
    void JoinToOtherPairing(int section, const CContourPairing* other, int otherSection, bool opposite,
                            CContourPairing& out) const;

    // Corner classes by the truncated interior angle in degrees, and the cut-line finders.
    static constexpr int kWideAbove = 224;
    static constexpr int kUtilityFrom = 96;
    static constexpr int kSmoothFrom = 170;
    static constexpr int kSmoothTo = 190;
    static constexpr int kMatchedCorner = 5000;
    static constexpr double kCoincidentCorners = 0.2;
    static constexpr double kDoubleCornerMeasure = 0.9;
    static constexpr double kUtilityMeasure = 0.98;
    static constexpr double kElbowMeasure = 355;
    static constexpr int kCutSamplesPerSection = 10;
    static constexpr double kCutAlignment = 0.7;
    static constexpr int kMaxSplitCorner = 189;
    static constexpr int kMinBranchShare = 21;
    static constexpr int kMaxBranchWalk = 20;
    static constexpr double kSkeletonMeasure = 0.25;
    static constexpr double kLongestSkeletonCut = 70;
    static constexpr int kHoleSamplesPerSection = 5;
    static constexpr double kNearExistingCut = 0.4;
    static constexpr double kHoleCutReach = 200;
    static bool WideCornerCriteria(int angle) { return angle > kWideAbove; }
    static bool UtilityCornerCriteria(int angle)
    {
        return angle >= kUtilityFrom && angle <= kWideAbove && !(angle >= kSmoothFrom && angle <= kSmoothTo);
    }
    static bool NonWideCornerCriteria(int angle) { return angle <= kWideAbove; }
    static bool NonSmoothCornerCriteria(int angle) { return angle < kSmoothFrom || angle > kSmoothTo; }
    int GetTotalSectionCount() const;
    int GetSpecificCornerTypes(CPositionDef* out, bool (*criteria)(int)) const;
    bool FindDoubleWideCornerJoins(CPositionDef* wide, int count, CPositionDefList* first,
                                   CPositionDefList* second) const;
    double GetDoubleCornerJoinEvaluator(CPositionDef* c1, CPositionDef* c2, bool* inside) const;
    bool FindWideUtilityJoins(const CPositionDef* wide, int count, CPositionDefList* first,
                              CPositionDefList* second) const;
    double GetWideUtilityMeasure(const CPositionDef& utility, const CPositionDef& wide) const;
    bool FindElbowJoins(const CPositionDef* wide, int count, CPositionDefList* first, CPositionDefList* second) const;
    double GetElbowMeasure(CPositionDef corner, CPositionDef wide) const;
    bool MatchRemainingWideCorners(const CPositionDef* wide, int count, CPositionDefList* first,
                                   CPositionDefList* second) const;
    bool GetBestCutLine(CPositionDef& farEnd, CPositionDef corner, const CPositionDefList* first,
                        const CPositionDefList* second, bool outlineOnly) const;
    bool RemoveSkeletonIntersections(const CPositionDef* corners, int count, CPositionDefList* first,
                                     CPositionDefList* second, int flag);
    double GetSkeletonMeasure(CPositionDef a, CPositionDef b, int step) const;
    bool GetArbitraryHoleCutLine(int hole, CPositionDef& holeEnd, CPositionDef& outlineEnd, CPositionDefList* first,
                                 CPositionDefList* second) const;
    bool IsCornerJoinInPairing(const CPositionDef& a, const CPositionDef& b) const;
    bool DoesCornerJoinIntersect(const CPositionDef& a, const CPositionDef& b, const CPositionDefList* first,
                                 const CPositionDefList* second) const;
    double GetAngleOfTurnOverRange(CPositionDef from, CPositionDef to) const;

    // Filters of the proposed cut lines, and the simplification driver.
    static constexpr double kShortCut = 7;
    static constexpr double kCutEndInset = 3.5;
    static constexpr double kContourProbeCosine = 0.3;
    static constexpr double kContourClearance = 6;
    static constexpr double kMinContourClearance = 3;
    static constexpr double kMinPieceOutline = 30;
    static constexpr int kStageCount = 6;
    bool CheckJoinPairLengths(CPositionDefList* first, CPositionDefList* second) const;
    void RemovePairsTooCloseToContours(CPositionDefList* first, CPositionDefList* second) const;
    bool RemovePairsCausingShortSections(CPositionDefList* first, CPositionDefList* second) const;
    bool VerifyNotCrossing(CPositionDefList* first, CPositionDefList* second) const;
    int VerifyCornerJoinsForHoles(CPositionDefList* first, CPositionDefList* second) const;
    int ConstructTraversalLists(const CPositionDefPair* pairs, int count, CSectionBuildList* lists) const;
    void GetClosestPair(const CPositionDef& from, const CPositionDefPair* pairs, int count, int* pair,
                        int* end) const;
    int SimplifyNR2(std::unique_ptr<CContourPairing[]>& out, int levelLimit);
    bool SimplifyOnce(std::unique_ptr<CContourPairing[]>& out, int& count);
    int GetSimplifyingPairs(std::unique_ptr<CSimplificationPair[]>& out);
    int GetSimplifyingPairs(std::unique_ptr<CPositionDefPair[]>& out);

    // The cut-line operations over one list of whole cut lines.
    static constexpr int kWideCornerJoinTag = 7;
    static constexpr int kHoleCutJoinTag = 6;
    static constexpr double kIncomingOffset = 0.00001;
    static int FormPairsFromList(std::unique_ptr<CSimplificationPair[]>& out, const CSimplificationPairList* list);
    static void TrimHoleHoleOrSameHoleCuts(CSimplificationPairList* list);
    static void TrimOutSameHoleCuts(CPositionDefList* first, CPositionDefList* second);
    static void GetRidOfHoleHoleCuts(CPositionDefList* first, CPositionDefList* second);
    void GetFarthestPair(const CPositionDef& from, const CSimplificationPair* pairs, int count, int* line,
                         int* end) const;
    void GetFarthestPair(const CPositionDef& from, const CPositionDefPair* pairs, int count, int* pair,
                         int* end) const;
    void MeasureAnglesAtJoin(const CPositionDef* a, const CPositionDef* b, double* out) const;
    // The four angles of MeasureAnglesAtJoin, in whole degrees, within the bounds.
    static constexpr int kMinJoinAngle = 31;
    static constexpr int kMaxJoinAngle = 199;
    static bool JoinAnglesOK(const double* angles);
    bool CheckJoinPairLengths(CSimplificationPairList* list) const;
    bool MatchRemainingWideCorners(const CPositionDef* wide, int count, CSimplificationPairList* list) const;
    bool GetBestCutLine(CPositionDef& farEnd, CPositionDef corner, const CSimplificationPairList* list,
                        bool outlineOnly) const;
    // The trailing arguments are not read.
    bool ApplyFinalPairFilter(CSimplificationPairList* list, CPositionDef* = nullptr, int = 0, int = 0) const;
    bool VerifyNotCrossing(CSimplificationPairList* list) const;
    int VerifyCornerJoinsForHoles(CSimplificationPairList* list, CPositionDef* = nullptr, int = 0, int = 0) const;
    bool GetArbitraryHoleCutLine(int hole, CPositionDef& holeEnd, CPositionDef& outlineEnd,
                                 const CSimplificationPairList* list) const;
    bool DoesCornerJoinIntersect(const CPositionDef& a, const CPositionDef& b,
                                 const CSimplificationPairList* list) const;
    // Tracing leaves the direction as it was.
    static int GetDirectionAfterTraversal(const CSimplificationPair*, int, int direction) { return direction; }
    static int GetDirectionAfterTraversal(const CPositionDefPair*, int, int direction) { return direction; }

    // Pushing apart the two copies of a section a contour runs along twice.
    static constexpr double kSeparation = 0.1;
    static constexpr int kSeparationAngle = 270;
    void SeparateSharedSections(double threshold, double unused);
    void AdjustEnds(int contour, int i, int j, double distance, int angle);

    // Where the satin column of the pairing starts and ends: [0], [1] bound the start
    // edge, [2], [3] the finish edge; walking forward from [0] meets [2] before [1].
    static constexpr double kMaxEndSectionShare = 0.35;
    static constexpr double kStraightEndSection = 0.995;
    static constexpr double kEndSpread = 0.1;
    static constexpr int kExtensionPoints = 20;
    static constexpr double kSnapIntoNext = 0.005;
    static constexpr double kSnapIntoPrevious = 0.995;
    static constexpr double kFullTurnDegrees = 360;
    bool DetermineStitchingEnds(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0, CPositionDef& f1);
    bool GetStitchingEndForSimpleCase(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0, CPositionDef& f1);
    bool GetStitchingEndByExtension(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0, CPositionDef& f1);
    // Entry 0 for the path's first point, 1 for its last; section -1 where the
    // extension meets no outline section.
    void ExtendSkeletonEnds(int path, int* sections, double* fractions);
    void AdjustStitchingEndsForConvention(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0,
                                          CPositionDef& f1) const;

    // The cuts across the column from side one (a) to side two (b).
    static constexpr int kCrossPointDivisions = 6;
    static constexpr int kMaxSplineStep = 3;
    static constexpr int kMinSplinePoints = 4;
    static constexpr double kGrazingCosine = 0.99;
    static constexpr double kCollapsedSide = 0.00001;
    static constexpr double kTrimmedWidthShare = 0.1;
    static constexpr double kWideCutFactor = 2;
    static constexpr double kMinSideStep = 0.01;
    bool SetupCrossPointsFromSkeleton(CCrossPointArray* a, CCrossPointArray* b);
    // The curve the cuts are made across: every first, second or third node of the
    // longest skeleton path and its last node, at least four points.
    void GetSkeletonSpline(CPiecewiseBSpline& spline) const;
    void FilterCrossPoints(CCrossPointArray* a, CCrossPointArray* b, int n) const;
    static void IncreaseCrossPointResolution(CCrossPointArray* a, CCrossPointArray* b, int k);
    // 0 side one, 1 side two, -1 the finish edge (or nowhere), -2 the start edge.
    int GetPositionOnCrossPoints(CPositionDef p, const CCrossPointArray* a, const CCrossPointArray* b) const;
    double FindTPosOnOtherSide(CCrossPointArray* a, CCrossPointArray* b, double t) const;

    // Running stitches that travel inside the column along the middle of its cuts.
    static constexpr double kWayPointStep = 0.1;
    static constexpr double kMinWayPointSpacing2 = 100;
    static constexpr int kZigZagHalvings = 8;
    static constexpr int kZigZagPercentile = 4;
    static constexpr double kZeroDirection2 = 0.00001;
    bool DoRunFromPointToPoint(CSimpleObjArray* out, const CBaseMathPoint& from, const CBaseMathPoint& to,
                               bool zigZag) const;
    bool RunFromPointToPoint(CSimpleObjArray* out, CBaseMathPoint from, const CBaseMathPoint& to, bool, bool) const
    {
        return DoRunFromPointToPoint(out, from, to, false);
    }
    void BinaryGetPointInsidePolygon(const CBaseMathPoint& p, const CBaseMathVector& v, double maxDistance,
                                     int halvings, CBaseMathPoint* result) const;

    // Filling the column with four-sided pieces and travel runs.
    static constexpr int kMaxSideMatchPasses = 500;
    static constexpr int kSmoothGroupAngle = 100;
    static constexpr double kMinPieceStep = 0.1;
    static constexpr double kShortPiece = 0.4;
    static constexpr double kOnSectionJoint = 0.0001;
    static constexpr double kSmoothJointCosine = 0.95;
    void FillWithStitchShapes(CBaseMathPoint& current, CSimpleObjArray* out, const CPositionDef& exit,
                              bool travelOnly, bool mergeShort) const;
    bool AddFillShapes(CSimpleObjArray* out, const CPositionDef& from, const CPositionDef& to, bool mergeShort,
                       int firstFlags, int lastFlags) const;
    bool GetFillSides(CPositionDef from, CPositionDef to, COptimizedArray<double>* listA,
                      COptimizedArray<double>* listB) const;
    void OptimizeFillSides(COptimizedArray<double>* listA, COptimizedArray<double>* listB, bool forward) const;
    double LookupNextSmoothSectionValue(double t, bool towardsEnd, const double* boundaries, int count) const;
    void OptimizeShortObjects(CSimpleObjArray& pieces) const;
    bool CheckSmoothDivivirion(double from, double to, int direction) const;

    void SetupTempPolygons();
    void FreeTempPolygons();
    void JoinColinearStraightSections();

private:
    // A lone cut whose ends lie less than the shortest piece outline apart on one contour.
    bool CutsOffTooLittle(const CPositionDef& a, const CPositionDef& b) const;
    // Per cut line, whether a traced piece starting from it has too little outline along
    // the contours; empty when the tracing fails.
    std::vector<char> CutsStartingShortPieces(const CSimplificationPair* cuts, int count) const;
    // The hole check of both forms: tag and the search for a second cut differ.
    int VerifyHoleCuts(CSimplificationPairList* list, bool pairListForm) const;
    int OutlineSectionCount() const { return contours ? contours[0].sectionCount : 0; }
    // The cut coordinate (cross-point index + fraction) nearest to a point.
    double GetCutCoordinate(const CBaseMathPoint& p) const;
    CBaseMathPoint GetCutMidPoint(double k) const;
    // The outline's smooth-group boundaries.
    std::vector<double> GetSmoothBoundaries() const;
    // The nearest (or farthest) cut end forward of from on its contour; from itself
    // only when no other end lies there.
    void ScanCutEnds(const CPositionDef& from, const CSimplificationPair* pairs, int count, bool farthest, int* line,
                     int* end) const;
    bool ProbeSide(const CBaseMathPoint& p, const CBaseMathVector& v, CPositionDef& out) const;
};

} // namespace BaseMathFns
