/*
 * Turns an image area into stitch objects: fills, underlay, outline lines, traced runs and satin.
 * Most creators take the pixel border from a tracer, reduce it to control points, shift these by
 * areaOffset and append the finished object to the shape list. Start and end points arrive
 * relative to the area, like the border pixels, so they must be shifted too before they are
 * compared with finished points. The offset therefore has to be set before ExtractCanObjects runs.
 * An area without a usable border adds nothing to the list.
 */
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/LinePrimitives.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PolygonMeasures.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace StitchCreatorClasses {

using QorSoftware::Maths::ReduceControlPointsPrecision;
using ShapeListObjects::PointTypeView;

namespace {

// A traced outline whose end lies closer than this to its start (and not on it) is closed.
constexpr double kLeastCloseGap = 0.01;
constexpr double kMostCloseGap = 2.0;
// The best outline point weighs at most this many neighbours on each side.
constexpr int kMostBestPointReach = 10;

ReduceControlPointsPrecision Precision(const CITCParameters& p)
{
    return static_cast<ReduceControlPointsPrecision>(p.curvePrecision);
}

PointI Add(PointI a, PointI b) { return {a.x + b.x, a.y + b.y}; }

// Returns a copy, so callers can rotate or collect the points without touching the tracer's
// buffer. A null or empty border gives an empty vector.
std::vector<PointI> BorderPoints(const CBorderTracer::BorderInfo& border)
{
    if (border.points == nullptr || border.numPoints <= 0)
        return {};
    return std::vector<PointI>(border.points, border.points + border.numPoints);
}

void Shift(std::vector<PointI>& points, PointI by)
{
    for (PointI& p : points)
        p = Add(p, by);
}

// The middle of the bounding rectangle in whole units, used to anchor a fill's pattern tile.
// Callers make sure the points are not empty.
PointI BoundsCentre(const std::vector<PointI>& points)
{
    const auto r = QorSoftware::Maths::GetBoundingRectangle(points.data(), int(points.size()));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Curve-fitted, shifted and closed, without forced points.
void FitHole(const std::vector<PointI>& pixels, const CITCParameters& p, PointI offset, std::vector<PointI>& points,
             std::vector<int>& types)
{
    // The caller reuses both vectors from hole to hole, so the previous hole has to be emptied out
    // first.
    points.clear();
    types.clear();
    QorSoftware::Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), points, types, Precision(p),
                                                      nullptr);
    Shift(points, offset);
    CloseNearlyClosed(points);
}

// Finds for each key the nearest pixel, whose index the point reduction is then told to keep. The
// result is sorted and without repeats, since start and end may share a pixel: nearest pixels 40
// and 12 give {12, 40}, and 12 twice gives {12}. An empty outline gives no indices.
std::vector<uint64_t> ForcedIndices(const std::vector<PointI>& pixels, const PointI* keys, int keyCount)
{
    std::vector<uint64_t> forced;
    for (int k = 0; k < keyCount; ++k) {
        const int index = GetPositionOnPolygon(pixels.data(), int(pixels.size()), keys[k]);
        if (index >= 0)
            forced.push_back(uint64_t(index));
    }
    std::sort(forced.begin(), forced.end());
    forced.erase(std::unique(forced.begin(), forced.end()), forced.end());
    return forced;
}

} // namespace

// ---- fill -------------------------------------------------------------------------

void CFillCreator::SetupFromBitmap(const CImageArea& area)
{
    // The satin-like fill pattern of a fresh outline-to-satin parameter record.
    static const int nFillSatinlikePattern = QorSoftware::COutlineToSatin::CParameters{}.satinLikeFillPattern;
    areaOffset = area.offset;
    // Only background areas change their pattern; other areas keep the one from the parameters.
    if (area.flags & CImageArea::kBackground)
        parameters.fillPattern = nFillSatinlikePattern;
}

void CFillCreator::SetFillAngleFromColour(uint32_t colour)
{
    // The three colour channels add up to 0 to 765, which the scaling maps to 0 to 358, so the
    // angle stays below a full turn. Black gives 0, a sum of 384 gives 180 and white 358. The top
    // byte is ignored and the channel order makes no difference.
    const int sum = int(colour & 0xFF) + int((colour >> 8) & 0xFF) + int((colour >> 16) & 0xFF);
    fillAngle = (sum * 15) >> 5;
}

