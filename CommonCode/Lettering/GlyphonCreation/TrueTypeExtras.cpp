/*
 * Makes the contours of a glyph into fill, satin border, appliqué or running stitch objects at the
 * end of a shape list. CreateAddObjects picks the kind by stitch type and puts a colour change
 * first. GetShapeControlPoints samples each contour into points with corner or curve types; except
 * for appliqué, GetOffsetedShapes then flattens and offsets them, and PolylineToQorCurve fits
 * curves again. The list carries the state between steps: its last point decides where the next
 * shape starts and whether a jump is needed, so objects must be added in sewing order.
 */
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "Lettering/GlyphonCreation/PolylineToQorCurve.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace QorSoftware {

// Splits each segment longer than kLetteringSegment into equal parts and keeps every original
// point. A segment 2.5 times the limit is cut in 3, which adds two points between its ends.
std::vector<PointI> ImprovePolylinePtsForLettering(const std::vector<PointI>& polyline)
{
    if (polyline.size() < 2)
        return polyline;
    std::vector<PointI> out{polyline.front()};
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const PointI prev = polyline[i - 1];
        const PointI cur = polyline[i];
        const double length = Maths::DistanceBetween2Points(prev, cur);
        // Negated so that a length that is not a number keeps the point and never reaches the
        // division below.
        if (!(length > kLetteringSegment)) {
            out.push_back(cur);
            continue;
        }
        const int64_t n = int64_t(std::ceil(length / kLetteringSegment));
        // Taken in 64 bits because the difference of two 32-bit coordinates may not fit in 32.
        const int64_t dx = int64_t(cur.x) - prev.x;
        const int64_t dy = int64_t(cur.y) - prev.y;
        // Each point is worked out from prev and not from the one before it, so rounding does not
        // build up: dx = 10 and n = 3 give 3, 6 and 10. The last step lands exactly on cur.
        for (int64_t j = 1; j <= n; ++j)
            out.push_back({int32_t(prev.x + dx * j / n), int32_t(prev.y + dy * j / n)});
    }
    return out;
}

} // namespace QorSoftware

namespace QorSoftware::TrueTypeExtras {

using BaseMathFns::CBaseMathClass;
using BaseMathFns::CBaseMathPoint;
using BaseMathFns::CContourSection;
using BaseMathFns::Round;
using Lettering::GlyphonCreation::PolylineToQorCurve;
using Lettering::GlyphonCreation::QorCurve;
using ShapeListObjects::MyObject;
using ShapeListObjects::MyObjectWithHoles;
using ShapeListObjects::PointTypeView;
using ShapeListObjects::SArea;
using ShapeListObjects::SFillStitch;
using ShapeListObjects::SJumpStitch;
using ShapeListObjects::SSatinLine;

namespace {

// These values fill the types arrays, which run parallel to the points arrays throughout.
constexpr int kCorner = 1;
constexpr int kCurvePoint = 0;

// The last point of the list's last object; null for an empty list.
const PointI* LastPoint(const CShapeList& list)
{
    if (list.empty() || !list.entries().back() || !list.entries().back()->object)
        return nullptr;
    return list.entries().back()->object->GetLastPoint(nullptr);
}

// Where the next object continues from: the list's last point, the offset without one.
PointI StartHint(const CShapeList& list, PointI offset)
{
    const PointI* last = LastPoint(list);
    return last ? *last : offset;
}

// Adds nothing to an empty list, which has no point to jump from, or where the list already ends
// at the target.
void JumpTo(CShapeList& list, PointI to)
{
    const PointI* last = LastPoint(list);
    if (last && !(*last == to))
        list.push_back(new SJumpStitch(*last, to));
}

// Appends the object, after a jump to its first point where the list ends elsewhere.
void AppendWithJump(CShapeList& list, std::unique_ptr<MyObject> object)
{
    // The jump must go in before the object, because JumpTo starts from the list's last entry.
    if (const PointI* first = object->GetFirstPoint(nullptr))
        JumpTo(list, *first);
    list.push_back(object.release());
}

// Rounds before adding the offset, so moving a glyph shifts all its points by the same whole
// amount and its shape does not change.
PointI Offset(const CBaseMathPoint& p, PointI offset) { return {Round(p.x) + offset.x, Round(p.y) + offset.y}; }

int SampleCount(const CContourSection& section, double length)
{
    // Also refuses a length that is not a number, which could not be converted to an integer
    // below.
    if (!(length >= 0))
        return 0;
    const int k = int(std::min(std::floor(length / kSampleSpacing), double(INT32_MAX)));
    if (section.sectionType != CContourSection::kCurve)
        return k;
    if (length < kShortCurve)
        return 0;
    return std::clamp(k, kMinCurveSamples, kMaxCurveSamples);
}

// Consecutive repeats dropped; the index follows the point it named. With
// cornerFromRepeats, a repeated corner makes the kept point a corner.
void RemoveRepeats(std::vector<PointI>& points, std::vector<int>& types, std::size_t& index, bool cornerFromRepeats)
{
    // Packs the arrays in place; kept never runs ahead of i, so no point is overwritten before it
    // is read. A, A, B with index 1 becomes A, B with index 0. The last point is not compared with
    // the first, so closed rings need a check of their own.
    std::size_t kept = 0;
    std::size_t newIndex = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept > 0 && points[kept - 1] == points[i]) {
            if (cornerFromRepeats && types[i] == kCorner)
                types[kept - 1] = kCorner;
            if (i == index)
                newIndex = kept - 1;
            continue;
        }
        if (i == index)
            newIndex = kept;
        points[kept] = points[i];
        types[kept] = types[i];
        ++kept;
    }
    points.resize(kept);
    types.resize(kept);
    index = newIndex;
}

} // namespace

