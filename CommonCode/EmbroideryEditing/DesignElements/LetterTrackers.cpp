/*
 * Creates, copies and identifies letter trackers, and turns the options of a block tracker into
 * menu operations and back into changes. OperationsOf lists the entries with their checked and
 * enabled state, and LaunchCommand_FontMenuHandleInfo carries out a chosen one. Both depend on the
 * numeric order of the operation kinds, which they use as ranges and convert to side types and
 * constraints by arithmetic. A further tracker type has to be entered in getTracker, copyTracker
 * and KindOf alike.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"

namespace QorSoftware::EmbroideryEditing {

using LetterLib::EBlockConstraint;
using LetterLib::EBlockSide;
using LetterLib::EBlockTrackerType;

std::optional<CommonTypes::PointF> CBlockTracker::GetFontMenuHandle(float zoom)
{
    // The handle sits to the left of the first point of the top side; without points there is no
    // handle.
    const std::vector<CommonTypes::PointI> top = PointsOnSide(EBlockSide::top);
    if (top.empty())
        return std::nullopt;
    // Dividing by zoom keeps the distance the same on screen: at zoom 2 it is half as many design
    // units as at zoom 1. The zoom must not be 0.
    return CommonTypes::PointF{float(top.front().x) - kFontMenuOffsetPixels / zoom, float(top.front().y)};
}

namespace Trackers {

std::shared_ptr<LetterLib::IBaseTracker> getTracker(unsigned kind)
{
    switch (kind) {
    case Rectangle:
        return std::shared_ptr<CRectangleTracker>(new CRectangleTracker);
    case Circle:
        return std::shared_ptr<CCircleTracker>(new CCircleTracker);
    case Bridge:
        return std::shared_ptr<CBridgeTracker>(new CBridgeTracker);
    case SideSlope:
        return std::shared_ptr<CSideSlopeTracker>(new CSideSlopeTracker);
    case WavyLine:
        return std::shared_ptr<CWavyLineTracker>(new CWavyLineTracker);
    case Block:
        return std::make_shared<CBlockTracker>();
    // An unknown kind gives a null pointer, which the caller has to expect.
    default:
        return {};
    }
}

namespace {

template <class T>
std::shared_ptr<LetterLib::IBaseTracker> CopyAs(const LetterLib::IBaseTracker& source)
{
    // The cast also accepts classes derived from T, which would be copied as a plain T. The order
    // of attempts in copyTracker therefore matters if one tracker class derives from another.
    if (const auto* typed = dynamic_cast<const T*>(&source))
        return std::make_shared<T>(*typed);
    return {};
}

} // namespace

std::shared_ptr<LetterLib::IBaseTracker> copyTracker(const std::shared_ptr<LetterLib::IBaseTracker>& source)
{
    if (!source)
        return {};
    // The first matching type makes the copy. A null source, or a type not listed here, gives
    // null.
    for (auto copy : {CopyAs<CBlockTracker>, CopyAs<CRectangleTracker>, CopyAs<CCircleTracker>, CopyAs<CBridgeTracker>,
                      CopyAs<CSideSlopeTracker>, CopyAs<CWavyLineTracker>})
        if (auto made = copy(*source))
            return made;
    return {};
}

std::optional<uint32_t> KindOf(const LetterLib::IBaseTracker* tracker)
{
    // The reverse of getTracker. A null tracker fails each cast and so ends in nullopt, like an
    // unlisted type.
    if (dynamic_cast<const CRectangleTracker*>(tracker))
        return Rectangle;
    if (dynamic_cast<const CCircleTracker*>(tracker))
        return Circle;
    if (dynamic_cast<const CBridgeTracker*>(tracker))
        return Bridge;
    if (dynamic_cast<const CSideSlopeTracker*>(tracker))
        return SideSlope;
    if (dynamic_cast<const CWavyLineTracker*>(tracker))
        return WavyLine;
    if (dynamic_cast<const CBlockTracker*>(tracker))
        return Block;
    return std::nullopt;
}

} // namespace Trackers

namespace LetterTracker {

std::vector<Operation> OperationsOf(const CBlockTracker& tracker)
{
    using O = Operation;
    const uint32_t top = uint32_t(tracker.GetSideInfo(EBlockSide::top).type);
    const uint32_t bottom = uint32_t(tracker.GetSideInfo(EBlockSide::bottom).type);
    const LetterLib::BlockConstraints constraints = tracker.GetConstraints();
    std::vector<O> out;
    auto item = [&](uint32_t side, uint32_t kind, bool checked, bool enabled) {
        out.push_back(O{O::Item, side, kind, checked, enabled});
    };
    auto mark = [&](uint32_t type, uint32_t side) { out.push_back(O{type, side, 0, false, false}); };
    auto lineItems = [&](uint32_t side, uint32_t type) {
        // Straight to Curve must have the same numbers as the side types, because the type is
        // compared directly with the kind to set the check mark.
        for (uint32_t k = O::Straight; k <= O::Curve; ++k)
            item(side, k, type == k, true);
        // Point entries are listed for each line type but enabled only for a curve.
        for (uint32_t k = O::AddPoint; k <= O::RemovePoint; ++k)
            item(side, k, false, type == O::Curve);
    };
    lineItems(O::TopLine, top);
    mark(O::Separator, O::WholeTracker);
    item(O::WholeTracker, O::MatchTopAndBottom, tracker.IsReflectTopBottom(), true);
    mark(O::SubmenuStart, O::BottomLine);
    lineItems(O::BottomLine, bottom);
    mark(O::SubmenuEnd, O::BottomLine);
    mark(O::Separator, O::WholeTracker);
    // Constraint kinds are numbered from ConstraintSize in the order of EBlockConstraint. The
    // third kind of the range has offset 2 and is checked when the constraint's value is 2.
    for (uint32_t k = O::ConstraintSize; k <= O::ConstraintFree; ++k)
        item(O::WholeTracker, k, uint32_t(constraints.kind) == k - O::ConstraintSize, true);
    mark(O::Separator, O::WholeTracker);
    item(O::WholeTracker, O::ForceEvenDistribution, constraints.evenDistribution, true);
    return out;
}

} // namespace LetterTracker

bool LaunchCommand_FontMenuHandleInfo(CBlockTracker& tracker, const LetterTracker::Operation& operation,
                                      const std::function<void()>& onChanged)
{
    using O = LetterTracker::Operation;
    const uint32_t k = operation.kind;
    const uint32_t s = operation.side;
    // Sides keep their point count when their type changes.
    constexpr uint32_t kSidePoints = 4;
    // The tests run upwards through the kinds and each range has only an upper limit, so the order
    // of the branches decides which one a kind reaches.
    if (k <= O::Curve) {
        if (s == O::TopLine)
            tracker.SetSideInfo(EBlockSide::top, EBlockTrackerType(k), kSidePoints);
        else if (s == O::BottomLine)
            tracker.SetSideInfo(EBlockSide::bottom, EBlockTrackerType(k), kSidePoints);
    } else if (k <= O::RemovePoint) {
        // When top and bottom mirror each other, a point command for either line acts on both,
        // which keeps their point counts in step.
        const bool mirrored = tracker.IsReflectTopBottom();
        auto act = [&](EBlockSide side) {
            if (k == O::RemovePoint)
                tracker.RemovePoint(side);
            else
                tracker.AddPoints(side, k == O::AddPoint ? 1 : 3);
        };
        if (s == O::TopLine || mirrored) {
            act(EBlockSide::top);
            if (s == O::BottomLine || mirrored)
                act(EBlockSide::bottom);
        } else if (s == O::BottomLine) {
            act(EBlockSide::bottom);
        }
    } else if (k == O::MatchTopAndBottom) {
        tracker.SetIsReflectTopBottom(!tracker.IsReflectTopBottom());
    } else if (k <= O::ConstraintFree) {
        // Changes a copy and writes it back, so the even distribution setting survives a new
        // constraint kind.
        LetterLib::BlockConstraints c = tracker.GetConstraints();
        c.kind = EBlockConstraint(k - O::ConstraintSize);
        tracker.SetConstraints(c);
    } else if (k == O::ForceEvenDistribution) {
        LetterLib::BlockConstraints c = tracker.GetConstraints();
        c.evenDistribution = !c.evenDistribution;
        tracker.SetConstraints(c);
    } else {
        // An unknown kind leaves the tracker alone and does not call onChanged.
        return false;
    }
    // Calling an empty std::function would throw, so the callback is optional. It runs after the
    // change and sees the new state.
    if (onChanged)
        onChanged();
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
