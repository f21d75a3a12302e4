/*
 * Walks a sub-design colour block by colour block and hands each stitch segment either to the
 * drawer's drawing call or to its step-over call. drawLoopT chooses how the stitches are read,
 * drawLoopWith finds the starting block and sets each block's thread, and DrawOneColour handles
 * the stitches up to the next colour change. The reader and the running stitch index move together
 * through these steps, so the range, the filter and the callback all count the same stitches.
 */
#pragma once
// The walk over one sub-design's stitches that decides which thread segments are sewn
// and therefore drawn, written once for every drawer type: jumps, moves after a trim,
// segments outside the clip or the stitch range and long cut-work moves are skipped,
// appliqué stitches draw their piece, colour changes make the next thread current.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace QorSoftware::Qh4 {

// False when the segment lies wholly to one side of the rectangle (edges inside).
inline bool LineInRectTestI(const CommonTypes::RectI& r, CommonTypes::PointI a, CommonTypes::PointI b)
{
    // This is only a quick rejection: with a rectangle from 0,0 to 10,10 a line from -5,5 to 5,-20
    // passes although it misses the corner. A line that touches the rectangle is not rejected.
    return !((a.x < r.left && b.x < r.left) || (a.y < r.top && b.y < r.top) || (a.x > r.right && b.x > r.right) ||
             (a.y > r.bottom && b.y > r.bottom));
}

} // namespace QorSoftware::Qh4

namespace QorSoftware::DrawLoop {

using CommonTypes::PointI;
using Qh4::Drawing::DibPmaRenderer;
using Qh4::Drawing::EmbStitchDrawOpData;

// Only NextColour lets drawLoopWith go on to another block; the other results end the walk.
enum class EDrawOneColourResult { NextColour = 0, StoppedByCallback = 1, EndOfStitches = 2, PastLastStitch = 3 };

constexpr int kLastStitch = 1073741823;
inline constexpr CommonTypes::RectI kNoClip{-536870911, -536870911, 1073741823, 1073741823};

// The 3D drawer's side of the loop.
inline void DrawStitch(Qh4::Drawing::CDrawEmbDesign3D& d, PointI a, PointI b)
{
    d.DrawStitch3D(a, b, nullptr);
}
inline Qh4::Drawing::IDD3DRenderer* RendererOf(Qh4::Drawing::CDrawEmbDesign3D& d)
{
    return d.m_renderer;
}
inline DibPmaRenderer* TryGetPmaRendererForApplique(Qh4::Drawing::CDrawEmbDesign3D& d)
{
    // Null for a missing renderer or one of another type; appliqué stitches are then passed over
    // without drawing.
    return dynamic_cast<DibPmaRenderer*>(d.m_renderer);
}

// Texture passes draw appliqué pieces in a fixed colour of their channel.
inline optional<uint32_t> CutOutColourForMode(int32_t renderMode)
{
    switch (renderMode) {
    case Qh4::Drawing::NormalMap:
        return optional<uint32_t>(0x00FF7F7Fu);
    case Qh4::Drawing::HeightMap:
        return optional<uint32_t>(0x00140000u);
    case Qh4::Drawing::MaterialParams:
        return optional<uint32_t>(0x00002850u);
    // Shaded, Albedo and the two glow modes get no fixed colour.
    default:
        return {};
    }
}
inline optional<uint32_t> CutOutColour(const Qh4::Drawing::CDrawEmbDesign3D& d)
{
    return CutOutColourForMode(d.m_renderMode);
}

// The callback's drawing functions for one loop.
struct PostDrawOpState {
    std::function<void(float, float, float, float, uint32_t)> fillRect;
    std::function<void(int32_t, int32_t, uint32_t)> setPixel;
    std::function<void(float&, float&)> toBitmap;

