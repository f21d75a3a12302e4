/*
 * Draws embroidery stitches in software into a 32-bit pixel buffer and hands the result to an
 * output callback. A shape list or a stitch design is cut into parts at its colour changes, and
 * the parts run in waves on a for-each, each with an index buffer and palette of its own. After a
 * wave the parts are merged in order over one canvas, later ones on top, with index 0 meaning
 * empty. Parts note the rows they touched, so merging and clearing skip the rest. Buffers that are
 * kept for the next redraw must go back all zero.
 */
#include "VodApp/Drawing/DrawStitches2dDirect.h"

#include "VodApp/Drawing/FlatStitchRaster.h"
#include "VodApp/VodList.h"

#include "CanFileManager/ColourSequencedStitches.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace QorSoftware::VodApp {

namespace FlatRaster {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// Rounds halves away from zero and clamps: 2.5 gives 3, -2.5 gives -3. NaN fails the first
// comparison's inner test and becomes the negative limit, so the casts below see only values in
// range.
int32_t FlatRoundToDevice(double v)
{
    const double limit = double(kFlatDeviceCoordinateLimit);
    if (!(v > -limit))
        return -kFlatDeviceCoordinateLimit;
    if (v >= limit)
        return kFlatDeviceCoordinateLimit;
    return v > 0 ? int32_t(v + 0.5) : -int32_t(0.5 - v);
}

// The bounds are half open, and the buffer is stored by rows from (x0, y0). With x0 = 10, y0 = 20
// and a width of 100, pixel (12, 21) is entry 1 * 100 + 2 = 102. An empty target refuses each
// pixel here.
inline void FlatSetPixel(int64_t x, int64_t y, uint16_t ix, const DeviceTargetState& t, std::vector<uint16_t>& indices)
{
    if (x < t.x0 || x >= t.x1 || y < t.y0 || y >= t.y1)
        return;
    indices[size_t((y - t.y0) * t.width + (x - t.x0))] = ix;
}

// A cheap refusal for lines with both ends beyond the same side. A line that passes this test may
// still miss the target, which the clipping in DrawLine finds out.
bool FlatLineOnOneOuterSide(PointI p, PointI n, const DeviceTargetState& t)
{
    return (p.x < t.x0 && n.x < t.x0) || (p.y < t.y0 && n.y < t.y0) || (p.x > t.x1 && n.x > t.x1) ||
           (p.y > t.y1 && n.y > t.y1);
}

// Uses the same half-open bounds as FlatSetPixel. A walk stays within the box of its two ends, so
// when both ends pass, the pixels between them need no check.
inline bool FlatInside(PointI p, const DeviceTargetState& t)
{
    return p.x >= t.x0 && p.x < t.x1 && p.y >= t.y0 && p.y < t.y1;
}

// Dashes are three steps on and three off, counted from the line's own start: steps 0 to 2 are
// drawn, 3 to 5 are not. A clipped walk must therefore keep the original k.
inline bool FlatPatternSays(LinePattern pattern, int64_t k) { return pattern == LinePattern::Solid || k % 6 < 3; }

// One Bresenham walk along its major axis: step k sits at major m0 + sMajor * k and minor
// n0 + sMinor * minorSteps(k), with a = the major length, b = the minor one (b <= a).
struct FlatWalk {
    // A line of no length has a = 0 and is a walk of the single step 0, which is why MinorSteps
    // guards its division.
    int64_t m0, n0, sMajor, sMinor, a, b;
    // The minor steps taken after k major steps, as the integer error rule takes them.
    int64_t MinorSteps(int64_t k) const { return a == 0 ? 0 : (2 * b * k + a) / (2 * a); }
    // The error term before step k's decision.
    int64_t ErrorAt(int64_t k) const { return 2 * b * (k + 1) - a - 2 * a * MinorSteps(k); }
};

// The k range [lo, hi] where sign * k (or sign * minor steps) + origin lies in [low, high).
void FlatClipMajor(int64_t origin, int64_t sign, int64_t low, int64_t high, int64_t& lo, int64_t& hi)
{
    // For a window of 10 to 20 and origin 5, going up, k runs from 5 to 14; going down from 25 it
    // runs from 6 to 15. The range is only ever narrowed, and lo > hi afterwards means that
    // nothing overlaps.
    if (sign > 0) {
        lo = std::max(lo, low - origin);
        hi = std::min(hi, high - 1 - origin);
    } else {
        lo = std::max(lo, origin - (high - 1));
        hi = std::min(hi, origin - low);
    }
}

// Both kFrom and kTo are visited, and kFrom is visited even if it lies beyond kTo, so callers must
// rule out an empty range first.
template <class Visit>
void FlatWalkSteps(const FlatWalk& w, int64_t kFrom, int64_t kTo, Visit&& visit)
{
    // The closed forms give the state that a walk from step 0 would have reached. With a = 10 and
    // b = 3, step 5 starts with 2 minor steps and an error of -14, the same as counting up to it.
    int64_t major = w.m0 + w.sMajor * kFrom;
    int64_t minor = w.n0 + w.sMinor * w.MinorSteps(kFrom);
    int64_t err = w.ErrorAt(kFrom);
    for (int64_t k = kFrom;; ++k) {
        visit(major, minor, k);
        if (k >= kTo)
            break;
        major += w.sMajor;
        // An error of exactly 0 takes the minor step. MinorSteps rounds its halves up to match:
        // for a = 10, b = 5 both move at the first step. If the two differed, a clipped line would
        // be drawn one pixel off.
        if (err >= 0) {
            minor += w.sMinor;
            err -= 2 * w.a;
        }
        err += 2 * w.b;
    }
}

struct FlatLineSetup {
    FlatWalk walk;
    bool xMajor;
};

// The longer axis becomes the major one, so each step gives one pixel and b never exceeds a; equal
// lengths walk along y. The differences are taken in 64 bits because two 32-bit coordinates can
// lie further apart than 32 bits hold.
FlatLineSetup FlatSetupLine(PointI p, PointI n)
{
    const int64_t dx = int64_t(n.x) - p.x, dy = int64_t(n.y) - p.y;
    const int64_t a = std::llabs(dx), b = std::llabs(dy);
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (2 * a > 2 * b)
        return {FlatWalk{p.x, p.y, sx, sy, a, b}, true};
    return {FlatWalk{p.y, p.x, sy, sx, b, a}, false};
}

// Steps kFrom to kTo of the walk, each pixel checked against the target.
void FlatWalkChecked(const FlatLineSetup& line, int64_t kFrom, int64_t kTo, LinePattern pattern, uint16_t ix,
                     const DeviceTargetState& target, std::vector<uint16_t>& indices)
{
    FlatWalkSteps(line.walk, kFrom, kTo, [&](int64_t major, int64_t minor, int64_t k) {
        if (!FlatPatternSays(pattern, k))
            return;
        if (line.xMajor)
            FlatSetPixel(major, minor, ix, target, indices);
        else
            FlatSetPixel(minor, major, ix, target, indices);
    });
}

} // namespace

