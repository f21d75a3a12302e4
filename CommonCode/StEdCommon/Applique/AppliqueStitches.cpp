#include "StEdCommon/Applique/AppliqueStitches.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4/Emb/MergeDesigns.h"

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// The curve precision the area breaks apart with.
constexpr int32_t kBreakApartPrecision = 3;

bool SizesFit(const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
              const std::vector<int32_t>& pieceSizes)
{
    if (points.empty() || pieceSizes.empty() || kinds.size() != points.size())
        return false;
    uint64_t total = 0;
    for (int32_t n : pieceSizes) {
        if (n <= 0)
            return false;
        total += uint64_t(n);
    }
    return total <= points.size();
}

} // namespace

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
    std::vector<std::unique_ptr<MyObject>> parts = area.BreakApart(thread, false, false, kBreakApartPrecision);

    std::unique_ptr<MyObject> fabricDrawing;
    if (fabric) {
        std::unique_ptr<ShapeListObjects::SAppliqueDrawing> drawing =
            StitchToCan::ConvertAppliqueDataToAppliqueDrawing(*fabric);
        if (drawing && drawing->ObjectName() == ObjectTypes::AppliqueDrawing)
            fabricDrawing = std::move(drawing);
    }

    ShapeListObjects::CShapeList list;
    const PointI* first = parts.empty() || !parts.front() ? nullptr : parts.front()->GetFirstPoint(nullptr);
    list.push_back(std::shared_ptr<MyObject>(
        std::make_shared<ShapeListObjects::SColourStitch>(first ? *first : PointI{0, 0}, thread)));
    for (std::unique_ptr<MyObject>& part : parts) {
        if (!part)
            continue;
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

bool AddAppliqueWithHoles(CZudizoRuzodeDesign& design, const std::vector<PointI>& points,
                          const std::vector<int32_t>& kinds, const std::vector<int32_t>& pieceSizes,
                          const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
                          const ShapeListObjects::SRunningStitch& running,
                          const ShapeListObjects::SDoubleStitch& doubleStitch,
                          const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    if (points.empty() || !design.subDesign)
        return false;
    const size_t before = design.subDesign->GetStitchCount();
    std::unique_ptr<Qh4::IEmbSubDesign> piece =
        MakeAppliqueStitches(thread, points, kinds, pieceSizes, running, doubleStitch, uint8_t(method + 1),
                             int16_t(pieceMargin), matchPlacementLine, fabric);
    if (!piece)
        return false;
    Qh4::StitchAlgorithms::MergeDesign(*piece, *design.subDesign, true);
    const int64_t added = int64_t(piece->GetStitchCount()) - int64_t(before);
    design.subDesign = std::shared_ptr<Qh4::IEmbSubDesign>(std::move(piece));
    design.drawRange.second = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.second) + added));
    design.colourVisibility.push_back(true);
    design.canObjectsOutOfDate = true;
    return true;
}

bool AddApplique(CZudizoRuzodeDesign& design, const std::vector<PointI>& points, const std::vector<int32_t>& kinds,
                 const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
                 const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
                 const std::shared_ptr<const Qh4::AppliqueData>& fabric)
{
    return AddAppliqueWithHoles(design, points, kinds, {int32_t(points.size())}, thread, method, pieceMargin,
                                matchPlacementLine, running, doubleStitch, fabric);
}

} // namespace QorSoftware::StitchEditing
