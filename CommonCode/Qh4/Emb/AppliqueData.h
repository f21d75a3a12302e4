#pragma once
// What an appliqué stitch owns: the outlines of the pieces placed at that stitch, in
// the corner-flag curve form, and the fabric that fills them. The picture bytes are
// shared between copies and replaced as a whole, never changed in place.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbStitch.h"
#include "Fundamentals/Synchronized.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {

enum class AppliqueType : uint32_t {
    FabricApplique = 0,
    PictureApplique = 1,
    CutOutApplique = 2,
    QuickApplique = 3,
};

class AppliqueData : public IEmbStitchSupplementary {
public:
    struct Point_Corner {
        CommonTypes::PointF point;
        bool corner = false;
        friend bool operator==(const Point_Corner&, const Point_Corner&) = default;
    };
    enum class ImageType : uint8_t { NoImage = 0, Png = 1, Jpeg = 2 };
    // The graphics library's fabric texture numbers.
    enum class TextureType : uint8_t { Aida = 0, Canvas, Fleece, Knit, Sheer, Silk, Towelling, Woven };
    struct RGB {
        uint8_t red = 0, green = 0, blue = 0;
        friend bool operator==(const RGB&, const RGB&) = default;
    };
    using RenderCache = std::map<std::string, std::shared_ptr<const void>>;

    AppliqueData() = default;
    AppliqueData(const AppliqueData&) = default;
    AppliqueData& operator=(const AppliqueData&) = default;

    std::unique_ptr<IEmbStitchSupplementary> Clone() const override { return std::make_unique<AppliqueData>(*this); }
    // Moves the outlines and the fabric's anchor; a fabric appliqué also turns its
    // fabric, kept within one full turn.
    void Transform(const Maths::AffineTransform& t) override;
    // Widens the rectangle by the Bézier chains of the outlines.
    void UpdateBounds(CommonTypes::RectI& bounds) const override;

    void setShAppliqueImageData(const std::shared_ptr<const std::vector<uint8_t>>& bytes) { imageData = bytes; }
    // Makes this a picture appliqué showing `bytes`, which it takes over.
    void SetToPrintedApplique(std::vector<uint8_t>&& bytes, CommonTypes::SizeI size, ImageType type);

    std::vector<std::vector<Point_Corner>> shapes;
    AppliqueType type = AppliqueType::QuickApplique;
    ImageType imageType = ImageType::NoImage;
    uint16_t thickness = 0;
    CommonTypes::SizeF renderingSize;
    CommonTypes::PointF position;
    uint16_t rotation = 0; // tenths of a degree
    Synchronized<RenderCache> renderCache;
    std::string fabricUUID;
    RGB quickAppliqueColor{250, 250, 240};
    TextureType quickAppliqueTexture = TextureType::Woven;
    float opacity = 1.0f;
    std::shared_ptr<const std::vector<uint8_t>> imageData;
};

// Makes the inner shapes run against the outer one (the largest, or the first of
// two); the shape at keepIndex keeps its direction. True when any shape was reversed.
bool CorrectAppliqueCurveDirections(AppliqueData& data, optional<unsigned> keepIndex);

// Turns the record into a picture appliqué of a PNG or JPEG file or byte block; false
// (record unchanged) when the picture cannot be read or is of another format.
bool SetAppliqueDataToPrintedApplique(AppliqueData& data, const std::wstring& path);
bool SetAppliqueDataToPrintedApplique(AppliqueData& data, std::vector<uint8_t> bytes);

} // namespace QorSoftware::Qh4
