/*
 * Builds the stitches of appliqué pieces and border lines, merges them into a design, and creates
 * or extends the data that single appliqué commands carry. A full piece is laid out as an area
 * with holes, broken apart into its sewing steps and turned into stitches, which go in front of
 * the existing ones; a border goes behind them. The other route inserts one appliqué command after
 * a given stitch, and a hole can later be added to the selected command. Functions that add
 * stitches to a design also adjust its draw range and mark its objects out of date, and those that
 * merge whole blocks extend the colour visibility list.
 */
#include "StEdCommon/Applique/AppliqueStitches.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/AppliquePointRounding.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Applique/AppliquePieces.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <algorithm>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// The curve precision the area breaks apart with.
constexpr int32_t kBreakApartPrecision = 3;

// Guards the pointer arithmetic of MakeAppliqueStitches: every size must be positive and their sum
// may not pass the number of points. Points left over are allowed and ignored, so sizes {4, 3}
// pass with 7 or 8 points but fail with 6.
bool SizesFit(const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
              const std::vector<int32_t>& pieceSizes)
{
    if (points.empty() || pieceSizes.empty() || kinds.size() != points.size())
        return false;
    // Summed in 64 bits so that many large sizes cannot wrap round to a small total and pass the
    // test.
    uint64_t total = 0;
    for (int32_t n : pieceSizes) {
        if (n <= 0)
            return false;
        total += uint64_t(n);
    }
    return total <= points.size();
}

// Looks at the stitch type only; whether the command really carries appliqué data has to be
// checked separately through GetAppliqueData.
bool IsAppliqueCommand(const Qh4::CEmbStitch& s) { return s.stitchType == Qh4::EmbStitchType::Applique; }

// One Point_Corner per point, the kind's low byte as its corner byte.
std::vector<Qh4::AppliqueData::Point_Corner> AppliqueShape(const std::vector<PointI>& points,
                                                           const std::vector<int32_t>& kinds)
{
    std::vector<Qh4::AppliqueData::Point_Corner> shape;
    shape.reserve(points.size());
    // Reads kinds at each point's index, so callers first make sure that both lists are equally
    // long. A kind of 1 gives a corner, while 256 has a zero low byte and gives a curve point.
    for (size_t i = 0; i < points.size(); ++i)
        shape.push_back({{float(points[i].x), float(points[i].y)}, uint8_t(kinds[i]) != 0});
    return shape;
}

// Keeps the draw range on the same stitches after one stitch was inserted at index + 1. With index
// 10, the range (11, 20) becomes (12, 21), (5, 10) becomes (5, 11) so that its end takes in the
// new stitch, and (0, 9) stays as it is.
void MoveRangeForInsertionAfter(CZudizoRuzodeDesign& design, uint32_t index)
{
    if (design.drawRange.first > index)
        ++design.drawRange.first;
    if (design.drawRange.second >= index)
        ++design.drawRange.second;
}

} // namespace

