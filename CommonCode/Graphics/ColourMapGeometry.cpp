// Cropping, mirroring, nearest-pixel resizing, rectangle copies and thick lines.
#include "Graphics/ColourMap32bit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Graphics {

namespace {
inline int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }
} // namespace

std::unique_ptr<CColourMap32bit> CColourMap32bit::CropBitmap(const RectI& rect) const
{
    // Signed 64-bit copies let the unsigned sizes be compared with negative edges without
    // wrapping.
    const int64_t w = m_width, h = m_height;
    // Null is returned only for a rectangle wholly beyond an edge. One that merely touches it,
    // such as left equal to the width, passes and yields an empty picture.
    if (w < rect.left || rect.right < 0 || h < rect.top || rect.bottom < 0)
        return nullptr;
    // Right and bottom are exclusive. For a picture 10 wide, left -3 and right 4 clamp to 0 and 4,
    // giving a crop 4 wide.
    const int64_t l = std::max<int64_t>(rect.left, 0), t = std::max<int64_t>(rect.top, 0);
    const int64_t r = std::min<int64_t>(rect.right, w), b = std::min<int64_t>(rect.bottom, h);
    // An inverted rectangle after clamping gives an empty picture rather than a huge one.
    const uint32_t cw = r > l ? uint32_t(r - l) : 0, ch = b > t ? uint32_t(b - t) : 0;
    auto out = std::make_unique<CColourMap32bit>(cw, ch);
    // The words are copied unchanged, so the flag must go with them to keep their meaning.
    out->premultiplied = premultiplied;
    const uint32_t* src = GetData();
    uint32_t* dst = out->GetData();
    if (src && dst)
        for (uint32_t i = 0; i < ch; ++i)
            std::copy_n(src + (size_t(t) + i) * m_width + l, cw, dst + size_t(i) * cw);
    return out;
}

RectI CColourMap32bit::MakeAutoCroppingForTransparent(CColourMap32bit* output) const
{
    return MakeAutoCroppedWithBackgroundCriteriaT(*this, FullyTransparentCriteria{}, output);
}

RectI CColourMap32bit::MakeAutoCropping(uint32_t colour, CColourMap32bit* output) const
{
    // The alpha is forced to opaque, so the caller may pass a bare colour, and a transparent pixel
    // with the same colour bytes does not count as margin.
    return MakeAutoCroppedWithBackgroundCriteriaT(*this, ExactMatchCriteria{colour | 0xFF000000u}, output);
}

RectI MakeAutoCroppedWithBackgroundCriteria(const CColourMap32bit& image,
                                            const std::function<bool(uint32_t)>& isBackground,
                                            CColourMap32bit* output)
{
    // The reference wrapper avoids copying the function object; it is used only while this call
    // runs, so the caller's object outlives it.
    return MakeAutoCroppedWithBackgroundCriteriaT(image, std::cref(isBackground), output);
}

void CColourMap32bit::FlipX()
{
    uint32_t* px = GetData();
    if (!px || m_width == 0 || m_height == 0)
        return;
    for (uint32_t y = 0; y < m_height; ++y)
        std::reverse(px + size_t(y) * m_width, px + size_t(y + 1) * m_width);
}

void CColourMap32bit::FlipY()
{
    uint32_t* px = GetData();
    if (!px || m_width == 0 || m_height == 0)
        return;
    // Stopping at half the height matters, since going on would swap the rows back. With 5 rows, 0
    // and 4 then 1 and 3 change places and row 2 stays.
    for (uint32_t y = 0; y < m_height / 2; ++y)
        std::swap_ranges(px + size_t(y) * m_width, px + size_t(y + 1) * m_width,
                         px + size_t(m_height - 1 - y) * m_width);
}

// True means the picture now has the requested size, also when it had it already. Words are
// picked, never blended, so the premultiplied flag stays valid.
bool CColourMap32bit::ResizeNearestColour(SizeI newSize)
{
    if (newSize == GetSize())
        return true;
    if (newSize.width < 1 || newSize.height < 1)
        return false;
    const uint32_t nw = newSize.width, nh = newSize.height;
    PixelStore out(size_t(nw) * nh);
    const uint32_t* src = GetData();
    if (src)
        for (uint32_t y = 0; y < nh; ++y) {
            // Division rounds down: shrinking 4 rows to 2 takes rows 0 and 2, growing 2 rows to 4
            // takes 0, 0, 1, 1. Columns are chosen the same way.
            const uint32_t sy = y * m_height / nh;
            for (uint32_t x = 0; x < nw; ++x)
                out[size_t(y) * nw + x] = src[size_t(sy) * m_width + x * m_width / nw];
        }
    m_store->swap(out);
    m_width = nw;
    m_height = nh;
    return true;
}

