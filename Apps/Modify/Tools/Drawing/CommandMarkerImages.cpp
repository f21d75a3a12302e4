#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"

#include "Graphics/QorResources/CursorPictures.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <map>
#include <mutex>

namespace Modify {

using namespace QorPlatform::Graphics;

namespace {

constexpr int32_t kMarkerPixels = 20;

std::mutex& NamedImagesMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::shared_ptr<Image>>& RegisteredImages()
{
    static std::map<std::string, std::shared_ptr<Image>> images;
    return images;
}

} // namespace

// A marker drawn from shapes: a ring (colour change), a square (stop), a cross (trim),
// a triangle (appliqué), each with a dark outline so it reads on any thread. Made in the
// drawing target's layout: the large markers are drawn thousands of times a frame, and
// a picture in another layout is converted at every draw.
std::shared_ptr<Image> DrawCommandMarkerPicture(int32_t type, bool drawingTargetLayout)
{
    auto rep = BitmapImageRep::Create(kMarkerPixels, kMarkerPixels, 8, 4, true, false, ColorSpaceName::SRGB,
                                      drawingTargetLayout ? kBitmapFormatDrawingTarget : 0, 0,
                                      drawingTargetLayout ? 32 : 0);
    auto context = rep ? GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    const double s = kMarkerPixels;
    BezierPath shape;
    Color fill;
    switch (type) {
    case 1:
        shape = BezierPath::WithOval(3, 3, s - 6, s - 6);
        fill = Color{0.1, 0.6, 1.0, 1};
        break;
    case 2:
        shape = BezierPath::WithRect(4, 4, s - 8, s - 8);
        fill = Color{0.9, 0.1, 0.1, 1};
        break;
    case 3:
        shape.MoveToPoint({5, 5});
        shape.LineToPoint({s - 5, s - 5});
        shape.MoveToPoint({5, s - 5});
        shape.LineToPoint({s - 5, 5});
        fill = Color{0.2, 0.2, 0.2, 1};
        break;
    case 4:
        shape.MoveToPoint({s / 2, s - 3});
        shape.LineToPoint({s - 3, 3});
        shape.LineToPoint({3, 3});
        shape.ClosePath();
        fill = Color{0.2, 0.75, 0.2, 1};
        break;
    default:
        return nullptr;
    }
    shape.SetLineWidth(type == 3 ? 4 : 2);
    if (type != 3)
        context->Fill(shape, fill);
    context->Stroke(shape, type == 3 ? fill : Color{0.1, 0.1, 0.1, 1});
    context->Flush();
    auto image = std::make_shared<Image>(SizeF{s, s});
    image->AddRepresentation(rep);
    return image;
}

const char* CommandMarkerImageName(int32_t stitchType, bool large)
{
    static const char* const small[] = {"CommandMarkerColorSmall", "CommandMarkerStopSmall", "CommandMarkerTrimSmall",
                                        "CommandMarkerAppliqueSmall"};
    static const char* const big[] = {"CommandMarkerColorLarge", "CommandMarkerStopLarge", "CommandMarkerTrimLarge",
                                      "CommandMarkerAppliqueLarge"};
    if (stitchType < 1 || stitchType > 4)
        return nullptr;
    return (large ? big : small)[stitchType - 1];
}

std::shared_ptr<Image> NamedImage(const std::string& name)
{
    std::lock_guard lock(NamedImagesMutex());
    auto& images = RegisteredImages();
    if (const auto it = images.find(name); it != images.end())
        return it->second;
    for (int32_t type = 1; type <= 4; ++type)
        for (bool large : {false, true})
            if (name == CommandMarkerImageName(type, large)) {
                auto picture = DrawCommandMarkerPicture(type, true);
                images[name] = picture;
                return picture;
            }
    // The suite's cursor pictures are the program's pictures of those names too.
    if (auto cursorPicture = QorSoftware::QorResources::MakeCursorPicture(name)) {
        images[name] = cursorPicture;
        return cursorPicture;
    }
    return nullptr;
}

void RegisterNamedImage(const std::string& name, std::shared_ptr<Image> image)
{
    std::lock_guard lock(NamedImagesMutex());
    if (image)
        RegisteredImages()[name] = std::move(image);
    else
        RegisteredImages().erase(name);
}

std::shared_ptr<Image> CommandMarkerImage(int32_t stitchType, bool large)
{
    const char* name = CommandMarkerImageName(stitchType, large);
    if (!name)
        return nullptr;
    const std::string flipped = std::string(name) + "_flipped";
    if (auto found = NamedImage(flipped))
        return found;
    auto plain = NamedImage(name);
    if (!plain)
        return nullptr;
    // The model draws pictures upright in flipped views, so the flipped picture is the
    // plain one, kept under its flipped name for later look-ups.
    RegisterNamedImage(flipped, plain);
    return plain;
}

} // namespace Modify