PointI DeviceTargetState::toDevice(float x, float y) const
{
    const PointF v = transform(PointF{x, y});
    return PointI{FlatRoundToDevice(v.x), FlatRoundToDevice(v.y)};
}

// Grows the transformed rectangle by a pixel on each side and cuts it to whole pixels. Corners at
// 10.4 and 20.7 become 9.4 and 21.7, so x0 = 9, x1 = 21 and the width is 12. The first corner has
// to map to the smaller coordinates; a mirrored axis gives a negative size and so an empty target.
DeviceTargetState MakeDeviceTargetState(const DesignToDevice& transform, const RectF& rect)
{
    DeviceTargetState t;
    t.transform = transform;
    const PointF p0 = transform(PointF{rect.left, rect.top});
    const PointF p1 = transform(PointF{rect.left + rect.width, rect.top + rect.height});
    const float corners[4] = {p0.x - 1, p0.y - 1, p1.x + 1, p1.y + 1};
    // Beyond this a corner is no pixel of any view.
    const float cornerLimit = float(kFlatDeviceCoordinateLimit) * 2;
    // Tested before the casts below, since a float that is not finite or far out of range has no
    // defined integer value. The finite test is needed as well, because NaN passes the comparison
    // with the limit.
    for (float c : corners)
        if (!std::isfinite(c) || std::fabs(c) > cornerLimit)
            return t;
    t.x0 = int32_t(corners[0]);
    t.y0 = int32_t(corners[1]);
    t.x1 = int32_t(corners[2]);
    t.y1 = int32_t(corners[3]);
    // Computed in 64 bits, so that neither the difference nor the area wraps before it is compared
    // with the pixel limit.
    const int64_t w = int64_t(t.x1) - t.x0, h = int64_t(t.y1) - t.y0;
    if (w < 0 || h < 0 || w * h > kMaxFlatTargetPixels) {
        t.x1 = t.x0;
        t.y1 = t.y0;
        return t;
    }
    t.width = int32_t(w);
    t.height = int32_t(h);
    return t;
}

// Makes a part's buffer ready for drawing. A buffer that already has a size is taken as it is, so
// a reused one must come in zeroed.
DrawPartState::DrawPartState(Bitmap2 bitmap, const DeviceTargetState& target) : m_bitmap(bitmap)
{
    const size_t pixels = size_t(target.width) * size_t(target.height);
    if (m_bitmap.indices.empty() && pixels != 0)
        m_bitmap.indices.assign(pixels, 0);
    auto& palette = m_bitmap.palette;
    // The placeholder comes first so that, in a palette that starts empty, it takes index 0, the
    // value that means no pixel. The markers then get 1 to 4 in the order listed.
    for (ABGR c : {kPlaceholderColour, kTrimMarkerColour, kSimulatedTrimMarkerColour, kStopMarkerColour, kMarkerRingColour})
        palette.push_back(c);
    const uint16_t base = uint16_t(palette.size() - 5);
    trimIx = uint16_t(base + 1);
    simulatedTrimIx = uint16_t(base + 2);
    stopIx = uint16_t(base + 3);
    ringIx = uint16_t(base + 4);
}

// Looks a colour up by its exact value and adds it if it is new. The function points at the part's
// palette, so it may be used only while that palette lives.
std::function<uint16_t(ABGR)> DrawPartState::MakeColourIx()
{
    std::vector<ABGR>* palette = &m_bitmap.palette;
    return [palette](ABGR c) -> uint16_t {
        const auto found = std::find(palette->begin(), palette->end(), c);
        if (found != palette->end())
            return uint16_t(found - palette->begin());
        if (palette->size() < kMaxPaletteEntries) {
            palette->push_back(c);
            return uint16_t(palette->size() - 1);
        }
        // With the palette full, further colours share entry 1. Drawing goes on, and the index
        // stays inside the palette.
        return 1;
    };
}

// Draws a round marker of fixed pixel size, whatever the scale: a filled middle reaching 4 pixels
// from the centre and a ring at 5. The row span noted in MakeDrawFn counts on that reach, so a
// larger marker needs a larger margin there, or its outer rows are neither merged nor cleared.
void CommandDrawer(float x, float y, uint16_t fillIx, uint16_t ringIx, const DeviceTargetState& target,
                   std::vector<uint16_t>& indices)
{
    struct Span {
        int8_t dy, dxA, dxB;
        bool ring;
    };
    static constexpr Span kSpans[] = {
        {-4, -3, 3, false}, {4, -3, 3, false},  {-3, -4, 4, false}, {-2, -4, 4, false}, {-1, -4, 4, false},
        {0, -4, 4, false},  {1, -4, 4, false},  {2, -4, 4, false},  {3, -4, 4, false},  {-5, -3, 3, true},
        {5, -3, 3, true},   {-4, -4, -4, true}, {-4, 4, 4, true},   {4, -4, -4, true},  {4, 4, 4, true},
        {-3, -5, -5, true}, {-2, -5, -5, true}, {-1, -5, -5, true}, {0, -5, -5, true},  {1, -5, -5, true},
        {2, -5, -5, true},  {3, -5, -5, true},  {-3, 5, 5, true},   {-2, 5, 5, true},   {-1, 5, 5, true},
        {0, 5, 5, true},    {1, 5, 5, true},    {2, 5, 5, true},    {3, 5, 5, true},
    };
    static_assert(std::size(kSpans) == 29);
    const PointI p = target.toDevice(x, y);
    for (const Span& s : kSpans)
        for (int dx = s.dxA; dx <= s.dxB; ++dx)
            FlatSetPixel(int64_t(p.x) + dx, int64_t(p.y) + s.dy, s.ring ? ringIx : fillIx, target, indices);
}

