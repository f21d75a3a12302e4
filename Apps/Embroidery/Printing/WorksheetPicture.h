#pragma once
// The window's background picture as the design worksheet prints it: the picture while
// it is shown, its place in design units, its turn and whether it is tiled.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/Image.h"

#include <memory>

namespace QorSoftware::Studio {

// One point of a picture's size in design units (254/72 as a single-precision value).
inline constexpr float kPictureUnitsPerPoint = 3.527777671813965f;

struct WorksheetBackground {
    // Null while the picture is hidden (or there is none).
    std::shared_ptr<const QorPlatform::Graphics::Image> picture;
    float centreX = 0, centreY = 0;
    float rotation = 0; // degrees
    bool tiled = false;
};

// From the centre and the size in points (0 × 0 without a picture), each step truncated
// toward zero; sides past the integer range are held at its ends.
CommonTypes::RectI WorksheetPictureRect(float centreX, float centreY, float widthPoints, float heightPoints);
CommonTypes::RectI WorksheetPictureRect(const WorksheetBackground& background);

} // namespace QorSoftware::Studio
