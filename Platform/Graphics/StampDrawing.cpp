#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Graphics/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// The build option QOR_SIMD (on by default) compiles the four-pixel blend in; the
// one-pixel form beside it gives the same words.
#if (!defined(QOR_SIMD) || QOR_SIMD) && defined(__SSE2__)
#define QOR_STAMP_SSE2 1
#include <emmintrin.h>
#else
#define QOR_STAMP_SSE2 0
#endif

namespace QorPlatform::Graphics {

namespace {

// The device pixel corner nearest to where the place falls; false when that is not a
// number or so far off that no surface shows it.
bool StampAnchorOf(const AffineMatrix& m, PointD at, int64_t& x, int64_t& y)
{
    constexpr double kFar = double(int64_t(1) << 40);
    const PointD d = m.Apply(at);
    if (!(std::fabs(d.x) < kFar) || !(std::fabs(d.y) < kFar))
        return false;
    x = int64_t(std::floor(d.x + 0.5));
    y = int64_t(std::floor(d.y + 0.5));
    return true;
}

bool FiniteInvertible(const AffineMatrix& m)
{
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) && det != 0 && std::isfinite(det);
}

const ImageRep* StampPictureRep(const Stamp& stamp)
{
    return stamp.picture ? stamp.picture->BestRepresentation() : nullptr;
}

// d = s + d x (255 - alpha of s) / 255 in each premultiplied channel, rounded and
// limited to 255 as cairo's compositing of a picture over pixels does.
inline uint32_t StampOverPixel(uint32_t s, uint32_t d)
{
    const uint32_t ia = 255u - (s >> 24);
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t t = rb + (s & 0x00FF00FFu);
    t |= 0x10000100u - ((t >> 8) & 0x00FF00FFu);
    rb = t & 0x00FF00FFu;
    t = ag + ((s >> 8) & 0x00FF00FFu);
    t |= 0x10000100u - ((t >> 8) & 0x00FF00FFu);
    ag = t & 0x00FF00FFu;
    return rb | (ag << 8);
}

// StampOverPixel on n pixels, four at a time where the vector form is built.
inline void StampOverRow(const uint32_t* src, uint32_t* dst, size_t n)
{
    size_t i = 0;
#if QOR_STAMP_SSE2
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), divide = _mm_set1_epi16(0x0101);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // 255 - alpha in every byte of its pixel.
        __m128i ia = _mm_srli_epi32(_mm_xor_si128(s, _mm_set1_epi32(-1)), 24);
        ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 8));
        ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
        // (x + 0x80) x 257 >> 16 is StampOverPixel's rounded division by 255.
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(ia, zero)), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(ia, zero)), half);
        lo = _mm_mulhi_epu16(lo, divide);
        hi = _mm_mulhi_epu16(hi, divide);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < n; ++i)
        dst[i] = StampOverPixel(src[i], dst[i]);
}

// A stamp drawn once in device pixels around its anchor, kept as the part of each row
// that is not transparent.
struct StampSprite {
    int32_t x0 = 0, y0 = 0; // the box's top left from the anchor
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // premultiplied ARGB32, width x height
    struct Run {
        int32_t row = 0, from = 0, to = 0;
        bool opaque = false;
        // The longest stretch of opaque pixels in the run (empty when none): what it
        // covers hides everything drawn there before.
        int32_t opaqueFrom = 0, opaqueTo = 0;
    };
    std::vector<Run> runs;

    // A row from its first to its last pixel that is not transparent: copied when all of
    // it is opaque, else blended whole (transparent and opaque words blend exactly to
    // what is below and to themselves), widened over transparent words to whole groups
    // of four where the box allows.
    void FindRuns()
    {
        runs.clear();
        for (int32_t row = 0; row < height; ++row) {
            const uint32_t* line = pixels.data() + size_t(row) * size_t(width);
            int32_t from = 0, to = width;
            while (from < width && line[from] == 0)
                ++from;
            while (to > from && line[to - 1] == 0)
                --to;
            if (from == to)
                continue;
            const bool opaque = std::all_of(line + from, line + to, [](uint32_t w) { return (w >> 24) == 255; });
            if (!opaque) {
                const int32_t grow = (4 - (to - from) % 4) % 4;
                const int32_t right = std::min(grow, width - to);
                to += right;
                from = std::max(0, from - (grow - right));
            }
            Run run{row, from, to, opaque, 0, 0};
            for (int32_t x = from; x < to;) {
                if ((line[x] >> 24) != 255) {
                    ++x;
                    continue;
                }
                int32_t end = x;
                while (end < to && (line[end] >> 24) == 255)
                    ++end;
                if (end - x > run.opaqueTo - run.opaqueFrom)
                    run.opaqueFrom = x, run.opaqueTo = end;
                x = end;
            }
            runs.push_back(run);
        }
    }

