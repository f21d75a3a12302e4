/*
 * Turns an outline and its fabric settings into one stitch by loading them into a drawing object
 * and asking that object for the result. The drawing comes from an installed maker when there is
 * one, otherwise from an adapter that converts each argument to the object model's own types. The
 * outline goes in first, then the origin derived from it, then the margin and the settings of the
 * chosen type, and the stitch is requested last. Every refusal along the way comes back as a null
 * pointer, so callers must test the result.
 */
#include "StitchCreation/Applique/CreateAppliqueStitches.h"

#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "Fundamentals/InstalledSlot.h"

#include <algorithm>

namespace QorSoftware::StitchCreation {

namespace {

InstalledSlot<AppliqueDrawingMaker>& Maker()
{
    // A function-local static is built on first use, so a maker can be installed even while other
    // statics are still being initialised.
    static InstalledSlot<AppliqueDrawingMaker> maker;
    return maker;
}

// The object model's appliqué drawing, used unless a stand-in is installed.
class ObjectModelAppliqueDrawing : public IAppliqueDrawing {
public:
    void SetOutlinePointsCorners(const CommonTypes::PointI* points, const int32_t* types, size_t count) override
    {
        // The drawing counts in 32 bits. Without the limit, a count of 4294967296 would wrap to 0
        // instead of stopping at the largest value.
        m_drawing.SetOutlinePointsCorners(points, types, uint32_t(std::min<size_t>(count, UINT32_MAX)));
    }
    void SetAppliqueOriginFromOutline() override { m_drawing.SetAppliqueOriginFromOutline(); }
    void SetPieceMargin(optional<int32_t> margin) override
    {
        m_drawing.pieceMargin = margin ? optional<int>(int(*margin)) : optional<int>();
    }
    void SetAplqType(Qh4::AppliqueType type) override
    {
        // The two enums are matched by number alone, so a value added or renumbered in one must be
        // changed in the other too.
        m_drawing.SetAplqType(ShapeListObjects::AppliqueType(uint8_t(type)));
    }
    void SetAplqFabricUUID(const std::string& uuid) override { m_drawing.SetAplqFabricUUID(uuid); }
    void SetAplqSharedImageBytes(const std::shared_ptr<const std::vector<uint8_t>>& bytes) override
    {
        m_drawing.SetAplqSharedImageBytes(bytes);
    }
    void SetAplqImageType(int32_t imageType) override
    {
        m_drawing.SetAplqImageType(ShapeListObjects::AppliqueImageType(uint8_t(imageType)));
    }
    void SetAplqFabricRotation(int32_t degrees) override { m_drawing.SetAplqFabricRotation(degrees); }
    void SetAplqTileRenderSize(CommonTypes::SizeF size) override { m_drawing.SetAplqTileRenderSize(size); }
    void SetAplqRGBForQuickType(uint32_t colour) override { m_drawing.SetAplqRGBForQuickType(colour); }
    void SetAplqFabricForQuickType(uint8_t texture) override { m_drawing.SetAplqFabricForQuickType(texture); }
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float scaleX, float scaleY,
                                                   Maths::ReduceControlPointsPrecision precision) override
    {
        return m_drawing.CreateAppliqueStitch(
            scaleX, scaleY, ShapeListObjects::ReduceControlPointsPrecision(int32_t(uint8_t(precision))));
    }

private:
    ShapeListObjects::SAppliqueDrawing m_drawing;
};

std::unique_ptr<IAppliqueDrawing> MakeDrawing()
{
    // The maker is held in a local for the length of the call. An installed maker may itself
    // return null, which the caller has to check.
    const AppliqueDrawingMaker maker = Maker().Get();
    return maker ? maker() : std::make_unique<ObjectModelAppliqueDrawing>();
}

// A missing buffer and a buffer of zero bytes both count as no picture.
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
    // Point i and type i belong together and the drawing receives a single count for both arrays,
    // so unequal lengths would make it read past the shorter one.
    if (outline.empty() || pointTypes.empty() || outline.size() != pointTypes.size())
        return nullptr;
    auto drawing = MakeDrawing();
    if (!drawing)
        return nullptr;
    drawing->SetOutlinePointsCorners(outline.data(), pointTypes.data(), outline.size());
    // The origin is derived from the outline, so this has to follow the call that loads it.
    drawing->SetAppliqueOriginFromOutline();
    drawing->SetPieceMargin(pieceMargin);
    // Switching on the number sends a value outside 0 to 3 to the default branch, where it is
    // refused.
    switch (uint32_t(data.type)) {
    case 0:
        if (!HasImageBytes(data))
            return nullptr;
        drawing->SetAplqType(Qh4::AppliqueType::FabricApplique);
        drawing->SetAplqFabricUUID(data.fabricUUID);
        drawing->SetAplqSharedImageBytes(data.imageData);
        drawing->SetAplqImageType(DrawingImageType(data));
        // Rotation is stored in tenths of a degree and the drawing takes whole degrees, so the
        // fraction is cut off: 455 becomes 45.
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
        // Red fills the lowest byte, green the next and blue the third. Red 255, green 128, blue 0
        // gives 255 + 32768 = 33023, which is 0x0080FF.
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
