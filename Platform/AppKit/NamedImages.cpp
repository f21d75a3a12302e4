/*
 * Keeps one process-wide store of pictures by name, of marks for template pictures, and of
 * coloured copies made from them. A look-up tries the stored pictures, then the added folders in
 * order, then the built-in drawing, and stores what it finds under the name. Functions that touch
 * the store take its mutex, but tinting lets go of it while it draws. Tinting does not ask whether
 * a picture is marked; a caller learns that from IsTemplateImage.
 */
#include "Platform/AppKit/NamedImages.h"

#include "Platform/Foundation/RegularFile.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <vector>

namespace QorPlatform::AppKit {

namespace {

// Identifies a picture by address, not content, so equal pictures are tinted apart. An address can
// be used again after its picture dies, which is why the cache keeps a weak pointer beside each
// entry.
struct TintKey {
    const Graphics::Image* image;
    uint32_t rgba;
    // std::less orders unrelated pointers totally; the built-in operator does not promise that,
    // and the map needs it.
    bool operator<(const TintKey& o) const { return image != o.image ? std::less<>()(image, o.image) : rgba < o.rgba; }
};

struct NamedImageStore {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Graphics::Image>> images;
    std::vector<std::string> folders;
    // Weak, so that a mark does not keep its picture alive; an expired mark counts as none.
    std::map<const Graphics::Image*, std::weak_ptr<Graphics::Image>> templates;
    // The source picture is held weakly, its coloured copy strongly. An expired source makes the
    // entry a miss, even when a new picture has the same address.
    std::map<TintKey, std::pair<std::weak_ptr<Graphics::Image>, std::shared_ptr<Graphics::Image>>> tinted;
};

// A handful of colours per picture at most (label, selected, disabled, two schemes).
constexpr std::size_t kMaxTintedPictures = 256;

// Packs the colour as red, green, blue, alpha from the top byte down: (1, 0.5, 0, 1) gives
// 0xFF8000FF. Colours that round to the same bytes share one cached picture.
uint32_t ColourWord(const Graphics::Color& c)
{
    // NaN would pass through clamp unchanged, so values that are not finite become 0 first.
    const auto byte = [](double v) { return uint32_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * 255)); };
    return byte(c.red) << 24 | byte(c.green) << 16 | byte(c.blue) << 8 | byte(c.alpha);
}

NamedImageStore& Store()
{
    static NamedImageStore store;
    return store;
}

// A gear of eight teeth with a hole, drawn at two pixels a point.
std::shared_ptr<Graphics::Image> DrawActionPicture()
{
    constexpr int kPixels = 32;
    auto rep = Graphics::BitmapImageRep::Create(kPixels, kPixels, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    const double c = kPixels / 2.0;
    const Graphics::Color ink{0, 0, 0, 1};
    // The body as a ring (the hole by the even-odd rule), the teeth outside it.
    Graphics::BezierPath body = Graphics::BezierPath::WithOval(c - 10, c - 10, 20, 20);
    body.AppendOval(c - 4.5, c - 4.5, 9, 9);
    body.SetWindingRule(Graphics::WindingRule::EvenOdd);
    context->Fill(body, ink);
    // Filled apart from the body: in one even-odd path the overlap of teeth and ring would be cut
    // out.
    Graphics::BezierPath teeth;
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * std::numbers::pi / 4;
        // Tooth centres lie 11.5 pixels out with a radius of 3, so they span 8.5 to 14.5: they
        // overlap the body, which ends at 10, and stay inside the half-width of 16.
        const double x = c + 11.5 * std::cos(a), y = c + 11.5 * std::sin(a);
        teeth.AppendOval(x - 3, y - 3, 6, 6);
    }
    context->Fill(teeth, ink);
    context->Flush();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{16, 16});
    image->AddRepresentation(rep);
    return image;
}

} // namespace

std::shared_ptr<Graphics::Image> ImageNamed(const std::string& name)
{
    // The name becomes part of a path below, so separators and ".." are refused before any path is
    // built.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    NamedImageStore& store = Store();
    // Held while files are read and decoded, so two threads asking for a new name get the same
    // picture; other users of the store wait meanwhile.
    std::lock_guard lock(store.mutex);
    if (const auto it = store.images.find(name); it != store.images.end())
        return it->second;
    std::shared_ptr<Graphics::Image> found;
    for (const std::string& folder : store.folders) {
        const auto file = Foundation::ReadRegularFile(folder + "/" + name + ".png", kMaxNamedImageFileBytes);
        // A file that cannot be read or decoded does not end the search; the next folder is tried.
        if (file.Succeeded() && (found = Graphics::Image::WithData(file.bytes.data(), file.bytes.size())))
            break;
    }
    if (!found && name == kImageNameActionTemplate)
        found = DrawActionPicture();
    // A miss is not remembered, so a folder added later can still supply the name.
    if (found) {
        store.images[name] = found;
        // As the platform names them: a picture whose name ends so is a template.
        if (name.ends_with("Template"))
            store.templates[found.get()] = found;
    }
    return found;
}