    void CompositeAt(uint32_t* surface, size_t stride, int64_t ax, int64_t ay, int32_t cx0, int32_t cy0, int32_t cx1,
                     int32_t cy1) const
    {
        const int64_t bx = ax + x0, by = ay + y0;
        if (bx >= cx1 || by >= cy1 || bx + width <= cx0 || by + height <= cy0)
            return;
        for (const Run& run : runs) {
            const int64_t y = by + run.row;
            if (y < cy0 || y >= cy1)
                continue;
            const int64_t from = std::max<int64_t>(bx + run.from, cx0), to = std::min<int64_t>(bx + run.to, cx1);
            if (from >= to)
                continue;
            const uint32_t* src = pixels.data() + size_t(run.row) * size_t(width) + size_t(from - bx);
            uint32_t* dst = surface + size_t(y) * stride + size_t(from);
            const size_t n = size_t(to - from);
            if (run.opaque)
                std::memcpy(dst, src, n * sizeof(uint32_t));
            else
                StampOverRow(src, dst, n);
        }
    }
};

// The device box a stamp can reach around its anchor under the transform's linear part,
// or false when it is not finite or larger than a stamp may be.
bool StampBoxOf(const Stamp& stamp, const AffineMatrix& m, int32_t& x0, int32_t& y0, int32_t& width, int32_t& height)
{
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto take = [&](PointD p) {
        const PointD d{m.a * p.x + m.c * p.y, m.b * p.x + m.d * p.y};
        minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
    };
    double pad = 2; // antialiasing
    if (stamp.picture) {
        const RectF& r = stamp.pictureRect;
        for (PointD corner : {PointD{r.x, r.y}, PointD{r.x + r.width, r.y}, PointD{r.x, r.y + r.height},
                              PointD{r.x + r.width, r.y + r.height}})
            take(corner);
    } else {
        for (const PathElement& e : stamp.shape.Elements()) {
            const int n = e.kind == PathElementKind::CurveTo ? 3 : e.kind == PathElementKind::ClosePath ? 0 : 1;
            for (int i = 0; i < n; ++i)
                take(e.points[i]);
        }
        double widest = 0;
        for (const StampStep& step : stamp.steps)
            if (step.kind == StampStep::Kind::Stroke)
                widest = std::max(widest, std::fabs(step.lineWidth));
        // A miter reaches its limit times half the width past the corner; a square cap
        // half the width times the square root of 2.
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        pad += widest * scale / 2 * std::max({stamp.shape.MiterLimit(), 1.5, 1.0});
    }
    if (!(maxX >= minX) || !(maxY >= minY) || !std::isfinite(pad)) {
        x0 = y0 = width = height = 0; // nothing to draw
        return std::isfinite(pad) && (stamp.picture || stamp.shape.IsEmpty());
    }
    const double bx0 = std::floor(minX - pad), by0 = std::floor(minY - pad);
    const double bx1 = std::ceil(maxX + pad), by1 = std::ceil(maxY + pad);
    if (!(bx1 - bx0 <= kMaxStampPixels) || !(by1 - by0 <= kMaxStampPixels))
        return false;
    x0 = int32_t(bx0), y0 = int32_t(by0), width = int32_t(bx1 - bx0), height = int32_t(by1 - by0);
    return true;
}

// Limits of the covered-pixel pass: the clip's pixels (one bit each) and the rows of all
// places (four bytes each).
constexpr int64_t kMaxCoverageBits = int64_t(1) << 26;
constexpr size_t kMaxCoverageRows = size_t(1) << 22;