    // The functions capture the raw renderer pointer and copies of the offset, so they may be
    // called only while the renderer lives. Without a renderer nothing in data is set.
    template <class Drawer>
    void SetupCallbacks(Drawer& drawer, PointI offset, EmbStitchDrawOpData& data)
    {
        Qh4::Drawing::IDD3DRenderer* r = RendererOf(drawer);
        const float ox = float(offset.x), oy = float(offset.y);
        if (!r)
            return;
        toBitmap = [r, ox, oy](float& x, float& y) {
            x += ox;
            y += oy;
            r->DocToBmp(x, y);
        };
        fillRect = [r, ox, oy](float x, float y, float w, float h, uint32_t argb) {
            // Alpha is stretched from 0 ... 255 to 0 ... 256 so that full opacity becomes 256: 127
            // stays 127, 128 becomes 129 and 255 becomes 256.
            const unsigned a = argb >> 24;
            (*r)(x + ox, y + oy, w, h, a + (a >= 128 ? 1 : 0), (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        };
        auto fill = fillRect;
        // Two opposite corners of the bitmap pixel are mapped back to document units; the offset
        // is taken off because fill adds it again.
        setPixel = [r, ox, oy, fill](int32_t x, int32_t y, uint32_t argb) {
            float x0 = float(x), y0 = float(y), x1 = float(x + 1), y1 = float(y + 1);
            r->BmpToDoc(x0, y0);
            r->BmpToDoc(x1, y1);
            x0 -= ox, y0 -= oy, x1 -= ox, y1 -= oy;
            fill(x0, y0, x1 - x0, y1 - y0, argb);
        };
        data.pmaRenderer = dynamic_cast<DibPmaRenderer*>(r) ? r : nullptr;
        data.fillRect = fillRect;
        data.setPixel = setPixel;
        data.toBitmap = toBitmap;
        // The scale is the distance in bitmap x between the images of 0,0 and 1,1; fabs keeps it
        // positive when the mapping is mirrored.
        float ax = 0, ay = 0, bx = 1, by = 1;
        toBitmap(ax, ay);
        toBitmap(bx, by);
        data.pixelsPerUnit = std::fabs(bx - ax);
    }
};

// Everything one colour block needs besides the drawer.
struct ColourBlockContext {
    int first = 0;
    int last = kLastStitch;
    // The pointers here are borrowed and must stay valid until the walk ends.
    const Qh4::Drawing::StitchFilter* filter = nullptr;
    // The effect passes draw the whole design: no clip rectangle at all.
    bool useClip = true;
    CommonTypes::RectI clip = kNoClip;
    PointI offset;
    DibPmaRenderer* appliqueRenderer = nullptr;
    const Qh4::Drawing::CutOutFill* cutOutFill = nullptr;
    optional<uint32_t> cutOutColour;
    const Qh4::BitmapFromDesignTransform* transform = nullptr;
    bool cutwork = false;
    const Qh4::Drawing::EmbStitchDrawOpCallback* callback = nullptr;
};

// A plain sub-design's stitch list walked in place: no copy and no virtual call per stitch.
class StitchListReader {
public:
    // Keeps a reference, so the vector must outlive the reader and must not change during the
    // walk.
    explicit StitchListReader(const std::vector<Qh4::CEmbStitch>& stitches) : m_stitches(stitches) {}
    void First() { m_pos = 0; }
    void Next()
    {
        if (m_pos < m_stitches.size())
            ++m_pos;
    }
    bool IsDone() const { return m_pos >= m_stitches.size(); }
    // There is no bounds check: IsDone must be false before this is called.
    const Qh4::CEmbStitch& GetCurrentItem() const { return m_stitches[m_pos]; }

private:
    const std::vector<Qh4::CEmbStitch>& m_stitches;
    size_t m_pos = 0;
};

// Expects the reader on the block's ColourChange, with index as its position. On NextColour both
// are left standing on the following ColourChange, so the next call opens its block with it.
template <class Reader, class DrawFn, class SkipFn>
EDrawOneColourResult DrawOneColour(Reader& reader, int& index, int colourIndex,
                                   EmbStitchDrawOpData& data, const ColourBlockContext& ctx, DrawFn&& draw,
                                   SkipFn&& skip)
{
    using Qh4::EmbStitchType;
    // A missing or empty filter accepts every stitch. The same stitch can be asked about twice,
    // for drawing and for the callback, so a filter has to answer both alike.
    const auto accepts = [&](int i) { return !ctx.filter || !*ctx.filter || (*ctx.filter)(i, colourIndex); };
    PointI previous;
    // sewn tells whether thread runs on from previous. It starts false, so nothing is drawn before
    // a ColourChange has given previous a real point.
    bool sewn = false, firstOfBlock = true;
    if (reader.IsDone())
        return EDrawOneColourResult::EndOfStitches;
    for (;;) {
        // A reference to the design's own stitch, or to the copy an interface reader returns.
        const Qh4::CEmbStitch& s = reader.GetCurrentItem();
        const int i = index;
        data.stitchIndex = i;
        bool segment = false;
        switch (s.stitchType) {
        case EmbStitchType::Stitch:
            // A hidden stitch loses only the segment leading to it; sewn is set again below, so
            // the next segment can be drawn from its point.
            if (!s.visible)
                sewn = false;
            segment = true;
            break;
        case EmbStitchType::ColourChange:
            if (!firstOfBlock)
                return EDrawOneColourResult::NextColour;
            // The first segment runs from the colour change's own point, not from the last stitch
            // of the block before.
            previous = s.pt;
            sewn = true;
            break;
        case EmbStitchType::Applique:
            // The stitch range and the clip are not tested for a piece. previous and sewn stay
            // untouched, so the next segment runs on from the stitch before it.
            if (ctx.appliqueRenderer && s.visible && accepts(i))
                if (const auto* piece = dynamic_cast<const Qh4::AppliqueData*>(s.GetEmbStitchData()))
                    Qh4::RenderTex(*ctx.appliqueRenderer, *piece, *ctx.transform, *ctx.cutOutFill,
                                   ctx.cutOutColour);
            break;
        default:
            segment = true;
            break;
        }
        if (segment) {
            // The offset goes in before the clip test, so the clip rectangle is in shifted
            // coordinates, the ones the drawer receives.
            const PointI a{previous.x + ctx.offset.x, previous.y + ctx.offset.y};
            const PointI b{s.pt.x + ctx.offset.x, s.pt.y + ctx.offset.y};
            bool drawn = sewn && i >= ctx.first && i <= ctx.last && (!ctx.useClip || Qh4::LineInRectTestI(ctx.clip, a, b));
            if (drawn && ctx.cutwork) {
                const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
                // Exactly 60 units is still drawn: a move of 48 by 36 has length 60 and stays, one
                // of 48 by 37 is skipped.
                drawn = std::sqrt(dx * dx + dy * dy) <= 60.0;
            }
            // The filter is asked last, only for segments that passed the cheaper tests.
            if (drawn && !accepts(i))
                drawn = false;
            // Undrawn segments still reach the drawer in sewing order, so it can keep its state
            // along the thread in step.
            if (drawn)
                draw(a, b);
            else
                skip(a, b);
            // Only a segment ends the walk here. If a ColourChange lies just past the last stitch,
            // the next block is opened first and ends at its first segment.
            if (i > ctx.last)
                return EDrawOneColourResult::PastLastStitch;
            previous = s.pt;
            // The segment leading to a Trim can still be drawn; the move that follows it cannot.
            sewn = s.stitchType != EmbStitchType::Trim;
        }
        // Runs after the stitch is drawn, so the callback can paint over it. The block's opening
        // ColourChange and appliqué stitches are reported too. data.stitch is valid only during
        // the call.
        if (ctx.callback && *ctx.callback && i >= ctx.first && i <= ctx.last && accepts(i)) {
            data.stitch = &s;
            const auto answer = (*ctx.callback)(data);
            data.stitch = nullptr;
            if (answer == Qh4::Drawing::EEmbStitchDrawOpCont::Stop)
                return EDrawOneColourResult::StoppedByCallback;
        }
        firstOfBlock = false;
        reader.Next();
        ++index;
        if (reader.IsDone())
            return EDrawOneColourResult::EndOfStitches;
    }
}

template <class Drawer, class Reader>
void drawLoopWith(const Qh4::IEmbSubDesign& design, Reader* reader, PointI offset, Drawer& drawer,
                  const Qh4::Drawing::EmbStitchDrawOpCallback& callback, Qh4::Drawing::EmbStitchDrawingFlags flags,
                  const Qh4::Drawing::StitchFilter& filter, const Qh4::BitmapFromDesignTransform& transform,
                  const Qh4::Drawing::CutOutFill& cutOutFill, int first, int last, const CommonTypes::RectI& clip)
{
    using Qh4::EmbStitchType;
    EmbStitchDrawOpData data;
    PostDrawOpState state;
    if (callback)
        state.SetupCallbacks(drawer, offset, data);

    ColourBlockContext ctx;
    ctx.first = first;
    ctx.last = last;
    ctx.filter = &filter;
    ctx.clip = clip;
    ctx.offset = offset;
    ctx.cutOutFill = &cutOutFill;
    ctx.cutOutColour = CutOutColour(drawer);
    ctx.transform = &transform;
    ctx.callback = &callback;

    int index = 0;
    size_t block = 0;
    reader->First();
    if (first > 0) {
        // Start at the block that holds stitch first - 1.
        int changes = 0;
        for (int i = 0; !reader->IsDone() && i < first; reader->Next(), ++i)
            if (reader->GetCurrentItem().stitchType == EmbStitchType::ColourChange)
                ++changes;
        // With colour changes at stitches 0 and 50, first = 60 counts two changes and gives block
        // 1, while first = 50 counts one and gives block 0, which holds stitch 49.
        const int target = changes - 1 < 1 ? 0 : changes - 1;
        reader->First();
        int seen = -1;
        while (!reader->IsDone()) {
            if (reader->GetCurrentItem().stitchType == EmbStitchType::ColourChange && ++seen == target)
                break;
            reader->Next();
            // index has to count the passed stitches, or the range tests would be off by the
            // skipped blocks.
            ++index;
        }
        block = size_t(target);
    }
    ctx.appliqueRenderer = TryGetPmaRendererForApplique(drawer);

    // A list that does not begin with a ColourChange draws nothing, and blocks beyond the design's
    // colours are left out.
    while (!reader->IsDone() && block < design.GetColourCount() &&
           reader->GetCurrentItem().stitchType == EmbStitchType::ColourChange) {
        const Qh4::CEmbThread thread = design.GetColour(block);
        drawer.SetThread(thread);
        // Decided anew for each block, since it depends on that block's thread as well as the
        // flag.
        ctx.cutwork = (flags & Qh4::Drawing::HideCutworkMoves) && Qh4::HasThreadCutworkNeedle(thread, nullptr);
        const EDrawOneColourResult result = DrawOneColour(
            *reader, index, int(block), data, ctx, [&](PointI a, PointI b) { DrawStitch(drawer, a, b); },
            [&](PointI a, PointI b) { drawer.UpdateThreadUsed(a, b); });
        if (result != EDrawOneColourResult::NextColour)
            break;
        ++block;
    }
}

template <class Drawer>
void drawLoopT(const Qh4::IEmbSubDesign& design, PointI offset, Drawer& drawer,
               const Qh4::Drawing::EmbStitchDrawOpCallback& callback, Qh4::Drawing::EmbStitchDrawingFlags flags,
               const Qh4::Drawing::StitchFilter& filter, const Qh4::BitmapFromDesignTransform& transform,
               const Qh4::Drawing::CutOutFill& cutOutFill, int first, int last, const CommonTypes::RectI& clip)
{
    if (design.GetColourCount() == 0)
        return;
    // Only the plain class itself: a derived design may read its stitches otherwise.
    if (typeid(design) == typeid(Qh4::CEmbSubDesign)) {
        StitchListReader reader(static_cast<const Qh4::CEmbSubDesign&>(design).stitches);
        drawLoopWith(design, &reader, offset, drawer, callback, flags, filter, transform, cutOutFill, first, last,
                     clip);
        return;
    }
    // The reader is owned here and lives until the walk returns; a design that gives none draws
    // nothing.
    std::unique_ptr<Qh4::IIterator<Qh4::CEmbStitch>> reader = design.GetStitchReader();
    if (!reader)
        return;
    drawLoopWith(design, reader.get(), offset, drawer, callback, flags, filter, transform, cutOutFill, first, last,
                 clip);
}

// The whole sub-design with the realistic thread into the given renderer.
void DrawLoopForMakeSatin(const Qh4::IEmbSubDesign& design, DibPmaRenderer& renderer);

} // namespace QorSoftware::DrawLoop
