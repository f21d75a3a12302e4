/*
 * Turns a drawing of paths into a list of embroidery shapes, by one of two routes. Both clone the
 * drawing and scale the clone, so the caller's tree stays as it was. The design route collects the
 * paths, rounds their curves to integer nodes with handles, and appends one area of fill and
 * outline per converted path, preceded by a colour stitch where the thread changes. The growing
 * list is the state shared between paths: its length and last colour decide what the next path
 * adds. The express route checks the extent and passes the scaled drawing on with a margin around
 * it.
 */
#include "Brushwise/Export/ConvertDesignObjects.h"

#include "Brushwise/Draw/Drawing/Export.h"
#include "Brushwise/Export/ExpressEmbroidery.h"
#include "Brushwise/Draw/PathClosing.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Databases/ThreadLookup.h"
#include "Fundamentals/Optional.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "Qh4Values/EmbThread.h"

#include <cmath>
#include <cstring>

namespace QorSoftware::Brushwise {

using CommonTypes::PointI;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ECurvePointType;

namespace {

constexpr std::int32_t kAreaFillDensity = 2;
constexpr std::uint32_t kAreaFillPattern = 3;
constexpr std::uint32_t kAreaFillUnderlay = 1;
constexpr std::uint32_t kOutlineStitchLength = 20;
constexpr std::uint32_t kOutlineSatinDensity = 4;
constexpr float kRunningUpToMillimetres = 1.05f;
constexpr float kTripleUpToMillimetres = 2.05f;
constexpr float kMinimumExpressExtent = 0.01f;
constexpr float kExpressAreaMargin = 20.0f;

// A negative factor is accepted and mirrors the drawing. Zero would flatten all points onto a
// line, and NaN or infinity would spread into every coordinate.
bool UsableScale(float s)
{
    return std::isfinite(s) && s != 0.0f;
}

// The clone of the drawing in design units; null for unusable factors.
std::unique_ptr<CNode> ScaledDrawing(const CNode& node, const ConvertDesignObjectParams& params)
{
    if (!UsableScale(params.scaleX) || !UsableScale(params.scaleY))
        return nullptr;
    std::unique_ptr<CNode> clone = node.Clone();
    // The factors are baked into the path points only. Line widths keep their values, so the
    // stitch type chosen from a width does not depend on the scale.
    Scale(*clone, false, params.scaleX, params.scaleY);
    return clone;
}

// Has to hold before coordinates are turned into integers. NaN and infinity fail as well as values
// beyond the limit.
bool WithinDesignRange(const CommonTypes::PointF& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= DrawingConversion::kDrawingCoordinateLimit &&
           std::fabs(p.y) <= DrawingConversion::kDrawingCoordinateLimit;
}

// The curves of a path kind the conversion takes, in document coordinates; empty when
// a point lies beyond the design range (the path is skipped whole).
optional<std::vector<DrawingConversion::CurveData>> DocumentCurvesOf(const CPathBase& path)
{
    std::vector<DrawingConversion::CurveData> curves;
    // Other path kinds give an empty list rather than nullopt; AddPathArea skips the path in both
    // cases.
    if (!dynamic_cast<const CQorBezierPath*>(&path) && !dynamic_cast<const CQorCurvePath*>(&path))
        return curves;
    const Maths::CMatrix3x3 ctm = path.GetCTM();
    for (std::size_t c = 0; c < path.GetCurveCount(); ++c) {
        CurveSections sections = path.BreakupCurveAtIndex(c);
        for (CurveSection& section : sections)
            for (CommonTypes::PointF& p : section.first) {
                p = ctm.Transform(p);
                if (!WithinDesignRange(p))
                    return nullopt;
            }
        DrawingConversion::CurveData data = DrawingConversion::GetQorBezierDataOfCurveSection(sections);
        // A curve without a usable section is dropped here, so the first entry of the result,
        // which becomes the outline, always has points.
        if (!data.first.empty())
            curves.push_back(std::move(data));
    }
    return curves;
}

// The first curve becomes the outline and each later one a hole. The list must not be empty.
std::unique_ptr<ShapeListObjects::SFillStitch> MakeAreaFill(const std::vector<DrawingConversion::CurveData>& curves,
                                                            Color fillColour)
{
    const DrawingConversion::CurveData& outline = curves.front();
    const auto count = static_cast<std::int32_t>(outline.first.size());
    auto fill = std::make_unique<ShapeListObjects::SFillStitch>();
    fill->SetFillPoints(outline.first.data(), outline.second.data(), count);
    const CommonTypes::RectI box = Maths::GetBoundingRectangle(outline.first.data(), count);
    fill->tileBitmapPoint = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    fill->SetSingleDensity(kAreaFillDensity);
    fill->pattern = kAreaFillPattern;
    fill->underlay = kAreaFillUnderlay;
    // The angle follows from the colour, so differently coloured areas tend to be stitched in
    // different directions. Pure red gives 255 * 15 >> 5 = 119, and white, with the largest sum of
    // 765, gives 358.
    const std::uint32_t rgbSum = ((fillColour >> 16) & 0xFF) + ((fillColour >> 8) & 0xFF) + (fillColour & 0xFF);
    fill->angle = static_cast<std::int32_t>((rgbSum * 15) >> 5);
    // Points come as handle, node, handle, so index 1 is the first node and count - 2 the last;
    // indices 0 and count - 1 are handles.
    fill->SetStartIndex(1, ShapeListObjects::ESetIndexFailure::Accept);
    fill->SetEndIndex(count - 2, ShapeListObjects::ESetIndexFailure::Accept);
    for (std::size_t h = 1; h < curves.size(); ++h)
        fill->ModifyPointGroup(ShapeListObjects::StrPointIx("hole"), curves[h].first.data(), curves[h].second.data(),
                               static_cast<std::int32_t>(curves[h].first.size()),
                               ShapeListObjects::EModifyPointGroupOperation::Add);
    return fill;
}

bool UsableLineWidth(float w)
{
    return std::isfinite(w) && w > 0.0f && w <= DrawingConversion::kMaxConvertedLineWidth;
}

// Running up to 1.05 mm, triple up to 2.05 mm, satin of the width beyond; no points.
std::unique_ptr<ShapeListObjects::MyObject> MakeAreaLine(float w)
{
    // Widths are in tenths of a millimetre: 15 is 1.5 mm and gives a triple stitch, 25 gives a
    // satin line. An unusable width counts as 0 and yields a running stitch, which AddPathArea
    // then marks as not used.
    const float millimetres = UsableLineWidth(w) ? w / 10.0f : 0.0f;
    if (millimetres <= kRunningUpToMillimetres) {
        auto line = std::make_unique<ShapeListObjects::SRunningStitch>();
        line->stitchLength = kOutlineStitchLength;
        return line;
    }
    if (millimetres <= kTripleUpToMillimetres) {
        auto line = std::make_unique<ShapeListObjects::STripleStitch>();
        line->stitchLength = kOutlineStitchLength;
        return line;
    }
    auto line = std::make_unique<ShapeListObjects::SSatinLine>();
    line->width = static_cast<std::uint32_t>(Maths::RoundHalfAwayFromZeroSingle(w));
    line->density = kOutlineSatinDensity;
    line->underlay = true;
    return line;
}

// 0xAARRGGBB as 0xBBGGRRAA.
std::uint32_t ReversedBytes(Color c)
{
    // For example 0xFF102030 becomes 0x302010FF.
    return (c >> 24) | ((c >> 8) & 0xFF00u) | ((c << 8) & 0xFF0000u) | (c << 24);
}

// Only manufacturer and code decide, compared over the full arrays, so bytes behind a terminator
// count too.
bool SameThread(const ColourData& a, const ColourData& b)
{
    return std::memcmp(a.manufacturer, b.manufacturer, sizeof a.manufacturer) == 0 &&
           std::memcmp(a.code, b.code, sizeof a.code) == 0;
}

bool IsColourChange(const ShapeListObjects::MyObjectWrapper* entry)
{
    return entry && entry->object && entry->object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch;
}

// Appends one path as an area, with a colour stitch before it when its thread differs from the
// list's last one. A path without usable curves, or with a point out of range, leaves the list
// untouched.
void AddPathArea(CShapeList& list, const CPathBase& path, Data::IThreadLookup* lookup)
{
    const optional<std::vector<DrawingConversion::CurveData>> curves = DocumentCurvesOf(path);
    if (!curves || curves->empty())
        return;
    std::unique_ptr<ShapeListObjects::SFillStitch> fill = MakeAreaFill(*curves, path.fill.color);
    std::unique_ptr<ShapeListObjects::MyObject> line = MakeAreaLine(path.line.width);
    const PointI* first = fill->GetFirstPoint(nullptr);
    const PointI firstPoint = first ? *first : curves->front().first.front();

    // A size of 1 means that only the opening colour stitch is there, made at (0, 0). It is moved
    // to the start of the first path that converts, even if earlier paths were skipped.
    if (list.size() == 1) {
        const ShapeListObjects::CurvePointType corner{ECurvePointType::CornerPoint, {}};
        for (const char* group : {"single.0", "outline.0"})
            list.entries().front()->object->SetPoint(ShapeListObjects::StrPointIx(group), &firstPoint, corner,
                                                     ShapeListObjects::EnumPointParameters());
    }

    // A fill needs a closed path. Colour 0 means no colour, whereas opaque black, 0xFF000000, is
    // still stitched.
    const bool fillUsed = path.fill.kind != 0 && isClosedPath(path) && path.fill.color != 0;
    const bool lineUsed = path.line.color != 0 && path.line.enabled && UsableLineWidth(path.line.width);
    const std::int32_t outlineCount = static_cast<std::int32_t>(curves->front().first.size());
    auto area = std::make_unique<ShapeListObjects::SArea>(std::move(fill), fillUsed, std::move(line), lineUsed);
    // False only when the line is used without a fill, so that an open outline is not closed.
    area->closeStitchingLines = fillUsed || !lineUsed;

    Qh4::CEmbThread currentThread;
    ColourData current;
    if (list.GetLastColour(currentThread))
        current = Qh4::ConvertEmbThreadToColourData(currentThread);
    // New colours are looked up in the thread range of the list's last colour, so the range
    // carries over from path to path.
    const std::string& range = currentThread.manufacturerName;
    ColourData next = current;
    // The fill decides the thread of the area. A line of another colour is stored inside the area
    // instead of getting a colour stitch of its own; with no fill, the line decides.
    if (fillUsed) {
        next = DrawingConversion::FindMatchingColour(ReversedBytes(path.fill.color), range, lookup);
        if (lineUsed && path.line.color != path.fill.color) {
            area->hasColourForLine = true;
            area->SetColourForLine(DrawingConversion::FindMatchingColour(ReversedBytes(path.line.color), range, lookup));
        }
    } else if (lineUsed) {
        next = DrawingConversion::FindMatchingColour(ReversedBytes(path.line.color), range, lookup);
    }
    // With neither fill nor line in use, next still equals current and no colour stitch is added.
    if (!SameThread(next, current)) {
        ShapeListObjects::MyObjectWrapper* last = list.empty() ? nullptr : list.entries().back().get();
        // A colour stitch with nothing after it is recoloured, since a second one would leave the
        // first without any stitches. This is how the opening colour gives way to that of the
        // first path.
        if (IsColourChange(last))
            static_cast<ShapeListObjects::SColourStitch&>(*last->object).SetColourData(next);
        else
            list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
                std::make_unique<ShapeListObjects::SColourStitch>(firstPoint, next)));
    }
    // Without a fill the area ends at the last node of the outline, which sits just before the
    // trailing handle.
    if (!fillUsed)
        area->SetEndIndex(outlineCount - 2);
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::move(area)));
}

} // namespace