void CColourMap32bit::CopyRectangleAreaTo(CColourMap32bit& destination, const RectI& source, PointI position) const
{
    // Edges given in reverse order are put right first; position then refers to the top left
    // corner of the ordered rectangle, even where that corner is clipped away.
    const int64_t left = std::min(source.left, source.right), right = std::max(source.left, source.right);
    const int64_t top = std::min(source.top, source.bottom), bottom = std::max(source.top, source.bottom);
    const SizeI ds = destination.GetSize();
    // The source range is also kept inside this picture, so a caller's bad rectangle
    // cannot read past the store.
    const int64_t x0 = std::max({left, left - position.x, int64_t(0)});
    // The destination's right edge is carried back into source coordinates. With left 10,
    // position.x 5 and a destination 20 wide the bound is 25, so the last column read, 24, lands
    // on 19.
    const int64_t x1 = std::min({right, left - position.x + ds.width, int64_t(m_width)});
    const int64_t y0 = std::max({top, top - position.y, int64_t(0)});
    const int64_t y1 = std::min({bottom, top - position.y + ds.height, int64_t(m_height)});
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint32_t* src = GetData();
    uint32_t* dst = destination.GetData();
    if (!src || !dst)
        return;
    for (int64_t sy = y0; sy < y1; ++sy) {
        const int64_t dy = sy - top + position.y;
        for (int64_t sx = x0; sx < x1; ++sx) {
            const uint32_t v = src[sy * m_width + sx];
            // Fully transparent pixels leave the destination as it is. Partly transparent ones
            // replace it whole, without blending.
            if ((v >> 24) != 0)
                dst[dy * ds.width + (sx - left + position.x)] = v;
        }
    }
}

void CColourMap32bit::SetPixelClipped(int32_t x, int32_t y, uint32_t colour)
{
    // The tests for negatives come first because the casts would turn such values into huge ones.
    // Clipping here lets the line routines run past the picture's edges.
    if (x < 0 || y < 0 || uint32_t(x) >= m_width || uint32_t(y) >= m_height)
        return;
    if (uint32_t* px = GetData())
        px[size_t(y) * m_width + x] = colour;
}

// Integer line stepping from (x, y) along the longer axis, both ends included. The last argument
// is the starting error, which lets neighbouring lines of a thick stroke fit together.
void CColourMap32bit::DrawParallelLine(uint32_t colour, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t e)
{
    // The starting error is negated unless the two deltas have opposite signs.
    if ((dx >= 0 && dy >= 0) || (dx <= 0 && dy <= 0))
        e = -e;
    const int32_t sx = Sign(dx), sy = Sign(dy);
    const int32_t adx = std::abs(dx), ady = std::abs(dy);
    if (adx < ady) {
        for (int32_t i = 0; i <= ady; ++i) {
            SetPixelClipped(x, y, colour);
            y += sy;
            if (e > ady - 2 * adx) {
                x += sx;
                e += 2 * adx - 2 * ady;
            } else {
                e += 2 * adx;
            }
        }
    } else {
        for (int32_t i = 0; i <= adx; ++i) {
            SetPixelClipped(x, y, colour);
            x += sx;
            // For dx 4, dy 2 and a starting error of 0 the threshold is 0 and the error alternates
            // between 0 and 4, giving offsets (0,0), (1,0), (2,1), (3,1), (4,2).
            if (e > adx - 2 * ady) {
                y += sy;
                e += 2 * ady - 2 * adx;
            } else {
                e += 2 * ady;
            }
        }
    }
}

void CColourMap32bit::DrawThickenedLine(uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                        double w)
{
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t sx = Sign(dx), sy = Sign(dy);
    const int32_t adx = std::abs(dx), ady = std::abs(dy);
    const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
    const double limit = 2 * w * len;
    // Written as a negation so that NaN is refused along with zero or negative thickness. A line
    // of no length also stops here, before the divisions by len.
    if (!(limit > 0))
        return;
    const double half = w / 2;
    // Moves the start half the thickness to one side, at right angles to the line; the loops then
    // step across to the other side.
    const int32_t ox = int32_t(std::trunc(half * dy / len));
    const int32_t oy = int32_t(std::trunc(half * dx / len));
    // e decides when the walk across the stroke takes a sideways step, pe is the starting error
    // given to each parallel line, and tk measures the thickness covered so far in the units of
    // limit.
    int32_t e = 0, pe = 0;
    double tk = 0;
    if (adx < ady) {
        const int32_t T = ady - 2 * adx;
        int32_t x = x0 - ox, y = y0 + oy;
        do {
            DrawParallelLine(colour, x, y, dx, dy, pe);
            if (e >= T) {
                tk += 2 * adx;
                y -= sx;
                if (pe < T) {
                    pe += 2 * adx;
                } else {
                    if (tk > limit)
                        break;
                    pe -= 2 * ady - 2 * adx;
                    // A sideways step that also overflows pe would leave holes between
                    // neighbouring lines, so an extra line is drawn at the intermediate position.
                    DrawParallelLine(colour, x, y, dx, dy, pe);
                }
                e += 2 * adx - 2 * ady;
            } else {
                e += 2 * adx;
            }
            x += sy;
            tk += 2 * ady;
        } while (tk < limit);
    } else {
        const int32_t T = adx - 2 * ady;
        // For dx 10, dy 0 and thickness 4, oy is 2 and limit is 80. Each pass adds 20 to tk, so
        // lines are drawn at y0 - 2, y0 - 1, y0 and y0 + 1.
        int32_t x = x0 + ox, y = y0 - oy;
        do {
            DrawParallelLine(colour, x, y, dx, dy, pe);
            if (e >= T) {
                tk += 2 * ady;
                x -= sy;
                if (pe < T) {
                    pe += 2 * ady;
                } else {
                    if (tk > limit)
                        break;
                    pe += 2 * ady - 2 * adx;
                    DrawParallelLine(colour, x, y, dx, dy, pe);
                }
                e += 2 * ady - 2 * adx;
            } else {
                e += 2 * ady;
            }
            y += sx;
            tk += 2 * adx;
        } while (tk < limit);
    }
}

} // namespace QorSoftware::Graphics