// Visits each step of the line and leaves the bounds to FlatSetPixel, where DrawLine first works
// out the visible steps. Setup and step numbers are shared, so pixels and dashes agree. The time
// taken grows with the whole length, even when little of it is visible.
void DrawLineFullWalk(PointI p, PointI n, LinePattern pattern, uint16_t ix, const DeviceTargetState& target,
                      std::vector<uint16_t>& indices)
{
    if (FlatLineOnOneOuterSide(p, n, target))
        return;
    const FlatLineSetup line = FlatSetupLine(p, n);
    FlatWalkChecked(line, 0, line.walk.a, pattern, ix, target, indices);
}

// Takes the cheapest way that fits: refuse a line outside, write directly for a line wholly
// inside, and otherwise reduce the walk to the steps that can be seen.
void DrawLine(PointI p, PointI n, LinePattern pattern, uint16_t ix, const DeviceTargetState& target,
              std::vector<uint16_t>& indices)
{
    if (FlatLineOnOneOuterSide(p, n, target) || target.width == 0 || target.height == 0)
        return;
    const FlatLineSetup line = FlatSetupLine(p, n);
    const FlatWalk& w = line.walk;
    if (FlatInside(p, target) && FlatInside(n, target)) {
        // Wholly inside (the usual stitch): every pixel of the walk is in the buffer.
        uint16_t* const base = indices.data() - (int64_t(target.y0) * target.width + target.x0);
        // The base is shifted by the target's origin, so device coordinates index it directly and
        // reach the same entry that FlatSetPixel would.
        const int64_t width = target.width;
        if (line.xMajor)
            FlatWalkSteps(w, 0, w.a, [&](int64_t major, int64_t minor, int64_t k) {
                if (FlatPatternSays(pattern, k))
                    base[minor * width + major] = ix;
            });
        else
            FlatWalkSteps(w, 0, w.a, [&](int64_t major, int64_t minor, int64_t k) {
                if (FlatPatternSays(pattern, k))
                    base[major * width + minor] = ix;
            });
        return;
    }
    // Restates the target's bounds in the walk's own axes, so the clipping below is written once
    // for both directions.
    const int64_t majorLow = line.xMajor ? target.x0 : target.y0, majorHigh = line.xMajor ? target.x1 : target.y1;
    const int64_t minorLow = line.xMajor ? target.y0 : target.x0, minorHigh = line.xMajor ? target.y1 : target.x1;
    int64_t lo = 0, hi = w.a;
    FlatClipMajor(w.m0, w.sMajor, majorLow, majorHigh, lo, hi);
    if (lo > hi)
        return;
    // The minor steps grow with k: the first and last k whose minor lies inside.
    int64_t mLo = 0, mHi = w.b;
    // This range is in minor steps and not in k. It has to be turned into steps of the walk by
    // searching.
    FlatClipMajor(w.n0, w.sMinor, minorLow, minorHigh, mLo, mHi);
    if (mLo > mHi)
        return;
    // Binary search for the smallest k in the range that has at least m minor steps. It returns
    // the upper end without testing it, so the caller must know that the end qualifies or stands
    // for none.
    auto firstWithAtLeast = [&](int64_t m, int64_t from, int64_t to) {
        while (from < to) {
            const int64_t mid = from + (to - from) / 2;
            if (w.MinorSteps(mid) >= m)
                to = mid;
            else
                from = mid + 1;
        }
        return from;
    };
    // The line can pass a corner of the target without entering it. The search cannot report this,
    // so it is settled first.
    if (w.MinorSteps(hi) < mLo || w.MinorSteps(lo) > mHi)
        return;
    // With a = 10, b = 3 and minor steps 1 to 2 visible, k = 2 is the first step with 1 and k = 9
    // the first with 3, so steps 2 to 8 are drawn. The second search runs to hi + 1, so that a
    // line which never leaves the window keeps its hi.
    lo = firstWithAtLeast(mLo, lo, hi);
    hi = firstWithAtLeast(mHi + 1, lo, hi + 1) - 1;
    if (lo > hi)
        return;
    FlatWalkChecked(line, lo, hi, pattern, ix, target, indices);
}