void CFillCreator::ExtractCanObjects(ShapeListObjects::CShapeList& list, bool, bool, bool, PointI start, PointI end,
                                     Errors&)
{
    if (!borderTracer)
        return;
    const CBorderTracer::BorderInfo* border = borderTracer->GetBorderPoints();
    if (border == nullptr || border->numPoints <= 0)
        return;
    // Start and end are forced through the reduction as control points. Without this the outline
    // could lose them, and the stitching would begin or stop at some other point nearby.
    const PointI keys[2] = {start, end};
    PrepareOutlinePoints(outlinePoints, pointTypes, Precision(parameters), border,
                         SizeI{areaOffset.x, areaOffset.y}, keys, 2);
    if (outlinePoints.empty())
        return;
    const int n = int(outlinePoints.size());
    // The positions are searched again because the reduction has renumbered the points. The
    // outline is already shifted by areaOffset, so the keys have to be shifted as well. It isn't
    // empty here, so neither index can be -1.
    const int startIndex = GetPositionOnPolygon(outlinePoints.data(), n, Add(start, areaOffset));
    const int endIndex = GetPositionOnPolygon(outlinePoints.data(), n, Add(end, areaOffset));

    auto fill = std::make_unique<ShapeListObjects::SFillStitch>();
    fill->SetFillPoints(outlinePoints.data(), PointTypeView(pointTypes.data()), n);
    fill->tileBitmapPoint = BoundsCentre(outlinePoints);
    fill->pattern = uint32_t(parameters.fillPattern);
    fill->compensation = uint32_t(parameters.fillCompensation);
    fill->angle = fillAngle;
    fill->SetSingleDensity(parameters.fillDensity);
    fill->SetStartIndex(startIndex, ShapeListObjects::ESetIndexFailure::Accept);
    fill->SetEndIndex(endIndex, ShapeListObjects::ESetIndexFailure::Accept);
    fill->underlay = parameters.fillUnderlay;

    // GetFirstHole serves only as the test before the loop; the outlines themselves come from
    // GetNextHole.
    if (borderTracer->GetFirstHole()) {
        std::vector<PointI> points;
        std::vector<int> types;
        while (const CBorderTracer::BorderInfo* hole = borderTracer->GetNextHole()) {
            FitHole(BorderPoints(*hole), parameters, areaOffset, points, types);
            // A hole that reduces to nothing or is refused ends the loop. The fill keeps the holes
            // it has taken so far and is still added to the list.
            if (points.empty() ||
                !fill->AddHole(points.data(), PointTypeView(types.data()), int32_t(points.size()),
                               ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle))
                break;
        }
    }
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(fill)));
}

// ---- underlay ---------------------------------------------------------------------

