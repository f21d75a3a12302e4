#include "Qh4/Drawing/DesignBitmap.h"

#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4/Drawing/DesignBounds.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/DrawLoop.h"
#include "Qh4/Drawing/SpecialThreadDrawing.h"
#include "Qh4/Drawing/ThreadEffectInfo.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <cmath>
#include <memory>
#include <typeinfo>

namespace QorSoftware::Qh4::Drawing {

using CommonTypes::RectI;

void ApplyAmbientLight(CDrawEmbDesign3D& drawer, float ambientLight)
{
    if (double(ambientLight) >= -0.00000001)
        drawer.m_ambient = std::clamp(ambientLight, 0.0f, 1.0f);
}

namespace {
// What every drawer of one picture takes from the parameters.
void SetUpDrawer(CDrawEmbDesign3D& drawer, const EmbStitchDrawingParams& params)
{
    ApplyAmbientLight(drawer, params.ambientLight);
    drawer.m_renderMode = params.renderMode;
    drawer.m_levelOfDetailPixels = params.levelOfDetailPixels;
}
} // namespace

RectI EmbStitchDrawingParams::CalculateBoundsRect3D(const IEmbSubDesign& design) const
{
    if (thumbnailRendering)
        if (const optional<RectI> r = thumbnailRendering->pictureBounds(design))
            return *r;
    return GetBoundsIncludingOtherDrawables(design, effectAngle);
}

RectI EmbStitchDrawingParams::CalculateBoundsRect3D(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs) const
{
    optional<RectI> result;
    for (const auto& design : designs) {
        if (!design)
            continue;
        optional<RectI> contribution;
        if (thumbnailRendering && thumbnailRendering->usesPicture(*design))
            contribution = thumbnailRendering->pictureBounds(*design);
        else
            contribution = GetBoundsIncludingOtherDrawables(*design, effectAngle);
        if (!contribution)
            continue;
        if (!result) {
            result = contribution;
        } else {
            result->left = std::min(result->left, contribution->left);
            result->top = std::min(result->top, contribution->top);
            result->right = std::max(result->right, contribution->right);
            result->bottom = std::max(result->bottom, contribution->bottom);
        }
    }
    return result ? *result : RectI{0, 0, 0, 0};
}

void PrepareDrawingParamsForEmptySpaceDrawing(EmbStitchDrawingParams& params, float factor,
                                              const COneOrManyDesigns& designs)
{
    const RectI r = GetBoundsIncludingOtherDrawables(designs.AsMany(), 2147483647);
    // In 64 bits and held to the 32-bit range: huge bounds widen without wrapping round.
    const auto widened = [&](int32_t lo, int32_t hi, int32_t& newLo, int32_t& newHi) {
        const double d = std::round((double(hi) - double(lo)) * (double(factor) - 1));
        const auto held = [](double v) {
            return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
        };
        newLo = held(double(lo) - d);
        newHi = held(double(hi) + d);
    };
    RectI out;
    widened(r.left, r.right, out.left, out.right);
    widened(r.top, r.bottom, out.top, out.bottom);
    params.boundsOverride = out;
}

} // namespace QorSoftware::Qh4::Drawing

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using namespace Qh4::Drawing;