// A rescale that is not positive counts as 1, so the distance never comes from a zero or negative
// setting.
unsigned BorderDistance(const CTTEParams& params)
{
    const double rescale = params.m_Rescale > 0 ? params.m_Rescale : 1.0;
    return unsigned(Round(rescale * kBorderDistancePerRescale));
}

// Replaces points and types with one trip round the contour and returns their number, 0 for a
// contour without sections. It finds the start position, samples every section once from there,
// drops repeats, rotates the start to the front and, when closed, repeats the first point at the
// end. With keepSectionStart the list begins at the start section's own first point.
int GetShapeControlPoints(const CContour& contour, std::vector<PointI>& points, std::vector<int>& types,
                          PointI offset, bool closed, bool keepSectionStart, const PointI* startHint)
{
    points.clear();
    types.clear();
    const int n = contour.sectionCount;
    if (n < 1 || contour.sections == nullptr)
        return 0;
    const CContourSection* sections = contour.sections;

    // The start: the contour position nearest the hint, moved off a corner.
    CBaseMathPoint hint;
    double position = 0;
    if (startHint) {
        hint = {double(startHint->x) - offset.x, double(startHint->y) - offset.y};
        // The position is a section number plus a fraction along it: 3.25 means a quarter of the
        // way along section 3. A negative result is raised to 0.
        position = std::max(0.0, contour.GetClosestToPoint(hint));
    }
    // A position equal to n becomes the last section with fraction 1 and does not run past the
    // array.
    int section = std::min(int(std::floor(position)), n - 1);
    double fraction = position - section;
    // The start lies on a joint, or there is no hint. It moves kCornerStartShift into one of the
    // two sections that meet there, or to the middle of a section no longer than twice the shift.
    // With both sections four shifts long, onI is 0.25 and onJ is 0.75.
    if (fraction == 0) {
        const int i = section;
        const int j = i == 0 ? n - 1 : i - 1;
        const double length = sections[i].GetSectionLength(0, 1);
        const double before = sections[j].GetSectionLength(0, 1);
        const double onI = length > 2 * kCornerStartShift ? kCornerStartShift / length : 0.5;
        const double onJ = before > 2 * kCornerStartShift ? 1 - kCornerStartShift / before : 0.5;
        bool takeI = false;
        // Takes whichever candidate is nearer the hint; squared distances are enough to compare.
        // On a tie, or without a hint, the previous section wins.
        if (startHint) {
            const CBaseMathPoint a = sections[i].GetPointOnSection(onI, false);
            const CBaseMathPoint b = sections[j].GetPointOnSection(onJ, false);
            const double da = (a.x - hint.x) * (a.x - hint.x) + (a.y - hint.y) * (a.y - hint.y);
            const double db = (b.x - hint.x) * (b.x - hint.x) + (b.y - hint.y) * (b.y - hint.y);
            takeI = da < db;
        }
        section = takeI ? i : j;
        fraction = takeI ? onI : onJ;
    }

    // Every section once from the start section: its start point, then its samples.
    std::size_t startIndex = 0;
    for (int v = 0; v < n; ++v) {
        const int k = (section + v) % n;
        const CContourSection& s = sections[k];
        const CContourSection& previous = sections[(k + n - 1) % n];
        // A joint is smooth only if neither section is a line and its angle is within
        // kSmoothJoinAngle of a straight one. A line on either side makes it a corner.
        const bool smooth = s.sectionType != CContourSection::kLine &&
                            previous.sectionType != CContourSection::kLine &&
                            std::fabs(contour.GetInternalPointAngle(k) - CBaseMathClass::BASE_PI) <= kSmoothJoinAngle;
        const std::size_t sectionStart = points.size();
        points.push_back(Offset(s.controlPoints[0], offset));
        types.push_back(smooth ? kCurvePoint : kCorner);

        const int samples = SampleCount(s, s.GetSectionLength(0, 1));
        const int sampleType = s.sectionType == CContourSection::kCurve ? kCurvePoint : kCorner;
        // Only the first section visited holds the start position. If no start is placed,
        // startIndex stays 0, the first point of that section.
        const bool placeStart = v == 0 && !keepSectionStart;
        bool insertStart = false;
        if (placeStart) {
            // A start very close to either end uses the joint that is already there and adds no
            // second point beside it. With 3 samples this section fills indices 0 to 3, so the
            // next section's start will be at 0 + 3 + 1 = 4.
            if (fraction < kStartAtSectionEnd)
                startIndex = sectionStart;
            else if (fraction > 1 - kStartAtSectionEnd)
                startIndex = sectionStart + std::size_t(samples) + 1;
            else
                insertStart = true;
        }
        // Samples are evenly spaced and leave out both ends, since a section's end is the next
        // one's start: 3 samples sit at 0.25, 0.5 and 0.75. A start at 0.4 goes in before the 0.5
        // sample. One exactly on a sample goes in after it, and RemoveRepeats merges the two.
        for (int m = 1; m <= samples; ++m) {
            const double t = double(m) / (samples + 1);
            if (insertStart && fraction < t) {
                startIndex = points.size();
                points.push_back(Offset(s.GetPointOnSection(fraction, false), offset));
                types.push_back(sampleType);
                insertStart = false;
            }
            points.push_back(Offset(s.GetPointOnSection(t, false), offset));
            types.push_back(sampleType);
        }
        // The start lies beyond the last sample, or there were no samples, so it goes at the end
        // of the section.
        if (insertStart) {
            startIndex = points.size();
            points.push_back(Offset(s.GetPointOnSection(fraction, false), offset));
            types.push_back(sampleType);
        }
    }
    // A start on the next section's start wraps round when there is no next section.
    startIndex %= points.size();

    // Runs before the rotation and carries startIndex along, so it still names the same position
    // after points are dropped.
    RemoveRepeats(points, types, startIndex, false);
    // The repeat across the ring's seam has to go before the rotation, which would otherwise carry
    // it into the middle of the list. A start that named the dropped point moves to its twin at
    // index 0.
    if (closed && points.size() > 1 && points.back() == points.front()) {
        points.pop_back();
        types.pop_back();
        if (startIndex == points.size())
            startIndex = 0;
    }
    // Both arrays turn by the same amount so that types still match their points: A B C D with
    // start 2 becomes C D A B, and closing makes it C D A B C.
    std::rotate(points.begin(), points.begin() + std::ptrdiff_t(startIndex), points.end());
    std::rotate(types.begin(), types.begin() + std::ptrdiff_t(startIndex), types.end());
    if (closed) {
        points.push_back(points.front());
        types.push_back(types.front());
    }
    // In an open list the rotation can bring an equal first and last point together, so repeats
    // are dropped again, this time keeping a corner if either was one. A contour that shrank to a
    // single point comes back as one point even when closed.
    std::size_t unused = 0;
    RemoveRepeats(points, types, unused, true);
    return int(points.size());
}