void CUnderlayCreator::ExtractCanObjects(ShapeListObjects::CShapeList& list, bool, bool, bool, PointI start,
                                         PointI end, Errors&)
{
    // Mode 0 switches underlay fills off. Other modes aren't told apart here; the layers depend on
    // firstAngle and secondAngle.
    if (parameters.underlayMode == 0 || !borderTracer)
        return;
    const CBorderTracer::BorderInfo* border = borderTracer->GetBorderPoints();
    if (border == nullptr || border->numPoints <= 0)
        return;
    // The outline goes in first and the holes after it, so that they are offset together as one
    // shape.
    QorSoftware::Maths::OffsetShape rings{BorderPoints(*border)};
    if (borderTracer->GetFirstHole())
        while (const CBorderTracer::BorderInfo* hole = borderTracer->GetNextHole())
            rings.push_back(BorderPoints(*hole));
    QorSoftware::Maths::OffsetGroups shapes;
    // The negative distance draws the shape in by kInset, which keeps the underlay inside the edge
    // of the covering fill. A narrow neck can close and split one outline into several shapes, so
    // each resulting shape gets its own fills below.
    QorSoftware::Maths::OffsetPolygon(rings, -kInset, QorSoftware::Maths::JoinRound, shapes, false);
    // Filtering comes after the inset because shrinking is what leaves tiny remnants.
    QorSoftware::Maths::FilterOutTinyOutlineOrHole(shapes, kLeastPieceArea);

    for (const auto& shape : shapes) {
        if (shape.empty() || shape.front().empty())
            continue;
        const std::vector<PointI>& ring = shape.front();
        const PointI keys[2] = {start, end};
        // Start and end are matched to each piece separately, so a piece far from them still gets
        // its own nearest points.
        const std::vector<uint64_t> forced = ForcedIndices(ring, keys, 2);
        std::vector<PointI> points;
        std::vector<int> types;
        QorSoftware::Maths::GetControlPointsFromPixelLine(ring.data(), int(ring.size()), points, types,
                                                          Precision(parameters), &forced);
        if (points.empty())
            continue;
        Shift(points, areaOffset);
        const int n = int(points.size());
        const int startIndex = GetPositionOnPolygon(points.data(), n, Add(start, areaOffset));
        const int endIndex = GetPositionOnPolygon(points.data(), n, Add(end, areaOffset));
        // Both layers share one outline and differ only in angle. They take the underlay density
        // rather than the fill density, and no compensation, so they don't widen beyond the inset
        // outline.
        const auto make = [&](int angle) {
            auto fill = std::make_unique<ShapeListObjects::SFillStitch>();
            fill->SetFillPoints(points.data(), PointTypeView(types.data()), n);
            fill->tileBitmapPoint = BoundsCentre(points);
            fill->pattern = uint32_t(parameters.fillPattern);
            fill->compensation = 0;
            fill->angle = angle;
            fill->SetSingleDensity(parameters.underlayDensity);
            return fill;
        };
        // A negative angle leaves that layer out; with both negative the piece adds nothing.
        std::unique_ptr<ShapeListObjects::SFillStitch> first = firstAngle >= 0 ? make(firstAngle) : nullptr;
        std::unique_ptr<ShapeListObjects::SFillStitch> second = secondAngle >= 0 ? make(secondAngle) : nullptr;

        std::vector<PointI> holePoints;
        std::vector<int> holeTypes;
        for (size_t h = 1; h < shape.size(); ++h) {
            holePoints.clear();
            holeTypes.clear();
            QorSoftware::Maths::GetControlPointsFromPixelLine(shape[h].data(), int(shape[h].size()), holePoints,
                                                              holeTypes, Precision(parameters), nullptr);
            Shift(holePoints, areaOffset);
            // A layer that refuses a hole is dropped altogether, so it can't stitch across an
            // opening it doesn't know about. The other layer is tested on its own and may survive.
            for (auto* object : {&first, &second})
                if (*object &&
                    !(*object)->AddHole(holePoints.data(), PointTypeView(holeTypes.data()),
                                        int32_t(holePoints.size()),
                                        ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle))
                    object->reset();
        }
        // The point where the first layer hands over to the second. With start 3 and end 17, the
        // first layer runs from 3 to 17 and the second starts and ends at 17. A second layer on
        // its own runs from 3 to 17, and so does a first layer on its own.
        const int mid = (!first && second) ? startIndex : endIndex;
        if (first) {
            first->SetStartIndex(startIndex, ShapeListObjects::ESetIndexFailure::Accept);
            first->SetEndIndex(mid, ShapeListObjects::ESetIndexFailure::Accept);
            // The layer is itself underlay, so it must not ask for more beneath it.
            first->underlay = 0;
            list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(first)));
        }
        if (second) {
            second->SetStartIndex(mid, ShapeListObjects::ESetIndexFailure::Accept);
            second->SetEndIndex(endIndex, ShapeListObjects::ESetIndexFailure::Accept);
            second->underlay = 0;
            list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(second)));
        }
    }
}

// ---- quick types ------------------------------------------------------------------

CQuickTypeCreator::CQuickTypeCreator(const CITCParameters& p, ObjectType type, CImageArea& area,
                                     std::unique_ptr<CBorderTracer> tracer)
    : CBaseCreator(p), objectType(type), borderTracer(std::move(tracer))
{
    areaOffset = area.offset;
    // The outline is built here rather than during extraction because the area needs its stitch
    // start right away. The tracer and the parameters are already in place, since the initializer
    // list has run.
    SetupOutlineData(type == QuickSatinLine);
    // The line goes round the shape and comes back, so start and end are the same point. It is
    // still relative to the area; without an outline it stays at its default value.
    area.stitchStart = firstOutlinePoint;
    area.stitchEnd = firstOutlinePoint;
}

