#include "Apps/Create/Drawing/StitchDisplayCache.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "CanFileManager/DesignObjects1.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "VodApp/VodList.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::PointI;

namespace {
std::mutex g_stitchDisplayCacheMutex;

int64_t StitchPictureSide(double deviceSide, double scale)
{
    return int64_t(std::trunc(std::abs(deviceSide * scale + 0.5) + 0.5));
}

// Hidden (0x100) or under a point-editing tool (0x40).
bool LeftOutOfPicture(const VodApp::VodListObj& entry)
{
    return (entry.flags & (VodApp::HiddenBit | VodApp::EditingBit)) != 0;
}
} // namespace

StitchPictureSize StitchPictureSizeFor(double deviceWidth, double deviceHeight)
{
    StitchPictureSize size;
    for (int pass = 0; pass < 2; ++pass) {
        size.width = StitchPictureSide(deviceWidth, size.scale);
        size.height = StitchPictureSide(deviceHeight, size.scale);
        if (size.width < 1 || size.height < 1) {
            size.empty = true;
            return size;
        }
        if (pass == 0) {
            const double bytes = 4.0 * double(size.width) * double(size.height);
            if (bytes > kStitchPictureMaxBytes)
                size.scale = std::sqrt(kStitchPictureMaxBytes / bytes);
            else if (bytes <= kStitchPictureMinBytes - 1)
                size.scale = std::sqrt(kStitchPictureMinBytes / bytes);
        }
    }
    size.empty = false;
    return size;
}

VodApp::CVodList ListForStitchPicture(const VodApp::CVodList& list)
{
    VodApp::CVodList shown;
    shown.items.clear();
    Qh4::CEmbThread current = Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
    std::optional<Qh4::CEmbThread> pending; // the placeholder made just before
    auto placeholder = [&](const Qh4::CEmbThread& thread, PointI at) {
        VodApp::VodListObj entry;
        entry.object = std::make_shared<ShapeListObjects::SColourStitch>(at, thread);
        shown.items.push_back(std::move(entry));
    };
    for (const auto& entry : list.items) {
        const bool colourChange = VodApp::IsColourChange(entry);
        if (colourChange)
            if (const auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(entry.object.get()))
                current = colour->GetEmbThread();
        if (!colourChange && LeftOutOfPicture(entry)) {
            if (pending)
                placeholder(*pending, PointI{0, 0});
            pending = current;
            continue;
        }
        if (pending) {
            const PointI* first = entry.object ? entry.object->GetFirstPoint(nullptr) : nullptr;
            placeholder(*pending, first ? *first : PointI{0, 0});
            pending.reset();
        }
        VodApp::VodListObj copy = entry;
        copy.flags = 0;
        shown.items.push_back(std::move(copy));
    }
    if (pending)
        placeholder(*pending, PointI{0, 0});
    return shown;
}

std::shared_ptr<QorPlatform::Graphics::Image> StitchPictureImage(const uint32_t* abgr, int32_t width, int32_t height)
{
    namespace G = QorPlatform::Graphics;
    // Drawn into a flipped view without respecting the flip: the last row goes first.
    auto rep = G::BitmapImageRep::DrawingTargetFromPremultipliedRGBA(abgr, width, height, true, G::ColorSpaceName::SRGB);
    if (!rep)
        return nullptr;
    auto image = std::make_shared<G::Image>(G::SizeF{double(width), double(height)});
    image->AddRepresentation(std::move(rep));
    return image;
}

std::shared_ptr<QorPlatform::Graphics::Image> StitchPictureImagePlain(std::vector<uint32_t> pixels, int32_t width,
                                                                      int32_t height)
{
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height))
        return nullptr;
    const size_t rowWords = size_t(width);
    for (size_t top = 0, bottom = size_t(height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowWords, pixels.begin() + (top + 1) * rowWords,
                         pixels.begin() + bottom * rowWords);
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(width), uint32_t(height), pixels.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

ShapeListObjects::CreateStitchesParams StitchPictureParams()
{
    ShapeListObjects::CreateStitchesParams params;
    params.autoTies = false;
    params.minGap = ShapeListObjects::MinGapForTieTrims(kStitchPictureNoTieGap);
    return params;
}

StitchDisplayCache& StitchDisplayCache::instance()
{
    static StitchDisplayCache* shared = new StitchDisplayCache;
    return *shared;
}

StitchDisplayCache::StitchDisplayCache()
{
    m_observer = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, nullptr, [this](const Foundation::Notification& note) { docBumped(note); });
}

