/*
 * Loads the effect pictures and decides which one stands for a thread. qorCeForThread maps the
 * effect type to one of the named getters, and these share one process-wide cache in
 * qorCeMakeOrCacheWithName, which calls ReadResource on a miss. The alert icon goes straight to
 * ReadResource, so it is read anew on each call and can be null. A cached icon is never null but
 * may be empty, which is why callers test it with qorCeIconHasPicture before they show it.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/Image.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace Graphics = QorPlatform::Graphics;
using QorSoftware::Qh4::ColourEffectType;

namespace {

// Icons are a few kilobytes; anything larger is no icon of ours.
constexpr std::size_t kMaxIconBytes = 4u << 20;

// Null covers a resource that is not found, a file that does not open or is empty, and one above
// the size limit.
std::shared_ptr<Graphics::Image> ReadResource(const std::string& name)
{
    const std::string path = SkeinhubUI1Locator::PathForResource(name, "png");
    if (path.empty())
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[8192];
    // The size test stops a huge file at most one chunk past the limit. The last read usually
    // comes up short and ends the loop, but gcount still gives its bytes, so the tail is kept.
    while (in && bytes.size() <= kMaxIconBytes) {
        in.read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (bytes.empty() || bytes.size() > kMaxIconBytes)
        return nullptr;
    return Graphics::Image::WithData(bytes.data(), bytes.size());
}

} // namespace

std::shared_ptr<Graphics::Image> qorCeMakeOrCacheWithName(const std::string& name, const std::string& lookupName)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Graphics::Image>> cache;
    // Held during the file read too, so two threads that ask for the same new name cannot both
    // load it.
    std::lock_guard hold(lock);
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    auto image = ReadResource(lookupName);
    if (!image)
        image = std::make_shared<Graphics::Image>();
    // The key is the name alone: a later call with the same name and another lookupName gets this
    // image.
    cache.emplace(name, image);
    return image;
}

std::shared_ptr<Graphics::Image> qorCePuffyFoam() { return qorCeMakeOrCacheWithName("qorCePuffyFoam", "qorCePuffyFoam"); }
std::shared_ptr<Graphics::Image> qorCeTwinNeedle() { return qorCeMakeOrCacheWithName("qorCeTwinNeedle", "qorCeTwinNeedle"); }
std::shared_ptr<Graphics::Image> qorCeDualThread() { return qorCeMakeOrCacheWithName("qorCeDualThread", "qorCeDualThread"); }
std::shared_ptr<Graphics::Image> qorCeWingNeedle() { return qorCeMakeOrCacheWithName("qorCeWingNeedle", "qorCeWingNeedle"); }
std::shared_ptr<Graphics::Image> qorCeFeltingNeedle()
{
    return qorCeMakeOrCacheWithName("qorCeFeltingNeedle", "qorCeFeltingNeedle");
}
std::shared_ptr<Graphics::Image> qorCeCutworkNeedle()
{
    return qorCeMakeOrCacheWithName("qorCeCutworkNeedle", "qorCeCutworkNeedle");
}

std::shared_ptr<Graphics::Image> qorCeForThread(const QorSoftware::Qh4::CEmbThread* thread)
{
    if (!thread || !thread->colourEffect)
        return nullptr;
    switch (thread->colourEffect->Type()) {
    case ColourEffectType::TwinNeedle: return qorCeTwinNeedle();
    case ColourEffectType::DualNeedle: return qorCeDualThread();
    case ColourEffectType::FeltingNeedle: return qorCeFeltingNeedle();
    case ColourEffectType::PuffyFoam: return qorCePuffyFoam();
    case ColourEffectType::WingNeedle: return qorCeWingNeedle();
    case ColourEffectType::CutworkNeedle: return qorCeCutworkNeedle();
    }
    return nullptr;
}

std::shared_ptr<Graphics::Image> qorSystemAlertIcon() { return ReadResource("SystemAlert"); }

bool qorCeIconHasPicture(const Graphics::Image* image)
{
    return image && image->BestRepresentation() && image->Size().width > 0 && image->Size().height > 0;
}