// Flattens one outline and its holes and offsets them together into shapes. It returns false, and
// the caller skips the pairing, when there is no contour, the part is too small or the outline has
// fewer than 3 points.
bool GetOffsetedShapes(const CContourPairing* pairing, int pairingCount, PointI offset, double distance,
                       const PointI& startHint, Shapes& shapes)
{
    if (pairing == nullptr || pairing->GetContourCount() < 1)
        return false;
    const CContour& outline = pairing->contours[0];
    const double area = outline.GetArea();
    // The area limits apply only to glyphs in several parts, so a glyph of one part is kept
    // however small it is. With three or more parts both limits must be met.
    if ((pairingCount >= 2 && area < kMinPartAreaOfTwo) || (pairingCount >= 3 && area < kMinPartAreaOfMany))
        return false;
    std::vector<PointI> points;
    std::vector<int> types;
    if (GetShapeControlPoints(outline, points, types, offset, false, false, &startHint) < 3)
        return false;
    // The default flattening tolerance.
    constexpr float kDefaultTolerance = -1.0f;
    // The outline goes first and the holes after it; AddFillObjects reads the offset shapes in
    // that same order.
    Maths::OffsetShape shape{Maths::FlattenCurve(points.data(), types.data(), int(points.size()), kDefaultTolerance)};
    // A hole without points is left out while the rest of the shape goes on. Holes keep their
    // section start because no stitching begins on them here.
    for (int h = 1; h < pairing->GetContourCount(); ++h) {
        if (GetShapeControlPoints(pairing->contours[std::size_t(h)], points, types, offset, false, true, &startHint) < 1)
            continue;
        shape.push_back(Maths::FlattenCurve(points.data(), types.data(), int(points.size()), kDefaultTolerance));
    }
    Maths::OffsetPolygon(shape, distance, Maths::JoinMiter, shapes, false);
    return true;
}