void StitchDisplayCache::drawShapeList3d(const VodApp::CVodList& list, bool natural, QorPlatform::Graphics::GraphicsContext& context)
{
    std::lock_guard lock(g_stitchDisplayCacheMutex);
    instance().draw(list, natural, context);
}

void StitchDisplayCache::invalidateCache2(const VodApp::CVodList& list)
{
    std::lock_guard lock(g_stitchDisplayCacheMutex);
    instance().invalidate(list.id);
}

void StitchDisplayCache::invalidate(uint32_t listId) { m_entries.erase(listId); }

const std::optional<StitchPictureEntry>* StitchDisplayCache::Entry(uint32_t listId) const
{
    const auto it = m_entries.find(listId);
    return it == m_entries.end() ? nullptr : &it->second;
}

void StitchDisplayCache::docBumped(const Foundation::Notification& note)
{
    auto document = std::dynamic_pointer_cast<DezudizovDocument>(note.object);
    if (!document)
        return;
    const auto flags = BumpFlags(note);
    if (flags && (*flags & kStitchPictureInvalidatingFlags) != 0)
        invalidate(document->getVodList().id);
}

void StitchDisplayCache::draw(const VodApp::CVodList& list, bool natural, QorPlatform::Graphics::GraphicsContext& context)
{
    if (list.items.empty())
        return;
    std::optional<StitchPictureEntry> made;
    const std::optional<StitchPictureEntry>* entry = Entry(list.id);
    if (!entry) {
        made = makeAndStoreCacheWithShapeList3d(list, natural, context.CurrentTransform());
        entry = &made;
    }
    if (!*entry || !(*entry)->image)
        return;
    context.DrawImage(*(*entry)->image, (*entry)->rect, *(*entry)->onScreen);
}

std::optional<StitchPicturePixels> RenderStitchPicture(const VodApp::CVodList& list, bool natural,
                                                       const QorPlatform::Graphics::AffineMatrix& ctm)
{
    Qh4::CEmbSubDesign forBounds;
    list.CreateStitches(MakeCreateStitchesParams_Normal(), forBounds);
    const auto bounds = Qh4::GetBounds(forBounds, Qh4::EGetBounds::Stitches);
    // The bounds grown by the margin, mapped to the device, give the picture's size.
    const double width = double(bounds.right) - bounds.left + 2 * kStitchPictureMargin;
    const double height = double(bounds.bottom) - bounds.top + 2 * kStitchPictureMargin;
    const double tw = ctm.a * width + ctm.c * height, th = ctm.b * width + ctm.d * height;
    const StitchPictureSize size = StitchPictureSizeFor(tw, th);
    if (size.empty || !(width > 0) || !(height > 0))
        return std::nullopt;

    const bool anyLeftOut = std::any_of(list.items.begin(), list.items.end(), LeftOutOfPicture);
    Qh4::CEmbSubDesign design;
    if (anyLeftOut)
        ListForStitchPicture(list).CreateStitches(StitchPictureParams(), design);
    else
        list.CreateStitches(StitchPictureParams(), design);

    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                               Qh4::Drawing::NoFlags, {});
    params.effectAngle = natural ? 0 : 90;
    StitchPicturePixels out;
    CommonTypes::SizeI pixelSize{};
    Qh4::BitmapFromDesignTransform mapping;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(design), params, float(std::min<double>(kStitchPictureMaxZoom, size.scale)),
                            out.abgr, pixelSize, 0u, &mapping);
    if (pixelSize.width <= 0 || pixelSize.height <= 0 ||
        out.abgr.size() < size_t(pixelSize.width) * size_t(pixelSize.height))
        return std::nullopt;
    out.width = pixelSize.width;
    out.height = pixelSize.height;
    const auto& toDesign = mapping.bitmapToDesign;
    out.rect = QorPlatform::Graphics::RectF{toDesign.offsetX, toDesign.offsetY, float(pixelSize.width) * toDesign.scaleX,
                                            float(pixelSize.height) * toDesign.scaleY};
    return out;
}

std::optional<StitchPictureEntry> StitchDisplayCache::makeAndStoreCacheWithShapeList3d(
    const VodApp::CVodList& list, bool natural, const QorPlatform::Graphics::AffineMatrix& ctm)
{
    auto& stored = m_entries[list.id];
    stored.reset();
    const auto pixels = RenderStitchPicture(list, natural, ctm);
    if (!pixels)
        return std::nullopt;
    StitchPictureEntry entry;
    entry.image = StitchPictureImage(pixels->abgr.data(), pixels->width, pixels->height);
    if (!entry.image)
        return std::nullopt;
    entry.rect = pixels->rect;
    stored = entry;
    return entry;
}

} // namespace QorSoftware::Create
