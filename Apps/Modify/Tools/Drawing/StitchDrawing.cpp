/*
 * Draws one design entry's stitches, flat or realistic, with needle dots and command markers sized
 * from the view scale. DrawActive and DrawNonActive enter through DrawThroughCache, which paints a
 * cached bitmap or falls back to DrawActive1 or DrawNonActive1; these call DrawZudizoRuzodeDesign
 * for the full picture and DrawGhostDesign for the pale one. What counts as visible comes from the
 * design's draw range and colour switches, wrapped in a stitch filter that the renderer and the
 * marker walks share. The range functions answer the colour question as index runs instead. Cache
 * work happens under CacheLock, and the active design's highlight is switched on only for the
 * length of its drawing.
 */
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"

#include "Apps/Modify/Doc/DesignList.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"
#include "Qh4/Emb/ColourFilteringEmbSubDesignView.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "Platform/Foundation/Dispatch.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Modify {

using namespace QorSoftware;
using QorPlatform::Foundation::Rect;
using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::CompositingOperation;
using QorPlatform::Graphics::GraphicsContext;
using QorPlatform::Graphics::RectF;
using Qh4::Drawing::EmbStitchDrawingParams;
using Qh4::Drawing::EmbStitchDrawOpData;
using Qh4::Drawing::EEmbStitchDrawOpCont;

DrawThings::DrawThings(float s)
    : dotSize(std::clamp(3 / s, 1.5f, 8.0f)), markerSize(12 / s), lineWidth(std::max(0.5f, 1 / s)),
      largeMarkerSize(18 / s)
{
}

int32_t SizeOfBiggestDrawThing(float scale)
{
    // Written as a negated comparison so that NaN, which fails every comparison, takes this way
    // out too.
    if (!(scale > 0) || !std::isfinite(scale))
        return kLargestDrawThing;
    const DrawThings t(scale);
    // Rounded up so that the answer covers the whole drawing: at scale 0.7 the large marker is
    // about 25.7 units and the result is 26.
    const double biggest = std::ceil(double(std::max({t.markerSize, t.largeMarkerSize, t.dotSize})));
    // A tiny scale can push the sizes to infinity, so the limit is tested in double before the
    // cast; converting an out-of-range value to int32_t is undefined.
    if (!(biggest < double(kLargestDrawThing)))
        return kLargestDrawThing;
    return int32_t(biggest);
}

// ---- visible stitches

std::vector<StitchRange> GetColourOnRanges(const StitchEditing::CZudizoRuzodeDesign& design)
{
    return GetColourOnRanges(design, kColourScanPieceStitches);
}

std::vector<StitchRange> GetColourOnRanges(const StitchEditing::CZudizoRuzodeDesign& design, size_t pieceStitches)
{
    // Only this concrete type offers its stitches as an array that can be indexed from several
    // threads; other sub-designs go through the sequential walk.
    const auto* plain = design.subDesign ? dynamic_cast<const Qh4::CEmbSubDesign*>(design.subDesign.get()) : nullptr;
    if (!plain)
        return GetColourOnRangesPlain(design);
    // A stitch list in memory: only the colour changes are looked for, and each switched-on
    // block is one range from its first stitch to the one before the next block. Reading
    // the records is the whole cost, so long lists are searched in pieces at once.
    std::vector<StitchRange> ranges;
    const auto& stitches = plain->stitches;
    const auto& on = design.colourVisibility;
    // Ranges hold int32_t indices, so the count stops where the last index is still INT32_MAX.
    const size_t count = std::min(stitches.size(), size_t(INT32_MAX) + 1);
    if (count == 0)
        return ranges;
    // A piece size of zero would divide by zero in the next step.
    pieceStitches = std::max<size_t>(pieceStitches, 1);
    // With 300000 stitches and the default piece size of 131072 the division gives 2 pieces. A
    // short list still gets one piece, and the queue width plus one caps the number for long
    // lists.
    const size_t pieces =
        std::clamp<size_t>(count / pieceStitches, 1, QorPlatform::Foundation::GlobalQueueWidth() + 1);
    std::vector<std::vector<uint32_t>> starts(pieces);
    const auto search = [&](size_t piece) {
        // The search starts at 1 because block 0 already begins at stitch 0, so a colour change
        // there opens no further block. Neighbouring pieces share their boundary, leaving no gap
        // or overlap: 10 stitches in 3 pieces are searched as 1-2, 3-5 and 6-9. Each piece writes
        // only to its own list, so no lock is needed.
        const size_t from = std::max<size_t>(1, count * piece / pieces), to = count * (piece + 1) / pieces;
        auto& found = starts[piece];
        for (size_t i = from; i < to; ++i)
            if (stitches[i].stitchType == Qh4::EmbStitchType::ColourChange)
                found.push_back(uint32_t(i));
    };
    if (pieces == 1)
        search(0);
    else
        QorPlatform::Foundation::DispatchApply(pieces, search);
    uint32_t block = 0;
    size_t start = 0;
    // Ends the current block at the given stitch and keeps it only if its switch is on. A block
    // without an entry in the switch list counts as off.
    const auto close = [&](size_t last) {
        if (block < on.size() && on[block])
            ranges.push_back({int32_t(start), int32_t(last)});
    };
    // Taking the pieces in order yields the block starts in ascending order, whichever thread
    // finished first. Ten stitches with changes at 4 and 7 and switches on, off, on give the
    // ranges 0-3 and 7-9.
    for (const auto& found : starts)
        for (const uint32_t i : found) {
            // Cannot wrap below zero, since the search never reports index 0.
            close(i - 1);
            ++block;
            start = i;
        }
    // No colour change follows the last block, so it is closed by hand at the last stitch.
    close(count - 1);
    return ranges;
}