// Adds a satin line, with a jump to its start if needed. Underlay is set only from
// kMinUnderlayWidth upwards; a narrower line keeps the object's default.
void SatinBorderInsert(CShapeList* list, const PointI* points, const int* types, int count, int width, int density,
                       bool underlay)
{
    if (list == nullptr || points == nullptr || types == nullptr || count < 1)
        return;
    auto line = std::make_unique<SSatinLine>(points, PointTypeView(types), count, uint32_t(width), uint32_t(density));
    if (width >= kMinUnderlayWidth)
        line->underlay = underlay;
    // Taken before the move empties line; the list then holds the same object, whose end point is
    // still needed below.
    SSatinLine* placed = line.get();
    AppendWithJump(*list, std::move(line));
    // Where the satin line ends away from the last given point, a jump leads there so that the
    // next object continues from the outline's own end.
    const PointI* end = placed->GetLastPoint(nullptr);
    if (end && !(*end == points[count - 1]))
        list->push_back(new SJumpStitch(*end, points[count - 1]));
}

// Adds no jump of its own; AddLineObjects has already moved to the start of the curve. A run type
// other than triple or double becomes a single running stitch.
void RunningStitchInsert(CShapeList* list, const PointI* points, const int* types, int count, int runType,
                         int stitchLength)
{
    if (list == nullptr || points == nullptr || types == nullptr || count < 1)
        return;
    const uint32_t length = uint32_t(stitchLength);
    // A generic lambda, because the three stitch classes are set up alike but are created as
    // different types.
    auto place = [&](auto line) {
        ShapeListObjects::SetLinePointsImpl(*line, points, PointTypeView(types), count);
        // The length is written after the points, and the line is marked dirty only if the value
        // really changes.
        if (line->stitchLength != length) {
            line->stitchLength = length;
            line->SetDirty(true);
        }
        list->push_back(line.release());
    };
    if (runType == CTTEParams::OutlineTriple)
        place(std::make_unique<ShapeListObjects::STripleStitch>());
    else if (runType == CTTEParams::OutlineDouble)
        place(std::make_unique<ShapeListObjects::SDoubleStitch>());
    else
        place(std::make_unique<ShapeListObjects::SRunningStitch>());
}