namespace {

// Pictures larger than this are not made: a design of absurd bounds must not take
// all memory.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// Bands of fewer rows than this are not worth a thread of their own.
constexpr int kMinBandRows = 32;
// Every band walks every stitch: one band a worker keeps that walk's share small. Bands
// of noted stitches walk only their own, so there are several a worker: one whose
// worker is held up by other work on the machine holds up the picture less.
constexpr size_t kBandsPerWorker = 1, kNotedBandsPerWorker = 1;

size_t BandCount(int height, int32_t maxThreads, size_t bandsPerWorker)
{
    if (maxThreads == 1 || height < 2 * kMinBandRows)
        return 1;
    size_t workers = QorPlatform::Foundation::GlobalQueueWidth() + 1;
    if (maxThreads > 0)
        workers = std::min(workers, size_t(maxThreads));
    if (workers <= 1)
        return 1;
    return std::min(workers * bandsPerWorker, size_t(height / kMinBandRows));
}

// Notes the stitches of a drawing a chunk at a time and has every band draw those that
// reach its rows, in sewing order, each from its own starting state: a band's work
// follows its own stitches, not the whole design's.
class BandedDrawing final : public IStitchSink {
public:
    // Stitches sewn in turn lie close together, so a small chunk reaches only a band or
    // two and the others wait for it: a chunk holds a stitch for every few pixels of the
    // picture, so that it spreads over the rows, and its notes stay within 50 MB.
    static constexpr size_t kMinChunk = size_t(1) << 16, kMaxChunk = size_t(1) << 20, kPixelsPerNote = 4;
    // A colour block is drawn in at most two passes (twin and dual needles) that take
    // turns stitch by stitch: a band keeps a drawer for each.
    static constexpr size_t kDrawersPerBand = 2;

    // The bands split the pixels the whole renderer writes into rows or, for a window
    // wider than tall, into columns; either way each pixel is one band's.
    template <class MakeRenderer>
    BandedDrawing(size_t bands, const DibPmaRenderer& whole, MakeRenderer&& makeRenderer)
        : m_whole(whole), m_lists(bands),
          m_byColumns(whole.ColumnEnd() - whole.ColumnFirst() > whole.RowEnd() - whole.RowFirst()),
          m_first(m_byColumns ? whole.ColumnFirst() : whole.RowFirst()),
          m_bandOf(size_t(m_byColumns ? whole.ColumnEnd() - whole.ColumnFirst() : whole.RowEnd() - whole.RowFirst())),
          m_chunk(std::clamp(size_t(whole.ColumnEnd() - whole.ColumnFirst()) *
                                 size_t(whole.RowEnd() - whole.RowFirst()) / kPixelsPerNote,
                             kMinChunk, kMaxChunk))
    {
        const int64_t extent = int64_t(m_bandOf.size());
        for (size_t b = 0; b < bands; ++b) {
            m_bands.push_back(std::make_unique<Band>(makeRenderer()));
            DibPmaRenderer& band = m_bands.back()->rows;
            const int32_t first = m_first + int32_t(extent * int64_t(b) / int64_t(bands));
            const int32_t end = m_first + int32_t(extent * int64_t(b + 1) / int64_t(bands));
            if (m_byColumns)
                band.SetColumnWindow(first, end);
            else
                band.SetRowBand(first, end);
            for (int32_t i = first; i < end; ++i)
                m_bandOf[size_t(i - m_first)] = uint32_t(b);
        }
        m_stitches.reserve(kMinChunk);
    }

    uint32_t Thread(const Qh4::CEmbThread& thread, const DrawerSettings& settings) override
    {
        m_threads.push_back({thread, settings});
        return uint32_t(m_threads.size() - 1);
    }

    void Stitch(const StitchStart& start) override
    {
        // A stitch off the window is stepped over; the bands split the window in order:
        // those the stitch meets run from the band of its first row (or column) to that
        // of its last.
        int32_t top = 0, bottom = 0, left = 0, right = 0;
        if (!m_whole.RowSpan(start.top, start.height, top, bottom) ||
            !m_whole.ColumnSpan(start.left, start.width, left, right))
            return;
        top = std::max(top, m_whole.RowFirst()), bottom = std::min(bottom, m_whole.RowEnd() - 1);
        left = std::max(left, m_whole.ColumnFirst()), right = std::min(right, m_whole.ColumnEnd() - 1);
        if (top > bottom || left > right)
            return;
        const int32_t first = (m_byColumns ? left : top) - m_first, last = (m_byColumns ? right : bottom) - m_first;
        m_stitches.push_back(start);
        const uint32_t k = uint32_t(m_stitches.size() - 1);
        for (uint32_t b = m_bandOf[size_t(first)]; b <= m_bandOf[size_t(last)]; ++b)
            m_lists[b].push_back(k);
        if (m_stitches.size() >= m_chunk)
            Flush();
    }