// The first column in [from, to) whose bit is clear, else to.
int64_t FirstUncovered(const uint64_t* line, int64_t from, int64_t to)
{
    for (int64_t x = from; x < to;) {
        const uint64_t clear = ~line[x >> 6] & (~uint64_t(0) << (x & 63));
        if (clear)
            return std::min<int64_t>(to, (x & ~int64_t(63)) + __builtin_ctzll(clear));
        x = (x & ~int64_t(63)) + 64;
    }
    return to;
}

// The last column in [from, to) whose bit is clear; from - 1 when none is (the caller
// knows one is).
int64_t LastUncovered(const uint64_t* line, int64_t from, int64_t to)
{
    for (int64_t x = to - 1; x >= from;) {
        const uint64_t clear = ~line[x >> 6] & (~uint64_t(0) >> (63 - (x & 63)));
        if (clear)
            return std::max<int64_t>(from - 1, (x & ~int64_t(63)) + 63 - __builtin_clzll(clear));
        x = (x & ~int64_t(63)) - 1;
    }
    return from - 1;
}

void SetCovered(uint64_t* line, int64_t from, int64_t to)
{
    for (int64_t x = from; x < to;) {
        const int64_t word = x >> 6, end = std::min<int64_t>(to, (word + 1) * 64);
        const int64_t n = end - x;
        const uint64_t bits = n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1) << (x & 63);
        line[word] |= bits;
        x = end;
    }
}

// The places composited as CompositeAt does, skipping what a later place's opaque pixels
// cover: a pixel's final value depends only on the last opaque word written there and
// what follows it. A pass from the last place to the first trims each row to the pixels
// not yet covered (a row keeps covered pixels between uncovered ones: drawing them is
// harmless, as the later opaque word replaces them), then the rows are composited in
// order. False (nothing drawn) when nothing is opaque, the places cover less than the
// clip's area in all or a limit is passed.
bool CompositeStampsHidingCovered(const std::vector<StampSprite>& sprites, const std::vector<StampPlace>& places,
                                  const AffineMatrix& ctm, uint32_t* surface, size_t stride, int32_t cx0, int32_t cy0,
                                  int32_t cx1, int32_t cy1)
{
    if (cx1 <= cx0 || cy1 <= cy0 || places.size() < 2)
        return false;
    size_t rowsPerPlace = 0;
    bool anyOpaque = false;
    for (const StampSprite& sprite : sprites) {
        rowsPerPlace = std::max(rowsPerPlace, sprite.runs.size());
        for (const StampSprite::Run& run : sprite.runs)
            anyOpaque = anyOpaque || run.opaqueTo > run.opaqueFrom;
    }
    // Worth it only where places lie over one another: their pixels outnumber the clip's.
    double drawn = 0;
    for (const StampPlace& place : places)
        if (place.stamp < sprites.size())
            drawn += double(sprites[place.stamp].width) * double(sprites[place.stamp].height);
    if (drawn < double(cx1 - cx0) * double(cy1 - cy0))
        return false;
    const size_t words = (size_t(cx1 - cx0) + 63) / 64;
    // Columns are kept in 16 bits (cairo's image surfaces are narrower).
    if (!anyOpaque || cx1 - cx0 > 65535 || int64_t(words) * 64 * int64_t(cy1 - cy0) > kMaxCoverageBits ||
        rowsPerPlace * places.size() > kMaxCoverageRows)
        return false;
    std::vector<uint64_t> covered(words * size_t(cy1 - cy0), 0);
    // Each place's rows in order, as [from, to) clip columns; from == to draws nothing.
    struct Span {
        uint16_t from = 0, to = 0;
    };
    std::vector<Span> spans(rowsPerPlace * places.size());
    std::vector<int64_t> anchorX(places.size()), anchorY(places.size());
    std::vector<uint8_t> shown(places.size(), 0);
    for (size_t p = places.size(); p-- > 0;) {
        const StampPlace& place = places[p];
        int64_t ax = 0, ay = 0;
        if (place.stamp >= sprites.size() || !StampAnchorOf(ctm, place.at, ax, ay))
            continue;
        const StampSprite& sprite = sprites[place.stamp];
        const int64_t bx = ax + sprite.x0, by = ay + sprite.y0;
        if (bx >= cx1 || by >= cy1 || bx + sprite.width <= cx0 || by + sprite.height <= cy0)
            continue;
        shown[p] = 1;
        anchorX[p] = bx;
        anchorY[p] = by;
        Span* out = spans.data() + p * rowsPerPlace;
        for (size_t r = 0; r < sprite.runs.size(); ++r) {
            const StampSprite::Run& run = sprite.runs[r];
            const int64_t y = by + run.row;
            if (y < cy0 || y >= cy1)
                continue;
            int64_t from = std::max<int64_t>(bx + run.from, cx0) - cx0, to = std::min<int64_t>(bx + run.to, cx1) - cx0;
            uint64_t* line = covered.data() + size_t(y - cy0) * words;
            from = FirstUncovered(line, from, to);
            to = from < to ? LastUncovered(line, from, to) + 1 : from;
            out[r] = Span{uint16_t(from), uint16_t(to)};
            SetCovered(line, std::max<int64_t>(bx + run.opaqueFrom, cx0) - cx0,
                       std::min<int64_t>(bx + run.opaqueTo, cx1) - cx0);
        }
    }
    for (size_t p = 0; p < places.size(); ++p) {
        if (!shown[p])
            continue;
        const StampSprite& sprite = sprites[places[p].stamp];
        const Span* in = spans.data() + p * rowsPerPlace;
        for (size_t r = 0; r < sprite.runs.size(); ++r) {
            const StampSprite::Run& run = sprite.runs[r];
            if (in[r].from >= in[r].to)
                continue;
            const int64_t from = int64_t(in[r].from) + cx0, n = int64_t(in[r].to) - in[r].from;
            const uint32_t* src = sprite.pixels.data() + size_t(run.row) * size_t(sprite.width) + size_t(from - anchorX[p]);
            uint32_t* dst = surface + size_t(anchorY[p] + run.row) * stride + size_t(from);
            if (run.opaque)
                std::memcpy(dst, src, size_t(n) * sizeof(uint32_t));
            else
                StampOverRow(src, dst, size_t(n));
        }
    }
    return true;
}

} // namespace