// Makes one fill object for each offset shape, so a pairing that splits when offset gives several
// fills, each reached by a jump.
void AddFillObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                    unsigned distance, const CTTEParams* params)
{
    if (list == nullptr || pairings == nullptr || params == nullptr)
        return;
    // Read once, before the loop: all pairings choose their start by where the list ended on
    // entry, not by where the fill before them ended.
    const PointI hint = StartHint(*list, offset);
    for (int i = 0; i < pairingCount; ++i) {
        Shapes shapes;
        // A refused pairing is passed over and the remaining ones are still made.
        if (!GetOffsetedShapes(&pairings[i], pairingCount, offset, distance, hint, shapes))
            continue;
        for (const Maths::OffsetShape& shape : shapes) {
            if (shape.empty())
                continue;
            // The first polyline is the outer edge. If no curve can be fitted to it, the whole
            // shape is dropped together with its holes.
            const QorCurve outline = PolylineToQorCurve(shape[0], true);
            if (outline.first.empty())
                continue;
            auto fill = std::make_unique<SFillStitch>(outline.first.data(), PointTypeView(outline.second.data()),
                                                      int32_t(outline.first.size()));
            for (std::size_t h = 1; h < shape.size(); ++h) {
                const QorCurve hole = PolylineToQorCurve(shape[h], true);
                if (!hole.first.empty())
                    fill->AddHole(hole.first.data(), PointTypeView(hole.second.data()), int32_t(hole.first.size()),
                                  MyObjectWithHoles::VerifyLevel::None);
            }
            fill->SetDensityData(params->m_FillDensity);
            fill->angle = params->m_FillAngle;
            fill->underlay = uint32_t(params->m_FillUnderlay);
            fill->compensation = uint32_t(params->m_FillCompensation);
            fill->pattern = uint32_t(params->m_FillPattern);
            AppendWithJump(*list, std::move(fill));
        }
    }
}

namespace {

// Every polyline of every grown shape of every pairing, fitted and handed to `lay`
// after a jump to its start; closed first when asked.
template <class Lay>
void AddLineObjects(CShapeList& list, const CContourPairing* pairings, int pairingCount, PointI offset,
                    unsigned distance, bool close, Lay lay)
{
    const PointI hint = StartHint(list, offset);
    for (int i = 0; i < pairingCount; ++i) {
        Shapes shapes;
        if (!GetOffsetedShapes(&pairings[i], pairingCount, offset, distance, hint, shapes))
            continue;
        for (const Maths::OffsetShape& shape : shapes) {
            // Copied by value, as closing may add a point and the shape itself should stay
            // unchanged.
            for (std::vector<PointI> polyline : shape) {
                if (polyline.size() < 2)
                    continue;
                if (close && !(polyline.back() == polyline.front()))
                    polyline.push_back(polyline.front());
                const QorCurve curve = PolylineToQorCurve(polyline, true);
                if (curve.first.empty())
                    continue;
                // Jumps to the fitted curve's first point, not the polyline's, because the object
                // is laid from the fitted points.
                JumpTo(list, curve.first.front());
                lay(curve);
            }
        }
    }
}

} // namespace

