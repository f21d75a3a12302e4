// A satin character's shape list: the route through its pairings, the cleaned-up
// pieces as objects, their columns turned into continuous satins and merged where
// they continue one another, and the object and stitch files.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/ImageEnhance.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"
#include "Maths/BorderTracer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace QorSoftware {

using BaseMathFns::CSimpleStitchObject;
using CommonTypes::PointI;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ECurvePointType;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::SContinuousSatin;

namespace {

// Null and empty mean the same to callers: that file was not asked for.
bool IsEmptyPath(const wchar_t* path) { return path == nullptr || *path == L'\0'; }

// An empty entry gives -1, so callers compare types without a null check, and a match with a real
// type also proves that the entry holds an object.
ObjectTypes TypeOf(const CShapeList::Entries::value_type& entry)
{
    return entry && entry->object ? entry->object->ObjectName() : ObjectTypes(-1);
}

// An object that reports no first point counts as starting at the origin.
PointI FirstPointOf(const MyObject& object)
{
    const PointI* p = object.GetFirstPoint(nullptr);
    return p ? *p : PointI{0, 0};
}

PointI LastPointOf(const MyObject& object)
{
    const PointI* p = object.GetLastPoint(nullptr);
    return p ? *p : PointI{0, 0};
}

// A merged column carries one set of properties, copied from its first part, so both parts must
// agree here first. Densities are compared only by their overall value.
bool SameSettings(const SContinuousSatin& a, const SContinuousSatin& b)
{
    return a.patternNumber == b.patternNumber && a.densityData.GetOverallDensity() == b.densityData.GetOverallDensity() &&
           a.compensation == b.compensation && a.ZigzagUnderlay() == b.ZigzagUnderlay() &&
           a.EdgeWalkUnderlay() == b.EdgeWalkUnderlay();
}

// Every column object of the list as a continuous satin with the zigzag underlay
// asked for; true when any was converted.
bool ConvertColumns(CShapeList& list, unsigned option, uint32_t underlayFlags)
{
    bool converted = false;
    for (auto& entry : list.entries()) {
        const ObjectTypes type = TypeOf(entry);
        if (type != ObjectTypes::LegacyColumnStitch && type != ObjectTypes::LegacyCurvedColumn)
            continue;
        // The conversion may decline or give another type; the entry then keeps its old object,
        // and the next pass tries it again with the other option.
        std::unique_ptr<MyObject> satin = entry->object->ConvertObject(unsigned(SContinuousSatin::kObjectType), option);
        if (!satin || satin->ObjectName() != SContinuousSatin::kObjectType)
            continue;
        auto& column = static_cast<SContinuousSatin&>(*satin);
        // Only the zigzag bit is replaced; the column's other flags stay as the conversion set
        // them.
        column.flags = (column.flags & ~SContinuousSatin::kZigzagUnderlay) |
                       (underlayFlags & SContinuousSatin::kZigzagUnderlay);
        // The object is swapped inside its entry and the entry stays in place. The merge jumps are
        // remembered by entry address, so that identity has to hold.
        entry->object = std::shared_ptr<MyObject>(std::move(satin));
        converted = true;
    }
    return converted;
}

// One round over neighbouring satins: the first of a merged pair becomes a jump to
// the merged column, whose entry is remembered. True when anything merged.
bool MergeRound(CShapeList& list, std::set<const ShapeListObjects::MyObjectWrapper*>& jumps)
{
    bool merged = false;
    auto& entries = list.entries();
    // After a merge the loop steps on to b, which now holds the merged column, so a chain can fold
    // in one round: A, B, C become jump, AB, C and then jump, jump, ABC.
    for (auto a = entries.begin(); a != entries.end(); ++a) {
        auto b = std::next(a);
        if (b == entries.end())
            break;
        const ObjectTypes ta = TypeOf(*a), tb = TypeOf(*b);
        std::shared_ptr<MyObject> replacement;
        // Both neighbours must be of the same kind; a plain satin next to a satin-like object is
        // left alone.
        if (ta == SContinuousSatin::kObjectType && tb == SContinuousSatin::kObjectType) {
            if (auto m = ContinuousSatinMerge((*a)->object.get(), (*b)->object.get()))
                replacement = std::shared_ptr<MyObject>(std::move(m));
        } else if (ta == ObjectTypes::ContinuousSatinLike && tb == ObjectTypes::ContinuousSatinLike) {
            const auto* la = (*a)->object->GetAsContinuousSatinLike();
            const auto* lb = (*b)->object->GetAsContinuousSatinLike();
            if (la && lb) {
                if (auto m = ContinuousSatinMerge(la->GetOneObj(), lb->GetOneObj()))
                    replacement = std::make_shared<ShapeListObjects::SContinuousSatinLike>(std::move(m));
            }
        }
        // The jump runs from where a began to where the merged column begins. Both points are read
        // before a's object is replaced and before the merged column is moved into b.
        if (!replacement)
            continue;
        (*a)->object = std::make_shared<ShapeListObjects::SJumpStitch>(FirstPointOf(*(*a)->object),
                                                                       FirstPointOf(*replacement));
        (*b)->object = std::move(replacement);
        // The entry is remembered, not its new object, so that ResolveJunctions can tell merge
        // jumps from the jumps of the route, which must stay.
        jumps.insert(a->get());
        merged = true;
    }
    return merged;
}

// The merge jumps: a pair of them that returns to where it left goes, any other
// becomes a two-point running stitch.
void ResolveJunctions(CShapeList& list, const std::set<const ShapeListObjects::MyObjectWrapper*>& jumps)
{
    // Each merge swaps the two ends of every rung, so the start of the column changes sides and a
    // second merge brings it back. Jumps (0,0) to (0,10) and (0,10) to (0,0) therefore cancel,
    // while after three merges the last one is left and becomes a stitch.
    auto& entries = list.entries();
    for (auto x = entries.begin(); x != entries.end();) {
        if (!jumps.count(x->get())) {
            ++x;
            continue;
        }
        auto y = std::next(x);
        const PointI first = FirstPointOf(*(*x)->object);
        if (y != entries.end() && jumps.count(y->get()) && LastPointOf(*(*y)->object) == first) {
            // Both entries go and the scan resumes behind them, so longer chains are removed two
            // at a time.
            x = entries.erase(x, std::next(y));
            continue;
        }
        // The end points are copied out first because the next statement replaces the object they
        // come from.
        const PointI points[] = {first, LastPointOf(*(*x)->object)};
        const int32_t types[] = {1, 1};
        (*x)->object = std::make_shared<ShapeListObjects::SRunningStitch>(
            points, ShapeListObjects::PointTypeView(types), 2, uint32_t(CFontDataHolder::kJunctionStitchLength));
        ++x;
    }
}

} // namespace