void CQuickTypeCreator::SetupOutlineData(bool startAtBestPoint)
{
    // Clearing first means that a missing border leaves an empty outline, on which
    // ExtractCanObjects gives up.
    outlinePoints.clear();
    pointTypes.clear();
    firstOutlinePoint = {};
    const CBorderTracer::BorderInfo* border = borderTracer ? borderTracer->GetBorderPoints() : nullptr;
    if (border == nullptr || border->numPoints <= 0)
        return;
    std::vector<PointI> pixels = BorderPoints(*border);
    // The pixels are rotated before the reduction, so that the chosen point becomes the first
    // control point and the satin's join falls there. Rotating afterwards would mean turning the
    // point types along with the points.
    if (startAtBestPoint) {
        const PointI best = GetBestOutlinePoint(*border);
        const auto at = std::find(pixels.begin(), pixels.end(), best);
        if (at != pixels.end())
            std::rotate(pixels.begin(), at, pixels.end());
    }
    QorSoftware::Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), outlinePoints, pointTypes,
                                                      Precision(parameters), nullptr);
    // Closing comes before filtering. If the point before the last already equals the start,
    // closing creates a duplicate pair, which the filter then removes. The closing point itself
    // otherwise stays, because the filter compares only neighbours.
    CloseNearlyClosed(outlinePoints);
    FilterOutDuplicates(outlinePoints, pointTypes);
    if (!outlinePoints.empty())
        firstOutlinePoint = outlinePoints.front();
}

// Scores every border pixel by the values of its surroundings and returns the pixel with the
// lowest score. The border is treated as a ring, so pixels near its start also look at those near
// its end.
PointI CQuickTypeCreator::GetBestOutlinePoint(const CBorderTracer::BorderInfo& border)
{
    const int n = border.numPoints;
    if (n <= 0 || border.points == nullptr)
        return {};
    const PointI* p = border.points;
    std::vector<double> value(static_cast<size_t>(n));
    // Each value compares a pixel with those two steps before and after it. Adding 2 * n rather
    // than n keeps the index from going negative even for a border of one pixel, where 0 - 2 + 2
    // gives 0.
    for (int i = 0; i < n; ++i)
        value[size_t(i)] = QorSoftware::Maths::SignedDotProductSquared(p[(i - 2 + 2 * n) % n], p[i], p[(i + 2) % n]);
    // With at most a third of the border on each side, the window never wraps onto itself and
    // counts no pixel twice: 12 pixels give a reach of 4 and a window of 9, and 30 or more give 10
    // and 21.
    const int w = std::min(n / 3, kMostBestPointReach);
    int best = 0;
    double bestScore = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        double score = 0.0;
        for (int k = -w; k <= w; ++k) {
            // The influence falls with the square of the distance: the pixel itself counts fully,
            // its neighbours a quarter, the next ones a ninth and those ten steps away 1/121.
            const double weight = double(std::abs(k) + 1);
            score += value[size_t((n + i + k) % n)] / (weight * weight);
        }
        // On equal scores the earlier pixel wins.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return p[best];
}

