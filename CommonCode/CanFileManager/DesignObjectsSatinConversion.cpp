// Conversions of a satin column into the other column kinds, into its satin-like
// wrapper and into areas filled with satin along its rungs.
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"

#include <algorithm>

namespace ShapeListObjects {

namespace {

// Returns null for other types. Neither caller tests for that, since both pass only these four; a
// new column kind has to be added here as well as in their own lists.
std::unique_ptr<SContinuousSatinBase> NewColumn(ObjectTypes type)
{
    switch (type) {
    case ObjectTypes::ContinuousSatin: return std::make_unique<SContinuousSatin>();
    case ObjectTypes::FeatheredSatin: return std::make_unique<SFeatheredSatin>();
    case ObjectTypes::RichelieuBars: return std::make_unique<SRichelieuBars>();
    case ObjectTypes::TaperedMotifs: return std::make_unique<STaperedMotifs>();
    default: return nullptr;
    }
}

// Outline under construction: points and types run in parallel, and both indexes refer to
// positions in them. Empty points mean that no outline could be made.
struct AreaOutline {
    std::vector<PointI> points;
    std::vector<ECurvePointType> types;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
};

// The left rail forward, then the right rail back: rung k joins outline points k and
// size - 1 - k.
AreaOutline CornerFlagOutline(const MyObjPtsWithCorners& c)
{
    const size_t n = c.points.size();
    AreaOutline o;
    o.points.reserve(n);
    o.types.reserve(n);
    // The first two and last two stored points are the end rungs. They become corners whatever
    // their stored type, so the shape closes squarely there.
    auto take = [&](size_t i) {
        o.points.push_back(c.points[i]);
        const bool endRung = i < 2 || i + 2 >= n;
        o.types.push_back(endRung ? ECurvePointType::CornerPoint : c.types[i]);
    };
    // Stored points alternate between the rails. Six points are taken as 0, 2, 4 and then 5, 3, 1,
    // so stored pair 0 and 1 ends up at outline positions 0 and 5.
    for (size_t i = 0; i < n; i += 2)
        take(i);
    // The index is unsigned: stepping down from 1 wraps to a huge value, which fails i < n and
    // ends the loop.
    for (size_t i = n - 1; i < n; i -= 2)
        take(i);
    // For six points this is 3, the position of stored point 5 on the last rung.
    o.endIndex = int32_t(n / 2);
    return o;
}

// The same order for Bézier rails; each rail's outer handles are moved onto its end
// nodes, which become corners, so the outline turns sharply at the column's ends.
AreaOutline BezierOutline(const MyObjPtsWithCorners& c)
{
    ColumnSides sides = ExtractColumnSides(c, false);
    for (ColumnSide* side : {&sides.first, &sides.second}) {
        // Sides this short are left as they are, since the code below needs a handle and a node at
        // each end.
        const size_t m = side->size();
        if (m <= 3)
            continue;
        auto& s = *side;
        // With six entries, handles 0 and 5 move onto nodes 1 and 4, and those two nodes become
        // corners.
        s[0].point = s[1].point;
        s[1].type = ECurvePointType::BezierCorner;
        s[m - 1].point = s[m - 2].point;
        s[m - 2].type = ECurvePointType::BezierCorner;
    }
    AreaOutline o;
    o.points.reserve(sides.first.size() + sides.second.size());
    o.types.reserve(o.points.capacity());
    for (const ColumnSideEntry& e : sides.first) {
        o.points.push_back(e.point);
        o.types.push_back(e.type);
    }
    for (auto e = sides.second.rbegin(); e != sides.second.rend(); ++e) {
        o.points.push_back(e->point);
        o.types.push_back(e->type);
    }
    // Position 0 is a handle, so the first node is at 1. With six entries per side the outline has
    // 12 points and the end index is 7: position 6 holds the second side's last handle and 7 its
    // last node.
    o.startIndex = 1;
    o.endIndex = int32_t(o.points.size() / 2 + 1);
    return o;
}

// The satin settings that the column kinds share with a satin area.
void TakeSatinSettings(SSatinArea& area, const SContinuousSatinBase& column)
{
    // A column that matches none of these casts leaves the area with the values given to its
    // constructor.
    if (const auto* satin = dynamic_cast<const SContinuousSatin*>(&column)) {
        area.patternNumber = uint32_t(satin->patternNumber);
        area.density = uint32_t(satin->densityData.baseDensity);
        area.compensation = uint32_t(satin->compensation);
        area.zigZagUnderlay = satin->ZigzagUnderlay();
        area.edgeWalkUnderlay = satin->EdgeWalkUnderlay();
    } else if (const auto* bars = dynamic_cast<const SRichelieuBars*>(&column)) {
        area.density = uint32_t(bars->satinDensity);
    } else if (const auto* feathered = dynamic_cast<const SFeatheredSatin*>(&column)) {
        area.density = uint32_t(feathered->density);
    }
}

// Builds a temporary satin area from the column, with the rungs as direction lines, and converts
// that to an area. Gives null when the points cannot form at least two complete rungs, the types
// do not match them in number, or the first type is neither a corner flag nor Bézier.
std::unique_ptr<MyObject> ConvertToArea(const SContinuousSatinBase& column, unsigned option)
{
    const MyObjPtsWithCorners& c = column.Column();
    const size_t n = c.points.size();
    if (n < 4 || n % 2 != 0 || c.types.size() != n)
        return nullptr;
    // The first point's type decides how the whole column is read.
    const int32_t first = int32_t(c.types.front());
    AreaOutline outline;
    if (first == 0 || first == 1)
        outline = CornerFlagOutline(c);
    else if (IsBezierFamily(first))
        outline = BezierOutline(c);
    if (outline.points.empty())
        return nullptr;

    // The density of 4 is only a starting value, replaced below for columns that bring their own.
    SSatinArea satin(outline.points.data(), outline.types.data(), int32_t(outline.points.size()), 4, 0, 0);
    satin.SetStartIndex(outline.startIndex, ESetIndexFailure::Accept);
    satin.SetEndIndex(outline.endIndex, ESetIndexFailure::Accept);
    TakeSatinSettings(satin, column);
    // Works because both outline builders place partners at k and size - 1 - k, the very pairs
    // this call joins. It must come before the conversion, so that the new area can take the lines
    // over.
    satin.GenerateDirectionLinesOnControlPairs();
    auto area = satin.ConvertObject(unsigned(ObjectTypes::Area), option);
    // The emboss data goes onto the finished area, as the temporary satin area never had it.
    if (area)
        SContinuousSatinBaseImpl::CopyEmbossTo(column.GetSelfEmboss(), *area);
    return area;
}

} // namespace

// Shared by all the column kinds. Asking for the source's own kind or an unsupported one gives
// null.
std::unique_ptr<MyObject> SContinuousSatinBase::ConvertBetweenSatinlikeTypes(unsigned target, unsigned option,
                                                                             const SContinuousSatinBase& source)
{
    if (target == unsigned(source.ObjectName()))
        return nullptr;
    switch (ObjectTypes(target)) {
    case ObjectTypes::SatinArea: return source.ConvertToSatinArea();
    case ObjectTypes::ContinuousSatin:
    case ObjectTypes::TaperedMotifs:
    case ObjectTypes::RichelieuBars:
    case ObjectTypes::FeatheredSatin: {
        auto column = NewColumn(ObjectTypes(target));
        // Only the column points and the emboss data are carried over; other settings keep the new
        // object's own values. The corner policy is enforced afterwards because it must act on the
        // copied points.
        column->Column() = source.Column();
        column->EnforceCornerPolicy();
        SContinuousSatinBaseImpl::CopyEmbossTo(source.GetSelfEmboss(), *column);
        return column;
    }
    case ObjectTypes::ContinuousSatinLike: {
        auto clone = source.Clone();
        if (!clone)
            return nullptr;
        // The wrapper takes ownership of a clone, so the source stays independent of it.
        auto wrapper = std::make_unique<SContinuousSatinLike>(std::move(clone));
        SContinuousSatinBaseImpl::CopyEmbossTo(source.GetSelfEmboss(), *wrapper);
        return wrapper;
    }
    case ObjectTypes::Area: return ConvertToArea(source, option);
    default: return nullptr;
    }
}

// Takes the long way through a full area and extracts its fill, so both targets share one outline
// and rung logic. Null if there is no fill or the fill is not a satin area.
std::unique_ptr<SSatinArea> SContinuousSatinBase::ConvertToSatinArea() const
{
    const auto made = ConvertToArea(*this, 0);
    const auto* area = dynamic_cast<const SArea*>(made.get());
    if (!area || !area->hasFill)
        return nullptr;
    const auto* satin = dynamic_cast<const SSatinArea*>(area->FillPart());
    if (!satin)
        return nullptr;
    // The fill belongs to the temporary area, which is destroyed on return, so a clone is handed
    // out.
    std::unique_ptr<MyObject> clone = satin->Clone();
    // Tested before the release, so that a clone of the wrong type is still owned and gets freed.
    if (!dynamic_cast<SSatinArea*>(clone.get()))
        return nullptr;
    return std::unique_ptr<SSatinArea>(static_cast<SSatinArea*>(clone.release()));
}

std::unique_ptr<SContinuousSatinBase> MakeSatinContinuous(const PointI* points, const int32_t* types, int32_t count,
                                                          int32_t kind)
{
    // The position in this table is the meaning of the kind argument: 0 is continuous satin and 3
    // tapered motifs. Reordering it would change what callers get.
    static constexpr ObjectTypes kKinds[] = {ObjectTypes::ContinuousSatin, ObjectTypes::FeatheredSatin,
                                             ObjectTypes::RichelieuBars, ObjectTypes::TaperedMotifs};
    if (kind < 0 || kind >= int32_t(std::size(kKinds)))
        return nullptr;
    auto column = NewColumn(kKinds[kind]);
    column->SetSatinPoints(points, PointTypeView(types), count);
    return column;
}

// Every column kind converts the same way.

std::unique_ptr<MyObject> SContinuousSatin::ConvertObject(unsigned target, unsigned option) const
{
    // The helper compares the target with the object's own kind, so passing *this is enough to
    // refuse a conversion to itself.
    return ConvertBetweenSatinlikeTypes(target, option, *this);
}

std::unique_ptr<MyObject> STaperedMotifs::ConvertObject(unsigned target, unsigned option) const
{
    return ConvertBetweenSatinlikeTypes(target, option, *this);
}

std::unique_ptr<MyObject> SRichelieuBars::ConvertObject(unsigned target, unsigned option) const
{
    return ConvertBetweenSatinlikeTypes(target, option, *this);
}

std::unique_ptr<MyObject> SFeatheredSatin::ConvertObject(unsigned target, unsigned option) const
{
    return ConvertBetweenSatinlikeTypes(target, option, *this);
}

} // namespace ShapeListObjects