// Asks for closed polylines so that the border meets itself all the way round, along holes as well
// as outer edges.
void AddSatinBorderObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                           unsigned distance, const CTTEParams* params)
{
    if (list == nullptr || pairings == nullptr || params == nullptr)
        return;
    AddLineObjects(*list, pairings, pairingCount, offset, distance, true, [&](const QorCurve& curve) {
        SatinBorderInsert(list, curve.first.data(), curve.second.data(), int(curve.first.size()),
                          params->m_SatinLineWidth, params->m_SatinLineDensity, params->m_SatinLineUnderlay);
    });
}

// The polylines are not closed first, so each run covers just the points that the offset returned.
void AddOutlineObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                       unsigned distance, int runType, int stitchLength)
{
    if (list == nullptr || pairings == nullptr)
        return;
    AddLineObjects(*list, pairings, pairingCount, offset, distance, false, [&](const QorCurve& curve) {
        RunningStitchInsert(list, curve.first.data(), curve.second.data(), int(curve.first.size()), runType,
                            stitchLength);
    });
}

// Builds each area from the sampled contours themselves: no offset is applied, small parts are
// kept and the rings are closed.
void AddAppliqueObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                        const CTTEParams* params, const ShapeListObjects::SAppliqueDrawing* drawing)
{
    if (list == nullptr || pairings == nullptr || params == nullptr)
        return;
    // Methods 0 to 3 of the parameter set are the area's methods 1 to 4.
    constexpr int kAppliqueMethods = 4;
    std::vector<PointI> points;
    std::vector<int> types;
    for (int i = 0; i < pairingCount; ++i) {
        const CContourPairing& pairing = pairings[i];
        if (pairing.GetContourCount() < 1)
            continue;
        // Read again for each pairing, unlike in the fills, so every area starts near the end of
        // the one before it.
        const PointI hint = StartHint(*list, offset);
        if (GetShapeControlPoints(pairing.contours[0], points, types, offset, true, false, &hint) < 1)
            continue;
        auto fill = std::make_unique<SFillStitch>(points.data(), PointTypeView(types.data()), int32_t(points.size()));
        // The border line gets only its settings and no points; it is handed to the area together
        // with the fill that carries the shape.
        auto line = std::make_unique<SSatinLine>();
        line->density = uint32_t(params->m_SatinLineDensity);
        line->underlay = params->m_SatinLineUnderlay;
        line->width = uint32_t(params->m_SatinLineWidth);
        for (int h = 1; h < pairing.GetContourCount(); ++h) {
            if (GetShapeControlPoints(pairing.contours[std::size_t(h)], points, types, offset, true, false, &hint) > 0)
                fill->AddHole(points.data(), PointTypeView(types.data()), int32_t(points.size()),
                              MyObjectWithHoles::VerifyLevel::None);
        }
        auto area = std::make_unique<SArea>(std::move(fill), false, std::move(line), true);
        // A method outside 0 to 3 leaves the area's default in place; method 2, for example, is
        // stored as 3.
        if (params->m_AppliqueMethod >= 0 && params->m_AppliqueMethod < kAppliqueMethods)
            area->appliqueMethod = uint8_t(params->m_AppliqueMethod + 1);
        // Must come before the margin and the placement line are set, so that the parameter set
        // decides those two whatever the drawing holds.
        area->CopyAreaProperties(drawing);
        const int16_t margin = int16_t(params->m_AppliquePieceMargin);
        if (area->appliquePieceMargin != margin)
            area->appliquePieceMargin = margin;
        if (area->appliqueMatchPlacementLine != params->m_AppliqueMatchPlacementLine)
            area->appliqueMatchPlacementLine = params->m_AppliqueMatchPlacementLine;
        AppendWithJump(*list, std::move(area));
    }
}

