#pragma once
// The program's pictures by name: the command markers, drawn once from a few shapes, and
// pictures registered at run time (the flipped markers, or a test's own), and the
// suite's cursor pictures. A name that is none of these gives none.
#include "Platform/Graphics/Image.h"

#include <memory>
#include <string>

namespace Modify {

std::shared_ptr<QorPlatform::Graphics::Image> NamedImage(const std::string& name);
// Registers or, with null, removes a picture under the name.
void RegisterNamedImage(const std::string& name, std::shared_ptr<QorPlatform::Graphics::Image> image);

// The marker of a stitch type (1 colour change, 2 stop, 3 trim, 4 appliqué), small or
// large, through "<name>_flipped", registering that name on the first look-up; none for
// another type or a missing picture.
std::shared_ptr<QorPlatform::Graphics::Image> CommandMarkerImage(int32_t stitchType, bool large);
const char* CommandMarkerImageName(int32_t stitchType, bool large);
// The marker picture of a stitch type 1-4 drawn from its shapes, in the drawing target's
// layout (as looked up) or in plain RGBA (the check that both give the same pixels).
std::shared_ptr<QorPlatform::Graphics::Image> DrawCommandMarkerPicture(int32_t stitchType, bool drawingTargetLayout);

} // namespace Modify
