/*
 * Builds a quilt block as stitched sub-designs from an outline, a style and fill settings. The
 * setters only store values; Create does the work, asking GetShapeHoles for holes and placed inner
 * designs and GetShapeToFill for the area, then laying colour change, fill, outline and extra
 * outlines into one shape list that Stitch turns into a design. The cut line gets a list and
 * design of its own. For style 1 the holes come from TransformDesigns, which places clones of the
 * inner designs and traces cut lines around them. Points, types and counts travel as parallel flat
 * lists, so their lengths must agree.
 */
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/OffsetPolygon.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace QorSoftware::QuiltBlock {

using namespace ShapeListObjects;

namespace {

// Degrees to radians as the assistant has always converted them (not exactly pi / 180).
constexpr double kDegreesToRadians = 0.017453292522222223;
// The fit of the cut line's control points: the 0.3 average error.
constexpr auto kCutLinePrecision = Maths::ReduceControlPointsPrecision(1);

using Shape = std::vector<PointI>;
using Types = std::vector<int>;

// The sum is taken in 64 bits so that two large coordinates cannot overflow. Division truncates
// towards zero: 0 and 3 give 1, -3 and 0 give -1.
int Mid(int32_t low, int32_t high) { return int((int64_t(low) + high) / 2); }

// The offsets go through float, which holds whole numbers exactly only up to 16,777,216.
Maths::AffineTransform Translation(int dx, int dy)
{
    Maths::AffineTransform t;
    t.m4 = float(dx);
    t.m5 = float(dy);
    return t;
}

// Changes the designs themselves although the vector is const, and dereferences each pointer
// unchecked. Pass only clones with the null entries already dropped, as TransformDesigns does.
void TransformAll(const SubDesigns& designs, const Maths::AffineTransform& t)
{
    for (const auto& d : designs)
        Qh4::StitchAlgorithms::Transform(*d, t);
}

// The fill object of the settings' class over the points; null for any other class.
std::unique_ptr<MyObjectWithHoles> MakeFillObject(const MyObject& settings, const Shape& points, const Types& types)
{
    const PointI* p = points.data();
    const PointTypeView t(types.data());
    const auto n = int32_t(points.size());
    std::unique_ptr<MyObjectWithHoles> fill;
    // ObjectName decides both the class built here and the static_casts on the settings, so it
    // must match the object's real class. A null result makes Create draw the block without a
    // fill.
    switch (settings.ObjectName()) {
    case ObjectTypes::MotifFill:
        fill = std::make_unique<SMotifFill>(p, t, n, 0);
        break;
    case ObjectTypes::SpecialityFill: {
        auto s = std::make_unique<SSpecialityFill>(p, t, n);
        // The sub-type is taken over separately, and only when it lies from Stipple to Contour;
        // otherwise the new object keeps the one it was constructed with.
        const int32_t subType = static_cast<const SSpecialityFill&>(settings).subType;
        if (subType >= SSpecialityFill::Stipple && subType <= SSpecialityFill::Contour)
            s->subType = subType;
        fill = std::move(s);
        break;
    }
    case ObjectTypes::CrosshatchFill:
        fill = std::make_unique<SCrosshatchFill>(p, t, n);
        break;
    case ObjectTypes::EchoFill:
        fill = std::make_unique<SEchoFill>(p, t, n);
        break;
    case ObjectTypes::CurvedCrosshatchFill:
        fill = std::make_unique<SCurvedCrosshatchFill>(p, t, n);
        break;
    default:
        return nullptr;
    }
    // Stitch lengths, gaps and the like come from the settings here, while the geometry is the
    // points passed to the constructor above.
    fill->CopyProperties(&settings);
    return fill;
}

// An outline around a hole or the inner shape: the echo fill's own line kind and
// length, else a running stitch of the default length.
std::unique_ptr<MyObject> MakeExtraOutline(const MyObject& settings, const PointI* points, const int* types,
                                           int32_t count)
{
    const PointTypeView t(types);
    if (settings.ObjectName() == ObjectTypes::EchoFill) {
        const auto& echo = static_cast<const SEchoFill&>(settings);
        // Kinds 0, 1 and 2 become a running, double and triple stitch of the echo's length. A
        // different value leaves the switch and ends at the default running stitch below.
        switch (echo.stitchType) {
        case 0:
            return std::make_unique<SRunningStitch>(points, t, count, echo.stitchLength);
        case 1:
            return std::make_unique<SDoubleStitch>(points, t, count, echo.stitchLength);
        case 2:
            return std::make_unique<STripleStitch>(points, t, count, echo.stitchLength);
        default:
            break;
        }
    }
    return std::make_unique<SRunningStitch>(points, t, count);
}

void Append(CShapeList& list, std::unique_ptr<MyObject> object) { list.push_back(std::move(object)); }

std::shared_ptr<Qh4::IEmbSubDesign> Stitch(const CShapeList& list)
{
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    list.CreateStitchesFinal(CreateStitchesParams{}, *design);
    return design;
}

} // namespace

CQuiltBlockCreator::CQuiltBlockCreator(QuiltBlockStyle style, const std::vector<PointI>& outline)
    : m_style(style), m_outline(outline)
{
}

std::unique_ptr<IQuiltBlockCreator> MakeQuiltBlockCreator(QuiltBlockStyle style, const std::vector<PointI>& outline)
{
    return std::make_unique<CQuiltBlockCreator>(style, outline);
}

void CQuiltBlockCreator::SetCutLine(bool on, int margin, int stitchLength)
{
    m_cutLineOn = on;
    m_cutLineMargin = margin;
    m_cutLineStitchLength = stitchLength;
}

// The vector copy shares the designs with the caller, so a change made to one of them afterwards
// shows in the next Create.
void CQuiltBlockCreator::SetInnerDesigns(const SubDesigns& designs, PointI insertionPoint, int angle,
                                         bool mirrorHorizontally, bool mirrorVertically, int outlineMargin)
{
    m_innerDesigns = designs;
    m_insertionPoint = insertionPoint;
    m_angle = angle;
    m_mirrorHorizontally = mirrorHorizontally;
    m_mirrorVertically = mirrorVertically;
    m_outlineMargin = outlineMargin;
}

void CQuiltBlockCreator::SetInnerShape(const std::vector<PointI>& points, const std::vector<int>& types, int angle)
{
    // SetInnerDesigns writes the same field, so the later of the two calls sets the angle by which
    // style 1 turns its inner designs.
    m_angle = angle;
    m_innerShapePoints = points;
    m_innerShapeTypes = types;
}

// Points and types are read in parallel by index, so a shape with unequal lengths counts as no
// shape at all.
bool CQuiltBlockCreator::HasValidInnerShape() const
{
    return !m_innerShapePoints.empty() && m_innerShapePoints.size() == m_innerShapeTypes.size();
}

// The output lists are emptied first, so a false result also leaves them empty. Styles 1, 3 and 4
// fill the block outline with every point a corner; style 2 fills the inner shape with its own
// types.
bool CQuiltBlockCreator::GetShapeToFill(std::vector<PointI>& points, std::vector<int>& types) const
{
    points.clear();
    types.clear();
    switch (m_style) {
    case kStyleFillAroundInnerDesigns:
    case kStyleFillAroundInnerShape:
    case kStyleFillNoInner:
        points = m_outline;
        types.assign(points.size(), kCornerType);
        return true;
    case kStyleFilledInnerShape:
        if (!HasValidInnerShape())
            return false;
        points = m_innerShapePoints;
        types = m_innerShapeTypes;
        return true;
    default:
        return false;
    }
}

// The three lists are cleared before the style is looked at, but designs is written only for style
// 1 with inner designs set. A true result can still come with empty counts, for instance when each
// inner design is null.
bool CQuiltBlockCreator::GetShapeHoles(std::vector<PointI>& points, std::vector<int>& types, std::vector<int>& counts,
                                       SubDesigns& designs) const
{
    points.clear();
    types.clear();
    counts.clear();
    switch (m_style) {
    case kStyleFillAroundInnerShape:
        if (!HasValidInnerShape())
            return false;
        points = m_innerShapePoints;
        types = m_innerShapeTypes;
        counts.push_back(int(points.size()));
        return true;
    case kStyleFillAroundInnerDesigns:
        if (m_innerDesigns.empty())
            return false;
        designs = TransformDesigns(m_innerDesigns, m_insertionPoint, m_angle, m_outlineMargin, m_mirrorHorizontally,
                                   m_mirrorVertically, points, types, counts);
        return true;
    default:
        return false;
    }
}

bool CQuiltBlockCreator::Create(QuiltBlockFillType fillType, std::shared_ptr<const MyObject> fillSettings,
                                SubDesigns& out)
{
    // Checked before anything is appended to out. The non-empty outline is also what makes the
    // m_outline.front() calls below valid.
    if (!fillSettings || m_outline.empty())
        return false;
    const Types outlineTypes(m_outline.size(), kCornerType);
    const Qh4::CEmbThread thread = Qh4::MakeSoldierBlue();

    // The holes are asked once: the fill, the outlines around them and the placed
    // inner designs all come from the same answer.
    Shape holePoints;
    Types holeTypes;
    Types holeCounts;
    SubDesigns placed;
    // The result can be ignored: when there are no holes the lists stay empty, and the loops over
    // holeCounts below do nothing.
    GetShapeHoles(holePoints, holeTypes, holeCounts, placed);

    Shape fillPoints;
    Types fillTypes;
    std::unique_ptr<MyObjectWithHoles> fill;
    if (GetShapeToFill(fillPoints, fillTypes))
        fill = MakeFillObject(*fillSettings, fillPoints, fillTypes);

    CShapeList list;
    std::unique_ptr<MyObject> area;
    if (fill) {
        // The colour stitch must have a position, so it takes the fill's first point, or the start
        // of the outline if the fill reports none. It goes into the list ahead of everything sewn
        // in that colour.
        const PointI* first = fill->GetFirstPoint(nullptr);
        Append(list, std::make_unique<SColourStitch>(first ? *first : m_outline.front(), thread));
        // Walks the flat hole lists by their counts: with counts 4 and 5, the holes start at
        // indices 0 and 4. The holes must be added before the fill is moved into the SArea, after
        // which the pointer is null.
        std::size_t at = 0;
        for (const int count : holeCounts) {
            fill->AddHole(holePoints.data() + at, PointTypeView(holeTypes.data() + at), count,
                          MyObjectWithHoles::VerifyLevel::BoundingRectangle);
            at += std::size_t(count);
        }
        Append(list, std::make_unique<SArea>(std::move(fill), true, std::make_unique<SSatinLine>(), false));
    } else {
        Append(list, std::make_unique<SColourStitch>(m_outline.front(), thread));
    }
    Append(list, std::make_unique<SRunningStitch>(m_outline.data(), PointTypeView(outlineTypes.data()),
                                                    int32_t(m_outline.size())));

    // Stipple gets no extra outlines. This is the only use of fillType here; the fill itself
    // follows the class of fillSettings, so the two arguments should describe the same fill.
    if (fillType != kFillStipple) {
        // Tests the points, not the fill object, so the inner shape is still outlined when the
        // settings' class gives no fill.
        if (m_style == kStyleFilledInnerShape && !fillPoints.empty()) {
            Append(list, 
                MakeExtraOutline(*fillSettings, fillPoints.data(), fillTypes.data(), int32_t(fillPoints.size())));
        } else if (m_style == kStyleFillAroundInnerDesigns || m_style == kStyleFillAroundInnerShape) {
            std::size_t at = 0;
            for (const int count : holeCounts) {
                Append(list, MakeExtraOutline(*fillSettings, holePoints.data() + at, holeTypes.data() + at, count));
                at += std::size_t(count);
            }
        }
    }

    // The order in out is placed inner designs, block, then cut line.
    out.insert(out.end(), placed.begin(), placed.end());
    out.push_back(Stitch(list));

    if (m_cutLineOn) {
        Maths::OffsetGroups groups;
        // Rounded joins carry the margin around the corners. With the default margin of 120 the
        // line runs 12 mm outside the block.
        Maths::OffsetPolygon({m_outline}, m_cutLineMargin, Maths::JoinRound, groups, false);
        CShapeList cut;
        for (const auto& group : groups) {
            for (const auto& polygon : group) {
                Shape control;
                Types types;
                Maths::GetControlPointsFromPolyline(polygon.data(), int(polygon.size()), control, types,
                                                    kCutLinePrecision);
                if (control.empty())
                    continue;
                // The list is empty only until the first usable polygon, so the cut line gets a
                // single colour stitch, at that polygon's first point, however many polygons
                // follow.
                if (cut.empty())
                    Append(cut, std::make_unique<SColourStitch>(control.front(), thread));
                Append(cut, std::make_unique<SRunningStitch>(control.data(), PointTypeView(types.data()),
                                                               int32_t(control.size()),
                                                               uint32_t(m_cutLineStitchLength)));
            }
        }
        // A margin that leaves no polygon, or a line that sews nothing, leaves no cut line.
        if (!cut.empty()) {
            auto design = Stitch(cut);
            if (design->GetStitchCount() > 0)
                out.push_back(std::move(design));
        }
    }
    return true;
}

SubDesigns TransformDesigns(const SubDesigns& designs, PointI insertionPoint, int angle, int outlineMargin,
                            bool mirrorHorizontally, bool mirrorVertically, std::vector<PointI>& holePoints,
                            std::vector<int>& holeTypes, std::vector<int>& holeCounts)
{
    SubDesigns clones;
    for (const auto& d : designs) {
        if (d)
            clones.push_back(std::shared_ptr<Qh4::IEmbSubDesign>(d->Clone()));
    }
    // Returns before the hole lists are touched, so the caller's values survive.
    if (clones.empty())
        return clones;

    // One box around all clones gives a shared centre, so the designs keep their positions
    // relative to each other when mirrored and turned.
    const auto box = Qh4::GetBounds(clones, Qh4::EGetBounds::Stitches);
    const int cx = Mid(box.left, box.right);
    const int cy = Mid(box.top, box.bottom);
    const auto fx = float(cx), fy = float(cy);

    // Mirrors as x' = 2 * fx - x: with the centre at 100, a stitch at 130 moves to 70. Mirroring
    // comes before the rotation, so the angle applies to the already mirrored designs.
    if (mirrorHorizontally)
        TransformAll(clones, {-1.0f, 0.0f, 0.0f, 1.0f, 2.0f * fx, 0.0f});
    if (mirrorVertically)
        TransformAll(clones, {1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 2.0f * fy});
    const double radians = angle * kDegreesToRadians;
    const auto c = float(std::cos(radians));
    const auto s = float(std::sin(radians));
    // The last two terms keep the centre fixed. At 90 degrees c is 0 and s is 1, so a point 10 to
    // the right of the centre, (fx + 10, fy), lands on (fx, fy + 10).
    TransformAll(clones, {c, s, -s, c, fx - c * fx + s * fy, fy - s * fx - c * fy});

    // Turning can shift the middle of the bounding box, so it is measured again and moved to the
    // origin. Without this an uneven design would sit off the insertion point.
    const auto turned = Qh4::GetBounds(clones, Qh4::EGetBounds::Stitches);
    TransformAll(clones, Translation(-Mid(turned.left, turned.right), -Mid(turned.top, turned.bottom)));

    // Merging first lets the cut lines be found around all inner designs together, so they are not
    // traced one by one.
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(
        clones, false, true, Qh4::StitchAlgorithms::AlignmentBehaviour::DropAlignment);
    Shape cutPoints;
    if (!merged.empty()) {
        Types outlineIndices;
        StitchAlgorithmsQh4::GetDesignCutlines(*merged.front(), cutPoints, holeCounts, outlineIndices, -outlineMargin,
                                               false);
    }

    // The cut points were found with the clones centred on the origin, so both now get the same
    // shift. Moving only one would put the holes beside the designs.
    TransformAll(clones, Translation(insertionPoint.x, insertionPoint.y));
    for (const PointI& p : cutPoints) {
        holePoints.push_back({p.x + insertionPoint.x, p.y + insertionPoint.y});
        holeTypes.push_back(kCornerType);
    }
    return clones;
}

} // namespace QorSoftware::QuiltBlock
