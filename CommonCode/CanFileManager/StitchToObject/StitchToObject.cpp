/*
 * Turns the stitches of a design back into editable objects. A legacy design first becomes a
 * sub-design, whose stitches run through the converter into a vector of records; these are then
 * filtered and copied into a shape list in record order. Appliqué commands take a side path: their
 * data is read from the stitch the record points at and rebuilt as a drawing with outline, holes
 * and fabric settings. A failed converter run ends the conversion, while an unusable appliqué is
 * merely left out.
 */
#include "CanFileManager/StitchToObject/StitchToObject.h"

#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>
#include <limits>

namespace QorSoftware::StitchToCan {

using ShapeListObjects::AppliqueImageType;
using ShapeListObjects::AppliqueType;
using ShapeListObjects::AppliqueVodData;
using ShapeListObjects::SAppliqueDrawing;

namespace {

// The area handed to the converter is the design's extent grown by 10 mm, so the
// design is never scaled.
constexpr int64_t kAreaMargin = 100;
constexpr bool kDivivirSatins = true;
constexpr bool kExtraOption = true;
constexpr int kSingleStitchLength = 8;
constexpr double kTenthsToDegrees = 0.1;
constexpr uint8_t kLastImageType = 2;
constexpr uint32_t kLastAppliqueType = 3;

// The difference of two 32-bit coordinates can exceed 32 bits, hence the 64-bit subtraction. An
// extent from -500 to 700 gives 1200 + 100 = 1300; one inverted by more than the margin gives 0.
int32_t AreaSide(int32_t low, int32_t high)
{
    const int64_t side = int64_t(high) - low + kAreaMargin;
    return int32_t(std::clamp<int64_t>(side, 0, std::numeric_limits<int32_t>::max()));
}

// Accepts what still fits 32 bits once rounded half away from zero, which the rounding further
// down relies on. The comparison is made in double because float cannot hold these limits exactly.
bool Representable(float v)
{
    return std::isfinite(v) && double(v) > double(std::numeric_limits<int32_t>::min()) - 0.5 &&
           double(v) < double(std::numeric_limits<int32_t>::max()) + 0.5;
}

bool Representable(const Qh4::AppliqueData& data)
{
    if (!Representable(data.position.x) || !Representable(data.position.y))
        return false;
    for (const auto& shape : data.shapes)
        for (const auto& p : shape)
            if (!Representable(p.point.x) || !Representable(p.point.y))
                return false;
    return true;
}

} // namespace

bool ConvertDesignToObjects(const Qh4::IEmbSubDesign& design, S2CObjects& records)
{
    const CommonTypes::RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    CStitch2CanQh4 converter;
    const SizeI area{AreaSide(bounds.left, bounds.right), AreaSide(bounds.top, bounds.bottom)};
    return converter.ProcessToHoop(design, records, area, kDivivirSatins, kExtraOption, kSingleStitchLength);
}

bool ConvertDesignToObjects(const Qh4::IEmbSubDesign& design, ShapeListObjects::CShapeList& list)
{
    S2CObjects records;
    if (!ConvertDesignToObjects(design, records))
        return false;
    ShapeListObjects::CShapeList result;
    for (const S2CObject& record : records) {
        if (record.firstStitch == S2CObject::kRemoved && record.lastStitch == S2CObject::kRemoved)
            continue;
        switch (ES2CObjectKind(record.kind)) {
        case ES2CObjectKind::Object:
        case ES2CObjectKind::Stop:
        case ES2CObjectKind::ColourChange:
            if (record.object)
                result.push_back(record.object->Clone());
            break;
        case ES2CObjectKind::SpecialCommand: {
            if (record.firstStitch < 0)
                break;
            const Qh4::CEmbStitch stitch = design.GetStitchAt(unsigned(record.firstStitch));
            if (stitch.stitchType != Qh4::EmbStitchType::Applique)
                break;
            // data is a pointer obtained from the local stitch, which therefore has to stay in
            // scope until the drawing is built. Data of another class, or a drawing refused for
            // its coordinates, adds nothing and the loop goes on.
            if (const auto* data = dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData()))
                if (auto drawing = ConvertAppliqueDataToAppliqueDrawing(*data))
                    result.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(drawing)));
            break;
        }
        default:
            break;
        }
    }
    // The old entries move into result and go with it at the return. A design without usable
    // records thus empties the list and still counts as success.
    list.entries().swap(result.entries());
    return true;
}