// Traces the shrunk glyph bitmap and turns each border into a running stitch. The edge list must
// come in empty: the shifts and the scaling at the end act on the whole list.
void CFontDataHolder::AddEdgeWalk(CShapeList& edge, const PointI& position)
{
    if (m_NumPairings <= 0)
        return;
    CBaseMathPoint min, max;
    // The first contour sets the bounds instead of extending a default point, which could stretch
    // the box. If the flag is still set after the loop there were no contours, and nothing is
    // added.
    bool first = true;
    for (int k = 0; k < m_NumPairings; ++k) {
        const CContourPairing& pairing = m_Pairings[size_t(k)];
        for (int c = 0; c < pairing.GetContourCount(); ++c) {
            CBaseMathPoint lo, hi;
            pairing.contours[size_t(c)].GetContourBounds(lo, hi);
            if (first) {
                min = lo;
                max = hi;
                first = false;
                continue;
            }
            min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
            max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
        }
    }
    if (first)
        return;
    CommonTypes::SizeI size{BaseMathFns::Round(max.x - min.x), BaseMathFns::Round(max.y - min.y)};
    std::vector<uint8_t> pixels;
    if (!m_CharData.GetCharacterPixelMapUsingCurrentFont(m_CharCode, pixels, size) || size.width <= 0 ||
        size.height <= 0)
        return;
    const size_t area = size_t(size.width) * size_t(size.height);
    // One byte per pixel is guaranteed from here on; pixels that were not delivered count as
    // background.
    pixels.resize(area, 0);
    // The background grown into the character shrinks it by about half a millimetre.
    std::vector<int32_t> image(area);
    // The background is 1 and the glyph 0 here, because the dilation grows the ones.
    for (size_t i = 0; i < area; ++i)
        image[i] = pixels[i] == 0 ? 1 : 0;
    const double rescale = m_CommonData.m_Rescale;
    // A rescale of 1.5 gives 5 / 1.5 = 3.33, so 3 pixels, which become 4.5 design units after
    // scaling. A rescale of zero or less skips both the division and the shrinking.
    const int grow = rescale > 0 ? BaseMathFns::Round(kEdgeWalkInset / rescale) : 0;
    if (grow > 0)
        Graphics::CImageEnhance::DilateBWBitmapByN(image, uint32_t(size.width), uint32_t(size.height), uint32_t(grow),
                                                    Graphics::CImageEnhance::DilateRound);
    // Turned back, so that the shrunk glyph is 1 for the tracer.
    for (int32_t& v : image)
        v = 1 - v;

    Maths::CBorderTracer tracer;
    // The tracer works on this buffer without owning it, so image must stay alive and unresized
    // until the last border is read. The settings have to be in place before CreateBorderPoints.
    tracer.m_image = image.data();
    tracer.m_size = size;
    tracer.m_reduceToControlPoints = false;
    tracer.m_minimumHoleLength = kEdgeWalkMinHoleLength;
    tracer.CreateBorderPoints();
    const auto append = [&](const Maths::CBorderTracer::BorderInfo* border) {
        if (border == nullptr || border->numPoints <= 2)
            return;
        const std::vector<int32_t> types(size_t(border->numPoints), 0);
        edge.push_back(std::make_shared<ShapeListObjects::SRunningStitch>(
            border->points, ShapeListObjects::PointTypeView(types.data()), border->numPoints,
            uint32_t(kEdgeWalkStitchLength)));
    };
    // Shapes are numbered from 1, and m_currentShape selects the one whose outline and holes the
    // calls below return. A shape with too short an outline is skipped together with its holes.
    for (int shape = 1; shape <= tracer.m_numberOfShapes; ++shape) {
        tracer.m_currentShape = shape;
        const auto* outline = tracer.GetBorderPoints();
        if (outline == nullptr || outline->numPoints <= 2)
            continue;
        append(outline);
        if (tracer.GetFirstHole())
            while (const auto* hole = tracer.GetNextHole())
                append(hole);
    }
    // Traced points count from the bitmap's corner, so they are first moved to the glyph's place,
    // then scaled, then moved by position, which is in design units already. With min (10,-40),
    // rescale 1.5 and position (100,200), pixel (20,30) becomes (30,-10), (45,-15) and finally
    // (145,185). Another order would scale the position or leave the shift unscaled.
    const PointI shift{BaseMathFns::Round(min.x), BaseMathFns::Round(min.y)};
    if (!(shift == PointI{0, 0}))
        ShapeListObjects::Helpers::OffsetShapeList(edge, shift.x, shift.y);
    if (rescale != 1.0)
        ShapeListObjects::Helpers::ScaleShapeList(edge, rescale, rescale);
    if (!(position == PointI{0, 0}))
        ShapeListObjects::Helpers::OffsetShapeList(edge, position.x, position.y);
}