void GraphicsContext::DrawStampsPlain(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places)
{
    if (!FiniteInvertible(m_ctm))
        return;
    const AffineMatrix toUser = m_ctm.Inverted();
    for (const StampPlace& place : places) {
        int64_t ax = 0, ay = 0;
        if (place.stamp >= stamps.size() || !StampAnchorOf(m_ctm, place.at, ax, ay))
            continue;
        const PointD u = toUser.Apply(PointD{double(ax), double(ay)});
        const Stamp& stamp = stamps[place.stamp];
        if (stamp.picture) {
            const RectF& r = stamp.pictureRect;
            DrawImage(*stamp.picture, RectF{r.x + u.x, r.y + u.y, r.width, r.height}, CompositingOperation::SourceOver,
                      stamp.fraction);
            continue;
        }
        BezierPath moved = stamp.shape;
        moved.Transform(AffineMatrix::Translation(u.x, u.y));
        for (const StampStep& step : stamp.steps) {
            if (step.kind == StampStep::Kind::Fill) {
                Fill(moved, step.colour);
            } else {
                moved.SetLineWidth(step.lineWidth);
                Stroke(moved, step.colour);
            }
        }
    }
}

void GraphicsContext::DrawStamps(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places)
{
    if (places.empty() || stamps.empty())
        return;
    // A drawing handler draws at every call; recording it for later would run it then.
    for (const Stamp& stamp : stamps)
        if (const ImageRep* rep = StampPictureRep(stamp); rep && rep->GetKind() == ImageRep::Kind::DrawingHandler)
            return DrawStampsPlain(stamps, places);
    if (m_recording)
        m_recordedStamps.push_back(RecordedStamps{m_operations.size(), m_ctm, stamps, places});
    if (m_recordOnly)
        return;
    const bool recording = m_recording;
    m_recording = false;
    if (!CompositeStamps(stamps, places))
        DrawStampsPlain(stamps, places);
    m_recording = recording;
}

