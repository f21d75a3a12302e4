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
            runs.push_back(Run{row, from, to, opaque});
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