void CQuickTypeCreator::ExtractCanObjects(ShapeListObjects::CShapeList& list, bool, bool, bool, PointI, PointI,
                                          Errors&)
{
    const CBorderTracer::BorderInfo* border = borderTracer ? borderTracer->GetBorderPoints() : nullptr;
    if (border == nullptr || border->numPoints <= 0 || outlinePoints.empty())
        return;
    // Shifting a copy leaves outlinePoints relative to the area, so a second extraction doesn't
    // add the offset twice.
    std::vector<PointI> points = outlinePoints;
    Shift(points, areaOffset);
    const PointTypeView view(pointTypes.data());
    const int32_t count = int32_t(points.size());
    std::unique_ptr<ShapeListObjects::MyObject> line;
    // Shared by the three running line kinds, which differ only in their class. The object is
    // marked dirty only if its stitch length really changes, and then moves into line.
    const auto running = [&](auto object) {
        ShapeListObjects::SetLinePointsImpl(*object, points.data(), view, count);
        if (object->stitchLength != uint32_t(parameters.runLength)) {
            object->stitchLength = uint32_t(parameters.runLength);
            object->SetDirty(true);
        }
        line = std::move(object);
    };
    switch (objectType) {
    case QuickSatinLine:
        line = std::make_unique<ShapeListObjects::SSatinLine>(points.data(), view, count,
                                                              uint32_t(parameters.satinWidth),
                                                              uint32_t(parameters.satinDensity));
        break;
    case QuickRunningLine:
        running(std::make_unique<ShapeListObjects::SRunningStitch>());
        break;
    case QuickDoubleLine:
        running(std::make_unique<ShapeListObjects::SDoubleStitch>());
        break;
    case QuickTripleLine:
        running(std::make_unique<ShapeListObjects::STripleStitch>());
        break;
    case QuickMotifLine: {
        auto motif = std::make_unique<ShapeListObjects::SMotifLine>(points.data(), view, count);
        motif->SetParameters(parameters.motifLine);
        line = std::move(motif);
        break;
    }
    default:
        return;
    }
    // The line is only a stepping stone: what goes into the list is the area made from it. If the
    // conversion gives nothing, or something other than an SArea, the cast yields null and no
    // object is added.
    std::unique_ptr<ShapeListObjects::MyObject> converted =
        line->ConvertObject(unsigned(ShapeListObjects::ObjectTypes::Area), 0);
    line.reset();
    auto* area = dynamic_cast<ShapeListObjects::SArea*>(converted.get());
    if (area == nullptr)
        return;
    // The appliqué prototype's properties are copied onto the area; without appliqué the method is
    // set to None explicitly, whatever the conversion left there.
    if (parameters.applique.enabled())
        area->CopyProperties(&parameters.applique.prototype());
    else
        area->appliqueMethod = ShapeListObjects::SArea::None;
    // Satin underlay is set after the conversion, on the line part of the finished area. Any value
    // other than 0 switches it on.
    if (objectType == QuickSatinLine)
        if (auto* satin = dynamic_cast<ShapeListObjects::SSatinLine*>(area->LinePart()))
            satin->underlay = parameters.satinUnderlay != 0;
    list.push_back(std::move(converted));
}

// ---- traced running lines and borders ---------------------------------------------

CBorderOrRunCreator::CBorderOrRunCreator(const CITCParameters& p, bool border, bool quad)
    : CBaseCreator(p), satinTrace(std::make_unique<QorSoftware::SatinTrace::CSatinTrace>()), isBorder(border),
      quadTrace(quad)
{
}

// Defined here, where SatinTrace.h makes CSatinTrace a complete type, as the unique_ptr needs in
// order to delete it.
CBorderOrRunCreator::~CBorderOrRunCreator() = default;

void CBorderOrRunCreator::SetupFromBitmap(const CImageArea& area)
{
    areaOffset = area.offset;
    const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
    // Adds an empty strip to the left of and above the bitmap, as wide as the offset allows and at
    // most kCanvasMargin. The canvas thus never reaches past the picture's left or top edge on
    // account of the margin. An area at offset 0 gets none, and a negative offset counts as 0.
    const int32_t marginX = std::clamp(area.offset.x, 0, kCanvasMargin);
    const int32_t marginY = std::clamp(area.offset.y, 0, kCanvasMargin);
    canvasOrigin = {area.offset.x - marginX, area.offset.y - marginY};
    traceSize = {size.width + marginX, size.height + marginY};
    // Everything starts as 0, including the margin; only set pixels become 1. Without a bitmap the
    // size is empty, so the loops below never touch the null pointer.
    traceBitmap.assign(size_t(traceSize.width) * size_t(traceSize.height), 0);
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            if (area.bitmap->GetPixelUnchecked(x, y))
                traceBitmap[size_t(y + marginY) * size_t(traceSize.width) + size_t(x + marginX)] = 1;
}

