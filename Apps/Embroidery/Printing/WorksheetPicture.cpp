#include "Apps/Embroidery/Printing/WorksheetPicture.h"


#include <cmath>
#include <cstdint>
#include <limits>

namespace QorSoftware::Studio {

namespace {

// Truncated toward zero; NaN gives 0 and values past int32 its ends, where a plain cast
// would be undefined.
int32_t TruncatedPictureCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(v < lo ? lo : v > hi ? hi : v));
}

} // namespace

CommonTypes::RectI WorksheetPictureRect(float centreX, float centreY, float widthPoints, float heightPoints)
{
    const float w = widthPoints * kPictureUnitsPerPoint;
    const float h = heightPoints * kPictureUnitsPerPoint;
    const int32_t left = TruncatedPictureCoordinate(centreX - w / 2);
    const int32_t bottom = TruncatedPictureCoordinate(centreY + h / 2);
    // In double: the sum of a held end and a side stays exact enough to be held again.
    const int32_t right = TruncatedPictureCoordinate(double(float(left) + w));
    const int32_t top = TruncatedPictureCoordinate(double(float(bottom) - h));
    return CommonTypes::RectI{left, top, right, bottom};
}

CommonTypes::RectI WorksheetPictureRect(const WorksheetBackground& background)
{
    const auto size = background.picture ? background.picture->Size() : QorPlatform::Graphics::SizeF{};
    return WorksheetPictureRect(background.centreX, background.centreY, float(size.width), float(size.height));
}

} // namespace QorSoftware::Studio