    void Flush()
    {
        if (m_stitches.empty())
            return;
        QorPlatform::Foundation::DispatchApply(m_bands.size(), [&](size_t b) {
            Band& band = *m_bands[b];
            for (const uint32_t k : m_lists[b]) {
                const StitchStart& start = m_stitches[k];
                if (start.thread < m_threads.size())
                    band.DrawerFor(start.thread, m_threads[start.thread]).DrawFrom(start);
            }
            m_lists[b].clear();
        });
        m_stitches.clear();
    }

private:
    struct NotedThread {
        Qh4::CEmbThread thread;
        DrawerSettings settings;
    };

    struct Band {
        explicit Band(const DibPmaRenderer& r) : rows(r) {}

        // The drawer set up as the one that noted this thread; the one used longest ago
        // is set up again when none is.
        CDrawEmbDesign3D& DrawerFor(uint32_t thread, const NotedThread& noted)
        {
            Slot* slot = &slots[0];
            for (Slot& s : slots) {
                if (s.drawer && s.thread == thread) {
                    slot = &s;
                    break;
                }
                if (s.used < slot->used)
                    slot = &s;
            }
            if (!slot->drawer || slot->thread != thread) {
                if (!slot->drawer)
                    slot->drawer = std::make_unique<CDrawEmbDesign3D>(-1.0f);
                CDrawEmbDesign3D& d = *slot->drawer;
                d.ApplySettings(noted.settings);
                d.m_renderer = &rows;
                if (noted.settings.spreads) {
                    slot->felting = std::make_unique<FeltingRenderer<IDD3DRenderer>>(&rows, true);
                    d.m_renderer = slot->felting.get();
                }
                d.m_skipUnreached = true;
                d.SetThread(noted.thread);
                slot->thread = thread;
            }
            slot->used = ++clock;
            return *slot->drawer;
        }

        struct Slot {
            std::unique_ptr<CDrawEmbDesign3D> drawer;
            std::unique_ptr<FeltingRenderer<IDD3DRenderer>> felting;
            uint32_t thread = 0;
            uint64_t used = 0;
        };
        DibPmaRenderer rows;
        std::array<Slot, kDrawersPerBand> slots;
        uint64_t clock = 0;
    };

    const DibPmaRenderer& m_whole;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<NotedThread> m_threads;
    std::vector<StitchStart> m_stitches;
    std::vector<std::vector<uint32_t>> m_lists;
    bool m_byColumns;
    int32_t m_first;
    std::vector<uint32_t> m_bandOf;
    size_t m_chunk;
};

// Appliqué pieces are painted by the walk itself, so only designs without them are noted.
bool NotableDesign(const Qh4::IEmbSubDesign& design)
{
    if (typeid(design) != typeid(Qh4::CEmbSubDesign))
        return false;
    for (const auto& s : static_cast<const Qh4::CEmbSubDesign&>(design).stitches)
        if (s.stitchType == Qh4::EmbStitchType::Applique)
            return false;
    return true;
}

// Bounds wider or taller than the 32-bit range, or starting at its very bottom, would
// overflow the offsets and sizes the drawing computes, so they draw nothing.
constexpr int64_t kMaxBoundsSpan = INT32_MAX - 8;
bool IsDrawable(const RectI& r)
{
    return r.left <= r.right && r.top <= r.bottom && r.left > INT32_MIN && r.top > INT32_MIN
        && int64_t(r.right) - r.left <= kMaxBoundsSpan && int64_t(r.bottom) - r.top <= kMaxBoundsSpan;
}

// The bounds laid out uniformly in a width x height picture.
float FitScale(const RectI& b, int width, int height)
{
    const float w = float(b.right - b.left), h = float(b.bottom - b.top);
    return std::min(float(width) / (w + 4), float(height) / (h + 4));
}
Qh4::BitmapFromDesignTransform FitMapping(const RectI& b, int width, int height)
{
    const float halfW = float(b.right - b.left) * 0.5f, halfH = float(b.bottom - b.top) * 0.5f;
    const float s = FitScale(b, width, height);
    return Qh4::BitmapFromDesignTransform::FromScaleAndOffset(
        s, (float(-b.left) - halfW) * s + float(width) * 0.5f, (float(-b.top) - halfH) * s + float(height) * 0.5f);
}

// The picture's size for these bounds at this zoom; 0 x 0 for bounds that draw nothing.
CommonTypes::SizeI ZoomedSize(const RectI& b, float zoom)
{
    if (IsDrawable(b)) {
        const float fw = float(b.right - b.left + 8) * zoom, fh = float(b.bottom - b.top + 8) * zoom;
        if (fw >= 0 && fh >= 0 && double(fw) * double(fh) <= double(kMaxPixels))
            return {int(fw), int(fh)};
    }
    return {0, 0};
}

// Source over for premultiplied words, alpha rounded up from 128 on.
uint32_t SourceOver(uint32_t s, uint32_t t)
{
    const uint32_t sa = s >> 24;
    const uint32_t a = sa + (sa >= 128 ? 1 : 0);
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t sc = (s >> (8 * c)) & 0xFF, tc = (t >> (8 * c)) & 0xFF;
        out |= std::min<uint32_t>(255, (sc * 256 + tc * (256 - a)) >> 8) << (8 * c);
    }
    return out | std::min<uint32_t>(255, (a * 256 + (t >> 24) * (256 - a)) >> 8) << 24;
}