namespace {

enum class FlatJumpLine { None, Solid, Dashed };
enum class FlatNeedleMark { Tick, Plus, Square };

// Marks reach one pixel from the needle point at most, well inside the row margin that MakeDrawFn
// notes for its points.
void FlatDrawNeedleMark(FlatNeedleMark shape, const CEmbStitch& s, const CEmbStitch* prev, uint16_t ix,
                        const DeviceTargetState& t, std::vector<uint16_t>& indices)
{
    const PointI q = t.toDevice(float(s.pt.x), float(s.pt.y));
    const int64_t qx = q.x, qy = q.y;
    switch (shape) {
    case FlatNeedleMark::Tick: {
        // Direction used when there is no previous stitch or it lies on the same point.
        float dx = 1, dy = 0;
        if (prev && !(prev->pt == s.pt)) {
            dx = float(int64_t(s.pt.x) - prev->pt.x);
            dy = float(int64_t(s.pt.y) - prev->pt.y);
        }
        // Picks the one of eight neighbours that lies most nearly across the stitch. For (10, 0),
        // h is 7.07 and a exceeds it, so the offset is (0, 1). For (10, 10), h is 14.14 and both
        // lengths are below it, so the offset is (-1, 1). For (0, 10), b exceeds h and the offset
        // is (-1, 0).
        const float a = std::fabs(dx), b = std::fabs(dy), h = 0.707f * (a + b);
        const int ox = dy < 0 ? 1 : -1, oy = dx < 0 ? -1 : 1;
        int offX = 0, offY = 0;
        if (b < h && a <= std::max(b, h)) {
            offX = ox;
            offY = oy;
        } else if (a <= std::max(b, h)) {
            offX = ox;
        } else {
            offY = oy;
        }
        FlatSetPixel(qx + offX, qy + offY, ix, t, indices);
        FlatSetPixel(qx, qy, ix, t, indices);
        break;
    }
    case FlatNeedleMark::Plus:
        FlatSetPixel(qx, qy - 1, ix, t, indices);
        FlatSetPixel(qx - 1, qy, ix, t, indices);
        FlatSetPixel(qx, qy, ix, t, indices);
        FlatSetPixel(qx + 1, qy, ix, t, indices);
        FlatSetPixel(qx, qy + 1, ix, t, indices);
        break;
    case FlatNeedleMark::Square:
        for (int64_t y = -1; y <= 1; ++y)
            for (int64_t x = -1; x <= 1; ++x)
                FlatSetPixel(qx + x, qy + y, ix, t, indices);
        break;
    }
}

} // namespace