// Returns a new design holding just the piece, or null when the sizes don't fit the points. The
// first size is the outline, each later one a hole, taken from the point list one after another.
// The method value goes to the area unchanged, so callers that count from 0 add 1 before calling.
std::unique_ptr<Qh4::IEmbSubDesign> MakeAppliqueStitches(const Qh4::CEmbThread& thread,
                                                         const std::vector<PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const std::vector<int32_t>& pieceSizes,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         uint8_t method, int16_t pieceMargin, bool matchPlacementLine,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    if (!SizesFit(points, kinds, pieceSizes))
        return nullptr;
    auto result = std::make_unique<Qh4::CEmbSubDesign>();

    auto fill = std::make_unique<ShapeListObjects::SFillStitch>(points.data(), kinds.data(), pieceSizes[0]);
    // Offset of the next hole's first point. With sizes {4, 3, 5} the outline takes points 0 to 3
    // and the holes start at 4 and 7.
    size_t used = size_t(pieceSizes[0]);
    for (size_t k = 1; k < pieceSizes.size(); ++k) {
        fill->AddHole(points.data() + used, kinds.data() + used, pieceSizes[k],
                      ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle);
        used += size_t(pieceSizes[k]);
    }
    ShapeListObjects::SArea area(std::move(fill), false, nullptr, false);
    area.SetAppliqueMethod(method);
    area.SetAppliquePieceMargin(pieceMargin);
    area.appliqueMatchPlacementLine = matchPlacementLine;
    // Breaking apart yields the separate objects of the piece, which the loop below recognises by
    // their kind. The method, margin and placement line setting must be on the area before this
    // call to have a say in the result.
    std::vector<std::unique_ptr<MyObject>> parts = area.BreakApart(thread, false, false, kBreakApartPrecision);

    // Stays null without fabric data, or when the data gives no appliqué drawing; the drawing part
    // then keeps the properties it got from the area.
    std::unique_ptr<MyObject> fabricDrawing;
    if (fabric) {
        std::unique_ptr<ShapeListObjects::SAppliqueDrawing> drawing =
            StitchToCan::ConvertAppliqueDataToAppliqueDrawing(*fabric);
        if (drawing && drawing->ObjectName() == ObjectTypes::AppliqueDrawing)
            fabricDrawing = std::move(drawing);
    }

    ShapeListObjects::CShapeList list;
    // The pointer may lead into the first part, so the colour stitch is made from it before the
    // loop moves the parts away. Without a usable first part the colour stitch sits at (0, 0).
    const PointI* first = parts.empty() || !parts.front() ? nullptr : parts.front()->GetFirstPoint(nullptr);
    list.push_back(std::shared_ptr<MyObject>(
        std::make_shared<ShapeListObjects::SColourStitch>(first ? *first : PointI{0, 0}, thread)));
    for (std::unique_ptr<MyObject>& part : parts) {
        if (!part)
            continue;
        // The area knows nothing of the caller's line settings or fabric, so they are copied onto
        // the matching parts here. Parts of other kinds go into the list as they came.
        switch (part->ObjectName()) {
        case ObjectTypes::AppliqueDrawing:
            if (fabricDrawing)
                part->CopyProperties(fabricDrawing.get());
            break;
        case ObjectTypes::DoubleStitch:
            part->CopyProperties(&doubleStitch);
            break;
        case ObjectTypes::RunningStitch:
            part->CopyProperties(&running);
            break;
        default:
            break;
        }
        list.push_back(std::shared_ptr<MyObject>(std::move(part)));
    }
    list.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, *result);
    return result;
}

// Puts the new piece in front of everything already in the design. The design is changed only once
// the piece exists, so a false result leaves it as it was.
bool AddAppliqueWithHoles(CZudizoRuzodeDesign& design, const std::vector<PointI>& points,
                          const std::vector<int32_t>& kinds, const std::vector<int32_t>& pieceSizes,
                          const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
                          const ShapeListObjects::SRunningStitch& running,
                          const ShapeListObjects::SDoubleStitch& doubleStitch,
                          const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    if (points.empty() || !design.subDesign)
        return false;
    // The old count is needed after the merge, because the number of added stitches is measured
    // from the merged result and not from the piece alone.
    const size_t before = design.subDesign->GetStitchCount();
    std::unique_ptr<Qh4::IEmbSubDesign> piece =
        MakeAppliqueStitches(thread, points, kinds, pieceSizes, running, doubleStitch, uint8_t(method + 1),
                             int16_t(pieceMargin), matchPlacementLine, fabric);
    if (!piece)
        return false;
    const size_t coloursBefore = design.subDesign->GetColourCount();
    // The existing stitches are appended to the piece, which makes the piece sew first. The merged
    // design then replaces the old one as a new object, so a pointer to the former subDesign no
    // longer sees the current stitches.
    Qh4::StitchAlgorithms::MergeDesign(*piece, *design.subDesign, true);
    const int64_t added = int64_t(piece->GetStitchCount()) - int64_t(before);
    const size_t coloursAfter = piece->GetColourCount();
    design.subDesign = std::shared_ptr<Qh4::IEmbSubDesign>(std::move(piece));
    // The piece's blocks come first, so their flags go first; a range that started
    // past 0 keeps covering the same stitches, one from 0 shows the piece too.
    if (design.drawRange.first > 0)
        design.drawRange.first = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.first) + added));
    // With 120 added stitches a range of 200 to 999 becomes 320 to 1119. The sum is signed and
    // held at 0, since a negative value would wrap to a huge index.
    design.drawRange.second = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.second) + added));
    // One visible flag goes in per colour gained: from 5 to 6 colours, a single flag is put at the
    // front and the old flags move back with their blocks. Nothing is inserted if the merge left
    // the count unchanged.
    if (coloursAfter > coloursBefore)
        design.colourVisibility.insert(design.colourVisibility.begin(), coloursAfter - coloursBefore, true);
    design.canObjectsOutOfDate = true;
    return true;
}