void Composite(uint32_t s, uint32_t& t)
{
    if (s == 0)
        return;
    if (t == 0) {
        t = s;
        return;
    }
    const uint32_t sa = s >> 24;
    if (sa == 0)
        return;
    t = sa == 255 ? s : SourceOver(s, t);
}

// The picture of the makePicture hook sampled into a zeroed layer.
void SamplePicture(const ThumbnailWithLocation* picture, const Qh4::BitmapFromDesignTransform& transform, int width,
                   int height, std::vector<uint32_t>& layer)
{
    if (!picture)
        return;
    const auto size = picture->picture.GetSize();
    const RectI& loc = picture->location;
    if (size.width <= 0 || size.height <= 0 || loc.right == loc.left || loc.bottom == loc.top)
        return;
    const uint32_t* src = picture->picture.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float dx = float(x), dy = float(y);
            transform.TransformPoint(dx, dy, true);
            const double px = std::floor((double(dx) - loc.left) * size.width / (double(loc.right) - loc.left));
            const double py = std::floor((double(dy) - loc.top) * size.height / (double(loc.bottom) - loc.top));
            if (px < 0 || py < 0 || px >= size.width || py >= size.height)
                continue;
            const uint32_t s = src[size_t(py) * size_t(size.width) + size_t(px)];
            if (s == 0 || (s >> 24) == 0)
                continue;
            uint32_t& t = layer[size_t(y) * size_t(width) + size_t(x)];
            t = (s >> 24) == 255 ? s : SourceOver(s, t);
        }
}

} // namespace

