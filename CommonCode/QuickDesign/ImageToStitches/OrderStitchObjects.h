#pragma once
// The sewing order of automatic digitizing: which area covers which picture pixel,
// which areas touch, which area is sewn next and where, and how consecutive areas are
// linked. All points are picture pixels; an area's sewing points are local to its bitmap.
#include "Fundamentals/ArrayMFC.h"
#include "Fundamentals/SubThreadProgress.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace QorSoftware {

using CommonTypes::RectI;
using CommonTypes::SizeI;
using IndexList = CArray_MFC<int>;

class COrderStitchObjects {
public:
    static constexpr int kStageCount = 5;
    static constexpr uint32_t s_StagePct[kStageCount] = {5, 45, 5, 35, 10};
    // Link types.
    static constexpr int32_t kLinkJump = 1;
    static constexpr int32_t kLinkDirect = 2;
    // Links up to this long (pixels) are always direct; a link running further than the
    // second limit over an area sewn before is a jump.
    static constexpr double kShortLink = 20.0;
    static constexpr double kMostOverSewn = 10.0;
    // Outlines of this many points or more are compared at every kResampleStep-th one.
    static constexpr size_t kResampleFrom = 6;
    static constexpr int kResampleStep = 5;
    // Two outlines this close (millimetres) end the closest-pair search.
    static constexpr double kTouchingDistance = 0.4;
    // A picture rectangle beyond this many pixels gets no whole-area map: every pixel
    // then counts as empty.
    static constexpr int64_t kMostMapPixels = int64_t(1) << 28;
    // Object type ranks of the type-then-colour sort; types beyond the table share the last.
    static constexpr int TypeOrdering[5] = {5, 4, 0, 1, 2};
    static constexpr int kRankOfOtherTypes = 6;
    // Specks up to this size (mm²) are painted into the fill around them.
    static constexpr double kSmallHole = 4.0;
    // Pieces of one colour closer than this (mm) across a running line are recombined.
    static constexpr double kMeetingDistance = 1.5;
    static constexpr float kLeastGrownPieceArea = 30.0f;

    COrderStitchObjects(ImageAreaList& areas, const std::vector<ColourData>& colours);

    RectI GetAreaTotalRect() const;
    RectI GetStitchableAreaTotalRect() const;

    void SetProgressNextStage();
    void SetProgress(uint32_t done, uint32_t count);
    void SetProgress(uint32_t value);

    void SetupWholeAreaBitmap();
    // matrix holds n x n bytes for the n areas.
    void CheckAreaDivivirions(uint8_t* matrix) const;

    // Throws std::runtime_error on an empty remaining list.
    int FindNearestObject(PointI p, IndexList& remaining, const uint8_t* matrix);
    int FindNearestObject(int last, IndexList& remaining, const std::vector<int>& layerOf, const uint8_t* matrix);
    bool CanBeStitchedNow(const IndexList& list, int count, int index, const uint8_t* matrix) const;
    // Neighbour lists of the matrix, so that readiness looks only at an area's
    // neighbours; the ordering indexes each matrix it builds.
    void IndexConnections(const uint8_t* matrix);
    void MoveShapeOfSameColourToFront(IndexList& list, uint32_t colour, const uint8_t* matrix) const;
    void FindNearestObjectInShortList(int last, const int* candidates, int count, PointI& lastEnd, int& chosen,
                                      PointI& nextStart) const;
    void FindTouchingPosition(int last, int next, PointI& lastEnd, PointI& nextStart) const;
    double GetClosestDistanceBetweenTwoPologons(const std::vector<PointI>& a, PointI offsetA,
                                                const std::vector<PointI>& b, PointI offsetB, PointI& onA,
                                                PointI& onB) const;
    static void ResampleOutline(std::vector<PointI>& points, int step);
    // The outer border's pixels, local to the bitmap; empty for an area without pixels.
    static void GetOutlinePoints(const CImageArea& area, std::vector<PointI>& points);
    static PointI GetClosestShapePoint(const CImageArea& area, PointI p);
    static void GetLeftSidePoints(const std::vector<PointI>& outline, std::vector<PointI>& points);
    static int DistancePointToRectangle(PointI p, const RectI& r);
    static PointI GetClosestPointOnOutline(const PointI* points, int count, PointI a, PointI b);
    void DecideLinkStitchType(const IndexList& order);

    // Sewing order of the whole list, in place.
    void OrderStitchObjects();
    void OrderQuickBorderObjects();
    static void SortImageAreasByColour(ImageAreaList& list);
    void SortImageAreasByTypeAndColour(IndexList& list);
    void SeparateObjectsIntoLayers(IndexList& l0, IndexList& l1, IndexList& l2) const;

    // Joining running lines into the areas around them and filling small holes.
    bool JoinAreasAroundRunningObject(const uint8_t* matrix);
    void FillSmallHolesInFillObjects(const double& limit, const uint8_t* matrix);
    static void JoinImageArea(CImageArea& target, const CImageArea& source);
    void MultiShapeCombine(const int* positions, int count, int running, IndexList& deleteList,
                           IndexList& regenerateList);
    void ExpandOutlineForMeetingShapes(int position, const int* candidates, int count, int running, int tolerance,
                                       CArray_MFC<PointI>& points, IndexList& touching) const;
    // A failed combination leaves the whole-area map as it was.
    bool CombineShapes(int position, const IndexList& touching, const CArray_MFC<PointI>& points);
    void RegenerateFillAreaData(CImageArea& area) const;
    static bool FastTestFillType(const bool* bitmap, SizeI size, double limit);

    int AreaMapAt(int x, int y) const; // picture coordinates; -1 outside totalRect
    static RectI AreaRect(const CImageArea& area);

    ISubThreadProgress* progress = nullptr;
    const std::vector<ColourData>* colours;
    CITCParameters parameters;
    double mmPerPixelX = 1.0;
    double mmPerPixelY = 1.0;
    ImageAreaList* areas;
    std::vector<int32_t> areaMap;
    RectI totalRect;
    RectI stitchableRect;
    int32_t lastProgress = 2147483647;
    uint32_t stageStart = 0;
    uint32_t stageEnd = 0;
    int32_t stageIndex = 0;

    int TypeOfArea(const CImageArea& area) const;

private:
    // CanBeStitchedNow for every entry of one list, through the neighbour lists when the
    // matrix is indexed.
    class Readiness {
    public:
        Readiness(const COrderStitchObjects& order, const IndexList& list, int count, const uint8_t* matrix);
        bool operator()(int index) const;

    private:
        const COrderStitchObjects& m_order;
        const IndexList& m_list;
        int m_count;
        const uint8_t* m_matrix;
        bool m_indexed;
        std::vector<uint8_t> m_member;
    };

    bool ReadyByRule(int a, const std::function<bool(std::initializer_list<int>)>& touches) const;
    size_t MapPixels() const;
    std::vector<std::vector<int>> m_neighbours;
    const uint8_t* m_indexedMatrix = nullptr;
    void Reorder(IndexList& layer, int& last, const std::vector<int>& layerOf, const uint8_t* matrix);
    void Finish(ImageAreaList& result, const IndexList& all);
    int TypeOf(int position) const;
    bool Adjustable(int position) const;
    bool Connected(const uint8_t* matrix, int a, int b) const;
};

// a before b: by the rank of the creators' types, then by thread.
bool CompareTypeThenColour(const std::shared_ptr<CImageArea>& a, const std::shared_ptr<CImageArea>& b);

} // namespace QorSoftware
