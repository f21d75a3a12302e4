#pragma once
// A quick preview picture of a design of stitch objects without its stitches: areas,
// satin-like columns and appliqué pieces drawn as their shapes, filled half-transparently
// in their thread colours and outlined, cropped to what was drawn.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware::CanFileManager::Drawing {

using CommonTypes::PointI;

struct DrawShapes {
    enum Kind : uint16_t { Fill = 0, Outline = 1 };
    uint16_t kind = Fill;
    // Each a poly-cubic Bezier: a start point and three points per segment.
    std::vector<std::vector<PointI>> polygons;
    uint32_t colour = 0; // 0x00BBGGRR
    bool closed = true;
};

inline constexpr uint32_t kAppliquePreviewColour = 0x0080FFAA;
inline constexpr uint32_t kFirstPreviewColour = 0x00FF0000;

class DrawingContext {
public:
    DrawingContext();
    // The shapes of one object that hold a polygon; a colour change sets the colour of
    // the objects after it and gives none.
    QorSoftware::optional<std::vector<std::shared_ptr<const DrawShapes>>> GetDrawShapes(ShapeListObjects::MyObject& object);
    // From the object's outline and hole groups; none without an outline path.
    void HandleFill(std::vector<std::shared_ptr<const DrawShapes>>& out, const ShapeListObjects::MyObject& object,
                    uint32_t colour, const char* outlinePath, const char* holePath) const;

    QorSoftware::ColourData colour;
};

using DrawShapesList = std::vector<std::shared_ptr<const DrawShapes>>;
// The bounds of the shapes' polygons of 1 + 3k points as cubic segments, grown from
// `bounds` as Maths::UpdateBoundsWithCubicBezier grows them segment after segment.
void UpdatePreviewBounds(const DrawShapesList& shapes, CommonTypes::RectI& bounds);
// The shapes fitted into width x height pixels (y up), cropped; null when no polygon of
// 1 + 3k points gives bounds, for a size of 0 or less, or one beyond the largest bitmap.
std::shared_ptr<QorPlatform::Graphics::Image> DrawShapesToImage(const DrawShapesList& shapes, int width, int height);

// Null for a design without shapes, a size of 0 or less, or one beyond the largest
// bitmap the platform makes.
std::shared_ptr<QorPlatform::Graphics::Image> VODToImage(ShapeListObjects::CShapeList& design, int width, int height);
// Reads the file whole: none for a file that is not a regular file, is larger than
// kMaxPreviewFileBytes, cannot be read or does not load.
std::shared_ptr<QorPlatform::Graphics::Image> VODToImage(const std::filesystem::path& file, int width, int height);

// The file's bytes, read through the archive stream over them.
std::shared_ptr<QorPlatform::Graphics::Image> VODToImage(const uint8_t* bytes, size_t count, int width, int height);

// The same cap as an opened document's.
inline constexpr std::uintmax_t kMaxPreviewFileBytes = std::uintmax_t(4) << 30;

} // namespace QorSoftware::CanFileManager::Drawing