namespace DrawingConversion {

// The pointers are borrowed from the tree, which must outlive them. Their order is that of the
// tree walk, and it becomes the order of the areas.
std::vector<const CPathBase*> GrabPaths(const CNode& node)
{
    std::vector<const CPathBase*> paths;
    for (const CNode& n : NodeRangeC(node))
        if (n.IsPathNode())
            if (const auto* path = dynamic_cast<const CPathBase*>(&n))
                paths.push_back(path);
    return paths;
}

namespace {

PointI RoundedDrawingPoint(const CommonTypes::PointF& p)
{
    return {Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)};
}

// Classifies node b by its handles a and c. With a = (0, 0) and b = (10, 0), c = (20, 0) is
// symmetric, (15, 0) smooth and (10, 5) a corner. A handle lying on its node gives a corner.
ECurvePointType NodeTypeBetween(const PointI& a, const PointI& b, const PointI& c)
{
    if (a == b || c == b)
        return ECurvePointType::BezierCorner;
    // Tested before smooth, because symmetric handles also pass the collinearity test below.
    if (c.x - b.x == b.x - a.x && c.y - b.y == b.y - a.y)
        return ECurvePointType::BezierSymmetric;
    // The products are formed in 64 bits, as two coordinate differences multiplied can exceed 32.
    if (std::int64_t(c.y - b.y) * (b.x - a.x) == std::int64_t(c.x - b.x) * (b.y - a.y))
        return ECurvePointType::BezierSmooth;
    return ECurvePointType::BezierCorner;
}

} // namespace

