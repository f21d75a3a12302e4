/*
 * Turns a composite area into an ordered list of primitives, then either hands that list out
 * (BreakApart) or stitches it into the area's own buffer (CreateStitches). Both go through
 * InitializeTmpObjs, where one Builder appends the appliqué steps, the fill and the border in that
 * order. The Builder carries the needle position from primitive to primitive, so each jump, stop
 * or colour change starts where the previous object ended. Jumps are only added when the list asks
 * for them, and the tie passes run afterwards because they look at the finished neighbours.
 * BreakApart uses a local list, while CreateStitches refills the area's own temporary list and
 * records the stitch range of each primitive.
 */
#include "CanFileManager/DesignObjectsAreaBreakApart.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/OffsetPolygon.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;

namespace {

// Appliqué runs keep this value because no settings are copied onto them. Border pieces are
// created with the smaller one below and then receive the line part's properties.
constexpr uint32_t kAppliqueRunLength = 20;
constexpr uint32_t kBorderRunLength = 5;
// Offset rings below this area are slivers, not fabric.
constexpr float kTinyRingArea = 30.0f;

// The tie passes place ties where sewing objects and connectors meet, so an object type added here
// changes where ties appear on both sides of it.
bool IsConnector(const MyObject& o)
{
    const auto t = o.ObjectName();
    return t == ObjectTypes::JumpStitch || t == ObjectTypes::StopStitch || t == ObjectTypes::ColourStitch;
}

// A border piece of the line part's type over one contour; null for types without one.
std::unique_ptr<MyObject> BorderPiece(ObjectTypes type, const std::vector<PointI>& points,
                                      const std::vector<ECurvePointType>& types, uint32_t count)
{
    // The view only refers to the caller's vector, and only the first count entries belong to the
    // contour.
    const PointTypeView view(types.data());
    const int32_t n = int32_t(count);
    // Only the geometry is set here. Border copies the line part's settings onto the piece
    // afterwards.
    switch (type) {
    case ObjectTypes::RunningStitch: return std::make_unique<SRunningStitch>(points.data(), view, n, kBorderRunLength);
    case ObjectTypes::DoubleStitch: return std::make_unique<SDoubleStitch>(points.data(), view, n, kBorderRunLength);
    case ObjectTypes::TripleStitch: {
        auto t = std::make_unique<STripleStitch>();
        SetLinePointsImpl(*t, points.data(), view, n);
        return t;
    }
    case ObjectTypes::MotifLine: return std::make_unique<SMotifLine>(points.data(), view, n);
    case ObjectTypes::SatinLine: return std::make_unique<SSatinLine>(points.data(), view, n, 40, 4);
    case ObjectTypes::DoubleStitchZZR: return std::make_unique<SDoubleStitchZZR>(points.data(), view, n);
    // Border skips the contour on null, so the needle position stays where it was.
    default: return nullptr;
    }
}

// Collects the primitives in stitching order. It holds references to the area, the list and the
// appliqué data, so all three must outlive it.
class Builder {
public:
    // Contours are closed unless the area has a line and closeStitchingLines is off. A fill-only
    // area therefore has closed contours whatever that flag says.
    Builder(const SArea& area, SArea_TmpObjs& list, PointI start, const AppliqueVodData& applique,
            int32_t precision)
        : m_area(area), m_list(list), m_current(start), m_closed(!area.hasLine || area.closeStitchingLines),
          m_applique(applique), m_precision(precision)
    {
    }

    // Appends a jump but leaves m_current alone. The caller must call this before it moves the
    // needle to the end of the object being jumped to, or the jump would start from the wrong
    // place.
    void Jump(PointI to, SArea_TmpObjs::Objs::T kind)
    {
        if (!(to == m_current) && m_list.addJumps)
            m_list.push_back(std::make_unique<SJumpStitch>(m_current, to), SizeI{0, 0}, kind);
    }