// An appliqué without holes: the whole point list becomes the single piece size, the outline.
bool AddApplique(CZudizoRuzodeDesign& design, const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
                 const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
                 const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
                 const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    return AddAppliqueWithHoles(design, points, kinds, {int32_t(points.size())}, thread, method, pieceMargin,
                                matchPlacementLine, running, doubleStitch, fabric);
}

// Gives the same stitch order as AddAppliqueWithHoles, piece first and base after it, but as a
// separate design that the caller owns. The base is only read, and there is no draw range or
// visibility to adjust.
std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(const Qh4::IEmbSubDesign& base,
                                                         const std::vector<PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const std::vector<int32_t>& pieceSizes,
                                                         const Qh4::CEmbThread& thread, int method, int pieceMargin,
                                                         bool matchPlacementLine,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    if (points.empty())
        return nullptr;
    std::unique_ptr<Qh4::IEmbSubDesign> piece =
        MakeAppliqueStitches(thread, points, kinds, pieceSizes, running, doubleStitch, uint8_t(method + 1),
                             int16_t(pieceMargin), matchPlacementLine, fabric);
    if (piece)
        Qh4::StitchAlgorithms::MergeDesign(*piece, base, true);
    return piece;
}

std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(const Qh4::IEmbSubDesign& base,
                                                         const std::vector<PointI>& points,
                                                         const std::vector<int32_t>& kinds,
                                                         const Qh4::CEmbThread& thread, int method, int pieceMargin,
                                                         bool matchPlacementLine,
                                                         const ShapeListObjects::SRunningStitch& running,
                                                         const ShapeListObjects::SDoubleStitch& doubleStitch,
                                                         const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    return CreateAppliqueDesign(base, points, kinds, {int32_t(points.size())}, thread, method, pieceMargin,
                                matchPlacementLine, running, doubleStitch, fabric);
}