std::unique_ptr<SContinuousSatin> ContinuousSatinMerge(const MyObject* a, const MyObject* b)
{
    if (!a || !b || a->ObjectName() != SContinuousSatin::kObjectType ||
        b->ObjectName() != SContinuousSatin::kObjectType)
        return nullptr;
    const auto& sa = static_cast<const SContinuousSatin&>(*a);
    const auto& sb = static_cast<const SContinuousSatin&>(*b);
    if (!SameSettings(sa, sb))
        return nullptr;
    const uint32_t na = sa.GetCount(), nb = sb.GetCount();
    if (na < 2 || nb < 2)
        return nullptr;
    const PointI* pa = sa.GetPoints();
    const PointI* pb = sb.GetPoints();
    const ECurvePointType* ca = sa.GetCorners();
    const ECurvePointType* cb = sb.GetCorners();
    // Points come in pairs, one pair per rung. P and Q are the last rung of a, R and S the first
    // rung of b; they must coincide exactly, in the same or in the opposite order.
    const PointI P = pa[na - 2], Q = pa[na - 1], R = pb[0], S = pb[1];
    const bool crossed = P == S && Q == R;
    if (!crossed && !(P == R && Q == S))
        return nullptr;

    std::vector<PointI> points;
    std::vector<ECurvePointType> corners;
    // A column without a corner array counts as having curve points throughout.
    const auto cornerAt = [](const ECurvePointType* c, uint32_t i) { return c ? c[i] : ECurvePointType::CurvePoint; };
    // The last rung of a is left out because the first rung of b is the same one: 4 and 4 points
    // give 6, not 8.
    for (uint32_t i = 0; i + 2 < na; ++i) {
        points.push_back(pa[i]);
        corners.push_back(cornerAt(ca, i));
    }
    for (uint32_t i = 0; i < nb; ++i) {
        // Crossed: each rung of b read the other way round.
        const uint32_t k = crossed ? (i % 2 == 0 ? std::min(i + 1, nb - 1) : i - 1) : i;
        // For four crossed points k runs 1, 0, 3, 2, which puts b's sides on the same sides as
        // a's. With an odd count the last point has no partner, and the min keeps it at its own
        // index.
        points.push_back(pb[k]);
        corners.push_back(cornerAt(cb, k));
    }
    if (points.empty())
        return nullptr;
    // Swapping the ends of each rung makes the merged column start on the other side.
    // ResolveJunctions relies on this when it cancels pairs of jumps.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        std::swap(points[i], points[i + 1]);
        std::swap(corners[i], corners[i + 1]);
    }
    auto merged = std::make_unique<SContinuousSatin>();
    merged->SetSatinPoints(points.data(), ShapeListObjects::PointTypeView(corners.data()), int32_t(points.size()));
    merged->CopyProperties(a);
    return merged;
}