// Settles flags, mark shape and jump style once, and returns the function that draws one block.
// That function draws lines and command markers in stitch order and then needle marks in a second
// pass, so the marks lie on top of the block's lines.
DrawFn MakeDrawFn(float scale, Bitmap2 bitmap, const DeviceTargetState& target, uint16_t trimIx,
                  uint16_t simulatedTrimIx, uint16_t stopIx, uint16_t ringIx, std::function<uint16_t(ABGR)> colourIx,
                  std::function<bool(const ThreadsAndStitches&)> filter, std::vector<DrawStitches2dFlags> flags)
{
    auto has = [&flags](DrawStitches2dFlags f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
    const bool trimMarkers = !has(DrawStitches2dFlags::NoTrimMarkers);
    const bool stopMarkers = !has(DrawStitches2dFlags::NoStopMarkers);
    const bool needleMarks = !has(DrawStitches2dFlags::NoNeedleMarks);
    // Solid jump lines win when both flags are given. With neither, the line after a trim is left
    // out.
    const FlatJumpLine jump = has(DrawStitches2dFlags::SolidJumpLines)    ? FlatJumpLine::Solid
                              : has(DrawStitches2dFlags::DashedJumpLines) ? FlatJumpLine::Dashed
                                                                          : FlatJumpLine::None;
    // NaN falls to the square, as any scale not below 0.8.
    const FlatNeedleMark shape = scale < 0.4f ? FlatNeedleMark::Tick : scale < 0.8f ? FlatNeedleMark::Plus : FlatNeedleMark::Square;
    std::vector<uint16_t>* indices = &bitmap.indices;
    RowSpan* rows = bitmap.rows;
    // The target is held by reference and the indices and rows by pointer, so they must outlive
    // the returned function.
    return [=, &target](const ThreadsAndStitches& r) {
        if (filter && !filter(r))
            return;
        if (!r.thread || r.thread->colours.empty())
            return;
        const uint32_t c = r.thread->colours.front().rgb;
        // The alpha byte is forced to full, because merged pixels are meant to be either opaque or
        // empty.
        const uint16_t lineIx = colourIx(c | 0xFF000000u);
        // Lines stay between their ends' rows, markers within 5 rows of their centre.
        int64_t rowLo = INT64_MAX, rowHi = INT64_MIN;
        auto note = [&](PointI p) {
            rowLo = std::min<int64_t>(rowLo, p.y);
            rowHi = std::max<int64_t>(rowHi, p.y);
        };
        // Where the next line starts. The start stitch only sets it; without one, the block's
        // first ordinary stitch sets the pen and draws nothing.
        std::optional<PointI> pen;
        if (r.startStitch) {
            pen = target.toDevice(float(r.startStitch->pt.x), float(r.startStitch->pt.y));
            note(*pen);
        }
        // True while the next stitch would bridge a trim, which makes its line a jump line.
        bool afterTrim = false;
        for (const CEmbStitch* s = r.begin; s != r.end; ++s) {
            const uint8_t type = uint8_t(s->stitchType);
            const float x = float(s->pt.x), y = float(s->pt.y);
            // Noted even if the markers are switched off, which at worst widens the span. Other
            // stitches are noted in the last branch, where their device point is needed anyway.
            if (rows && (type == kSimulatedTrimType || type == uint8_t(EmbStitchType::Stop) ||
                         type == uint8_t(EmbStitchType::Trim)))
                note(target.toDevice(x, y));
            if (type == kSimulatedTrimType) {
                if (trimMarkers)
                    CommandDrawer(x, y, simulatedTrimIx, ringIx, target, *indices);
                afterTrim = true;
            } else if (type == uint8_t(EmbStitchType::Stop)) {
                if (stopMarkers)
                    CommandDrawer(x, y, stopIx, ringIx, target, *indices);
                afterTrim = false;
            } else if (type == uint8_t(EmbStitchType::Trim)) {
                if (trimMarkers)
                    CommandDrawer(x, y, trimIx, ringIx, target, *indices);
                afterTrim = true;
            } else if (type == uint8_t(EmbStitchType::Applique)) {
                // Like the marker branches, this leaves the pen alone, so the next line starts at
                // the last ordinary point.
                afterTrim = false;
            } else {
                // Other types move the pen but draw no line, and they end the trim as well. After
                // a trim, a point of another type and then a stitch, the line runs from that point
                // and is an ordinary one.
                const PointI p = target.toDevice(x, y);
                note(p);
                if (pen && type == uint8_t(EmbStitchType::Stitch)) {
                    if (!afterTrim || jump == FlatJumpLine::Solid)
                        DrawLine(*pen, p, LinePattern::Solid, lineIx, target, *indices);
                    else if (jump == FlatJumpLine::Dashed)
                        DrawLine(*pen, p, LinePattern::Dashed, lineIx, target, *indices);
                }
                pen = p;
                afterTrim = false;
            }
        }
        // The span is half open, so the last row plus the 5-row margin needs + 6: points on rows
        // 100 to 120 give 95 up to but not including 126. Rows missing here would not be merged,
        // and their indices would leak into a later part.
        if (rows && rowLo <= rowHi)
            rows->Add(std::max<int64_t>(rowLo - 5, target.y0), std::min<int64_t>(rowHi + 6, target.y1));
        if (!needleMarks)
            return;
        // Halves each colour channel: 0x80C040 becomes 0x406020. The mask removes the bit that the
        // shift carries from one channel into the next.
        const uint16_t darkIx = colourIx(((c >> 1) & 0x7F7F7Fu) | 0xFF000000u);
        // The block's first stitch gets no predecessor, not even the start stitch, so its tick
        // uses the default direction.
        for (const CEmbStitch* s = r.begin; s != r.end; ++s)
            if (s->stitchType == EmbStitchType::Stitch)
                FlatDrawNeedleMark(shape, *s, s == r.begin ? nullptr : s - 1, darkIx, target, *indices);
    };
}

// Lays the parts over the canvas in order, so a later part covers an earlier one. Index 0 and an
// index beyond the palette leave the pixel as it was, and lists or buffers of unequal length are
// read only as far as both reach.
void ReduceInto(std::vector<uint32_t>& out, const std::vector<std::vector<uint16_t>>& indexBuffers,
                const std::vector<std::vector<ABGR>>& palettes)
{
    const size_t parts = std::min(indexBuffers.size(), palettes.size());
    for (size_t k = 0; k < parts; ++k) {
        const auto& indices = indexBuffers[k];
        const auto& palette = palettes[k];
        const size_t n = std::min(indices.size(), out.size());
        for (size_t i = 0; i < n; ++i) {
            const uint16_t v = indices[i];
            if (v != 0 && v < palette.size())
                out[i] = palette[v];
        }
    }
}

std::vector<uint32_t> Reduce(int32_t width, int32_t height, const std::vector<std::vector<uint16_t>>& indexBuffers,
                             const std::vector<std::vector<ABGR>>& palettes)
{
    std::vector<uint32_t> out(width > 0 && height > 0 ? size_t(width) * size_t(height) : 0, 0u);
    ReduceInto(out, indexBuffers, palettes);
    return out;
}

namespace {

using PartTask = std::function<void(size_t part, Bitmap2 bitmap, const DeviceTargetState& target)>;

// Merges one part's indices over the pixels and clears them for the next part.
void FlatMergeRows(uint32_t* out, uint16_t* indices, size_t count, const std::vector<ABGR>& palette)
{
    const size_t colours = palette.size();
    size_t i = 0;
    // Most of a part is empty: sixteen indices at a time skip it.
    for (; i + 16 <= count; i += 16) {
        // Sixteen 16-bit indices fill four 64-bit words exactly. They are copied and not cast, so
        // the buffer needs no special alignment.
        uint64_t words[4];
        std::memcpy(words, indices + i, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) == 0)
            continue;
        for (size_t j = i; j < i + 16; ++j) {
            const uint16_t v = indices[j];
            if (v != 0 && v < colours)
                out[j] = palette[v];
        }
        // Only groups with something in them need clearing. A skipped group was found to be zero.
        std::memset(indices + i, 0, sizeof words);
    }
    for (; i < count; ++i) {
        const uint16_t v = indices[i];
        if (v != 0 && v < colours)
            out[i] = palette[v];
        indices[i] = 0;
    }
}

// Counts capacity and not size, so memory that a cleared palette still holds is included.
size_t FlatPartBytes(const std::vector<std::vector<uint16_t>>& indices, const std::vector<std::vector<ABGR>>& palettes)
{
    size_t bytes = 0;
    for (const auto& v : indices)
        bytes += v.capacity() * sizeof(uint16_t);
    for (const auto& v : palettes)
        bytes += v.capacity() * sizeof(ABGR);
    return bytes;
}

// The canvas and part buffers of the last redraw, kept for the next one of the same size
// (allocating and clearing them was a third of a full redraw). They come back all zero:
// the merge clears every row a part drew, and the canvas rows it wrote are cleared after
// the output call.
struct FlatKeptBuffers {
    std::vector<uint32_t> pixels;
    std::vector<std::vector<uint16_t>> indices;
};
// 96 MiB, compared with the capacity of canvas and part buffers together.
inline constexpr size_t kFlatKeptBytesLimit = size_t(96) << 20;
std::mutex g_flatKeptMutex;
FlatKeptBuffers g_flatKept;

// Moves the kept buffers out under the lock and leaves the store empty. Two redraws at once
// therefore never share buffers: the second finds nothing and allocates its own. Only the pixel
// count has to match; as the contents are zero, a 100 by 200 set serves a 200 by 100 target too.
FlatKeptBuffers FlatTakeKeptBuffers(size_t pixelCount, size_t wave)
{
    FlatKeptBuffers kept;
    {
        const std::lock_guard<std::mutex> lock(g_flatKeptMutex);
        kept = std::move(g_flatKept);
        g_flatKept = {};
    }
    if (kept.pixels.size() != pixelCount)
        kept = {};
    // DrawPartState allocates only an empty buffer and takes another size as it stands, so a wrong
    // size must not get through.
    std::erase_if(kept.indices, [&](const std::vector<uint16_t>& v) { return v.size() != pixelCount; });
    if (kept.indices.size() > wave)
        kept.indices.resize(wave);
    return kept;
}

// Expects buffers that are all zero. A set over the limit is freed on return and the store is left
// as it is; otherwise the set replaces whatever another redraw has stored meanwhile.
void FlatKeepBuffers(FlatKeptBuffers kept)
{
    size_t bytes = kept.pixels.capacity() * sizeof(uint32_t);
    for (const auto& v : kept.indices)
        bytes += v.capacity() * sizeof(uint16_t);
    if (bytes > kFlatKeptBytesLimit)
        return;
    const std::lock_guard<std::mutex> lock(g_flatKeptMutex);
    g_flatKept = std::move(kept);
}

// The common frame of both forms: defaults, the target, the parts in waves, the merge,
// the covered rectangle and the one output call.
void FlatDrawParts(size_t parts, float scale, const RectF& rect, const FlatStitchOutput& output, StitchForEacher forEach,
                   DesignToDevice transform, PartWaves waves, const PartTask& task)
{
    if (!transform)
        transform = [scale](PointF p) { return PointF{p.x * scale, p.y * scale}; };
    if (!forEach)
        forEach = MakeForEacher_OS();
    const DeviceTargetState target = MakeDeviceTargetState(transform, rect);
    const size_t pixelCount = size_t(target.width) * size_t(target.height);
    // A wave size of 0 asks for the default, one more than the queue width. There are never more
    // slots than parts, and with no parts the wave is 0 but neither loop below runs.
    const size_t wave = std::min(parts, waves.waveSize ? waves.waveSize : QorPlatform::Foundation::GlobalQueueWidth() + 1);
    const bool keep = !waves.plainMerge && pixelCount != 0;
    FlatKeptBuffers kept = keep ? FlatTakeKeptBuffers(pixelCount, wave) : FlatKeptBuffers{};
    // A kept canvas of the right size is known to be zero and is used without clearing.
    std::vector<uint32_t> pixels = std::move(kept.pixels);
    if (pixels.size() != pixelCount)
        pixels.assign(pixelCount, 0u);
    size_t peak = 0;
    // One wave's buffers, reused by the next: only the rows a part drew are merged and
    // cleared again, in bands of rows on the for-each.
    std::vector<std::vector<uint16_t>> indices = std::move(kept.indices);
    indices.resize(pixels.empty() || waves.plainMerge ? 0 : wave);
    // The rows written by the parts of all waves, in device coordinates, so that only these are
    // cleared at the end.
    RowSpan written;
    std::vector<std::vector<ABGR>> palettes(indices.size());
    std::vector<RowSpan> spans(indices.size());
    const size_t width = size_t(target.width);
    // At least 8 rows to a band and at most 64 bands: a height of 1000 gives 16 rows and 63 bands.
    // Bands share no rows, so they can be merged at the same time without a lock.
    const size_t bandRows = std::max<size_t>(8, size_t(target.height) / 64 + 1);
    const size_t bands = (size_t(target.height) + bandRows - 1) / bandRows;
    // The plain form takes new buffers for each wave and merges them whole, with no row spans and
    // nothing kept.
    for (size_t first = 0; waves.plainMerge && !pixels.empty() && first < parts; first += wave) {
        const size_t last = std::min(parts, first + wave);
        std::vector<std::vector<uint16_t>> fresh(last - first);
        std::vector<std::vector<ABGR>> freshPalettes(last - first);
        forEach(first, last, [&](size_t k) { task(k, Bitmap2{fresh[k - first], freshPalettes[k - first]}, target); });
        peak = std::max(peak, FlatPartBytes(fresh, freshPalettes));
        ReduceInto(pixels, fresh, freshPalettes);
    }
    for (size_t first = 0; !waves.plainMerge && !pixels.empty() && first < parts; first += wave) {
        const size_t last = std::min(parts, first + wave);
        // Within a wave a part has its slot to itself, so the parts write to separate buffers. The
        // for-each must not return before its last body has finished, since the merge reads these
        // buffers straight after.
        forEach(first, last, [&](size_t k) {
            const size_t slot = k - first;
            task(k, Bitmap2{indices[slot], palettes[slot], &spans[slot]}, target);
        });
        peak = std::max(peak, FlatPartBytes(indices, palettes));
        forEach(0, bands, [&](size_t band) {
            const int64_t bandLo = int64_t(band * bandRows), bandHi = std::min<int64_t>(bandLo + int64_t(bandRows), target.height);
            // Slots are merged in part order within each band, which keeps later colours on top
            // however the bands are scheduled.
            for (size_t slot = 0; slot < last - first; ++slot) {
                if (indices[slot].empty() || spans[slot].lo >= spans[slot].hi)
                    continue;
                // Spans are in device rows, bands in buffer rows. With y0 = 20, a span of 95 to
                // 126 is buffer rows 75 to 106.
                const int64_t lo = std::max(bandLo, spans[slot].lo - target.y0);
                const int64_t hi = std::min(bandHi, spans[slot].hi - target.y0);
                if (lo >= hi)
                    continue;
                FlatMergeRows(pixels.data() + size_t(lo) * width, indices[slot].data() + size_t(lo) * width,
                              size_t(hi - lo) * width, palettes[slot]);
            }
        });
        // The merge has zeroed the indices; palette and span are reset here. Without the clear,
        // the next part would add the fixed colours after the old ones, and index numbers would
        // grow from wave to wave.
        for (size_t slot = 0; slot < last - first; ++slot) {
            if (spans[slot].lo < spans[slot].hi)
                written.Add(spans[slot].lo, spans[slot].hi);
            palettes[slot].clear();
            spans[slot] = RowSpan{};
        }
    }
    if (waves.peakBufferBytes)
        *waves.peakBufferBytes = peak;

    // The output needs the design rectangle of the whole pixel grid, which is larger than the
    // requested one by the margin and the cut to whole pixels. Passing rect itself would stretch
    // the picture slightly.
    RectF covered = rect;
    const PointF p0 = transform(PointF{0, 0});
    const PointF p1 = transform(PointF{1, 1});
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    // Scale and offset are read off two transformed points, which holds for a transform that
    // treats x and y separately. With a scale of 2 and no offset, x0 = 19 maps back to 9.5. If it
    // cannot be inverted, the requested rectangle stands.
    if (dx != 0 && dy != 0 && std::isfinite(dx) && std::isfinite(dy) && std::isfinite(p0.x) && std::isfinite(p0.y)) {
        auto inv = [&](float x, float y) { return PointF{x / dx - p0.x / dx, y / dy - p0.y / dy}; };
        const PointF a = inv(float(target.x0), float(target.y0));
        const PointF b = inv(float(target.x1), float(target.y1));
        covered = RectF{a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Called once, on the caller's own thread, even when the target is empty and the size is 0 by
    // 0. The pixels may be read only during the call, since they are cleared or freed after it.
    if (output)
        output(unsigned(target.width), unsigned(target.height), pixels.data(), covered);
    // Keeps the promise that stored buffers are zero. The index buffers were cleared by the merge,
    // so only the canvas rows that parts wrote remain.
    if (keep) {
        const bool any = written.lo < written.hi;
        const int64_t lo = any ? std::max<int64_t>(written.lo - target.y0, 0) : 0;
        const int64_t hi = any ? std::min<int64_t>(written.hi - target.y0, target.height) : 0;
        if (lo < hi)
            std::fill(pixels.begin() + ptrdiff_t(size_t(lo) * width), pixels.begin() + ptrdiff_t(size_t(hi) * width), 0u);
        FlatKeepBuffers(FlatKeptBuffers{std::move(pixels), std::move(indices)});
    }
}

// A block without an entry is drawn whatever the choice. EditedOnly does not look at the hidden
// bit, and NotHidden lets edited entries through.
bool FlatEntryPasses(EdosToDisplay which, const ThreadsAndStitches& r)
{
    if (!r.entry)
        return true;
    const uint32_t f = r.entry->flags;
    switch (which) {
    case EdosToDisplay::NotEditedNotHidden:
        return (f & (EditingBit | HiddenBit)) == 0;
    case EdosToDisplay::EditedOnly:
        return (f & EditingBit) != 0;
    case EdosToDisplay::NotHidden:
        return (f & HiddenBit) == 0;
    }
    return true;
}

bool FlatIsColourChange(const ShapeListObjects::MyObject* object)
{
    return object && object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch;
}

} // namespace

// Returns false, without calling the output, only when no shape list could be made. A list with no
// colour change still gives an output call, with nothing drawn.
bool DrawStitches2dDirectInWaves(const CVodList& list, EdosToDisplay which, float scale,
                                 QorSoftware::optional<ShapeListObjects::MinGapForTieTrims> minGap, const RectF& rect,
                                 const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                                 const std::vector<DrawStitches2dFlags>& flags, PartWaves waves)
{
    const std::unique_ptr<ShapeListObjects::CShapeList> shapes = AsTmpShapeList(list);
    if (!shapes)
        return false;
    // Indexed once, so a block reaches its entries without walking the list from its head.
    const std::vector<std::shared_ptr<ShapeListObjects::MyObjectWrapper>> entries(shapes->entries().begin(),
                                                                                shapes->entries().end());
    // Part k runs from its colour change to the next one or to the end: starts 0 and 4 in a list
    // of 9 give entries 0 to 3 and 4 to 8. Entries before the first colour change belong to no
    // part.
    std::vector<size_t> starts;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] && FlatIsColourChange(entries[i]->object.get()))
            starts.push_back(i);

    // Runs for several k at the same time. It reads the shared lists, and what it changes is its
    // own or belongs to its slot.
    auto task = [&](size_t k, Bitmap2 bitmap, const DeviceTargetState& target) {
        DrawPartState state(bitmap, target);
        const DrawFn draw = MakeDrawFn(scale, bitmap, target, state.trimIx, state.simulatedTrimIx, state.stopIx,
                                       state.ringIx, state.MakeColourIx(),
                                       [which](const ThreadsAndStitches& r) { return FlatEntryPasses(which, r); }, flags);
        size_t next = starts[k];
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : entries.size();
        // The generator returns a reference, so the null entry that follows the part's last one
        // needs an object that outlives the call.
        static const std::shared_ptr<ShapeListObjects::MyObjectWrapper> kNoEntry;
        const ShapeListObjects::NextObjectForStitches generator =
            [&]() -> const std::shared_ptr<ShapeListObjects::MyObjectWrapper>& {
            return next < end ? entries[next++] : kNoEntry;
        };
        // Where the block before ended, unset at the start of a part and after a block that cannot
        // be followed by a simulated trim.
        std::optional<PointI> previousEnd;
        std::vector<CEmbStitch> extended;
        const ShapeListObjects::PresentColourBlock record = [&](const ShapeListObjects::ThreadsAndStitches_t& t) {
            if (!t.thread)
                return;
            const ShapeListObjects::MyObject* object = t.object ? t.object->object.get() : nullptr;
            const PointI* first = object ? object->GetFirstPoint(nullptr) : nullptr;
            const CEmbStitch* begin = t.begin;
            const CEmbStitch* stop = t.end;
            // A gap wide enough to be trimmed is shown by putting a simulated trim at the old end,
            // ahead of the block's stitches. The draw function then marks that spot and treats the
            // next stitch as one after a trim.
            if (previousEnd && minGap && first) {
                const double gx = double(first->x) - previousEnd->x, gy = double(first->y) - previousEnd->y;
                // From (0, 0) to (30, 40) the gap is 50, and a minimum of exactly 50 already
                // counts. The differences are taken as double, so far-apart points cannot
                // overflow.
                if (std::sqrt(gx * gx + gy * gy) >= double(minGap->distance)) {
                    // One buffer serves the part's blocks in turn. Its stitches are valid until
                    // the next such gap, which is enough because the block is drawn at once.
                    extended.clear();
                    extended.reserve(size_t(stop - begin) + 1);
                    extended.emplace_back(*previousEnd, EmbStitchType(kSimulatedTrimType), true, true);
                    for (const CEmbStitch* s = begin; s != stop; ++s)
                        extended.emplace_back(s->pt, s->stitchType, s->selected, s->visible);
                    begin = extended.data();
                    stop = begin + extended.size();
                }
            }
            draw(ThreadsAndStitches{t.thread, t.colourStitch, begin, stop, t.object});
            // The end is taken from the original stitches, not the extended copy. Empty blocks and
            // colour changes leave it unset, so the object after them gets no simulated trim.
            previousEnd.reset();
            if (t.begin && t.begin != t.end && !FlatIsColourChange(object))
                previousEnd = (t.end - 1)->pt;
        };
        ShapeListObjects::EnumerateColourSequencedStitches(generator, record, minGap);
    };
    FlatDrawParts(starts.size(), scale, rect, output, std::move(forEach), std::move(transform), waves, task);
    return true;
}

