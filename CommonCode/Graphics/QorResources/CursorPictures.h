#pragma once
// The suite's cursor pictures, drawn from strokes on a 16-point square, so that both
// programs show the same cursor for the same name. Each picture puts its active point
// where the cursor tables place their hot spots.
#include "Platform/Graphics/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::QorResources {

// A new picture of the name; none for a name the suite draws no cursor for.
std::shared_ptr<QorPlatform::Graphics::Image> MakeCursorPicture(const std::string& name);

// Every name MakeCursorPicture draws.
const std::vector<std::string>& CursorPictureNames();

} // namespace QorSoftware::QorResources