// Replaces what the name had before. The template mark is not touched, whatever the name ends in.
void SetImageName(const std::shared_ptr<Graphics::Image>& image, const std::string& name)
{
    NamedImageStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (image)
        store.images[name] = image;
    else
        store.images.erase(name);
}

void AddNamedImageFolder(const std::string& folder)
{
    NamedImageStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (!folder.empty() && std::find(store.folders.begin(), store.folders.end(), folder) == store.folders.end())
        store.folders.push_back(folder);
}

void SetImageTemplate(const std::shared_ptr<Graphics::Image>& image, bool isTemplate)
{
    if (!image)
        return;
    NamedImageStore& store = Store();
    std::lock_guard lock(store.mutex);
    // Sweeps out the marks of dead pictures at each call, so they do not pile up.
    std::erase_if(store.templates, [](const auto& entry) { return entry.second.expired(); });
    if (isTemplate)
        store.templates[image.get()] = image;
    else
        store.templates.erase(image.get());
}

bool IsTemplateImage(const Graphics::Image& image)
{
    NamedImageStore& store = Store();
    std::lock_guard lock(store.mutex);
    const auto it = store.templates.find(&image);
    return it != store.templates.end() && !it->second.expired();
}

// Draws the picture into a bitmap of its own, then overwrites the colours and keeps the shape in
// the alpha. Without a representation or a context the picture comes back untinted. The lock is
// free during drawing, so two threads may both make the same tint; the one stored last stays in
// the cache.
std::shared_ptr<Graphics::Image> TintedTemplateImage(const std::shared_ptr<Graphics::Image>& image, const Graphics::Color& colour)
{
    if (!image)
        return nullptr;
    const TintKey key{image.get(), ColourWord(colour)};
    NamedImageStore& store = Store();
    {
        std::lock_guard lock(store.mutex);
        if (const auto it = store.tinted.find(key); it != store.tinted.end() && !it->second.first.expired())
            return it->second.second;
    }
    const Graphics::ImageRep* best = image->BestRepresentation();
    // Each side is limited by itself: 2000 x 500 pixels become 1024 x 500. The result takes the
    // source's size in points, so its proportions on screen stay.
    const int32_t wide = best ? std::clamp(best->PixelsWide(), 1, 1024) : 0, high = best ? std::clamp(best->PixelsHigh(), 1, 1024) : 0;
    auto rep = best ? Graphics::BitmapImageRep::Create(wide, high, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0) : nullptr;
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return image;
    context->DrawImage(*image, Graphics::RectF{0, 0, double(wide), double(high)}, Graphics::CompositingOperation::SourceOver, 1);
    context->Flush();
    // The context gives its pixels back when it goes; it must go before they are tinted.
    context.reset();
    // Premultiplied: each colour sample is the colour times the pixel's alpha.
    uint8_t* px = rep->BitmapData();
    const double a = std::clamp(colour.alpha, 0.0, 1.0);
    for (int32_t y = 0; y < high; ++y) {
        // Steps by the bitmap's own row length, which may be more than four bytes a pixel.
        uint8_t* row = px + std::size_t(y) * std::size_t(rep->BytesPerRow());
        for (int32_t x = 0; x < wide; ++x) {
            uint8_t* p = row + std::size_t(x) * 4;
            // Read before p[3] is overwritten below. Pixel alpha 204 with colour alpha 0.5 gives
            // 0.4, so red 1 is stored as 102 and alpha as 102.
            const double alpha = p[3] / 255.0 * a;
            p[0] = uint8_t(std::lround(std::clamp(colour.red, 0.0, 1.0) * alpha * 255));
            p[1] = uint8_t(std::lround(std::clamp(colour.green, 0.0, 1.0) * alpha * 255));
            p[2] = uint8_t(std::lround(std::clamp(colour.blue, 0.0, 1.0) * alpha * 255));
            p[3] = uint8_t(std::lround(alpha * 255));
        }
    }
    auto tinted = std::make_shared<Graphics::Image>(image->Size());
    tinted->AddRepresentation(rep);
    std::lock_guard lock(store.mutex);
    // A full cache is emptied whole; pictures already handed out live on with their holders.
    if (store.tinted.size() >= kMaxTintedPictures)
        store.tinted.clear();
    store.tinted[key] = {image, tinted};
    return tinted;
}

// The original keeps its size. Marks and tints go by address, so the copy starts without a
// template mark and is tinted separately.
std::shared_ptr<Graphics::Image> ImageCopyOfSize(const Graphics::Image& image, Foundation::Size size)
{
    auto copy = std::make_shared<Graphics::Image>(image);
    copy->SetSize(Graphics::SizeF{size.width, size.height});
    return copy;
}

} // namespace QorPlatform::AppKit