// Cuts the stitches directly at their colour changes. The design must stay unchanged until this
// returns, because the parts read its stitches and colours while they draw.
bool DrawStitches2dDirectInWaves(const Qh4::IEmbSubDesign& design, float scale, const RectF& rect,
                                 const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                                 const std::vector<DrawStitches2dFlags>& flags, PartWaves waves)
{
    // The plain design's stitches are read in place; another kind is copied once.
    std::vector<CEmbStitch> copied;
    const CEmbStitch* all = nullptr;
    size_t count = 0;
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(&design)) {
        all = plain->stitches.data();
        count = plain->stitches.size();
    } else {
        design.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
            copied.emplace_back(s.pt, s.stitchType, s.selected, s.visible);
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
        all = copied.data();
        count = copied.size();
    }
    // The k-th colour change takes the design's colour k. Stitches ahead of the first one are not
    // drawn.
    std::vector<size_t> starts;
    for (size_t i = 0; i < count; ++i)
        if (all[i].stitchType == EmbStitchType::ColourChange)
            starts.push_back(i);
    const size_t colours = design.GetColourCount();
    auto task = [&](size_t k, Bitmap2 bitmap, const DeviceTargetState& target) {
        const size_t sk = starts[k], ek = k + 1 < starts.size() ? starts[k + 1] : count;
        DrawPartState state(bitmap, target);
        // A block without a colour, or with nothing after its colour change, draws nothing. Its
        // row span stays empty, so the banded merge passes it over.
        if (k >= colours || ek - sk < 2)
            return;
        const Qh4::CEmbThread thread = design.GetColour(k);
        const DrawFn draw = MakeDrawFn(scale, bitmap, target, state.trimIx, state.simulatedTrimIx, state.stopIx,
                                       state.ringIx, state.MakeColourIx(), {}, flags);
        // The colour change stitch serves only as the pen's starting point, and the block proper
        // begins after it. The thread is a local, which is enough because the function is used
        // right here.
        draw(ThreadsAndStitches{&thread, all + sk, all + sk + 1, all + ek, nullptr});
    };
    FlatDrawParts(starts.size(), scale, rect, output, std::move(forEach), std::move(transform), waves, task);
    return true;
}

} // namespace FlatRaster