// Sews a line along the points after everything else in the design. The kind of lineSettings
// chooses the line object, and its properties are then copied onto it; kinds other than the four
// listed return false with the design untouched.
bool AddBorder(CZudizoRuzodeDesign& design, const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
               const Qh4::CEmbThread& thread, const ShapeListObjects::MyObject& lineSettings)
{
    if (points.empty() || !design.subDesign || kinds.size() != points.size())
        return false;
    // The line objects take a signed 32-bit count, so a longer list is cut off at that limit.
    const int32_t count = int32_t(std::min<size_t>(points.size(), INT32_MAX));
    std::shared_ptr<MyObject> line;
    switch (lineSettings.ObjectName()) {
    case ObjectTypes::RunningStitch:
        line = std::make_shared<ShapeListObjects::SRunningStitch>(points.data(), kinds.data(), count);
        break;
    case ObjectTypes::TripleStitch:
        line = std::make_shared<ShapeListObjects::STripleStitch>(points.data(), kinds.data(), count);
        break;
    case ObjectTypes::MotifLine:
        line = std::make_shared<ShapeListObjects::SMotifLine>(points.data(), kinds.data(), count);
        break;
    case ObjectTypes::SatinLine:
        line = std::make_shared<ShapeListObjects::SSatinLine>(points.data(), kinds.data(), count, 40u, 4u);
        break;
    default:
        return false;
    }
    // The object was built with its points and kinds alone; this brings in the caller's settings
    // and must come before the stitches are made.
    line->CopyProperties(&lineSettings);
    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<MyObject>(std::make_shared<ShapeListObjects::SColourStitch>(points[0], thread)));
    list.push_back(line);
    Qh4::CEmbSubDesign border;
    list.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, border);
    if (border.GetStitchCount() == 0)
        return false; // a line that sews nothing (a motif line without its motif) is not added

    const size_t before = design.subDesign->GetStitchCount();
    // Here the design is the target, so the border is appended and existing stitch indices stay
    // valid. That is why only the end of the draw range moves and the new colour flags go at the
    // back.
    Qh4::StitchAlgorithms::MergeDesign(*design.subDesign, border, true);
    const int64_t added = int64_t(design.subDesign->GetStitchCount()) - int64_t(before);
    design.drawRange.second = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.second) + added));
    design.colourVisibility.insert(design.colourVisibility.end(), border.GetColourCount(), true);
    design.canObjectsOutOfDate = true;
    return true;
}

bool HasApplique(const CZudizoRuzodeDesign& design)
{
    return design.subDesign && StitchAlgorithmsQh4::HasApplique(*design.subDesign);
}

// Returns an independent copy, or null if the stitch has no data or data of another type. Changes
// to the copy reach the design only when it is put back into a stitch and that stitch is written
// back, as CreateHoleForSelectedApplique does.
std::shared_ptr<Qh4::AppliqueData> GetAppliqueData(const Qh4::CEmbStitch& stitch)
{
    const auto* data = dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
    return data ? std::make_shared<Qh4::AppliqueData>(*data) : nullptr;
}

// Appends the outline, shape 0, to both lists without clearing them, so callers pass empty ones;
// holes are not read. False means that there is no data or no shape.
bool GetAppliqueOutlinePoints(const std::shared_ptr<const Qh4::AppliqueData>& fabric, std::vector<PointI>& points,
                              std::vector<int32_t>& kinds)
{
    if (!fabric || fabric->shapes.empty())
        return false;
    for (const Qh4::AppliqueData::Point_Corner& c : fabric->shapes[0]) {
        PointI p;
        // A point that cannot be rounded is left out together with its kind, which keeps the two
        // lists equally long.
        if (!Qh4::RoundAppliquePoint(c.point, p))
            continue;
        points.push_back(p);
        kinds.push_back(c.corner ? 1 : 0);
    }
    return true;
}

// Measures the outline and leaves rect untouched on failure. Holes are not considered.
bool GetAppliqueBounds(const Qh4::CEmbStitch& stitch, CommonTypes::RectI& rect)
{
    const std::shared_ptr<const Qh4::AppliqueData> data = GetAppliqueData(stitch);
    std::vector<PointI> points;
    std::vector<int32_t> kinds;
    if (!GetAppliqueOutlinePoints(data, points, kinds))
        return false;
    // The box is taken from the flattened curve, because the control points alone need not show
    // how far the curve between them reaches.
    const std::vector<PointI> line =
        Maths::QorCurveToPixels(points.data(), kinds.data(), int(std::min<size_t>(points.size(), INT32_MAX)));
    rect = Maths::GetBoundingRectangle(line.data(), int(std::min<size_t>(line.size(), INT32_MAX)));
    return true;
}

