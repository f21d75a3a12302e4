/*
 * Keeps one rendered thread picture per object list, keyed by the list's id, and paints it until
 * the list changes. A draw looks the entry up; a missing one is made by turning the list into
 * stitches, rendering them to pixels and wrapping these in an image. A document notification with
 * a matching flag, or a direct call, removes the entry but sets its pixels aside, and the next
 * render takes them back without drawing if stitches, threads, size and zoom agree. A render that
 * gives nothing is stored as an empty entry, so it is not tried again until an invalidation.
 */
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
#include <climits>
#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::PointI;

namespace {
// Held by the two static entry points around their work on the shared cache. It is not recursive,
// so code reached from a draw must not call either of them again.
std::mutex g_stitchDisplayCacheMutex;

int64_t StitchPictureSide(double deviceSide, double scale)
{
    // The two halves together add one pixel before the cut: 100.3 at scale 1 gives 101, and 0
    // gives 1. The absolute value lets a side mirrored by the transform count, so -310 gives 310;
    // only a scaled side between -1 and 0 comes out as 0.
    return int64_t(std::trunc(std::abs(deviceSide * scale + 0.5) + 0.5));
}

// Hidden (0x100) or under a point-editing tool (0x40).
bool LeftOutOfPicture(const VodApp::VodListObj& entry)
{
    return (entry.flags & (VodApp::HiddenBit | VodApp::EditingBit)) != 0;
}
} // namespace

// The first pass measures at scale 1 and picks the scale that meets the byte budget, the second
// applies it. 4000 by 4000 measures 4001 each way, about 64 million bytes, so the scale becomes
// about 0.724 and the sides 2896. Sizes within the budget keep scale 1.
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

// Each entry gives exactly one entry, a copy or a placeholder. Red, A, hidden B, hidden C, D
// becomes red, A, red at 0,0, red at D's first point, D.
VodApp::CVodList ListForStitchPicture(const VodApp::CVodList& list)
{
    VodApp::CVodList shown;
    shown.items.clear();
    Qh4::CEmbThread current = Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
    // Held back until the next entry is known, since that entry's first point is where it goes. A
    // second left-out entry or the end of the list puts it at 0,0.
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
        // A colour change stays in even when flagged, so the entries after it keep their thread.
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
    // Checked before the row swap, where a height of 0 would make size_t(height) - 1 wrap round.
    // The buffer may be longer than the picture.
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
    // Never deleted, so the this pointer caught by the observer's callback stays valid to the end
    // of the process.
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

// An empty marker is simply dropped; a picture moves to the kept ones, where it replaces an older
// one of the same list. A list changed again before its next draw has no entry, so the call
// returns early and the kept picture survives.
void StitchDisplayCache::invalidate(uint32_t listId)
{
    const auto it = m_entries.find(listId);
    if (it == m_entries.end())
        return;
    if (it->second && it->second->pixels) {
        std::erase_if(m_invalidated, [&](const auto& e) { return e.first == listId; });
        m_invalidated.emplace_back(listId, it->second->pixels);
        // The oldest goes first: after lists 1, 2 and 3, the pictures of 2 and 3 remain.
        if (m_invalidated.size() > kStitchPicturesKeptForUpdate)
            m_invalidated.erase(m_invalidated.begin());
    }
    m_entries.erase(it);
}

// Null means no entry, so a draw has to render; a pointer to an empty optional means a render was
// tried and gave nothing. The pointer holds until that entry is erased.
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
    // 0x7D has bit 1 clear, so a change flagged 0x02 alone keeps the picture while 0x06 drops it.
    const auto flags = BumpFlags(note);
    if (flags && (*flags & kStitchPictureInvalidatingFlags) != 0)
        invalidate(document->getVodList().id);
}

void StitchDisplayCache::draw(const VodApp::CVodList& list, bool natural, QorPlatform::Graphics::GraphicsContext& context)
{
    if (list.items.empty())
        return;
    std::optional<StitchPictureEntry> made;
    // The context's transform counts only when there is no entry; a stored picture is drawn into
    // its rect at any zoom.
    const std::optional<StitchPictureEntry>* entry = Entry(list.id);
    if (!entry) {
        made = makeAndStoreCacheWithShapeList3d(list, natural, context.CurrentTransform());
        entry = &made;
    }
    if (!*entry || !(*entry)->image)
        return;
    context.DrawImage(*(*entry)->image, (*entry)->rect, *(*entry)->onScreen);
}