void Make3dBitmapFromDesign_(const Qh4::IEmbSubDesign& design, const EmbStitchDrawingParams& inParams, float zoom,
                             int width, int height, const float& halfWidth, const float& halfHeight,
                             const PointI& offset, std::vector<uint32_t>& pixels, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform)
{
    optional<RectI> clip = inParams.clipRect;
    if (clip)
        *clip = RectI{clip->left + offset.x, clip->top + offset.y, clip->right + offset.x, clip->bottom + offset.y};
    const EmbStitchDrawingParams& params = inParams;
    const auto effects = CThreadEffectInfo::PrepareNewThreadEffectInfo(design, params.renderMode == 0);
    const int W = std::max(width, 0), H = std::max(height, 0);
    pixels.assign(size_t(W) * size_t(H), background);
    if (W == 0 || H == 0)
        return;
    if (params.renderMode != 0 && design.GetType() == Qh4::EmbSubDesignType::Beads)
        return;
    RectI window{0, 0, W, H};
    if (params.pixelWindow) {
        window = {std::clamp(params.pixelWindow->left, 0, W), std::clamp(params.pixelWindow->top, 0, H),
                  std::clamp(params.pixelWindow->right, 0, W), std::clamp(params.pixelWindow->bottom, 0, H)};
        if (window.left >= window.right || window.top >= window.bottom)
            return;
    }
    const bool part = window.left > 0 || window.top > 0 || window.right < W || window.bottom < H;
    const auto makeRenderer = [&] {
        DibPmaRenderer r(pixels.data(), W * 4, W, H, float(W) * 0.5f, float(H) * 0.5f, halfWidth, halfHeight, zoom,
                         zoom);
        r.SetRowBand(window.top, window.bottom);
        r.SetColumnWindow(window.left, window.right);
        return r;
    };
    CDrawEmbDesign3D drawer(-1.0f);
    SetUpDrawer(drawer, params);
    DibPmaRenderer renderer = makeRenderer();
    drawer.m_renderer = &renderer;
    // Sections off the window's rows need no shading.
    drawer.m_skipUnreached = part;
    const Qh4::BitmapFromDesignTransform mapping = Qh4::BitmapFromDesignTransform::FromScaleAndOffset(
        zoom, (float(offset.x) - halfWidth) * zoom + float(W) * 0.5f,
        (float(offset.y) - halfHeight) * zoom + float(H) * 0.5f);
    if (transform)
        *transform = mapping;

    bool beadDesign = false;
    if (params.beadDrawing == BeadDrawing::Automatic || params.beadDrawing == BeadDrawing::BeadsOnly ||
        params.beadDrawing == BeadDrawing::BeadsAndStitches) {
        const auto record = design.GetRecreationParams();
        if (const auto* beads = dynamic_cast<const Qh4::RecreationParams::CEmbBeadParam*>(record.get())) {
            beadDesign = true;
            if (!beads->elements.empty())
                Qh4::RenderBeads(renderer, mapping, *beads);
        }
    }
    const bool stitches = params.beadDrawing == BeadDrawing::StitchesOnly ||
                          params.beadDrawing == BeadDrawing::BeadsAndStitches ||
                          (params.beadDrawing == BeadDrawing::Automatic && !beadDesign);
    if (!stitches)
        return;
    // Texture channels and threads with effects are drawn in passes of their own.
    const auto drawStitches = [&](CDrawEmbDesign3D& into) {
        if (effects) {
            CThreadEffectInfo::DrawDesign(&design, effects.get(), into, params.effectAngle);
            DrawDesign3DSpecial(design, offset, into, mapping, params.cutOutFill, params.drawOpCallback,
                                params.flags);
            return;
        }
        DrawLoop::drawLoopT(design, offset, into, params.drawOpCallback, params.flags, params.stitchFilter, mapping,
                            params.cutOutFill, 0, DrawLoop::kLastStitch, clip ? *clip : DrawLoop::kNoClip);
    };
    // Callbacks see every stitch once, in order, so only plain drawings and pure filters go
    // in bands.
    if (params.drawOpCallback || (params.stitchFilter && !params.stitchFilterIsPure)) {
        drawStitches(drawer);
        return;
    }
    // Noted stitches go to bands across the window's longer side; otherwise bands split
    // the rows, whose sections off a band are not shaded.
    const bool notable = NotableDesign(design);
    const int rows = window.bottom - window.top, columns = window.right - window.left;
    const size_t bands = notable ? BandCount(std::max(rows, columns), params.maxThreads, kNotedBandsPerWorker)
                                 : BandCount(rows, params.maxThreads, kBandsPerWorker);
    if (bands <= 1) {
        drawStitches(drawer);
        return;
    }
    // Every band draws the stitches reaching it in sewing order and writes only its
    // pixels, so each pixel is blended exactly as in one drawing.
    if (notable) {
        BandedDrawing banded(bands, renderer, makeRenderer);
        drawer.m_sink = &banded;
        drawStitches(drawer);
        drawer.m_sink = nullptr;
        banded.Flush();
        return;
    }
    // Otherwise every band walks all stitches.
    QorPlatform::Foundation::DispatchApply(bands, [&](size_t band) {
        CDrawEmbDesign3D bandDrawer(-1.0f);
        SetUpDrawer(bandDrawer, params);
        DibPmaRenderer bandRows = makeRenderer();
        bandRows.SetRowBand(window.top + int32_t(int64_t(rows) * int64_t(band) / int64_t(bands)),
                            window.top + int32_t(int64_t(rows) * int64_t(band + 1) / int64_t(bands)));
        bandDrawer.m_renderer = &bandRows;
        bandDrawer.m_skipUnreached = true;
        drawStitches(bandDrawer);
    });
}

