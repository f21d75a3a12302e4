#include "Platform/AppKit/NamedImages.h"

#include "Platform/Foundation/RegularFile.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <vector>

namespace QorPlatform::AppKit {

namespace {

struct NamedImageStore {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Graphics::Image>> images;
    std::vector<std::string> folders;
};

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
    Graphics::BezierPath teeth;
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double a = tooth * std::numbers::pi / 4;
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
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    NamedImageStore& store = Store();
    std::lock_guard lock(store.mutex);
    if (const auto it = store.images.find(name); it != store.images.end())
        return it->second;
    std::shared_ptr<Graphics::Image> found;
    for (const std::string& folder : store.folders) {
        const auto file = Foundation::ReadRegularFile(folder + "/" + name + ".png", kMaxNamedImageFileBytes);
        if (file.Succeeded() && (found = Graphics::Image::WithData(file.bytes.data(), file.bytes.size())))
            break;
    }
    if (!found && name == kImageNameActionTemplate)
        found = DrawActionPicture();
    if (found)
        store.images[name] = found;
    return found;
}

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

std::shared_ptr<Graphics::Image> ImageCopyOfSize(const Graphics::Image& image, Foundation::Size size)
{
    auto copy = std::make_shared<Graphics::Image>(image);
    copy->SetSize(Graphics::SizeF{size.width, size.height});
    return copy;
}

} // namespace QorPlatform::AppKit