bool DrawStitches2dDirect(const CVodList& list, EdosToDisplay which, float scale,
                          QorSoftware::optional<ShapeListObjects::MinGapForTieTrims> minGap,
                          const CommonTypes::RectF& rect, const FlatStitchOutput& output, StitchForEacher forEach,
                          DesignToDevice transform, const std::vector<DrawStitches2dFlags>& flags)
{
    return FlatRaster::DrawStitches2dDirectInWaves(list, which, scale, minGap, rect, output, std::move(forEach),
                                                   std::move(transform), flags, {});
}

bool DrawStitches2dDirect(const Qh4::IEmbSubDesign& design, float scale, const CommonTypes::RectF& rect,
                          const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                          const std::vector<DrawStitches2dFlags>& flags)
{
    return FlatRaster::DrawStitches2dDirectInWaves(design, scale, rect, output, std::move(forEach), std::move(transform),
                                                   flags, {});
}

// Runs the bodies on the calling thread in rising order, from first up to but not including last.
StitchForEacher MakeForEacher_Sequential()
{
    return [](size_t first, size_t last, const std::function<void(size_t)>& body) {
        for (size_t i = first; i < last; ++i)
            body(i);
    };
}

StitchForEacher MakeForEacher_OS()
{
    return [](size_t first, size_t last, const std::function<void(size_t)>& body) {
        // Without this test, last - first would wrap round to a huge count when last is the
        // smaller.
        if (last <= first)
            return;
        QorPlatform::Foundation::DispatchApply(last - first, [&](size_t i) { body(first + i); });
    };
}