// Builds handle, node, handle triples from cubic sections, 3n + 3 points for n sections. One open
// section P0 P1 P2 P3 becomes P0 P0 P1, P2 P3 P3. The end of a section is stored only for the last
// one, since the start of the next stands for it.
CurveData GetQorBezierDataOfCurveSection(const CurveSections& sections)
{
    std::vector<std::vector<PointI>> rounded;
    for (const CurveSection& section : sections) {
        if (section.first.size() != 4)
            continue;
        std::vector<PointI>& r = rounded.emplace_back();
        for (const CommonTypes::PointF& p : section.first)
            r.push_back(RoundedDrawingPoint(p));
    }
    CurveData data;
    if (rounded.empty())
        return data;
    const PointI f = rounded.front()[0];
    const PointI l = rounded.back()[3];
    // Compared after rounding, so ends at 10.1 and 10.3 count as meeting.
    const bool closed = f == l;
    std::vector<PointI>& points = data.first;
    points.reserve(3 * rounded.size() + 3);
    // In a closed curve the seam node appears first and last, and each copy gets the handles of
    // both neighbouring sections, so both receive the same type. In an open curve the outer
    // handles lie on the end nodes, which makes these corners.
    points.push_back(closed ? rounded.back()[2] : f);
    for (const std::vector<PointI>& r : rounded)
        points.insert(points.end(), r.begin(), r.begin() + 3);
    points.push_back(l);
    points.push_back(closed ? rounded.front()[1] : l);
    std::vector<ECurvePointType>& types = data.second;
    types.reserve(points.size());
    for (std::size_t k = 0; k + 2 < points.size(); k += 3) {
        types.push_back(ECurvePointType::BezierHandle);
        types.push_back(NodeTypeBetween(points[k], points[k + 1], points[k + 2]));
        types.push_back(ECurvePointType::BezierHandle);
    }
    return data;
}