void CFontDataHolder::SetupDummyCharacterRefChar(CShapeList& list) const
{
    const double h = m_RefCharSize.height;
    // The compensation is converted to glyph units, the same amount SetupCanList widens the pieces
    // by. With size 50, height 100 and 0.2 mm, c is 0.4; at rescale 1.5 the height is int(1.5 *
    // 100.8) = 151, so y is 651.
    const double c = m_CommonData.m_CompensationMm / (double(m_CommonData.m_Size) / h);
    const int y = kDummyOrigin + int(m_CommonData.m_Rescale * (2 * c + h));
    const PointI origin{kDummyOrigin, kDummyOrigin};
    const PointI top{kDummyOrigin + kDummyWidth, y};
    list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(origin, m_CommonData.m_Thread));
    list.push_back(std::make_shared<ShapeListObjects::SNormalStitch>(origin, top, kDummyStitchLength));
    list.push_back(std::make_shared<ShapeListObjects::SNormalStitch>(top, origin, kDummyStitchLength));
}

bool CFontDataHolder::SaveCanToFile(CShapeList& list, const wchar_t* path)
{
    return TrueTypeExtras::SaveObjectFile(list, path);
}

int CFontDataHolder::SetupCanList(CShapeList& list, const CTTEParams* params, const PointI& position)
{
    if (params == nullptr)
        return kNoStitchPieces;
    CSimpleObjArray pieces;
    // Kept apart from the pieces because it is built in design units and must not pass through
    // ConvertToShapes, which scales.
    CShapeList edgeWalk;
    // The two space characters supply complete pieces of their own and skip the route, the
    // filtering, the compensation and the final jump.
    if (m_CharCode == Lettering::GlyphonCreation::kAntiSpaceCode) {
        PrepareAntiSpaceChar(pieces);
    } else if (m_CharCode == Lettering::GlyphonCreation::kSpaceCode) {
        PrepareSpaceCharacter(pieces);
    } else {
        // Set, not added to: one analysis is converted once for each nearest-point
        // variant, and each must end at the glyph's own advance.
        m_CommonData.m_AdvanceWidth = m_CharData.GetCharacterTotalWidth();
        const PointI end{m_CommonData.m_AdvanceWidth, 0};
        // A glyph without pairings still has to move on by its advance, so it becomes a single
        // jump.
        if (m_NumPairings <= 0) {
            CSimpleStitchObject jump;
            jump.kind = CSimpleStitchObject::kJump;
            jump.AddPoint({0, 0});
            jump.AddPoint({double(end.x), double(end.y)});
            pieces.Add(jump);
        } else {
            if ((params->m_SatinUnderlayFlags & SContinuousSatin::kEdgeWalkUnderlay) != 0)
                AddEdgeWalk(edgeWalk, position);
            // Every route call moves current along, so each pairing starts where the one before it
            // ended.
            CBaseMathPoint current{0, 0};
            CBaseMathPoint exit{0, 0};
            const CBaseMathPoint endPoint{double(end.x), double(end.y)};
            for (int k = 0; k < m_NumPairings; ++k) {
                CContourPairing* source = &m_Pairings[size_t(k)];
                CContourPairing* own = m_SimplifiedPairings ? m_SimplifiedPairings[size_t(k)].get() : nullptr;
                const int count = m_NumSimplifiedPairings ? m_NumSimplifiedPairings[size_t(k)] : 0;
                // A copy, because the route call changes current while it still reads the hint.
                CBaseMathPoint start = current;
                CBaseMathPoint* startHint = nullptr;
                CBaseMathPoint entry{0, 0};
                CBaseMathPoint* endHint = nullptr;
                if (k + 1 < m_NumPairings) {
                    CBaseMathPoint min1, max1, min2, max2;
                    source->GetContourPairingBounds(min1, max1);
                    m_Pairings[size_t(k) + 1].GetContourPairingBounds(min2, max2);
                    // The box centres are fallbacks: GetTwoRectangleClosestPoints leaves an output
                    // it cannot find as it was.
                    CBaseMathPoint nextExit = {(min1.x + max1.x) / 2, (min1.y + max1.y) / 2};
                    entry = {(min2.x + max2.x) / 2, (min2.y + max2.y) / 2};
                    GetTwoRectangleClosestPoints(min1, max1, min2, max2, nextExit, entry);
                    if (k == 0)
                        startHint = &start;
                    endHint = &entry;
                    // The result is not needed: a pairing without a route appends nothing and the
                    // others go on. Only when no pairing has given a piece does the call fail,
                    // below.
                    GetRouteThroughContours(current, &pieces, source, own, count, -1, startHint, endHint);
                    exit = nextExit;
                    continue;
                }
                if (k == 0)
                    startHint = &start;
                else
                    startHint = &exit;
                // The last pairing aims at the end of the advance, where the next character
                // begins.
                CBaseMathPoint last = endPoint;
                GetRouteThroughContours(current, &pieces, source, own, count, -1, startHint, &last);
            }
            if (pieces.GetCount() == 0)
                return kNoStitchPieces;
        }
        FilterObjects(pieces);
        const double h = m_RefCharSize.height;
        // Widening moves the rung ends, so it comes before the joins are made, and the final jump
        // is added last.
        CompensateObjects(m_CommonData.m_CompensationMm * h / double(m_CommonData.m_Size), pieces);
        EnsureObjectListJoins(&pieces);
        AddFinalJump(pieces, end);
    }

    // The colour change this call adds is the first of its own objects.
    const size_t before = list.size();
    ConvertToShapes(&pieces, &list, position, {0, 0}, false);

    bool converted = false;
    for (unsigned pass = 0; pass < 2; ++pass) {
        // The call stands left of the || on purpose: the other way round, a conversion in the
        // first pass would keep the second from running.
        converted = ConvertColumns(list, pass, params->m_SatinUnderlayFlags) || converted;
        // A fresh set for each pass, since ResolveJunctions may erase entries whose addresses the
        // old one holds.
        std::set<const ShapeListObjects::MyObjectWrapper*> jumps;
        for (int round = 0; round < kMaxMergeRounds; ++round) {
            if (!MergeRound(list, jumps))
                break;
        }
        if (converted)
            ResolveJunctions(list, jumps);
    }
    // This loop, like the conversion and merging above, covers the whole list, including objects
    // that were there before the call.
    for (auto& entry : list.entries()) {
        if (TypeOf(entry) != SContinuousSatin::kObjectType)
            continue;
        auto& satin = static_cast<SContinuousSatin&>(*entry->object);
        satin.SetDirty(true);
        satin.densityData = params->m_SatinDensity;
    }
    // The edge walk is sewn first, right after the colour change.
    if (!edgeWalk.empty() && list.size() > before) {
        // With 3 objects before the call, the colour change is at index 3 and the edge walk goes
        // in at 4. The size test keeps this position within the list. The splice moves the entries
        // and leaves edgeWalk empty.
        auto at = std::next(list.entries().begin(), std::ptrdiff_t(before) + 1);
        list.entries().splice(at, edgeWalk.entries());
    }
    return kShapesOk;
}