// The index must name an existing stitch, as the command takes over its position and follows
// directly behind it. The caller's stitch is changed too: its pt is overwritten.
bool CreateAppliqueAfterIndex(CZudizoRuzodeDesign& design, Qh4::CEmbStitch& stitch, uint32_t index)
{
    if (!design.subDesign || index >= design.subDesign->GetStitchCount())
        return false;
    // Earlier pieces are deselected first, so that a command inserted as selected is not found
    // behind another selected one.
    DeselectAppliquePiece(design);
    stitch.pt = design.subDesign->GetStitchAt(index).pt;
    const Qh4::CEmbStitch copy(stitch);
    design.subDesign->InsertStitchesAt(&copy, 1, index + 1);
    MoveRangeForInsertionAfter(design, index);
    design.canObjectsOutOfDate = true;
    return true;
}

// Builds a fabric piece with one outline and no holes, then hands it to the overload above for
// insertion. Fewer than 3 points enclose no area and are refused.
bool CreateAppliqueAfterIndex(CZudizoRuzodeDesign& design, uint32_t index, const std::vector<PointI>& points,
                              const std::vector<int32_t>& kinds)
{
    if (!design.subDesign || points.size() < 3 || kinds.size() != points.size() ||
        index >= design.subDesign->GetStitchCount() || points.size() > UINT32_MAX)
        return false;
    const float area = Maths::AreaOfPolygon(points.data(), unsigned(points.size()), false);
    auto outline = AppliqueShape(points, kinds);
    // Stored outlines all run in the direction that gives a positive area. Written as a negation,
    // the test also reverses an outline whose area is zero or not a number. Corner flags travel
    // with their points.
    if (!(area > 0))
        std::reverse(outline.begin(), outline.end());
    auto data = std::make_unique<Qh4::AppliqueData>();
    data->shapes.push_back(std::move(outline));
    data->type = Qh4::AppliqueType::FabricApplique;
    // The byte after the type: a new piece's fabric picture is a PNG.
    data->imageType = Qh4::AppliqueData::ImageType::Png;
    data->position = {0, 0};
    data->rotation = 0;
    // The position given here is a placeholder, replaced by that of the stitch at index during
    // insertion.
    Qh4::CEmbStitch stitch({0, 0}, Qh4::EmbStitchType::Applique, true, true);
    stitch.stitchData = std::move(data);
    return CreateAppliqueAfterIndex(design, stitch, index);
}

// Adds the hole to the first selected appliqué command in stitch order and then stops. If that
// command has no data or no outline, nothing happens and later selected ones are not tried.
void CreateHoleForSelectedApplique(CZudizoRuzodeDesign& design, const std::vector<PointI>& points,
                                   const std::vector<int32_t>& kinds)
{
    if (!design.subDesign || points.size() < 3 || kinds.size() != points.size() || points.size() > UINT32_MAX)
        return;
    auto it = design.subDesign->GetStitchReader();
    for (it->First(); !it->IsDone(); it->Next()) {
        Qh4::CEmbStitch s = it->GetCurrentItem();
        if (!IsAppliqueCommand(s) || !s.selected)
            continue;
        const std::shared_ptr<Qh4::AppliqueData> data = GetAppliqueData(s);
        if (!data || data->shapes.empty())
            return;
        std::vector<PointI> outline;
        std::vector<int32_t> outlineKinds;
        GetAppliqueOutlinePoints(data, outline, outlineKinds);
        const float outlineArea = Maths::AreaOfPolygon(outline.data(), unsigned(outline.size()), false);
        const float holeArea = Maths::AreaOfPolygon(points.data(), unsigned(points.size()), false);
        auto hole = AppliqueShape(points, kinds);
        // A hole must run against its outline. With areas of 100 and 20 the hole is reversed; with
        // 100 and -20 it already runs the other way and stays.
        if ((outlineArea > 0) == (holeArea > 0))
            std::reverse(hole.begin(), hole.end());
        data->shapes.push_back(std::move(hole));
        // Both s and data are copies, so the extended data is cloned into the stitch and the
        // stitch written back through the reader; without SetCurrentItem the hole would be lost.
        s.stitchData = data->Clone();
        it->SetCurrentItem(s);
        return;
    }
}

} // namespace QorSoftware::StitchEditing