void CBorderOrRunCreator::ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool, bool,
                                            PointI start, PointI end, Errors& errors)
{
    namespace ST = QorSoftware::SatinTrace;
    // A start this far out is replaced by fallbackStart. The values are widened before abs because
    // the smallest 32-bit integer has no positive counterpart.
    if (std::abs(int64_t(start.x)) > kFarthestStart || std::abs(int64_t(start.y)) > kFarthestStart)
        start = fallbackStart;
    // Points of the trace canvas; a point not given stays the tracer's marker.
    const PointI shift{areaOffset.x - canvasOrigin.x, areaOffset.y - canvasOrigin.y};
    const auto toCanvas = [&](PointI p) { return ST::IsUnset(p) ? p : Add(p, shift); };
    // Without a given end, the trace aims for the last point of the newest object in the list.
    // That point has its offset already added, so areaOffset is taken off again to make it
    // relative to the area.
    if (ST::IsUnset(end) && !list.empty() && list.entries().back() && list.entries().back()->object)
        if (const PointI* last = list.entries().back()->object->GetLastPoint(nullptr))
            end = {last->x - areaOffset.x, last->y - areaOffset.y};

    ST::CSatinTrace& trace = *satinTrace;
    // A border is always traced as a satin line; quadTrace matters only for runs, where it picks
    // four passes over two.
    trace.function = isBorder ? ST::SatinLineTrace : (quadTrace ? ST::QuadrupleTrace : ST::DoubleTrace);
    trace.stitchLength = isBorder ? parameters.borderRunLength : parameters.runLength;
    trace.satinDensity = parameters.satinDensity;
    trace.satinWidth = parameters.satinWidth;
    trace.satinUnderlay = parameters.satinUnderlay;
    trace.startPoint = toCanvas(start);
    trace.endPoint = toCanvas(end);
    trace.precision = Precision(parameters);

    const std::vector<int32_t> grid(traceBitmap.begin(), traceBitmap.end());
    ShapeListObjects::CShapeList traced;
    // A failed trace is reported through the error flag, but whatever it has produced is still
    // moved and appended below.
    if (!trace.CreateTrace(grid.data(), traceSize, toCanvas(start), traced, flagA))
        errors.set(kTraceFailed);
    // The traced points lie on the canvas, so they get canvasOrigin and not areaOffset, which
    // would count the margin twice. With offset 50 and margin m, area pixel 4 is canvas pixel 4 +
    // m; adding 50 - m gives 54, the same as 4 + 50.
    traced.AlterPoints([&](PointI& p) { p = Add(p, canvasOrigin); }, false);
    for (auto& entry : traced.entries())
        list.push_back(entry);
}

// ---- satin ------------------------------------------------------------------------

void CSatinCreator::ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool, bool, PointI start,
                                      PointI end, Errors&)
{
    // ProcessSatin is given start and end with the offset added, unlike the tracer above, which
    // works on its own canvas. Without an outlineToSatin nothing is added.
    if (outlineToSatin)
        outlineToSatin->ProcessSatin(list, Add(start, areaOffset), Add(end, areaOffset), flagA, 0);
}

// ---- helpers ----------------------------------------------------------------------

void PrepareOutlinePoints(std::vector<PointI>& points, std::vector<int>& types, ReduceControlPointsPrecision precision,
                          const CBorderTracer::BorderInfo* border, SizeI offset, const PointI* keys, int keyCount)
{
    // Keys must be relative to the area, like the border pixels, because they are matched before
    // the shift. A null border leaves both vectors empty, which callers take as nothing to stitch.
    points.clear();
    types.clear();
    if (border == nullptr)
        return;
    const std::vector<PointI> pixels = BorderPoints(*border);
    if (keyCount <= 0) {
        QorSoftware::Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), points, types, precision,
                                                          nullptr);
    } else {
        // The forced indices refer to the unreduced pixels, so they must be found in the same
        // vector that is passed to the reduction.
        const std::vector<uint64_t> forced = ForcedIndices(pixels, keys, keyCount);
        QorSoftware::Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), points, types, precision,
                                                          &forced);
    }
    Shift(points, PointI{offset.width, offset.height});
    CloseNearlyClosed(points);
}

void CloseNearlyClosed(std::vector<PointI>& points)
{
    if (points.size() < 2)
        return;
    const double gap = std::hypot(double(points.back().x) - points.front().x,
                                  double(points.back().y) - points.front().y);
    // Between whole-number points this catches gaps of 1 and about 1.41, that is, ends on adjacent
    // pixels. A gap of exactly 2 stays open, and a gap of 0 needs no change. The last point is
    // moved onto the first, so the number of points and their types still match.
    if (gap > kLeastCloseGap && gap < kMostCloseGap)
        points.back() = points.front();
}

