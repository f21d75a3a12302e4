#include "StitchCreation/Applique/CreateAppliqueStitches.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::StitchCreation {

namespace {

InstalledSlot<AppliqueDrawingMaker>& Maker()
{
    static InstalledSlot<AppliqueDrawingMaker> maker;
    return maker;
}

std::unique_ptr<IAppliqueDrawing> MakeDrawing()
{
    const AppliqueDrawingMaker maker = Maker().Get();
    return maker ? maker() : nullptr;
}

bool HasImageBytes(const Qh4::AppliqueData& data) { return data.imageData && !data.imageData->empty(); }

int32_t DrawingImageType(const Qh4::AppliqueData& data)
{
    return data.imageType == Qh4::AppliqueData::ImageType::Png ? 1 : 2;
}

} // namespace

void SetAppliqueDrawingMaker(AppliqueDrawingMaker maker) { Maker().Set(std::move(maker)); }

std::unique_ptr<Qh4::CEmbStitch> CreateAppliqueStitches(const std::vector<CommonTypes::PointI>& outline,
                                                        const std::vector<int32_t>& pointTypes,
                                                        const Qh4::AppliqueData& data, optional<int32_t> pieceMargin,
                                                        Maths::ReduceControlPointsPrecision precision)
{
    if (outline.empty() || pointTypes.empty() || outline.size() != pointTypes.size())
        return nullptr;
    auto drawing = MakeDrawing();
    if (!drawing)
        return nullptr;
    drawing->SetOutlinePointsCorners(outline.data(), pointTypes.data(), outline.size());
    drawing->SetAppliqueOriginFromOutline();
    drawing->SetPieceMargin(pieceMargin);
    switch (uint32_t(data.type)) {
    case 0:
        if (!HasImageBytes(data))
            return nullptr;
        drawing->SetAplqType(Qh4::AppliqueType::FabricApplique);
        drawing->SetAplqFabricUUID(data.fabricUUID);
        drawing->SetAplqSharedImageBytes(data.imageData);
        drawing->SetAplqImageType(DrawingImageType(data));
        drawing->SetAplqFabricRotation(int32_t(data.rotation / 10));
        drawing->SetAplqTileRenderSize(data.renderingSize);
        break;
    case 1:
        if (!HasImageBytes(data))
            return nullptr;
        drawing->SetAplqType(Qh4::AppliqueType::PictureApplique);
        drawing->SetAplqSharedImageBytes(data.imageData);
        drawing->SetAplqTileRenderSize(data.renderingSize);
        drawing->SetAplqImageType(DrawingImageType(data));
        break;
    case 2:
        drawing->SetAplqType(Qh4::AppliqueType::CutOutApplique);
        break;
    case 3: {
        drawing->SetAplqType(Qh4::AppliqueType::QuickApplique);
        const auto& c = data.quickAppliqueColor;
        drawing->SetAplqRGBForQuickType(uint32_t(c.red) + 256u * c.green + 65536u * c.blue);
        drawing->SetAplqFabricForQuickType(uint8_t(data.quickAppliqueTexture));
        break;
    }
    default:
        return nullptr;
    }
    auto stitch = drawing->CreateAppliqueStitch(1.0f, 1.0f, precision);
    if (!stitch)
        return nullptr;
    return std::make_unique<Qh4::CEmbStitch>(*stitch);
}

} // namespace QorSoftware::StitchCreation