bool GraphicsContext::CompositeStamps(const std::vector<Stamp>& stamps, const std::vector<StampPlace>& places)
{
    int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (!m_layers.empty() || m_shadow || cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(m_surface) != CAIRO_FORMAT_ARGB32 ||
        cairo_get_operator(m_cr) != CAIRO_OPERATOR_OVER || !FiniteInvertible(m_ctm) ||
        !WholePixelClip(cx0, cy0, cx1, cy1))
        return false;
    const AffineMatrix ctm = m_ctm;
    std::vector<StampSprite> sprites(stamps.size());
    for (size_t i = 0; i < stamps.size(); ++i)
        if (!StampBoxOf(stamps[i], ctm, sprites[i].x0, sprites[i].y0, sprites[i].width, sprites[i].height))
            return false;
    for (size_t i = 0; i < stamps.size(); ++i) {
        StampSprite& sprite = sprites[i];
        const Stamp& stamp = stamps[i];
        if (sprite.width <= 0 || sprite.height <= 0)
            continue;
        const ImageRep* rep = StampPictureRep(stamp);
        if (stamp.picture && !rep)
            continue;
        sprite.pixels.assign(size_t(sprite.width) * size_t(sprite.height), 0u);
        cairo_surface_t* box = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(sprite.pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, sprite.width, sprite.height,
                                                                   sprite.width * 4);
        cairo_t* boxContext = cairo_create(box);
        cairo_set_antialias(boxContext, cairo_get_antialias(m_cr));
        Graphics::SetImageInterpolation(boxContext, m_interpolation);
        // Drawn as the plain form draws it, with the anchor at the box's own pixel corner.
        std::swap(boxContext, m_cr);
        m_ctm = AffineMatrix{ctm.a, ctm.b, ctm.c, ctm.d, -double(sprite.x0), -double(sprite.y0)};
        if (rep) {
            DrawRep(*rep, stamp.pictureRect, CompositingOperation::SourceOver, stamp.fraction);
        } else {
            BezierPath shape = stamp.shape;
            for (const StampStep& step : stamp.steps) {
                if (step.kind == StampStep::Kind::Fill) {
                    Fill(shape, step.colour);
                } else {
                    shape.SetLineWidth(step.lineWidth);
                    Stroke(shape, step.colour);
                }
            }
        }
        m_ctm = ctm;
        std::swap(boxContext, m_cr);
        cairo_destroy(boxContext);
        cairo_surface_finish(box);
        cairo_surface_destroy(box);
        sprite.FindRuns();
    }
    cairo_surface_flush(m_surface);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
    const size_t stride = size_t(cairo_image_surface_get_stride(m_surface)) / 4;
    if (!CompositeStampsHidingCovered(sprites, places, ctm, pixels, stride, cx0, cy0, cx1, cy1))
        for (const StampPlace& place : places) {
            int64_t ax = 0, ay = 0;
            if (place.stamp < sprites.size() && StampAnchorOf(ctm, place.at, ax, ay))
                sprites[place.stamp].CompositeAt(pixels, stride, ax, ay, cx0, cy0, cx1, cy1);
        }
    cairo_surface_mark_dirty(m_surface);
    return true;
}

void GraphicsContext::ExpandRecordedStamps()
{
    std::vector<RecordedStamps> batches = std::move(m_recordedStamps);
    m_recordedStamps.clear();
    std::vector<DrawOperation> recorded = std::move(m_operations);
    m_operations.clear();
    const AffineMatrix ctm = m_ctm;
    const bool recording = m_recording, recordOnly = m_recordOnly;
    m_recording = m_recordOnly = true;
    size_t next = 0;
    for (const RecordedStamps& batch : batches) {
        for (; next < batch.position && next < recorded.size(); ++next)
            m_operations.push_back(std::move(recorded[next]));
        m_ctm = batch.transform;
        DrawStampsPlain(batch.stamps, batch.places);
    }
    for (; next < recorded.size(); ++next)
        m_operations.push_back(std::move(recorded[next]));
    m_ctm = ctm;
    m_recording = recording;
    m_recordOnly = recordOnly;
}

} // namespace QorPlatform::Graphics