// Compacts both vectors in place and keeps the first point of each run together with its type: a a
// b b a becomes a b a. Equal points that aren't neighbours stay, so a closed outline keeps its
// end.
void FilterOutDuplicates(std::vector<PointI>& points, std::vector<int>& types)
{
    size_t kept = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The comparison is with the last point kept, not the last one read, which is what reduces
        // a long run to one point.
        if (kept > 0 && points[i] == points[kept - 1])
            continue;
        points[kept] = points[i];
        if (i < types.size())
            types[kept] = types[i];
        ++kept;
    }
    points.resize(kept);
    types.resize(std::min(types.size(), kept));
}

// Works in plain int, so the two points must lie close enough: differences of up to 32767 on both
// axes still fit.
int GetDistanceSquared(PointI a, PointI b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Returns the index of the outline point nearest to p, the lowest one on a tie, or -1 for an empty
// outline.
int GetPositionOnPolygon(const PointI* points, int count, PointI p)
{
    if (count <= 0)
        return -1;
    if (count == 1)
        return 0;
    int best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    // The last point is left out because on a closed outline it repeats the first; a match there
    // is thus reported as index 0. A single point has been dealt with above, as this loop would
    // not look at it.
    for (int i = 0; i < count - 1; ++i) {
        const int64_t dx = int64_t(points[i].x) - p.x;
        const int64_t dy = int64_t(points[i].y) - p.y;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Moves p to a close pixel that lies well inside the shape, meaning that it and its eight
// neighbours are all set. If the search finds none, p comes back unchanged.
PointI ChooseBestProcessingPoint(const QorSoftware::Graphics::BWMap* bitmap, PointI p)
{
    if (bitmap == nullptr)
        return p;
    const SizeI size = bitmap->GetSize();
    if (p.y >= size.height)
        return p;
    const auto solid = [&](int x, int y) {
        // Pixels on the bitmap's edge lack a full set of neighbours and never qualify. This test
        // also keeps the unchecked reads below within the bitmap.
        if (x < 1 || y < 1 || x + 1 >= size.width || y + 1 >= size.height)
            return false;
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u)
                if (!bitmap->GetPixelUnchecked(u, v))
                    return false;
        return true;
    };
    int64_t best = std::numeric_limits<int64_t>::max();
    PointI chosen = p;
    const auto scanRow = [&](int64_t y) {
        if (y < 0 || y >= size.height)
            return;
        for (int x = 0; x < size.width; ++x) {
            if (!solid(x, int(y)))
                continue;
            const int64_t dx = int64_t(x) - p.x;
            const int64_t dy = y - p.y;
            // On equal distances the earlier find stays: the smaller x within a row, and the lower
            // row before the upper one.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                chosen = {x, int(y)};
            }
        }
    };
    // Rows above the bitmap hold nothing: a point above it starts where the rows begin.
    const int64_t first = p.y < 0 ? -int64_t(p.y) : 0;
    // Rows are visited in pairs moving away from p, so near candidates come first and the search
    // can stop early.
    for (int64_t d = 0; int64_t(p.y) + d < size.height; ++d) {
        // Pixels in rows d away are at least d * d off, so nothing further can beat a smaller
        // best. With a best of 5 the rows at distance 2 are still scanned, and the search stops at
        // 3, since 9 is more than 5.
        if (best < d * d)
            break;
        // For p.y = -7 the distance jumps straight from 0 to 7, which is row 0, instead of
        // stepping through rows that don't exist.
        if (d < first)
            d = first;
        scanRow(int64_t(p.y) + d);
        if (d > 0)
            scanRow(int64_t(p.y) - d);
    }
    return chosen;
}

// Orders outlines by the area of their bounding rectangle, largest first, not by the area they
// enclose: 10 by 4 comes before 6 by 6. Equal sizes compare as false both ways, as a sort
// requires, and the product is formed in 64 bits so that large outlines don't overflow.
bool SortFirstOutlineToBiggest(const std::vector<PointI>& a, const std::vector<PointI>& b)
{
    const auto extent = [](const std::vector<PointI>& v) {
        const auto r = QorSoftware::Maths::GetBoundingRectangle(v.data(), int(v.size()));
        return (int64_t(r.right) - r.left) * (int64_t(r.bottom) - r.top);
    };
    return extent(a) > extent(b);
}

} // namespace StitchCreatorClasses