std::vector<StitchRange> GetColourOnRangesPlain(const StitchEditing::CZudizoRuzodeDesign& design)
{
    std::vector<StitchRange> ranges;
    if (!design.subDesign)
        return ranges;
    const auto& on = design.colourVisibility;
    // The block's switch is read once per block, not per stitch.
    uint32_t seenBlock = UINT32_MAX;
    bool blockOn = false;
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t index, uint32_t block) {
        // Returning false ends the walk; later indices would not fit the range type.
        if (index > uint32_t(INT32_MAX))
            return false;
        if (block != seenBlock) {
            seenBlock = block;
            blockOn = block < on.size() && on[block];
        }
        if (!blockOn)
            return true;
        const int32_t i = int32_t(index);
        // A colour change opens a new range even when the block before it was on, so adjacent
        // blocks stay separate here. The empty test covers a first visible stitch that is not a
        // colour change.
        if (s.stitchType == Qh4::EmbStitchType::ColourChange || ranges.empty())
            ranges.push_back({i, i});
        else
            ranges.back().last = i;
        return true;
    });
    return ranges;
}

std::vector<StitchRange> IntersectStitchRanges(const std::vector<StitchRange>& ranges, int32_t first, int32_t last)
{
    std::vector<StitchRange> out;
    if (first > last || first < 0)
        return out;
    // One bad or overlapping range rejects the whole list, because the merging below relies on
    // ascending order.
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first > ranges[i].last || ranges[i].first < 0 || (i > 0 && ranges[i].first <= ranges[i - 1].last))
            return {};
    // Whole runs at once: the same maximal runs as index by index.
    for (const auto& r : ranges) {
        const int32_t a = std::max(r.first, first), b = std::min(r.last, last);
        if (a > b)
            continue;
        // Touching pieces join into one run: 0-3, 4-9 and 12-20 cut to 2-15 give 2-9 and 12-15.
        // The sum is made in 64 bits because adding 1 to INT32_MAX would overflow.
        if (!out.empty() && int64_t(out.back().last) + 1 >= a)
            out.back().last = std::max(out.back().last, b);
        else
            out.push_back({a, b});
    }
    return out;
}

std::vector<StitchRange> GetVisibleStitchesRanges(const StitchEditing::CZudizoRuzodeDesign& design, int32_t first,
                                                  int32_t last)
{
    if (first > last || first < 0)
        return {};
    // Only the colour switches and the given bounds count here; the design's own draw range is not
    // consulted.
    return IntersectStitchRanges(GetColourOnRanges(design), first, last);
}

Qh4::Drawing::StitchFilter VisibleStitchFilter(const StitchEditing::CZudizoRuzodeDesign& design)
{
    const auto range = design.drawRange;
    // The draw range is copied but the switches are reached by pointer, so the filter must not
    // outlive the design, and a switch changed later is seen by a filter made earlier.
    const auto* on = &design.colourVisibility;
    return [range, on](int stitch, int colour) {
        const uint32_t s = uint32_t(stitch);
        return s >= range.first && s <= range.second && colour >= 0 && size_t(colour) < on->size() && (*on)[size_t(colour)];
    };
}

