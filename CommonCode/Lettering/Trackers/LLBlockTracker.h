#pragma once
// The block envelope: a top and a bottom side, each a chain of points from the left end
// to the right end drawn as a line, one or two peaks, an arch or a free curve. Its
// points live in a store shared between copies and replaced, never changed, once handed
// on, so undo snapshots and duplicated letterings stay independent.
#include "Lettering/Trackers/LLBaseTracker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace LetterLib {

// The kind of one side; values above simpleQorCurve are kept and drawn as a polyline.
enum class EBlockTrackerType : uint8_t { line = 0, diamond = 1, doubleDiamond = 2, arch = 3, simpleQorCurve = 4 };

// What moves with a dragged point.
enum class EBlockConstraint : uint8_t { size = 0, pennant = 1, perspective = 2, italic = 3, free = 4 };

// A preset style number, 0 to 28.
enum class EBlockTrackerStyle : int32_t {};

struct BlockConstraints {
    EBlockConstraint kind = EBlockConstraint::free;
    bool evenDistribution = true;
};

enum class EBlockSide : int32_t { top = 0, bottom = 1 };

// A side holds at most this many points (the stored count is 16 bits wide).
inline constexpr std::size_t kMaxBlockSidePoints = 65535;
// Points closer than this count as one.
inline constexpr float kBlockPointsCoincide = 0.0009765625f;
// The tension of every block outline.
inline constexpr float kBlockCurveTension = 0.6f;

// One point of the store in global order: the top side left to right, then the bottom.
template <class P>
struct AllPointsT {
    P* point = nullptr;
    uint32_t index = 0;
    uint32_t indexOnSide = 0;
    uint32_t indexFromEnd = 0;
    EBlockSide side = EBlockSide::top;
};

struct BlockSideInfo {
    EBlockTrackerType type = EBlockTrackerType::line;
    uint32_t count = 0;
};

class BlockTrackerImpl {
public:
    std::array<std::vector<PointF>, 2> points;
    BlockConstraints constraints;
    std::array<EBlockTrackerType, 2> sideTypes{EBlockTrackerType::simpleQorCurve, EBlockTrackerType::simpleQorCurve};
    bool reflectTopBottom = false;
    std::optional<EBlockTrackerStyle> pendingStyle;

    std::vector<AllPointsT<PointF>> AllPointsImpl();
    std::vector<AllPointsT<const PointF>> AllPointsImpl() const;
    std::size_t PointCount() const { return points[0].size() + points[1].size(); }
    // The point of a global index, null past the end.
    PointF* PointAt(uint32_t index);
    const PointF* PointAt(uint32_t index) const;
    // Every side holds a point.
    bool HasBothSides() const { return !points[0].empty() && !points[1].empty(); }
};

// The corner number (top-left 0, top-right 1, bottom-left 2, bottom-right 3) of a point
// that ends its side; empty for an inner point.
template <class P>
std::optional<int> CornerOf(const AllPointsT<P>& p)
{
    if (p.indexOnSide != 0 && p.indexFromEnd != 0)
        return std::nullopt;
    return (p.side == EBlockSide::bottom ? 2 : 0) + (p.indexOnSide == 0 ? 0 : 1);
}

class IBlockTracker : public CCTypeDefs {
public:
    virtual ~IBlockTracker() = default;
    // The top and bottom outlines in tracker coordinates divided by the scale.
    virtual std::pair<std::vector<PointI>, std::vector<PointI>> GetTopBottomPolyline(float scale) const = 0;
};

class LLBlockTracker : public IBaseTracker, public IBlockTracker, public LLRotateTracker, public LLReinitHandles {
public:
    using ESide = EBlockSide;

    LLBlockTracker();
    LLBlockTracker(const LLBlockTracker&) = default;
    LLBlockTracker& operator=(const LLBlockTracker&) = default;
    ~LLBlockTracker() override = default;

    bool IsTrackerDeprecatedForLp2() const override { return false; }
    RectF GetTrackerRect() override;
    void InitializeTrackerBounds(RectI bounds) override;
    std::pair<std::vector<PointI>, std::vector<PointI>> GetTopBottomPolyline(float scale) const override;
    LLAnchor GetTrackerControlPoint(PointI position, float zoom, bool withPoints) override;
    void ScaleOperation(float factor) override;
    void MoveHandle(int x, int y, LLAnchor anchor, bool first, bool second) override;
    void ScaleOperation(PointF fixedPoint, float sx, float sy) override;
    using LLBaseTracker::ScaleOperation;
    void ScaleOperationEnd() override;
    PointI GetHitPoint(LLAnchor anchor) override;
    void ResetRotationPoint() override;
    // Version 0 only; a record cut short throws ReadRanOutOfBytes. Records whose sides
    // cannot be drawn are refused (false), and so is writing a side over the stored limit.
    bool Serialize(QorSoftware::CBaseArchiver& ar) override;
    virtual std::optional<PointF> GetFontMenuHandle(float zoom);

    // Store access, in tracker coordinates.
    PointF GetPoint(ESide side, uint32_t i) const;
    void SetPoint(ESide side, uint32_t i, PointF point);
    std::vector<PointI> PointsOnSide(ESide side) const;
    BlockSideInfo GetSideInfo(ESide side) const;
    void SetSideInfo(ESide side, EBlockTrackerType type, uint32_t count);
    bool IsReflectTopBottom() const { return m_impl->reflectTopBottom; }
    void SetIsReflectTopBottom(bool reflect);
    const BlockConstraints& GetConstraints() const { return m_impl->constraints; }
    void SetConstraints(BlockConstraints constraints);
    void SetBlockTrackerStyle(EBlockTrackerStyle style);
    void SetConstraintsByStyle(EBlockTrackerStyle style);
    bool AddPoints(ESide side, uint32_t count);
    bool RemovePoint(ESide side);
    bool IsSimpleRect() const;
    const BlockTrackerImpl& Impl() const { return *m_impl; }
    // Replaces the store by a copy of it and hands out the copy.
    BlockTrackerImpl& MakeImplForUpdating();

    // The cubic Bézier chain in design coordinates: the closed envelope, or one side.
    std::vector<PointF> GetPolyBezierF(std::optional<int32_t> side = std::nullopt);
    std::vector<PointI> GetPolyBezier(std::optional<int32_t> side = std::nullopt);

    // Handles (LLBlockTrackerEditing.cpp).
    std::vector<PointI> GetTrackerPoints();
    PointI GetTrackerRotateHandle();
    std::optional<int> PointIndexAsCorner(uint32_t index) const;
    std::pair<std::optional<PointF>, std::optional<PointF>> GetHVFlipHandles(float zoom) const;
    LLAnchor AdjustTrackerForCursorDisplay(LLAnchor anchor, bool first, bool second) const;

    // Pairs of handles may come no closer than this in design units, unless they were.
    static constexpr float kMinimumHandleDistance = 20.0f;

    friend std::ostream& operator<<(std::ostream& os, const LLBlockTracker& tracker);

private:
    void SideLayoutPass(int side, EBlockTrackerType type, uint32_t count);

    std::shared_ptr<BlockTrackerImpl> m_impl;
};

// The side's points flattened into the Bézier chain of its type through the point map.
std::vector<PointF> BlockSideChain(const std::vector<PointF>& points, EBlockTrackerType type,
                                   const std::function<PointF(PointF)>& map);

} // namespace LetterLib