namespace {
// What the renderer reads of a thread; names do not change the picture.
bool SameThreadLook(const Qh4::CEmbThread& a, const Qh4::CEmbThread& b)
{
    // A colour effect on either thread counts as a difference, since effects are not compared in
    // detail; SameStitch treats stitch data the same way.
    return a.colours == b.colours && a.blend == b.blend && a.materialType == b.materialType &&
           a.threadWeight == b.threadWeight && !a.colourEffect && !b.colourEffect;
}

bool SameStitch(const Qh4::CEmbStitch& a, const Qh4::CEmbStitch& b)
{
    return a.pt == b.pt && a.stitchType == b.stitchType && a.visible == b.visible && a.selected == b.selected &&
           !a.stitchData && !b.stitchData;
}

// Designs drawn alike but for their stitches: plain embroidery, the same threads.
bool SameLookButStitches(const Qh4::CEmbSubDesign& a, const Qh4::CEmbSubDesign& b)
{
    if (a.subDesignType != b.subDesignType || a.subDesignType != Qh4::EmbSubDesignType::Embroidery ||
        a.recreationParams || b.recreationParams || a.threads.size() != b.threads.size())
        return false;
    for (size_t i = 0; i < a.threads.size(); ++i)
        if (!SameThreadLook(a.threads[i], b.threads[i]))
            return false;
    return true;
}

// The earlier picture again when the list's stitches are drawn as before; false when it
// cannot serve (another size or zoom, other threads or stitches).
bool ReuseStitchPicture(const StitchPicturePixels& earlier, const Qh4::CEmbSubDesign& design,
                         const Qh4::Drawing::EmbStitchDrawingParams& params, StitchPicturePixels& out)
{
    // The caller has already set zoom and natural in out. The pixel count must fit exactly, so a
    // buffer longer than the picture is not reused.
    if (!earlier.design || earlier.natural != out.natural || earlier.zoom != out.zoom || earlier.width <= 0 ||
        earlier.height <= 0 || earlier.abgr.size() != size_t(earlier.width) * size_t(earlier.height))
        return false;
    const Qh4::CEmbSubDesign& before = *earlier.design;
    if (!SameLookButStitches(before, design))
        return false;
    // The rectangle is worked out as in RenderStitchPicture and compared exactly, so the two
    // formulas must stay alike or earlier pictures stop matching.
    Qh4::BitmapFromDesignTransform mapping;
    const CommonTypes::SizeI pixelSize = Make3dBitmapPlacement(params.CalculateBoundsRect3D(design), out.zoom, mapping);
    const auto& toDesign = mapping.bitmapToDesign;
    const QorPlatform::Graphics::RectF rect{toDesign.offsetX, toDesign.offsetY,
                                            float(pixelSize.width) * toDesign.scaleX,
                                            float(pixelSize.height) * toDesign.scaleY};
    if (pixelSize.width != earlier.width || pixelSize.height != earlier.height || rect.x != earlier.rect.x ||
        rect.y != earlier.rect.y || rect.width != earlier.rect.width || rect.height != earlier.rect.height)
        return false;

    // The renderer's thread noise runs on through the stitches by their lengths, so a
    // change anywhere may change every stitch after it: only the same stitches give the
    // same picture.
    if (before.stitches.size() != design.stitches.size())
        return false;
    for (size_t i = 0; i < design.stitches.size(); ++i)
        if (!SameStitch(before.stitches[i], design.stitches[i]))
            return false;
    // Nothing is written to out before this point, so after a false the caller can go on rendering
    // into it. The pixels are copied because the earlier picture is shared and constant.
    out.width = earlier.width;
    out.height = earlier.height;
    out.rect = earlier.rect;
    out.abgr = earlier.abgr;
    out.drawnPixels = 0;
    return true;
}
} // namespace