Qh4::Drawing::StitchFilter GhostStitchFilter(const StitchEditing::CZudizoRuzodeDesign& design)
{
    // The exact complement of the visible filter: stitches outside the draw range and those of
    // unlisted colours are ghosted as well as switched-off ones. It carries the same pointer and
    // so the same lifetime limit.
    return [visible = VisibleStitchFilter(design)](int stitch, int colour) { return !visible(stitch, colour); };
}

// ---- drawing

namespace {

DrawHook g_drawHook = nullptr;

bool UsableScale(float s) { return s > 0 && std::isfinite(s); }

constexpr size_t kDotChunk = 4096;

constexpr auto kFlatFlags = Qh4::Drawing::EmbStitchDrawingFlags(Qh4::Drawing::DashedDivivirors |
                                                                 Qh4::Drawing::HideCutworkMoves);

RectF CentredOn(float size, CommonTypes::PointI p)
{
    return RectF{p.x - size / 2.0, p.y - size / 2.0, double(size), double(size)};
}

// The margin is the full size of the mark although it reaches only half of that from its centre,
// so the test errs towards drawing. A marker of size 12 at x = -10 passes for a clip starting at
// 0, though it ends at -4.
bool InClip(const Rect& clip, CommonTypes::PointI p, float margin)
{
    return p.x + margin >= clip.MinX() && p.x - margin <= clip.MaxX() && p.y + margin >= clip.MinY() &&
           p.y - margin <= clip.MaxY();
}

// The stitch's command marker; nothing for a plain stitch or a missing picture.
void DrawCmd(GraphicsContext& context, const Qh4::CEmbStitch& stitch, float markerSize)
{
    // The enum's number doubles as the marker type; 0 is the plain stitch.
    const int32_t type = int32_t(stitch.stitchType);
    if (type == 0)
        return;
    if (const auto picture = CommandMarkerImage(type, false))
        context.DrawImage(*picture, CentredOn(markerSize, stitch.pt), CompositingOperation::SourceOver, 1.0);
}

// The realistic picture of the (filtered) design over the clip grown by a unit.
void DrawRealistic(GraphicsContext& context, const Qh4::IEmbSubDesign& design, Rect clip,
                   Qh4::Drawing::StitchFilter filter, Qh4::ColourFilteringEmbSubDesignView::ColourFilter colours,
                   float ambient, float opacity)
{
    // A clip too large for 32 bits, or one holding NaN, means no realistic picture at all.
    const auto grown = RealisticClip(clip);
    if (!grown)
        return;
    auto params = EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, ambient, Qh4::Drawing::NoFlags, {});
    params.clipRect = *grown;
    params.stitchFilter = std::move(filter);
    // The visible and ghost filters read the range and the block switches only.
    params.stitchFilterIsPure = true;
    const Qh4::ColourFilteringEmbSubDesignView view(design, std::move(colours));
    EmbroideryDrawing::DrawRealisticPicture(context, view, params, 1.0f, opacity);
}

} // namespace