    // Appends an appliqué step; the needle is then at its last point.
    void Step(std::unique_ptr<MyObject> object, SizeI direction, SArea_TmpObjs::Objs::T kind)
    {
        // The last point is read before the object is moved into the list. An object without one
        // leaves the needle where it was.
        const PointI* last = object->GetLastPoint(nullptr);
        if (last)
            m_current = *last;
        m_list.push_back(std::move(object), direction, kind);
    }

    // Visits the outline (-1) first and then holes 0, 1 and so on, until GetFillPoints fails. The
    // vectors are reused between contours, so a callback that keeps points must copy them.
    template <class Each>
    void ForEachContour(Each each)
    {
        std::vector<PointI> points;
        std::vector<ECurvePointType> types;
        uint32_t count = 0;
        for (int32_t c = -1; m_area.GetFillPoints(c, points, types, count, m_closed, true); ++c)
            each(points, types, count);
    }

    // The fabric pieces: the contours grown by the piece margin, one piece per
    // resulting outline with the holes inside it; the contours themselves without a margin.
    std::vector<std::unique_ptr<SAppliqueDrawing>> FabricPieces()
    {
        struct Ring {
            std::vector<PointI> points;
            std::vector<int32_t> types;
        };
        QorSoftware::Maths::OffsetShape polylines;
        std::vector<Ring> contours;
        const bool offsetting = m_area.appliquePieceMargin != 0;
        // Sums the estimate over all contours. Once it passes the limit, no further contour is
        // expanded and the function returns no pieces at all.
        uint64_t pixels = 0;
        ForEachContour([&](const std::vector<PointI>& points, const std::vector<ECurvePointType>& types,
                           uint32_t count) {
            // Only the offset needs the pixel lines.
            if (offsetting && pixels <= kMaxFabricPiecePixels) {
                // The curve is always treated as closed here, even when the border is left open.
                // With a margin of 10 each contour adds 180 to the sum on top of its own bound.
                CCurveRep rep(points.data(), PointTypeView(types.data()), count, true);
                // Offsetting lengthens a ring by at most 2 pi |margin|, counted as the bound counts.
                pixels += rep.PixelLineBound() + 18 * uint64_t(std::abs(int32_t(m_area.appliquePieceMargin)));
                // Tested again before Polyline builds the points, so the contour that crosses the
                // limit is not expanded either.
                if (pixels <= kMaxFabricPiecePixels)
                    polylines.push_back(rep.Polyline(true).first);
            }
            Ring r;
            // A copy is needed because the next contour overwrites the vectors. They may also be
            // longer than count, so only that many entries are taken.
            r.points.assign(points.begin(), points.begin() + count);
            r.types.reserve(count);
            for (uint32_t i = 0; i < count; ++i)
                r.types.push_back(int32_t(types[i]));
            contours.push_back(std::move(r));
        });
        std::vector<std::vector<Ring>> groups;
        // No pieces means the fabric steps add nothing, while the other appliqué steps still go
        // ahead. Without a margin the sum stays 0 and the limit does not apply.
        if (contours.empty() || pixels > kMaxFabricPiecePixels)
            return {};
        // Without a margin all contours form a single piece, with their original points and types.
        // The outline was visited first, so it is entry 0 as the loop below expects.
        if (m_area.appliquePieceMargin == 0) {
            groups.push_back(std::move(contours));
        } else {
            namespace M = QorSoftware::Maths;
            M::OffsetGroups offset;
            // Offsetting can merge or split contours, so the number of groups need not match the
            // number of contours. Each resulting shape becomes one piece.
            M::OffsetPolygon(polylines, double(m_area.appliquePieceMargin), M::JoinRound, offset, true);
            M::FilterOutTinyOutlineOrHole(offset, kTinyRingArea);
            for (const M::OffsetShape& shape : offset) {
                std::vector<Ring> rings;
                for (const M::OffsetContour& ring : shape) {
                    Ring r;
                    std::vector<int> types;
                    // The offset result is a dense polyline. Control points are fitted to it again
                    // so that the piece has an editable outline, with a tolerance derived from
                    // m_precision.
                    M::GetControlPointsFromPolyline(ring.data(), int(ring.size()), r.points, types,
                                                    M::ReduceControlPointsPrecision(uint8_t(m_precision)));
                    r.types.assign(types.begin(), types.end());
                    rings.push_back(std::move(r));
                }
                groups.push_back(std::move(rings));
            }
        }
        std::vector<std::unique_ptr<SAppliqueDrawing>> pieces;
        for (std::vector<Ring>& group : groups) {
            // Guards the access to group[0], which is taken as the outline. Every later ring is
            // added as a hole.
            if (group.empty())
                continue;
            auto piece = std::make_unique<SAppliqueDrawing>();
            piece->SetAppliqueVodDataFromStruct(m_applique);
            piece->SetOutlinePointsCorners(group[0].points.data(), group[0].types.data(),
                                           uint32_t(group[0].points.size()));
            for (size_t i = 1; i < group.size(); ++i)
                piece->AddHole(group[i].points.data(), PointTypeView(group[i].types.data()),
                               int32_t(group[i].points.size()), MyObjectWithHoles::VerifyLevel::BoundingRectangle);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    // Fabric pieces get no jump, but Step still moves the needle to a piece's last point, so the
    // next jump starts there.
    void Pieces()
    {
        for (auto& piece : FabricPieces())
            Step(std::move(piece), SizeI{0, 0}, SArea_TmpObjs::Objs::Fabric);
    }

    // Placement runs along the outline, then the holes, of each fabric piece; no
    // jumps between them.
    void RunOnPieces()
    {
        // The pieces are built anew here and again by Pieces. Both calls use the same area
        // settings, so the placement runs lie on the edges of the fabric that follows.
        for (auto& piece : FabricPieces()) {
            struct Keyed {
                int32_t key;
                std::unique_ptr<SRunningStitch> run;
                SizeI direction;
            };
            std::vector<Keyed> runs;
            // Holes count from 1 because key 0 is reserved for the outline.
            int32_t nextHole = 1;
            piece->EnumPointData(
                [&](const std::string& group, EnumData& data, const MyObject*) {
                    int32_t key = 0;
                    if (group == "outline")
                        key = 0;
                    else if (group.rfind("hole", 0) == 0)
                        key = nextHole++;
                    else
                        return false;
                    // The points are copied out of the enumeration data, and an empty type view
                    // gives type 0 for each point.
                    const std::vector<PointI> points(data.points, data.points + data.count);
                    std::vector<int32_t> types(data.count);
                    const PointTypeView view = data.Types();
                    for (uint32_t i = 0; i < data.count; ++i)
                        types[i] = view.empty() ? 0 : view[i];
                    runs.push_back({key,
                                    std::make_unique<SRunningStitch>(points.data(), PointTypeView(types.data()),
                                                                     int32_t(data.count), kAppliqueRunLength),
                                    DirectionOfRun(points.data(), data.count)});
                    return false;
                },
                nullptr, EnumPointParameters());
            // Puts the outline first whatever order the groups were reported in, and keeps the
            // holes in reported order. Groups met as hole, hole, outline have keys 1, 2, 0 and are
            // sewn as 0, 1, 2.
            std::stable_sort(runs.begin(), runs.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
            for (Keyed& r : runs)
                Step(std::move(r.run), r.direction, SArea_TmpObjs::Objs::ApplqueStep);
        }
    }

    // Running and Double follow the area's own contours with a jump before each one.
    // RunningOnPieces follows the margin-adjusted fabric instead and adds no jumps.
    void Run(SArea_TmpObjs::EAddRunOrDouble kind)
    {
        if (kind == SArea_TmpObjs::EAddRunOrDouble::RunningOnPieces) {
            RunOnPieces();
            return;
        }
        ForEachContour([&](const std::vector<PointI>& points, const std::vector<ECurvePointType>& types,
                           uint32_t count) {
            std::unique_ptr<MyObject> run;
            const PointTypeView view(types.data());
            if (kind == SArea_TmpObjs::EAddRunOrDouble::Running)
                run = std::make_unique<SRunningStitch>(points.data(), view, int32_t(count), kAppliqueRunLength);
            else
                run = std::make_unique<SDoubleStitch>(points.data(), view, int32_t(count), kAppliqueRunLength);
            // Jump has to come before Step, since Step replaces the position the jump starts from.
            if (const PointI* first = run->GetFirstPoint(nullptr))
                Jump(*first, SArea_TmpObjs::Objs::ApplqueStep);
            Step(std::move(run), DirectionOfRun(points.data(), count), SArea_TmpObjs::Objs::ApplqueStep);
        });
    }

    // The stop sits at the current needle position. It goes through Step like any other appliqué
    // object, so it is also marked as an appliqué step and gets no emboss lines in BreakApart.
    void Stop(SStopStitch::EStopText text)
    {
        auto stop = std::make_unique<SStopStitch>(m_current);
        stop->SetStopText(text);
        Step(std::move(stop), SizeI{0, 0}, SArea_TmpObjs::Objs::ApplqueStep);
    }

    void Applique()
    {
        using R = SArea_TmpObjs::EAddRunOrDouble;
        using S = SStopStitch::EStopText;
        // Only PlaceCutAfter and PlaceOnLine begin with a placement run, so matching the placement
        // line has no effect on the other two methods.
        const R placement = m_area.appliqueMatchPlacementLine ? R::RunningOnPieces : R::Running;
        // The order of calls is the sewing order. PlaceCutAfter, for example, gives the placement
        // run, a stop, the fabric, the double run and a second stop.
        switch (m_area.appliqueMethod) {
        case SArea::PlaceCutAfter:
            Run(placement);
            Stop(S(3));
            Pieces();
            Run(R::Double);
            Stop(S(1));
            break;
        case SArea::PlaceOnLine:
            Run(placement);
            Stop(S(0));
            Pieces();
            Run(R::Double);
            break;
        case SArea::TackDownCut:
            Run(R::Double);
            Stop(S(1));
            Pieces();
            break;
        case SArea::CutHole:
            Run(R::Double);
            Stop(S(2));
            Pieces();
            break;
        default: break;
        }
    }

    void Fill()
    {
        const MyObjectWithHoles* part = m_area.FillPart();
        if (!m_area.hasFill || !part)
            return;
        // The fill is cloned because its points may be changed below, while the area's own part
        // has to stay as it is.
        auto copy = part->Clone();
        if (!copy)
            return;
        SizeI direction{0, 0};
        {
            std::vector<PointI> points;
            std::vector<ECurvePointType> types;
            uint32_t count = 0;
            // The direction is taken from the closed outline even when the border is open. It only
            // serves to pick the tie in front of the fill.
            if (m_area.GetFillPoints(-1, points, types, count, true, true))
                direction = DirectionOfRun(points.data(), count);
        }
        // With an open border, the point addressed by -1 in each contour gets the corner type. No
        // position is passed, only the type. Two holes give the paths hole.0.-1 and hole.1.-1.
        if (m_area.hasLine && !m_area.closeStitchingLines) {
            CurvePointType corner;
            corner.overrideType = ECurvePointType::CornerPoint;
            copy->SetPoint("outline.-1", nullptr, corner, EnumPointParameters());
            const uint32_t holes = GetSubPointCount(*copy, "hole");
            for (uint32_t h = 0; h < holes; ++h)
                copy->SetPoint("hole." + std::to_string(h) + ".-1", nullptr, corner, EnumPointParameters());
        }
        // The jump is appended before the fill and before m_current moves on to the fill's end.
        if (const PointI* first = copy->GetFirstPoint(nullptr))
            Jump(*first, SArea_TmpObjs::Objs::Fill);
        copy->CopyProperties(part);
        if (const PointI* last = copy->GetLastPoint(nullptr))
            m_current = *last;
        m_list.push_back(std::move(copy), direction, SArea_TmpObjs::Objs::Fill);
    }

    void Border(const CEmbThread* recentThread)
    {
        if (!m_area.hasLine)
            return;
        // A colour change needs a line colour and a known thread to return to. Without a recent
        // thread, the border adds no colour stitches.
        const bool colours = recentThread && m_area.hasColourForLine;
        if (colours) {
            CEmbThread lineColour;
            m_area.GetColourForLine(lineColour);
            m_list.push_back(std::make_unique<SColourStitch>(m_current, lineColour), SizeI{0, 0},
                             SArea_TmpObjs::Objs::Border);
        }
        const MyObject* line = m_area.LinePart();
        if (line)
            ForEachContour([&](const std::vector<PointI>& points, const std::vector<ECurvePointType>& types,
                               uint32_t count) {
                // The line part supplies only the type and the settings. The geometry comes from
                // the fill part's contours, one border piece per contour.
                auto piece = BorderPiece(line->ObjectName(), points, types, count);
                if (!piece)
                    return;
                if (const PointI* first = piece->GetFirstPoint(nullptr))
                    Jump(*first, SArea_TmpObjs::Objs::Border);
                piece->CopyProperties(line);
                const PointI* last = piece->GetLastPoint(nullptr);
                if (last)
                    m_current = *last;
                m_list.push_back(std::move(piece), DirectionOfRun(points.data(), count), SArea_TmpObjs::Objs::Border);
            });
        // Switches back to the thread in use before the border, so whatever is sewn after the area
        // does not inherit the line colour.
        if (colours)
            m_list.push_back(std::make_unique<SColourStitch>(m_current, *recentThread), SizeI{0, 0},
                             SArea_TmpObjs::Objs::Border);
    }

    PointI Current() const { return m_current; }

private:
    const SArea& m_area;
    SArea_TmpObjs& m_list;
    // Where the needle stands after the last appended object. The constructor sets it to the
    // area's first point.
    PointI m_current;
    bool m_closed;
    const AppliqueVodData& m_applique;
    // Used only when control points are fitted to offset fabric outlines.
    int32_t m_precision;
};

} // namespace

// Returns the vector from the first point to the next one that differs from it, skipping
// duplicates. The final point is not considered, as it repeats the first in a closed contour. For
// (0,0), (0,0), (30,40), (0,0) the result is (30,40), while fewer than three points give (0,0),
// which means no direction.
SizeI DirectionOfRun(const PointI* points, uint32_t count)
{
    for (uint32_t i = 2; i < count; ++i)
        if (!(points[i - 1] == points[0]))
            return {points[i - 1].x - points[0].x, points[i - 1].y - points[0].y};
    return {0, 0};
}

void SArea_TmpObjs::push_back(std::unique_ptr<MyObject> object, SizeI direction, Objs::T kind)
{
    objs.push_back({std::move(object), kind, direction});
}

// An index past the end is clamped, so inserting at 9 into a list of four appends the object.
void SArea_TmpObjs::insertAt(size_t index, std::unique_ptr<MyObject> object, SizeI direction, Objs::T kind)
{
    objs.insert(objs.begin() + std::ptrdiff_t(std::min(index, objs.size())), Objs{std::move(object), kind, direction});
}

void SArea_TmpObjs::InitializeTmpObjs(const SArea& area, SArea_TmpObjs& list, const AppliqueVodData& applique,
                                      const CEmbThread* recentThread, int32_t precision)
{
    const PointI* first = area.GetFirstPoint(nullptr);
    const PointI* last = area.GetLastPoint(nullptr);
    if (!first || !last)
        return;
    // Kept by value, so the final jump does not depend on the pointer while the list is cleared
    // and refilled.
    const PointI areaLast = *last;
    list.objs.clear();
    Builder b(area, list, *first, applique, precision);
    // Later objects are sewn on top of earlier ones, so the appliqué has to come first and the
    // border last. Each call also starts from the needle position left by the one before.
    b.Applique();
    b.Fill();
    b.Border(recentThread);
    // Ends the area at its own last point, so the jumps lead there wherever the last primitive
    // finished.
    b.Jump(areaLast, Objs::Border);
    // Ties belong next to jumps, stops and colour changes. With jumps on, fill, jump, border, jump
    // becomes fill, tie, jump, tie, border, tie, jump.
    if (list.addJumps) {
        AddPreTies(list);
        AddPostTies(list);
    }
}

// Sorts a direction into eight sectors of 45 degrees, each centred on a multiple of 45 degrees and
// including its upper bound. (10,0) has angle 0 and falls in sector 3, (0,10) in sector 5.
int32_t SArea_TmpObjs::QuadrantTest(SizeI d)
{
    static const double kPi = std::acos(-1.0);
    static const double kBounds[7] = {-5 * kPi / 8, -3 * kPi / 8, -kPi / 8, kPi / 8, 3 * kPi / 8, 5 * kPi / 8,
                                      7 * kPi / 8};
    const double a = std::atan2(double(d.height), double(d.width));
    // Sector 7 lies across the jump of atan2 from pi to -pi, so it is caught here from below and
    // by the final return from above. (-10,0) and (-10,-1) both land in it.
    if (a <= -7 * kPi / 8)
        return 7;
    for (int32_t s = 0; s < 7; ++s)
        if (a <= kBounds[s])
            return s;
    return 7;
}

namespace {

int32_t TieForDirection(SizeI d)
{
    static const int32_t kTies[8] = {5, 3, 6, 2, 8, 4, 7, 1};
    // Without this test atan2(0,0) gives 0 and an object without a direction would get the tie of
    // sector 3. As it is, (0,0) gives 0 and (10,0) gives kTies[3], which is 2.
    if (d.width == 0 && d.height == 0)
        return 0;
    return kTies[SArea_TmpObjs::QuadrantTest(d)];
}

// Rebuilt in one pass: inserting into the list one tie at a time is quadratic.
template <class TieBefore>
void AddTies(SArea_TmpObjs& list, TieBefore tieBefore)
{
    // All ties are decided while the list is still whole. The callbacks look at the previous
    // entry, whose object would already be null if entries were moved out in the same loop.
    std::vector<std::unique_ptr<MyObject>> ties(list.objs.size());
    for (size_t i = 0; i < list.objs.size(); ++i)
        ties[i] = tieBefore(list, i);
    std::vector<SArea_TmpObjs::Objs> out;
    // There is at most one tie per entry, so twice the size avoids any reallocation.
    out.reserve(list.objs.size() * 2);
    for (size_t i = 0; i < list.objs.size(); ++i) {
        if (ties[i])
            out.push_back({std::move(ties[i]), SArea_TmpObjs::Objs::Tie, SizeI{0, 0}});
        out.push_back(std::move(list.objs[i]));
    }
    list.objs = std::move(out);
}

} // namespace

// Finds the object by address, not by content. The result is 0 both for an object outside the list
// and for one without a direction.
int32_t SArea_TmpObjs::GetTieForDirection(const MyObject* object) const
{
    for (const auto& e : objs)
        if (e.object.get() == object)
            return TieForDirection(e.direction);
    return 0;
}

// Secures the thread before sewing is interrupted. A tie goes in front of a connector that follows
// a sewn object, so several connectors in a row get one tie, before the first.
void SArea_TmpObjs::AddPreTies(SArea_TmpObjs& list)
{
    AddTies(list, [](const SArea_TmpObjs& l, size_t i) -> std::unique_ptr<MyObject> {
        if (i == 0 || !IsConnector(*l.objs[i].object) || IsConnector(*l.objs[i - 1].object))
            return nullptr;
        const PointI* p = l.objs[i].object->GetFirstPoint(nullptr);
        return p ? std::make_unique<STieStitch>(*p, 9u) : nullptr;
    });
}

// Secures the thread when sewing resumes. The tie sits at the first point of the object after a
// connector, and its type follows that object's direction, so an object without one gets type 0.
void SArea_TmpObjs::AddPostTies(SArea_TmpObjs& list)
{
    AddTies(list, [](const SArea_TmpObjs& l, size_t i) -> std::unique_ptr<MyObject> {
        // The last entry is never examined.
        if (i == 0 || i + 1 >= l.objs.size() || IsConnector(*l.objs[i].object) ||
            !IsConnector(*l.objs[i - 1].object))
            return nullptr;
        const PointI* p = l.objs[i].object->GetFirstPoint(nullptr);
        return p ? std::make_unique<STieStitch>(*p, uint32_t(TieForDirection(l.objs[i].direction))) : nullptr;
    });
}

std::vector<std::unique_ptr<MyObject>> SArea::BreakApart(const CEmbThread& thread, bool toComposite, bool addJumps,
                                                          int32_t precision) const
{
    SArea_TmpObjs list;
    list.addJumps = addJumps;
    // The thread is always passed, so an area with its own line colour gets its colour changes
    // here.
    SArea_TmpObjs::InitializeTmpObjs(*this, list, Applique(), &thread, precision);
    std::vector<std::unique_ptr<MyObject>> out;
    for (auto& e : list.objs) {
        // A null result means the type has no composite form, and the primitive is then handed out
        // as it is. Appliqué steps are converted without the emboss lines.
        if (toComposite)
            if (auto c = ConvertToCompositeType(*e.object, e.kind == SArea_TmpObjs::Objs::ApplqueStep
                                                               ? nullptr
                                                               : GetSelfEmboss()))
                e.object = std::move(c);
        out.push_back(std::move(e.object));
    }
    return out;
}

void SArea::CreateStitches(ICreateStitchesContext& ctx) const
{
    SetDirty(false);
    // The ranges run parallel to the temporary list, one entry per primitive, so both are rebuilt
    // together.
    m_ranges.clear();
    auto buffer = GetStitchBuffer();
    buffer->Clear();
    ctx.PushCurrentObject(this);
    struct Pop {
        ICreateStitchesContext& c;
        ~Pop() { c.PopCurrentObject(); }
    } pop{ctx};
    // No jumps also means no ties, since InitializeTmpObjs adds them only together with jumps.
    m_tmp->addJumps = false;
    CEmbThread recent;
    const bool haveRecent = ctx.GetRecentColours(1, &recent) == 1;
    SArea_TmpObjs::InitializeTmpObjs(*this, *m_tmp, Applique(), haveRecent ? &recent : nullptr, 1);
    // The scope object has to stay alive through the loop below, because the primitives are
    // stitched under its setting.
    auto scope = MakeAreaDivivirionScope(ctx, closeStitchingLines ? ECreateStitchesDivivirion::CloseStitchingLines
                                                                  : ECreateStitchesDivivirion::Connected);
    const SelfEmboss* emboss = GetSelfEmboss();
    int32_t total = 0;
    for (const auto& e : m_tmp->objs) {
        const MyObject& o = *e.object;
        auto own = o.GetStitchBuffer();
        ctx.PushCurrentObject(&o);
        o.CreateStitches(ctx);
        // The buffer is read again for each emboss line, so every line starts from what the buffer
        // holds after the one before. This happens while the primitive is still the current
        // object.
        if (emboss)
            for (const MyObjPtsWithCorners& line : emboss->lines) {
                // The primitive's own stitches: the context's recent window is capped
                // and would lose stitches of a large primitive.
                std::vector<CEmbStitch> stitches;
                std::vector<CEmbThread> colours;
                TakeStitchesAndColours(*own, stitches, colours);
                std::vector<int32_t> types(line.types.size());
                std::transform(line.types.begin(), line.types.end(), types.begin(),
                               [](ECurvePointType t) { return int32_t(t); });
                CStitchManager::Emboss(ctx, line.points.empty() ? nullptr : line.points.data(),
                                       types.empty() ? nullptr : types.data(), uint32_t(line.points.size()),
                                       std::move(stitches), std::move(colours));
            }
        ctx.PopCurrentObject();
        buffer->Add(*own);
        // Counted after embossing, so the range covers the stitches that really went into the
        // area's buffer.
        const int32_t n = int32_t(own->GetStitches(nullptr, 0x40000000));
        const PointI* first = o.GetFirstPoint(nullptr);
        // Ranges are half-open and adjoining. Primitives with 120 and 80 stitches give 0 to 120
        // and 120 to 200, and one without stitches has first equal to end. The flag tells a
        // missing first point from a real one at (0,0).
        m_ranges.push_back({total, total + n, first ? 1 : 0, first ? *first : PointI{0, 0}});
        total += n;
    }
}

} // namespace ShapeListObjects
