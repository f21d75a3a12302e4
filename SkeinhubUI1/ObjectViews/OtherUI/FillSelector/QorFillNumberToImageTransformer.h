#pragma once
// Fill pattern numbers to thumbnails: the pattern sewn as realistic stitches, 200 pixels
// wide at the pattern's aspect ratio, kept in one process-wide cache.
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

class QorFillNumberToImageTransformer {
public:
    static constexpr int32_t kThumbnailWidth = 200;
    static constexpr int32_t kFirstUserFill = 501;

    // A number's picture; an empty 1 x 1 picture, not cached, for anything else.
    static std::shared_ptr<QorPlatform::Graphics::Image> transformedValue(const QorPlatform::Foundation::Value& value);
    static std::shared_ptr<QorPlatform::Graphics::Image> pictureForPattern(int32_t pattern);

    static std::shared_ptr<QorPlatform::Graphics::Image> getFromCache(int32_t pattern);
    static void storeInCache(int32_t pattern, std::shared_ptr<QorPlatform::Graphics::Image> picture);
    static void clearCache();
    // Also done whenever the user fill database is bumped.
    static void clearUserFillsFromCache();
    static size_t cacheCount();

    // The stitch points' picture: 200 x (height x 200 / width) pixels, at least 1 high;
    // a pattern of no width or height is taken as one unit across.
    static std::shared_ptr<QorPlatform::Graphics::Image>
    pictureForPoints(const std::vector<std::pair<int32_t, int32_t>>& points);
};

namespace QorSoftware::Qh4 {
class CEmbSubDesign;
}
// The one-colour sub-design the pattern pictures are sewn from: a colour change at the
// first point, then a visible stitch at every point.
std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign>
MakeFillPreviewDesign(const std::vector<std::pair<int32_t, int32_t>>& points);