std::optional<CommonTypes::RectI> RealisticClip(Rect clip)
{
    // A side from 10.6 to 20.2 becomes 9.6 to 21.2 and is cut to 9 and 21. Truncation goes towards
    // zero, so a left edge of -0.5 becomes -1, not -2.
    const double l = clip.MinX() - 1, t = clip.MinY() - 1, r = clip.MaxX() + 1, b = clip.MaxY() + 1;
    // The check comes before the casts, which are undefined outside the int32_t range, and its
    // negated form also turns NaN away.
    for (double v : {l, t, r, b})
        if (!(v > double(INT32_MIN) && v < double(INT32_MAX)))
            return std::nullopt;
    return CommonTypes::RectI{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
}

EmbStitchDrawingParams FlatActiveParams(const StitchEditing::CZudizoRuzodeDesign& design, Rect clip, int32_t mode,
                                        bool showCommands, float scale, GraphicsContext& context,
                                        std::vector<RectF>* dots)
{
    const DrawThings things(scale);
    auto params = EmbStitchDrawingParams::Make2D(things.lineWidth, kFlatFlags, {});
    params.stitchFilter = VisibleStitchFilter(design);
    if (showCommands || mode == Draw2dWithPoints) {
        // The callback keeps the context by reference and the dot list by pointer, so both must
        // outlive the returned parameters. Scale sizes, clip and mode are copied.
        params.drawOpCallback = [&context, things, mode, showCommands, clip, dots](EmbStitchDrawOpData& data) {
            if (!data.stitch)
                return EEmbStitchDrawOpCont::Continue;
            const auto& s = *data.stitch;
            // Anything but a plain stitch can get a marker but never a needle dot, even when
            // markers are switched off.
            if (s.stitchType != Qh4::EmbStitchType::Stitch) {
                if (showCommands && InClip(clip, s.pt, things.markerSize))
                    DrawCmd(context, s, things.markerSize);
            } else if (mode == Draw2dWithPoints && InClip(clip, s.pt, things.dotSize)) {
                const RectF dot = CentredOn(things.dotSize, s.pt);
                if (dots) {
                    // Dots short of a full chunk stay in the list when the walk ends; the caller
                    // has to fill them.
                    dots->push_back(dot);
                    // Filled in chunks, so a large design never holds all its dots at once.
                    if (dots->size() >= kDotChunk) {
                        context.FillRects(*dots, Color{0, 0, 0, 1});
                        dots->clear();
                    }
                } else
                    context.FillRect(dot, Color{0, 0, 0, 1}, CompositingOperation::SourceOver);
            }
            return EEmbStitchDrawOpCont::Continue;
        };
    }
    return params;
}

void DrawZudizoRuzodeDesign(GraphicsContext& context, const StitchEditing::CZudizoRuzodeDesign& design, Rect clip,
                            int32_t mode, bool showCommands, float scale, float opacity)
{
    if (!design.subDesign || !UsableScale(scale))
        return;
    context.SaveState();
    if (mode == Draw2dWithPoints || mode == Draw2dWithoutPoints) {
        // The needle dots gather into one path, filled once over the markers.
        std::vector<RectF> dots;
        auto params = FlatActiveParams(design, clip, mode, showCommands, scale, context, &dots);
        // The renderer strokes every segment alone while a callback is installed; the lines
        // go in batches instead and the callback runs over the drawn stitches afterwards,
        // so markers and dots lie on top of the lines.
        const auto callback = std::move(params.drawOpCallback);
        // A moved-from function object is left in an unspecified state, so it is emptied
        // explicitly to make sure the renderer sees no callback.
        params.drawOpCallback = {};
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(context, design.subDesign.get(), clip, &params, opacity);
        if (callback) {
            const auto& visible = params.stitchFilter;
            StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t i, uint32_t block) {
                // Nothing beyond the end of the draw range can pass the filter, so the walk stops
                // early.
                if (i > design.drawRange.second)
                    return false;
                if (visible(int(i), int(block))) {
                    EmbStitchDrawOpData data;
                    data.stitch = &s;
                    data.stitchIndex = int32_t(i);
                    callback(data);
                }
                return true;
            });
        }
        // Fills what the chunks left over: of 10000 dots, two chunks of 4096 were filled during
        // the walk and 1808 remain.
        if (!dots.empty())
            context.FillRects(dots, Color{0, 0, 0, 1});
    } else {
        DrawRealistic(context, *design.subDesign, clip, VisibleStitchFilter(design), Qh4::MakeRemoveColourEffectFilter(),
                      -1.0f, opacity);
        // The markers go over the picture, on this thread: the renderer's callback runs on
        // its band threads, where nothing may draw into the view.
        if (showCommands) {
            const float marker = DrawThings(scale).markerSize;
            const auto visible = VisibleStitchFilter(design);
            StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t i, uint32_t block) {
                if (s.stitchType != Qh4::EmbStitchType::Stitch && visible(int(i), int(block)) && InClip(clip, s.pt, marker))
                    DrawCmd(context, s, marker);
                return true;
            });
        }
    }
    context.RestoreState();
}