int CFontDataHolder::SaveAsStitchOrCanFile(const CTTEParams* params, const PointI& position, const wchar_t* objectFile,
                                           const wchar_t* stitchFile, CShapeList* list)
{
    // Parallel callers pass lists of their own: the shared list is theirs to leave alone.
    const bool shared = list == nullptr;
    CShapeList& out = shared ? m_ShapeList : *list;
    out.clear();
    const bool withStitchFile = !IsEmptyPath(stitchFile);
    double scale = 1.0;
    // The scale comes from the reference placeholder, not from the glyph, so characters set up
    // alike share one scale whatever their own height. The list serves as scratch space and is
    // emptied again.
    if (withStitchFile) {
        SetupDummyCharacterRefChar(out);
        scale = TrueTypeExtras::CalculateShapeListScale(out, {0, m_CommonData.m_Size});
        out.clear();
    }
    const int result = SetupCanList(out, params, position);
    if (result != kShapesOk) {
        out.clear();
        // Removes a stitch file left by an earlier call, so that it cannot pass for this
        // character's result; a missing file does no harm.
        if (withStitchFile)
            std::remove(MakeUtf8<char>(stitchFile).c_str());
        return result;
    }
    // Without an object path nothing is saved and the call goes on as if the save had succeeded.
    if (IsEmptyPath(objectFile) || TrueTypeExtras::SaveObjectFile(out, objectFile)) {
        int answer = kShapesOk;
        if (withStitchFile) {
            // The stitch file is made from clones without the jumps, so the caller's list keeps
            // its own objects and its jumps.
            CShapeList stitches;
            for (const auto& entry : out.entries()) {
                if (TypeOf(entry) == ObjectTypes::JumpStitch || !entry || !entry->object)
                    continue;
                if (auto clone = entry->object->Clone())
                    stitches.push_back(std::shared_ptr<MyObject>(std::move(clone)));
            }
            answer = TrueTypeExtras::SaveStitchFile(&stitches, stitchFile, scale) ? kShapesOk : kStitchFileNotWritten;
        }
        // The shared list is emptied after use, whereas a caller's own list keeps the shapes as
        // its result.
        if (shared && !m_ShapeList.empty())
            m_ShapeList.clear();
        return answer;
    }
    // The stitch file is still attempted, but its outcome does not change the answer; the list is
    // then cleared even when it is the caller's.
    if (withStitchFile)
        TrueTypeExtras::SaveStitchFile(&out, stitchFile, scale);
    out.clear();
    return kObjectFileNotWritten;
}

} // namespace QorSoftware