// The colour arrives as 0xBBGGRRAA, so red sits in bits 8 to 15: 0x302010FF is red 0x10, green
// 0x20, blue 0x30.
ColourData FindMatchingColour(std::uint32_t reversedArgb, const std::string& rangeName, Data::IThreadLookup* lookup)
{
    const auto red = static_cast<std::uint8_t>(reversedArgb >> 8);
    const auto green = static_cast<std::uint8_t>(reversedArgb >> 16);
    const auto blue = static_cast<std::uint8_t>(reversedArgb >> 24);
    Qh4::CEmbThread thread;
    if (lookup && lookup->GetNearestThread(red, green, blue, rangeName, thread))
        return Qh4::ConvertEmbThreadToColourData(thread);
    // Reached without a lookup or when it finds no thread; the shift drops alpha and leaves
    // 0xBBGGRR.
    return Qh4::ConvertEmbThreadToColourData(GetNearestOldColour(reversedArgb >> 8, SulkyRayon));
}

} // namespace DrawingConversion

// Null for unusable factors or a drawing without paths. If paths exist but none converts, the list
// holds just the opening colour stitch.
std::unique_ptr<CShapeList> MakeDesignObjectsFromDrawing(const CNode& node, const ConvertDesignObjectParams& params)
{
    const std::unique_ptr<CNode> drawing = ScaledDrawing(node, params);
    if (!drawing)
        return nullptr;
    const std::vector<const CPathBase*> paths = DrawingConversion::GrabPaths(*drawing);
    if (paths.empty())
        return nullptr;
    auto list = std::make_unique<CShapeList>();
    // AddPathArea relies on this entry: it supplies the first thread range and marks the list as
    // having no area yet.
    list->push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SColourStitch>(PointI{0, 0}, Qh4::MakeSoldierBlue())));
    // One lookup for the whole drawing: it caches the ranges it has read.
    const std::unique_ptr<Data::IThreadLookup> lookup = Data::MakeThreadLookupForPlatform();
    for (const CPathBase* path : paths)
        AddPathArea(*list, *path, lookup.get());
    return list;
}

std::unique_ptr<CShapeList> MakeExpressEmbroideryObjectsFromDrawing(const CNode& node,
                                                                   const ConvertDesignObjectParams& params)
{
    const std::unique_ptr<CNode> drawing = ScaledDrawing(node, params);
    if (!drawing)
        return nullptr;
    const CommonTypes::RectF box = GetBBoxRecurse(*drawing, true, Maths::CMatrix3x3::Identity());
    // Written as a negated comparison so that a NaN extent is refused too.
    if (!(box.width >= kMinimumExpressExtent && box.height >= kMinimumExpressExtent))
        return nullptr;
    const CommonTypes::PointF low{box.left - kExpressAreaMargin, box.top - kExpressAreaMargin};
    const CommonTypes::PointF high{box.left + box.width + kExpressAreaMargin, box.top + box.height + kExpressAreaMargin};
    // Checked before the casts below, because converting a float outside the integer's range is
    // undefined. The casts cut towards zero, so -7.5 becomes -7, a loss of less than one unit out
    // of the margin of 20.
    if (!WithinDesignRange(low) || !WithinDesignRange(high))
        return nullptr;
    ExpressEmbroideryParams express;
    express.drawingArea = CommonTypes::RectI{static_cast<std::int32_t>(low.x), static_cast<std::int32_t>(low.y),
                                             static_cast<std::int32_t>(high.x), static_cast<std::int32_t>(high.y)};
    express.underlayAreaThreadColour = params.expressOption;
    return std::move(MakeExpressEmbroideryFromDrawing(*drawing, express).shapes);
}

} // namespace QorSoftware::Brushwise
