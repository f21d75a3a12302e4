#pragma once
// Saving a picture with a stated resolution: the last bitmap representation gets the
// size in points that makes its pixels that many per inch, and is written in the type.
#include "Platform/Graphics/BitmapImageRep.h"

#include <string>

namespace QorPlatform::Graphics {
class Image;
}

// False without a bitmap representation, for a resolution that is not above 0, or when
// the file cannot be written; a failed write leaves any earlier file as it was.
bool saveAsImageType(QorPlatform::Graphics::Image& image, QorPlatform::Graphics::BitmapFileType type, float dpi,
                     const std::string& path);
bool saveAsImageType(QorPlatform::Graphics::Image& image, QorPlatform::Graphics::BitmapFileType type, float dpi,
                     const std::string& path, const QorPlatform::Graphics::BitmapEncodeProperties& imageProperties);