void Make3dBitmapFromDesigns(const Qh4::COneOrManyDesigns& designs, const EmbStitchDrawingParams& params, int width,
                             int height, std::vector<uint32_t>& pixels, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform)
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> list = designs.AsMany();
    // A lone embroidery sub-design is drawn as it is: the merge would copy it twice.
    if (!params.thumbnailRendering && !Qh4::StitchAlgorithms::MergeByKindCopiesLoneDesign(list))
        list = Qh4::StitchAlgorithms::MergeMultipleDesigns(list, false, true,
                                                           Qh4::StitchAlgorithms::AlignmentBehaviour::MergeAlignment);
    std::erase(list, nullptr);
    const RectI b = params.boundsOverride ? *params.boundsOverride : params.CalculateBoundsRect3D(list);
    if (list.empty() || !IsDrawable(b) || width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) {
        const int W = std::max(width, 1), H = std::max(height, 1);
        pixels.assign(int64_t(W) * H > kMaxPixels ? 1 : size_t(W) * size_t(H), background);
        return;
    }
    const float w = float(b.right - b.left), h = float(b.bottom - b.top);
    const float halfW = w * 0.5f, halfH = h * 0.5f;
    const float s = FitScale(b, width, height);
    const auto mapping = FitMapping(b, width, height);
    if (transform)
        *transform = mapping;
    const PointI offset{-b.left, -b.top};
    // The first design's drawing starts from the background itself.
    const bool firstIsPicture = params.thumbnailRendering && params.thumbnailRendering->usesPicture(*list[0]);
    if (firstIsPicture)
        pixels.assign(size_t(width) * size_t(height), background);
    for (size_t i = 0; i < list.size(); ++i) {
        const Qh4::IEmbSubDesign& d = *list[i];
        const bool picture = i == 0 ? firstIsPicture
                                    : params.thumbnailRendering && params.thumbnailRendering->usesPicture(d);
        if (i == 0 && !picture) {
            Make3dBitmapFromDesign_(d, params, s, width, height, halfW, halfH, offset, pixels, background, nullptr);
            continue;
        }
        std::vector<uint32_t> layer;
        if (picture) {
            layer.assign(size_t(width) * size_t(height), 0u);
            const auto made = params.thumbnailRendering->makePicture(d);
            SamplePicture(made.get(), mapping, width, height, layer);
        } else {
            Make3dBitmapFromDesign_(d, params, s, width, height, halfW, halfH, offset, layer, 0u, nullptr);
        }
        for (size_t k = 0; k < pixels.size() && k < layer.size(); ++k)
            Composite(layer[k], pixels[k]);
    }
}

void Make3dBitmapFromDesigns(const Qh4::COneOrManyDesigns& designs, const EmbStitchDrawingParams& params, float zoom,
                             std::vector<uint32_t>& pixels, CommonTypes::SizeI& size, uint32_t background,
                             Qh4::BitmapFromDesignTransform* transform)
{
    const RectI b = params.boundsOverride ? *params.boundsOverride : params.CalculateBoundsRect3D(designs.AsMany());
    size = ZoomedSize(b, zoom);
    Make3dBitmapFromDesigns(designs, params, size.width, size.height, pixels, background, transform);
}

CommonTypes::SizeI Make3dBitmapPlacement(const RectI& bounds, float zoom, Qh4::BitmapFromDesignTransform& mapping)
{
    const CommonTypes::SizeI size = ZoomedSize(bounds, zoom);
    mapping = size.width > 0 && size.height > 0 ? FitMapping(bounds, size.width, size.height)
                                                : Qh4::BitmapFromDesignTransform{};
    return size;
}

} // namespace QorSoftware