bool ConvertDesignToObjects(const IDesign& design, ShapeListObjects::CShapeList& list)
{
    Qh4::CEmbSubDesign subDesign;
    Qh4::Convert_IDesignToEmbSubDesign(design, subDesign);
    return ConvertDesignToObjects(subDesign, list);
}

std::unique_ptr<SAppliqueDrawing> ConvertAppliqueDataToAppliqueDrawing(const Qh4::AppliqueData& data)
{
    if (!Representable(data))
        return nullptr;
    auto drawing = std::make_unique<SAppliqueDrawing>();
    for (size_t i = 0; i < data.shapes.size(); ++i) {
        const auto& shape = data.shapes[i];
        std::vector<PointI> points;
        std::vector<int32_t> types;
        points.reserve(shape.size());
        types.reserve(shape.size());
        for (const auto& p : shape) {
            points.push_back({Maths::RoundHalfAwayFromZero(p.point.x), Maths::RoundHalfAwayFromZero(p.point.y)});
            types.push_back(p.corner ? 1 : 0);
        }
        // The first shape is the outline, each later one a hole in it. Both arrays last for one
        // iteration, so the pointers handed over are good only during the call.
        if (i == 0) {
            drawing->SetOutlinePointsCorners(points.data(), types.data(), uint32_t(points.size()));
        } else {
            ShapeListObjects::PointTypeView view;
            view.intTypes = types.data();
            drawing->AddHole(points.data(), view, int32_t(points.size()),
                             ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle);
        }
    }

    // These defaults stand wherever the type does not supply its own value; a type number above
    // kLastAppliqueType, for instance, stays QuickApplique.
    AppliqueVodData record;
    record.appliqueType = AppliqueType::QuickApplique;
    record.fabricRotation = 0;
    record.imageType = AppliqueImageType::Type0;
    record.pictureBytes = nullptr;
    record.colourTile = {};
    record.tilePoint = {Maths::RoundHalfAwayFromZero(data.position.x), Maths::RoundHalfAwayFromZero(data.position.y)};
    const uint32_t type = uint32_t(data.type);
    // Only this type keeps a rotation, converted from tenths to whole degrees: 455 becomes 45.5
    // and rounds to 46.
    if (type == uint32_t(Qh4::AppliqueType::FabricApplique))
        record.fabricRotation = Maths::RoundHalfAwayFromZero(double(data.rotation) * kTenthsToDegrees);
    // Red takes the lowest byte, green the next and blue the third: 10, 20, 30 gives 10 + 5120 +
    // 1966080 = 1971210.
    record.colourTile.colour = uint32_t(data.quickAppliqueColor.red) + uint32_t(data.quickAppliqueColor.green) * 256u +
                               uint32_t(data.quickAppliqueColor.blue) * 65536u;
    record.colourTile.fabricKind = uint32_t(data.quickAppliqueTexture);
    record.colourTile.generate = true;
    record.fabricUUID = data.fabricUUID;
    record.tileRenderSize = data.renderingSize;
    if (type <= kLastAppliqueType)
        record.appliqueType = AppliqueType(type);
    if (type == uint32_t(Qh4::AppliqueType::FabricApplique) || type == uint32_t(Qh4::AppliqueType::PictureApplique)) {
        const uint8_t image = uint8_t(data.imageType);
        record.imageType = image <= kLastImageType ? AppliqueImageType(image) : AppliqueImageType::Type0;
        record.pictureBytes = data.imageData;
    }
    drawing->SetAppliqueVodDataFromStruct(record);
    return drawing;
}

} // namespace QorSoftware::StitchToCan