// Looks up the current graphics context when it is called and not when it is made, so a context
// must be current on the thread that runs the drawing. Without one, nothing is drawn.
FlatStitchOutput MakeCocoaRenderer()
{
    return [](unsigned width, unsigned height, const uint32_t* pixels, CommonTypes::RectF rect) {
        const auto context = QorPlatform::Graphics::GraphicsContext::CurrentContext();
        if (!context || width == 0 || height == 0 || !pixels)
            return;
        // The image takes signed 32-bit sizes, so larger ones are refused before the casts.
        if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX))
            return;
        // Pixels are opaque or empty, so they are their own premultiplied form; made in the
        // drawing target's layout, the draw converts nothing.
        auto rep = QorPlatform::Graphics::BitmapImageRep::DrawingTargetFromPremultipliedRGBA(
            pixels, int32_t(width), int32_t(height), false, QorPlatform::Graphics::ColorSpaceName::SRGB);
        if (!rep)
            return;
        QorPlatform::Graphics::Image image(QorPlatform::Graphics::SizeF{double(width), double(height)});
        image.AddRepresentation(std::move(rep));
        // A flipped context (user y down) would show row y0 at the bottom: flip round the rect.
        const bool flipped = context->CurrentTransform().d > 0;
        // Saved so that the flip ends with this draw. It maps y to 2 * top + height - y: with a
        // top of 10 and a height of 20, rows 10 and 30 change places and the picture stays within
        // its rectangle.
        context->SaveState();
        if (flipped)
            context->ConcatTransform({1, 0, 0, -1, 0, 2.0 * double(rect.top) + double(rect.height)});
        context->DrawImage(image, QorPlatform::Graphics::RectF{rect.left, rect.top, rect.width, rect.height},
                           QorPlatform::Graphics::CompositingOperation::SourceOver, 1.0);
        context->RestoreState();
    };
}

} // namespace QorSoftware::VodApp