// Lays a colour change and then the objects of the chosen type. start and end belong to the caller
// and may change: both fill types widen them, and a fill with a border also moves start to where
// the fill ended. A type without a case adds nothing, not even a colour change.
void CreateAddObjects(const CTTEParams* params, CShapeList* list, PointI& start, PointI& end, const PointI& offset,
                      const CContourPairing* pairings, int pairingCount,
                      const ShapeListObjects::SAppliqueDrawing* drawing)
{
    if (params == nullptr || list == nullptr)
        return;
    const unsigned a = BorderDistance(*params);
    auto colourChange = [&](PointI at, const Qh4::CEmbThread& thread) {
        list->push_back(CreateColourStitch(at, thread).release());
    };
    switch (params->m_StitchType) {
    case CTTEParams::StitchTypeFill:
    case CTTEParams::StitchTypeFillSatinBorder:
        // The fill grows past the contours by the border distance on both sides: with a = 12, a
        // start at x = 100 moves to 88 and an end at 300 moves to 312.
        start.x -= int32_t(a);
        end.x += int32_t(a);
        colourChange(start, params->m_Thread);
        AddFillObjects(list, pairings, pairingCount, offset, a, params);
        if (params->m_StitchType == CTTEParams::StitchTypeFillSatinBorder) {
            // Changes the thread where the fill stopped, so the border's colour change needs no
            // travel before it. If the last object gives no point, start stays as it was.
            if (const PointI* last = LastPoint(*list))
                start = *last;
            colourChange(start, params->m_BorderThread);
            AddSatinBorderObjects(list, pairings, pairingCount, offset, a, params);
        }
        break;
    case CTTEParams::StitchTypeSatinBorder:
        colourChange(start, params->m_BorderThread);
        AddSatinBorderObjects(list, pairings, pairingCount, offset, a, params);
        break;
    case CTTEParams::StitchTypeApplique:
        colourChange(start, params->m_BorderThread);
        AddAppliqueObjects(list, pairings, pairingCount, offset, params, drawing);
        break;
    case CTTEParams::StitchTypeOutline:
        // The outline is sewn in the border thread and with distance 0, so it follows the contour
        // and not a grown edge.
        colourChange(start, params->m_BorderThread);
        AddOutlineObjects(list, pairings, pairingCount, offset, 0, params->m_OutlineRunType,
                          params->m_OutlineStitchLength);
        break;
    default:
        break;
    }
}

// The forms that take a holder pass on its pairings and their count, and the holder keeps
// ownership. A null holder adds nothing.
void AddFillObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance,
                    const CTTEParams* params)
{
    if (holder)
        AddFillObjects(list, holder->m_Pairings.get(), holder->m_NumPairings, offset, distance, params);
}

void AddSatinBorderObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance,
                           const CTTEParams* params)
{
    if (holder)
        AddSatinBorderObjects(list, holder->m_Pairings.get(), holder->m_NumPairings, offset, distance, params);
}

void AddAppliqueObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, const CTTEParams* params,
                        const ShapeListObjects::SAppliqueDrawing* drawing)
{
    if (holder)
        AddAppliqueObjects(list, holder->m_Pairings.get(), holder->m_NumPairings, offset, params, drawing);
}

void AddOutlineObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance, int runType,
                       int stitchLength)
{
    if (holder)
        AddOutlineObjects(list, holder->m_Pairings.get(), holder->m_NumPairings, offset, distance, runType,
                          stitchLength);
}

void CreateAddObjects(const CTTEParams* params, CShapeList* list, PointI& start, PointI& end, const PointI& offset,
                      const CFontDataHolder& holder, const ShapeListObjects::SAppliqueDrawing* drawing)
{
    CreateAddObjects(params, list, start, end, offset, holder.m_Pairings.get(), holder.m_NumPairings, drawing);
}

std::unique_ptr<ShapeListObjects::SColourStitch> CreateColourStitch(PointI position, const Qh4::CEmbThread& thread)
{
    return std::make_unique<ShapeListObjects::SColourStitch>(position, thread);
}

} // namespace QorSoftware::TrueTypeExtras