void DrawGhostDesign(GraphicsContext& context, const StitchEditing::CZudizoRuzodeDesign& design, bool active,
                     int32_t mode, Rect clip, float scale, float opacity)
{
    if (!design.subDesign || !UsableScale(scale))
        return;
    // For the active design the ghost is what the full drawing leaves out; any other design has
    // only its visible stitches drawn, in ghost colours.
    auto filter = active ? GhostStitchFilter(design) : VisibleStitchFilter(design);
    context.SaveState();
    if (mode == Draw2dWithPoints || mode == Draw2dWithoutPoints) {
        auto params = EmbStitchDrawingParams::Make2D(DrawThings(scale).lineWidth, kFlatFlags, {});
        params.stitchFilter = std::move(filter);
        const Qh4::ColourFilteringEmbSubDesignView view(*design.subDesign, Qh4::MakeGhost2dColourFilter(active));
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(context, &view, clip, &params, kActiveGhostOpacity);
    } else {
        DrawRealistic(context, *design.subDesign, clip, std::move(filter), Qh4::MakeGhost3dColourFilter(active),
                      active ? 0.98f : -1.0f, opacity);
    }
    context.RestoreState();
}

void SetDrawHookForTesting(DrawHook hook) { g_drawHook = hook; }

void DrawActive1(CModifyDesign& md, const DrawingParams& p)
{
    // Held for the call: the drawing reads its sub-design.
    const auto design = md.zudizoRuzodeDesign;
    // Tested before the highlight is switched on, so an early return leaves the design's thread
    // untouched.
    if (!design || !design->subDesign || !p.context || !UsableScale(p.scale))
        return;
    // The highlight lives in the design's own thread; it goes back on every way out, so
    // a failed drawing never leaves it there for the next save.
    struct HighlightScope {
        CModifyDesign& md;
        std::pair<int32_t, uint32_t> saved;
        // Runs on return and on an exception alike, handing back the value that
        // SetColourHighLightOn gave when the scope was built.
        ~HighlightScope() { md.SetColourHighLightOff(saved); }
    } highlight{md, md.SetColourHighLightOn()};
    // Called with the highlight already on, so a hook that throws also passes through the
    // restoring destructor.
    if (g_drawHook)
        g_drawHook(md);
    // The ghost goes first, so the visible stitches lie on top of it.
    if (p.ghost)
        DrawGhostDesign(*p.context, *design, true, p.drawMode, p.clipRect, p.scale, kActiveGhostOpacity);
    DrawZudizoRuzodeDesign(*p.context, *design, p.clipRect, p.drawMode, p.showCommands, p.scale, 1.0f);
}

void DrawNonActive1(CModifyDesign& md, const DrawingParams& p)
{
    const auto design = md.zudizoRuzodeDesign;
    if (!design || !design->subDesign || !p.context || !UsableScale(p.scale))
        return;
    if (g_drawHook)
        g_drawHook(md);
    DrawGhostDesign(*p.context, *design, false, p.drawMode, p.clipRect, p.scale, kNonActiveOpacity);
}

namespace {

void DrawThroughCache(CModifyDesign& md, const DrawingParams& p, CacheMap::Drawer direct)
{
    // Nothing to draw: no picture either.
    if (!p.context || !UsableScale(p.scale) || !md.HasSubDesign() || md.zudizoRuzodeDesign->subDesign->GetStitchCount() == 0)
        return;
    if (p.useCache && p.cache) {
        // Held from the staleness check through the making to the painting of the bitmap, so that
        // other holders of the lock cannot change the entry in between. It is released before the
        // direct drawing at the end.
        std::lock_guard lock(CacheLock());
        ClearCacheItemIfRectsDiffer(*p.cache, md, p.viewDevice);
        // The maker receives the direct drawer, so the active and non-active fronts share this
        // code and differ only in what fills the picture.
        if (!p.cache->contains(md) && p.cache->maker)
            p.cache->maker(*p.cache, md, p, direct);
        Rect rect;
        std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> bitmap;
        // An entry without a bitmap still counts as an answer: nothing is painted and the direct
        // drawing is skipped. Only when there is no entry, even after the maker ran, does control
        // fall through to it.
        if (p.cache->contains(md, rect, bitmap)) {
            if (bitmap)
                p.context->DrawRep(*bitmap, RectF{rect.origin.x, rect.origin.y, rect.size.width, rect.size.height},
                                   CompositingOperation::SourceOver, 1.0);
            return;
        }
    }
    direct(md, p);
}

} // namespace

void DrawActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params)
{
    if (design)
        DrawThroughCache(*design, params, DrawActive1);
}

void DrawNonActive(const std::shared_ptr<CModifyDesign>& design, const DrawingParams& params)
{
    if (design)
        DrawThroughCache(*design, params, DrawNonActive1);
}

} // namespace Modify