std::optional<StitchPicturePixels> RenderStitchPicture(const VodApp::CVodList& list, bool natural,
                                                       const QorPlatform::Graphics::AffineMatrix& ctm,
                                                       const StitchPicturePixels* earlier)
{
    // This pass serves only for the bounds and takes the list itself, not the one
    // ListForStitchPicture makes; the stitches drawn come from a second pass with other
    // parameters.
    Qh4::CEmbSubDesign forBounds;
    list.CreateStitches(MakeCreateStitchesParams_Normal(), forBounds);
    const auto bounds = Qh4::GetBounds(forBounds, Qh4::EGetBounds::Stitches);
    // The bounds grown by the margin, mapped to the device, give the picture's size.
    const double width = double(bounds.right) - bounds.left + 2 * kStitchPictureMargin;
    const double height = double(bounds.bottom) - bounds.top + 2 * kStitchPictureMargin;
    // Only the extent is mapped, so the transform's offset plays no part. A quarter turn with a =
    // d = 0, b = 1, c = -1 makes 510 by 310 into -310 by 510, and StitchPictureSide drops the
    // sign.
    const double tw = ctm.a * width + ctm.c * height, th = ctm.b * width + ctm.d * height;
    const StitchPictureSize size = StitchPictureSizeFor(tw, th);
    if (size.empty || !(width > 0) || !(height > 0))
        return std::nullopt;

    const bool anyLeftOut = std::any_of(list.items.begin(), list.items.end(), LeftOutOfPicture);
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    if (anyLeftOut)
        ListForStitchPicture(list).CreateStitches(StitchPictureParams(), *design);
    else
        list.CreateStitches(StitchPictureParams(), *design);

    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f,
                                                               Qh4::Drawing::NoFlags, {});
    params.effectAngle = natural ? 0 : 90;
    StitchPicturePixels out;
    // Only the scale of size is used, capped at 2: a device size of 99 by 99 gives 5.12, which
    // becomes 2. Both fields must be set before the reuse test reads them.
    out.zoom = float(std::min<double>(kStitchPictureMaxZoom, size.scale));
    out.natural = natural;
    if (earlier && ReuseStitchPicture(*earlier, *design, params, out)) {
        out.design = std::move(design);
        return out;
    }
    CommonTypes::SizeI pixelSize{};
    Qh4::BitmapFromDesignTransform mapping;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(*design), params, out.zoom, out.abgr, pixelSize, 0u, &mapping);
    if (pixelSize.width <= 0 || pixelSize.height <= 0 ||
        out.abgr.size() < size_t(pixelSize.width) * size_t(pixelSize.height))
        return std::nullopt;
    out.width = pixelSize.width;
    out.height = pixelSize.height;
    out.drawnPixels = int64_t(out.width) * out.height;
    const auto& toDesign = mapping.bitmapToDesign;
    out.rect = QorPlatform::Graphics::RectF{toDesign.offsetX, toDesign.offsetY, float(pixelSize.width) * toDesign.scaleX,
                                            float(pixelSize.height) * toDesign.scaleY};
    out.design = std::move(design);
    return out;
}

std::optional<StitchPictureEntry> StitchDisplayCache::makeAndStoreCacheWithShapeList3d(
    const VodApp::CVodList& list, bool natural, const QorPlatform::Graphics::AffineMatrix& ctm)
{
    // The empty marker goes in before the render, so each early return below leaves it in place
    // for later draws to find.
    auto& stored = m_entries[list.id];
    stored.reset();
    std::shared_ptr<const StitchPicturePixels> earlier;
    const auto kept = std::find_if(m_invalidated.begin(), m_invalidated.end(),
                                   [&](const auto& e) { return e.first == list.id; });
    if (kept != m_invalidated.end()) {
        earlier = kept->second;
        m_invalidated.erase(kept);
    }
    auto pixels = RenderStitchPicture(list, natural, ctm, earlier.get());
    if (!pixels)
        return std::nullopt;
    StitchPictureEntry entry;
    entry.image = StitchPictureImage(pixels->abgr.data(), pixels->width, pixels->height);
    if (!entry.image)
        return std::nullopt;
    entry.rect = pixels->rect;
    // This moves the pixels away, so the image and the rect have to be taken first.
    entry.pixels = std::make_shared<const StitchPicturePixels>(std::move(*pixels));
    // The stored copy shares image, pixels and onScreen with the returned one, so what the first
    // draw leaves in onScreen is there for the next.
    stored = entry;
    return entry;
}

} // namespace QorSoftware::Create
