#pragma once
// Pictures found by name: a picture registered under the name, else "<name>.png" from
// the folders a program adds (its shipped pictures), else one the model draws itself.
// A found picture is kept, so every look-up answers the same picture.
#include "Platform/Foundation/Geometry.h"

#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
struct Color;
} // namespace QorPlatform::Graphics

namespace QorPlatform::AppKit {

// The model's own picture of an action menu (a gear), 16 x 16 points.
inline constexpr const char* kImageNameActionTemplate = "ActionTemplate";
// A shipped picture larger than this is refused unread.
inline constexpr std::uint64_t kMaxNamedImageFileBytes = 4u << 20;

std::shared_ptr<Graphics::Image> ImageNamed(const std::string& name);
// Registers the picture under the name for later look-ups; null forgets the name.
void SetImageName(const std::shared_ptr<Graphics::Image>& image, const std::string& name);
// Searched in the order added; an empty or repeated folder is ignored.
void AddNamedImageFolder(const std::string& folder);
// A template picture is drawn in the colour of the control that shows it (its alpha
// kept), so it follows the label colour of the dark and the light scheme alike.
void SetImageTemplate(const std::shared_ptr<Graphics::Image>& image, bool isTemplate);
bool IsTemplateImage(const Graphics::Image& image);
// The picture's shape filled with the colour, made once per picture and colour.
std::shared_ptr<Graphics::Image> TintedTemplateImage(const std::shared_ptr<Graphics::Image>& image, const Graphics::Color& colour);
// A copy of the picture that draws at the given size.
std::shared_ptr<Graphics::Image> ImageCopyOfSize(const Graphics::Image& image, Foundation::Size size);

} // namespace QorPlatform::AppKit
